// Drag Zoom (edit mode 9 of the page view, command 180): the author drags a
// rectangle that then fills the window.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

enum { kDzMode = 9, kDzZoomCode = -200 };

// Command 180: nests mode 9 with the drag-zoom procedure (nothing when it is
// current) and sets zoom code -200 in the view and the environment.
void wsDragZoomEnter(HWND view);
LRESULT CALLBACK dzModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// The percent a dragged rectangle leads to: the current percent (100 for a
// fit code) times min(client width / rectangle width, client height /
// rectangle height), truncated and kept within 10 ... 800; 0 when the
// rectangle has no width or no height. Sizes in one unit.
int16_t dzZoomPercent(int16_t currentPercent, int16_t zoomCode, int32_t clientW, int32_t clientH, int32_t rectW,
                      int32_t rectH);
// After a drag: zooms so the rectangle (page units) fills the window; false
// for an empty rectangle.
bool dzApplyRect(HWND view, const PageRect* rect);
