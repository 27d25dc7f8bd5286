// Axes, grid lines and their labels.
#include "graphics/grfdraw.h"
#include <algorithm>
#include <cstring>
#include "foundation/drw.h"
#include "foundation/txt.h"
#include "graphics/grfcalc.h"

// Tick i counts from v0 towards v1, so the caller picks the direction by the order of the two
// values. out needs room for the NUL as well.
int32_t grfAxisLabel(char* out, size_t size, double v0, double v1, int32_t i, int32_t m, int32_t decimals)
{
    return grfFormatValue(out, size, grfAxisValue(v0, v1, i, m), decimals);
}

// Answers how far the labels reach to the left of the axis line, including the gap and any tick
// shift, so a caller can place something beyond them. It is 0 when no label was drawn.
int32_t grfVertAxis(HDC dc, const GrfAxis* a)
{
    if (!dc || !a) return 0;
    drwLine(dc, a->at, a->to, a->at, a->from);
    // The result is at least 1, which keeps the tick arithmetic below clear of a division by zero.
    const int32_t m = grfAxisDivisions(a->divisions);
    const int32_t k = grfSecondaryDivisions(a->subDivisions);
    // Positions run from the top (to) downwards to the bottom (from); the
    // values from v1 at the top to v0 at the bottom.
    const int32_t top = a->to, bottom = a->from;
    int32_t widest = 0;
    for (int32_t i = 0; i <= m; ++i) {
        int32_t p = grfAxisTickPos(top, bottom, i, m);
        drwLine(dc, a->at, p, a->at + a->tick, p);
        // The last main tick has no interval after it, hence i < m. Tick j = 0 falls on the main
        // tick itself.
        if (a->subTick != 0 && k != 0 && i < m)
            for (int32_t j = 0; j < k; ++j) {
                int32_t q = grfAxisSecondaryPos(p, top, bottom, m, j, k);
                drwLine(dc, a->at, q, a->at + a->subTick, q);
            }
        if (!a->labels) continue;
        char text[kGrfLabelMax];
        // The values go in reversed because tick 0 is at the top, where v1 belongs.
        int32_t n = grfAxisLabel(text, sizeof text, a->v1, a->v0, i, m, a->decimals);
        // An empty text is skipped here, before its length divides the width below.
        if (n <= 0) continue;
        int32_t w = txtWidth(dc, text, n);
        // The gap to the axis is one average character: a text 600 wide with 5 characters starts
        // 720 left of the axis.
        int32_t left = a->at - w - w / n;
        // A negative tick points left, towards the labels, so they move out by its length.
        if (a->shift && a->tick < 0) left -= -a->tick;
        TextOutA(dc, left, p - a->textHeight / 2, text, n);
        widest = std::max(widest, a->at - left);
    }
    return widest;
}

// Answers the height the labels take up below the axis. It does not depend on the texts, only on
// whether one was drawn.
int32_t grfHorzAxis(HDC dc, const GrfAxis* a)
{
    if (!dc || !a) return 0;
    drwLine(dc, a->from, a->at, a->to, a->at);
    const int32_t m = grfAxisDivisions(a->divisions);
    const int32_t k = grfSecondaryDivisions(a->subDivisions);
    const int32_t h = a->textHeight;
    bool drawn = false;
    for (int32_t i = 0; i <= m; ++i) {
        int32_t p = grfAxisTickPos(a->from, a->to, i, m);
        // The tick is subtracted here, so a negative one points down, towards the labels.
        drwLine(dc, p, a->at, p, a->at - a->tick);
        if (a->subTick != 0 && k != 0 && i < m)
            for (int32_t j = 0; j < k; ++j) {
                int32_t q = grfAxisSecondaryPos(p, a->from, a->to, m, j, k);
                drwLine(dc, q, a->at, q, a->at - a->subTick);
            }
        if (!a->labels) continue;
        char text[kGrfLabelMax];
        int32_t n = grfAxisLabel(text, sizeof text, a->v0, a->v1, i, m, a->decimals);
        if (n <= 0) continue;
        int32_t w = txtWidth(dc, text, n);
        int32_t y = a->at + h / 2;
        if (a->shift && a->tick < 0) y += -a->tick;
        TextOutA(dc, p - w / 2, y, text, n);
        drawn = true;
    }
    if (!drawn) return 0;
    // Mirrors the y offset used above plus one text height: height 200 with a shifted tick of -100
    // gives 200 + 100 + 100 = 400.
    return h + h / 2 + ((a->shift && a->tick < 0) ? -a->tick : 0);
}

void grfGridHorz(HDC dc, const PageRect* area, int32_t n)
{
    if (!dc || !area) return;
    // Unlike grfAxisDivisions, which turns 0 into 4, this gives a single division, so only the
    // edges are drawn. A grid that should match the axis ticks needs the converted count passed
    // in.
    if (n <= 0) n = 1;
    n = std::min(n, kGrfMaxDivisions);
    drwLine(dc, area->left, area->top, area->right, area->top);
    for (int32_t i = 0; i <= n; ++i) {
        int32_t y = grfAxisTickPos(area->top, area->bottom, i, n);
        drwLine(dc, area->left, y, area->right, y);
    }
}

void grfGridVert(HDC dc, const PageRect* area, int32_t n)
{
    if (!dc || !area) return;
    if (n <= 0) n = 1;
    // The same count rule as in grfGridHorz, so 0 again leaves just the left and right edges.
    n = std::min(n, kGrfMaxDivisions);
    drwLine(dc, area->left, area->top, area->left, area->bottom);
    for (int32_t i = 0; i <= n; ++i) {
        int32_t x = grfAxisTickPos(area->left, area->right, i, n);
        drwLine(dc, x, area->top, x, area->bottom);
    }
}
