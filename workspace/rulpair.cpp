// Thin version: no rulers are made yet, so the page view never has a corner.
#include "workspace/rulpair.h"

HWND rulPairCreate(HWND, const RECT*, HFONT, bool, bool, int16_t) { return nullptr; }
void rulPairSetWorkspace(HWND, HWND) {}
void rulPairSetSnap(HWND, bool, int16_t) {}
void rulPairShow(HWND, const RECT*, bool) {}
void rulPairPlace(HWND, const RECT*, int) {}
void rulPairInvalidateAll(HWND) {}
