// Where the lines of the open edit lie in its frame (page units), and the
// text position under a point.
//
// Horizontal lines stack downwards from the frame's top (or from where the
// vertical alignment puts the block of lines); each line starts where its
// alignment puts it. Vertical lines are columns side by side, left to right
// or right to left, each placed along the frame's height by its alignment.
#pragma once
#include <windows.h>
#include <cstdint>
#include "editor/txedit.h"
#include "foundation/geo.h"

// Lines start at the frame's top: the base alignment is neither middle
// (8) nor bottom (0x10), or the text is clipped to its frame.
bool txIsTopAnchored();

// ---- lines ----
// Across the lines: top and bottom of horizontal lines, left and right of
// vertical columns. None gives the edge where the text starts.
int32_t txLineTop(GmHandle line);
int32_t txLineBottom(GmHandle line);
int32_t txLineLeft(GmHandle line);
int32_t txLineRight(GmHandle line);
// Top of the first line (horizontal text).
int32_t txGetTextTop();
// Where the line starts along itself: x of a horizontal line, y of a
// column. Its opening codes are applied to the state when one is given.
int32_t txLineStart(GmHandle line, TxFmtState* st = nullptr, int32_t* lead = nullptr);
// The caret line's coordinate across the lines, stored and answered.
int32_t txGetCaretLineY();
int32_t txGetCaretLineX();
void txUpdateCaretLineY();
void txUpdateCaretLineX();
// The caret column's rectangle (vertical text).
void txGetCaretLineRectV(RECT* out);

// Sum of the extents across lines from the line to the end.
int32_t txLinesHeight(GmHandle from);
// Largest extent along a line.
int32_t txMaxLineWidth();
// The frame with its extent across the lines replaced by the lines' total.
void txGetEditTextRect(RECT* out);
// The lines from the line to the end; an empty one at the start edge when
// the line is none.
void txGetLinesRect(GmHandle from, RECT* out);
void txGetRangeLinesRect(GmHandle from, GmHandle to, RECT* out);

// The line's start format with the codes of the first bytes applied.
void txFmtStateAtPos(const TxPos* pos, TxFmtState* out);

// ---- hit testing ----
// The line under a coordinate across the lines and its top (left); past the
// last line, the last line.
GmHandle txLineAtY(int32_t y, int32_t* top);
GmHandle txLineAtX(int32_t x, int32_t* left);
// The byte offset in the line nearest the coordinate along it.
int32_t txHitLine(GmHandle line, int32_t c);
// The text position under a mouse point of the window (packed device
// point); 1, or 0 without an edit.
int txHitTest(HWND window, LPARAM point, TxPos* out);
// The coordinate along the line of a byte offset, and a position's point
// (x and line top; for columns line left and y).
int32_t txOffsetX(GmHandle line, int32_t offset);
void txPosToPoint(const TxPos* pos, PagePoint* out);
// First line whose top lies at or below the rectangle's top, last line whose
// bottom lies within it; the lines overlapping it (all for none).
GmHandle txFirstVisibleLine(const RECT* r);
GmHandle txLastVisibleLine(const RECT* r);
void txVisibleLines(const RECT* r, GmHandle* first, GmHandle* last);

// The edit's tab stops for one walk: locked while the guard lives.
class TxTabsLock {
public:
    TxTabsLock();
    ~TxTabsLock();
    TxTabsLock(const TxTabsLock&) = delete;
    TxTabsLock& operator=(const TxTabsLock&) = delete;
    int count() const { return stops_ ? count_ : 0; }
    const int32_t* stops() const { return stops_; }

private:
    int32_t* stops_;
    int count_;
};

// The DC lines are measured on, for one walk.
class TxMeasureDC {
public:
    TxMeasureDC() : dc_(txGetEditMeasureDC()) {}
    ~TxMeasureDC()
    {
        if (dc_) txReleaseEditMeasureDC(dc_);
    }
    TxMeasureDC(const TxMeasureDC&) = delete;
    TxMeasureDC& operator=(const TxMeasureDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};
