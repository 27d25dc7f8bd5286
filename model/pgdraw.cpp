// Page drawing: the page's shadow, layers, colour, base page, objects and
// number, in that order.
#include "model/pgdraw.h"
#include <cstdio>
#include <cstring>
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/pal.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "model/shadow.h"

namespace {
// Paints a page on a device context in layers, from the background up to the page number. The
// routines for the page, its base page and its content hold scope guards that make one page's
// shadow, layers and palette current and bring back the earlier ones on exit, so a base page can
// be drawn in the middle of another page. A number is formatted, measured in its own font and then
// placed, by the same steps for drawing and for measuring. Two hooks kept in globals let a fill-in
// engine hold back a printed form and add values on top.
PgPrintsFormFn g_printsForm = nullptr;
PgDrawValuesFn g_drawValues = nullptr;

bool hookPrintsForm(HWND window, GmHandle form) { return !g_printsForm || g_printsForm(window, form); }

void hookDrawValues(HWND window, HDC dc, GmHandle page, int index)
{
    if (g_drawValues) g_drawValues(window, dc, page, index);
}

const int32_t kNumberGap = 280;   // 14 points
const uint32_t kObMirrorFlag = 0x80000;

// The page's own drawing state made current for the guard's lifetime.
class PageState {
public:
    // The page data follows a name of variable length, so the size is checked twice: once before
    // nameLen may be read, and again with nameLen added. If either check fails, on_ stays false
    // and the destructor leaves the current state alone.
    explicit PageState(GmHandle page)
    {
        GmLock<unsigned char> p(page);
        if (!p || gmSize(page) < static_cast<uint32_t>(kPgFixedSize)) return;
        const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
        if (gmSize(page) < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) return;
        PageData d;
        memcpy(&d, p.get() + kObHeaderSize + r->nameLen, sizeof d);
        ShadowSpec shadow = d.shadow;
        prevShadow_ = shdSetCurrent(&shadow);
        lyrSwapState(&prevLayers_, &d.layers);
        on_ = true;
    }
    ~PageState()
    {
        if (!on_) return;
        LayerState page;
        // Layers go back before the shadow, the reverse of the constructor. The state swapped out
        // here lands in a local and is dropped, so it is not written back to the page.
        lyrSwapState(&page, &prevLayers_);
        shdSetCurrent(&prevShadow_);
    }
    PageState(const PageState&) = delete;
    PageState& operator=(const PageState&) = delete;
    bool ok() const { return on_; }

private:
    bool on_ = false;
    ShadowSpec prevShadow_ = {};
    LayerState prevLayers_ = {};
};

// The page's palette selected and realised for the guard's lifetime.
class PagePalette {
public:
    PagePalette(HDC dc, GmHandle page) : dc_(dc)
    {
        GmHandle block = nullptr;
        {
            GmLock<unsigned char> p(page);
            if (!p || gmSize(page) < static_cast<uint32_t>(kPgFixedSize)) return;
            const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
            if (gmSize(page) < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) return;
            memcpy(&block, p.get() + kObHeaderSize + r->nameLen + offsetof(PageData, palette), sizeof block);
        }
        // The page lock has ended by now; just the palette handle was copied out. Without a
        // palette pal_ stays null and the destructor does nothing.
        if (!block || !(pal_ = palCreateGdiPalette(block))) return;
        prev_ = SelectPalette(dc_, pal_, FALSE);
        RealizePalette(dc_);
    }
    ~PagePalette()
    {
        if (!pal_) return;
        // The earlier palette must be selected back first, because a GDI palette may not be
        // deleted while a device context still holds it.
        SelectPalette(dc_, prev_, FALSE);
        RealizePalette(dc_);
        DeleteObject(pal_);
    }
    PagePalette(const PagePalette&) = delete;
    PagePalette& operator=(const PagePalette&) = delete;
private:
    HDC dc_;
    HPALETTE pal_ = nullptr;
    HPALETTE prev_ = nullptr;
};

// Printing mode for the guard's lifetime.
class PrintMode {
public:
    explicit PrintMode(bool printing) : on_(printing), prev_(obGetNoPrintMode())
    {
        // When printing is false the mode is left as found, not switched off, so a guard nested
        // inside a printing one cannot end it.
        if (on_) obSetNoPrintMode(true);
    }
    ~PrintMode()
    {
        if (on_) obSetNoPrintMode(prev_);
    }
    PrintMode(const PrintMode&) = delete;
    PrintMode& operator=(const PrintMode&) = delete;
private:
    bool on_;
    bool prev_;
};

// Moves the flagged top-level objects to their mirror positions about the
// page's right edge; doing it twice puts them back.
bool mirrorFlagged(GmHandle first, int32_t right)
{
    bool any = false;
    for (GmHandle s = first; s; s = obGetNext(s)) {
        GmLock<ObjRec> r(s);
        if (!r || !(r->flags & kObMirrorFlag)) continue;
        // The record itself is changed, not a copy. With right = 12240, a cx of 3000 becomes 9240,
        // and a second pass gives 12240 - 9240 = 3000 again.
        r->cx = right - r->cx;
        any = true;
    }
    return any;
}
}  // namespace

