// The thumbnail grid window: the elements of an array shown as cells in
// rows and columns, selected, reordered by dragging, copied to another grid
// of the same kind, deleted, undone and handed back to the owner as a
// result block. What a cell shows is drawn by the owner's callback.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

typedef void (*GwPaintFn)(HWND grid, HDC dc, GmHandle elements);
typedef void (*GwDrawCellFn)(HWND grid, HDC dc, const RECT* cell, GmHandle elements, int32_t index);

#pragma pack(push, 1)
struct GwData {
    int32_t size;           // 114
    int16_t kind;
    int32_t columns, rows;
    int32_t cellW, cellH;
    int32_t minCell, maxCell;
    int32_t margin;
    int32_t flags;          // kGwReadOnly ...
    int32_t gridLines;
    GmHandle elements;
    int32_t count;
    int32_t elemSize;
    int32_t selected;
    int32_t first;
    int32_t dblCmd, closeCmd, applyCmd;
    int32_t modified;
    GmHandle undo;
    int32_t undoCount;
    GmHandle other;
    HWND owner;
    GwPaintFn beginPaint;
    GwPaintFn endPaint;
    GwDrawCellFn drawCell;
    unsigned char reserved106[8];
};
// The result block handed to the owner with the double-click and apply commands.
struct GwResult {
    int32_t size;           // 30
    int16_t marker;         // -1
    int32_t tag;            // 65535
    HWND grid;
    HWND owner;
    GmHandle elements;      // a copy, freed by gwFreeResult
    int32_t count;
    int32_t selected;
};
#pragma pack(pop)
enum { kGwDataSize = 114, kGwResultSize = 30 };
static_assert(sizeof(GwData) == kGwDataSize, "grid data block is 114 bytes");
static_assert(offsetof(GwData, kind) == 4, "kind");
static_assert(offsetof(GwData, columns) == 6, "columns");
static_assert(offsetof(GwData, cellW) == 14, "cell width");
static_assert(offsetof(GwData, margin) == 30, "margin");
static_assert(offsetof(GwData, flags) == 34, "flags");
static_assert(offsetof(GwData, elements) == 42, "elements");
static_assert(offsetof(GwData, selected) == 54, "selected");
static_assert(offsetof(GwData, dblCmd) == 62, "double-click command");
static_assert(offsetof(GwData, modified) == 74, "modified");
static_assert(offsetof(GwData, undo) == 78, "undo copy");
static_assert(offsetof(GwData, owner) == 90, "owner");
static_assert(offsetof(GwData, drawCell) == 102, "draw-cell callback");
static_assert(sizeof(GwResult) == kGwResultSize, "result block is 30 bytes");
static_assert(offsetof(GwResult, grid) == 10, "grid");
static_assert(offsetof(GwResult, elements) == 18, "elements");
static_assert(offsetof(GwResult, selected) == 26, "selected");

enum { kGwReadOnly = 1, kGwCloseOnDbl = 2, kGwDblToParent = 4, kGwApplyAfterMove = 8 };
enum { kGwLongValue = 0, kGwLongData = 4 };
// Commands of the grid window and its menu "gwmenu".
enum { kGwCmdExit = 109, kGwCmdDelete = 205, kGwCmdRepaint = 216, kGwCmdGridSize = 3000, kGwCmdUndo = 3002,
       kGwCmdHelp = 3003, kGwCmdApply = 3004, kGwCmdMoveTo = 5004 };
extern const char kGwClass[];       // "qzgridwin"
extern const char kGwClassSimple[]; // "qzgridwinsimp"
extern const char kGwClassCtrl[];   // "qzgwctrl"
extern const char kGwLastText[];    // "You can not delete the last object."
extern const char kGwApplyText[];   // "Apply the changes?"

