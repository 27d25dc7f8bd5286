// The axes, handles and storing rules of gradient fill points.
#include <algorithm>
#include <cmath>
#include "editing/edtrack.h"
#include "editing/gptmode.h"
#include "editing/shphandle.h"

namespace {
// Angle of v in tenths, counter-clockwise on the page (y up), 0 ... 3600.
double upAngle(double x, double y)
{
    // Page y grows downwards, hence the minus sign. The vector (0, -5) points up the page and
    // gives 900. atan2 also returns negative angles, which the loop lifts by a full turn.
    double a = std::atan2(-y, x) * 1800.0 / kGeoPi;
    while (a < 0) a += 3600;
    return a;
}

// The remainder keeps the sign of its operand, so -100 stays -100 and needs the added turn to
// become 3500. 3600 itself becomes 0.
int16_t norm(int32_t tenths)
{
    tenths %= 3600;
    if (tenths < 0) tenths += 3600;
    return static_cast<int16_t>(tenths);
}

// Opposite handles sit next to each other in h, so flipping the lowest bit pairs 0 with 1 and 2
// with 3.
int partner(int i) { return i ^ 1; }
}  // namespace

// The inverse of the last step of gptNormalise, which stores the centre as an offset from c.
PagePoint gptCentreOf(const FillGradient& rec, PagePoint c) { return PagePoint{c.x + rec.centreX, c.y + rec.centreY}; }

GptAxes gptAxesFor(const FillGradient& rec, PagePoint g)
{
    GptAxes ax = {};
    ax.g = g;
    if (rec.kind == 1) {
        ax.a = ax.b = geoRound(std::hypot(static_cast<double>(rec.vectorX), static_cast<double>(rec.vectorY)));
        // D sits at (0, a) before the turn: straight down the page.
        ax.rotation = rec.vectorX == 0 && rec.vectorY == 0
                          ? 0
                          : norm(geoRound(upAngle(rec.vectorX, rec.vectorY) + 900));
    } else {
        ax.b = rec.vectorX;
        ax.a = rec.vectorY;
        ax.rotation = rec.angle;
    }
    // The order matters: partner() relies on opposite ends being neighbours, and indexes from
    // kGptC on belong to the a axis.
    const PagePoint rel[4] = {{-ax.b, 0}, {ax.b, 0}, {0, -ax.a}, {0, ax.a}};
    for (int i = 0; i < 4; ++i) {
        const PagePoint t = shpTurn(rel[i], ax.rotation);
        ax.h[i] = PagePoint{g.x + t.x, g.y + t.y};
    }
    return ax;
}

// Fills the points row by row from the top left, three in a row. Middles are rounded towards the
// left or top edge: 0 and 5 give 2.
void gptPresetPoints(const PageRect& e, PagePoint out[kGptPresets])
{
    const int32_t mx = e.left + (e.right - e.left) / 2, my = e.top + (e.bottom - e.top) / 2;
    const PagePoint pts[kGptPresets] = {{e.left, e.top},  {mx, e.top},     {e.right, e.top},
                                        {e.left, my},     {mx, my},        {e.right, my},
                                        {e.left, e.bottom}, {mx, e.bottom}, {e.right, e.bottom}};
    for (int i = 0; i < kGptPresets; ++i) out[i] = pts[i];
}

bool gptHasAxes(int16_t kind) { return kind < 6 || kind > 9; }

// Kind 1 is described by a single vector, so only the second pair of handles works for it.
bool gptHandleActive(int16_t kind, int i)
{
    if (!gptHasAxes(kind)) return false;
    return i >= kGptC || kind != 1;
}

// Narrower than gptHandleActive: a kind below 1 or above 9 has active handles that are not drawn.
bool gptHandleDrawn(int16_t kind, int i) { return kind >= 1 && kind <= 5 && gptHandleActive(kind, i); }

PagePoint gptFootOnAxis(const GptAxes& ax, int i, PagePoint p)
{
    const PagePoint a = ax.h[i], b = ax.h[partner(i)];
    // Two equal points define no line to project on, so the direction has to come from the
    // rotation.
    if (a.x == b.x && a.y == b.y) {
        // A pair of length 0: its axis runs as the turn says.
        const PagePoint dir = shpTurn(i >= kGptC ? PagePoint{0, 1000} : PagePoint{1000, 0}, ax.rotation);
        return edProjectOnLine(ax.g, PagePoint{ax.g.x + dir.x, ax.g.y + dir.y}, p);
    }
    return edProjectOnLine(a, b, p);
}

void gptApplyHandle(FillGradient* rec, const GptAxes& ax, int i, PagePoint p)
{
    if (!rec) return;
    const PagePoint f = gptFootOnAxis(ax, i, p);
    if (rec->kind == 1) {
        // The signed offset is stored, so a point on the other side of the centre reverses the
        // vector. The other kinds store a distance.
        rec->vectorX = f.x - ax.g.x;
        rec->vectorY = f.y - ax.g.y;
        return;
    }
    // A foot at (3, 4) from the centre gives 5. The lower limit of 1 keeps the axis from shrinking
    // to length 0.
    const int32_t r = std::max(1, geoRound(std::hypot(static_cast<double>(f.x) - ax.g.x,
                                                      static_cast<double>(f.y) - ax.g.y)));
    if (i >= kGptC) rec->vectorY = r;
    else rec->vectorX = r;
}

// For kind 1 the direction lives in the vector, so the vector itself is turned and the angle stays
// 0. Other kinds add to the angle: 3500 plus 200 becomes 100.
void gptApplyTurn(FillGradient* rec, int32_t tenths)
{
    if (!rec || tenths == 0) return;
    if (rec->kind == 1) {
        const PagePoint v = shpTurn(PagePoint{rec->vectorX, rec->vectorY}, tenths);
        rec->vectorX = v.x;
        rec->vectorY = v.y;
        rec->angle = 0;
        return;
    }
    rec->angle = norm(static_cast<int32_t>(rec->angle) + tenths);
}

// Picks the kind that fits the two lengths: equal ones give 2 or 4, unequal ones 3 or 5. Kind 2
// also loses its angle, while kinds 4 and 5 keep theirs.
void gptNormalise(FillGradient* rec, PagePoint g, PagePoint c)
{
    if (!rec) return;
    const bool equal = rec->vectorX == rec->vectorY;
    switch (rec->kind) {
    case 2:
    case 3:
        rec->kind = equal ? 2 : 3;
        if (equal) rec->angle = 0;
        break;
    case 4:
    case 5:
        rec->kind = equal ? 4 : 5;
        break;
    case 1:
    case 6:
    case 7: rec->angle = 0; break;
    default: break;
    }
    rec->centreX = g.x - c.x;
    rec->centreY = g.y - c.y;
}
