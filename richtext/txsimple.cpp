// Simple-text objects (type 138): one font, an alignment, a frame and rich
// text; and the older type-51 records that become them.
#include "richtext/txtext.h"
#include "richtext/txcode.h"
#include "richtext/txcolor.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include "graphics/fldcorner.h"
#include "graphics/fldframe.h"
#include "model/objgeom.h"
#include "model/tag.h"
#include <algorithm>
#include <cstring>

namespace {

// Answers the text only when it is whole and well formed, so a non-null answer also tells the
// callers below that txSimpleOf succeeds and that textLen may be used without another check.
char* simpleText(ObjRec* r)
{
    TxSimpleBlock* b = txSimpleOf(r);
    // The sum is made in 64 bits so a huge textLen cannot wrap round and pass; the extra 1 is the
    // terminating zero, which textLen does not count.
    if (!b || b->textLen < 0 || int64_t(sizeof(TxSimpleBlock)) + b->textLen + 1 > dataLen(r)) return nullptr;
    char* t = reinterpret_cast<char*>(b + 1);
    // Simple text arrives in records copied whole: it is scanned only when
    // it is well formed within its length.
    return (t[b->textLen] == 0 && txCheckText(t, b->textLen + 1) == b->textLen) ? t : nullptr;
}

} // namespace

TxSimpleBlock* txSimpleOf(ObjRec* r)
{
    // Demands room for the block and at least a terminator, but does not look at textLen; code
    // that follows the text must check that itself, as simpleText does.
    if (!r || r->type != kObtLabel || dataLen(r) < int64_t(sizeof(TxSimpleBlock)) + 1) return nullptr;
    return reinterpret_cast<TxSimpleBlock*>(dataOf(r));
}

// Brings the record length back in step after textLen has changed. Only the length field is
// written, the memory block keeps its size, and a textLen that does not fit the record leaves the
// length alone.
int32_t txSimpleSize(ObjRec* r)
{
    TxSimpleBlock* b = txSimpleOf(r);
    if (!b) return r ? r->length : 0;
    if (b->textLen < 0 || int64_t(sizeof(TxSimpleBlock)) + b->textLen + 1 > dataLen(r)) return r->length;
    r->length = r->nameLen + b->textLen + kTxSimpleFixed;
    return r->length;
}

int32_t txGetSimpleTextLen(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return simpleText(r.get()) ? txSimpleOf(r.get())->textLen : 0;
}

// Answers a copy with its terminator that the caller frees, or none when the text is empty or
// malformed, so callers must allow for a null handle.
GmHandle txGetSimpleText(GmHandle h)
{
    GmLock<ObjRec> r(h);
    char* t = simpleText(r.get());
    if (!t || txSimpleOf(r.get())->textLen == 0) return nullptr;
    return gmFromBytes(t, txSimpleOf(r.get())->textLen + 1);
}

// A null text stores an empty one. Malformed text or another object type leaves the object as it
// was and still answers h; null means only that the block could not grow.
GmHandle txSetSimpleText(GmHandle h, const char* text)
{
    int32_t len = text ? txCheckText(text) : 0;
    if (len < 0) return h;
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        if (!txSimpleOf(r.get())) return h;
        need = r->nameLen + len + kTxSimpleFixed;
    }
    // The block grows when needed but never shrinks. The first lock has ended by now and the
    // record is locked anew below, because resizing may move it.
    if (static_cast<int32_t>(gmSize(h)) < need && !gmReAlloc(h, need)) return nullptr;
    GmLock<ObjRec> r(h);
    TxSimpleBlock* b = reinterpret_cast<TxSimpleBlock*>(dataOf(r.get()));
    char* t = reinterpret_cast<char*>(b + 1);
    if (len) memmove(t, text, len);
    t[len] = 0;
    b->textLen = len;
    r->length = need;
    return h;
}

// Gives the distance from the object's edge to its text on each axis: at least 80 units, more for
// frame kinds 3 and 4 or a wide border, and with margins also at least the block's own margins.
void txSimpleInsets(ObjRec* r, int32_t* x, int32_t* y, bool margins)
{
    *x = *y = 80;
    TxSimpleBlock* b = txSimpleOf(r);
    if (!b) return;
    PageRect rc;
    obGetRectLocked(r, &rc);
    int kind = b->frameStyle & 0xFF;
    if (kind == 3) {
        int32_t cx, cy;
        fldFrameCorner(&rc, b->frameCorner, &cx, &cy);
        *x = std::max(cx / 4, 80);
        *y = std::max(cy / 4, 80);
    } else if (kind == 4) {
        *x = (rc.right - rc.left) / 4;
        *y = (rc.bottom - rc.top) / 4;
    }
    // The largest demand wins and nothing is added up: a border of 120 and an hMargin of 10, which
    // is 200 units, give 200 and not 320.
    int32_t border = fldFrameWidth(b->frameStyle);
    *x = std::max(*x, border);
    *y = std::max(*y, border);
    if (margins) {
        if (b->hMargin) *x = std::max<int32_t>(*x, b->hMargin * 20);
        if (b->vMargin) *y = std::max<int32_t>(*y, b->vMargin * 20);
    }
}

