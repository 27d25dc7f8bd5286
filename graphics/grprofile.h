// Stroke width profiles: how the width of a brush stroke changes along its
// length, as samples of (relative position, width factor).
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
// One sample; also stored inside brush-line segments of profile kind 100.
struct WidthProfilePt {
    double t;          // relative position along the stroke, 0 ... 1
    double factor;     // multiplies the stroke's nominal width
    int32_t spare;     // 0
};
#pragma pack(pop)
static_assert(sizeof(WidthProfilePt) == 20, "profile sample is 20 bytes");
static_assert(offsetof(WidthProfilePt, factor) == 8, "factor at 8");
static_assert(offsetof(WidthProfilePt, spare) == 16, "spare at 16");

// The sample count of strokes the brush tool makes.
const int32_t kPrfDefaultSamples = 17;

// The kinds offered in the profile list, in list order.
int32_t prfKindCount();
// 0 for an index outside the list.
int16_t prfKindAt(int32_t index);
// -1 for a kind not in the list.
int32_t prfIndexOfKind(int16_t kind);

// The sample count the generators really use: counts below 4 (which a file
// may hold) would make ramps and peaks of no length and divide by zero, so
// they are taken as 17.
int32_t prfSampleCount(int32_t c);

// New block of prfSampleCount(c) doubles, the factors of the kind; none for
// kinds without a generated profile (0, 100 and unknown kinds) or when
// memory runs out. The caller frees it.
GmHandle prfFactors(int16_t kind, int32_t c);
// New block of prfSampleCount(c) samples with t(i) = i / (count - 1); none
// as for prfFactors. The caller frees it.
GmHandle prfBuild(int16_t kind, int32_t c);
