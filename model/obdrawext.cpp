// Drawing objects into a device rectangle and repeatedly, the placeholder
// drawings, and invalidation.
#include "model/obdraw.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "model/objtree.h"
#include "model/obkind.h"
#include "foundation/bmp.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include <cstring>

namespace {
// Read by obInvalidateEx alone; a direct call of obGrowByCaptions works whatever the switch says.
bool g_captions = false;
// Held as a copy, so the struct passed to obSetCaptionHooks need not outlive the call. Captions
// are measured only when both functions are set.
ObCaptionHooks g_captionHooks = {};

// Keeps the sign, since a negative viewport extent flips an axis, and never returns 0, which would
// leave no usable scale. An extent of -600 at 0.25 gives -150, while 2 at 0.1 would round to 0 and
// gives 1.
int32_t scaledExtent(int32_t v, double s)
{
    int32_t n = geoRound(v * s);
    if (v >= 0) return n < 1 ? 1 : n;
    return n > -1 ? -1 : n;
}

// Places the object's top-left corner at (x, y) without moving the objects
// that follow it, then draws it.
void drawAt(HDC dc, GmHandle h, int64_t x, int64_t y)
{
    // Read anew for each copy, because the previous copy left the object moved: from left edge 130
    // to x = 200 the shift is 70.
    PageRect r;
    obGetRect(h, &r);
    obOffsetAlone(h, static_cast<int32_t>(x - r.left), static_cast<int32_t>(y - r.top));
    obDraw(dc, h);
}

// The height must be above 0 or the loop never ends; obDrawTiled checks this. The last copy may
// pass the lower edge: from 0 to 100 with height 40, copies start at 0, 40 and 80. The 64-bit
// counter cannot wrap near the int32 limit.
void drawColumn(HDC dc, GmHandle h, int64_t x, const PageRect& rect, int32_t height)
{
    for (int64_t y = rect.top; y < rect.bottom; y += height) drawAt(dc, h, x, y);
}

void drawRow(HDC dc, GmHandle h, int64_t y, const PageRect& rect, int32_t width)
{
    for (int64_t x = rect.left; x < rect.right; x += width) drawAt(dc, h, x, y);
}

void growByCaption(HWND window, ObjRec* r, PageRect* rect)
{
    if (!g_captionHooks.inset || !g_captionHooks.layout) return;
    // Where the caption's layout flags lie in the type data, which differs for the counter; other
    // types have no caption to add.
    int32_t flagsAt;
    switch (r->type) {
    case kObtEntry: case kObtListField: case kObtEquationField: flagsAt = 0; break;
    case kObtCounter: flagsAt = 8; break;
    default: return;
    }
    if (r->nameLen == 0) return;
    char name[kObMaxNameLen];
    memcpy(name, reinterpret_cast<const char*>(r) + kObHeaderSize, r->nameLen);
    name[kObMaxNameLen - 1] = 0;
    if (!name[0]) return;
    PageRect caption;
    obGetRectLocked(r, &caption);
    g_captionHooks.inset(&caption);
    HDC dc = dcGetPage(window);
    if (!dc) return;
    g_captionHooks.layout(dc, &caption, name, obDataI16(r, flagsAt));
    ReleaseDC(window, dc);
    // An empty rectangle has no area to keep, so the caption replaces it instead of being united
    // with it.
    if (rcIsEmpty(rect))
        *rect = caption;
    else
        rcUnion(rect, rect, &caption);
}

void growTree(HWND window, GmHandle h, PageRect* rect, int depth)
{
    if (depth >= kObMaxTreeDepth) return;
    // Together with the depth limit this bounds the walk, so links that form a loop cannot hold it
    // forever.
    int32_t guard = 0;
    for (GmHandle s = h; s && guard < 65536; ++guard) {
        // The links are copied and the lock dropped before going deeper, so no record stays locked
        // during the recursion.
        GmHandle child, attached, next;
        {
            GmLock<ObjRec> r(s);
            if (!r) return;
            child = r->firstChild;
            attached = r->attached;
            next = r->nextSibling;
        }
        if (child) growTree(window, child, rect, depth + 1);
        if (attached) growTree(window, attached, rect, depth + 1);
        {
            GmLock<ObjRec> r(s);
            growByCaption(window, r.get(), rect);
        }
        s = next;
    }
}
}  // namespace

// Passing null clears both hooks, after which captions add nothing.
void obSetCaptionHooks(const ObCaptionHooks* hooks) { g_captionHooks = hooks ? *hooks : ObCaptionHooks{}; }

