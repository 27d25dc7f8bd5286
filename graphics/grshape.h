// Box-shaped objects: squares and rectangles (6, 7), rounded rectangles
// (8), circles and ellipses (9, 10), pies and arcs (11, 12) and diamonds
// (13). The type data holds the unrotated shape; the header keeps the
// rotation, and its width and height bound the rotated shape.
//
//   BoxData (6, 7, 9, 10, 13), 8 bytes: int32 width, int32 height
//   RoundRectData (8), 16 bytes: width, height, corner width, corner height
//   ArcData (11, 12), 20 bytes: full ellipse width, height, centre x, y
//     relative to the object centre, int16 start and end angle (tenths,
//     counter-clockwise; start = end or 0 to 3600 is the whole ellipse)
// The fill record of fill kinds 2 and 3 follows, except for arcs.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

#pragma pack(push, 1)
struct BoxData {
    int32_t width;
    int32_t height;
};
struct RoundRectData {
    int32_t width;
    int32_t height;
    int32_t cornerWidth;   // full width of the ellipse rounding each corner
    int32_t cornerHeight;
};
struct ArcData {
    int32_t width;         // of the full ellipse
    int32_t height;
    int32_t dx;            // full ellipse centre relative to the object centre
    int32_t dy;
    int16_t start;
    int16_t end;
};
#pragma pack(pop)
static_assert(sizeof(BoxData) == 8, "box data is 8 bytes");
static_assert(sizeof(RoundRectData) == 16, "rounded rectangle data is 16 bytes");
static_assert(offsetof(RoundRectData, cornerWidth) == 8, "corner width at 8");
static_assert(offsetof(RoundRectData, cornerHeight) == 12, "corner height at 12");
static_assert(sizeof(ArcData) == 20, "arc data is 20 bytes");
static_assert(offsetof(ArcData, dx) == 8, "ellipse offset at 8");
static_assert(offsetof(ArcData, start) == 16, "start angle at 16");
static_assert(offsetof(ArcData, end) == 18, "end angle at 18");

// Type-data size of a box type (0 for other types); whether a fill record
// follows it.
int32_t shpBoxDataSize(int16_t type);
bool shpBoxHasFill(int16_t type);

// Local (centre-relative) rectangles of the unrotated shapes.
void rctGetLocalRect(const ObjRec* r, PageRect* out);
void rrGetLocalRect(const ObjRec* r, PageRect* out);
void arcGetFullRect(const ArcData* a, PageRect* out);
// The full ellipse in page units and its page centre; false without data.
bool arcGetEllipseRect(const ObjRec* r, PageRect* out, PagePoint* centre);
// Gives a record just made its ArcData from its header rectangle (whole
// ellipse); the record grows when it must. The handle, none on failure.
GmHandle arcInitData(GmHandle h);

// Sizes.
int32_t rctCalcSize(ObjRec* r);
int32_t rrCalcSize(ObjRec* r);
int32_t ellCalcSize(ObjRec* r);
int32_t pieCalcSize(ObjRec* r);
int32_t arcCalcSize(ObjRec* r);
int32_t dmdCalcSize(ObjRec* r);

// Drawing and outline feedback.
void rctDraw(HDC dc, ObjRec* r);
void rrDraw(HDC dc, ObjRec* r);
void ellDraw(HDC dc, ObjRec* r);
void pieDraw(HDC dc, ObjRec* r);
void arcDraw(HDC dc, ObjRec* r);
void dmdDraw(HDC dc, ObjRec* r);
void rctDrawFeedback(HDC dc, ObjRec* r);
void rrDrawFeedback(HDC dc, ObjRec* r);
void ellDrawFeedback(HDC dc, ObjRec* r);
void pieDrawFeedback(HDC dc, ObjRec* r);
void arcDrawFeedback(HDC dc, ObjRec* r);
void dmdDrawFeedback(HDC dc, ObjRec* r);

// Rotation about a page pivot, tenths of a degree counter-clockwise.
void rctRotate(GmHandle h, PagePoint pivot, int16_t angle);
void rrRotate(GmHandle h, PagePoint pivot, int16_t angle);
void ellRotate(GmHandle h, PagePoint pivot, int16_t angle);
void arcRotate(GmHandle h, PagePoint pivot, int16_t angle);
void dmdRotate(GmHandle h, PagePoint pivot, int16_t angle);

// Scaling to the rectangle the dispatcher computed. A rotated shape is
// first converted into a polygon or curve; when that fails nothing changes.
void rctScale(GmHandle h, const PageRect* rect);
void rrScale(GmHandle h, const PageRect* rect);
void ellScale(GmHandle h, const PageRect* rect);
void pieScale(GmHandle h, const PageRect* rect);
void arcScale(GmHandle h, const PageRect* rect);
void dmdScale(GmHandle h, const PageRect* rect);

// Bounding rectangles: stored as width and height about the unchanged
// centre (arcFitRect: the centre follows the drawn curve, the full ellipse
// stays in place) and answered.
PageRect* rctCalcRect(PageRect* out, GmHandle h);
PageRect* rrCalcRect(PageRect* out, GmHandle h);
PageRect* ellCalcRect(PageRect* out, GmHandle h);
PageRect* dmdCalcRect(PageRect* out, GmHandle h);
PageRect* arcFitRect(PageRect* out, GmHandle h);

// Outlines relative to the centre (new blocks the caller frees).
void shpGetRectCorners(const ObjRec* r, PagePoint out[4]);
GmHandle rctGetOutline(ObjRec* r, int16_t* count);
GmHandle rctGetPageCorners(GmHandle h, int16_t* count);
GmHandle dmdGetPoints(ObjRec* r, int16_t* count);
GmHandle rrGetOutline(ObjRec* r, int16_t* count);
GmHandle ellGetOutline(ObjRec* r, int16_t* count);
GmHandle ellGetOutlineH(GmHandle h, int16_t* count);
GmHandle pieGetOutline(ObjRec* r, int16_t* count);
GmHandle arcGetOutline(ObjRec* r, int16_t* count);

// Conversions in place (header, name and fill record kept): rectangles
// and diamonds into four-point polygons, ellipses, rounded rectangles and
// pies into closed curves, arcs into open Bezier curves. The handle, or
// none with the record unchanged.
GmHandle rctToPolygon(GmHandle h);
GmHandle dmdToPolygon(GmHandle h);
GmHandle ellToCurve(GmHandle h);
GmHandle rrToCurve(GmHandle h);
GmHandle pieToCurve(GmHandle h);
GmHandle arcToBezier(GmHandle h);

// The polygon region of a rounded rectangle in device units; the caller
// deletes it.
HRGN rrCreateRegion(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight, int16_t rotation);
