// Frames, marks, highlights and repainting of input boxes, and the
// dispatch that draws each box's value.
#include "fillin/ibdraw.h"
#include "fillin/fisaccess.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibcheck.h"
#include "fillin/ibbuild.h"
#include "fillin/ibcaption.h"
#include "fillin/ibdrawval.h"
#include "fillin/ibref.h"
#include "fillin/ibvalue.h"
#include "foundation/map.h"
#include "foundation/txt.h"
#include "foundation/valtext.h"
#include "graphics/fldframe.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include <cstring>
#include <vector>
#include "model/obpack.h"
#include "richtext/txbullet.h"
#include "richtext/txmeasure.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Paints the input boxes of a page and works out which area to repaint when they change.
// ibDrawBoxes picks the drawing by the kind of box, and the page functions draw the references
// after it. An invalidation goes straight to the window or, between ibBeginJoinedRepaint and the
// matching end, is gathered in g_joined and sent as one rectangle. Frames and text share the focus
// margins held here, which are zero until ibInitFocusMargin has run. The focus and plain dotted
// frames invert what lies under them, so drawing one again at the same place removes it.
int32_t g_marginX = 0, g_marginY = 0;

// The comparisons are strict: a rectangle ending at 100 does not meet one that starts at 100.
bool meets(const PageRect& a, const PageRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PageRect drawRectOf(const InputBoxRec* b) { return PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]}; }

// A cosmetic pen of the colour and style selected with the raster mode for
// the guard's lifetime, no brush.
class PenScope {
public:
    // The DC state is saved before anything is selected, so the destructor can put back pen,
    // brush, raster mode and background mode together.
    PenScope(HDC dc, int style, COLORREF colour, int rop, int width = 0)
        : dc_(dc), saved_(SaveDC(dc)), pen_(CreatePen(style, width, colour))
    {
        SelectObject(dc, pen_);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetROP2(dc, rop);
        SetBkMode(dc, TRANSPARENT);
    }
    ~PenScope()
    {
        // Restoring comes first because a pen must not be deleted while it is still selected in a
        // DC.
        RestoreDC(dc_, saved_);
        DeleteObject(pen_);
    }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
private:
    HDC dc_;
    int saved_;
    HPEN pen_;
};

void outline(HDC dc, const PageRect& r)
{
    // The fifth point repeats the first, since Polyline does not close a figure by itself.
    const POINT pts[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    Polyline(dc, pts, 5);
}

bool boxShowsNothing(const InputBoxRec* b, bool printing)
{
    if (!b->object || ibIsHidden(b)) return true;
    if (!printing) return false;
    // Either mark keeps a box off paper, the one on the box or the one on its object; neither
    // matters on the screen.
    if (b->flags & kIbfNoPrint) return true;
    GmLock<ObjRec> r(b->object);
    return r && (r->flags & kObfNoPrint);
}
}  // namespace

// ---- focus margin and frames ----

void ibInitFocusMargin(HWND w)
{
    (void)w;
    const int32_t px = dcPixelWidth(), py = dcPixelHeight();
    // The margin is two pixels in page units: a pixel of 15 units gives 30. A pixel size of zero
    // or less counts as 1, so the margin is at least 2.
    g_marginX = 2 * (px > 0 ? px : 1);
    g_marginY = 2 * (py > 0 ? py : 1);
}

void ibGetFocusMargin(int32_t* x, int32_t* y)
{
    if (x) *x = g_marginX;
    if (y) *y = g_marginY;
}

void ibInsetRect(PageRect* r)
{
    if (!r) return;
    // Nothing is clamped: a rectangle narrower than two margins comes out with its left beyond its
    // right.
    r->left += g_marginX;
    r->right -= g_marginX;
    r->top += g_marginY;
    r->bottom -= g_marginY;
}

void ibOutsetRect(PageRect* r)
{
    if (!r) return;
    r->left -= g_marginX;
    r->right += g_marginX;
    r->top -= g_marginY;
    r->bottom += g_marginY;
}

