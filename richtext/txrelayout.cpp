// Relayout of text objects: re-wrapping into the frame, moving the frame
// edges by the alignment, fitting one direction, and splitting at a height.
#include "richtext/txrelayout.h"
#include "richtext/txcode.h"
#include "richtext/txcolumns.h"
#include "richtext/txlayout.h"
#include "richtext/txlinepos.h"
#include "richtext/txmeasure.h"
#include "richtext/txpaint.h"
#include "richtext/txshared.h"
#include "foundation/msg.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include <algorithm>
#include <cstring>

namespace {

// The object's data starts with two 32-bit values, the laid-out width and then the height. They
// are kept apart from the record's rectangle, and memcpy reads them at whatever alignment the name
// before them leaves.
int32_t storedWidth(ObjRec* r)
{
    int32_t v;
    memcpy(&v, dataOf(r), 4);
    return v;
}

int32_t storedHeight(ObjRec* r)
{
    int32_t v;
    memcpy(&v, dataOf(r) + 4, 4);
    return v;
}

// which is 0 for the width and 1 for the height.
void setStored(ObjRec* r, int which, int32_t v) { memcpy(dataOf(r) + 4 * which, &v, 4); }

// Warnings are shown with no block locked: a box runs a message loop.
struct Warnings {
    bool heightId = false, widthId = false, heightText = false, widthText = false;
    void show(HWND owner) const
    {
        if (heightId) msgWarningId(owner, kTxTextHeightTooLarge);
        if (heightText) msgWarning(owner, "Text height exceeds limits");
        if (widthId) msgWarningId(owner, kTxTextWidthTooLarge);
        if (widthText) msgWarning(owner, "Text width exceeds limit");
    }
};

// Copies of the record's tab stops for its inner rectangle (the caller
// frees them).
GmHandle stopsOf(ObjRec* r, int* count)
{
    *count = 0;
    TxFormat* f = txFormatOf(r);
    if (!f) return nullptr;
    PageRect inner;
    txGetInnerRectLocked(r, &inner);
    // A format that counts stops the record does not hold gets none. Callers therefore test the
    // locked handle and pass a count of 0 when it is null.
    if (f->tabCount > 0 && !txStopsOf(r)) return nullptr;
    return txGetTabStops(&inner, f, count, nullptr, (f->flags & kTxfVertical) != 0);
}

// The measured size of the stored text, borders included (0, 0 when the
// record is no text object).
void measureLocked(ObjRec* r, int32_t* w, int32_t* h)
{
    *w = *h = 0;
    TxFormat* f = txFormatOf(r);
    if (!f) return;
    // Without text or a device context these stay 0 and the result is the borders alone: an
    // hBorder of 3 gives a width of 120.
    int32_t tw = 0, th = 0;
    char* t = txTextOf(r);
    if (t) {
        TxFmtState st;
        txInitFmtStateObj(r, &st);
        int count = 0;
        GmHandle stops = stopsOf(r, &count);
        HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
        if (dc) {
            GmLock<int32_t> s(stops);
            txMeasureLines(dc, t, &st, s ? count : 0, s.get(), &tw, &th);
        }
        txReleaseMeasureDC(nullptr, dc, txUseRefDC());
        gmFree(stops);
    }
    *w = tw + 2 * 20 * f->hBorder;
    *h = th + 2 * 20 * f->vBorder;
}

// A copy of the record alone: its links cleared, nothing it owns shared.
GmHandle copyRecord(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    // The smaller of the two sizes is taken, so a length field larger than the block cannot make
    // the copy read past its end.
    int32_t n = std::min<int32_t>(r->length, static_cast<int32_t>(gmSize(h)));
    GmHandle copy = gmFromBytes(r.get(), n);
    if (!copy) return nullptr;
    GmLock<ObjRec> c(copy);
    obClearLinks(c.get());
    return copy;
}

} // namespace

PageRect* txMeasureText(GmHandle h, PageRect* out)
{
    int32_t w, hh;
    {
        GmLock<ObjRec> r(h);
        measureLocked(r.get(), &w, &hh);
    }
    out->left = out->top = 0;
    out->right = w;
    out->bottom = hh;
    return out;
}

