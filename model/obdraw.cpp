// The draw loop over lists and trees, the module drawing state and the
// per-object context set-up.
#include "model/obdraw.h"
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "model/layer.h"
#include "model/objtree.h"
#include "model/obkind.h"
#include "foundation/drw.h"
#include "foundation/map.h"

namespace {
HWND g_drawWnd = nullptr;
const int16_t* g_hiddenTypes = nullptr;
int16_t g_hiddenCount = 0;
bool g_noPrint = false;
ObHiddenTypesFn g_hiddenSource = nullptr;

bool isGroup(int16_t type) { return type == kObtGroup || type == kObtChain; }

// Draws h and its following siblings, each with its members. A group on a
// hidden layer, or No Print while printing, ends the walk: its members
// and the siblings after it are not drawn.
void drawTree(HDC dc, GmHandle h, int depth)
{
    if (depth >= kObMaxTreeDepth) return;
    int32_t guard = 0;
    for (GmHandle s = h; s && guard < 65536; ++guard) {
        GmHandle child;
        {
            GmLock<ObjRec> r(s);
            if (!r) return;
            if (isGroup(r->type) &&
                (lyrIsHidden(r->layer) || (g_noPrint && (r->flags & kObfNoPrint))))
                return;
            obDrawByType(dc, r.get());
            child = r->firstChild;
            s = r->nextSibling;
        }
        if (child) drawTree(dc, child, depth + 1);
    }
}

int16_t penStyleOf(const ObjRec* r) { return geoLineStyleToPenStyle(r->lineStyle); }
}  // namespace

void obSetHiddenTypesSource(ObHiddenTypesFn source) { g_hiddenSource = source; }

void obDraw(HDC dc, GmHandle h)
{
    if (h) drawTree(dc, h, 0);
}

void obDrawTreeLocked(HDC dc, ObjRec* r)
{
    if (!r) return;
    if (isGroup(r->type) && (lyrIsHidden(r->layer) || (g_noPrint && (r->flags & kObfNoPrint))))
        return;
    obDrawByType(dc, r);
    if (r->firstChild) drawTree(dc, r->firstChild, 1);
    if (r->nextSibling) drawTree(dc, r->nextSibling, 0);
}

void obDrawList(HWND window, HDC dc, GmHandle first, const PageRect* update)
{
    // A page picture draws a page inside a running drawing; the state of
    // the outer drawing is put back when the inner one ends.
    HWND prevWnd = g_drawWnd;
    const int16_t* prevTypes = g_hiddenTypes;
    int16_t prevCount = g_hiddenCount;
    g_drawWnd = window;
    g_hiddenTypes = nullptr;
    g_hiddenCount = 0;
    if (g_hiddenSource && window) {
        const int16_t* types = nullptr;
        int16_t count = 0;
        if (g_hiddenSource(window, &types, &count) && types && count > 0) {
            g_hiddenTypes = types;
            g_hiddenCount = count;
        }
    }
    for (GmHandle s = first; s;) {
        GmHandle next = obGetNext(s);
        bool draw = true;
        if (update) {
            PageRect r;
            obGetDrawRect(dc, s, &r);
            draw = rcOverlaps(&r, update);
        }
        if (draw) obDraw(dc, s);
        s = next;
    }
    g_drawWnd = prevWnd;
    g_hiddenTypes = prevTypes;
    g_hiddenCount = prevCount;
}

HWND obGetDrawWnd() { return g_drawWnd; }
void obSetNoPrintMode(bool on) { g_noPrint = on; }
bool obGetNoPrintMode() { return g_noPrint; }

bool obIsTypeHidden(ObjRec* r)
{
    if (!r || !g_hiddenTypes) return false;
    for (int16_t i = 0; i < g_hiddenCount; ++i) {
        int16_t t = g_hiddenTypes[i];
        if (t == r->type) return true;
        if (t == kObHiddenImageFiles && r->type == kObtImageFile) {
            auto kept = obKindSlot(r->type, &ObKindOps::keptWithDrawing);
            if (!kept || !kept(r)) return true;
        }
    }
    return false;
}

void obBeginDraw(HDC dc, const ObjRec* r, ObDrawState* saved)
{
    if (!saved) return;
    *saved = ObDrawState{0, 0, 0};
    if (!dc || !r) return;
    if (r->flags & kObfTransparent) saved->prevMix = static_cast<int16_t>(SetROP2(dc, R2_NOTXORPEN));
    saved->prevBkMode = static_cast<int16_t>(SetBkMode(dc, OPAQUE));
    saved->prevBkColor = static_cast<int32_t>(SetBkColor(dc, static_cast<COLORREF>(r->backColor)));
}

void obEndDraw(HDC dc, const ObDrawState* saved)
{
    if (!dc || !saved) return;
    if (saved->prevMix) SetROP2(dc, saved->prevMix);
    if (saved->prevBkMode) SetBkMode(dc, saved->prevBkMode);
    SetBkColor(dc, static_cast<COLORREF>(saved->prevBkColor));
}

void obAlignBrushOrg(HDC dc, const ObjRec* r)
{
    if (!dc || !r) return;
    PagePoint p;
    obGetDevTopLeft(r, &p);
    // C++ remainders keep the dividend's sign, as the brush origin wants.
    SetBrushOrgEx(dc, p.x % 8, p.y % 8, nullptr);
}

HPEN obMakePen(const ObjRec* r)
{
    if (!r) return nullptr;
    int16_t style = penStyleOf(r);
    if (style == PS_NULL) return nullptr;
    return CreatePen(style, obGetPenWidth(r), static_cast<COLORREF>(r->lineColor));
}

HBRUSH obMakeBrush(const ObjRec* r)
{
    if (!r) return nullptr;
    COLORREF fill = static_cast<COLORREF>(r->fillColor);
    switch (r->fillKind) {
    case kFillNone: return nullptr;
    // The low four bits hold the kind of lines (0 to 5), the high four
    // their spacing, which the owners' own hatch drawing applies.
    case kFillHatch: return CreateHatchBrush((r->hatch & 0x0F) % 6, fill);
    // Patterns and gradients are drawn by their owners; until then their
    // fill colour stands for them.
    default: return CreateSolidBrush(fill);
    }
}

void obFillOutline(HDC dc, const ObjRec* r, const PagePoint* pts, int16_t count)
{
    if (!dc || !r || !pts || count < 2) return;
    ObGdiOwn brush(CreateSolidBrush(static_cast<COLORREF>(r->backColor)));
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    drwPolygon(dc, pts, count);
}

void obStrokeOutline(HDC dc, const ObjRec* r, const PagePoint* pts, int16_t count)
{
    if (!dc || !r || !pts || count < 2) return;
    ObGdiOwn pen(obMakePen(r));
    ObGdiSelect p(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
    ObGdiSelect b(dc, GetStockObject(HOLLOW_BRUSH));
    drwPolygon(dc, pts, count);
}
