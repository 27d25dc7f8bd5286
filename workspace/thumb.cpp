// Page thumbnails and the Panoramic View.
#include "workspace/thumb.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include "foundation/app.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "store/gw.h"
#include "workspace/pgcmd.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wsshared.h"

namespace {

// The page's extent by kind, page units.
PageRect extentOf(GmHandle page, int kind)
{
    // Starts from the whole page; a narrower rectangle replaces it only when it has positive width
    // and height, so a tiny page with large offsets still yields a usable extent.
    PageRect r = {0, 0, 0, 0};
    pgGetPageRect(page, &r);
    if (kind == 1) {
        RECT off = {360, 360, 360, 360};
        // The call may have altered the rectangle before failing, so the default of 360 units, a
        // quarter inch at 1440 per inch, is set again.
        if (!prnGetOffsetRect(&off)) off = RECT{360, 360, 360, 360};
        PageRect in = {r.left + off.left, r.top + off.top, r.right - off.left, r.bottom - off.top};
        if (in.right > in.left && in.bottom > in.top) r = in;
    } else if (kind == 2) {
        PageRect in;
        if (pgGetInnerRect(page, &in) && in.right > in.left && in.bottom > in.top) r = in;
    }
    return r;
}

// The page of an item's view, loaded for the drawing when it was not.
GmHandle pageOf(HWND view, int n, bool* loaded)
{
    *loaded = false;
    // The loaded flag tells the caller that this call brought the page in, so that it can unload
    // it after drawing.
    GmHandle form = wsGetForm(view);
    if (!form || n < 0 || n >= wsGetPageCount(view)) return nullptr;
    GmHandle page = pgdGetPage(frmGetPgd(form), n);
    if (!page) {
        page = wsGetPage(view, static_cast<int16_t>(n));
        *loaded = page != nullptr;
    }
    return page;
}

bool readItem(GmHandle items, int32_t index, ThumbItem* out)
{
    // The block must reach past the end of the item: index 2 needs 18 bytes. A negative index is
    // refused first, because the unsigned cast would turn it into a huge one.
    if (index < 0 || gmSize(items) < static_cast<uint32_t>(index + 1) * kThumbItemSize) return false;
    GmLock<ThumbItem> p(items);
    if (!p) return false;
    *out = p.get()[index];
    return true;
}
}  // namespace

int16_t thumbFitZoom(int32_t w, int32_t h, int32_t ppiX, int32_t ppiY, int32_t extW, int32_t extH)
{
    if (w <= 0 || h <= 0 || ppiX <= 0 || ppiY <= 0) return 0;
    // Page units are 1440 to the inch.
    double inW = extW / 1440.0, inH = extH / 1440.0;
    if (extW <= 0 || extH <= 0) {
        inW = 8.5;
        inH = 11.0;
    }
    // The tighter direction decides. A 144 x 128 pixel area at 96 ppi for an 8.5 x 11 in page
    // gives 17.6 % across and 12.1 % down, so the answer is 12.
    const double z = std::min(w / static_cast<double>(ppiX) / inW, h / static_cast<double>(ppiY) / inH) * 100.0;
    // The small addition keeps a result such as 99.9999999999 from dropping to 99.
    const double whole = std::floor(z + 1e-9);
    // The upper limit keeps the value within int16_t; the lower one means a tiny rectangle can get
    // a drawing larger than itself.
    return static_cast<int16_t>(std::max(1.0, std::min(whole, 32767.0)));
}

