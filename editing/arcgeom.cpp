// The handles of Pie and Arc angles, and the whole Pie or Arc made an Ellipse.
#include <cmath>
#include <cstring>
#include "editing/arcmode.h"
#include "editing/shphandle.h"
#include "foundation/outline.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objtree.h"

// Converts between angles and points on a rotated ellipse, and turns a full pie or arc into an
// ellipse object. Angles and rotation are in tenths of a degree. arcHandleAt finds the point on
// the unrotated ellipse and then turns it about the centre; arcAngleOf goes back by subtracting
// the rotation.
PagePoint arcHandleAt(const PageRect& e, int16_t rotation, int16_t angle)
{
    PagePoint p = {0, 0};
    geoEllipsePtAtAngle(&e, angle, &p);
    if (rotation == 0) return p;
    PagePoint c;
    rcCenter(&e, &c);
    const PagePoint t = shpTurn(PagePoint{p.x - c.x, p.y - c.y}, rotation);
    return PagePoint{c.x + t.x, c.y + t.y};
}

PagePoint arcOnEllipse(const PageRect& e, int16_t rotation, PagePoint p)
{
    int32_t x = p.x, y = p.y;
    geoEllipseEdgePtRotated(&e, rotation, &x, &y);
    return PagePoint{x, y};
}

int16_t arcAngleOf(const PageRect& e, int16_t rotation, PagePoint h)
{
    // A point seen at 10 degrees with rotation 450 gives 10 - 45 = -35, which wraps to 325 and
    // returns 3250.
    double a = geoAngleFromCentre(&e, h.x, h.y) - rotation / 10.0;
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    int32_t tenths = geoRound(10 * a);
    // 359.97 degrees rounds to 3600, so it wraps to 0 and the result stays within 0 to 3599.
    if (tenths >= 3600) tenths -= 3600;
    return static_cast<int16_t>(tenths);
}

bool arcToEllipse(GmHandle obj)
{
    ArcData a;
    {
        GmLock<ObjRec> r(obj);
        if (!r || (r->type != kObtPie && r->type != kObtArc)) return false;
        const unsigned char* p = obDataAt(r.get(), 0, sizeof a);
        if (!p) return false;
        memcpy(&a, p, sizeof a);
        if (a.start != 0 || a.end != 3600) return false;
        const int32_t at = kObHeaderSize + r->nameLen;
        // The fill record a pie keeps after its 20 bytes follows the 8 now;
        // an arc has none, so a fill that needs one is dropped.
        const int32_t tail = r->length - at - static_cast<int32_t>(sizeof a);
        unsigned char* base = reinterpret_cast<unsigned char*>(r.get());
        if (r->type == kObtPie && tail > 0) {
            // Source and target can overlap, hence memmove; the old values are already held in a.
            memmove(base + at + sizeof(BoxData), base + at + sizeof a, static_cast<size_t>(tail));
        } else if (r->fillKind == kFillPattern || r->fillKind == kFillGradient) {
            r->fillKind = kFillNone;
        }
        const BoxData b = {a.width, a.height};
        memcpy(base + at, &b, sizeof b);
        r->length = at + static_cast<int32_t>(sizeof b) + (r->type == kObtPie && tail > 0 ? tail : 0);
        r->type = kObtEllipse;
        // BoxData takes only width and height, so the offset moves into the object's centre.
        r->cx += a.dx;
        r->cy += a.dy;
    }
    // Runs after the block has released the lock and the record is complete.
    ellCalcRect(nullptr, obj);
    return true;
}
