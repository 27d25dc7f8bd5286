// The flashing text window: a small bordered child window showing one line
// of text in its own colours on top of another window, sized to the text
// (the page indicator of a page view, a message beside an input box).
//
// Window data, three int32 slots: 0 the font (the caller's, never deleted
// here), 4 the text record (owned by the window), 8 the text origin (x low
// 16 bits, y high 16 bits). The text record is a block laid out as an
// object record head of type 299, text colour as its fill colour and
// background as its background colour, followed by the text and its NUL.
// A close message only empties the window; the owner destroys it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

extern const char kFtwClass[];   // "qz_flashtxw_class"
const int16_t kFtwRecordType = 299;

// The head of a text record: the 86 bytes of an object record head, of which
// the window reads the length, the type and two colours; the rest stays 0.
#pragma pack(push, 1)
struct FtwRecordHead {
    int32_t length;       // head, text and NUL
    int16_t type;         // kFtwRecordType
    uint8_t unused1[26];
    int32_t lineColor;    // 0
    int32_t fillColor;    // the text colour
    int32_t backColor;
    uint8_t unused2[42];
};
#pragma pack(pop)
const int32_t kFtwHeadSize = 86;
static_assert(sizeof(FtwRecordHead) == kFtwHeadSize, "text record head is 86 bytes");
enum { kFtwSlotFont = 0, kFtwSlotRecord = 4, kFtwSlotOrigin = 8 };

ATOM ftwRegister(HINSTANCE instance);
// New text record (the caller owns it); none for an empty text or no memory.
GmHandle ftwMakeRecord(const char* text, COLORREF textColour, COLORREF background);
// The window size a text needs: (0, 0, w + 2a, h + a) with a the font's
// average character width; a and 2a are stored too.
void ftwMeasure(const char* text, HFONT font, RECT* out, int32_t* a, int32_t* twoA);
// Creates the window for the record, which it then owns; none without one.
// Alignment 2 puts x at the right edge, 1 centres on it, others start at it;
// the window is kept 4 pixels inside the parent's client area.
HWND ftwCreate(HWND parent, int16_t x, int16_t y, HFONT font, GmHandle record, int16_t align,
               int show);
HWND ftwOpen(HWND parent, int16_t x, int16_t y, HFONT font, const char* text,
             COLORREF textColour, COLORREF background, int16_t align, int show);
HWND ftwOpenShown(HWND parent, int16_t x, int16_t y, HFONT font, const char* text,
                  COLORREF textColour, COLORREF background);
// Replaces the text, keeping the colours (black on white when the window has
// no record), and widens the window when needed; never shrinks it.
BOOL ftwSetText(HWND window, const char* text, int16_t align);
// Alignment 0 grows to the left, 9 on both sides, others to the right.
void ftwFitText(HWND window, const char* text, int16_t align);
