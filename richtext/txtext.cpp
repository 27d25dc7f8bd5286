// Text object records: creation, access, text setting and the thin relayout.
#include "richtext/txtext.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/txplain.h"
#include "richtext/txrelayout.h"
#include "richtext/txshared.h"
#include "model/objgeom.h"
#include <algorithm>
#include <cstring>

namespace {

void rectOf(ObjRec* r, RECT* out)
{
    PageRect pr;
    obGetRectLocked(r, &pr);
    SetRect(out, pr.left, pr.top, pr.right, pr.bottom);
}

// The stops of a tab-array code at the start of a text, read unsigned.
int readTabCode(const char* text, int32_t* stops, int max)
{
    if (!text || txCodeKind(text) != kTxTabArray) return 0;
    int16_t n;
    memcpy(&n, text + 3, 2);
    // The stored count is held between 0 and max: -1 gives 0, and 200 with a max of 125 gives 125.
    int count = std::max<int>(0, std::min<int>(n, max));
    for (int i = 0; i < count; ++i) {
        // A stop of 40000 is kept in 16 bits and would read back as -25536 if taken as signed.
        uint16_t v;
        memcpy(&v, text + 5 + 2 * i, 2);
        stops[i] = v;
    }
    return count;
}

// Replaces the stored text (the record grows when needed); false without
// memory, the record then as it was.
bool storeText(GmHandle h, const char* text, int32_t len)
{
    // The stored length includes the NUL, but empty text is stored as length 0 without one.
    int32_t textLen = len > 0 ? len + 1 : 0;
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        // A tab count whose stops do not lie within the record is refused, since the text's place
        // is worked out from that count.
        if (!f || (!txStopsOf(r.get()) && f->tabCount)) return false;
        // With 3 stops and 10 bytes of text this is 12 + 11 bytes beyond the name and the fixed
        // part.
        need = r->nameLen + kTxObjFixed + 4 * f->tabCount + textLen;
    }
    // The lock above has ended by now because the block may move when it grows. For the same
    // reason text must not point into this record, and the pointers are fetched anew below.
    if (static_cast<int32_t>(gmSize(h)) < need && !gmReAlloc(h, need)) return false;
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    char* dst = reinterpret_cast<char*>(dataOf(r.get())) + kTxDataFixed + 4 * f->tabCount;
    if (textLen) {
        memmove(dst, text, len);
        dst[len] = 0;
    }
    f->textLen = textLen;
    r->length = need;
    return true;
}

} // namespace

bool txStoreText(GmHandle h, const char* text, int32_t len) { return storeText(h, text, len); }

TxFormat* txFormatOf(ObjRec* r)
{
    // A null record gives null, so the accessors built on this one can be handed the result of a
    // failed lock. The 8 bytes before the format hold the laid-out width and height.
    if (!r || r->type != kObtText || dataLen(r) < kTxDataFixed) return nullptr;
    return reinterpret_cast<TxFormat*>(dataOf(r) + 8);
}

int32_t* txStopsOf(ObjRec* r)
{
    TxFormat* f = txFormatOf(r);
    // Worked out in 64 bits, as a damaged count of 0x40000000 times 4 would wrap to 0 in 32 bits
    // and pass.
    if (!f || f->tabCount <= 0 || kTxDataFixed + 4 * int64_t(f->tabCount) > dataLen(r)) return nullptr;
    return reinterpret_cast<int32_t*>(dataOf(r) + kTxDataFixed);
}

// Null stands for empty text as well as for text that does not fit the record.
char* txTextOf(ObjRec* r)
{
    TxFormat* f = txFormatOf(r);
    if (!f || f->textLen <= 0 || f->tabCount < 0) return nullptr;
    int64_t at = kTxDataFixed + 4 * int64_t(f->tabCount);
    if (at + f->textLen > dataLen(r)) return nullptr;
    char* t = reinterpret_cast<char*>(dataOf(r) + at);
    // The last byte must be the NUL, so that a walk through the text finds its end inside the
    // record.
    return t[f->textLen - 1] == 0 ? t : nullptr;
}

