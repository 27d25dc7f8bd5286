// Width profile generators. Factors are computed in doubles; the list of
// offered kinds is fixed.
#include "graphics/grprofile.h"
#include "foundation/geo.h"
#include "foundation/outline.h"
#include <cmath>
#include <vector>

namespace {
// The order defines the index used by prfKindAt and prfIndexOfKind. Kind 0 is offered but has no
// generator, so prfFactors answers null for it; 32, 33 and 91 can be generated but are not
// offered.
const int16_t kOfferedProfiles[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 30, 31};
const int32_t kOfferedCount = static_cast<int32_t>(sizeof kOfferedProfiles / sizeof kOfferedProfiles[0]);

typedef std::vector<double> Factors;

void prfRise(Factors& p)
{
    int32_t c = static_cast<int32_t>(p.size());
    // A single sample would divide by zero, so it gets full width.
    for (int32_t i = 0; i < c; ++i) p[i] = c == 1 ? 1.0 : static_cast<double>(i) / (c - 1);
}

void prfFall(Factors& p)
{
    int32_t c = static_cast<int32_t>(p.size());
    for (int32_t i = 0; i < c; ++i) p[i] = c == 1 ? 1.0 : 1.0 - static_cast<double>(i) / (c - 1);
}

void prfPeak(Factors& p, double x)
{
    int32_t c = static_cast<int32_t>(p.size());
    // n is the index of the peak. Ten samples with x = 0.5 give n = 4: the factors climb by
    // quarters to 1 at index 4, then fall by fifths to 0 at index 9.
    int32_t n = geoRound(c * x) - 1;
    if (n > c) n = c;
    for (int32_t i = 0; i < c; ++i) {
        if (i < n)
            p[i] = static_cast<double>(i) / n;
        else
            p[i] = c - n - 1 > 0 ? 1.0 - static_cast<double>(i - n) / (c - n - 1) : 1.0;
    }
}

// Splits the samples for a taper: r is the ramp length in steps and q the index where the closing
// ramp starts. Nine samples with x = 0.25 give r = 2 and q = 6, so prfTaperBoth yields 0, 0.5,
// five ones, 0.5, 0.
void prfSplitTaper(int32_t c, double x, int32_t* r, int32_t* q)
{
    int32_t b = geoRound((c - 1) * x);
    if (c - b - 1 >= b) {
        *r = b;
        *q = c - b - 1;
    } else {
        *r = *q = (c - 1) / 2;
    }
}

void prfTaperEnd(Factors& p, double x)
{
    int32_t c = static_cast<int32_t>(p.size()), r, q;
    prfSplitTaper(c, x, &r, &q);
    for (int32_t i = 0; i < c; ++i) p[i] = r == 0 || i < q ? 1.0 : 1.0 - static_cast<double>(i - q) / r;
}

void prfTaperBoth(Factors& p, double x)
{
    int32_t c = static_cast<int32_t>(p.size()), r, q;
    prfSplitTaper(c, x, &r, &q);
    for (int32_t i = 0; i < c; ++i) {
        // Few samples with a small x can round the ramp to nothing; full width throughout then
        // avoids dividing by r.
        if (r == 0) p[i] = 1.0;
        else if (i < r) p[i] = static_cast<double>(i) / r;
        else if (i < q) p[i] = 1.0;
        else p[i] = 1.0 - static_cast<double>(i - q) / r;
    }
}

// Same split as prfTaperBoth, but with half-cosine ramps that start and end level: at r = 4 sample
// 1 is about 0.15 where a straight ramp gives 0.25.
void prfSmoothTaper(Factors& p, double x)
{
    int32_t c = static_cast<int32_t>(p.size()), r, q;
    prfSplitTaper(c, x, &r, &q);
    for (int32_t i = 0; i < c; ++i) {
        if (r == 0) p[i] = 1.0;
        else if (i < r) p[i] = (std::cos(i * kGeoPi / r - kGeoPi) + 1) / 2;
        else if (i < q) p[i] = 1.0;
        else p[i] = (std::cos((i - q) * kGeoPi / r) + 1) / 2;
    }
}

void prfSmoothHalfBulge(Factors& p)
{
    prfSmoothTaper(p, 0.5);
    // Maps 0 to 1 onto 0.5 to 1, so the ends keep half the width.
    for (double& v : p) v = (v + 1) / 2;
}

void prfSmoothHalfPinch(Factors& p)
{
    prfSmoothTaper(p, 0.5);
    // Turns the curve over: 0 becomes 1 and 1 becomes 0.5, narrowing the middle.
    for (double& v : p) v = (2 - v) / 2;
}

void prfSmoothFall(Factors& p)
{
    int32_t c = static_cast<int32_t>(p.size());
    for (int32_t i = 0; i < c; ++i) p[i] = c == 1 ? 1.0 : (std::cos(i * kGeoPi / (c - 1)) + 1) / 2;
}

void prfSmoothRise(Factors& p)
{
    int32_t c = static_cast<int32_t>(p.size());
    for (int32_t i = 0; i < c; ++i) p[i] = c == 1 ? 1.0 : (std::cos(i * kGeoPi / (c - 1) - kGeoPi) + 1) / 2;
}

void prfBeads(Factors& p, int32_t k)
{
    int32_t c = static_cast<int32_t>(p.size());
    // Whole samples per bead; the remainder stays at 0. Sixteen samples and 3 beads give 5 each
    // and leave the last sample 0. With fewer samples than beads all factors are 0.
    int32_t m = c / k;
    for (double& v : p) v = 0;
    if (m <= 0) return;
    Factors bead(static_cast<size_t>(m));
    prfSmoothHalfBulge(bead);
    for (int32_t j = 0; j < k; ++j)
        for (int32_t i = 0; i < m; ++i) p[j * m + i] = bead[i];
}

void prfRandom(Factors& p)
{
    for (double& v : p) v = rndRange(1, 2) / 2.0;
}

bool generate(int16_t kind, Factors& p)
{
    switch (kind) {
    case 1: prfRise(p); return true;
    case 2: prfFall(p); return true;
    case 3: prfPeak(p, 0.5); return true;
    case 4: prfPeak(p, 0.25); return true;
    case 5: prfPeak(p, 0.75); return true;
    case 7: prfTaperEnd(p, 0.5); return true;
    case 8: prfTaperEnd(p, 0.25); return true;
    case 9: prfTaperEnd(p, 0.125); return true;
    case 10: prfSmoothTaper(p, 0.5); return true;
    case 11: prfSmoothTaper(p, 0.35); return true;
    case 12: prfSmoothTaper(p, 0.25); return true;
    case 13: prfSmoothTaper(p, 0.1); return true;
    case 14: prfSmoothFall(p); return true;
    case 15: prfSmoothRise(p); return true;
    case 16: prfSmoothHalfBulge(p); return true;
    case 17: prfSmoothHalfPinch(p); return true;
    case 20: prfTaperBoth(p, 0.25); return true;
    case 21: prfTaperBoth(p, 0.125); return true;
    // The kind encodes the bead count: 30 gives 2 beads and 33 gives 5.
    case 30: case 31: case 32: case 33: prfBeads(p, kind - 28); return true;
    case 91: prfRandom(p); return true;
    default: return false;
    }
}
}  // namespace

