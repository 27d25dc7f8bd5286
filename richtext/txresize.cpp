// Resizing text objects and fitting their tab stops to the text width.
#include "richtext/txresize.h"
#include "richtext/txcode.h"
#include "richtext/txcolumns.h"
#include "richtext/txmeasure.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "richtext/txshared.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Halves go away from zero, so both signs scale alike: 2.5 gives 3 and -2.5 gives -3.
int32_t roundAway(double v) { return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// Limits the value before the cast, which is undefined for a double outside the int range. Half
// the range is used so that the sum or difference of two results still fits.
int32_t clampI32(double v)
{
    if (v > INT32_MAX / 2) return INT32_MAX / 2;
    if (v < INT32_MIN / 2) return INT32_MIN / 2;
    return roundAway(v);
}

// Callers may pass a rectangle with swapped edges; afterwards width and height are not negative.
PageRect normalised(const PageRect* r)
{
    PageRect n = {std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
                  std::max(r->top, r->bottom)};
    return n;
}

void moveCentre(GmHandle h, const PageRect* rect)
{
    PagePoint c;
    rcCenter(rect, &c);
    obMoveCenterTo(h, c);
}

bool sameSize(GmHandle h, const PageRect* rect)
{
    return obGetWidth(h) == rect->right - rect->left && obGetHeight(h) == rect->bottom - rect->top;
}

// An old size of 0 gives no usable factor and counts as unchanged.
double ratio(int32_t now, int32_t was) { return (was == 0 || now == was) ? 1.0 : double(now) / double(was); }

// Stores the rectangle and the laid-out size that goes with it.
void storeRect(ObjRec* r, const PageRect* rect, double sxSize, double sySize)
{
    int32_t size[2];
    memcpy(size, dataOf(r), 8);
    // The rectangle of a rotated object is the bound around it, so its sides are not the text's
    // size. The stored size is scaled instead: 400 by 200 with factors of 1.5 becomes 600 by 300.
    if (r->rotation == 0) {
        size[0] = rect->right - rect->left;
        size[1] = rect->bottom - rect->top;
    } else {
        size[0] = clampI32(size[0] * sxSize);
        size[1] = clampI32(size[1] * sySize);
    }
    memcpy(dataOf(r), size, 8);
    obSetRectLocked(r, rect);
}

// Size-bearing codes of the text: heights and character spacing by sy,
// widths by sx.
void scaleCodes(char* s, double sx, double sy)
{
    // Each search starts behind the whole code, so argument bytes are not mistaken for the start
    // of another.
    for (char* p = txFindCode(s); p && *p; p = txFindCode(p + txCodeLen(p))) {
        int kind = txCodeKind(p);
        if (kind != kTxHeight && kind != kTxCharSpacing && kind != kTxWidth) continue;
        int16_t v;
        memcpy(&v, p + 3, 2);
        double f = kind == kTxWidth ? sx : sy;
        // The argument has 16 bits. Limiting it to that range keeps a large factor from flipping
        // its sign, and the code keeps its length.
        int32_t n = std::max<int32_t>(-32768, std::min<int32_t>(32767, clampI32(v * f)));
        v = static_cast<int16_t>(n);
        memcpy(p + 3, &v, 2);
    }
}

} // namespace

// Copies the record into separate blocks, so one of them can be replaced before txJoinRec puts
// them together. h is not changed. On failure 0 is returned and the copies already made are freed.
int txSplitRec(GmHandle h, TxParts* parts)
{
    // Cleared first, so txFreeParts finds nulls for the parts not yet made.
    memset(parts, 0, sizeof *parts);
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f || f->tabCount < 0 || (f->tabCount > 0 && !txStopsOf(r.get())) || (f->textLen > 0 && !txTextOf(r.get())))
        return 0;
    // The 8 bytes after the name are the stored width and height.
    parts->head = gmFromBytes(r.get(), kObHeaderSize + r->nameLen + 8);
    parts->format = parts->head ? gmFromBytes(f, sizeof(TxFormat)) : nullptr;
    bool ok = parts->format != nullptr;
    if (ok && f->tabCount > 0) ok = (parts->stops = gmFromBytes(txStopsOf(r.get()), 4 * f->tabCount)) != nullptr;
    if (ok && f->textLen > 0) ok = (parts->text = gmFromBytes(txTextOf(r.get()), f->textLen)) != nullptr;
    if (!ok) {
        txFreeParts(parts);
        return 0;
    }
    return 1;
}

