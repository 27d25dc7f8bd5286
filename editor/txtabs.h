// Tab stops of the edited text and the page view's rulers.
//
// The tab table (editor state) holds int32 positions in page units relative
// to the frame's start edge (left; top for vertical text): the first entry
// is the start edge (0), the last the far edge (the frame's extent), the tab
// stops lie between. The ruler along the lines shows the table shifted by
// the frame's start edge; the other ruler shows the frame's two edges across
// the lines.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Commands the rulers post to the view while an edit is open, and the
// spacing dialog's command.
enum { kTxCmdRulerH = 2101, kTxCmdRulerV = 2102, kTxCmdTabSpacing = 493 };
enum { kTxRulerH = 1, kTxRulerV = 2 };

// ---- the table on the rulers ----
// Shows the frame's edges and the stops on the rulers and makes the table
// the edit's (the editor owns it from now on; an older one is freed).
void txSetTabRuler(HWND window, const RECT* frame, GmHandle table, int32_t count, int32_t spacing);
// Takes the markers off both rulers when they are shown.
void txClearTabRuler(HWND window);
// The frame's left and right (top and bottom) as the only markers of the
// horizontal (vertical) ruler.
void txRulerFrameH(HWND window, const RECT* frame);
void txRulerFrameV(HWND window, const RECT* frame);
// Moves the first and last markers of the ruler to the edges, the table's
// far edge with them.
void txRulerEdgesH(HWND window, int32_t start, int32_t end);
void txRulerEdgesV(HWND window, int32_t start, int32_t end);
// The rulers' edge markers move only while the frame may grow with the text.
void txSetRulerMode(HWND window, bool grows);

// ---- stops and the caret ----
// The next stop after x by the rich-text tab rule (x itself without a
// table); the previous one: 0 at or before the first entry, else the entry
// at or before x (the last beyond it). Relative to the frame's start edge.
int32_t txNextTabStop(int32_t x);
int32_t txPrevTabStop(int32_t x);
// The caret to the next or previous stop of its line; 1 when it moved.
int txCaretNextTab(HWND window);
int txCaretPrevTab(HWND window);
// The caret to offset 0 of the next line; 0 when there is none.
int txCaretToNextLine(HWND window);
// Tab and Shift+Tab (the shift state read from the keyboard).
int txTabKey(HWND window);
int txTabKeyShift(HWND window, bool shift);

// ---- ruler commands and the spacing dialog ----
int txOnRulerH(HWND window);
int txOnRulerV(HWND window);
// "Tab Spacing": 1 on OK with a spacing taken, 0 on Cancel or a value
// outside 0.1 to 2.0 display units.
int txTabSpacingDlg(HWND window);
// Whether a spacing in display units lies within what the dialog takes.
bool txTabSpacingOk(double units);

// ---- saved stops for undo (kinds 14 and 15) ----
void txSaveTabs();
void txRestoreTabsH(HWND window);
void txRestoreTabsV(HWND window);
void txDropSavedTabs();