// ---- The data block (no window needed) ----
bool gwRegister(HINSTANCE inst);
void gwUnregister(HINSTANCE inst);
bool gwIsGridWin(HWND w);
GmHandle gwNewData(HWND owner, int32_t flags, int16_t kind);
void gwSetCallbacks(GmHandle data, GwPaintFn beginPaint, GwPaintFn endPaint, GwDrawCellFn drawCell);
void gwSetCommands(GmHandle data, int32_t dblCmd, int32_t closeCmd, int32_t applyCmd);
// The grid takes ownership of the array.
void gwSetElements(GmHandle data, GmHandle elements, int32_t count, int32_t elemSize, int32_t selected);
void gwSetCellBounds(GmHandle data, int32_t cellW, int32_t cellH, int32_t minimum, int32_t maximum);
// Frees the data block and everything it owns.
void gwFreeData(GmHandle data);
// Columns and rows for a client size (cell sizes <= 0 become 120).
void gwdLayout(GmHandle data, int32_t clientW, int32_t clientH);
// The cell of element i when it is visible.
bool gwdCellRect(GmHandle data, int32_t i, RECT* out);
// The visible element under the point; -1 for none.
int32_t gwdHit(GmHandle data, POINT p);
// Moves element from to position to (undo copy first, selection follows,
// modified set); false when nothing moved.
bool gwdMove(GmHandle data, int32_t from, int32_t to);
// Deletes the selected element: 0 refused (fewer than 2 elements, read-only
// or no selection), 1 deleted.
int gwdDelete(GmHandle data);
// Back to the undo copy; false without one.
bool gwdUndo(GmHandle data);
// Appends a copy of the element bytes (count + 1, modified set).
bool gwdAppend(GmHandle data, const void* elem);
// A new result block of the data; none when memory runs out.
GmHandle gwdMakeResult(GmHandle data, HWND grid);

// ---- The window ----
// A "qzgridwin" popup (popup set) or a "qzgridwinsimp" child over the
// rectangle (screen for the popup, parent client for the child); the grid
// owns the data block from here on, also when creation fails.
HWND gwCreate(HWND owner, const RECT* rect, const char* title, bool popup, LONG_PTR value, GmHandle data);
GmHandle gwGetData(HWND grid);
void gwReplaceElements(HWND grid, GmHandle elements, int32_t count);
int32_t gwGetSelected(HWND grid);
void gwSetSelected(HWND grid, int32_t index);
int32_t gwGetCount(HWND grid);
HWND gwGetOwner(HWND grid);
bool gwIsModified(HWND grid);
void gwSetModified(HWND grid);
void gwClearModified(HWND grid);
bool gwIsReadOnly(HWND grid);
int32_t gwGetDblCmd(HWND grid);
int32_t gwGetCloseCmd(HWND grid);
int32_t gwGetApplyCmd(HWND grid);
GmHandle gwMakeResult(HWND grid);
void gwFreeResult(GmHandle result);
// True for a result block a grid made and nobody freed yet.
bool gwIsResult(GmHandle result);
// The program-wide thumbnail cell size (120 x 120 until set).
void gwGetCellSize(int32_t* w, int32_t* h);
void gwSetCellSize(int32_t w, int32_t h);
bool gwCellSizeSet();
// The outer size of a popup grid window of columns x rows cells (menu,
// caption, borders and a vertical scroll bar included).
void gwCalcWindowSize(int32_t columns, int32_t rows, int32_t cellW, int32_t cellH, SIZE* out);
// The drop of a drag: a copy of the element of source appended to target
// when target is a grid of the same kind that is not read-only; 3004 is
// posted to the target. False when refused.
bool gwDropOnto(HWND source, HWND target, int32_t index);
// Delete, with the message for the last element; 1 deleted.
int gwDeleteSelected(HWND grid);

// Names the workspace's page thumbnails use.
inline GmHandle gwNew(HWND owner, int32_t flags, int16_t kind) { return gwNewData(owner, flags, kind); }
inline void gwSetItems(GmHandle data, GmHandle items, int32_t count, int32_t size, int32_t current)
{
    gwSetElements(data, items, count, size, current);
}
inline void gwSetCurrent(HWND grid, int32_t index) { gwSetSelected(grid, index); }
inline void gwReplaceItems(HWND grid, GmHandle items, int32_t count) { gwReplaceElements(grid, items, count); }
inline void gwGetDefaultCellSize(int32_t* w, int32_t* h) { gwGetCellSize(w, h); }
