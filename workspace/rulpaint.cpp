// Ruler drawing.
#include "workspace/rulpaint.h"
#include "workspace/rulcalc.h"
#include <cstdio>
#include <utility>

namespace {
// Paints a ruler's scale, its markers and its temporary lines onto a given DC. The drawing
// routines think in a position along the ruler and a depth across it, and the helpers across,
// along and polygon swap the axes for a vertical ruler. rulDrawScale takes its lines from rulTicks
// in page pixels and subtracts the scroll offset, while the marker and line routines expect device
// positions already. Pens and brushes live in guards that put the DC's former object back.
const int32_t kRulThickPx = 16;
}

namespace {
const COLORREF kNavy = RGB(0, 0, 128);
const COLORREF kOlive = RGB(128, 128, 0);

// Along the ruler at pos, across it from a to b (b not drawn, as LineTo).
void across(HDC dc, bool vertical, int32_t pos, int32_t a, int32_t b)
{
    if (vertical) {
        MoveToEx(dc, a, pos, nullptr);
        LineTo(dc, b, pos);
    } else {
        MoveToEx(dc, pos, a, nullptr);
        LineTo(dc, pos, b);
    }
}

// Along the ruler at depth d, from position a to b.
void along(HDC dc, bool vertical, int32_t d, int32_t a, int32_t b)
{
    if (vertical) {
        MoveToEx(dc, d, a, nullptr);
        LineTo(dc, d, b);
    } else {
        MoveToEx(dc, a, d, nullptr);
        LineTo(dc, b, d);
    }
}

// Members are initialised in declaration order, so the pen exists before it is selected. The
// destructor selects the old pen first because a pen still selected in a DC must not be deleted.
struct PenGuard {
    HDC dc;
    HPEN pen;
    HGDIOBJ old;
    PenGuard(HDC d, int style, COLORREF c) : dc(d), pen(CreatePen(style, 1, c)), old(SelectObject(d, pen)) {}
    ~PenGuard()
    {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
};

struct BrushGuard {
    HDC dc;
    HBRUSH brush;
    HGDIOBJ old;
    BrushGuard(HDC d, COLORREF c) : dc(d), brush(CreateSolidBrush(c)), old(SelectObject(d, brush)) {}
    ~BrushGuard()
    {
        SelectObject(dc, old);
        DeleteObject(brush);
    }
};

// Swaps the caller's points in place for a vertical ruler, so an array must not be passed twice.
void polygon(HDC dc, bool vertical, POINT* pts, int n)
{
    if (vertical)
        for (int i = 0; i < n; ++i) std::swap(pts[i].x, pts[i].y);
    Polygon(dc, pts, n);
}
}  // namespace

void rulDrawScale(HDC dc, const RulScale& s)
{
    const bool v = s.vertical;
    RECT all = v ? RECT{0, 0, kRulThickPx, s.length} : RECT{0, 0, s.length, kRulThickPx};
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &all, face);
    std::vector<RulTick> ticks;
    rulTicks(s.pixelsPerUnit, s.divisions, s.scroll, s.length, v, &ticks);
    const int32_t o = s.scroll;
    {
        PenGuard shadow(dc, PS_SOLID, GetSysColor(COLOR_BTNSHADOW));
        // The border lines take no scroll offset and stay at the ruler's start.
        across(dc, v, 0, 0, 16);
        along(dc, v, 15, 0, s.length);
        for (const RulTick& t : ticks)
            if (t.kind != kRulTickLight) across(dc, v, t.pos - o, t.a, t.b);
        along(dc, v, 14, 2, s.length);
    }
    {
        PenGuard light(dc, PS_SOLID, GetSysColor(COLOR_BTNHIGHLIGHT));
        for (const RulTick& t : ticks)
            if (t.kind == kRulTickLight) across(dc, v, t.pos - o, t.a, t.b);
        across(dc, v, 1, 0, 15);
        along(dc, v, 0, 1, s.length);
    }
    HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
    // Transparent text keeps the digits from wiping out the ticks behind them.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    // Numbers end just before their unit line: right-aligned to its left on a horizontal ruler,
    // bottom-aligned above it on a vertical one.
    const UINT oldAlign = SetTextAlign(dc, v ? (TA_LEFT | TA_BOTTOM) : (TA_RIGHT | TA_TOP));
    for (const RulTick& t : ticks) {
        if (t.kind != kRulTickLight) continue;
        char num[16];
        int n = snprintf(num, sizeof num, "%ld", static_cast<long>(t.number));
        if (v)
            TextOutA(dc, 0, t.pos + 1 - o, num, n);
        else
            TextOutA(dc, t.pos - o, 1, num, n);
    }
    SetTextAlign(dc, oldAlign);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (oldFont) SelectObject(dc, oldFont);
}

void rulDrawMarkers(HDC dc, const std::vector<int32_t>& devPos, bool vertical, bool locked)
{
    const int n = static_cast<int>(devPos.size());
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
        const bool edge = i == 0 || i == n - 1;
        const COLORREF c = edge && locked ? kOlive : kNavy;
        PenGuard pen(dc, PS_SOLID, c);
        BrushGuard brush(dc, c);
        const int32_t x = devPos[i];
        // A lone marker has no inner side to point to, so it is drawn as a diamond, though it
        // still takes the edge colour when locked.
        if (!edge || n < 2) {
            POINT d[4] = {{x, 5}, {x + 3, 8}, {x, 11}, {x - 3, 8}};
            polygon(dc, vertical, d, 4);
        } else if (i == 0) {
            // The edge triangles point inwards, towards the other edge.
            POINT t[3] = {{x, 2}, {x + 5, 7}, {x, 12}};
            polygon(dc, vertical, t, 3);
        } else {
            POINT t[3] = {{x, 2}, {x - 5, 7}, {x, 12}};
            polygon(dc, vertical, t, 3);
        }
    }
}

void rulDrawTrack(HDC dc, int32_t pos, bool vertical)
{
    PenGuard red(dc, PS_SOLID, RGB(255, 0, 0));
    // Drawing with this mode at the same position again restores the pixels, so each line must be
    // erased with the position it was drawn at.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    if (vertical)
        along(dc, false, pos, 2, 14);
    else
        across(dc, false, pos, 1, 14);
    SetROP2(dc, oldRop);
}

void rulDrawDragLine(HDC dc, int32_t pos, bool vertical)
{
    PenGuard navy(dc, PS_SOLID, kNavy);
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    across(dc, vertical, pos, 1, 15);
    SetROP2(dc, oldRop);
}
