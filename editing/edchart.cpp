// The chart tool.
#include "editing/edchart.h"
#include <cstring>
#include "editing/eddraw.h"
#include "editing/edmake.h"
#include "editing/edtxcolour.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "graphics/grfdata.h"
#include "graphics/grfdraw.h"
#include "graphics/grfnew.h"
#include "graphics/grfsel.h"
#include "graphics/grfsheet.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const int32_t kChartFontSize = 10;

bool isChartKind(int16_t k) { return k >= kObtXYPlot && k <= kObtPieChart; }

PageRect normal(PagePoint a, PagePoint b)
{
    return PageRect{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
}

// The face of the view's default text format; "Arial" when the page has none.
void defaultFace(HWND ws, char* face, size_t n)
{
    TxFormat format = {};
    const char* from = "Arial";
    if (wsGetPageProp(ws, kPgaTextFormat, &format) && format.font.lfFaceName[0]) {
        // A face read from a page is bounded here, so that a damaged one
        // cannot run past the record's field.
        format.font.lfFaceName[LF_FACESIZE - 1] = 0;
        from = format.font.lfFaceName;
    }
    strncpy(face, from, n - 1);
    face[n - 1] = 0;
}

// Removes a new chart whose first property sheet was cancelled.
void discard(HWND ws, GmHandle obj)
{
    udClear(ws);
    selSetCurrent(ws, nullptr);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    wsDeleteObj(ws, obj);
}

// The drag of the chart tool after a press: the chart over the dragged
// rectangle, added as a drawn object, then its property sheet.
void dragChart(HWND ws, UINT msg, LPARAM lp)
{
    const int16_t kind = wsGetSelType(ws);
    if (!isChartKind(kind)) return;
    uint32_t band[4] = {};
    wsGetPageProp(ws, kPgaLineColor, band);
    PagePoint pts[2] = {};
    if (!edTrackDrag(ws, msg, lp, wsIsSnapOn(ws), wsGetDivisions(ws), pts, edFbRect, nullptr, true,
                     static_cast<COLORREF>(band[0])))
        return;
    const PageRect r = normal(pts[0], pts[1]);
    // A flat drag makes nothing; the mode stays for another try.
    if (r.right == r.left || r.bottom == r.top) return;
    GmHandle obj = edMakeChart(ws, kind, &r);
    if (!obj) return;
    edFinishNewObj(ws, obj);
    PageRect old;
    obGetRect(obj, &old);
    GmHandle edited = obj;
    if (grfPropSheet(ws, &edited) <= 0) {
        discard(ws, edited);
        return;
    }
    // The sheet ran a message loop: the view may have gone meanwhile.
    if (!IsWindow(ws) || !wsGetState(ws)) return;
    const bool selected = wsGetSelObj(ws) == obj;
    if (edited != obj) wsReplaceObj(ws, obj, edited);
    if (selected && edited != obj) selSetCurrent(ws, edited);
    // The chart was painted before its sheet gave it data: its old and new
    // areas are drawn again with the points the sheet took.
    wsSelectMapping(ws);
    wndInvalidatePage(ws, &old, 1);
    obInvalidate(ws, edited);
    wsSetModified(ws);
}

void leaveToSelection(HWND ws)
{
    wsExitMode(ws, false);
    selSelectObj(ws, nullptr);
}
}  // namespace

GmHandle edMakeChart(HWND ws, int16_t kind, const PageRect* rect)
{
    if (!isChartKind(kind) || !rect) return nullptr;
    GmHandle rec = gmReAlloc(nullptr, kObHeaderSize);
    if (!rec) return nullptr;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle obj = edMakeObj(rec, kind, pts, 2);
    if (!obj) {
        gmFree(rec);
        return nullptr;
    }
    {
        GmLock<ObjRec> r(obj);
        if (r.get()) {
            r->fillKind = 1;
        }
    }
    // The second colour draws the chart's titles, labels and axes.
    edReadableTextColour(obj);
    char face[LF_FACESIZE] = "";
    defaultFace(ws, face, sizeof face);
    GmHandle chart = grfInitNew(obj, rect, face, kChartFontSize);
    // When memory ran out on the way the record is dropped, so that a chart
    // short of its data never reaches a page.
    bool sound = false;
    if (chart) {
        GmLock<ObjRec> r(chart);
        sound = grfCheckRec(r.get());
    }
    if (!sound) {
        gmFree(chart ? chart : obj);
        return nullptr;
    }
    return chart;
}

int edChartTool(HWND ws, int command)
{
    int16_t kind = kObtXYPlot;
    if (grfSelectKind(ws, &kind) != IDOK || !isChartKind(kind)) return 0;
    // The dialog ran a message loop: the view may have gone meanwhile.
    if (!IsWindow(ws) || !wsGetState(ws)) return 0;
    wsSetSelType(ws, kind);
    wsEnterMode(ws, kEdDrawMode, edChartModeProc, static_cast<WPARAM>(command), 0);
    return 1;
}

LRESULT CALLBACK edChartModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetFocus(ws);
        dragChart(ws, msg, lp);
        return 0;
    case WM_LBUTTONDBLCLK: leaveToSelection(ws); return 0;
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return 0;
    case kWsMsgEndMode: wsExitMode(ws, false); return 0;
    case kWsMsgModeEntered: return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool edChartFont(HWND ws, GmHandle sel, bool sizeOnly)
{
    if (!sel || !isChartKind(obGetType(sel)) || !wsHasObj(ws, sel)) return false;
    if (!udRecordDelete(ws, sel)) return false;
    if (!grfChooseFont(ws, sel, sizeOnly)) {
        udClear(ws);
        return false;
    }
    // The dialog ran a message loop: the view may have gone meanwhile.
    if (!IsWindow(ws) || !wsGetState(ws) || !wsHasObj(ws, sel)) return false;
    selSelectObj(ws, sel);
    wsSetModified(ws);
    return true;
}
