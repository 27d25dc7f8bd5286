// Ratings (type 65), field placeholders (type 55) and dimension spans
// (type 31): their type data and operations.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

#pragma pack(push, 1)
// Type data of a rating; a file format (page files copy it as it is).
struct RatingData {
    int32_t size;          // 34
    int16_t style;         // row style of the stars
    unsigned char reserved1[6];
    int16_t value;         // stars drawn
    unsigned char reserved2[20];
};
// Type data of a dimension span; the first 18 bytes are a two-point list.
struct DimSpanData {
    int16_t count;         // 2
    PagePoint p0, p1;      // relative to the centre
    int32_t extA, extB;    // reach of the extension lines either side
    int16_t endKind;       // line end of both ends (kind, size)
    int32_t endSize;
};
#pragma pack(pop)
static_assert(sizeof(RatingData) == 34, "rating data is 34 bytes");
static_assert(offsetof(RatingData, style) == 4, "style");
static_assert(offsetof(RatingData, value) == 12, "value");
static_assert(sizeof(DimSpanData) == 32, "span data is 32 bytes");
static_assert(offsetof(DimSpanData, p0) == 2, "p0");
static_assert(offsetof(DimSpanData, extA) == 18, "extension a");
static_assert(offsetof(DimSpanData, extB) == 22, "extension b");
static_assert(offsetof(DimSpanData, endKind) == 26, "line end");

const int32_t kRatingRecSize = 120;
const int32_t kRatingDataSize = 34;
const int32_t kDimSpanDataSize = 32;
// The two fields of a placeholder's type data that make up its size.
const int32_t kFstSizeAt = 0;
const int32_t kFstExtraAt = 62;

// Ratings.
void ratDraw(HDC dc, ObjRec* r);
int32_t ratCalcSize(ObjRec* r);
void ratScale(GmHandle h, const PageRect* rect);
// New 120-byte rating over the rectangle, colours line, fill, background;
// the caller frees it. None when out of memory.
GmHandle ratNewObj(const PageRect* rect, int16_t value, int16_t style, const int32_t colours[3]);

// Field placeholders.
void fstDraw(HDC dc, ObjRec* r);
int32_t fstCalcSize(ObjRec* r);
void fstScale(GmHandle h, const PageRect* rect);

// Dimension spans.
void dimDraw(HDC dc, ObjRec* r);
int32_t dimCalcSize(ObjRec* r);
void dimRotate(GmHandle h, PagePoint pivot, int16_t angle);
void dimScale(GmHandle h, const PageRect* rect);
PageRect* dimCalcRect(PageRect* out, GmHandle h);
// The extension line through pts[1] (reach a one side, b the other), and
// the same line through pts[0].
void dimExtLine(const PagePoint pts[2], int32_t a, int32_t b, PagePoint out[2]);
void dimExtLineStart(const PagePoint pts[2], int32_t a, int32_t b, PagePoint out[2]);
