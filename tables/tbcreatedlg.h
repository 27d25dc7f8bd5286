// The Create Table dialog: the new table's name, header flags, alternate
// row colour, frame and divider choices and its column and row counts. It
// edits only the values handed in, and only on OK; the caller writes the
// counts and header flags into the new table's block.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

struct TbCreateValues {
    char name[32];           // at most 31 characters; empty: no name
    bool hdrCol, hdrRow;     // head +3, +4
    bool altRow;
    COLORREF altColour;
    int16_t altFirstRow;     // 0-based; the dialog shows it 1-based
    bool medium;             // medium frame
    bool colDividers, rowDividers;
    int16_t columns, rows;   // head +6, +8
    // The counts that fit the dragged rectangle (tbSuggestMax): the spins'
    // upper ends, and a larger count is questioned.
    int16_t maxCols, maxRows;
};

// The counts of the table font's cells that fit the rectangle: its width
// over (average character width + 160), its height over (line height +
// 160), each 1 to 128.
void tbSuggestMax(const PageRect* rect, int32_t avgCharWidth, int32_t lineHeight, int16_t* cols,
                  int16_t* rows);

// "TBFRAME": non-zero on OK, 0 on Cancel (the values untouched). The name
// is checked against the objects of ws's current page.
int tbCreateDlg(HWND ws, HWND owner, TbCreateValues* v);
