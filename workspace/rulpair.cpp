// Thin version: no rulers are made yet, so the page view never has a corner.
#include "workspace/rulpair.h"

HWND rulPairCreate(HWND, const RECT*, HFONT, bool, bool, int16_t) { return nullptr; }
void rulPairSetWorkspace(HWND, HWND) {}
void rulPairSetSnap(HWND, bool, int16_t) {}
void rulPairShow(HWND, const RECT*, bool) {}
void rulPairPlace(HWND, const RECT*, int) {}
void rulPairInvalidateAll(HWND) {}
void rulPairInvalidate(HWND, int) {}
void rulPairUpdate(HWND, int) {}
void rulPairTrack(HWND, LPARAM) {}
void rulPairSetEdgesMovable(HWND, int, bool) {}
void rulPairClearMarks(HWND, int) {}
void rulPairSetMarks(HWND, int, const int32_t*, int, int32_t) {}

int rulPairGetMarks(HWND, int, int32_t*, int, int32_t* step)
{
    if (step) *step = 0;
    return 0;
}

void rulPairSetMarkMode(HWND, int, int) {}
