// The star and regular polygon tools' dialogs: the node count (and the
// star's inner radius) with a live preview of the shape.
#pragma once
#include <windows.h>
#include <cstdint>

// Controls of both templates ("star" and "eqlatpolygon").
enum { kStarIdPreview = 100, kStarIdNodes = 201, kStarIdNodesSpin = 202, kStarIdPercent = 203,
       kStarIdPercentSpin = 204, kStarIdOk = 999, kStarIdCancel = 998 };

// 1 on OK with the last valid node count and inner-radius percentage.
int edStarDlg(HWND ws, int16_t* nodes, int16_t* percent);
// 1 on OK with the last valid node count.
int edPolygonDlg(HWND ws, int16_t* nodes);

// ---- Without a window ----

// A field's text as a whole number within the limits; false for anything
// else (no number, trailing characters, out of range).
bool edStarFieldValue(const char* text, int32_t minimum, int32_t maximum, int16_t* out);