bool ibFrameInnerRect(PageRect* r, int16_t frameStyle)
{
    if (!r) return false;
    const int32_t width = fldFrameWidth(frameStyle);
    if (width > 0) {
        const int32_t px = dcPixelWidth() > 0 ? dcPixelWidth() : 1;
        // With a frame width of 30 and a pixel of 15, each side first moves in by 44; right and
        // bottom then go back out by 15. A span of 0 to 1000 becomes 44 to 971.
        const int32_t in = width + px - 1;
        r->left += in;
        r->top += in;
        r->right -= in;
        r->bottom -= in;
        r->right += px;
        r->bottom += px;
    }
    // False tells the caller that the frame leaves no room inside, and a rectangle that was empty
    // from the start gives the same answer.
    return r->left < r->right && r->top < r->bottom;
}

void ibDrawDottedFrame(HDC dc, const PageRect* r)
{
    if (!dc || !r) return;
    PenScope pen(dc, PS_DOT, kIbFrameColour, R2_NOTXORPEN);
    outline(dc, *r);
}

void ibDrawFocusFrame(HDC dc, const PageRect* r)
{
    if (!dc || !r) return;
    const int32_t px = dcPixelWidth() > 0 ? dcPixelWidth() : 1;
    const int32_t py = dcPixelHeight() > 0 ? dcPixelHeight() : 1;
    {
        // Solid lines are drawn on the rectangle itself and two pixels further in, with a dotted
        // one between them, all inside the given rectangle. The inner scope puts the DC back
        // before the dotted pen is selected.
        PenScope pen(dc, PS_SOLID, kIbFocusColour, R2_NOTXORPEN);
        outline(dc, *r);
        const PageRect inner = {r->left + 2 * px, r->top + 2 * py, r->right - 2 * px, r->bottom - 2 * py};
        outline(dc, inner);
    }
    PenScope dots(dc, PS_DOT, kIbFocusColour, R2_NOTXORPEN);
    const PageRect middle = {r->left + px, r->top + py, r->right - px, r->bottom - py};
    outline(dc, middle);
}

void ibDraw3DFrame(HDC dc, const PageRect* r, bool whitePage, const COLORREF colours[4])
{
    if (!dc || !r || !colours) return;
    const int32_t px = dcPixelWidth() > 0 ? dcPixelWidth() : 1;
    const int32_t py = dcPixelHeight() > 0 ? dcPixelHeight() : 1;
    // The right and bottom lines run one pixel inside the rectangle. The second polyline starts
    // where the first ended and finishes at its start, so the two shared corners take the
    // bottom-right colour.
    auto ring = [&](const PageRect& q, COLORREF topLeft, COLORREF bottomRight) {
        {
            PenScope pen(dc, PS_SOLID, topLeft, R2_COPYPEN);
            const POINT tl[3] = {{q.left, q.bottom - py}, {q.left, q.top}, {q.right - px, q.top}};
            Polyline(dc, tl, 3);
        }
        PenScope pen(dc, PS_SOLID, bottomRight, R2_COPYPEN);
        const POINT br[3] = {{q.right - px, q.top}, {q.right - px, q.bottom - py}, {q.left, q.bottom - py}};
        Polyline(dc, br, 3);
    };
    // The colours go in the order outer top-left, inner top-left, outer bottom-right, inner
    // bottom-right. On a white page a fixed light grey replaces the third.
    ring(*r, colours[0], whitePage ? RGB(0xEB, 0xEB, 0xEB) : colours[2]);
    const PageRect inner = {r->left + px, r->top + py, r->right - px, r->bottom - py};
    ring(inner, colours[1], colours[3]);
}

bool ibMarkSquare(PagePoint corner, PageRect* out)
{
    // The square lies to the left of the corner and below it, with its right edge on the corner,
    // so the mark stands beside a box and not over it.
    if (!out) return false;
    *out = PageRect{corner.x - kIbMarkSize, corner.y, corner.x, corner.y + kIbMarkSize};
    return true;
}

