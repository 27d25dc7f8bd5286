// The frame's fixed areas: the metrics they are computed from and the
// rectangle of each area code in the frame's client rectangle.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kMwAreaStatus = 1, kMwAreaDrawTools = 2, kMwAreaEditTools = 8, kMwAreaRightStrip = 32,
       kMwAreaColour = 128, kMwAreaCmdLine = 256, kMwAreaDocs = 512, kMwAreaStdBar = 1024 };

struct MwMetrics {
    int topHeight;      // 28
    int drawWidth;      // W2: 23 tools of 22
    int statusHeight;   // H1
    int cmdHeight;      // H256
    int rightWidth;     // 49
    int leftWidth;      // W8
    int stdButtons;     // N
    int statusWidth;    // S
};

// From the screen's horizontal resolution and the default font's height,
// external leading and average character width.
MwMetrics mwCalcMetrics(int horzRes, int fontHeight, int externalLeading, int aveCharWidth);
// The area's rectangle for the tool-window flags in the client rectangle;
// any other code answers the client rectangle.
RECT mwAreaRect(const MwMetrics& m, uint16_t flags, const RECT& client, int area);

// The metrics set at the frame's creation.
void mwSetMetrics(const MwMetrics& m);
const MwMetrics& mwGetMetrics();
// The area of the frame's client rectangle with its current flags.
void mwGetAreaRect(HWND frame, int area, RECT* out);
// Moves every tool window and the MDI client to its area.
void mwLayout(HWND frame);
void mwLayoutMDIClient(HWND frame);
