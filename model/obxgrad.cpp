// A gradient fill record follows the transforms of its shape: its centre
// offset, direction vector or extents, and angle.
#include "model/obxform.h"
#include "model/obfill.h"
#include <cmath>

namespace {
// The integer division drops the tenths, so 455 counts as 45 degrees.
double wholeDegreesToRad(int16_t tenths) { return (tenths / 10) * kGeoPi / 180.0; }
}  // namespace

void gradRotate(FillGradient* g, PagePoint oldCentre, PagePoint newCentre, PagePoint pivot,
                int16_t angle)
{
    if (!g) return;
    // The gradient centre is stored relative to the shape's centre. It is made absolute with the
    // old centre, turned about the pivot, and stored relative to the new one, so the caller must
    // supply the shape's centre from before and after the turn.
    PagePoint c = {oldCentre.x + g->centreX, oldCentre.y + g->centreY};
    obTurnPoints(&c, 1, pivot, angle);
    g->centreX = c.x - newCentre.x;
    g->centreY = c.y - newCentre.y;
    switch (g->kind) {
    case 1: {
        g->angle = 0;
        PagePoint v = {g->vectorX, g->vectorY};
        // The vector is a direction, not a position, so it turns about the origin.
        obTurnPoints(&v, 1, PagePoint{0, 0}, angle);
        g->vectorX = v.x;
        g->vectorY = v.y;
        break;
    }
    case 2: case 6: case 7:
        g->angle = 0;
        break;
    default:
        g->angle = static_cast<int16_t>(g->angle + angle);
        break;
    }
}

void gradScale(FillGradient* g, double xf, double yf)
{
    if (!g || !std::isfinite(xf) || !std::isfinite(yf)) return;
    // Kind 1 needs the unscaled vector again further down.
    FillGradient saved = *g;
    g->vectorX = geoRound(g->vectorX * xf);
    g->vectorY = geoRound(g->vectorY * yf);
    g->centreX = geoRound(g->centreX * xf);
    g->centreY = geoRound(g->centreY * yf);
    switch (g->kind) {
    case 2: case 3:
        // The kind follows the extents: 100 by 100 scaled by 2 and 1 becomes 200 by 100, turning
        // kind 2 into 3, and equal extents turn it back.
        g->kind = g->vectorX == g->vectorY ? 2 : 3;
        return;
    case 4: case 5:
        g->kind = g->vectorX == g->vectorY ? 4 : 5;
        return;
    case 1:
        break;
    default:
        return;
    }
    int16_t a = obGradAngle(&saved);
    // Along the axes the plainly scaled vector from above already stands.
    if (a == 0 || a == 900 || a == 1800 || a == 2700 || a == 3600) return;
    int16_t b = gradScaledAngle(a, xf, yf);
    double ta = wholeDegreesToRad(a), tb = wholeDegreesToRad(b);
    double sa = std::sin(ta), ca = std::cos(ta), sb = std::sin(tb), cb = std::cos(tb);
    // For angle 450 with xf 2 and yf 1, b is 266, used as 26 degrees, so fx is about 0.77 and fy
    // about 1.58. The guards matter for angles such as 5, whose sine is 0 once the tenths are
    // dropped.
    double fx = sa * sa != 0 ? xf * sb * sb / (sa * sa) : 1.0;
    double fy = sa * ca != 0 ? xf * sb * cb / (sa * ca) : 1.0;
    g->vectorX = geoRound(saved.vectorX * fx);
    g->vectorY = geoRound(saved.vectorY * fy);
}

void gradMirrorH(FillGradient* g)
{
    if (!g) return;
    // Kind 1 holds its direction in the vector, kinds 3 to 5 in the angle; other kinds stay
    // unchanged.
    if (g->kind == 1)
        g->vectorX = -g->vectorX;
    else if (g->kind >= 3 && g->kind <= 5)
        g->angle = obMirrorAngleH(g->angle);
}

void gradMirrorV(FillGradient* g)
{
    if (!g) return;
    if (g->kind == 1)
        g->vectorY = -g->vectorY;
    else if (g->kind >= 3 && g->kind <= 5)
        g->angle = obMirrorAngleV(g->angle);
}

int16_t gradScaledAngle(int16_t angle, double xf, double yf)
{
    double t = wholeDegreesToRad(angle);
    double num = std::sin(t) * yf, den = std::cos(t) * xf;
    double ratio = num / den;
    // 0 / 0 (a zero factor on the axis of the direction) leaves the angle.
    if (std::isnan(ratio)) return angle;
    // The arctangent spans -900 to 900, so 1350 with equal factors gives -450. The products in
    // gradScale are the same for angles half a turn apart.
    return static_cast<int16_t>(geoRound(std::atan(ratio) * 180.0 / kGeoPi * 10.0));
}