// The length includes the NUL: "abc" gives 4 and empty text 0.
int32_t txGetTextLen(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    return f ? f->textLen : 0;
}

// A result other than null leaves the record locked and the caller has to unlock it; on null the
// lock is already given back. txLockFormat keeps the same rule.
char* txLockText(GmHandle h)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    char* t = txTextOf(r);
    if (!t && r) gmUnlock(h);
    return t;
}

TxFormat* txLockFormat(GmHandle h)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    TxFormat* f = txFormatOf(r);
    if (!f && r) gmUnlock(h);
    return f;
}

int32_t txCalcSizeLocked(ObjRec* r)
{
    TxFormat* f = txFormatOf(r);
    if (!f) return r ? r->length : 0;
    // Counts that reach past the record's bytes never grow its length.
    if (f->tabCount < 0 || f->textLen < 0 || (f->tabCount > 0 && !txStopsOf(r)) || (f->textLen > 0 && !txTextOf(r)))
        return r->length;
    // Recomputed from the counts, which the test above has matched against the old length.
    r->length = r->nameLen + kTxObjFixed + 4 * std::max(f->tabCount, 0) + std::max(f->textLen, 0);
    return r->length;
}

int32_t txCalcSize(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? txCalcSizeLocked(r.get()) : 0;
}

void txInitFormat(TxFormat* f, const LOGFONTA* lf, int32_t flags, uint16_t align, uint8_t background, uint8_t spacing,
                  int16_t frameStyle)
{
    // Clears the tab count and text length too, so a new format starts without stops or text.
    memset(f, 0, sizeof *f);
    if (lf) f->font = *lf;
    f->flags = flags;
    f->align = align;
    f->background = background;
    f->lineSpacing = spacing;
    f->frameStyle = frameStyle;
}

// Builds the record in one block: fixed part, stops, text. A tab code that opens the text is
// turned into the stored stops and is not kept in the text; txGetTextWithTabs does the reverse,
// with the same limit of 125.
GmHandle txCreateObj(const PageRect* rect, const int32_t colors[3], const TxFormat* fmt, const char* text)
{
    int32_t stops[125];
    int n = readTabCode(text, stops, 125);
    // The kind is tested besides n so that a tab code without stops is still taken off the text.
    const char* rest = text ? text + (n || txCodeKind(text) == kTxTabArray ? txCodeLen(text) : 0) : nullptr;
    int32_t len = rest ? txCheckText(rest) : 0;
    if (len < 0) len = 0;   // damaged text is not taken
    int32_t textLen = len ? len + 1 : 0;
    GmHandle h = gmReAlloc(nullptr, kTxObjFixed + 4 * n + textLen);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    r->length = kTxObjFixed + 4 * n + textLen;
    r->type = kObtText;
    r->layer = 1;
    r->xScale = r->yScale = kObScaleOne;
    if (colors) {
        r->lineColor = colors[0];
        r->fillColor = colors[1];
        r->backColor = colors[2];
    }
    obSetRectLocked(r.get(), rect);
    unsigned char* d = dataOf(r.get());
    // The unturned size is kept apart from the rectangle; txGetTextRectLocked needs it once the
    // object is turned.
    int32_t wh[2] = {rect->right - rect->left, rect->bottom - rect->top};
    memcpy(d, wh, 8);
    TxFormat* f = reinterpret_cast<TxFormat*>(d + 8);
    *f = *fmt;
    // These follow the copy of the format, which brings along the counts of whatever object it
    // came from.
    f->tabCount = n;
    f->textLen = textLen;
    memcpy(d + kTxDataFixed, stops, 4 * n);
    if (textLen) memcpy(d + kTxDataFixed + 4 * n, rest, textLen);
    return h;
}

GmHandle txNewFromPlain(HWND owner, const PageRect* rect, const TxFormat* fmt, const char* plain)
{
    const int32_t colors[3] = {0, 0, 0xFFFFFF};
    GmHandle h = txCreateObj(rect, colors, fmt, nullptr);
    // If the text cannot be set, the new object is still returned, without text.
    if (h && plain && *plain) txSetText(owner, h, plain, kTxKindPlain);
    return h;
}

