// Fill records that follow the type data of filled shapes.
#pragma once
#include <cstddef>
#include <cstdint>

struct ObjRec;

// The pattern drawn with the fill colour as foreground over the background
// colour; the object model places, compares and copies its 24 bytes whole.
struct FillPattern {
    unsigned char bytes[24];
};

#pragma pack(push, 1)
struct FillGradient {
    int16_t kind;          // 1 linear with a direction vector; 2 to 7 others
    int16_t reserved2;
    int16_t angle;         // tenths of a degree
    int16_t reserved6;
    int32_t centreX;       // relative to the object's centre
    int32_t centreY;
    int32_t reserved16[2];
    int32_t vectorX;       // direction vector (kind 1) or extents
    int32_t vectorY;
    int32_t reserved32[2];
};
#pragma pack(pop)

static_assert(sizeof(FillPattern) == 24, "pattern record is 24 bytes");
static_assert(sizeof(FillGradient) == 40, "gradient record is 40 bytes");
static_assert(offsetof(FillGradient, angle) == 4, "gradient angle");
static_assert(offsetof(FillGradient, centreX) == 8, "gradient centre x");
static_assert(offsetof(FillGradient, centreY) == 12, "gradient centre y");
static_assert(offsetof(FillGradient, vectorX) == 24, "gradient vector x");
static_assert(offsetof(FillGradient, vectorY) == 28, "gradient vector y");

// Where an arrow's and a grid's fill record sits (their own layouts); null
// while the place is not known.
unsigned char* arwGetFillRec(ObjRec* r);
unsigned char* grdGetFillRec(ObjRec* r);