bool ibDrawMark(HDC dc, PagePoint corner, const PageRect* clip)
{
    PageRect square;
    ibMarkSquare(corner, &square);
    // False means nothing was drawn, either for lack of a DC or because the mark lies outside the
    // clip.
    if (!dc || (clip && !meets(square, *clip))) return false;
    const RECT r = {square.left, square.top, square.right, square.bottom};
    txDrawBullet(dc, &r, 0, 12, kIbMarkColour);
    return true;
}

// ---- repainting ----

namespace {
// The page area a box covers: its rectangle with the handle margin, joined
// with its value's own extent.
bool areaOf(HWND w, const InputBoxRec* b, PageRect* out, HDC dc = nullptr)
{
    *out = drawRectOf(b);
    rcAddHandleMargin(out);
    PageRect extent;
    // A value may reach beyond its box, so the area grows to hold both. An extent without width is
    // ignored and leaves the box's own area.
    if (ibValueExtent(w, dc, b, &extent) && extent.left < extent.right) {
        rcAddHandleMargin(&extent);
        if (extent.left < out->left) out->left = extent.left;
        if (extent.top < out->top) out->top = extent.top;
        if (extent.right > out->right) out->right = extent.right;
        if (extent.bottom > out->bottom) out->bottom = extent.bottom;
    }
    return true;
}

// The joined repaint: one window at a time, on the UI thread. Boxes join
// with their rectangles; the extents of their values, which take a text
// measurement each, are added at the end only when the rectangles leave
// part of the window uncovered.
struct Joined {
    HWND w = nullptr;
    // Counts nested begins; just the outermost end sends the repaint.
    int depth = 0;
    bool any = false;
    PageRect all = {0, 0, 0, 0};
    std::vector<int16_t> boxes;   // kept between joins: no allocation per repaint
};
Joined g_joined;
// Boxes of one join whose drawn extents are measured at its end, at most.
const size_t kJoinedMeasureMost = 64;

void joinRect(const PageRect& a)
{
    // The first rectangle is taken as it is. Joined with the zero rectangle it would stretch the
    // area to the page origin.
    if (!g_joined.any) {
        g_joined.all = a;
    } else {
        if (a.left < g_joined.all.left) g_joined.all.left = a.left;
        if (a.top < g_joined.all.top) g_joined.all.top = a.top;
        if (a.right > g_joined.all.right) g_joined.all.right = a.right;
        if (a.bottom > g_joined.all.bottom) g_joined.all.bottom = a.bottom;
    }
    g_joined.any = true;
}

bool joinBox(HWND w, const InputBoxRec* b)
{
    // False means no join is open for this window, and the caller has to invalidate the area
    // itself.
    if (g_joined.depth <= 0 || g_joined.w != w) return false;
    PageRect r = drawRectOf(b);
    rcAddHandleMargin(&r);
    joinRect(r);
    // The index is kept and not the pointer, because the list may be unlocked or changed before
    // the join ends.
    g_joined.boxes.push_back(b->index);
    return true;
}

bool covers(const PageRect& a, const PageRect& b)
{
    // Equal edges count as covered, unlike in meets.
    return a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
}

void refsOf(HWND w, int16_t index)
{
    int16_t count = 0;
    GmHandle refs = fisGetPageRefs(w, wsGetCurPageIndex(w), &count);
    if (refs) refInvalidate(w, refs, count, index);
}
}  // namespace

void ibInvalidateRec(HWND w, const InputBoxRec* box)
{
    if (!w || !box || ibIsHidden(box)) return;
    // A living child window stands for the box and is repainted whole; the page area around it is
    // not touched.
    if (box->childWindow && IsWindow(box->childWindow)) {
        InvalidateRect(box->childWindow, nullptr, TRUE);
    } else {
        PageRect area;
        if (!joinBox(w, box)) {
            areaOf(w, box, &area);
            wndInvalidatePage(w, &area, TRUE);
        }
    }
    // References that show this box are refreshed as well, whichever way the box itself was
    // repainted.
    if (box->flags & kIbfShownByRefs) refsOf(w, box->index);
}

