// What the picture conversions share between their files.
#pragma once
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "foundation/map.h"

// The page mapping as it was, put back when the guard ends; kept on the
// stack, so setting up a picture cannot fail half-way.
class PictKeepMapping {
public:
    PictKeepMapping() { dcSaveMapping(&saved_); }
    ~PictKeepMapping() { dcRestoreMapping(&saved_); }
    PictKeepMapping(const PictKeepMapping&) = delete;
    PictKeepMapping& operator=(const PictKeepMapping&) = delete;
private:
    MappingState saved_;
};

// Draws obj alone (its following siblings left out) with the frame's
// top-left corner at the context's origin; the object goes back after.
void pictDrawAtOrigin(HDC dc, GmHandle obj, const PageRect& frame);
