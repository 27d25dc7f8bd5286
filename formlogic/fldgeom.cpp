// Field geometry: the one-line height, the text rectangle inside the frame,
// line counts, fitting to the font, rescaling and the layout of the display
// text.
#include "formlogic/fldrec.h"
#include "graphics/fldframe.h"
#include "formlogic/fldquery.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include "model/tag.h"
#include "foundation/map.h"
#include "richtext/txcode.h"
#include "richtext/txformat.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The measuring DC for the length of one call.
class TextMeasureDC {
public:
    // The DC is taken here and given back by the destructor, so early returns release it too.
    explicit TextMeasureDC(HWND w) : w_(w), dc_(txGetMeasureDC(w, txUseRefDC())) {}
    ~TextMeasureDC() { txReleaseMeasureDC(w_, dc_, txUseRefDC()); }
    HDC get() const { return dc_; }
private:
    HWND w_;
    HDC dc_;
};

int32_t lineHeightOf(const LOGFONTA* lf)
{
    TextMeasureDC dc(nullptr);
    // Without a DC the height is 0, which the line count functions test for before they divide by
    // it or multiply with it.
    return dc.get() ? txGetLineHeight(dc.get(), lf) : 0;
}

int32_t avgWidthOf(const LOGFONTA* lf)
{
    TextMeasureDC dc(nullptr);
    if (!dc.get()) return 0;
    int32_t avg = 0, height = 0, ext = 0, line = 0, ascent = 0;
    txGetFontMetrics(dc.get(), lf, 0, &avg, &height, &ext, &line, &ascent);
    return avg;
}

// Simple fields share the geometry here, but fldFitHeight and fldFitSize ask fldIsEntryType on top
// of this.
bool isFieldType(int16_t t) { return fldIsEntryType(t) || t == kObtSimpleField; }

// A copy of the fixed part and rectangle of a field; false for anything else.
bool snapshot(GmHandle h, EntryFieldData* d, PageRect* rect)
{
    // The lock ends with this function. Callers work on the copy and can then call setters on the
    // handle without holding the record locked.
    GmLock<ObjRec> r(h);
    if (!r || !isFieldType(r->type)) return false;
    const EntryFieldData* p = fldDataOf(r.get());
    if (!p) return false;
    *d = *p;
    obGetRectLocked(r.get(), rect);
    return true;
}

int32_t lineUnit(const EntryFieldData& d)
{
    // Ruled fields count lines by the rule pitch, others by the font's line height.
    return fldIsRuledLocked(&d) ? fldRulePitchLocked(&d) : lineHeightOf(&d.font);
}

void setHeight(GmHandle h, const PageRect& old, int32_t height)
{
    // Left, top and width stay; only the bottom edge moves.
    PageRect r = old;
    r.bottom = r.top + height;
    obSetRect(h, &r);
}

void visitTree(GmHandle h, int depth, void (*fn)(GmHandle))
{
    if (!h || depth >= kObMaxTreeDepth) return;
    std::vector<GmHandle> chain;
    // The siblings are collected before any is changed, which also allows the walk from last to
    // first. The limit of 65536 ends a chain that loops, as the depth limit does for nesting.
    for (GmHandle s = h; s && chain.size() < 65536; s = obGetNextSibling(s)) chain.push_back(s);
    for (size_t i = chain.size(); i-- > 0;) {
        GmHandle s = chain[i];
        // Children and attached objects come before the object itself, so a group below is
        // recalculated from members that already have their new size.
        visitTree(obGetFirstChild(s), depth + 1, fn);
        visitTree(obGetAttached(s), depth + 1, fn);
        fn(s);
        const int16_t t = obGetType(s);
        if (t == kObtGroup || t == 84) {
            PageRect g;
            obRecalcRectTree(&g, s);
        }
    }
}

void fitHeightOne(GmHandle h) { fldFitHeight(h); }
void fitSizeOne(GmHandle h) { fldFitSize(h); }
}  // namespace

int32_t fldSingleLineHeight(const LOGFONTA* lf)
{
    if (!lf) return 0;
    // The padding is 80 above and 80 below: a line height of 240 gives 400.
    return lineHeightOf(lf) + 2 * std::max(80, 40);
}

