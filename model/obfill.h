// The pattern and gradient records that follow the type data of a filled
// object (fill kinds 2 and 3 of the header), and the few operations on them
// that the model's transforms and the page files need. Painting them is the
// shapes' business (graphics/grfill.h).
#pragma once
#include <cstddef>
#include <cstdint>

struct ObjRec;

#pragma pack(push, 1)
// A monochrome pattern: a 0 bit shows the fill colour, a 1 bit the
// background colour. Rows top first, each padded to a whole 16-bit word.
struct FillPattern {
    int32_t size;          // 24
    int16_t width;         // pixels, 8
    int16_t height;        // pixels, 8
    uint8_t rows[16];
};

struct FillGradient {
    int16_t kind;          // 1 to 9
    int16_t reserved2;     // written as 0, kept as read
    int16_t angle;         // tenths: rotation (kinds 3-5), start angle (8, 9)
    int16_t steps;         // 0 or less means 16
    int32_t centreX;       // relative to the object's centre
    int32_t centreY;
    int16_t reserved16;    // written as 0, kept as read
    int16_t innerPercent;  // kind 7 only
    int32_t flags;         // bit 0: alternating bands
    int32_t vectorX;       // kind 1 direction vector; kinds 2-5 half-width
    int32_t vectorY;       // kind 1 direction vector; kinds 2-5 half-height
    int32_t reserved32[2]; // written as 0, kept as read
};
#pragma pack(pop)

static_assert(sizeof(FillPattern) == 24, "pattern record is 24 bytes");
static_assert(offsetof(FillPattern, width) == 4, "pattern width");
static_assert(offsetof(FillPattern, height) == 6, "pattern height");
static_assert(offsetof(FillPattern, rows) == 8, "pattern rows");
static_assert(sizeof(FillGradient) == 40, "gradient record is 40 bytes");
static_assert(offsetof(FillGradient, reserved2) == 2, "gradient reserved word");
static_assert(offsetof(FillGradient, angle) == 4, "gradient angle");
static_assert(offsetof(FillGradient, steps) == 6, "gradient steps");
static_assert(offsetof(FillGradient, centreX) == 8, "gradient centre x");
static_assert(offsetof(FillGradient, centreY) == 12, "gradient centre y");
static_assert(offsetof(FillGradient, reserved16) == 16, "gradient reserved 16");
static_assert(offsetof(FillGradient, innerPercent) == 18, "gradient inner percent");
static_assert(offsetof(FillGradient, flags) == 20, "gradient flags");
static_assert(offsetof(FillGradient, vectorX) == 24, "gradient vector x");
static_assert(offsetof(FillGradient, vectorY) == 28, "gradient vector y");
static_assert(offsetof(FillGradient, reserved32) == 32, "gradient reserved tail");

const int16_t kGradDefaultSteps = 16;

// The gradient record of a gradient-filled record, or null.
FillGradient* obGradFill(ObjRec* r);
// A record without a kind becomes the default gradient (kind 2, default
// steps, no offset or vector); one with a kind stays.
void obGradInit(FillGradient* g);
// The direction of the vector in tenths of a degree (0 for none).
int16_t obGradAngle(const FillGradient* g);
// The 8 x 8 pattern, all background.
void obPatternInit(void* pattern);