// Measures the lines as they are already broken and moves the frame to match; it does not wrap
// again, which is the work of txRelayoutFitEx. Horizontal text has its height updated on every
// call and its width only with recomputeWidth; for vertical text the two change places.
int txRelayoutEx(GmHandle h, bool recomputeWidth, bool allowShrink, bool warn)
{
    if (!h || obIsUntouchedText(h)) return 0;
    // Decided under a short lock of its own, because txRecalcRect is given the handle and runs
    // with the record unlocked.
    bool fitted;
    {
        GmLock<ObjRec> r(h);
        if (!txFormatOf(r.get())) return 0;
        fitted = txIsCurvedLocked(r.get());
    }
    if (fitted) {
        // Fitted text lies where its glyphs fall: the rectangle handler
        // measures it again.
        PageRect out;
        txRecalcRect(&out, h);
        return 1;
    }
    Warnings shown;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        PageRect rc;
        txGetTextRectLocked(r.get(), &rc);
        int32_t w, hh;
        measureLocked(r.get(), &w, &hh);
        const bool vertical = (f->flags & kTxfVertical) != 0;
        // The test comes before the cut on the next line, which would hide the overflow.
        if (warn && hh > kTxMaxExtent) shown.heightId = true;
        if (hh > kTxMaxExtent) hh = kTxMaxExtent;
        if (recomputeWidth) {
            if (vertical) {
                if (hh >= kTxMaxExtent) {
                    // hh is already cut to the limit here, so a greater height has set heightId
                    // and this text is left for a height of exactly 28800.
                    shown.heightText = warn && !shown.heightId;
                    hh = kTxMaxExtent;
                }
                setStored(r.get(), 1, hh);
            } else {
                if (w >= kTxMaxExtent) {
                    shown.widthId = warn;
                    w = kTxMaxExtent;
                }
                setStored(r.get(), 0, w);
                // The alignment says which part of the frame stays put: the centre for 1, the
                // right edge for 2, otherwise the left. A frame from 100 to 500 with a centred
                // width of 200 becomes 200 to 400. If the 0x100 bit is set too, neither case
                // matches and the left edge stays.
                switch (f->align & 0x103) {
                case 1: {
                    int32_t c = rc.left + (rc.right - rc.left) / 2;
                    rc.left = c - w / 2;
                    rc.right = rc.left + w;
                    break;
                }
                case 2: rc.left = rc.right - w; break;
                default: rc.right = rc.left + w; break;
                }
            }
        }
        if (vertical) {
            if (w > kTxMaxExtent) w = kTxMaxExtent;
            int32_t use = storedWidth(r.get());
            // Without allowShrink the stored size is a minimum: with 600 stored, a text of 400
            // keeps 600 and one of 700 raises it.
            if (allowShrink || w > use) {
                setStored(r.get(), 0, w);
                use = w;
            }
            if (f->flags & kTxfRightToLeft) rc.left = rc.right - use;
            else rc.right = rc.left + use;
        } else {
            int32_t use = storedHeight(r.get());
            if (allowShrink || hh > use) {
                setStored(r.get(), 1, hh);
                use = hh;
            }
            rc.bottom = rc.top + use;
        }
        // The edges above are moved on the text's own rectangle; it goes through txRotateBound
        // last, just before it is stored as the record's rectangle.
        if (r->rotation) txRotateBound(&rc, r->rotation);
        obSetRectLocked(r.get(), &rc);
    }
    shown.show(nullptr);
    return 1;
}

int txRelayout(GmHandle h, bool recomputeWidth, bool allowShrink)
{
    return txRelayoutEx(h, recomputeWidth, allowShrink, true);
}

// Wraps the text again to the inner frame, stores the new lines and then has txRelayoutEx fit the
// frame. Curved text and text without content come back untouched. The layout runs on copies of
// format, stops and text, so the record is unlocked when txStoreText has to resize its block.
GmHandle txRelayoutFitEx(HWND owner, GmHandle h, bool warn)
{
    GmHandle work = nullptr, stops = nullptr;
    TxFormat fmt;
    int count = 0;
    int32_t width;
    bool columns = false;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f || txIsCurvedLocked(r.get())) return h;
        columns = f->columnCount > 1;
    }
    if (columns) {
        // Text in columns is laid out by txSetColumns; giving it the object's own settings back
        // lays it out again in the same frame.
        ColumnSettings cs;
        txGetColumns(h, &cs);
        GmHandle out = txSetColumns(h, &cs);
        return out ? out : h;
    }
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        char* t = txTextOf(r.get());
        // textLen counts the NUL, so 1 still means an empty text.
        if (!t || f->textLen <= 1) return h;
        fmt = *f;
        PageRect inner;
        txGetInnerRectLocked(r.get(), &inner);
        bool vertical = (f->flags & kTxfVertical) != 0;
        // Vertical lines run down the page, so the room for a line is the inner height.
        width = vertical ? inner.bottom - inner.top : inner.right - inner.left;
        stops = stopsOf(r.get(), &count);
        work = gmFromBytes(t, f->textLen);
    }
    if (!work) {
        gmFree(stops);
        return h;
    }
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    GmHandle laid = nullptr;
    if (dc) {
        GmLock<char> w(work);
        GmLock<int32_t> s(stops);
        laid = txLayoutLinesEx(dc, width, w.get(), &fmt, fmt.lineSpacing, fmt.charSpacing, s ? count : 0, s.get(),
                               false);
    }
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    gmFree(stops);
    gmFree(work);
    // If the layout failed, the old lines stay stored and are still measured below.
    if (laid) {
        GmLock<char> l(laid);
        txStoreText(h, l.get(), txstrlen(l.get()));
    }
    gmFree(laid);
    txRelayoutEx(h, false, true, warn);
    (void)owner;
    return h;
}