int thumbDrawPage(HWND view, HDC dc, GmHandle page, int index, const RECT* rect, bool frame, int extentKind)
{
    if (!dc || !page || !rect) return 0;
    const PageRect ext = extentOf(page, extentKind);
    const int32_t w = rect->right - rect->left, h = rect->bottom - rect->top;
    const int16_t zoom = thumbFitZoom(w, h, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY),
                                      ext.right - ext.left, ext.bottom - ext.top);
    if (zoom <= 0) return 0;
    // The mapping is changed for this drawing only. No return may come between this push and the
    // pop at the end, or the caller's scroll origin and zoom would stay replaced.
    dcPushMapping();
    dcSetScrollOrg(0, 0);
    dcSetZoomOnDC(dc, zoom);
    // With the viewport origin at zero, LPtoDP gives the extent's plain device position, which the
    // centring below subtracts.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    const int32_t dw = dcPageToDevCXOn(dc, ext.right - ext.left);
    POINT corner = {ext.left, ext.top};
    LPtoDP(dc, &corner, 1);
    POINT size = {ext.right, ext.bottom};
    LPtoDP(dc, &size, 1);
    const int32_t dh = size.y - corner.y;
    (void)dw;
    // Half of the spare width goes to the left, and corner.x is taken off so that an extent not
    // starting at page zero still lands in the rectangle. An extent 100 pixels wide in a 144 pixel
    // rectangle starts 22 pixels in.
    const int32_t ox = rect->left + (w - (size.x - corner.x)) / 2 - corner.x;
    const int32_t oy = rect->top + (h - dh) / 2 - corner.y;
    SetViewportOrgEx(dc, ox, oy, nullptr);
    const int r = pgDrawPage(view, dc, wsGetForm(view), page, index, nullptr, frame, true, appIsRuntime() != 0,
                             false);
    dcPopMapping();
    return r;
}

void thumbDrawCell(HWND grid, HDC dc, const RECT* cell, GmHandle items, int32_t index)
{
    ThumbItem it;
    // A cell whose view no longer has a state is left blank, since the item holds only a window
    // handle and a page index.
    if (!cell || !readItem(items, index, &it) || !wsGetState(it.view)) return;
    bool loaded = false;
    GmHandle page = pageOf(it.view, it.page, &loaded);
    if (!page) return;
    char name[128] = "";
    pgGetTitleBuf(page, name, sizeof name - 1);
    char title[160];
    // Page indexes count from 0, titles from 1.
    snprintf(title, sizeof title, "%d. %s", it.page + 1, name);
    RECT strip = {cell->left, cell->top, cell->right, cell->top + kThumbTitleH};
    // The grid's window long 0 holds the title font, as given to wsPanoramicView in value; zero
    // falls back to the stock GUI font.
    HFONT font = grid ? reinterpret_cast<HFONT>(GetWindowLongPtrA(grid, 0)) : nullptr;
    HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, title, -1, &strip, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    RECT pic = {cell->left + kThumbInset, cell->top + kThumbTitleH + kThumbInset, cell->right - kThumbInset,
                cell->bottom - kThumbInset};
    // thumbDrawPage leaves its own viewport origin on the DC, so the state is saved here for the
    // cells drawn next.
    const int saved = SaveDC(dc);
    thumbDrawPage(it.view, dc, page, it.page, &pic, true, 0);
    RestoreDC(dc, saved);
    // Only a page this call loaded is unloaded again, which keeps memory down for long forms; the
    // view's current page stays in any case.
    if (loaded && it.page != wsGetCurPageIndex(it.view)) frmUnloadPage(wsGetState(it.view), it.page);
}

GmHandle thumbBuildItems(HWND view, int32_t* count)
{
    if (count) *count = 0;
    const int n = wsGetPageCount(view);
    if (n <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n * kThumbItemSize);
    GmLock<ThumbItem> p(h);
    // When the block cannot be locked, the count stays 0, so callers must not take the item number
    // from the page count.
    if (!p) return h;
    for (int i = 0; i < n; ++i) p.get()[i] = ThumbItem{view, static_cast<int16_t>(i)};
    if (count) *count = n;
    return h;
}