// Writes the parts back into h. The sizes come from the format part, so whoever replaces the stops
// or the text must update tabCount or textLen first. On success the parts are freed; when none is
// returned they still belong to the caller.
GmHandle txJoinRec(GmHandle h, TxParts* parts)
{
    int32_t headLen;
    {
        GmLock<ObjRec> hd(parts->head);
        if (!hd || static_cast<int32_t>(gmSize(parts->head)) < kObHeaderSize) return nullptr;
        headLen = kObHeaderSize + hd->nameLen + 8;
        if (static_cast<int32_t>(gmSize(parts->head)) < headLen) return nullptr;
    }
    TxFormat fmt;
    {
        GmLock<TxFormat> f(parts->format);
        if (!f) return nullptr;
        fmt = *f.get();
    }
    const int32_t count = std::max(fmt.tabCount, 0);
    const int32_t textLen = std::max(fmt.textLen, 0);
    if (static_cast<int32_t>(gmSize(parts->stops)) < 4 * count ||
        static_cast<int32_t>(gmSize(parts->text)) < textLen)
        return nullptr;
    // With 3 stops and 20 bytes of text this is 32 more than head and format together.
    const int32_t need = headLen + static_cast<int32_t>(sizeof(TxFormat)) + 4 * count + textLen;
    // The last step that can fail; the record's bytes are written only after it.
    if (static_cast<int32_t>(gmSize(h)) != need && !gmReAlloc(h, need)) return nullptr;
    {
        GmLock<ObjRec> r(h);
        unsigned char* w = reinterpret_cast<unsigned char*>(r.get());
        GmLock<unsigned char> hd(parts->head);
        memcpy(w, hd.get(), headLen);
        w += headLen;
        memcpy(w, &fmt, sizeof fmt);
        w += sizeof fmt;
        if (count) {
            GmLock<unsigned char> s(parts->stops);
            memcpy(w, s.get(), 4 * count);
            w += 4 * count;
        }
        if (textLen) {
            GmLock<unsigned char> t(parts->text);
            memcpy(w, t.get(), textLen);
        }
        r->length = need;
    }
    txFreeParts(parts);
    return h;
}

void txFreeParts(TxParts* parts)
{
    gmFree(parts->head);
    gmFree(parts->format);
    gmFree(parts->stops);
    gmFree(parts->text);
    memset(parts, 0, sizeof *parts);
}

