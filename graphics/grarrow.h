// Block arrows (type 402): a shaft and a head between two points, stored as
// ArrowData (94 bytes, then the fill record of fill kinds 2 and 3). Like
// point lists they carry a rotation in their points.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

#pragma pack(push, 1)
struct ArrowData {
    uint8_t reserved[6];     // zero
    PagePoint start;         // tail end, relative to the centre
    PagePoint end;           // tip; both symmetric about the centre
    int32_t headAngle;       // degrees, half the opening at the tip
    int32_t barbAngle;       // degrees, angle of the head's back edges
    int32_t headHalfWidth;
    int32_t shaftHalfWidth;
    PagePoint outline[7];    // rebuilt from the fields above
};
#pragma pack(pop)
static_assert(sizeof(ArrowData) == 94, "arrow data is 94 bytes");
static_assert(offsetof(ArrowData, start) == 6, "arrow start at 6");
static_assert(offsetof(ArrowData, end) == 14, "arrow end at 14");
static_assert(offsetof(ArrowData, headAngle) == 22, "head angle at 22");
static_assert(offsetof(ArrowData, barbAngle) == 26, "barb angle at 26");
static_assert(offsetof(ArrowData, headHalfWidth) == 30, "head half-width at 30");
static_assert(offsetof(ArrowData, shaftHalfWidth) == 34, "shaft half-width at 34");
static_assert(offsetof(ArrowData, outline) == 38, "outline at 38");

// The program-wide defaults of new arrows, set once at start-up: head
// half-width 240, shaft half-width 80, head angle 30, barb angle 60.
void arwSetDefaults();
void arwGetDefaults(int32_t* headHalfWidth, int32_t* shaftHalfWidth, int32_t* headAngle,
                    int32_t* barbAngle);

// The seven outline points of an arrow from s to e (relative to their
// midpoint); false, out untouched, when a half-width is not positive.
bool arwBuildOutline(PagePoint s, PagePoint e, int32_t headHalfWidth, int32_t shaftHalfWidth,
                     int32_t headAngle, int32_t barbAngle, PagePoint out[7]);

int32_t arwCalcSize(ObjRec* r);
void arwDraw(HDC dc, ObjRec* r);
void arwDrawFeedback(HDC dc, ObjRec* r);
void arwRotate(GmHandle h, PagePoint pivot, int16_t angle);
void arwScale(GmHandle h, const PageRect* rect);
// Rebuilds the outline and stores the bounds of the two end points.
PageRect* arwCalcRect(PageRect* out, GmHandle h);
GmHandle arwGetOutline(ObjRec* r, int16_t* count);
// The visible extents: the outline's bounds grown by half the line width.
void arwGetExtents(ObjRec* r, PageRect* out);
unsigned char* arwFillRecord(ObjRec* r);

// Making and reshaping (design program): grow a new record for the arrow
// data with the defaults, from the rectangle's top-left to its
// bottom-right; move the end points; replace the arrow by a polygon of its
// outline. Each answers the handle, or none with the record unchanged.
GmHandle arwInit(GmHandle h, const PageRect* rect);
void arwSetPoints(GmHandle h, PagePoint start, PagePoint end);
GmHandle arwToPolygon(GmHandle h);
