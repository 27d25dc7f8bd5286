// Relayout of text objects after a change: the text re-wrapped into its
// frame, the laid-out size measured again and the frame's edges moved by the
// alignment rules; one direction fitted alone; splitting at a height.
// A text object is at most kTxMaxExtent page units wide or high.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "richtext/txtext.h"

enum { kTxMaxExtent = 28800 };
// String-table texts of the size warnings.
enum { kTxTextHeightTooLarge = 984, kTxTextWidthTooLarge = 985 };

// 1, or 0 when nothing was done (untouched text, no text object).
int txRelayoutEx(GmHandle h, bool recomputeWidth, bool allowShrink, bool warn);
int txRelayout(GmHandle h, bool recomputeWidth, bool allowShrink);
// The handle (it stays the same; the block may have grown).
GmHandle txRelayoutFitEx(HWND owner, GmHandle h, bool warn);
GmHandle txRelayoutFit(HWND owner, GmHandle h);
// (0, 0, width, height): the stored text's size plus twice each border.
PageRect* txMeasureText(GmHandle h, PageRect* out);
int txFitHeight(HWND owner, GmHandle h);
int txFitVertWidth(HWND owner, GmHandle h);
void txFitRectToText(const char* text, const TxFormat* fmt, PageRect* rect, bool growOnly);
void txFitRectToTextAlways(const char* text, const TxFormat* fmt, PageRect* rect);
// The grow-only fit: the rectangle is only ever enlarged to the text.
inline void txFitRectToTextGrow(const char* text, const TxFormat* fmt, PageRect* rect)
{
    txFitRectToText(text, fmt, rect, true);
}
// New unlinked text objects (the caller frees or links them); none when
// nothing moves on or without memory, the object then unchanged.
GmHandle txSplitAt(HWND owner, GmHandle h, const PageRect* limit, GmHandle* kept);
GmHandle txSplitAtHeight(HWND owner, GmHandle h, int32_t height, GmHandle* kept);
GmHandle txNewWithText(HWND owner, ObjRec* r, const char* text);
