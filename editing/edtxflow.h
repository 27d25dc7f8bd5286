// Flowing a text onto a guide the user reshapes: the guide curve or polyline
// laid under the text, the reshape callbacks that re-fit the text, and the
// one undo step the command leaves.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Reshape events of the guide.
enum { kTxFlowStart = -1, kTxFlowChanged = 1, kTxFlowEnded = 2 };

// Each 1 when the guide was laid and reshaping began, else 0 (a fitted
// text, no text, no memory).
int txFlowOnCurve(HWND ws, GmHandle text);
int txFlowOnNodes(HWND ws, GmHandle text);
// The reshape callbacks of the guide; the third argument is unused.
void txCurveEditNotify(HWND ws, int event, LPARAM unused, GmHandle shape);
void txNodeEditNotify(HWND ws, int event, LPARAM unused, GmHandle shape);
// The text the running flow fits, none when no flow runs.
GmHandle txFlowTarget();