bool ibBeginJoinedRepaint(HWND w)
{
    if (!w) return false;
    // One join serves one window. While another window's join is open the answer is false, and
    // this window's boxes go on being invalidated singly.
    if (g_joined.depth > 0 && g_joined.w != w) return false;
    if (g_joined.depth++ == 0) {
        g_joined.w = w;
        g_joined.any = false;
        g_joined.boxes.clear();
    }
    return true;
}

void ibEndJoinedRepaint(HWND w, bool joined)
{
    // The caller passes on what ibBeginJoinedRepaint answered, so a refused begin can still be
    // paired with an end that does nothing.
    if (!joined || g_joined.depth <= 0 || g_joined.w != w) return;
    if (--g_joined.depth > 0) return;
    g_joined.depth = 0;
    // The join is closed before any further call, so the early return below also leaves the state
    // ready for the next one; the box list is emptied by the next begin.
    g_joined.w = nullptr;
    // The window may have closed while the join was open.
    if (!g_joined.any || !IsWindow(w)) return;
    PageRect client;
    wndGetClientPage(w, &client);
    // Many boxes: the client is repainted whole rather than every box's
    // drawn text measured on a DC first (a call into the system for each).
    if (g_joined.boxes.size() > kJoinedMeasureMost) joinRect(client);
    // Above 64 entries, repeats included, the client was joined just before, so this test fails
    // and the measuring is skipped. With fewer entries it is also skipped if their rectangles
    // already cover the client.
    if (!covers(g_joined.all, client)) {
        // One measuring DC for all of them.
        HDC dc = txGetMeasureDC(w, false);
        for (int16_t n : g_joined.boxes) {
            const InputBoxRec* b = ibLockBox(w, n);
            // The list may have changed since the box was noted; an index that no longer gives a
            // box is passed over.
            if (!b) continue;
            const InputBoxRec copy = *b;
            ibUnlockList(w);
            PageRect a;
            areaOf(w, &copy, &a, dc);
            joinRect(a);
        }
        if (dc) txReleaseMeasureDC(w, dc, false);
    }
    g_joined.boxes.clear();
    wndInvalidatePage(w, &g_joined.all, TRUE);
}

void ibInvalidate(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return;
    // Works on a copy so that the list is unlocked before the window and the references are
    // called.
    const InputBoxRec copy = *b;
    ibUnlockList(w);
    ibInvalidateRec(w, &copy);
}

void ibInvalidateAll(HWND w)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t held = ibHeldCount(boxes, count);
    bool any = false;
    PageRect all = {0, 0, 0, 0};
    // The references are gathered under the lock and invalidated after it is released.
    std::vector<int16_t> shown;
    {
        GmLock<InputBoxRec> b(boxes);
        for (int16_t i = 0; b && i < held; ++i) {
            const InputBoxRec& x = b.get()[i];
            // Hidden boxes and table heads add nothing to the area; table cells come in through
            // their own records.
            if (ibIsHidden(&x) || ibIsTableHead(boxes, count, i)) continue;
            if (x.childWindow && IsWindow(x.childWindow)) {
                InvalidateRect(x.childWindow, nullptr, TRUE);
            } else {
                PageRect a;
                areaOf(w, &x, &a);
                if (!any) all = a;
                else {
                    if (a.left < all.left) all.left = a.left;
                    if (a.top < all.top) all.top = a.top;
                    if (a.right > all.right) all.right = a.right;
                    if (a.bottom > all.bottom) all.bottom = a.bottom;
                }
                any = true;
            }
            if (x.flags & kIbfShownByRefs) shown.push_back(i);
        }
    }
    for (int16_t i : shown) refsOf(w, i);
    // This sends its own single rectangle and takes no part in an open join.
    if (any) wndInvalidatePage(w, &all, TRUE);
}

