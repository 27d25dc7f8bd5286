// The object grid of a library view ("ogwgridclass"): the objects of one
// object library in equal cells, drawn from a working copy ("~" file beside
// the opened library) that Save writes back. Window data 0 the view's font,
// 4 the OgwSettings block (store/ogwset.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "store/ogwset.h"

extern const char kOgwClass[];   // "ogwgridclass"
enum { kOgwNameList = 936, kOgwCmdSelect = 100, kOgwCmdInsert = 150, kOgwCmdDrop = 156 };

bool ogwRegisterClass(HINSTANCE inst);
// The grid over the rectangle with the font and the settings block (owned
// from now on); the descriptor at offset 44 of the block is attached.
HWND ogwCreate(HWND parent, const RECT* rect, HFONT font, GmHandle settings);
bool ogwAttachLibrary(HWND grid, GmHandle lib);
GmHandle ogwDetachLibrary(HWND grid);
void ogwReload(HWND grid);
void ogwSetGeometry(HWND grid, int32_t cellW, int32_t cellH, int32_t cols, int32_t rows);

// Accessors; each accepts a window without a block.
GmHandle ogwGetBlock(HWND grid);
bool ogwGetSettings(HWND grid, OgwSettings* out);
GmHandle ogwGetLib(HWND grid);
GmHandle ogwGetHdr(HWND grid);
bool ogwGetOpenedPath(HWND grid, char* out);   // 260 bytes; true when not empty
bool ogwGetWorkPath(HWND grid, char* out);     // 260 bytes
int32_t ogwGetCount(HWND grid);
int32_t ogwGetSel(HWND grid);
void ogwSetSel(HWND grid, int32_t ordinal);
int16_t ogwGetDblCmd(HWND grid);
void ogwSetDblCmd(HWND grid, int16_t id);
void ogwSetModified(HWND grid, bool on);
bool ogwIsModified(HWND grid);
void ogwSetProtect(HWND grid, bool on);
bool ogwIsProtected(HWND grid);

bool ogwCellRect(GmHandle block, int32_t ordinal, RECT* out);
int32_t ogwCellAt(HWND grid, POINT p);
void ogwInvalidateCell(HWND grid, int32_t ordinal);
void ogwInvalidateFrom(HWND grid, int32_t ordinal);
void ogwScrollTo(HWND grid, int32_t ordinal);
void ogwResetScroll(HWND grid);
void ogwScrollBar(HWND grid, int code, int32_t pos);
GmHandle ogwReadSelected(HWND grid);
GmHandle ogwReadTree(HWND grid, int32_t ordinal);   // unpacked object, or none
bool ogwDeleteSelected(HWND grid);
void ogwShowName(HWND grid, int32_t ordinal);
void ogwSelect(HWND grid, int32_t ordinal, bool redraw);

HWND ogwCreateNameList(HWND view, const RECT* rect, int id, HFONT font);
void ogwFillNames(HWND combo, GmHandle hdr);
int32_t ogwNameListChoice(HWND combo, GmHandle hdr);
// Packed size (width low word, height high word) of a window of that style
// around columns x rows cells plus a vertical scroll bar.
uint32_t ogwWindowSize(int32_t cellW, int32_t cellH, int32_t cols, int32_t rows, DWORD style,
                       bool menu, DWORD exStyle);

// Painting (ogwpaint.cpp).
void ogwPaint(HWND grid);
void ogwDrawFrame(HWND grid, HDC dc);
// Mouse and keys (ogwinput.cpp).
void ogwLButtonDown(HWND grid, POINT p, bool shift);
void ogwKeyDown(HWND grid, int vk);
void ogwRButtonUp(HWND grid, POINT p);
// The drag of an object from its cell (client point) to the page view.
void ogwDragToPage(HWND grid, int32_t ordinal, POINT start);
// Which window the drag to the page drops on; a test may set another.
typedef HWND (*OgwPageViewFn)();
OgwPageViewFn ogwSetPageViewFinder(OgwPageViewFn fn);   // null restores the active page view
HWND ogwPageView();
// Commands (ogwcmd.cpp): true when the id is the grid's.
bool ogwCommand(HWND grid, int id, LPARAM lp);
// "Save changes?" when modified: false when the command must stop.
bool ogwAskSave(HWND grid);
bool ogwSave(HWND grid);
