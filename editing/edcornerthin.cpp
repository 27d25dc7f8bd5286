// Thin version: the corner tool holds its target and changes nothing.
#include "editing/edcornerthin.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/obmake.h"
#include "model/objtypes.h"
#include "workspace/wsmode.h"

namespace {
GmHandle g_target = nullptr;
}  // namespace

GmHandle edCornerShapeNew(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight, const int32_t colours[3])
{
    if (!rect) return nullptr;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle h = obMakePlain(nullptr, kObtRoundRect, pts, 2);
    if (!h) return nullptr;
    uint32_t need = 0;
    {
        GmLock<ObjRec> r(h);
        if (r) need = static_cast<uint32_t>(kObHeaderSize + r->nameLen + 16);
    }
    if (gmSize(h) < need && !gmReAlloc(h, static_cast<int32_t>(need))) {
        gmFree(h);
        return nullptr;
    }
    GmLock<ObjRec> r(h);
    if (!r) return h;
    if (r->length < static_cast<int32_t>(need)) r->length = static_cast<int32_t>(need);
    obDataSetI32(r.get(), 0, rect->right - rect->left);
    obDataSetI32(r.get(), 4, rect->bottom - rect->top);
    obDataSetI32(r.get(), 8, cornerWidth);
    obDataSetI32(r.get(), 12, cornerHeight);
    if (colours) {
        r->lineColor = colours[0];
        r->fillColor = colours[1];
        r->backColor = colours[2];
    }
    return h;
}

void edCornerSetTarget(GmHandle shape) { g_target = shape; }
GmHandle edCornerGetTarget() { return g_target; }
void edCornerMouseMove(HWND, LPARAM) {}
bool edCornerButtonDown(HWND, WPARAM, LPARAM) { return false; }
LRESULT edCornerCommand(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) == 200) return 0;
    return wsCallBaseProc(view, msg, wp, lp);
}
