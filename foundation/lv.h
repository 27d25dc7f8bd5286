// List-view conveniences for the dialogs that show tables of data.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstdint>

void lvClear(HWND lv);
int lvInsertItem(HWND lv, int index);
// One left-aligned column per non-empty name between separators, width from
// widths (by column number) or 90; answers the number of columns made.
int lvAddColumns(HWND lv, const char* names, char separator, const int* widths);
// n centred columns of lvColumnWidth.
int lvAddEqualColumns(HWND lv, int n);
// (client width - vertical scroll bar width) / n; 0 for n below 1.
int lvColumnWidth(HWND lv, int n);
int lvColumnCount(HWND lv);
int lvGetSelected(HWND lv);
// The item under the mouse cursor, -1 when none; its sub-item in *column
// when given.
int lvHitTestCursor(HWND lv, int* column = nullptr);
// Moves the editor over the cell, loads the cell's text (at most maxLength
// characters) into it, brings it to the top and focuses it; 0 when the cell
// has no rectangle or memory runs out.
int lvEditCell(HWND lv, int item, int subItem, HWND editor, int maxLength);
void lvInvalidateCell(HWND lv, int item, int subItem);
// Grid lines for a list view (the class name compared without case).
void lvSetGridLines(HWND w);
// Item height of the wanted control: the given control's window height,
// 21 without it. 1 when handled.
int lvMeasureFromCtl(HWND dlg, int ctlId, MEASUREITEMSTRUCT* mis, int wantedId, HWND control);
// Item height of the wanted control: square cells of that many columns.
int lvMeasureSquare(HWND dlg, int ctlId, MEASUREITEMSTRUCT* mis, int wantedId, int columns);

// One cell of an owner-drawn list-view row as handed to the draw callback.
struct LvCell {
    HWND listView;
    HDC dc;
    int32_t columns;   // taken from the template
    int32_t index;     // row x columns + column
    int32_t current;   // 1 on the current row and column
    RECT rect;
    void* user;        // the caller's, copied from the template
};
enum { kLvDrawCell = 3 };
typedef void (*LvCellDraw)(int code, LvCell* cell);
// For owner-drawn list-view items only (control type 102): each column's
// sub-item rectangle in a copy of the template, handed to draw with code 3.
// 1 when drawn.
int lvDrawCells(HWND owner, const DRAWITEMSTRUCT* dis, const LvCell* cellTemplate, LvCellDraw draw,
                int currentRow, int currentColumn);
