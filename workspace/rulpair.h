// Thin version: the ruler corner with its two rulers, until the rulers land.
// Without a corner every operation does nothing.
#pragma once
#include <windows.h>
#include <cstdint>

// The corner window owning both rulers; none when it cannot be made.
HWND rulPairCreate(HWND doc, const RECT* rect, HFONT font, bool guideMode, bool snap,
                   int16_t divisions);
void rulPairSetWorkspace(HWND corner, HWND view);
void rulPairSetSnap(HWND corner, bool snap, int16_t divisions);
void rulPairShow(HWND corner, const RECT* rect, bool shown);
void rulPairPlace(HWND corner, const RECT* rect, int flags);
void rulPairInvalidateAll(HWND corner);