GmHandle txGetText(GmHandle h)
{
    GmLock<ObjRec> r(h);
    char* t = txTextOf(r.get());
    if (!t) return nullptr;
    return gmFromBytes(t, txFormatOf(r.get())->textLen);
}

GmHandle txGetTextWithTabs(GmHandle h, int32_t* len)
{
    // Set first, so each early return leaves a length of 0.
    if (len) *len = 0;
    GmLock<ObjRec> r(h);
    char* t = txTextOf(r.get());
    if (!t) return nullptr;
    TxFormat* f = txFormatOf(r.get());
    int32_t* stops = txStopsOf(r.get());
    char code[kTxMaxCode];
    int32_t codeLen = 0;
    if (stops) {
        // One entry for the count and 125 for the stops.
        int16_t payload[126];
        int n = std::min<int>(f->tabCount, 125);
        payload[0] = static_cast<int16_t>(n);
        for (int i = 0; i < n; ++i) payload[i + 1] = static_cast<int16_t>(stops[i]);
        codeLen = txPutCode(code, kTxTabArray, payload);
    }
    GmHandle out = gmReAlloc(nullptr, codeLen + f->textLen);
    if (!out) return nullptr;
    GmLock<char> o(out);
    memcpy(o.get(), code, codeLen);
    memcpy(o.get() + codeLen, t, f->textLen);
    // Without the NUL: a code of 10 bytes and a stored length of 6 give 15.
    if (len) *len = codeLen + f->textLen - 1;
    return out;
}

GmHandle txGetPlainTextLocked(ObjRec* r)
{
    char* t = txTextOf(r);
    if (!t) return nullptr;
    int32_t n = txCountVisible(t, false);
    GmHandle vis = gmReAlloc(nullptr, n + 1);
    if (!vis) return nullptr;
    GmHandle out;
    {
        GmLock<char> v(vis);
        txToVisibleText(v.get(), n + 1, t);
        // The result needs a block of its own because line ends grow from one byte to two.
        out = txCrToCrLf(v.get());
    }
    gmFree(vis);
    return out;
}

GmHandle txGetPlainText(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return txGetPlainTextLocked(r.get());
}

// With no buffer only the count of visible characters is returned. If the conversion fails the
// buffer is made empty and the result is 0, so a partial text is not handed out.
int32_t txGetPlainTextBuf(ObjRec* r, char* buf, int32_t size)
{
    TxFormat* f = txFormatOf(r);
    char* t = txTextOf(r);
    if (!f || !t || f->textLen <= 1) {
        if (buf && size > 0) buf[0] = 0;
        return 0;
    }
    if (!buf) return txCountVisibleChars(t);
    if (!txToVisibleText(buf, size, t)) {
        if (size > 0) buf[0] = 0;
        return 0;
    }
    return static_cast<int32_t>(strlen(buf));
}

bool txHasContent(GmHandle h)
{
    GmLock<ObjRec> r(h);
    char* t = txTextOf(r.get());
    // Objects count as content, so a text that holds nothing but an object gives true.
    return t && txHasText(t, true);
}

bool txIsFixedFrame(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    return f && (f->flags & kTxfFixed) && (f->flags & kTxfWrap);
}

bool txIsCurvedLocked(ObjRec* r)
{
    TxFormat* f = txFormatOf(r);
    return f && (f->flags & (kTxfCurve | kTxfNodes)) != 0;
}

bool txIsCurved(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return txIsCurvedLocked(r.get());
}

int16_t txGetCharSpacing(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    return f ? f->charSpacing : 0;
}

void txInitFmtStateObj(ObjRec* r, TxFmtState* st)
{
    TxFormat* f = txFormatOf(r);
    if (!f) {
        memset(st, 0, sizeof *st);
        return;
    }
    RECT rc;
    rectOf(r, &rc);
    txInitFmtState(st, f, &rc, static_cast<uint32_t>(r->fillColor), static_cast<uint32_t>(r->backColor));
}

