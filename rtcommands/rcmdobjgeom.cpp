// The geometry object commands: move, moveto, sizex, sizey, size, scale,
// xyscale, rotate and moverot. Lengths come in the display unit, angles in
// degrees (kept to tenths), percentages rounded to whole numbers.
#include <cmath>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdobject.h"

namespace {
// count finite numbers from the text; false when one is missing or is not
// a finite number (NaN and infinities change nothing).
bool readNumbers(const char* text, double* out, int count)
{
    if (!text || !rcmdNumbers(text, out, count)) return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(out[i])) return false;
    return true;
}

bool inRange(int64_t v) { return v >= -kRcmdCoordLimit && v <= kRcmdCoordLimit; }

bool rectInRange(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return inRange(left) && inRange(top) && inRange(right) && inRange(bottom);
}

// The object's rectangle moved by (dx, dy) stays inside the page coordinates.
bool moveFits(GmHandle h, int32_t dx, int32_t dy)
{
    PageRect r;
    obGetRect(h, &r);
    return rectInRange(int64_t(r.left) + dx, int64_t(r.top) + dy, int64_t(r.right) + dx, int64_t(r.bottom) + dy);
}

// The rectangle of the size about the object's centre; false when it lies
// past the page coordinates.
bool rectAboutCentre(GmHandle h, int64_t width, int64_t height, PageRect* out)
{
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    const int64_t left = int64_t(c.x) - width / 2, top = int64_t(c.y) - height / 2;
    if (!rectInRange(left, top, left + width, top + height)) return false;
    *out = PageRect{int32_t(left), int32_t(top), int32_t(left + width), int32_t(top + height)};
    return true;
}

// The tree transforms walk an object's sibling chain too; a named object
// that is a group member must change alone, so its following siblings are
// unhooked for the time of the change.
class Alone {
public:
    explicit Alone(GmHandle h) : h_(h), next_(obGetNextSibling(h)) { obSetNextSibling(h_, nullptr); }
    ~Alone() { obSetNextSibling(h_, next_); }
    Alone(const Alone&) = delete;
    Alone& operator=(const Alone&) = delete;

private:
    GmHandle h_, next_;
};

// Repaints the object's area before and after the change.
template <class Op>
void change(HWND w, GmHandle h, Op op)
{
    obInvalidate(w, h);
    {
        Alone alone(h);
        op();
    }
    obInvalidate(w, h);
}

// Degrees kept to tenths, as a stored angle 0 ... 3599.
int16_t tenthsOf(double degrees) { return obNormAngle(geoRound(std::fmod(degrees, 360.0) * 10.0)); }

bool moveBy(HWND w, GmHandle h, double x, double y)
{
    int32_t dx = 0, dy = 0;
    if (!rcmdToPageX(x, &dx) || !rcmdToPageY(y, &dy) || !moveFits(h, dx, dy)) return false;
    change(w, h, [&] { obOffset(h, dx, dy); });
    return true;
}

int16_t fitTo(HWND w, GmHandle h, int64_t width, int64_t height)
{
    PageRect r;
    if (!rectAboutCentre(h, width, height, &r)) return kRcmdFailed;
    change(w, h, [&] { obFitToRect(h, &r); });
    return kRcmdDone;
}

// A new width or height: a positive page length.
bool readLength(const char* text, bool horizontal, int32_t* out)
{
    double v = 0;
    if (!readNumbers(text, &v, 1)) return false;
    return (horizontal ? rcmdToPageX(v, out) : rcmdToPageY(v, out)) && *out > 0;
}

int16_t sizeOne(HWND w, GmHandle h, const char* rest, bool horizontal)
{
    int32_t length = 0;
    if (!h || !readLength(rest, horizontal, &length)) return kRcmdFailed;
    const int32_t width = obGetWidth(h), height = obGetHeight(h);
    if ((horizontal ? width : height) == length) return kRcmdDone;
    return horizontal ? fitTo(w, h, length, height) : fitTo(w, h, width, length);
}

}  // namespace

// The limit is taken to the display unit first, so that no length past it
// reaches the conversion to integers.
bool rcmdToPageX(double units, int32_t* out)
{
    const double limit = unFromPageX(kRcmdCoordLimit);
    if (!std::isfinite(units) || !(limit > 0) || std::fabs(units) > limit) return false;
    *out = unToPageX(units);
    return inRange(*out);
}