int32_t fldPadHeight(GmHandle h, int32_t contentHeight)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect)) return contentHeight;
    const int kind = d.frameStyle & 0xFF;
    int32_t pad = 80;
    if (kind == kFrmRound) {
        int32_t cx, cy;
        fldFrameCorner(&rect, static_cast<int32_t>(d.corner), &cx, &cy);
        // A quarter of the corner height, but at least 80: a corner 400 high pads by 100 on each
        // side.
        pad = std::max<int32_t>(80, static_cast<int16_t>(cy / 4));
    } else if (kind == kFrmEllipse || kind == kFrmEllipse2) {
        // This undoes the quarter that fldTextRect takes off each side of an ellipse: content of
        // 300 gives a height of 600, and 150 off top and bottom leaves 300 again.
        pad = contentHeight / 2;
    }
    // A thick frame line must not run into the content.
    pad = std::max(pad, fldFrameWidth(d.frameStyle));
    return contentHeight + 2 * pad;
}

void fldTextRect(PageRect* rect, int16_t frameStyle, int32_t corner, int32_t linkOptions)
{
    if (!rect) return;
    int32_t padX = 80, padY = 80;
    const int32_t w = fldFrameWidth(frameStyle);
    const int kind = frameStyle & 0xFF;
    if (linkOptions & kFloListButton) {
        const int32_t right = rect->right - dcDevToPageCX(18);
        // The list button takes 18 device pixels off the right side, unless the field is too
        // narrow to hold it.
        if (right >= rect->left) rect->right = right;
    }
    if (kind == kFrmRound) {
        int32_t cx, cy;
        // The corner is worked out on the rectangle already narrowed for the button.
        fldFrameCorner(rect, corner, &cx, &cy);
        padX = std::max(80, cx >> 2);
        padY = std::max(80, cy >> 2);
    } else if (kind == kFrmEllipse || kind == kFrmEllipse2) {
        padX = (rect->right - rect->left) / 4;
        padY = (rect->bottom - rect->top) / 4;
    }
    padX = std::max(padX, w);
    padY = std::max(padY, w);
    rect->top += padY;
    rect->bottom -= padY;
    // Cell kinds keep their full width, so only top and bottom are inset.
    if (!fldIsCellKind(kind)) {
        rect->left += padX;
        rect->right -= padX;
    }
}

void fldTextRectNoBtn(PageRect* rect, int16_t frameStyle, int32_t corner) { fldTextRect(rect, frameStyle, corner, 0); }

void fldTextRectOf(GmHandle h, PageRect* rect)
{
    EntryFieldData d;
    if (!rect || !snapshot(h, &d, rect)) return;
    fldTextRect(rect, d.frameStyle, static_cast<int32_t>(d.corner), d.linkOptions);
}

void fldDefaultRect(const LOGFONTA* lf, int32_t characters, PageRect* rect)
{
    if (!lf || !rect) return;
    // Left and top are input and stay. The width is characters times the average width, with no
    // side padding added.
    rect->right = rect->left + characters * avgWidthOf(lf);
    rect->bottom = rect->top + fldSingleLineHeight(lf);
}

int32_t fldRulePitchLocked(const EntryFieldData* d) { return d ? fldLineRule(&d->font, d->extraSpacing) : 0; }

int32_t fldGetLineCount(GmHandle h)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect)) return 1;
    const int32_t unit = lineUnit(d);
    // Guards the division below, for instance when no measuring DC was to be had.
    if (unit <= 0) return 1;
    fldTextRectNoBtn(&rect, d.frameStyle, static_cast<int32_t>(d.corner));
    const int32_t inner = rect.bottom - rect.top;
    if (inner <= 0) return 1;
    // Rounds to the nearest whole line: an inner height of 700 with a unit of 240 is 2.92 and
    // counts as 3.
    const int32_t n = static_cast<int32_t>(std::floor(static_cast<double>(inner) / unit + 0.5));
    return n < 2 ? 1 : n;
}

int fldSetLineCount(GmHandle h, int32_t n)
{
    EntryFieldData d;
    PageRect before;
    if (!snapshot(h, &d, &before)) return 0;
    // A single-line field takes one line whatever number is asked for.
    if (n < 2 || fldIsSingleLine(h)) n = 1;
    if (n == 1) {
        fldFitHeightTree(h);
    } else {
        const int32_t unit = lineUnit(d);
        // Three lines of 240 are 720 of content; a plain thin frame adds 80 twice and makes 880.
        if (unit > 0) setHeight(h, before, fldPadHeight(h, n * unit));
    }
    PageRect after;
    // The rectangle is read back from the object, so the answer is 1 only when the height really
    // changed.
    obGetRect(h, &after);
    return after.bottom - after.top != before.bottom - before.top ? 1 : 0;
}

void fldFitHeight(GmHandle h)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect) || !fldIsEntryType(obGetType(h)) || !fldIsSingleLine(h)) return;
    setHeight(h, rect, fldSingleLineHeight(&d.font));
}

