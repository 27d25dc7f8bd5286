// Drawing a field: shadow, background, rules, display text and outline, the
// same in the design program and the runtime (which paints the value on
// top).
#include "formlogic/fldrec.h"
#include "graphics/fldframe.h"
#include "formlogic/fldquery.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/tag.h"
#include "foundation/geo.h"
#include "richtext/txdraw.h"
#include "richtext/txmeasure.h"
#include <cstring>

namespace {
// The tagged list lies inside the record as its header says; records from
// outside are checked on reading, this guards against ones made elsewhere.
bool propsSound(const ObjRec* r, const EntryFieldData* d)
{
    // The offset of the tagged list: header, name, then the fixed part. The sum is done in 64 bits
    // so that odd length values cannot wrap round.
    const int64_t at = int64_t(kObHeaderSize) + r->nameLen + kFldFixedSize;
    const int64_t avail = int64_t(r->length) - at;
    // A record that ends before its list gives a negative remainder and fails here, before the
    // cast and before the list is read.
    return avail >= 0 && tagListValid(fldPropList(d), static_cast<int32_t>(avail), d->propCount, d->propBytes, d->propMask);
}

void drawRules(HDC dc, const EntryFieldData* d, const PageRect& rect, COLORREF lineColour, bool sound)
{
    // Solid rules in the line colour are the fallback when the list is unsound or holds no rule
    // style.
    int16_t penStyle = PS_SOLID;
    COLORREF colour = lineColour;
    unsigned char style[kFldRuleStyleSize];
    if (sound && fldGetRuleStyleLocked(d, style)) {
        // The style bytes have no alignment guarantee, so the line style word and the colour at
        // offset 4 are copied out.
        int32_t word, c;
        memcpy(&word, style, 4);
        memcpy(&c, style + 4, 4);
        penStyle = geoLineStyleToPenStyle(word);
        colour = static_cast<COLORREF>(c);
    }
    // The same insets as in fldDrawText, so the rules and the text share one area.
    PageRect inner = rect;
    fldTextRect(&inner, d->frameStyle, static_cast<int32_t>(d->corner), d->linkOptions);
    fldDrawRules(dc, &inner, fldRulePitchLocked(d), penStyle, colour);
}
}  // namespace

void fldDrawText(HDC dc, const EntryFieldData* d, const PageRect* rect, const int32_t colours[3], const char* text)
{
    if (!dc || !d || !rect || !text || !text[0]) return;
    PageRect inner = *rect;
    fldTextRect(&inner, d->frameStyle, static_cast<int32_t>(d->corner), d->linkOptions);
    // The insets can turn a small field's rectangle inside out, which leaves no room for text.
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    const bool ruled = fldIsRuledLocked(d);
    // Ruled text advances by the pitch drawRules uses, which keeps each line on its rule;
    // otherwise the font decides.
    const int32_t lineHeight = ruled ? fldRulePitchLocked(d) : txGetLineHeight(dc, &d->font);
    const bool vertical = (d->textFlags & kFtfVertical) != 0;
    // Right to left counts only together with the vertical flag; alone it gives false.
    const bool rtl = (d->textFlags & (kFtfVertical | kFtfRightToLeft)) == (kFtfVertical | kFtfRightToLeft);
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    RECT box = {inner.left, inner.top, inner.right, inner.bottom};
    txDrawStringEx(dc, &box, vertical, rtl, text, &d->font, static_cast<uint16_t>(d->align), 0, 0, colours,
                   lineHeight, ruled);
    RestoreDC(dc, saved);
}

void fldDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    const EntryFieldData* d = fldDataOf(r);
    if (!d) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    PageRect rect;
    obGetRectLocked(r, &rect);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    const int32_t corner = static_cast<int32_t>(d->corner);
    // Painting runs from back to front: shadow, background, rules, text, outline. An unfilled
    // field casts no shadow.
    if ((r->flags & kObfShadow) && r->fillKind != kFillNone) fldFillFrame(dc, &rect, d->frameStyle, corner);
    if (r->fillKind == kFillSolid)
        fldDrawFrameBk(dc, &rect, d->frameStyle, corner, static_cast<COLORREF>(r->backColor));
    // Checked once, ahead of every property read. An unsound list costs the text and the rule
    // style, while frame and background are still drawn.
    const bool sound = propsSound(r, d);
    if (fldIsRuledLocked(d)) drawRules(dc, d, rect, static_cast<COLORREF>(r->lineColor), sound);
    if (sound) {
        const char* text = reinterpret_cast<const char*>(fldGetProp(d, kFpDisplayText));
        const int16_t len = fldGetPropLen(d, kFpDisplayText);
        // The property's length does not prove a terminator, so a NUL must be found within it
        // before the bytes serve as a C string.
        if (text && len > 0 && memchr(text, 0, static_cast<size_t>(len))) fldDrawText(dc, d, &rect, colours, text);
    }
    fldDrawFrame(dc, &rect, d->frameStyle, corner, colours);
    obEndDraw(dc, &saved);
}

void fldDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) fldDraw(dc, r.get());
}
