// Areas of the frame and laying the tool windows out in them.
#include "shell/mwarea.h"
#include <algorithm>
#include "foundation/mwrec.h"
#include "workspace/clr.h"

namespace {
// Works out where the tool windows and the documents belong in the frame's client area and moves
// them there. mwCalcMetrics turns screen and font measures into sizes, mwSetMetrics keeps them
// here, and mwAreaRect combines them with the tool flags without touching a window. Until
// mwSetMetrics is called, these values for a screen 1024 wide and a font 15 high serve.
MwMetrics g_metrics = mwCalcMetrics(1024, 15, 0, 6);

// A null or destroyed window is skipped, so a layout works while some tool windows don't exist.
void moveTo(HWND frame, HWND w, int area)
{
    if (!w || !IsWindow(w)) return;
    RECT r;
    mwGetAreaRect(frame, area, &r);
    MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}
}  // namespace

MwMetrics mwCalcMetrics(int horzRes, int fontHeight, int externalLeading, int aveCharWidth)
{
    MwMetrics m = {};
    m.topHeight = 28;
    m.drawWidth = 23 * 22;
    const int line = fontHeight + externalLeading;
    // A line height of 15 gives 22, which is raised to 28; the command line below gets 22 + 3 =
    // 25.
    m.statusHeight = std::max(28, line * 3 / 2);
    m.cmdHeight = line * 3 / 2 + 3;
    m.rightWidth = 49;
    // 1024 / 32 = 32 is held to 28, and 800 / 32 = 25 ends as 26, so leftWidth is between 26 and
    // 28.
    int w8 = std::min(28, std::max(22, horzRes / 32));
    m.leftWidth = w8 < 27 ? 26 : w8;
    m.stdButtons = horzRes < 800 ? 11 : 22;
    m.statusWidth = 3 * (18 * aveCharWidth) + 180;
    return m;
}

RECT mwAreaRect(const MwMetrics& m, uint16_t flags, const RECT& c, int area)
{
    const bool top = flags & kMwToolTop, status = flags & kMwToolStatus, right = flags & kMwToolRight,
               cmd = flags & kMwToolCmdLine;
    // Top of the side strips, under whichever of the two rows are shown; t is the top of the
    // second row.
    const int row = c.top + (top ? m.topHeight : 0) + (status ? m.statusHeight : 0);
    const int t = top ? c.top + m.topHeight : c.top;
    // The status area never covers the buttons: in a client 1000 wide with statusWidth 504, 496
    // gives way to 22 * 24 + 6 = 534.
    const int x = std::max(static_cast<int>(c.right) - m.statusWidth, static_cast<int>(c.left) + m.stdButtons * 24 + 6);
    switch (area) {
    case kMwAreaDrawTools: return {c.left, c.top, c.left + m.drawWidth + 12, c.top + m.topHeight};
    case kMwAreaColour: return {c.left + m.drawWidth + 12, c.top, c.right + 1, c.top + m.topHeight};
    // Ends one pixel past x, where the status area begins, so the two overlap by a pixel.
    case kMwAreaStdBar: return {c.left, t, x + 1, t + m.statusHeight};
    case kMwAreaStatus: return {x, t - 1, c.right + 1, t + m.statusHeight};
    case kMwAreaEditTools: return {c.left, row, c.left + m.leftWidth, c.bottom + 1};
    case kMwAreaRightStrip: return {c.right - m.rightWidth, row, c.right, c.bottom + 1};
    case kMwAreaCmdLine:
        return {c.left + m.leftWidth - 1, c.bottom - m.cmdHeight, c.right - (right ? 48 : 0), c.bottom + 1};
    case kMwAreaDocs:
        return {c.left + m.leftWidth, row - (status ? 1 : 0) + 1, c.right - (right ? m.rightWidth : 0),
                c.bottom - (cmd ? m.cmdHeight : 0)};
    default: return c;
    }
}

void mwSetMetrics(const MwMetrics& m) { g_metrics = m; }
const MwMetrics& mwGetMetrics() { return g_metrics; }

// A null frame means the main frame; the rectangle is in client coordinates, as MoveWindow needs
// for child windows.
void mwGetAreaRect(HWND frame, int area, RECT* out)
{
    if (!out) return;
    if (!frame) frame = mwGetFrame();
    RECT c = {};
    if (frame) GetClientRect(frame, &c);
    FrameData d;
    mwGetFrameData(frame, &d);
    *out = mwAreaRect(g_metrics, d.toolFlags, c, area);
}

void mwLayoutMDIClient(HWND frame) { moveTo(frame, mwGetMDIClient(frame), kMwAreaDocs); }

void mwLayout(HWND frame)
{
    FrameData d;
    if (!mwGetFrameData(frame, &d)) return;
    // The colour window is moved by its own module, which is also given the rectangle as its home
    // place.
    if (clrGetWnd()) {
        RECT r;
        mwGetAreaRect(frame, kMwAreaColour, &r);
        clrMoveWindow(&r);
        clrSetHomeRect(&r);
    }
    // Both bars share one row and one flag, so they are placed together or not at all.
    if (d.toolFlags & kMwToolStatus) {
        moveTo(frame, d.status, kMwAreaStatus);
        moveTo(frame, d.stdBar, kMwAreaStdBar);
    }
    if (d.toolFlags & kMwToolLeft) moveTo(frame, d.editTools, kMwAreaEditTools);
    moveTo(frame, d.rightStrip, kMwAreaRightStrip);
    moveTo(frame, d.cmdLine, kMwAreaCmdLine);
    mwLayoutMDIClient(frame);
}