int32_t prfKindCount() { return kOfferedCount; }

int16_t prfKindAt(int32_t index)
{
    return index >= 0 && index < kOfferedCount ? kOfferedProfiles[index] : 0;
}

int32_t prfIndexOfKind(int16_t kind)
{
    for (int32_t i = 0; i < kOfferedCount; ++i)
        if (kOfferedProfiles[i] == kind) return i;
    return -1;
}

int32_t prfSampleCount(int32_t c) { return c < 4 ? kPrfDefaultSamples : c; }

GmHandle prfFactors(int16_t kind, int32_t c)
{
    c = prfSampleCount(c);
    // The cap also keeps the byte size below within int32.
    if (c > 0x10000) return nullptr;
    Factors p(static_cast<size_t>(c), 0.0);
    if (!generate(kind, p)) return nullptr;
    return gmFromBytes(p.data(), c * static_cast<int32_t>(sizeof(double)));
}

GmHandle prfBuild(int16_t kind, int32_t c)
{
    // Resolved here too, because the block size and the loop must use the count prfFactors uses;
    // resolving it a second time changes nothing.
    c = prfSampleCount(c);
    GmHandle f = prfFactors(kind, c);
    if (!f) return nullptr;
    GmHandle out = gmReAlloc(nullptr, c * static_cast<int32_t>(sizeof(WidthProfilePt)));
    if (out) {
        // Both locks end with this block, before f is freed below. f is freed even when out could
        // not be allocated.
        GmLock<double> src(f);
        GmLock<WidthProfilePt> dst(out);
        // Positions run evenly from 0 to 1: five samples sit at 0, 0.25, 0.5, 0.75 and 1.
        for (int32_t i = 0; i < c; ++i)
            dst.get()[i] = WidthProfilePt{static_cast<double>(i) / (c - 1), src.get()[i], 0};
    }
    gmFree(f);
    return out;
}