void txObjFmtState(GmHandle h, TxFmtState* st)
{
    GmLock<ObjRec> r(h);
    txInitFmtStateObj(r.get(), st);
}

// For an upright object this is its own rectangle. For a turned one, a bound from 0 to 1000 and a
// stored width of 600 give 200 to 800.
PageRect* txGetTextRectLocked(ObjRec* r, PageRect* out)
{
    obGetRectLocked(r, out);
    // A turned object's rectangle is the bound of its turned text: the text
    // itself is its laid-out size about the same centre.
    if (r && r->rotation && txFormatOf(r)) {
        int32_t wh[2];
        memcpy(wh, dataOf(r), 8);
        // Without a stored size the bound is kept.
        if (wh[0] > 0 && wh[1] > 0) {
            const int32_t cx = out->left + (out->right - out->left) / 2, cy = out->top + (out->bottom - out->top) / 2;
            out->left = cx - wh[0] / 2;
            out->right = out->left + wh[0];
            out->top = cy - wh[1] / 2;
            out->bottom = out->top + wh[1];
        }
    }
    return out;
}

PageRect* txGetTextRect(GmHandle h, PageRect* out)
{
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    return txGetTextRectLocked(r.get(), out);
}

PageRect* txGetInnerRectLocked(ObjRec* r, PageRect* out)
{
    txGetTextRectLocked(r, out);
    TxFormat* f = txFormatOf(r);
    if (f) {
        // A border of 5 takes 100 page units off each side.
        out->left += f->hBorder * 20;
        out->right -= f->hBorder * 20;
        out->top += f->vBorder * 20;
        out->bottom -= f->vBorder * 20;
        // Borders wider than the box would cross over, so the rectangle shrinks to no width
        // instead of a negative one.
        if (out->right < out->left) out->right = out->left;
        if (out->bottom < out->top) out->bottom = out->top;
    }
    return out;
}

PageRect* txGetInnerRect(GmHandle h, PageRect* out)
{
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    return txGetInnerRectLocked(r.get(), out);
}

GmHandle txDefaultTabStops(const PageRect* rect, int32_t spacing, int* count, bool vertical)
{
    int32_t extent = vertical ? rect->bottom - rect->top : rect->right - rect->left;
    int32_t s = spacing > 0 ? spacing : 720;
    if (extent < 0) extent = 0;
    // Room for the stop at 0, the whole steps and the one at the edge: an extent of 1000 with
    // steps of 720 has room for 4 and uses 3, at 0, 720 and 1000.
    int32_t cap = extent / s + 3;
    GmHandle h = gmReAlloc(nullptr, 4 * cap);
    *count = 0;
    if (!h) return nullptr;
    GmLock<int32_t> p(h);
    int n = 0;
    for (int32_t v = 0; n < cap; v += s) {
        // The last stop is cut to the extent, so it lies on the edge even if the steps do not
        // divide it evenly.
        p.get()[n++] = std::min(v, extent);
        if (v >= extent) break;
    }
    *count = n;
    return h;
}

// The new block belongs to the caller. fmt must be the format inside its record when it has stops,
// since they are read from the memory right after it.
GmHandle txGetTabStops(const PageRect* rect, const TxFormat* fmt, int* count, int32_t* spacing, bool vertical)
{
    *count = 0;
    if (spacing) *spacing = 0;
    // Table cells get no stops; both outputs are then 0.
    if (fmt->flags & kTxfTableCell) return nullptr;
    int32_t s = fmt->tabSpacing > 0 ? fmt->tabSpacing : 720;
    if (spacing) *spacing = s;
    if (fmt->tabCount <= 0) return txDefaultTabStops(rect, s, count, vertical);
    // The stored stops follow the format block in its record.
    const int32_t* stored = reinterpret_cast<const int32_t*>(fmt + 1);
    GmHandle h = gmFromBytes(stored, 4 * fmt->tabCount);
    if (!h) return nullptr;
    GmLock<int32_t> p(h);
    // The last stop follows the edge: stored stops of 720, 1440 and 5000 in a width of 6000 become
    // 720, 1440 and 6000. The record keeps its own values.
    p.get()[fmt->tabCount - 1] = vertical ? rect->bottom - rect->top : rect->right - rect->left;
    *count = fmt->tabCount;
    return h;
}