// ---- drawing values ----

void ibDrawBoxes(HWND w, HDC dc, GmHandle boxes, int16_t count, int16_t editBox, const PageRect* clip, bool all,
                 bool printing)
{
    const int16_t held = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> lock(boxes);
    InputBoxRec* b = lock.get();
    for (int16_t i = 0; b && dc && i < held; ++i) {
        const InputBoxRec& x = b[i];
        // Hidden boxes and boxes without an object are left out on screen and paper alike; the
        // printing flag adds those marked as not printed.
        if (boxShowsNothing(&x, printing)) continue;
        const PageRect r = drawRectOf(&x);
        if (clip && !meets(r, *clip)) continue;
        switch (x.kind) {
        case kObtEntry:
        case kObtListField:
        case kObtEquationField:
            // The box being edited is left out unless everything is asked for, so its stored value
            // is not painted over the edit.
            if (all || i != editBox) ibDrawValue(w, dc, &x);
            break;
        case kObtCheckbox: ibDrawCheckState(dc, &x); break;
        case kObtRadioButton: ibDrawRadioState(dc, &x); break;
        case kObtTable: {
            ibDrawTableValues(w, dc, b, held, i, all ? -1 : editBox, clip);
            // The cells were drawn with their table.
            int16_t cells = 0;
            // Moves on past the cells: a table at index 4 with 6 cells sets the index to 10, and
            // the loop goes on at 11.
            if (ibTableCellCount(held, boxes, i, &cells)) i = static_cast<int16_t>(i + cells);
            break;
        }
        case kObtReport:
            if (x.value && !x.childWindow) fisHooks().rptbAttachScroller(w, x.object, &b[i]);
            // The hook before this got the writable record and may have given it a child window,
            // so the field is read again. The data is drawn on the page just when there is still
            // none.
            if (x.value && !b[i].childWindow) fisHooks().rptbDrawBoxData(w, dc, &b[i]);
            break;
        case kObtCounter: ibDrawCounter(w, dc, &x); break;
        default: break;
        }
    }
}

void ibDrawPage(HWND w, HDC dc, const PageRect* clip, bool all, bool printing)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    // An edit index of -1 matches no box, so with everything asked for the current box is drawn
    // like the rest.
    ibDrawBoxes(w, dc, boxes, count, all ? -1 : fisCurBox(w), clip, all, printing);
    int16_t refCount = 0;
    GmHandle refs = fisGetPageRefs(w, wsGetCurPageIndex(w), &refCount);
    // References come after the values and so lie on top where they overlap.
    if (refs) refDrawAll(w, dc, refs, refCount, clip);
}

void ibDrawPageN(HWND w, int16_t n, HDC dc, const PageRect* clip, bool all, bool printing)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, n, &count);
    // No box counts as being edited here, so the current one is drawn too, whatever the value of
    // all.
    ibDrawBoxes(w, dc, boxes, count, -1, clip, all, printing);
    int16_t refCount = 0;
    GmHandle refs = fisGetPageRefs(w, n, &refCount);
    if (refs) refDrawAll(w, dc, refs, refCount, clip);
}

// ---- highlight ----

void ibSetHighlight(InputBoxRec* box, bool on)
{
    if (!box) return;
    box->flags = static_cast<uint16_t>(on ? box->flags | kIbfHighlighted : box->flags & ~kIbfHighlighted);
}