// Null takes a hook away: without the first a form counts as printed, and without the second no
// values are drawn.
void pgSetFillInHooks(PgPrintsFormFn printsForm, PgDrawValuesFn drawValues)
{
    g_printsForm = printsForm;
    g_drawValues = drawValues;
}

void pgGetPageRect(GmHandle page, PageRect* out)
{
    if (!out) return;
    *out = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(page);
    if (!r || gmSize(page) < static_cast<uint32_t>(kObHeaderSize)) return;
    out->right = r->width;
    out->bottom = r->height;
}

void obDrawAttached(HDC dc, GmHandle obj)
{
    if (GmHandle attached = obGetAttached(obj)) obDraw(dc, attached);
}

void pgDrawFrame(HDC dc, GmHandle page)
{
    PageRect r;
    pgGetPageRect(page, &r);
    // The null brush leaves the inside of the frame unpainted, which matters because pgDrawPage
    // has already laid the background there.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    drwFrame(dc, &r);
    SelectObject(dc, oldBrush);
}

int pgDrawBasePage(HWND window, HDC dc, GmHandle form, const PageRect* update, GmHandle page,
                   int index, bool fillHook, bool printing)
{
    GmHandle base = frmGetBasePage(form);
    if (!base) return 0;
    // The hook is asked just for printed fill-in output; on screen the base page is drawn whatever
    // the engine would answer.
    if (fillHook && printing && !hookPrintsForm(window, form)) return 0;
    PageState state(base);
    PagePalette palette(dc, base);
    PrintMode mode(printing);
    obDrawAttached(dc, base);
    PageRect drawn;
    // The mirror axis is the right edge of the page being drawn, which may be wider or narrower
    // than the base page.
    pgGetPageRect(page ? page : base, &drawn);
    GmHandle first = pgGetFirstObj(base);
    bool mirrored = frmIsAlternatePage(form, index) && mirrorFlagged(first, drawn.right);
    obDrawList(window, dc, first, update);
    // The base page's records were moved for this drawing, so they must be moved back before
    // returning, or the next page would start from mirrored positions. When nothing was flagged,
    // no second pass is needed.
    if (mirrored) mirrorFlagged(first, drawn.right);
    return 1;
}

void pgFormatNumber(char* out, int number, int format)
{
    if (!out) return;
    out[0] = 0;
    if (format == 2 || format == 3) return;
    if ((format == 4 || format == 5) && number > 0) {
        char rev[16];
        int n = 0;
        // Letters count from 1 with no zero digit, hence v - 1 in both places. 28 gives 27 % 26 =
        // 1, 'b', then v = 27 / 26 = 1 gives 'a'; the reversed text is "ab". 26 stops after one
        // step at 'z'.
        for (int v = number; v > 0 && n < 15; v = (v - 1) / 26)
            rev[n++] = static_cast<char>((format == 4 ? 'a' : 'A') + (v - 1) % 26);
        for (int i = 0; i < n; ++i) out[i] = rev[n - 1 - i];
        out[n] = 0;
        return;
    }
    // Letter formats also end here for zero and negative numbers, which have no letter form. The
    // longest int takes 11 characters and a NUL, so 16 bytes suffice.
    snprintf(out, 16, "%d", number);
}

bool pgPlaceNumber(GmHandle page, const PageNumbering& numbering, int index, int32_t w, int32_t h,
                   PageRect* out)
{
    if (!out || numbering.location == 0) return false;
    PageRect p, in;
    pgGetPrintableRect(page, &p);
    pgGetInnerRect(page, &in);
    // A top number rests on the inner rectangle, but starts no more than kNumberGap below the
    // printable top. With p.top = 360, in.top = 1440 and h = 240, top is first 1200 and is then
    // pulled up to 640.
    int32_t top = in.top - h;
    if (top < p.top) top = p.top;
    if (top > p.top + kNumberGap) top = p.top + kNumberGap;
    if (top < p.top) top = p.top;
    // The bottom edge mirrors this: it starts at the inner bottom and is pushed down to within
    // kNumberGap of the printable bottom. Printable 15480 and inner 14400 give 15200.
    int32_t bottom = p.bottom < in.bottom ? p.bottom : in.bottom;
    if (bottom < p.bottom - kNumberGap) bottom = p.bottom - kNumberGap;
    if (bottom > p.bottom) bottom = p.bottom;
    PageRect r;
    if (numbering.location == 1) {
        r.top = top;
        r.bottom = top + h;
    } else {
        r.top = bottom - h;
        r.bottom = bottom;
    }
    // The side follows index, not the printed number. With a start of 1, index 0 prints "1" yet
    // counts as even, so alignment 4 puts it on the right.
    bool odd = index % 2 != 0;
    bool left;
    switch (numbering.alignment) {
    case 2: left = true; break;
    case 3: left = false; break;
    case 4: left = odd; break;
    case 5: left = !odd; break;
    default:
        r.left = in.left + (in.right - in.left - w) / 2;
        r.right = r.left + w;
        *out = r;
        return true;
    }
    r.left = left ? in.left : in.right - w;
    r.right = r.left + w;
    *out = r;
    return true;
}