// Brings the last tab stop to the inner right edge, by adding, moving or dropping stops. It reads
// the stored width, so a new size must be stored before the call. On failure h comes back with its
// old stops.
GmHandle txAdjustTabs(GmHandle h)
{
    std::vector<int32_t> stops;
    int32_t edge, spacing;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        int32_t* s = txStopsOf(r.get());
        if (!f || f->tabCount <= 0 || !s) return h;
        int32_t width;
        memcpy(&width, dataOf(r.get()), 4);
        if (s[f->tabCount - 1] == width) return h;
        // A width of 4000 with an hBorder of 2 puts the edge at 3920.
        edge = width - 2 * 20 * f->hBorder;
        spacing = f->tabSpacing;
        stops.assign(s, s + f->tabCount);
    }
    const size_t n = stops.size();
    const int32_t last = stops.back();
    if (last < edge) {
        if (spacing > 0) {
            // Appended from the slot of the old last stop; with one stored
            // stop there is no earlier one and the count starts at 0.
            const int32_t from = n >= 2 ? stops[n - 2] : 0;
            stops.pop_back();
            // The first multiple of spacing beyond from. Stops 1000, 2000, 3000 with spacing 1000
            // and an edge of 4500 lose the 3000, go on from 2000 and become 1000, 2000, 3000,
            // 4000, 4500. The 64-bit sum cannot overflow near the int limit.
            int64_t v = (int64_t(from) / spacing + 1) * spacing;
            // Stops one short of the maximum, to leave room for the edge itself.
            for (; v < edge && stops.size() < kTxMaxStops - 1; v += spacing) stops.push_back(static_cast<int32_t>(v));
            stops.push_back(edge);
        } else {
            stops.back() = edge;
        }
    } else if (last > edge) {
        for (size_t i = 0; i < n; ++i) {
            // The first stop past the edge is moved onto it and the later ones go: 1000, 3000,
            // 5000 with an edge of 2500 become 1000, 2500.
            if (stops[i] > edge) {
                stops[i] = edge;
                stops.resize(i + 1);
                break;
            }
        }
    } else {
        return h;
    }
    TxParts parts;
    if (!txSplitRec(h, &parts)) return h;
    gmFree(parts.stops);
    parts.stops = gmFromBytes(stops.data(), static_cast<int32_t>(4 * stops.size()));
    bool ok = parts.stops != nullptr;
    if (ok) {
        GmLock<TxFormat> f(parts.format);
        // txJoinRec sizes the stops by this count, so it has to match the new block before the
        // join.
        f->tabCount = static_cast<int32_t>(stops.size()) & 0xFF;
    }
    GmHandle out = ok ? txJoinRec(h, &parts) : nullptr;
    if (!out) {
        txFreeParts(&parts);
        return h;
    }
    return out;
}

// Changes the frame and wraps the text into it; the font keeps its size. Text in columns takes a
// path of its own, which returns none if the columns cannot be set.
GmHandle txResizeFixed(GmHandle h, const PageRect* rectIn, bool force)
{
    const PageRect rect = normalised(rectIn);
    int16_t columns = 0;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return h;
        columns = f->columnCount;
    }
    if (columns > 1) {
        GmHandle out = h;
        // A new width means new columns; a change of height alone needs just the refit below.
        if (obGetWidth(h) != rect.right - rect.left) {
            ColumnSettings cs;
            cs.frameCorner = 0;
            txGetColumns(h, &cs);
            cs.left = rect.left;
            cs.top = rect.top;
            cs.right = rect.right;
            cs.bottom = rect.bottom;
            out = txSetColumns(h, &cs);
            if (!out) return nullptr;
        }
        if (!txRefitColumns(out, rect.bottom - rect.top)) return out;
        obMoveTo(out, &rect);
        return out;
    }
    if (!force && sameSize(h, &rect)) {
        moveCentre(h, &rect);
        return h;
    }
    {
        GmLock<ObjRec> r(h);
        // The factors need the old width and height, which storeRect then overwrites.
        double sx = ratio(rect.right - rect.left, r->width), sy = ratio(rect.bottom - rect.top, r->height);
        storeRect(r.get(), &rect, sx, sy);
    }
    // The stops are fitted before the text is wrapped, because the layout works with them.
    GmHandle out = txAdjustTabs(h);
    return txRelayoutFit(nullptr, out ? out : h);
}