void ibDrawHighlight(HWND w, HDC dc, const InputBoxRec* box, const PageRect* clip)
{
    if (!box) return;
    HDC own = nullptr;
    if (!dc) {
        // Without a given DC one is taken for this call and released at the end; a DC passed in
        // stays with the caller.
        own = w ? dcGetPage(w) : nullptr;
        dc = own;
    }
    if (!dc) return;
    const PageRect r = drawRectOf(box);
    const bool inClip = !clip || meets(r, *clip);
    switch (box->kind) {
    case kObtEntry:
    case kObtListField:
    case kObtEquationField:
    case kObtTable:
        if (inClip) ibDrawFocusFrame(dc, &r);
        break;
    // A group box shows no highlight of its own.
    case kObtGroupBox: break;
    case kObtCheckbox:
    // The clip is passed on untested because this frame goes round the caption or mark, not round
    // the box rectangle.
    case kObtRadioButton: ibDrawControlFocus(dc, box, clip); break;
    default:
        // Buttons keep the page window's dotted frame until they draw their
        // own focused look; check boxes and radio buttons take the same.
        if (inClip) ibDrawDottedFrame(dc, &r);
        break;
    }
    if (own) ReleaseDC(w, own);
}

void ibHighlightRec(HWND w, HDC dc, InputBoxRec* box, const PageRect* clip)
{
    if (!box) return;
    // The flag is set even when the frame is clipped away or no DC is to be had, so it tells the
    // state and not what is on screen.
    ibSetHighlight(box, true);
    ibDrawHighlight(w, dc, box, clip);
}

void ibHighlightN(HWND w, HDC dc, int16_t n, const PageRect* clip)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return;
    ibSetHighlight(b, true);
    // The flag goes into the list's record before the copy is made; the drawing then needs no
    // lock.
    const InputBoxRec copy = *b;
    ibUnlockList(w);
    ibDrawHighlight(w, dc, &copy, clip);
}

void ibHighlight(HWND w, HDC dc, int16_t n, const PageRect* clip) { ibHighlightN(w, dc, n, clip); }

void ibUnhighlightRec(HWND w, InputBoxRec* box)
{
    if (!box) return;
    ibSetHighlight(box, false);
    // The frame is taken away by repainting and not by inverting it again, so it does not matter
    // whether it was on screen.
    ibInvalidateRec(w, box);
}

void ibInvertBox(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return;
    const PageRect r = drawRectOf(b);
    ibUnlockList(w);
    HDC dc = dcGetPage(w);
    if (!dc) return;
    const RECT q = {r.left, r.top, r.right, r.bottom};
    // Inverting twice gives back the first picture. No flag records it, so the caller has to pair
    // the calls.
    InvertRect(dc, &q);
    ReleaseDC(w, dc);
}

// ---- frames and marks of a page ----

void ibDrawInputFrames(HWND w, HDC dc, InputBoxRec* boxes, int16_t count)
{
    if (!dc || !boxes) return;
    const bool threeD = fisHooks().optHighlight3D();
    GmHandle page = w && wsGetState(w) ? wsGetCurPage(w) : nullptr;
    // White is assumed when there is no page to ask or the page gives no colour.
    int32_t colour = 0x00FFFFFF;
    if (page) pgGetAttr(page, kPgaColor, &colour);
    // The top byte is masked out, as it is no part of the colour.
    const bool white = (colour & 0x00FFFFFF) == 0x00FFFFFF;
    const COLORREF colours[4] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW),
                                 GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DLIGHT)};
    for (int16_t i = 0; i < count; ++i) {
        const InputBoxRec& x = boxes[i];
        if (!(x.flags & kIbfInputFrame)) continue;
        // The sculpted frame uses the full rectangle, while the dotted one is moved in by the
        // focus margin.
        PageRect r = drawRectOf(&x);
        if (threeD) {
            ibDraw3DFrame(dc, &r, white, colours);
        } else {
            ibInsetRect(&r);
            PenScope pen(dc, PS_DOT, kIbFrameColour, R2_COPYPEN);
            SetBkColor(dc, RGB(255, 255, 255));
            // An opaque white background fills the gaps between the dots. In copy mode the frame
            // does not invert, so drawing it again does not remove it.
            SetBkMode(dc, OPAQUE);
            outline(dc, r);
        }
    }
}