void pgDrawNumber(HDC dc, GmHandle form, GmHandle page, int index)
{
    PageNumbering numbering;
    if (!frmGetPageNumbering(form, &numbering) || numbering.location == 0) return;
    if (frmGetPageCount(form) == 1 && (numbering.flags & 1)) return;
    char text[16];
    pgFormatNumber(text, index + numbering.start, numbering.format & 0xFF);
    if (!text[0]) return;
    LOGFONTA lf;
    memcpy(&lf, numbering.font, sizeof lf);
    // The stored face name may fill its whole field, so the last byte is forced to NUL before the
    // font is created.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT font = fntCreate(&lf);
    int saved = SaveDC(dc);
    if (font) SelectObject(dc, font);
    SIZE size = {0, 0};
    int n = static_cast<int>(strlen(text));
    GetTextExtentPoint32A(dc, text, n, &size);
    PageRect box;
    if (pgPlaceNumber(page, numbering, index, size.cx, size.cy, &box)) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        // The box is worked out from its top left corner, so the text alignment must match
        // whatever the caller had set.
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        drwTextOut(dc, box.left, box.top, text, n);
    }
    // Restoring deselects the font, which has to happen before it is deleted; it also brings back
    // the caller's colour, background mode and alignment.
    RestoreDC(dc, saved);
    if (font) DeleteObject(font);
}

bool pgNumberRect(HWND window, HDC dc, GmHandle form, GmHandle page, int index, PageRect* out)
{
    if (!out) return false;
    *out = PageRect{0, 0, 0, 0};
    PageNumbering numbering;
    if (!frmGetPageNumbering(form, &numbering) || numbering.location == 0) return false;
    if (frmGetPageCount(form) == 1 && (numbering.flags & 1)) return false;
    char text[16];
    pgFormatNumber(text, index + numbering.start, numbering.format & 0xFF);
    // A device context fetched here is released here; one passed in stays with the caller, with
    // its state restored.
    HDC own = dc ? nullptr : dcGetPage(window);
    HDC use = dc ? dc : own;
    if (!use) return false;
    LOGFONTA lf;
    memcpy(&lf, numbering.font, sizeof lf);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    HFONT font = fntCreate(&lf);
    int saved = SaveDC(use);
    if (font) SelectObject(use, font);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(use, text, static_cast<int>(strlen(text)), &size);
    RestoreDC(use, saved);
    if (font) DeleteObject(font);
    if (own) ReleaseDC(window, own);
    return pgPlaceNumber(page, numbering, index, size.cx, size.cy, out);
}

int pgDrawPage(HWND window, HDC dc, GmHandle form, GmHandle page, int index,
               const PageRect* update, bool drawFrame, bool drawNumber, bool fillHook,
               bool printing)
{
    if (!page || !dc) return 1;
    // A refusal skips everything from the background to the number, but the values hook further
    // down still runs, under the same guards.
    bool drawn = !(fillHook && printing) || hookPrintsForm(window, form);
    PageState state(page);
    PagePalette palette(dc, page);
    {
        PrintMode mode(printing);
        if (drawn) {
            if (!printing || frmPrintsBackground(form)) pgDrawBkImage(window, dc, page, printing);
            if (drawFrame) pgDrawFrame(dc, page);
            // The base page puts up and takes down its own guards, so this page's state is current
            // again when its own objects follow.
            if (frmGetBasePage(form) && frmGetBasePage(form) != page && pgUsesBasePage(page))
                pgDrawBasePage(window, dc, form, update, page, index, fillHook, printing);
            obDrawAttached(dc, page);
            obDrawList(window, dc, pgGetFirstObj(page), update);
            if (drawNumber) pgDrawNumber(dc, form, page, index);
        }
        if (fillHook) hookDrawValues(window, dc, page, index);
    }
    return 1;
}

int pgDrawPageSimple(HWND window, HDC dc, GmHandle form, GmHandle page, int index,
                     const PageRect* update, bool drawFrame, bool printing)
{
    return pgDrawPage(window, dc, form, page, index, update, drawFrame, true, false, printing);
}

int pgDrawContent(HWND window, HDC dc, GmHandle form, GmHandle page, int index, const PageRect* update,
                  bool drawNumber)
{
    if (!page || !dc) return 0;
    // The base page is drawn before this page's guards go up, with hooks and printing off. Unlike
    // pgDrawPage, this routine answers 0 for a missing page or device context.
    if (frmGetBasePage(form) && frmGetBasePage(form) != page && pgUsesBasePage(page))
        pgDrawBasePage(window, dc, form, update, page, index, false, false);
    PageState state(page);
    PagePalette palette(dc, page);
    obDrawAttached(dc, page);
    obDrawList(window, dc, pgGetFirstObj(page), update);
    if (drawNumber) pgDrawNumber(dc, form, page, index);
    return 1;
}
