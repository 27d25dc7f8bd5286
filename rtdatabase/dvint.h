// What the DataView's own files share: the locked instance guard, the grid's
// geometry, painting, scrolling, selection, mouse and key handlers.
#pragma once
#include <windows.h>
#include <cstdint>
#include "rtdatabase/dv.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvnarrow.h"
#include "rtdatabase/dvops.h"

// The instance of a view, locked for the guard's life; null without one.
class DvRef {
public:
    explicit DvRef(HWND view);
    ~DvRef();
    DvRef(const DvRef&) = delete;
    DvRef& operator=(const DvRef&) = delete;
    DvInstance* operator->() const { return p_; }
    DvInstance* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
private:
    GmHandle h_;
    DvInstance* p_;
};

// ---- instance set-up (dvcreate.cpp) ----
// Fills a fresh instance: metrics of the grid font on the window's DC, a new
// empty descriptor of any form. False when memory fails.
bool dvInitInstance(HWND view, DvInstance* d);
// Frees every block the instance holds.
void dvFreeContents(DvInstance* d);
// Measures the instance's font again (charWidth, lineHeight and what
// follows from them); the default font when the face is empty.
void dvUpdateMetrics(HWND view, DvInstance* d);
HFONT dvCreateFont(DvInstance* d);
int32_t dvNumberWidthFor(HWND view, const DvInstance* d);
void dvResetAfterError(HWND view);
// Clears the instance pointer of the window (long 4) and frees it.
void dvDestroyInstance(HWND view);

bool dvIsClassName(HWND view, const char* className);
// Temporary databases: only a path this run recorded may be deleted.
bool dvPathIsOwnTemporary(const char* path);
// Records a database file this run made as its own temporary.
void dvAddTemporaryPath(const char* path);
// Forgets the read errors reported for the loaded file.
void dvResetReadErrors(HWND view);


// ---- geometry (dvgeom.cpp): client pixels ----
int32_t dvFixedWidth(const DvInstance* d);
RECT dvCornerRect(const DvInstance* d, const RECT& c);
RECT dvTimeHeaderRect(const DvInstance* d, const RECT& c);
RECT dvNameHeaderRect(const DvInstance* d, const RECT& c);
RECT dvDataHeaderRect(const DvInstance* d, const RECT& c);
RECT dvFixedStripRect(const DvInstance* d, const RECT& c);
RECT dvDataRect(const DvInstance* d, const RECT& c);
int32_t dvColumnWidth(const DvInstance* d, int32_t column);
// Left edge of a data column (columns left of firstColumn lie left of the
// data area).
int32_t dvColumnLeft(const DvInstance* d, const RECT& c, int32_t column);
RECT dvCellRect(const DvInstance* d, const RECT& c, int32_t column, int32_t row);
int32_t dvVisibleRows(const DvInstance* d, const RECT& c);
int32_t dvVisibleColumns(const DvInstance* d, const RECT& c);
int32_t dvLastVisibleColumn(const DvInstance* d, const RECT& c);
int32_t dvLastVisibleRow(const DvInstance* d, const RECT& c);
int32_t dvHitColumn(const DvInstance* d, const RECT& c, int32_t x);
int32_t dvHitColumnEdge(const DvInstance* d, const RECT& c, int32_t x);
int32_t dvHitRow(const DvInstance* d, const RECT& c, int32_t y);
bool dvIsRowVisible(const DvInstance* d, const RECT& c, int32_t row);
bool dvIsColumnVisible(const DvInstance* d, const RECT& c, int32_t column);
RECT dvClientRect(HWND view);

// ---- rows and columns of a view ----
void dvBuildRowOrder(DvInstance* d);
void dvResetColumns(HWND view);
void dvReplaceColumns(HWND view, GmHandle list, int32_t n);
void dvFixColumnOffsets(HWND view);
bool dvFitColumnsToNames(HWND view);
void dvSetFirstColumn(HWND view, int32_t n);
DvColumn dvGetColumn(HWND view, int32_t index);
int32_t dvColumnField(HWND view, int32_t index);
int16_t dvColumnType(HWND view, int32_t index);
int32_t dvColumnFormat(HWND view, int32_t index);

// ---- painting (dvpaint.cpp) ----
void dvOnPaint(HWND view);
void dvInvertSelection(HWND view, HDC dc);
// Read errors of the last paints not reported yet (once per load).
void dvReportReadErrors(HWND view);
bool dvIsReportMessage(UINT msg);
void dvShowReadErrors(HWND view, int32_t count);

// ---- scrolling (dvscroll.cpp) ----
void dvUpdateScrollBars(HWND view);
void dvOnVScroll(HWND view, int code);
void dvOnHScroll(HWND view, int code);
void dvScrollToColumn(HWND view, int32_t column);
void dvScrollToRow(HWND view, int32_t row);
void dvScrollHome(HWND view);

// ---- selection and keys (dvselect.cpp) ----
void dvSelectColumn(HWND view, int32_t column);
void dvSelectRow(HWND view, int32_t row);
void dvSelectCell(HWND view, int32_t column, int32_t row);
void dvClearSelection(HWND view);
void dvMoveSelection(HWND view, int command);   // 3020-3025
void dvOnKeyDown(HWND view, WPARAM key);
void dvOnChar(HWND view, WPARAM ch);

// ---- mouse (dvmouse.cpp) ----
void dvOnLButtonDown(HWND view, LPARAM lp);
void dvOnLButtonDblClk(HWND view, LPARAM lp);
void dvOnMouseMove(HWND view, LPARAM lp);
void dvOnRButtonDown(HWND view, LPARAM lp);
void dvOnRButtonUp(HWND view, LPARAM lp);
// The modal drag of a column's right edge: -4 number, -3 time, -2 name, or
// a data column; answers the new width (the old one when nothing moved).
int32_t dvTrackDrag(HWND view, int32_t column, int32_t left, int32_t startX);
// The width a drag leaves: the pointer clamped between left + minWidth and
// the client's right edge, minus left.
int32_t dvDragWidth(int32_t left, int32_t minWidth, int32_t clientRight, int32_t x);

// ---- values (dvvalue.cpp) ----
GmHandle dvGetCellObject(HWND view);
GmHandle dvValueToObject(GmHandle value, int32_t format);
int dvCopyCell(HWND view);
int dvObjectViewer(HWND view);

// ---- menus (dvmenu.cpp) ----
void dvOnInitMenuPopup(HWND view, HMENU menu);
