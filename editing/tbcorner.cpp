// Corner mode of tables.
#include "editing/tbcorner.h"
#include "editing/edcornerthin.h"
#include "editing/edstatus.h"
#include "editing/selcur.h"
#include "graphics/fldcorner.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbobj.h"
#include "tables/tbops.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
GmHandle g_table = nullptr;

// The frame corner field of the table's header inside the record.
TbHead* headOf(ObjRec* r)
{
    if (!r) return nullptr;
    return reinterpret_cast<TbHead*>(obDataAt(r, 0, static_cast<int32_t>(sizeof(TbHead))));
}

void applyCorner(HWND view)
{
    GmHandle shape = edCornerGetTarget();
    if (!g_table || !shape) return;
    obInvalidate(view, g_table);
    int32_t w, h;
    {
        GmLock<ObjRec> s(shape);
        if (!s) return;
        w = obDataI32(s.get(), 8, 0);
        h = obDataI32(s.get(), 12, 0);
    }
    const int32_t packed = static_cast<int32_t>((static_cast<uint32_t>(h) << 16) | (static_cast<uint32_t>(w) & 0xFFFF));
    GmLock<ObjRec> r(g_table);
    TbHead* head = headOf(r.get());
    if (head) head->frameCorner = packed;
}

void endCorner(HWND view, uint16_t keepCurrent)
{
    applyCorner(view);
    if (tbGetEditTable() && tbEditHead()) {
        GmLock<ObjRec> r(g_table);
        const TbHead* head = headOf(r.get());
        if (head) tbEditHead()->frameCorner = head->frameCorner;
        wsExitMode(view, true);
    } else {
        wsExitMode(view, false);
        if (g_table) {
            if (keepCurrent)
                selSetCurrent(view, g_table);
            else
                selSelectObj(view, g_table);
        }
    }
    GmHandle shape = edCornerGetTarget();
    edCornerSetTarget(nullptr);
    gmFree(shape);
    g_table = nullptr;
}
}  // namespace

void tbEditCorner(HWND view, GmHandle table)
{
    if (!table || !tbIsTable(table)) return;
    g_table = table;
    if (table == tbGetEditTable()) {
        if (tbHasCurCell()) tbEndCellEdit(view);
        tbClearCurCell();
        tbCommitEdit(view, table);
    }
    PageRect rect;
    int32_t packed = 0, colours[3];
    {
        GmLock<ObjRec> r(table);
        const TbHead* head = headOf(r.get());
        if (!head) return;
        packed = head->frameCorner;
        obGetRectLocked(r.get(), &rect);
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
    }
    int32_t w, h;
    fldFrameCorner(&rect, packed, &w, &h);
    GmHandle shape = edCornerShapeNew(&rect, w, h, colours);
    if (!shape) return;
    edCornerSetTarget(shape);
    wsEnterMode(view, kTbCornerMode, tbCornerModeProc, 0, 0);
    obInvalidate(view, table);
}

LRESULT CALLBACK tbCornerModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND: {
        const LRESULT r = edCornerCommand(view, msg, wp, lp);
        if (LOWORD(wp) == 200) applyCorner(view);
        return r;
    }
    case WM_MOUSEMOVE:
        edCornerMouseMove(view, lp);
        return wsCallBaseProc(view, msg, wp, lp);
    case WM_LBUTTONDOWN:
        if (edCornerButtonDown(view, wp, lp)) applyCorner(view);
        return 0;
    case WM_LBUTTONDBLCLK: endCorner(view, 0); return 0;
    case kWsMsgEndMode: endCorner(view, LOWORD(lp)); return 0;
    case kWsMsgModeEntered:
        edStatusShowPrompt(kTbCornerPrompt);
        tboxSelectTool(401);
        return 0;
    default: return wsCallBaseProc(view, msg, wp, lp);
    }
}
