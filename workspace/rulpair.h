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
// Flags: 1 horizontal ruler, 2 vertical, 3 both. Rulers: 1 horizontal, 2 vertical.
void rulPairInvalidate(HWND corner, int flags);
void rulPairUpdate(HWND corner, int flags);
// A cursor or drag position (packed point) for both rulers' tracking lines.
void rulPairTrack(HWND corner, LPARAM packed);
void rulPairSetEdgesMovable(HWND corner, int ruler, bool movable);
// One ruler's marker list (tab and edge markers) with its default step.
void rulPairClearMarks(HWND corner, int ruler);
void rulPairSetMarks(HWND corner, int ruler, const int32_t* marks, int count, int32_t step);
// Copies at most max markers; answers how many there are (0 without a corner).
int rulPairGetMarks(HWND corner, int ruler, int32_t* marks, int max, int32_t* step);
void rulPairSetMarkMode(HWND corner, int ruler, int word);