PageRect* txSimpleTextRect(ObjRec* r, PageRect* out)
{
    obGetRectLocked(r, out);
    int32_t x, y;
    txSimpleInsets(r, &x, &y, true);
    out->left += x;
    out->right -= x;
    out->top += y;
    out->bottom -= y;
    // Insets wider than the rectangle collapse it to nothing rather than invert it: 0 to 100 with
    // insets of 80 becomes 80 to 20, then 80 to 80.
    if (out->right < out->left) out->right = out->left;
    if (out->bottom < out->top) out->bottom = out->top;
    return out;
}

// Widens a text rectangle by the frame's insets without margins. For kinds 3 and 4 the insets come
// from the record's present rectangle, not from the text rectangle given.
PageRect* txSimpleFrameRect(PageRect* out, const PageRect* text, ObjRec* r)
{
    *out = *text;
    int32_t x, y;
    txSimpleInsets(r, &x, &y, false);
    out->left -= x;
    out->right += x;
    out->top -= y;
    out->bottom += y;
    return out;
}

// Wraps a copy of the text to the width inside the insets, stores the result in the object and
// then lets txFitSimpleHeight add height if the lines need it. Empty or malformed text is left
// alone.
GmHandle txRelayoutSimple(GmHandle h)
{
    GmHandle work = nullptr;
    LOGFONTA font;
    int32_t width;
    {
        GmLock<ObjRec> r(h);
        char* t = simpleText(r.get());
        if (!t || txSimpleOf(r.get())->textLen == 0) return h;
        font = txSimpleOf(r.get())->font;
        PageRect rc;
        txSimpleTextRect(r.get(), &rc);
        width = rc.right - rc.left;
        work = gmFromBytes(t, txSimpleOf(r.get())->textLen + 1);
    }
    if (!work) return h;
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    GmHandle laid = nullptr;
    if (dc) {
        GmLock<char> w(work);
        laid = txLayoutLines(dc, width, w.get(), &font, 4, 0, 0);
    }
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    gmFree(work);
    GmHandle out;
    {
        GmLock<char> l(laid);
        out = txSetSimpleText(h, l ? l.get() : "");
    }
    gmFree(laid);
    // A failed store has not touched the record, so the old handle is still good and goes on to
    // the height fit.
    if (!out) out = h;
    txFitSimpleHeight(out);
    return out;
}

GmHandle txResizeSimpleObj(GmHandle h, const PageRect* rect)
{
    // The rectangle goes in first because the relayout takes its wrapping width from the record.
    obSetRect(h, rect);
    return txRelayoutSimple(h);
}

void txResetSimpleColor(HWND frame, GmHandle labelObj, int32_t color, int role)
{
    (void)frame;
    (void)color;
    GmLock<ObjRec> r(labelObj);
    char* t = simpleText(r.get());
    if (!t) return;
    // Codes are taken out in place, so the text can only get shorter; its new length is stored
    // first because txSimpleSize computes the record length from it.
    txSimpleOf(r.get())->textLen = txRemoveCodes(t, role == kRoleBack ? kTxBackColor : kTxColor);
    txSimpleSize(r.get());
}

// Turns a type-51 record into a simple-text one in place. Font, alignment, frame and text are all
// gathered outside the record first, since the new block is written over the data they come from.
GmHandle txUpgradeType51(GmHandle h)
{
    GmHandle text = nullptr;
    TxSimpleBlock block;
    // Fields the old record does not supply stay zero, among them the margins, which
    // txSimpleInsets then ignores.
    memset(&block, 0, sizeof block);
    {
        GmLock<ObjRec> r(h);
        // The fixed part takes 100 bytes and the property list starts right behind it, so a
        // shorter record is answered unchanged.
        if (!r || r->type != kObtSimpleField || dataLen(r.get()) < 100) return h;
        unsigned char* d = dataOf(r.get());
        memcpy(&block.font, d + 16, sizeof(LOGFONTA));
        memcpy(&block.align, d + 0, 2);
        memcpy(&block.frameStyle, d + 2, 2);
        memcpy(&block.frameCorner, d + 88, 4);
        // The property list is walked only when it lies whole in the record.
        uint32_t mask;
        int16_t count, bytes;
        memcpy(&mask, d + 80, 4);
        memcpy(&count, d + 84, 2);
        memcpy(&bytes, d + 86, 2);
        const bool listOk = tagListValid(d + 100, static_cast<int32_t>(dataLen(r.get()) - 100), count, bytes, mask);
        unsigned char* p = listOk ? fldGetProp(d, 2) : nullptr;
        int16_t n = listOk ? fldGetPropLen(d, 2) : 0;
        // The property's text is taken only when it lies in the record and
        // is well-formed rich text.
        if (p && n > 0 && p >= d && p + n <= d + dataLen(r.get()) &&
            txCheckText(reinterpret_cast<char*>(p), n) >= 0)
            text = gmFromBytes(p, n);
    }
    int32_t len = 0;
    {
        GmLock<char> t(text);
        if (t) len = txstrlen(t.get());
    }
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        need = r->nameLen + len + kTxSimpleFixed;
    }
    // Nothing has been written yet, so on failure the object is still a whole type-51 record.
    if (static_cast<int32_t>(gmSize(h)) < need && !gmReAlloc(h, need)) {
        gmFree(text);
        return h;
    }
    {
        GmLock<ObjRec> r(h);
        GmLock<char> t(text);
        unsigned char* d = dataOf(r.get());
        block.textLen = len;
        memcpy(d, &block, sizeof block);
        if (len) memcpy(d + sizeof block, t.get(), len);
        d[sizeof block + len] = 0;
        r->type = kObtLabel;
        r->length = need;
    }
    gmFree(text);
    return h;
}
