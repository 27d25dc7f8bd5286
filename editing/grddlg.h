// The column and row dialogs of grids: the Edit command and the drawing
// mode run them on a grid just drawn or selected. The callers record the
// undo step and mark the form modified.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Kind 35: columns and rows ("Grid", at most 128 each). 1 when the counts
// were stored, 0 on Cancel or when the grid holds no grid data.
int grdColRowDialog(HWND ws, GmHandle grid);
// Kind 491: the rows; kind 492: the columns.
int grdRowsDialog(HWND ws, GmHandle obj);
int grdColsDialog(HWND ws, GmHandle obj);