void ibDrawDesignFrames(HWND w, HDC dc, const PageRect* clip, bool names)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t held = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> lock(boxes);
    for (int16_t i = 0; dc && lock && i < held; ++i) {
        const InputBoxRec& x = lock.get()[i];
        if (x.dataType == 0) continue;
        PageRect r = drawRectOf(&x);
        if (clip && !meets(r, *clip)) continue;
        // Check boxes, radio buttons and group boxes keep the frame on their full rectangle.
        if (x.kind != kObtCheckbox && x.kind != kObtRadioButton && x.kind != kObtGroupBox) ibInsetRect(&r);
        {
            PenScope pen(dc, PS_DOT, kIbFrameColour, R2_COPYPEN);
            SetBkColor(dc, RGB(255, 255, 255));
            SetBkMode(dc, OPAQUE);
            outline(dc, r);
        }
        // A table record counts as a cell unless both its column and row mark the head; cells get
        // a frame but no name.
        const bool cell = x.kind == kObtTable && !(x.column == kIbTableHead && x.row == kIbTableHead);
        if (!names || cell || !x.name[0]) continue;
        char name[33];
        memcpy(name, x.name, 32);
        // The name may fill all 32 bytes without a terminator, so the copy has one byte more and
        // ends itself.
        name[32] = 0;
        const int saved = SaveDC(dc);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, kIbFrameColour);
        SetBkMode(dc, TRANSPARENT);
        RECT q = {r.left + g_marginX, r.top, r.right, r.bottom};
        DrawTextA(dc, name, -1, &q, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
        RestoreDC(dc, saved);
    }
}

void ibDrawRequiredMarks(HWND w, HDC dc, const PageRect* clip)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t held = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> lock(boxes);
    for (int16_t i = 0; dc && lock && i < held; ++i) {
        const InputBoxRec& x = lock.get()[i];
        // The corner is the box's top left, which puts the mark to the left of the box, outside
        // its rectangle.
        if ((x.flags & kIbfRequired) && !ibIsHidden(&x)) ibDrawMark(dc, PagePoint{x.rect[0], x.rect[1]}, clip);
    }
}

void ibInvalidateRequiredMarks(HWND w)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t held = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> lock(boxes);
    for (int16_t i = 0; lock && i < held; ++i) {
        const InputBoxRec& x = lock.get()[i];
        if (!(x.flags & kIbfRequired) || ibIsHidden(&x)) continue;
        PageRect square;
        // The same function gives the square here and in ibDrawMark, so the area repainted is the
        // one the mark is drawn in.
        ibMarkSquare(PagePoint{x.rect[0], x.rect[1]}, &square);
        wndInvalidatePage(w, &square, TRUE);
    }
}

bool ibDrawObjectValue(HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || !box->value) return false;
    PageRect r = drawRectOf(box);
    if (!ibFrameInnerRect(&r, box->frameStyle)) return false;
    // The value is unpacked into a new list of objects for this drawing, which is freed with its
    // trees at the end.
    GmHandle objs = obUnpackTagged(box->value);
    if (!objs) return false;
    const int saved = SaveDC(dc);
    // The objects are clipped to the space inside the frame, so a larger drawing does not cover
    // the frame or the neighbours.
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    for (GmHandle h = objs; h; h = obGetNext(h)) obDraw(dc, h);
    RestoreDC(dc, saved);
    obFreeListTrees(objs);
    return true;
}

// ---- names, text bounds and the selected list field ----

