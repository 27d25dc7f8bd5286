// The validation rule record of an entry or list field, and the two boxes
// of "efvalid" that edit it (100 the condition, 102 the message).
//
// Rule record: +0 int32 size (14 plus the two lengths), +4 four zero bytes,
// +8 int16 0, +10 int16 condition length, +12 int16 message length, +14 the
// condition characters followed by the message characters (no NULs).
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

enum { kFvalHead = 14, kFvalSize = 0, kFvalCondLen = 10, kFvalMsgLen = 12, kFvalTextMax = 4096 };
enum { kFvalCondition = 100, kFvalMessage = 102 };

// A new rule record of the two texts (the caller frees it); none for an
// empty condition, texts longer than kFvalTextMax, or no memory.
GmHandle fvalMake(const char* condition, const char* message);
// The two texts of a rule record that lies within bytes; false (both
// empty) for a damaged one.
bool fvalRead(const void* rule, int32_t bytes, std::string* condition, std::string* message);
// fvalMake from the dialog's two boxes.
GmHandle fvalBuild(HWND dlg);
// Shows a rule record in the two boxes; a damaged one empties them.
void fvalShow(HWND dlg, const void* rule, int32_t bytes);
void fvalClear(HWND dlg);
