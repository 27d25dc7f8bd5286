// The "Text, Special Effect" commands of the page view: straightening and
// fitting text to curves and nodes, flowing a text on to the next pages or
// cutting it at the page bottom, merging the texts of a group, character
// spacing, uniform fonts and the font weight.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum {
    kTxfxStraighten = 2200, kTxfxFlowCurve = 2201, kTxfxFlowPages = 2202, kTxfxCut = 2203, kTxfxMerge = 2204,
    kTxfxNone5 = 2205, kTxfxFlowNext = 2206, kTxfxNone7 = 2207, kTxfxFlowNodes = 2208, kTxfxHelp = 2209,
    kTxfxSpacing = 2210, kTxfxUniform = 2212, kTxfxUniformPlain = 2213, kTxfxWeight = 2214,
    kTxfxFirst = kTxfxStraighten, kTxfxLast = kTxfxWeight,
};

// Runs one command on the selection (sel may be none); 1 when it did its
// work, 0 after a refusal, a cancel or a failure (each with its message).
int txfxCommand(HWND ws, GmHandle sel, int id);

// Flow to Next Page (2206) and Cut at Page Bottom (2203) on a text object:
// the part below the page's inner bottom goes on to the next page (a page
// is added after the last one first) or is discarded. The page that takes
// the overflow is made sure of before the text is split, so the text stays
// whole when it cannot be had. Answers the overflow's text object on its
// new page (flow), the kept part (cut), or none.
GmHandle txfxFlowNext(HWND ws, GmHandle text, bool cut);
// Flow to Next Pages (2202): Flow to Next Page again on each overflow while
// it keeps shrinking; 1 when anything moved.
int txfxFlowPages(HWND ws, GmHandle text);
// Merge (2204) of a group or chain of texts into one text; 1 when merged.
int txfxMergeGroup(HWND ws, GmHandle group);