bool rcmdToPageY(double units, int32_t* out)
{
    const double limit = unFromPageY(kRcmdCoordLimit);
    if (!std::isfinite(units) || !(limit > 0) || std::fabs(units) > limit) return false;
    *out = unToPageY(units);
    return inRange(*out);
}

int16_t rcmdMove(HWND w, GmHandle h, const char* rest)
{
    double v[2];
    if (!h || !readNumbers(rest, v, 2)) return kRcmdFailed;
    return moveBy(w, h, v[0], v[1]) ? kRcmdDone : kRcmdFailed;
}

int16_t rcmdMoveTo(HWND w, GmHandle h, const char* rest)
{
    double v[2];
    int32_t x = 0, y = 0;
    if (!h || !readNumbers(rest, v, 2) || !rcmdToPageX(v[0], &x) || !rcmdToPageY(v[1], &y)) return kRcmdFailed;
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    const int64_t dx = int64_t(x) - c.x, dy = int64_t(y) - c.y;
    if (!inRange(dx) || !inRange(dy) || !moveFits(h, int32_t(dx), int32_t(dy))) return kRcmdFailed;
    change(w, h, [&] { obOffset(h, int32_t(dx), int32_t(dy)); });
    return kRcmdDone;
}

int16_t rcmdSizeX(HWND w, GmHandle h, const char* rest) { return sizeOne(w, h, rest, true); }

int16_t rcmdSizeY(HWND w, GmHandle h, const char* rest) { return sizeOne(w, h, rest, false); }

int16_t rcmdSize(HWND w, GmHandle h, const char* rest)
{
    double v[2];
    int32_t width = 0, height = 0;
    if (!h || !readNumbers(rest, v, 2)) return kRcmdFailed;
    if (!rcmdToPageX(v[0], &width) || !rcmdToPageY(v[1], &height) || width <= 0 || height <= 0) return kRcmdFailed;
    // Only a change of both lengths resizes; one alone leaves the object.
    if (width == obGetWidth(h) || height == obGetHeight(h)) return kRcmdDone;
    return fitTo(w, h, width, height);
}

int16_t rcmdScale(HWND w, GmHandle h, const char* rest)
{
    double v = 0;
    if (!h || !readNumbers(rest, &v, 1) || std::fabs(v) > INT16_MAX) return kRcmdFailed;
    const int32_t percent = geoRound(v);
    if (percent == 0 || percent == 100) return kRcmdFailed;
    const int64_t p = percent < 0 ? -percent : percent;
    PageRect r;
    if (!rectAboutCentre(h, p * obGetWidth(h) / 100, p * obGetHeight(h) / 100, &r)) return kRcmdFailed;
    change(w, h, [&] { obResizePercent(h, static_cast<int16_t>(percent)); });
    return kRcmdDone;
}

int16_t rcmdXyScale(HWND w, GmHandle h, const char* rest)
{
    double v[2];
    if (!h || !readNumbers(rest, v, 2) || std::fabs(v[0]) > INT16_MAX || std::fabs(v[1]) > INT16_MAX)
        return kRcmdFailed;
    const int32_t px = geoRound(v[0]), py = geoRound(v[1]);
    // A negative percentage would mirror the object: no scale gives that.
    if (px <= 0 || py <= 0 || (px == 100 && py == 100)) return kRcmdFailed;
    const int64_t width = geoRound(double(obGetWidth(h)) * px / 100.0);
    const int64_t height = geoRound(double(obGetHeight(h)) * py / 100.0);
    return fitTo(w, h, width, height);
}

int16_t rcmdRotate(HWND w, GmHandle h, const char* rest)
{
    double v = 0;
    if (!h || !readNumbers(rest, &v, 1)) return kRcmdFailed;
    const int16_t angle = tenthsOf(v);
    if (angle == 0 || !obCanRotate(h)) return kRcmdFailed;
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    change(w, h, [&] { obRotateTree(h, c, angle); });
    return kRcmdDone;
}

int16_t rcmdMoveRotate(HWND w, GmHandle h, const char* rest)
{
    double v[3];
    if (!h || !readNumbers(rest, v, 3) || !moveBy(w, h, v[0], v[1])) return kRcmdFailed;
    const int16_t angle = tenthsOf(v[2]);
    if (angle != 0 && obCanRotate(h)) {
        PagePoint c = {0, 0};
        obGetCenter(h, &c);
        change(w, h, [&] { obRotateTree(h, c, angle); });
    }
    return kRcmdDone;
}
