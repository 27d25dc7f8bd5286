// The runtime customisation file "~comain" in the program folder: one
// length-prefixed block of 102 bytes whose option word lets an installation
// hide the runtime's menu bar, tool bar and message line.
//   +0  int32  102        +4  2 zero bytes   +6  "Quvane" with its NUL
//   +13 1 zero byte       +14 uint32 check word (kCoCheckWord)
//   +18 int32 option word +22 80 zero bytes
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : uint32_t { kCoCheckWord = 0x31564E51u };   // "QNV1" read as bytes
enum { kCoBlockSize = 102, kCoDevCommand = 860 };

int coPath(char* out);                  // MAX_PATH bytes; answers 1
bool coReadOptions(int32_t* options);
int32_t coOptionsOf(GmHandle block);
// Menu bar flags (bit 0x1 clear, bit 0x2 set), tool bar shown, message line shown.
bool coGetOptions(int* noMenu1, int* noMenu2, int* toolBar, int* msgLine);
// Takes command 860 (and does nothing with it); every other command passes.
bool devCommand(HWND frame, int command);
