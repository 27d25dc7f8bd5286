// Thin version: the corner tool's target shape; presses change nothing yet.
#include "editing/edcornerthin.h"
#include <cstddef>
#include <cstring>
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obmake.h"
#include "workspace/wsmode.h"

namespace {
// The handle is borrowed: setting a new target does not free the old one, and edCornerShapeFree
// clears it when that very shape goes.
GmHandle g_target = nullptr;
}

// Allocates the header and RoundRectData as one record. The caller owns the result, and it does
// not become the target until edCornerSetTarget is called.
GmHandle edCornerShapeNew(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight,
                          const int32_t colours[3])
{
    if (!rect || !colours) return nullptr;
    const int32_t length = kObHeaderSize + static_cast<int32_t>(sizeof(RoundRectData));
    GmHandle h = gmNewCounted(length);
    if (!h) return nullptr;
    obInitPlainHdr(h, kObtRoundRect);
    GmLock<ObjRec> r(h);
    r->length = length;
    r->lineColor = colours[0];
    r->fillColor = colours[1];
    r->backColor = colours[2];
    // A working shape of the tool, none of the user's objects.
    r->flags |= kObfTemporary;
    // Must come before the data is built, since the next line copies the width and height that
    // this call sets.
    obSetRectLocked(r.get(), rect);
    const RoundRectData d = {r->width, r->height, cornerWidth, cornerHeight};
    unsigned char* p = obDataAt(r.get(), 0, sizeof d);
    if (p) memcpy(p, &d, sizeof d);
    return h;
}

void edCornerShapeFree(GmHandle shape)
{
    if (!shape) return;
    if (shape == g_target) g_target = nullptr;
    obFreeRecord(shape);
}

bool edCornerGetSize(GmHandle shape, int32_t* cornerWidth, int32_t* cornerHeight)
{
    GmLock<ObjRec> r(shape);
    if (!r || r->type != kObtRoundRect) return false;
    // Both corner sizes, 8 bytes together, must lie within the record before either is read.
    if (!obDataAt(r.get(), offsetof(RoundRectData, cornerWidth), 8)) return false;
    if (cornerWidth) *cornerWidth = obDataI32(r.get(), offsetof(RoundRectData, cornerWidth));
    if (cornerHeight) *cornerHeight = obDataI32(r.get(), offsetof(RoundRectData, cornerHeight));
    return true;
}

void edCornerSetTarget(GmHandle shape) { g_target = shape; }
GmHandle edCornerGetTarget() { return g_target; }

void edCornerMouseMove(HWND, LPARAM) {}

// False tells the caller that the corner is unchanged, which holds for each press here.
bool edCornerButtonDown(HWND, WPARAM, LPARAM) { return false; }

// No command is taken by the tool, so each goes on to the view's base procedure.
LRESULT edCornerCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp) { return wsCallBaseProc(ws, msg, wp, lp); }
