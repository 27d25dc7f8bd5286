// Drag feedback shapes and freehand point capture.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kDcFeedbackDot = 1, kDcFeedbackLine = 2, kDcFeedbackRect = 4, kDcFeedbackEllipse = 5 };
// Drawn with the DC's pen (and ROP); the shapes are hollow.
void dcDrawFeedback(HDC dc, POINT start, POINT end, int kind);
// Captures the mouse and draws to every new pointer position until the left
// button goes up. Answers a block of int32 pairs (client coordinates, the
// start first) that the caller frees, with its count, when more than one
// point was collected; else none and 0.
GmHandle dcTrackFreehand(HWND w, POINT start, int32_t* count, int penWidth, COLORREF penColour);
