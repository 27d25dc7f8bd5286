// The full-screen page viewer (class "qzfsvclass", command 869): the
// form's pages one at a time, in a grid of columns and rows, or as the two
// facing pages of a book, with temporary ink strokes over them.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct FsvState {
    HWND view;
    int16_t first;
    int16_t columns, rows;
    int16_t book;           // 0 grid, 1 western book, 2 eastern book
    GmHandle inkPoints;     // int32 x, y pairs of all strokes
    GmHandle inkCounts;     // int32 points per stroke
    int32_t strokes;
    int32_t inkBytes;
    int32_t preview;        // 1 while "Preview Mode" is on
};
#pragma pack(pop)
static_assert(sizeof(FsvState) == 32, "viewer state");
static_assert(offsetof(FsvState, book) == 10, "book mode");
static_assert(offsetof(FsvState, preview) == 28, "preview mode");

extern const char kFsvClass[];   // "qzfsvclass"
enum { kFsvLongState = 4 };
enum { kFsvPrev = 100, kFsvNext = 101, kFsvOptions = 102, kFsvClose = 103, kFsvSingle = 200, kFsvTwoCols = 201,
       kFsvGrid = 202, kFsvEastern = 210, kFsvWestern = 211, kFsvPreview = 300 };

// The pages of the two book slots for the first page shown: -1 none, -2
// an empty sheet.
struct FsvSlots {
    int left, right;
};
FsvSlots fsvBookSlots(int first, int book, int pages);
// The first page after Next (the same when there is no further page).
int fsvNextFirst(int first, int columns, int book, int pages);
int fsvPrevFirst(int first, int columns);

bool fsvRegister(HINSTANCE inst);
// Opens the viewer over the work area on the view's form, hiding the frame;
// the buttons get the font when one is given. None on failure (the frame
// stays visible).
HWND fsvOpen(HWND frame, HWND view, HFONT font);
// Draws the pages (as the layout shows them) and the ink into any context;
// in Preview Mode objects marked No Print are left out.
void fsvDraw(HWND viewer, HDC dc);
// The viewer's commands (buttons and the Options menu).
void fsvCommand(HWND viewer, int id);
// The viewer's state, locked until fsvUnlock; null for another window.
FsvState* fsvLock(HWND viewer);
void fsvUnlock(HWND viewer);
// Appends one ink stroke of n points (int32 pairs).
bool fsvAddStroke(HWND viewer, const int32_t* xy, int32_t n);
// The page under a client point (grid cells or book slots); -1 for none.
int fsvPageAt(HWND viewer, POINT p);
