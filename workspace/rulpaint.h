// Drawing of one ruler on any DC: the scale, the markers and the tracking
// line. The ruler window, and the tests on memory DCs, draw with these.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>

struct RulScale {
    int32_t pixelsPerUnit;   // p
    int32_t divisions;       // n, 0 reads as 4
    int32_t scroll;          // o: device position of page zero is -o
    int32_t length;          // of the ruler in pixels
    bool vertical;
    HFONT font;              // none: the DC's font
};
// Background, ticks, numbers and border lines.
void rulDrawScale(HDC dc, const RulScale& s);
// Markers at device positions along the ruler; locked edges are olive.
void rulDrawMarkers(HDC dc, const std::vector<int32_t>& devPos, bool vertical, bool locked);
// The tracking line at a device position, XOR-style: twice removes it.
void rulDrawTrack(HDC dc, int32_t pos, bool vertical);
// The drag feedback across the ruler's band (solid, NOT-XOR, navy).
void rulDrawDragLine(HDC dc, int32_t pos, bool vertical);
