// Clipping to a polygon for the duration of one painting step. The new
// region is intersected with whatever clip the caller had (an update
// region, a print band, a table cell) and that clip is put back exactly
// afterwards, so a fill never paints outside the caller's area nor leaves
// it unclipped.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

class GrClipGuard {
public:
    GrClipGuard() = default;
    ~GrClipGuard() { release(); }
    GrClipGuard(const GrClipGuard&) = delete;
    GrClipGuard& operator=(const GrClipGuard&) = delete;

    // Clips to the polygon given in page units (converted with the current
    // page mapping). False, nothing changed, when no region can be made.
    bool clipToPolygon(HDC dc, const PagePoint* pts, int16_t count);
    bool active() const { return dc_ != nullptr; }
    // Puts the caller's clip back; also done by the destructor.
    void release();

private:
    HDC dc_ = nullptr;
    HRGN saved_ = nullptr;   // the caller's clip, or none when it had none
    HRGN region_ = nullptr;
};
