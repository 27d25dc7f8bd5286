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
// The default fill pattern of new pages (24 bytes): the empty 8 × 8
// pattern, replaced by the pattern library's first pattern when the
// library's reader (installed by the design program's editing library)
// finds a whole 8 × 8 one.
void ptnDefaultPattern(unsigned char* pattern);
// The reader of the library's first pattern: true with the 24 bytes in out.
// Null removes it; answers the previous one.
typedef bool (*EnvPatternSource)(unsigned char* out);
EnvPatternSource envSetPatternSource(EnvPatternSource source);
