// Helpers shared by the graphics tests: records made by hand and a canvas
// prepared for page units (15 twips to a pixel at zoom 100).
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "model/obj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/layer.h"
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/objtest_util.h"

// A point list of the type; centre and rectangle from the page points.
inline GmHandle pointObj(int16_t type, const std::vector<PagePoint>& pts, uint32_t flags = 0,
                         uint8_t fillKind = 0, int32_t extra = 0)
{
    int32_t n = static_cast<int32_t>(pts.size());
    int32_t ends = ((flags & kObfLineEndAtStart) ? 6 : 0) + ((flags & kObfLineEndAtEnd) ? 6 : 0);
    GmHandle h = newObj(type, 2 + 8 * n + ends + extra);
    GmLock<ObjRec> r(h);
    r->flags = flags;
    r->fillKind = fillKind;
    r->lineColor = 0x000000;
    r->fillColor = 0x0000FF;
    r->backColor = 0xFFFFFF;
    PageRect b;
    rcBoundPts(pts.data(), static_cast<int16_t>(n), &b);
    obSetRectLocked(r.get(), &b);
    obDataSetI16(r.get(), 0, static_cast<int16_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        obDataSetI32(r.get(), 2 + 8 * i, pts[i].x - r->cx);
        obDataSetI32(r.get(), 6 + 8 * i, pts[i].y - r->cy);
    }
    return h;
}

inline std::vector<PagePoint> storedPoints(GmHandle h)
{
    GmLock<ObjRec> r(h);
    int16_t n = 0;
    PagePoint* p = obPointList(r.get(), &n);
    return p ? std::vector<PagePoint>(p, p + n) : std::vector<PagePoint>();
}

inline bool operator==(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& o, PagePoint p) { return o << "(" << p.x << ", " << p.y << ")"; }
inline bool operator==(const PageRect& a, const PageRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& o, const PageRect& r)
{
    return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// A box shape: type data width and height (and corners for 8), rectangle
// about the centre.
inline GmHandle boxObj(int16_t type, int32_t cx, int32_t cy, int32_t w, int32_t h, int16_t rotation = 0,
                       uint8_t fillKind = 0, int32_t dataBytes = 8)
{
    int32_t fill = fillKind == 2 ? 24 : fillKind == 3 ? 40 : 0;
    GmHandle o = newObj(type, dataBytes + fill);
    GmLock<ObjRec> r(o);
    r->cx = cx;
    r->cy = cy;
    r->width = w;
    r->height = h;
    r->rotation = rotation;
    r->fillKind = fillKind;
    r->fillColor = 0x0000FF;
    r->backColor = 0xFFFFFF;
    obDataSetI32(r.get(), 0, w);
    obDataSetI32(r.get(), 4, h);
    return o;
}

// Every test that draws: a 200 x 200 white canvas at zoom 100, origin 0, 0.
struct GrDraw : testing::Test {
    DibCanvas canvas{200, 200};
    HDC dc = nullptr;
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dc = canvas.dc();
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(dc, 100);
        lyrResetState();
    }
    void TearDown() override
    {
        lyrResetState();
        dcExitMapping();
    }
    // The pixel at a page point, 0x00RRGGBB.
    uint32_t at(int32_t x, int32_t y) const { return canvas.at(x / 15, y / 15); }
};

inline uint32_t dibColour(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