// Scales the text along with the frame: font, tab stops and the size codes within the text. The
// lines keep their breaks, since txRelayout measures without wrapping.
GmHandle txResizeScale(GmHandle h, const PageRect* rectIn, bool force)
{
    const PageRect rect = normalised(rectIn);
    if (!force && sameSize(h, &rect)) {
        moveCentre(h, &rect);
        return h;
    }
    LOGFONTA lf;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return h;
        lf = f->font;
    }
    // In a LOGFONT a width of 0 leaves the choice to the font mapper and would stay 0 however it
    // is scaled. The measured average takes its place: 120 with an sx of 1.5 gives 180.
    if (lf.lfWidth == 0) {
        TEXTMETRICA tm;
        memset(&tm, 0, sizeof tm);
        HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
        if (dc) txGetTextMetrics(dc, &lf, &tm);
        txReleaseMeasureDC(nullptr, dc, txUseRefDC());
        lf.lfWidth = tm.tmAveCharWidth;
    }
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        const double sx = ratio(rect.right - rect.left, r->width);
        const double sy = ratio(rect.bottom - rect.top, r->height);
        // storeRect uses these factors only for a rotated object. The sides of its bound do not
        // follow the text's own axes, so both get the mean: 2 and 1 give 1.5.
        storeRect(r.get(), &rect, (sx + sy) / 2, (sx + sy) / 2);
        f->font.lfWidth = clampI32(lf.lfWidth * sx);
        // The sign, which tells GDI how to read the height, survives: -240 with an sy of 1.5 gives
        // -360.
        f->font.lfHeight = clampI32(f->font.lfHeight * sy);
        f->tabSpacing = clampI32(f->tabSpacing * sx);
        if (int32_t* s = txStopsOf(r.get()))
            for (int i = 0; i < f->tabCount; ++i) s[i] = clampI32(s[i] * sx);
        if (char* t = txTextOf(r.get())) scaleCodes(t, sx, sy);
    }
    // The order matters: lines are measured with the scaled font, txRelayout then stores the
    // resulting size, and txAdjustTabs reads that width.
    txRemeasureLines(h);
    txRelayout(h, true, true);
    GmHandle out = txAdjustTabs(h);
    return out ? out : h;
}

// Text with kTxPos codes has only its positions and origin scaled; without such codes the work
// passes to txResizeScale.
GmHandle txResizeFitted(GmHandle h, const PageRect* rectIn, bool force)
{
    const PageRect rect = normalised(rectIn);
    if (!force && sameSize(h, &rect)) return h;
    bool onNodes = false;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
        if (!f) return h;
        const double sx = ratio(rect.right - rect.left, r->width);
        const double sy = ratio(rect.bottom - rect.top, r->height);
        f->originX = clampI32(f->originX * sx);
        f->originY = clampI32(f->originY * sy);
        if (char* t = txTextOf(r.get())) {
            for (char* p = txFindKind(t, kTxPos); p; p = txFindKind(p + txCodeLen(p), kTxPos)) {
                // The argument is a pair of 32-bit offsets: (100, 40) with factors 2 and 0.5
                // becomes (200, 20).
                int32_t xy[2];
                memcpy(xy, p + 3, 8);
                xy[0] = clampI32(xy[0] * sx);
                xy[1] = clampI32(xy[1] * sy);
                memcpy(p + 3, xy, 8);
                onNodes = true;
            }
        }
        // Glyphs placed by offsets keep their font: only the places move.
        if (onNodes) storeRect(r.get(), &rect, 1.0, 1.0);
    }
    if (onNodes) return h;
    // The rectangle is still the old one on this path, so txResizeScale can take the same factors
    // from it.
    return txResizeScale(h, &rect, true);
}

// Curved text is tested first, so it goes to txResizeFitted even if its frame is fixed. Callers
// should go on with the returned handle, which can be null when setting columns fails.
GmHandle txResizeEx(GmHandle h, const PageRect* rect, bool force)
{
    if (!h || !rect) return h;
    if (txIsCurved(h)) return txResizeFitted(h, rect, force);
    if (txIsFixedFrame(h)) return txResizeFixed(h, rect, force);
    return txResizeScale(h, rect, force);
}

GmHandle txResize(GmHandle h, const PageRect* rect) { return txResizeEx(h, rect, false); }
