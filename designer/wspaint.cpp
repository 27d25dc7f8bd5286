// The design page view's paint order: workspace and page background, the
// sheet, grid, margins and guides, the base page and the objects, hidden
// objects' outlines and field markers, the page number, then the neighbouring pages of the
// continuous view.
#include <algorithm>
#include <cstring>
#include "workspace/docframe.h"
#include "model/envsetup.h"
#include "designer/fldhilite.h"
#include "designer/fpm.h"
#include "designer/wsproc.h"
#include "editing/selmode.h"
#include "editing/edcrop.h"
#include "editing/note.h"
#include "editing/selcur.h"
#include "editing/tbmode.h"
#include "editor/txeditstate.h"
#include "editor/txmode.h"
#include "editor/txredraw.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/layer.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "model/pgsheet.h"
#include "model/shadow.h"
#include "model/objtypes.h"
#include "workspace/prnrun.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
const COLORREF kGridFine = 0xF0F0F0, kGridMain = 0xD4D4D4;
const COLORREF kHiddenOutline = 0x00C800;
const int16_t kModeReportLayout = 7, kModeTableCells = 21, kModePreview = 52;
const uint16_t kWsOptFieldProps = 0x1;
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

bool isGroupType(int16_t type) { return type == kObtGroup || type == kObtChain; }

// A chain of members as the drawing walks it: an object hidden by its flag
// or its layer is outlined; a group on a hidden layer is drawn by nobody, so
// its outline stands for its members too.
void outlineChain(HDC dc, GmHandle first, int depth)
{
    if (depth >= kObMaxTreeDepth) return;
    int32_t guard = 0;
    for (GmHandle h = first; h && guard < 65536; h = obGetNextSibling(h), ++guard) {
        uint32_t flags = 0;
        int16_t type = 0;
        bool layerHidden = false;
        GmHandle child = nullptr;
        {
            GmLock<ObjRec> r(h);
            if (!r) return;
            flags = r->flags;
            type = r->type;
            layerHidden = lyrIsHidden(r->layer);
            child = r->firstChild;
        }
        if ((flags & kObfHide) || layerHidden) {
            PageRect r;
            obGetRect(h, &r);
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
        }
        if (child && !(isGroupType(type) && layerHidden)) outlineChain(dc, child, depth + 1);
    }
}

