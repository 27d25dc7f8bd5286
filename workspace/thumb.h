// Page thumbnails: pages drawn small into a rectangle, the Panoramic View
// (every page of a form in a thumbnail grid window, command 866) and the
// form-file preview of the page-template chooser.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ThumbItem {
    HWND view;
    int16_t page;
};
#pragma pack(pop)
enum { kThumbItemSize = 6, kThumbTitleH = 16, kThumbInset = 8, kThumbKind = 1 };
static_assert(sizeof(ThumbItem) == kThumbItemSize, "thumbnail item is 6 bytes");
static_assert(offsetof(ThumbItem, page) == 4, "page index");
// The Panoramic View's commands to its page view.
enum { kThumbCmdChosen = 5000, kThumbCmdClosed = 5001, kThumbCmdReorder = 5003 };

// The largest whole percent at which an extent (page units) fits a
// rectangle of w x h device pixels at the given pixels per inch, at least
// 1; an empty extent counts as 8.5 x 11 in. 0 for an empty rectangle.
int16_t thumbFitZoom(int32_t w, int32_t h, int32_t ppiX, int32_t ppiY, int32_t extW, int32_t extH);
// Draws the page into the device rectangle, with its sheet frame when asked;
// extent kind 1 the printable area, 2 the margins, else the page. The
// page-drawing result, 0 when nothing fits.
int thumbDrawPage(HWND view, HDC dc, GmHandle page, int index, const RECT* rect, bool frame, int extentKind);
// The grid's cell-drawing callback: title strip and the page below it.
void thumbDrawCell(HWND grid, HDC dc, const RECT* cell, GmHandle items, int32_t index);
// A new item list of all pages of the view's form; none without pages.
GmHandle thumbBuildItems(HWND view, int32_t* count);
// Columns, rows and cell size of a Panoramic View of n pages that fits the
// work area (w x h), starting from the cell size given.
void thumbPanoramicLayout(int32_t pages, int32_t workW, int32_t workH, int32_t* columns, int32_t* rows,
                          int32_t* cellW, int32_t* cellH);
// Opens the Panoramic View of the view (or answers the open one); value is
// the grid's window long 0 (its title font, none for the default), kind the
// grid kind. None on failure.
HWND wsPanoramicView(HWND view, LONG_PTR value, int16_t kind);
// 5000: goes to the chosen page (posting 619) unless it is current; frees the result.
int thumbOnChoose(HWND view, GmHandle result);
// 5001: the view forgets its Panoramic View.
void wsPanoramicClosed(HWND view);
// Whether a command for the view goes on: while its Panoramic View is
// shown only the grid's notices 5000, 5001 and 5003 do.
bool thumbPassesCommand(HWND view, int command);
// 5003: takes pages dragged in from other views, reorders the form by the
// grid's order and gives the grid fresh items; frees the result. 1 when
// the pages were reordered.
int thumbOnReorder(HWND view, GmHandle result);

// The form-file preview (one at a time, program-wide): the form file opened
// in a hidden page view of the parent, its pages as thumbnails in a simple
// child grid over the parent's client area, square cells, the first current;
// a double click posts command to the parent with a grid result block (the
// receiver frees it with gwFreeResult). The open grid when there is one;
// none when the file does not open.
HWND thumbFileShow(HWND parent, int columns, int rows, int command, const char* path);
// Destroys the preview's grid and its hidden page view (and the form).
void thumbFileShowClose();
// The page index the preview's current cell shows; -1 for none.
int thumbFileChosen(HWND grid);