void thumbPanoramicLayout(int32_t pages, int32_t workW, int32_t workH, int32_t* columns, int32_t* rows,
                          int32_t* cellW, int32_t* cellH)
{
    // Two to four columns and one to three rows: 1 page gives 2 x 1, 7 pages 4 x 2, and 20 pages 4
    // x 3, with the remaining pages outside the first window.
    int32_t c = pages <= 2 ? 2 : std::min<int32_t>(pages, 4);
    int32_t r = std::max<int32_t>(1, std::min<int32_t>((pages + c - 1) / c, 3));
    int32_t w = *cellW, h = *cellH;
    // Each pass that does not fit drops the third row or fourth column if that direction is too
    // large, and also shrinks the cell by 20. The loop ends once a side is 20 or less, even if the
    // window still does not fit.
    for (int guard = 0; guard < 200; ++guard) {
        SIZE s;
        gwCalcWindowSize(c, r, w, h, &s);
        if (s.cx < workW && s.cy < workH) break;
        if (s.cy >= workH && r == 3) r = 2;
        if (s.cx >= workW && c == 4) c = 3;
        if (w <= 20 || h <= 20) break;
        w -= 20;
        h -= 20;
    }
    *columns = c;
    *rows = r;
    *cellW = w;
    *cellH = h;
}

HWND wsPanoramicView(HWND view, LONG_PTR value, int16_t kind)
{
    if (!wsGetState(view)) return nullptr;
    // One Panoramic View per page view: an open one is answered as it is, and value and kind are
    // ignored.
    if (HWND open = wsGetPanoramicWnd(view)) return open;
    wsPackFormHeader(view);
    int32_t count = 0;
    GmHandle items = thumbBuildItems(view, &count);
    if (!items) return nullptr;
    GmHandle data = gwNew(view, kGwApplyAfterMove, kind);
    if (!data) {
        // The items have not been handed to the grid data yet, so they are freed here.
        gmFree(items);
        return nullptr;
    }
    int32_t cellW = 160, cellH = 160;
    if (gwCellSizeSet()) gwGetDefaultCellSize(&cellW, &cellH);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int32_t cols = 0, rows = 0;
    thumbPanoramicLayout(count, work.right - work.left, work.bottom - work.top, &cols, &rows, &cellW, &cellH);
    gwSetCallbacks(data, noPaint, noPaint, thumbDrawCell);
    gwSetItems(data, items, count, kThumbItemSize, wsGetCurPageIndex(view));
    gwSetCellBounds(data, cellW, cellH, 64, 1024);
    gwSetCommands(data, kThumbCmdChosen, kThumbCmdClosed, kThumbCmdReorder);
    SIZE s;
    gwCalcWindowSize(cols, rows, cellW, cellH, &s);
    RECT vr;
    GetWindowRect(view, &vr);
    RECT r = {vr.left, vr.top, vr.left + s.cx, vr.top + s.cy};
    // Right and bottom are corrected before left and top, so a window larger than the work area
    // keeps its upper left corner on screen.
    if (r.right > work.right) OffsetRect(&r, work.right - r.right, 0);
    if (r.bottom > work.bottom) OffsetRect(&r, 0, work.bottom - r.bottom);
    if (r.left < work.left) OffsetRect(&r, work.left - r.left, 0);
    if (r.top < work.top) OffsetRect(&r, 0, work.top - r.top);
    char name[MAX_PATH] = "";
    wsGetFileName(view, name);
    HWND grid = gwCreate(view, &r, name, true, value, data);
    // Registering the grid is what makes thumbPassesCommand hold back other commands, until
    // wsPanoramicClosed clears it.
    if (grid) wsSetPanoramicWnd(view, grid);
    return grid;
}