GmHandle txRelayoutFit(HWND owner, GmHandle h) { return txRelayoutFitEx(owner, h, true); }

// Sets the height alone, from the lines as they stand, and returns 1 if it changed anything. The
// message waits until the record is unlocked.
int txFitHeight(HWND owner, GmHandle h)
{
    bool warned = false;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return 0;
        int32_t w, hh;
        measureLocked(r.get(), &w, &hh);
        // Compares the height before it is cut, so a text above the limit goes on and warns even
        // when the limit is already stored.
        if (hh == storedHeight(r.get())) return 0;
        if (hh > kTxMaxExtent) {
            warned = true;
            hh = kTxMaxExtent;
        }
        setStored(r.get(), 1, hh);
        PageRect rc;
        txGetTextRectLocked(r.get(), &rc);
        // These bits hold the vertical alignment: 0x8 keeps the middle, 0x10 the bottom, anything
        // else the top. A frame from 100 to 500 with a centred height of 200 becomes 200 to 400.
        switch (f->align & 0x1C) {
        case 0x8: {
            int32_t c = rc.top + (rc.bottom - rc.top) / 2;
            rc.top = c - hh / 2;
            rc.bottom = rc.top + hh;
            break;
        }
        case 0x10: rc.top = rc.bottom - hh; break;
        default: rc.bottom = rc.top + hh; break;
        }
        if (r->rotation) txRotateBound(&rc, r->rotation);
        obSetRectLocked(r.get(), &rc);
    }
    if (warned) msgWarningId(owner, kTxTextHeightTooLarge);
    return 1;
}

// The width counterpart of txFitHeight: with kTxfRightToLeft the right edge stays and the left one
// moves, otherwise the reverse.
int txFitVertWidth(HWND owner, GmHandle h)
{
    bool warned = false;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return 0;
        int32_t w, hh;
        measureLocked(r.get(), &w, &hh);
        if (w == storedWidth(r.get())) return 0;
        if (w > kTxMaxExtent) {
            warned = true;
            w = kTxMaxExtent;
        }
        setStored(r.get(), 0, w);
        PageRect rc;
        txGetTextRectLocked(r.get(), &rc);
        if (f->flags & kTxfRightToLeft) rc.left = rc.right - w;
        else rc.right = rc.left + w;
        obSetRectLocked(r.get(), &rc);
    }
    if (warned) msgWarning(owner, "Text width exceeds limit");
    return 1;
}

// Fits a bare rectangle, with no text object involved. Left and right stay as they are; the
// alignment decides whether top, bottom or both move.
void txFitRectToText(const char* text, const TxFormat* fmt, PageRect* rect, bool growOnly)
{
    if (!text || !fmt || !rect || !*text) return;
    TxFmtState st;
    RECT frame = {rect->left, rect->top, rect->right, rect->bottom};
    txInitFmtState(&st, fmt, &frame, 0, 0);
    HWND desk = GetDesktopWindow();
    HDC dc = txGetMeasureDC(desk, txUseRefDC());
    int32_t hh = dc ? txGetTextExtent(dc, text, &st) : 0;
    txReleaseMeasureDC(desk, dc, txUseRefDC());
    const int32_t old = rect->bottom - rect->top;
    if (growOnly && hh < old) return;
    int32_t top;
    switch (fmt->align & 0x1C) {
    // Half the difference goes to each side, and it may be negative: a frame from 100 to 300 with
    // a text height of 260 becomes 70 to 330.
    case 0x8: top = rect->top + (old - hh) / 2; break;
    case 0x10: top = rect->bottom - hh; break;
    default: top = rect->top; break;
    }
    rect->top = top;
    rect->bottom = top + hh;
}

