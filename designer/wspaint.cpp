// The design page view's paint order: workspace and page background, the
// sheet, grid, margins and guides, the base page and the objects, hidden
// objects' outlines, the page number, then the neighbouring pages of the
// continuous view.
#include <algorithm>
#include "designer/docframe.h"
#include "designer/envsetup.h"
#include "designer/wsproc.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "model/pgsheet.h"
#include "workspace/prnrun.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
const COLORREF kGridFine = 0xF0F0F0, kGridMain = 0xD4D4D4;
const COLORREF kHiddenOutline = 0x00C800;
const int16_t kModeReportLayout = 7, kModePreview = 52;
const uint16_t kViewGridPoints = 0x1, kViewGridLines = 0x8, kViewGuides = 0x10;
const uint32_t kViewNoSheet = 0x10, kViewMarginsA = 0x1, kViewMarginsB = 0x2;

uint16_t formViewOptions(GmHandle form)
{
    GmLock<FormRec> f(form);
    return f ? f->viewOptions : 0;
}

// Lines (or points) every step across the page; every fifth line darker.
bool drawGrid(HWND view, HDC dc, const PageRect& page, uint16_t options)
{
    if (!(options & (kViewGridPoints | kViewGridLines))) return false;
    // The page's grid step, whether or not snapping is on.
    int32_t sx = 0, sy = 0;
    pgGetSnapStep(wsGetState(view), &sx, &sy);
    if (sx <= 0 || sy <= 0) return false;
    // Never more lines than the page has device pixels.
    POINT unit[2] = {{0, 0}, {sx, sy}};
    LPtoDP(dc, unit, 2);
    if (std::abs(unit[1].x - unit[0].x) < 3 || std::abs(unit[1].y - unit[0].y) < 3) return false;
    if (options & kViewGridLines) {
        HPEN fine = CreatePen(PS_SOLID, 0, kGridFine), main = CreatePen(PS_SOLID, 0, kGridMain);
        HGDIOBJ old = SelectObject(dc, fine);
        int n = 0;
        for (int32_t x = page.left + sx; x < page.right; x += sx, ++n) {
            SelectObject(dc, n % 5 == 4 ? main : fine);
            MoveToEx(dc, x, page.top, nullptr);
            LineTo(dc, x, page.bottom);
        }
        n = 0;
        for (int32_t y = page.top + sy; y < page.bottom; y += sy, ++n) {
            SelectObject(dc, n % 5 == 4 ? main : fine);
            MoveToEx(dc, page.left, y, nullptr);
            LineTo(dc, page.right, y);
        }
        SelectObject(dc, old);
        DeleteObject(fine);
        DeleteObject(main);
    } else {
        for (int32_t y = page.top + sy; y < page.bottom; y += sy)
            for (int32_t x = page.left + sx; x < page.right; x += sx) SetPixel(dc, x, y, kGridMain);
    }
    return true;
}

void drawBlackFrame(HDC dc, const PageRect& r)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

// Hidden objects are not drawn; the set-up may ask to see where they are.
void outlineHidden(HDC dc, GmHandle first)
{
    HPEN pen = CreatePen(PS_DOT, 0, kHiddenOutline);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int oldBk = SetBkMode(dc, TRANSPARENT);
    for (GmHandle h = first; h; h = obGetNext(h)) {
        uint32_t flags = 0;
        {
            GmLock<ObjRec> r(h);
            if (r) flags = r->flags;
        }
        if (!(flags & kObfHide)) continue;
        PageRect r;
        obGetRect(h, &r);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
    SetBkMode(dc, oldBk);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The mapping stays the program's for the other views.
class SavedMapping {
public:
    explicit SavedMapping(bool on) : on_(on)
    {
        if (on_) dcPushMapping();
    }
    ~SavedMapping()
    {
        if (on_) dcPopMapping();
    }
    SavedMapping(const SavedMapping&) = delete;
    SavedMapping& operator=(const SavedMapping&) = delete;
private:
    bool on_;
};
}  // namespace

void wsPaintOn(HWND view, HDC dc, const RECT* update)
{
    GmHandle page = wsGetCurPage(view);
    if (!dc || !page) return;
    const int16_t mode = wsGetMode(view);
    // The output preview owns the view while it is up.
    if (mode == kModePreview) return;
    SavedMapping keep(view != mwGetActiveWs());
    wsSelectMapping(view);
    const int saved = SaveDC(dc);
    dcPreparePage(dc);
    RECT dev;
    if (update)
        dev = *update;
    else
        GetClientRect(view, &dev);
    POINT pts[2] = {{dev.left, dev.top}, {dev.right, dev.bottom}};
    DPtoLP(dc, pts, 2);
    const PageRect upd = {std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
                          std::max(pts[0].y, pts[1].y)};
    if (upd.left < upd.right && upd.top < upd.bottom) {
        GmHandle form = wsGetForm(view);
        const int16_t index = wsGetCurPageIndex(view);
        const bool report = wsIsReport(view) || mode == kModeReportLayout;
        PageRect pageRect;
        pgGetPageRect(page, &pageRect);
        {
            HBRUSH ws = CreateSolidBrush(envGetWsBkColor());
            const RECT r = {upd.left, upd.top, upd.right, upd.bottom};
            FillRect(dc, &r, ws);
            DeleteObject(ws);
        }
        pgDrawBkImage(view, dc, page, false);
        if (!(frmGetViewFlags(form) & kViewNoSheet)) pgDrawSheet(dc, page, envGetWsFrameColor());
        if (!report) {
            const uint16_t options = formViewOptions(form);
            bool framed = drawGrid(view, dc, pageRect, options);
            const uint32_t viewFlags = frmGetViewFlags(form);
            if (viewFlags & (kViewMarginsA | kViewMarginsB)) pgDrawGuides(dc, page, false, true);
            if (options & kViewGuides) framed = pgDrawGuides(dc, page, true, false) || framed;
            if (framed) drawBlackFrame(dc, pageRect);
        }
        pgDrawContent(view, dc, form, page, index, &upd, false);
        if (!report && envGetHiliteHidden()) outlineHidden(dc, pgGetFirstObj(page));
        pgDrawNumber(dc, form, page, index);
        wsDrawNeighbours(view, dc, &upd);
    }
    RestoreDC(dc, saved);
}

void wsPaint(HWND view)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(view, &ps);
    if (!dc) return;
    wsPaintOn(view, dc, &ps.rcPaint);
    EndPaint(view, &ps);
    prnNotePaint(view);
}

void wsRepaint(HWND view)
{
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}