void fldFitSize(GmHandle h)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect) || !fldIsEntryType(obGetType(h)) || !fldIsSingleLine(h)) return;
    const int32_t a = std::max<int32_t>(d.maxChars, 0) * avgWidthOf(&d.font);
    // Room for one and a half average widths per character: 10 characters at 100 give 1500. A
    // negative maximum counts as 0.
    rect.right = rect.left + a + a / 2;
    setHeight(h, rect, fldSingleLineHeight(&d.font));
}

int32_t fldCombWidth(GmHandle h, int32_t* cellWidth)
{
    // Cleared first, so that every early return leaves 0 in the caller's variable.
    if (cellWidth) *cellWidth = 0;
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect) || d.maxChars <= 0) return 0;
    // In the cell kinds the low word of the corner holds the cell width. Without one, a cell is
    // one and a half average characters.
    int32_t cell = fldIsCellKind(d.frameStyle & 0xFF) ? static_cast<int32_t>(d.corner & 0xFFFF) : 0;
    if (cell <= 0) {
        const int32_t avg = avgWidthOf(&d.font);
        cell = avg + avg / 2;
    }
    if (cell <= 0) return 0;
    if (cellWidth) *cellWidth = cell;
    return cell * d.maxChars;
}

void fldFitHeightTree(GmHandle h) { visitTree(h, 0, fitHeightOne); }
void fldFitSizeTree(GmHandle h) { visitTree(h, 0, fitSizeOne); }

uint32_t fldScaleFrameCorner(uint32_t corner, int kind, const PageRect* oldRect, const PageRect* newRect)
{
    const int64_t ow = oldRect->right - oldRect->left, oh = oldRect->bottom - oldRect->top;
    // An old rectangle without width or height gives no ratio to scale by, so the corner stays.
    if (ow == 0 || oh == 0) return corner;
    if (kind != kFrmRound) return 0;
    if (corner == 0) return 0;
    const int64_t nw = newRect->right - newRect->left, nh = newRect->bottom - newRect->top;
    int64_t cx = corner & 0xFFFF, cy = corner >> 16;
    // Width and height scale separately: a corner 200 wide in a field going from 1000 to 1500
    // becomes 300. The products are 64-bit, and each result is cut to 16 bits for packing.
    if (nw != ow) cx = cx * nw / ow;
    if (nh != oh) cy = cy * nh / oh;
    return static_cast<uint32_t>(cx & 0xFFFF) | (static_cast<uint32_t>(cy & 0xFFFF) << 16);
}

GmHandle fldSetRect(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return h;
    {
        GmLock<ObjRec> r(h);
        if (!r) return h;
        EntryFieldData* d = isFieldType(r->type) ? fldDataOf(r.get()) : nullptr;
        if (d) {
            PageRect old;
            obGetRectLocked(r.get(), &old);
            // This has to come before obSetRect, since the ratio needs the old rectangle.
            d->corner = fldScaleFrameCorner(d->corner, d->frameStyle & 0xFF, &old, rect);
        }
    }
    obSetRect(h, rect);
    // The line breaks depend on the width, so the display text is laid out anew.
    return fldLayoutText(nullptr, h);
}

GmHandle fldSetFont(HWND ws, GmHandle h, const LOGFONTA* lf)
{
    if (!lf) return h;
    {
        GmLock<ObjRec> r(h);
        EntryFieldData* d = r && isFieldType(r->type) ? fldDataOf(r.get()) : nullptr;
        if (!d) return h;
        // The new font must be in the record before the layout, which takes its format from there.
        d->font = *lf;
    }
    return fldLayoutText(ws, h);
}

void fldMakeTextFormat(TxFormat* fmt, const EntryFieldData* d)
{
    if (!fmt) return;
    // Whatever is not set below stays zero; without field data the whole format does.
    memset(fmt, 0, sizeof *fmt);
    if (!d) return;
    fmt->font = d->font;
    fmt->flags = d->textFlags;
    fmt->align = static_cast<uint16_t>(d->align);
    fmt->background = 2;
    // The extra spacing has two uses. For ruled fields it is added line spacing and negative
    // values count as 0; for cell kinds it is character spacing, taken with its sign.
    if (fldIsRuledLocked(d)) fmt->ruledExtra = static_cast<uint16_t>(std::max<int16_t>(d->extraSpacing, 0));
    if (fldIsCellKind(d->frameStyle & 0xFF)) fmt->charSpacing = d->extraSpacing;
}

