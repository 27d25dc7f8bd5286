// The design program's preferences and the Environment sheet (command 656):
// a working copy of every preference the sheet edits, filled from and
// written back to the set-up records, the settings, auto save and the
// line-draw preferences only when the sheet is closed with OK.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct PrefCopy {
    int32_t continuousCreate;     // option bit 0x1
    int32_t moveCrossHair;        // option bit 0x200, inverted
    int32_t createCrossHair;      // option bit 0x800
    int32_t hiliteHidden;         // option bit 0x4
    int32_t hiliteGroup;          // option bit 0x80
    int32_t templateDlg;          // option bit 0x20, carried through
    int32_t welcome;              // option bit 0x40, inverted
    int32_t imageFrameDrop;       // option bit 0x100
    int32_t printerMapping;       // the default page's mapping target is 2
    int32_t masterAuthorOn;       // option bit 0x10
    GmHandle masterAuthor;        // text block, owned by the copy; none when empty
    int16_t autoSaveMinutes;
    int16_t lineMinSpacing;
    int16_t lineCurveRes;
    int16_t lineCloseSpacing;
    int16_t wsBkStyle;            // -1 custom, 0 ... 5
    int32_t wsCustom;
    int32_t hiliteColor;          // setting "HLBlockColor"
    int32_t lineAdvanced;         // line-draw option bit 0x80
    int32_t origin;               // 0 page origin, 1 printable origin, 2 top-left margin
    int32_t pageBits;             // 0x1 printable area, 0x2 page margin
    int16_t fontFlags;            // 0x1 screen fonts hidden, 0x2 printer fonts hidden, 0x8 TrueType only
    int16_t fieldHilite;          // 0, 0x400 or 0x2
    int16_t scrollStyle;          // 0 single page, 2 continuous
    char pageFace[32];
    int16_t pageSize;
    char presFace[32];
    int16_t presSize;
    int32_t prefBits;             // 0x1 old colour interface, 0x2 smooth text
};
#pragma pack(pop)
static_assert(sizeof(PrefCopy) == 152, "preferences copy is 152 bytes");
static_assert(offsetof(PrefCopy, masterAuthor) == 40, "master author text at 40");
static_assert(offsetof(PrefCopy, autoSaveMinutes) == 44, "interval at 44");
static_assert(offsetof(PrefCopy, wsBkStyle) == 52, "background style at 52");
static_assert(offsetof(PrefCopy, fontFlags) == 74, "font-list flags at 74");
static_assert(offsetof(PrefCopy, pageFace) == 80, "page face at 80");
static_assert(offsetof(PrefCopy, presFace) == 114, "presentation face at 114");
static_assert(offsetof(PrefCopy, prefBits) == 148, "display bits at 148");

enum {
    kPrefIntervalMin = 5,
    kPrefIntervalMax = 1440,      // a day: a typed value is held to it
};

// The command: runs the sheet over the frame and applies what changed;
// false when it was cancelled.
bool prefEnvironment(HWND frame);
// Zeroes the copy and fills every field from its source.
void prefLoad(HWND frame, PrefCopy* copy);
// Writes every field to its destination.
void prefStore(HWND frame, const PrefCopy* copy);
// Runs the sheet on the copy; the sheet's result (0 for Cancel).
int prefRunSheet(HWND frame, PrefCopy* copy);
// Frees the copy's text block.
void prefFree(PrefCopy* copy);

// What the Environment command does after OK, from the copies before and
// after and whether a document is open.
struct PrefChanges {
    bool smoothText;    // switch antialiased text
    bool brush;         // a new workspace brush
    bool hilite;        // the editing module's highlight colour
    bool scroll;        // the active workspace's scroll style (it redraws itself)
    bool redraw;        // invalidate the workspaces
    bool colorUi;       // rebuild the colour bar in the other style
};
PrefChanges prefCompare(const PrefCopy& was, const PrefCopy& now, bool haveDoc);

// The object highlight combo: entry 1 ... 7 of a colour and back (entry 1
// "Light Gray" for every colour not among the other six).
int prefHiliteEntry(COLORREF colour);
COLORREF prefHiliteColor(int entry);
// The font-list flags of the Font page's three boxes: with printer fonts not
// shown, screen fonts count as shown.
int16_t prefFontFlags(int16_t old, bool printer, bool screen, bool trueTypeOnly);
// The Auto Save page's text: 0 with the minutes (held to 1440), else the
// message: 1 not an integer, 2 below 5.
int prefCheckInterval(const char* text, int16_t* minutes);