int thumbOnChoose(HWND view, GmHandle result)
{
    int posted = 0;
    if (gwIsResult(result) && gmSize(result) >= kGwResultSize) {
        GmLock<GwResult> r(result);
        ThumbItem it;
        // readItem also turns down a selection of -1, so a result without a chosen cell posts
        // nothing.
        if (r && readItem(r->elements, r->selected, &it) && it.page != wsGetCurPageIndex(view)) {
            // The page goes through uint16_t so that the index is not sign-extended in the message
            // parameter.
            PostMessageA(view, WM_COMMAND, kWsCmdShowPage, static_cast<LPARAM>(static_cast<uint16_t>(it.page)));
            posted = 1;
        }
    }
    // The lock ended with the block above; the result is freed whether or not a page was posted.
    gwFreeResult(result);
    return posted;
}

void wsPanoramicClosed(HWND view) { wsSetPanoramicWnd(view, nullptr); }

bool thumbPassesCommand(HWND view, int command)
{
    if (command == kThumbCmdChosen || command == kThumbCmdClosed || command == kThumbCmdReorder) return true;
    return !view || !wsGetPanoramicWnd(view);
}

// Works in three steps: collect the grid's order, complete it to a full permutation of the form's
// pages, then reorder and refill the grid.
int thumbOnReorder(HWND view, GmHandle result)
{
    GmHandle ws = wsGetState(view);
    if (!gwIsResult(result)) return 0;
    if (!ws || gmSize(result) < kGwResultSize) {
        gwFreeResult(result);
        return 0;
    }
    std::vector<int16_t> order;
    HWND grid = nullptr;
    {
        GmLock<GwResult> r(result);
        grid = r ? r->grid : nullptr;
        const int32_t n = r ? r->count : 0;
        for (int32_t i = 0; i < n; ++i) {
            ThumbItem it;
            if (!readItem(r->elements, i, &it)) break;
            if (it.view != view) {
                // A page dragged in from another view is copied into this form.
                GmHandle other = wsGetState(it.view);
                GmHandle entry = other ? wsCopyPageOut(other, it.page) : nullptr;
                const int at = entry ? wsAppendEntry(ws, entry) : -1;
                gmFree(entry);
                // A foreign page that could not be copied is left out; the rest of the order still
                // applies.
                if (at < 0) continue;
                // From here on the item stands for the copy, under its new index in this form.
                it = ThumbItem{view, static_cast<int16_t>(at)};
            }
            order.push_back(it.page);
        }
    }
    gwFreeResult(result);
    // Pages the list does not name (deleted in the grid) keep their place at
    // the end, so no page is lost.
    const int count = wsGetPageCount(view);
    // The count is read after the copies were appended, so they are included. With four pages and
    // a grid order of 2, 0, 2, the duplicate is skipped and the whole order becomes 2, 0, 1, 3.
    std::vector<bool> seen(static_cast<size_t>(std::max(count, 0)), false);
    std::vector<int16_t> whole;
    for (int16_t p : order)
        if (p >= 0 && p < count && !seen[static_cast<size_t>(p)]) {
            seen[static_cast<size_t>(p)] = true;
            whole.push_back(p);
        }
    for (int i = 0; i < count; ++i)
        if (!seen[static_cast<size_t>(i)]) whole.push_back(static_cast<int16_t>(i));
    // The running mode and the selected object are dropped before the pages move.
    wsEndMode(view, 1);
    wsSetSelObj(view, nullptr);
    wsPackFormHeader(view);
    const int done = pgReorder(view, whole.data(), static_cast<int>(whole.size()));
    if (done) {
        PostMessageA(view, WM_COMMAND, kWsCmdShowPage, static_cast<LPARAM>(static_cast<uint16_t>(wsGetCurPageIndex(view))));
        PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
        InvalidateRect(view, nullptr, TRUE);
        wsSetModified(view);
        wsUpdateTitle(view);
    }
    // The grid is refilled even when the reorder failed, because its items may still name foreign
    // pages or old indexes.
    if (grid && IsWindow(grid)) {
        int32_t n = 0;
        GmHandle items = thumbBuildItems(view, &n);
        gwReplaceItems(grid, items, n);
        InvalidateRect(grid, nullptr, TRUE);
    }
    return done;
}