void txFitRectToTextAlways(const char* text, const TxFormat* fmt, PageRect* rect)
{
    txFitRectToText(text, fmt, rect, false);
}

// Builds an object with r's header, name, format and tab stops but its own text, then lets
// txSetTextEx lay it out. r has to stay locked until this returns, since text may point into it,
// as it does when txSplitAtHeight calls.
GmHandle txNewWithText(HWND owner, ObjRec* r, const char* text)
{
    TxFormat* f = txFormatOf(r);
    // head is computed from tabCount, so a count that is negative or not backed by stops must be
    // refused before anything is copied.
    if (!f || f->tabCount < 0 || (f->tabCount > 0 && !txStopsOf(r))) return nullptr;
    int32_t len = text ? txCheckText(text) : 0;
    if (len < 0) return nullptr;
    const int32_t head = kObHeaderSize + r->nameLen + kTxDataFixed + 4 * f->tabCount;
    GmHandle n = gmReAlloc(nullptr, head + len + 1);
    if (!n) return nullptr;
    {
        GmLock<ObjRec> c(n);
        memcpy(c.get(), r, head);
        obClearLinks(c.get());
        char* t = reinterpret_cast<char*>(c.get()) + head;
        if (len) memcpy(t, text, len);
        t[len] = 0;
        // An empty text is stored as length 0, any other with its NUL: "abc" gives 4.
        txFormatOf(c.get())->textLen = len ? len + 1 : 0;
        c->length = head + (len ? len + 1 : 0);
    }
    GmHandle out = txSetTextEx(owner, n, text, kTxKindRich, true, false);
    // The text was already copied into n, so the object is still returned when txSetTextEx gives
    // none.
    return out ? out : n;
}

// Moves the lines from the given height on into a new object. No line there gives none; a later
// line leaves the first part in h; the first line gives a copy of the whole object and sets *kept
// to null, while h itself is neither changed nor freed.
GmHandle txSplitAtHeight(HWND owner, GmHandle h, int32_t height, GmHandle* kept)
{
    if (kept) *kept = h;
    int32_t cut = -1;
    GmHandle rest = nullptr;
    {
        GmLock<ObjRec> r(h);
        char* t = txTextOf(r.get());
        if (!t) return nullptr;
        TxFmtState st;
        txInitFmtStateObj(r.get(), &st);
        st.textColor = 0;
        st.backColor = 0xFFFFFF;
        int count = 0;
        GmHandle stops = stopsOf(r.get(), &count);
        HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
        const char* line = nullptr;
        if (dc) {
            GmLock<int32_t> s(stops);
            line = txLineAtHeight(dc, t, &st, s ? count : 0, s.get(), height);
        }
        txReleaseMeasureDC(nullptr, dc, txUseRefDC());
        gmFree(stops);
        if (!line) return nullptr;
        // Kept as an offset because the block may lie elsewhere when it is locked again below.
        cut = static_cast<int32_t>(line - t);
        if (cut > 0) {
            // Made before h is shortened, so a failure here leaves the object whole.
            rest = txNewWithText(owner, r.get(), line);
            if (!rest) return nullptr;
        }
    }
    if (cut == 0) {
        GmHandle copy = copyRecord(h);
        if (copy && kept) *kept = nullptr;
        return copy;
    }
    {
        GmLock<ObjRec> r(h);
        char* t = txTextOf(r.get());
        // The line at cut now belongs to the new object, so the text ends there. textLen counts
        // the new NUL: a cut at 40 gives 41.
        t[cut] = 0;
        txFormatOf(r.get())->textLen = cut + 1;
        txCalcSizeLocked(r.get());
    }
    txRelayoutEx(h, false, true, false);
    return rest;
}

// An object ending at or above the limit's bottom gives none, one that crosses it is split, and
// one starting at or below it is copied whole with *kept set to null.
GmHandle txSplitAt(HWND owner, GmHandle h, const PageRect* limit, GmHandle* kept)
{
    if (kept) *kept = h;
    if (!h || !limit) return nullptr;
    PageRect rc;
    obGetRect(h, &rc);
    if (rc.bottom <= limit->bottom) return nullptr;
    if (rc.top < limit->bottom) {
        // The split height is measured from the object's top: a top of 1000 and a limit at 1400
        // leave 400 for the part that stays.
        GmHandle rest = txSplitAtHeight(owner, h, limit->bottom - rc.top, kept);
        if (rest) obMoveTo(rest, limit);
        return rest;
    }
    GmHandle copy = copyRecord(h);
    if (copy && kept) *kept = nullptr;
    return copy;
}