// Hidden objects are not drawn; the set-up may ask to see where they are.
// The page list is walked like the drawing walks it, within the update
// rectangle.
void outlineHidden(HDC dc, GmHandle first, const PageRect* update)
{
    HPEN pen = CreatePen(PS_DOT, 0, kHiddenOutline);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int oldBk = SetBkMode(dc, TRANSPARENT);
    int32_t guard = 0;
    for (GmHandle h = first; h && guard < 1000000; h = obGetNext(h), ++guard) {
        if (update) {
            PageRect r;
            obGetDrawRect(dc, h, &r);
            if (!rcOverlaps(&r, update)) continue;
        }
        outlineChain(dc, h, 0);
    }
    SetBkMode(dc, oldBk);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The field-properties view draws its own boxes; otherwise the set-up
// chooses whether fields are marked, and with their names.
void markFields(HWND view, HDC dc, const PageRect* update, GmHandle page, int16_t mode)
{
    uint16_t options = 0;
    {
        WsLock s(wsGetState(view));
        if (s) options = s->viewOptions;
    }
    if (options & kWsOptFieldProps) return;
    // Entry references show what they name whether fields are marked or not.
    fldRefDraw(view, dc, update);
    const int hilite = envGetFieldHilite();
    if (!hilite) return;
    // The table edited cell by cell draws its own cells.
    GmHandle skip = mode == kModeTableCells ? wsGetSelObj(view) : nullptr;
    fldHiliteDraw(dc, update, pgGetFirstObj(page), skip, (hilite & kFldHiliteNames) != 0);
}

// The page's stored layer state (and shadow setting) current while its
// objects and their outlines are drawn, so the outlines follow the layers
// the drawing followed; the state before is put back afterwards, which for
// the active view is its page's state again.
class PageLayers {
public:
    explicit PageLayers(GmHandle page)
    {
        PageData d;
        {
            GmLock<unsigned char> p(page);
            if (!p || gmSize(page) < static_cast<uint32_t>(kPgFixedSize)) return;
            const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
            if (gmSize(page) < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) return;
            memcpy(&d, p.get() + kObHeaderSize + r->nameLen, sizeof d);
        }
        ShadowSpec shadow = d.shadow;
        prevShadow_ = shdSetCurrent(&shadow);
        lyrSwapState(&prevLayers_, &d.layers);
        on_ = true;
    }
    ~PageLayers()
    {
        if (!on_) return;
        LayerState page;
        lyrSwapState(&page, &prevLayers_);
        shdSetCurrent(&prevShadow_);
    }
    PageLayers(const PageLayers&) = delete;
    PageLayers& operator=(const PageLayers&) = delete;

private:
    bool on_ = false;
    ShadowSpec prevShadow_ = {};
    LayerState prevLayers_ = {};
};

// The text, cell, note and hot-area modes draw the selected object
// themselves, so the ordinary drawing leaves it out; an object that was
// hidden already stays hidden.
//
// The object of an open text edit is left out in every mode: the edit draws
// it, and the child edit window moves the page's own object into its window
// coordinates while it is still in the page list, so drawing it here would
// show it a second time at the page's top-left corner.
class HideModeSelection {
public:
    HideModeSelection(HWND view, int16_t mode)
    {
        switch (mode) {
        case 19: case 20: case 21: case 25: case 78: hide(&sel_, wsGetSelObj(view)); break;
        default: break;
        }
        GmHandle edited = txGetEditObj();
        if (edited != sel_) hide(&edit_, edited);
    }
    ~HideModeSelection()
    {
        if (sel_) obSetHiddenTree(sel_, false);
        if (edit_) obSetHiddenTree(edit_, false);
    }
    HideModeSelection(const HideModeSelection&) = delete;
    HideModeSelection& operator=(const HideModeSelection&) = delete;
private:
    static void hide(GmHandle* slot, GmHandle obj)
    {
        if (obj && !obIsHidden(obj)) {
            *slot = obj;
            obSetHiddenTree(obj, true);
        }
    }
    GmHandle sel_ = nullptr;
    GmHandle edit_ = nullptr;
};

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
            if (options & kViewGuides) framed = pgDrawGuides(dc, page) || framed;
            if (framed) drawBlackFrame(dc, pageRect);
        }
        {
            PageLayers layers(page);
            {
                HideModeSelection hideSel(view, mode);
                pgDrawContent(view, dc, form, page, index, &upd, false);
            }
            if (!report) {
                if (envGetHiliteHidden()) outlineHidden(dc, pgGetFirstObj(page), &upd);
                markFields(view, dc, &upd, page, mode);
                if (wsIsFieldView(view)) fpmPaint(view, dc, &upd);
            }
        }
        pgDrawNumber(dc, form, page, index);
        // The text mode and the edit mode draw the edited text themselves.
        if ((mode == 19 || mode == 20) && !report && txGetEditObj() && txGetEditWnd() == view) {
            const RECT pageUpd = {upd.left, upd.top, upd.right, upd.bottom};
            if (mode == 19) txmPaint(view, dc, &pageUpd);
            else txPaintEdit(view, dc, &pageUpd);
        }
        if (mode == kNoteMode && !report) {
            const RECT pageUpd = {upd.left, upd.top, upd.right, upd.bottom};
            notePaintEdit(view, dc, &pageUpd);
        }
        if (mode == kTbEditMode && !report) {
            const RECT pageUpd = {upd.left, upd.top, upd.right, upd.bottom};
            tbEditPaint(view, dc, &pageUpd);
        }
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
    // The edit mode's marks over the page: the selection's handles and the like.
    if (!wsIsReport(view)) edPaintModeFeedback(view, dc);
    // A crop region keeps its outline over the repainted page.
    const int16_t mode = wsGetMode(view);
    if (mode == kSelMode || mode == kCropMode) cropDrawOutline(view, dc);
    EndPaint(view, &ps);
    prnNotePaint(view);
}

void wsRepaint(HWND view)
{
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}
