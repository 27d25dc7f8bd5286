// The colour window of the design program: the colour bar (class
// "qz_clrmenu") or the classic colour palette (class "qz_color2"), one at a
// time. Both keep a ClrBarState block in window long 0 and share the
// accessors below; program-level operations act on whichever exists.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ClrBarState {
    GmHandle colours;        // owned: count COLORREF values; none when empty
    int16_t count;
    int16_t current;         // -1 none
    int32_t foreground;
    int32_t frame;
    int32_t background;
    int16_t idPalette;       // 0 means 20
    int16_t idColour;        // 0 means 21
    HWND leftArrow;
    HWND rightArrow;
    int16_t first;           // first visible column
    int16_t swatch;          // kClrSwatch...
    int16_t swatchesShown;
    HPALETTE gdiPalette;     // owned
};
#pragma pack(pop)
static_assert(offsetof(ClrBarState, count) == 4, "count");
static_assert(offsetof(ClrBarState, foreground) == 8, "foreground");
static_assert(offsetof(ClrBarState, idPalette) == 20, "idPalette");
static_assert(offsetof(ClrBarState, leftArrow) == 24, "leftArrow");
static_assert(offsetof(ClrBarState, first) == 32, "first");
static_assert(offsetof(ClrBarState, gdiPalette) == 38, "gdiPalette");
static_assert(sizeof(ClrBarState) == 42, "colour window state is 42 bytes");

enum : int16_t { kClrSwatchFore = 6, kClrSwatchBack = 10, kClrSwatchFrame = 14 };
enum { kClrCmdPalette = 20, kClrCmdColour = 21, kClrCmdSwitch = 25,
       kClrCmdEdit = 620, kClrCmdOpen = 621, kClrCmdSave = 622, kClrCmdReset = 623,
       kClrCmdPick = 1243, kClrCmdHelp = 500 };
enum { kClrArrowLeft = 101, kClrArrowRight = 102 };
enum { kClrSwatchWidth = 48, kClrCell = 16, kClrArrowWidth = 16 };
extern const char kClrBarClass[];      // "qz_clrmenu"
extern const char kClrClassicClass[];  // "qz_color2"
extern const COLORREF kClrWhite;

// ---- Without a window: geometry, hit tests and list edits ----

struct ClrLayout {
    RECT swatches;   // empty when hidden
    RECT fore;       // foreground swatch
    RECT frame;      // frame swatch
    RECT left;       // left arrow
    RECT right;      // right arrow
    RECT cells;      // cell area
};
void clrLayoutOf(const RECT& client, bool swatchesShown, ClrLayout* out);
int clrVisibleColumns(const RECT& cells);
int clrColumnsOf(int n);
// The first column kept so that no empty column shows while earlier ones
// are hidden.
int clrClampFirst(int n, int first, const RECT& cells);
// The cell's rectangle; false when the cell is not visible.
bool clrCellRect(const RECT& cells, int index, int first, RECT* out);
int clrCellHit(const RECT& cells, int n, int first, POINT p);
// 6, 14 or 10 for a point in the swatch area; 0 outside it.
int16_t clrSwatchHit(const ClrLayout& l, POINT p);
// Centre of the active swatch's cross.
POINT clrCrossCentre(const ClrLayout& l, int16_t swatch);
// The cross's pen for the colour under it: 0 black, 1 white, 2 0x8000FF in
// NOTXOR (sum of red, green and blue exactly 255).
int clrCrossPen(COLORREF under);
// The first column after an arrow click (unchanged when it cannot move).
int clrArrowStep(int n, int first, const RECT& cells, int arrow);
int clrFindColor(const COLORREF* colours, int n, COLORREF c);
// Edits of a colour list with its count; each leaves list and count as they
// were when memory runs out or the index is not valid.
int clrListAppend(GmHandle* list, int16_t* n, COLORREF c);               // index, -1
int clrListInsert(GmHandle* list, int16_t* n, int index, COLORREF c);    // 1, -1
int clrListDelete(GmHandle* list, int16_t* n, int index);                // new current, -1
int clrListReplace(GmHandle list, int16_t n, int index, COLORREF c);     // 1, -1
COLORREF clrListGet(GmHandle list, int16_t n, int index);                // white outside

