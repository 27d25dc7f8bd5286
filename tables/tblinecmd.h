// The Insert, Delete and Cut commands of table editing on whole columns and
// rows. Each answers true when it changed the table; refusals show their
// message and change nothing.
#pragma once
#include <windows.h>

// Table menu's Insert: asks where and how many, inserts template cells
// (the anchor's format, no text) and selects what it inserted; in a report
// table columns, whose cells below the headings become entry cells.
bool tbInsertCmd(HWND view);
// Edit menu's Delete: whole selected columns or rows (one cell: asks which)
// go, with their own undo step.
bool tbDeleteCmd(HWND view);
// Cut after the copy: whole columns or rows go; any other range is cleared.
bool tbCutCells(HWND view);
