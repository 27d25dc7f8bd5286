// Type data of ratings (type 65) and dimension spans (type 31); both are
// file formats, page files copy them byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"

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

