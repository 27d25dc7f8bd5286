// Combining text objects, stripping codes, and the font of simple text.
#include "richtext/txtext.h"
#include "richtext/txcode.h"
#include "model/objtree.h"
#include <cstring>

// Both blocks made here are freed before the joined copy is returned, so the caller owns one block
// in every case.
GmHandle txGetTextWithBase(GmHandle h)
{
    TxFmtState st;
    GmHandle text = txGetText(h);
    if (!text) return nullptr;
    txObjFmtState(h, &st);
    GmHandle codes = txStateToCodes(&st);
    // Without a code block the text itself is handed over, so it must not be freed here.
    if (!codes) return text;
    GmHandle out = nullptr;
    {
        GmLock<char> c(codes), t(text);
        int32_t nc = txstrlen(c.get()), nt = txstrlen(t.get());
        // The one extra byte holds the NUL: 12 bytes of codes and 5 of text need 18, with the text
        // copied to offset 12 along with its own NUL.
        out = gmReAlloc(nullptr, nc + nt + 1);
        if (out) {
            GmLock<char> o(out);
            memcpy(o.get(), c.get(), nc);
            memcpy(o.get() + nc, t.get(), nt + 1);
        }
    }
    gmFree(codes);
    gmFree(text);
    return out;
}

// The second object is only read and stays the caller's. The answer may be another handle than the
// one passed as first, so the caller must go on with the answer.
GmHandle txConcatObj(GmHandle first, GmHandle second, bool addReturn)
{
    if (!second) return first;
    if (!first) return obCopyTree(second, nullptr);
    if (addReturn) first = txAppendText(nullptr, first, "\r", kTxKindRich);
    // The base format travels as codes in front of the text, since the appended text would
    // otherwise take on the base format of the first object.
    GmHandle base = txGetTextWithBase(second);
    if (base) {
        {
            // This lock has to end before the block is freed below, hence the inner scope.
            GmLock<char> b(base);
            first = txAppendText(nullptr, first, b.get(), kTxKindRich);
        }
        gmFree(base);
    }
    return first;
}

GmHandle txConcatNoReturn(GmHandle first, GmHandle second) { return txConcatObj(first, second, false); }

// The codes are removed in a copy, which is then stored through the normal text setter. An object
// without text comes back unchanged.
GmHandle txStripCodes(HWND owner, GmHandle h)
{
    GmHandle text = txGetText(h);
    if (!text) return h;
    {
        GmLock<char> t(text);
        txRemoveCodes(t.get(), 0);
        h = txSetText(owner, h, t.get(), kTxKindRich);
    }
    gmFree(text);
    return h;
}

GmHandle txStripAll(HWND owner, GmHandle h)
{
    h = txStripCodes(owner, h);
    return txSetCharSpacing(owner, h, 0);
}

// The memset comes first, so the format fields not named below are 0.
void txFormatFromSimple(TxFormat* fmt, const TxSimpleBlock* simple)
{
    memset(fmt, 0, sizeof *fmt);
    fmt->font = simple->font;
    fmt->flags = 0x219;
    fmt->align = static_cast<uint16_t>(simple->align);
    fmt->frameStyle = simple->frameStyle;
    fmt->frameCorner = simple->frameCorner;
    fmt->hBorder = simple->hMargin;
    fmt->vBorder = simple->vMargin;
    fmt->background = 1;
    fmt->lineSpacing = 0;
}

// A record that is not simple text gives a zeroed font, so the output is defined either way.
void txGetSimpleFont(GmHandle h, LOGFONTA* out)
{
    GmLock<ObjRec> r(h);
    TxSimpleBlock* b = txSimpleOf(r.get());
    if (b) *out = b->font;
    else memset(out, 0, sizeof *out);
}

namespace {
// Removes codes from the simple text by the remover given, then lays it out.
template <class Remove>
GmHandle recodeSimple(GmHandle h, Remove remove)
{
    GmHandle text = txGetSimpleText(h);
    if (text) {
        {
            GmLock<char> t(text);
            remove(t.get());
            // When the text cannot be set, the old handle is kept and still laid out.
            GmHandle set = txSetSimpleText(h, t.get());
            if (set) h = set;
        }
        gmFree(text);
    }
    // The layout also runs for an empty text, because the callers have already changed the font in
    // the record.
    return txRelayoutSimple(h);
}
} // namespace

GmHandle txSetSimpleFont(HWND, GmHandle h, const LOGFONTA* lf)
{
    {
        // The lock is released before recodeSimple, which may replace the record.
        GmLock<ObjRec> r(h);
        TxSimpleBlock* b = txSimpleOf(r.get());
        if (!b) return h;
        b->font = *lf;
    }
    // Font codes left in the text would override the font just stored.
    return recodeSimple(h, [](char* t) { txRemoveFontCodes(t); });
}

GmHandle txSetSimpleSize(HWND, GmHandle h, int32_t height)
{
    {
        GmLock<ObjRec> r(h);
        TxSimpleBlock* b = txSimpleOf(r.get());
        if (!b) return h;
        b->font.lfHeight = height;
    }
    // Only the height codes go; other codes in the text keep their effect.
    return recodeSimple(h, [](char* t) { txRemoveCodes(t, kTxHeight); });
}
