// The Table Frame dialog of a table: the frame's style and colour, the
// header row and header column dividers with their line styles and colours,
// and the alternate row colour with the first row it starts at. It edits
// only the values handed in, and only on OK.
#pragma once
#include <windows.h>
#include <cstdint>

struct TbFrameValues {
    int16_t frameStyle;      // field frame word
    uint32_t corner;         // packed corner of a rounded frame
    COLORREF frameColour;
    bool hdrRow;
    int16_t hdrRowStyle;     // line type in bits 8-11
    COLORREF hdrRowColour;
    bool hdrCol;
    int16_t hdrColStyle;
    COLORREF hdrColColour;
    bool altRow;
    COLORREF altColour;
    int16_t altFirstRow;     // 0-based; the dialog shows it 1-based
    COLORREF colour2, colour3;   // passed through unchanged
};

// "tbf": 1 on OK, 0 on Cancel (the values untouched).
int tbFrameDlg(HWND owner, TbFrameValues* v);
// The first-row field's text as a row number: 1 or more, else 0 (empty,
// not a number, or 0).
int32_t tbReadRowNumber(const char* text);
