// "Cell Style": which sides of table cells carry a border and the line type
// they are drawn with, shown on a live sample. The cell border word holds
// the side bits in its low byte and the line type (stydlg.h) in bits 8-11.
#pragma once
#include <windows.h>
#include <cstdint>

enum {
    kCsSideLeft = 0x1, kCsSideRight = 0x2, kCsSideTop = 0x4, kCsSideBottom = 0x8, kCsSideMask = 0xF,
    kCsLeftBox = 300, kCsRightBox = 301, kCsTopBox = 302, kCsBottomBox = 303,
    kCsLineFirst = 1200, kCsLineLast = 1206, kCsSample = 1400,
};

// Runs "cellstyle" on the word; true on OK with *word the chosen sides and
// line type. Cancel leaves *word as it was.
bool tbCellStyleDlg(HWND owner, int32_t* word);
// The sample of a border word: the rectangle filled white, inset 2 pixels,
// each chosen side a line of the word's line type; a double line has its
// second line 2 pixels inside, shortened where the neighbouring side is
// also chosen.
void tbDrawCellStyleSample(HDC dc, int32_t word, const RECT* rect);
