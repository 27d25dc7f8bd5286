// The user's defaults for new forms and pages. Until the set-up file
// supplies its own, these are the built-in values.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct FormRec;

// The form defaults into an 80-byte record: type 1002, options 0x2000, view
// options 22, view settings 1, 0, 16, 3, the margins view flag in the design
// program or the runtime's flag in the runtime.
void envGetDefFormHdr(FormRec* out);
// The user's default page (owned here, for the program's run); none when
// memory runs out.
GmHandle envGetDefPage();
bool envUseDefAuthor();
GmHandle envGetDefAuthor();            // new block the caller frees; none when unset
// The default page's own image mapping byte, 1 when unset. The page
// attribute reader falls back on it, so it never reads a page attribute.
uint8_t envGetImportOption();
// Fill kind and line, fill and back colours for the header of new pages;
// the third colour is white.
void envGetDefFill(uint8_t* kind, int32_t colors[3]);
// The preferred page font; 0 (out untouched) when none is set.
int envGetDefFont(LOGFONTA* out);
// Completes the default fill pattern of new pages (24 bytes, already set to
// the built-in default) with the pattern library's default; without a
// loaded library the built-in default stands.
void ptnInitDefault(unsigned char* pattern);