void obDrawInRect(HDC dc, GmHandle h, const RECT* device, int16_t fit)
{
    if (!dc || !h) return;
    // Without fitting, the object is drawn at its own place under the current mapping.
    if (!fit || !device) {
        obDraw(dc, h);
        return;
    }
    int32_t pw = dcDevToPageCX(device->right - device->left);
    int32_t ph = dcDevToPageCY(device->bottom - device->top);
    PageRect ext;
    obGetExtents(h, &ext);
    int32_t ew = ext.right - ext.left, eh = ext.bottom - ext.top;
    // The smaller ratio wins so that both sides fit: 300 by 300 available for 600 by 400 gives 0.5
    // and 0.75, so 0.5 is used. An extent of 0 counts as 1.0 to avoid a division by zero.
    double sx = ew ? static_cast<double>(pw) / ew : 1.0;
    double sy = eh ? static_cast<double>(ph) / eh : 1.0;
    double s = sx < sy ? sx : sy;
    // Small objects are centred at their own size and not enlarged.
    if (s > 1.0) s = 1.0;

    SIZE oldExt;
    GetViewportExtEx(dc, &oldExt);
    // The extents must be set before LPtoDP below, whose result depends on them.
    SetViewportExtEx(dc, scaledExtent(oldExt.cx, s), scaledExtent(oldExt.cy, s), nullptr);
    // Where the extents' centre lands with the origin at 0, then the origin
    // that puts it on the rectangle's centre.
    POINT oldOrg;
    SetViewportOrgEx(dc, 0, 0, &oldOrg);
    POINT c = {static_cast<LONG>((static_cast<int64_t>(ext.left) + ext.right) / 2),
               static_cast<LONG>((static_cast<int64_t>(ext.top) + ext.bottom) / 2)};
    LPtoDP(dc, &c, 1);
    // If the centre lands at 220 with origin 0 and the rectangle runs from 100 to 300, the origin
    // becomes 200 - 220 = -20.
    SetViewportOrgEx(dc, (device->left + device->right) / 2 - c.x,
                     (device->top + device->bottom) / 2 - c.y, nullptr);
    obDraw(dc, h);
    // Extent and origin both go back, so later drawing in this context keeps its mapping.
    SetViewportExtEx(dc, oldExt.cx, oldExt.cy, nullptr);
    SetViewportOrgEx(dc, oldOrg.x, oldOrg.y, nullptr);
}

void obDrawTiled(HDC dc, GmHandle h, const PageRect* rect, uint16_t flags)
{
    if (!dc || !h || !rect) return;
    // Drawing copies moves the object itself, so its place is noted here for the return at the
    // end.
    PageRect home;
    obGetRect(h, &home);
    int32_t w = obGetWidth(h), ht = obGetHeight(h);
    // Copies advance by the object's size; without one they would never
    // reach the edge.
    if (w <= 0 || ht <= 0) return;
    auto tiled = obKindSlot(obGetType(h), &ObKindOps::drawTiled);
    bool bitmap = obGetType(h) == kObtBitmap && tiled;
    const PageRect& r = *rect;
    // Centres one copy: for 0 to 100 and width 40 the left edge is 50 - 20 = 30.
    int64_t midX = (static_cast<int64_t>(r.left) + r.right) / 2 - w / 2;
    int64_t midY = (static_cast<int64_t>(r.top) + r.bottom) / 2 - ht / 2;
    // Flags of 0 fill the whole rectangle; otherwise each bit adds a column, a row or the single
    // copy, and bits can be combined. Filling 100 by 100 with objects of 40 by 40 takes three rows
    // of three copies.
    if (flags == 0) {
        if (bitmap) {
            tiled(dc, h, rect, 0);
        } else {
            for (int64_t y = r.top; y < r.bottom; y += ht) drawRow(dc, h, y, r, w);
        }
    } else {
        const struct { uint16_t bit; bool column; int64_t at; } strips[] = {
            {0x1, true, r.left}, {0x10, true, midX}, {0x2, true, static_cast<int64_t>(r.right) - w},
        };
        // Bitmaps hand the whole strip to their own tiling operation; other types are drawn copy
        // by copy.
        for (const auto& st : strips) {
            if (!(flags & st.bit)) continue;
            if (bitmap) {
                PageRect col = {static_cast<int32_t>(st.at), r.top, static_cast<int32_t>(st.at + w), r.bottom};
                tiled(dc, h, &col, 1);
            } else {
                drawColumn(dc, h, st.at, r, ht);
            }
        }
        if (flags & 0x40) {
            // Starts from the original rectangle, so the single copy is aligned by the object's
            // own size.
            PageRect one = home;
            rcAlignTo(&one, rect, 9);
            drawAt(dc, h, one.left, one.top);
        }
        const struct { uint16_t bit; int64_t at; } rows[] = {
            {0x4, r.top}, {0x20, midY}, {0x8, static_cast<int64_t>(r.bottom) - ht},
        };
        for (const auto& row : rows) {
            if (!(flags & row.bit)) continue;
            if (bitmap) {
                PageRect band = {r.left, static_cast<int32_t>(row.at), r.right, static_cast<int32_t>(row.at + ht)};
                tiled(dc, h, &band, 2);
            } else {
                drawRow(dc, h, row.at, r, w);
            }
        }
    }
    PageRect now;
    // The shift is measured from wherever the last copy ended, and is 0 when nothing moved.
    obGetRect(h, &now);
    obOffsetAlone(h, home.left - now.left, home.top - now.top);
}