GmHandle fldLayoutText(HWND ws, GmHandle h)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect)) return h;
    GmHandle text = fldGetPropDup(h, kFpDisplayText);
    if (!text) return h;
    fldTextRectNoBtn(&rect, d.frameStyle, static_cast<int32_t>(d.corner));
    TxFormat fmt;
    fldMakeTextFormat(&fmt, &d);
    GmHandle laid = nullptr;
    {
        TextMeasureDC dc(ws);
        GmLock<char> t(text);
        // The copy may lack its NUL when the record was made elsewhere.
        const uint32_t n = gmSize(text);
        if (dc.get() && t && n > 0 && memchr(t.get(), 0, n))
            laid = txLayoutLines(dc.get(), std::max(rect.right - rect.left, 1), t.get(), &fmt, 0, 0, 0);
    }
    // The copy belongs to this function and is freed only after the block above has released its
    // lock.
    gmFree(text);
    GmHandle out = h;
    if (laid) {
        {
            GmLock<char> l(laid);
            // The terminator is stored too, because fldDraw shows the text only when it finds a
            // NUL within the property's length.
            out = fldSetProp(h, kFpDisplayText, l.get(), txstrlen(l.get()) + 1);
        }
        gmFree(laid);
    } else {
        out = fldSetProp(h, kFpDisplayText, nullptr, 0);
    }
    // The growth reads the display text from the record, so it has to follow the storing.
    return fldGrowToText(out);
}

GmHandle fldMakeTempText(GmHandle h, const PageRect* over)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect)) return nullptr;
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    uint8_t fill = 0;
    bool hasText = false;
    {
        GmLock<ObjRec> r(h);
        const EntryFieldData* p = fldDataOf(r.get());
        hasText = p && fldGetPropLen(p, kFpDisplayText) > 0;
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
        fill = r->fillKind;
    }
    // A rectangle from the caller is used as it is, already the text area; the field's own still
    // needs its insets.
    if (over) rect = *over;
    else fldTextRect(&rect, d.frameStyle, static_cast<int32_t>(d.corner), d.linkOptions);
    TxFormat fmt;
    fldMakeTextFormat(&fmt, &d);
    // Replaces the value fldMakeTextFormat set: 2 for a filled field, 1 for an unfilled one.
    fmt.background = fill ? 2 : 1;
    GmHandle text = fldGetPropDup(h, kFpDisplayText);
    // Only a failed copy ends here; a field without display text still gets an object, with no
    // body.
    if (hasText && !text) return nullptr;   // no memory for the copy
    GmHandle temp = nullptr;
    {
        GmLock<char> t(text);
        const uint32_t n = text ? gmSize(text) : 0;
        const char* body = t && n > 0 && memchr(t.get(), 0, n) ? t.get() : nullptr;
        temp = txCreateObj(&rect, colours, &fmt, body);
    }
    gmFree(text);
    // The caller owns the result and has to free it, as fldGrowToText does with obFreeRecord.
    if (temp) obSetFlags(temp, kObfTemporary, true);
    return temp;
}

GmHandle fldGrowToText(GmHandle h)
{
    EntryFieldData d;
    PageRect rect;
    if (!snapshot(h, &d, &rect)) return h;
    GmHandle text = fldGetPropDup(h, kFpDisplayText);
    if (!text) return h;
    PageRect inner = rect;
    fldTextRect(&inner, d.frameStyle, static_cast<int32_t>(d.corner), d.linkOptions);
    TxFormat fmt;
    fldMakeTextFormat(&fmt, &d);
    // The fit starts from the current text area, not from the outer rectangle.
    PageRect grown = inner;
    {
        GmLock<char> t(text);
        const uint32_t n = gmSize(text);
        if (t && n > 0 && memchr(t.get(), 0, n)) txFitRectToTextGrow(t.get(), &fmt, &grown);
    }
    gmFree(text);
    // The text laid out as a text object over the fitted rectangle has the
    // last word on the height; without memory for it the fit alone decides.
    int32_t need = grown.bottom - grown.top;
    GmHandle temp = fldMakeTempText(h, &grown);
    if (temp) {
        txRelayout(temp, false, true);
        PageRect laid;
        obGetRect(temp, &laid);
        need = laid.bottom - laid.top;
        obFreeRecord(temp);
    }
    const int32_t more = need - (inner.bottom - inner.top);
    // The field never shrinks. Text needing 900 in an inner height of 700 moves the bottom edge
    // down by 200.
    if (more > 0) {
        rect.bottom += more;
        obSetRect(h, &rect);
    }
    return h;
}
