// The corner tool's names, forwarded to the Round Rect corner edit.
#include "editing/edcorner.h"
#include <cstddef>
#include "editing/rrmode.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objtree.h"

GmHandle edCornerShapeNew(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight,
                          const int32_t colours[3])
{
    return rrMakeTemp(rect, cornerWidth, cornerHeight, colours);
}

// The corner edit drops its handles before the record is freed; in the other order it would still
// hold a freed target.
void edCornerShapeFree(GmHandle shape)
{
    if (!shape) return;
    if (shape == rrGetObject()) rrLoadHandles(nullptr);
    obFreeRecord(shape);
}

bool edCornerGetSize(GmHandle shape, int32_t* cornerWidth, int32_t* cornerHeight)
{
    GmLock<ObjRec> r(shape);
    if (!r || r->type != kObtRoundRect) return false;
    // The 8 bytes are the two adjacent 32-bit values, width and then height. Checking both at once
    // keeps a record that is too short from filling only one result.
    if (!obDataAt(r.get(), offsetof(RoundRectData, cornerWidth), 8)) return false;
    // Either result pointer may be null when the caller wants just the other size.
    if (cornerWidth) *cornerWidth = obDataI32(r.get(), offsetof(RoundRectData, cornerWidth));
    if (cornerHeight) *cornerHeight = obDataI32(r.get(), offsetof(RoundRectData, cornerHeight));
    return true;
}

void edCornerSetTarget(GmHandle shape) { rrLoadHandles(shape); }
GmHandle edCornerGetTarget() { return rrGetObject(); }

// This and the two functions below act on the target last given to edCornerSetTarget, which the
// corner edit keeps.
void edCornerMouseMove(HWND ws, LPARAM lp) { rrCursor(ws, lp); }

bool edCornerButtonDown(HWND ws, WPARAM wp, LPARAM lp) { return rrLeftDown(ws, wp, lp); }

LRESULT edCornerCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp) { return rrCommand(ws, msg, wp, lp); }