void ibDrawObjName(HDC dc, GmHandle obj, const PageRect* rect, int16_t alignment)
{
    char name[33] = "";
    {
        GmLock<ObjRec> r(obj);
        if (!dc || !r || !rect || r->nameLen <= 1) return;
        // The stored length counts the terminator: a name of 5 letters has 6 and gives 5 bytes to
        // copy. Longer names are cut at 32.
        const int n = r->nameLen - 1 < 32 ? r->nameLen - 1 : 32;
        memcpy(name, reinterpret_cast<const char*>(r.get()) + kObHeaderSize, static_cast<size_t>(n));
        name[n] = 0;
    }
    PageRect q = *rect;
    // The margin is taken off the left side alone, in a copy, before the name is aligned.
    q.left += g_marginX;
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    const int32_t extent = txtExtent(dc, name, static_cast<int32_t>(strlen(name)));
    const int32_t x = txtAlignX(&q, extent & 0xFFFF, alignment);
    const int32_t y = txtAlignY(&q, (extent >> 16) & 0xFFFF, alignment);
    TextOutA(dc, x, y, name, static_cast<int>(strlen(name)));
    RestoreDC(dc, saved);
}

void ibTextBounds(HDC dc, PageRect* rect, const char* text, int16_t alignment)
{
    if (!dc || !rect || !text || !*text) return;
    // The left edge stays moved in by the margin unless the text starts further left.
    rect->left += g_marginX;
    const int32_t extent = txtExtent(dc, text, static_cast<int32_t>(strlen(text)));
    const int32_t w = extent & 0xFFFF, h = (extent >> 16) & 0xFFFF;
    const int32_t x = txtAlignX(rect, w, alignment), y = txtAlignY(rect, h, alignment);
    // The rectangle grows to hold the text and does not shrink to it: text at 30 with a width of
    // 120 moves a right edge of 100 to 150, while a shorter text leaves it.
    if (x < rect->left) rect->left = x;
    if (y < rect->top) rect->top = y;
    if (x + w > rect->right) rect->right = x + w;
    if (y + h > rect->bottom) rect->bottom = y + h;
}

void ibDrawListSelected(HWND w, HDC dc, int16_t n, const PageRect* clip)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return;
    const InputBoxRec box = *b;
    ibUnlockList(w);
    const PageRect r = drawRectOf(&box);
    if (!dc || (clip && !meets(r, *clip))) return;
    const int32_t button = fisHooks().ibListButtonWidth();
    PageRect fill = r;
    // The list button's width is left free at the right: 0 to 200 with a button of 20 fills up to
    // 180. A field narrower than the button is filled to the button's width instead, before the
    // insets.
    fill.right = r.right - r.left < button ? r.left + button : r.right - button;
    ibInsetRect(&fill);
    const int32_t px = dcPixelWidth() > 0 ? dcPixelWidth() : 1;
    const int32_t py = dcPixelHeight() > 0 ? dcPixelHeight() : 1;
    fill.left += px;
    fill.top += py;
    {
        const int saved = SaveDC(dc);
        // The value is laid out as blue, green, red, so it has equal blue and green and no red.
        HBRUSH teal = CreateSolidBrush(0x808000);
        SelectObject(dc, teal);
        SelectObject(dc, GetStockObject(NULL_PEN));
        // Rectangle leaves out its right and bottom edges, and without a pen it fills one pixel
        // less again, so both get a pixel added.
        Rectangle(dc, fill.left, fill.top, fill.right + px, fill.bottom + py);
        // The brush has to be out of the DC before it can be deleted.
        RestoreDC(dc, saved);
        DeleteObject(teal);
    }
    // The value in white on the teal, the field's own fill and colour put
    // back afterwards.
    uint8_t fillKind = 0;
    int32_t colour = 0;
    {
        GmLock<ObjRec> o(box.object);
        if (!o) return;
        fillKind = o->fillKind;
        colour = o->fillColor;
        // This changes the object's own record, which ibDrawValue is to find altered. Every path
        // from here must reach the restoring at the end, or the field keeps these colours.
        o->fillKind = kFillNone;
        o->fillColor = 0x00FFFFFF;
    }
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    ibDrawValue(w, dc, &box);
    RestoreDC(dc, saved);
    // The object was unlocked for the drawing, so it is locked anew to put the saved fill kind and
    // colour back.
    GmLock<ObjRec> o(box.object);
    if (o) {
        o->fillKind = fillKind;
        o->fillColor = colour;
    }
}
