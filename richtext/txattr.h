// Format commands over whole text objects and simple-text blocks: the base
// format is set and the codes that would override it are removed from the
// text, so the whole text shows the new setting; then the object is laid
// out again. Also the switch between horizontal and vertical text.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kTxAttrPlain = 30 };

// Kinds 1, 3, 5, 7 (bold, italic, underline, strike-out) or 30 (plain).
GmHandle txSetAttr(HWND owner, GmHandle h, int kind, bool on);
bool txGetAttr(GmHandle h, int kind);
GmHandle txSetFont(HWND owner, GmHandle h, const LOGFONTA* lf);
GmHandle txSetSize(HWND owner, GmHandle h, int32_t height);
bool txSetAlign(HWND owner, GmHandle h, uint16_t align);
bool txSetSpacing(HWND owner, GmHandle h, int quarters);
void txSetFrameWrap(GmHandle h);
void txClearFrameWrap(GmHandle h);
void txToggleFrameWrap(GmHandle h);
void txSetVertical(GmHandle h, bool on);
void txSetVertRightToLeft(GmHandle h, bool on);
bool txIsVertical(GmHandle h);
bool txIsVertRightToLeft(GmHandle h);
bool txIsAnyVertical(GmHandle h);
bool txIsVerticalFace(const char* face);
// False when the user cancels the font choice (the object then unchanged).
bool txMakeVertical(HWND owner, GmHandle h);
bool txMakeHorizontal(HWND owner, GmHandle h);
void txLfVertical(LOGFONTA* lf);

// ---- simple-text blocks (type 138) ----
// The given record resized, or a new one (none without memory): 161 bytes,
// no name, no text.
GmHandle txNewSimpleText(GmHandle rec, const LOGFONTA* lf, int16_t align, int16_t frameStyle, int32_t corner);
GmHandle txNewSimpleTextWith(GmHandle rec, const LOGFONTA* lf, int16_t align, int16_t frameStyle, int32_t corner,
                             const char* text);
GmHandle txSetSimpleAlign(GmHandle h, int16_t align);
int16_t txGetSimpleAlign(GmHandle h);
void txSetSimpleFrame(GmHandle h, int16_t frameStyle, int32_t corner);
void txGetSimpleFrame(GmHandle h, int16_t* frameStyle, int32_t* corner);
GmHandle txSetSimpleAttr(HWND owner, GmHandle h, int kind, bool on);
bool txGetSimpleAttr(GmHandle h, int kind);