void txRemeasureLines(GmHandle h)
{
    GmLock<ObjRec> r(h);
    char* t = txTextOf(r.get());
    if (!t) return;
    txFixLineCounts(t);
    TxFmtState st;
    txInitFmtStateObj(r.get(), &st);
    // The colours are replaced after the set-up because that fills the whole state.
    st.textColor = 0;
    st.backColor = 0xFFFFFF;
    PageRect inner;
    txGetInnerRectLocked(r.get(), &inner);
    TxFormat* f = txFormatOf(r.get());
    int count = 0;
    GmHandle stops = txGetTabStops(&inner, f, &count, nullptr, (f->flags & kTxfVertical) != 0);
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    {
        GmLock<int32_t> s(stops);
        // The line codes are measured in place while the record stays locked; without a device
        // context they keep their old measures.
        if (dc) txMeasureLineCodes(dc, t, &st, count, s.get());
    }
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    gmFree(stops);
}

// Null text clears the object. Plain text is first turned into coded lines, other kinds are taken
// as coded already. If conversion, check or storing fails, h comes back with its old text.
GmHandle txSetTextEx(HWND owner, GmHandle h, const char* text, int kind, bool fit, bool warn)
{
    GmHandle laid = nullptr;
    const char* src = text ? text : "";
    if (kind == kTxKindPlain && *src) {
        laid = txFromBrokenLines(src);
        if (!laid) return h;
        src = static_cast<const char*>(gmLock(laid));
    }
    int32_t len = txCheckText(src);
    bool ok = len >= 0 && storeText(h, src, len);
    // The converted block must stay locked until storeText has copied from it.
    if (laid) {
        gmUnlock(laid);
        gmFree(laid);
    }
    if (!ok) return h;
    txRemeasureLines(h);
    // The refit returns a handle of its own, so callers should go on with the result and not with
    // h.
    if (fit) return txRelayoutFitEx(owner, h, warn);
    return h;
}

GmHandle txSetText(HWND owner, GmHandle h, const char* text, int kind) { return txSetTextEx(owner, h, text, kind, true, true); }

GmHandle txSetTextOpt(HWND owner, GmHandle h, const char* text, int kind, bool fit)
{
    return txSetTextEx(owner, h, text, kind, fit, true);
}

GmHandle txAppendText(HWND owner, GmHandle h, const char* text, int kind)
{
    // Nothing to add means no new layout either.
    if (!text || !*text) return h;
    GmHandle laid = nullptr;
    const char* add = text;
    if (kind == kTxKindPlain) {
        laid = txFromBrokenLines(text);
        if (!laid) return h;
        add = static_cast<const char*>(gmLock(laid));
    }
    int32_t addLen = txCheckText(add);
    GmHandle both = nullptr;
    if (addLen > 0) {
        // The old text is copied out under this lock, which ends before storeText may have to move
        // the record.
        GmLock<ObjRec> r(h);
        char* old = txTextOf(r.get());
        int32_t oldLen = old ? txstrlen(old) : 0;
        both = gmReAlloc(nullptr, oldLen + addLen + 1);
        if (both) {
            GmLock<char> b(both);
            if (oldLen) memcpy(b.get(), old, oldLen);
            // The added part brings the NUL: 5 old and 3 new bytes fill a block of 9.
            memcpy(b.get() + oldLen, add, addLen + 1);
        }
    }
    if (laid) {
        gmUnlock(laid);
        gmFree(laid);
    }
    // Also reached when the added text is damaged or empty after conversion; the object then stays
    // as it was.
    if (!both) return h;
    bool ok;
    {
        GmLock<char> b(both);
        ok = storeText(h, b.get(), txstrlen(b.get()));
    }
    gmFree(both);
    if (!ok) return h;
    txRemeasureLines(h);
    return txRelayoutFitEx(owner, h, true);
}