void obDrawMissingBmp(HINSTANCE inst, HDC dc, const PageRect* rect)
{
    if (!dc || !rect) return;
    {
        ObGdiOwn pen(CreatePen(PS_DOT, 0, RGB(0x80, 0x80, 0x80)));
        ObGdiSelect p(dc, pen.get());
        ObGdiSelect b(dc, GetStockObject(WHITE_BRUSH));
        drwRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    }
    // Without an instance the resource is looked for in the running program's own module.
    HBITMAP bitmap = LoadBitmapA(inst ? inst : GetModuleHandleA(nullptr), "missingbmp");
    if (!bitmap) return;
    int32_t pw = 0, ph = 0, bw = 0, bh = 0;
    // The page size sets the target area and the pixel size the source area; StretchBlt converts
    // between them.
    bmpGetPageSize(bitmap, &pw, &ph);
    bmpGetSize(bitmap, &bw, &bh);
    PageRect t = {0, 0, pw, ph};
    rcAlignTo(&t, rect, 9);
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        StretchBlt(dc, t.left, t.top, pw, ph, mem, 0, 0, bw, bh, SRCCOPY);
        // The bitmap has to leave the memory context before DeleteObject, which fails on a
        // selected bitmap.
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(bitmap);
}

// Returns 1 when an outline was drawn and 0 otherwise, including for types not handled here.
int obDrawDragOutlineOther(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r || !dc) return 0;
    switch (r->type) {
    case kObtBrushLine: {
        auto outline = obKindSlot(r->type, &ObKindOps::drawDragOutline);
        if (!outline || !outline(dc, r.get())) return 0;
        return 1;
    }
    case kObtMetaPict: {
        ObDrawState saved;
        obBeginDraw(dc, r.get(), &saved);
        PageRect rect;
        obGetRectLocked(r.get(), &rect);
        drwFrame(dc, &rect);
        obEndDraw(dc, &saved);
        return 1;
    }
    default:
        return 0;
    }
}

void obDrawUnknown(HDC dc, GmHandle h)
{
    if (!dc || !obIsWellFormed(h)) return;
    PageRect rect;
    obGetRect(h, &rect);
    if (rcIsEmpty(&rect)) return;
    {
        ObGdiOwn pen(CreatePen(PS_DASH, 0, RGB(0x90, 0x90, 0x90)));
        ObGdiSelect p(dc, pen.get());
        ObGdiSelect b(dc, GetStockObject(HOLLOW_BRUSH));
        drwRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    }
    // Keeps the text from painting a background box; the former mode is put back afterwards.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    txtOutAligned(dc, &rect, "??", 2, 1 | 8);
    SetBkMode(dc, oldMode);
}

void obSetInvalidateCaptions(bool on) { g_captions = on; }

void obInvalidateEx(HWND window, GmHandle h, bool erase)
{
    if (!h) return;
    PageRect rect;
    obGetDispRect(h, &rect);
    if (g_captions) obGrowByCaptions(window, h, &rect);
    wndInvalidatePage(window, &rect, erase ? 1 : 0);
}

void obInvalidate(HWND window, GmHandle h) { obInvalidateEx(window, h, true); }

void obRedraw(HWND window, GmHandle h)
{
    obInvalidate(window, h);
    // UpdateWindow makes the window paint at once instead of waiting for the message queue.
    if (window) UpdateWindow(window);
}

void obInvalidateList(HWND window, GmHandle first, bool erase)
{
    for (GmHandle s = first; s; s = obGetNext(s)) obInvalidateEx(window, s, erase);
}

// Includes the siblings after the object, so the rectangle can grow by captions outside the
// object's own tree.
void obGrowByCaptions(HWND window, GmHandle h, PageRect* rect)
{
    if (!h || !rect) return;
    // The object's own first-child, next-sibling and attached trees, then
    // the object itself.
    GmHandle child, attached, next;
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        child = r->firstChild;
        attached = r->attached;
        next = r->nextSibling;
    }
    // Children and attached objects start one level down, siblings at the object's own level, so
    // the depth limit counts from the object.
    if (child) growTree(window, child, rect, 1);
    if (next) growTree(window, next, rect, 0);
    if (attached) growTree(window, attached, rect, 1);
    GmLock<ObjRec> r(h);
    growByCaption(window, r.get(), rect);
}