// The 8 x 8 colour grid of the popup and the Palette Manager.
enum { kClrGridCols = 8, kClrGridRows = 8, kClrGridWidth = 165, kClrGridHeight = 164 };
void clrGridCellRect(int column, int row, RECT* out);
int clrGridHit(POINT p);   // 8 r + c, -1 outside every cell
// A position beyond the list reads white.
COLORREF clrGridColor(const COLORREF* colours, int n, int index);

// Red, green and blue scroll bars: the new position for a scroll code, or
// -1 when the code changes nothing (thumb tracking among them).
int clrScrollStep(int code, int thumb, int pos);
COLORREF clrRgb(int red, int green, int blue);

// ---- The colour window ----

ATOM clrRegisterClasses(HINSTANCE inst);   // the scroll button, the bar, the classic palette
HWND clrCreateBar(HWND parent, const RECT* rect, GmHandle colours, int16_t n, COLORREF foreground,
                  COLORREF background, COLORREF frame, int16_t idPalette, int16_t idColour);
HWND clrGetWnd();
bool clrIsColorWnd(HWND w);
void clrDestroy();
void clrMoveWindow(const RECT* rect);
void clrSwitchStyle();

void clrSetFgColor(COLORREF c);
void clrSetBkColor(COLORREF c);
void clrSetFrameColor(COLORREF c);
COLORREF clrGetFgColor();
COLORREF clrGetBkColor();
COLORREF clrGetFrameColor();
int16_t clrGetSwatchKind();
void clrSelectSwatch(int16_t kind);
HPALETTE clrGetGdiPalette();
int16_t clrGetCurrent();
void clrSetCurrent(int16_t index);
int16_t clrGetCount();
int16_t clrGetFirst();
void clrSyncCurrentCell();
void clrSetColors(GmHandle colours, int16_t n);
GmHandle clrCopyColors(int16_t* n);   // a new block the caller frees
int clrAppendColor(COLORREF c);
int clrInsertColor(int index, COLORREF c);
int clrDeleteColor(int index);
int clrReplaceColor(int index, COLORREF c);
COLORREF clrGetColor(int index);

// Per-window forms of the accessors (none values without state).
GmHandle clrStateOf(HWND w);
int16_t clrWndFirst(HWND w);
void clrWndShowSwatches(HWND w, bool shown);
bool clrWndSwatchesShown(HWND w);

// Painting into any context (the window's client rectangle given).
void clrPaintCells(HWND w, HDC dc, const RECT& client);
void clrPaintSwatches(HWND w, HDC dc);

// Classic palette.
HWND clrCreateClassic(HWND parent, const RECT* rect, GmHandle colours, int16_t n, COLORREF foreground,
                      COLORREF background, COLORREF frame, int16_t idPalette, int16_t idColour);
HWND clrGetClassicWnd();
bool clrIsClassicWnd(HWND w);
HWND clrGetClassicTools();
int clrGetClassicToolCount();
void clrClassicShowColor(int16_t command, COLORREF c);

// Custom colours of the system colour dialog and the chooser itself.
void clrSetCustomColors(const COLORREF* sixteen);   // null: all white
void clrGetCustomColors(COLORREF* sixteen);
// Answers non-zero and stores the colour on OK; 0 and the colour unchanged
// otherwise. The runner seam lets a test answer for the system dialog.
typedef BOOL (*ClrChooseRunFn)(CHOOSECOLORA* cc);
ClrChooseRunFn clrSetChooseRunner(ClrChooseRunFn run);   // null restores the real one
int clrChooseColor(HWND owner, const char* title, COLORREF* colour);
int clrPickColor(HWND owner, const char* title, COLORREF* colour);

// Frame palette commands (620-623, 1243): 0 when handled, 1 otherwise.
int clrPaletteCommand(HWND owner, int command);
void clrPickIntoPalette(HWND owner);

// Colour dialogs.
int clrPopupColor(HWND owner, COLORREF* colour, POINT screen);
int clrColorDlg(HWND owner, const char* title, COLORREF* colour);
int clrEditPaletteDlg(HWND owner, const RECT* home);
int clrPaletteManager(HWND owner);
// Where the frame keeps the colour window (area 128), for the lending dialogs.
void clrSetHomeRect(const RECT* r);
