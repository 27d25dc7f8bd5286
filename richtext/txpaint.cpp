// Painting a text object: background, shadow, frame, column rules, ruled
// lines, then the laid-out text placed by its vertical alignment.
#include "richtext/txpaint.h"
#include "richtext/txcode.h"
#include "richtext/txcolumns.h"
#include "richtext/txdraw.h"
#include "richtext/txfitted.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txlinepos.h"
#include "richtext/txtext.h"
#include "richtext/txshared.h"
#include "graphics/fldframe.h"
#include "foundation/drw.h"
#include "model/objgeom.h"
#include "model/obxform.h"
#include "model/shadow.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Text has at most 16 columns; a larger stored count is damage.
const int kMaxColumns = 16;

// There is no lower bound, so a count must be known to be at least 1 before dividing by it; txDraw
// calls drawColumnRules only for 2 or more.
int columnsOf(const TxFormat* f) { return std::min<int>(f->columnCount, kMaxColumns); }

// Reads with memcpy because the name length can leave the data unaligned. The offset is not
// checked, so the record must be known to hold four bytes there.
int32_t dataI32(ObjRec* r, int32_t off)
{
    int32_t v;
    memcpy(&v, reinterpret_cast<unsigned char*>(r) + kObHeaderSize + r->nameLen + off, 4);
    return v;
}

// Corners run from top left through top right and bottom right to bottom left. Rotation is kept in
// tenths of a degree and turned about the object's centre with its sign reversed.
void objectPolygon(const ObjRec* r, PagePoint pts[4])
{
    PageRect o;
    obGetRectLocked(r, &o);
    pts[0] = {o.left, o.top};
    pts[1] = {o.right, o.top};
    pts[2] = {o.right, o.bottom};
    pts[3] = {o.left, o.bottom};
    if (r->rotation) geoRotatePtsAbout(pts, 4, PagePoint{r->cx, r->cy}, -r->rotation * kTenthToRad);
}

// The brush stays the caller's; it is deselected here so that the caller can delete it straight
// afterwards.
void fillPolygon(HDC dc, const PagePoint* pts, HBRUSH brush)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    drwPolygon(dc, pts, 4);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void drawFrame(HDC dc, ObjRec* r, const TxFormat* f)
{
    PageRect o;
    obGetRectLocked(r, &o);
    int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    fldDrawFrameRotated(dc, &o, r->rotation, f->frameStyle, f->frameCorner, colours);
}

void drawColumnRules(HDC dc, ObjRec* r, const TxFormat* f)
{
    // A second byte of 0x0F means no rule, so a columnRule of 0x0F00 draws nothing.
    if ((static_cast<uint16_t>(f->columnRule) >> 8) == 0x0F) return;
    PageRect o;
    obGetRectLocked(r, &o);
    int count = columnsOf(f);
    // Whole division: a width of 1000 in 3 columns gives 333, with rules at 333 and 666 from the
    // left, and the spare unit falls in the last column.
    int32_t w = (o.right - o.left) / count;
    for (int i = 1; i < count; ++i) {
        PagePoint pts[2] = {{o.left + i * w, o.top}, {o.left + i * w, o.bottom}};
        if (r->rotation) geoRotatePtsAbout(pts, 2, PagePoint{r->cx, r->cy}, -r->rotation * kTenthToRad);
        txDrawStyledLine(dc, pts[0], pts[1], f->columnRule, static_cast<COLORREF>(r->lineColor));
    }
}

// A checked copy of the stops: stored stops that reach past the record are
// not read, and default stops stand in for them.
GmHandle stopsFor(ObjRec* r, const TxFormat* f, const PageRect* rect, int* count)
{
    // The count is zeroed in a copy, so the record keeps its stored tab count even when its stops
    // cannot be used.
    TxFormat probe;
    memcpy(&probe, f, sizeof probe);
    if (probe.tabCount > 0 && !txStopsOf(r)) probe.tabCount = 0;
    if (probe.tabCount > 0) return txGetTabStops(rect, f, count, nullptr, (f->flags & kTxfVertical) != 0);
    return txGetTabStops(rect, &probe, count, nullptr, (f->flags & kTxfVertical) != 0);
}

// The rectangle the text is drawn in and its tab stops.
void workingRect(ObjRec* r, const TxFormat* f, const PageRect* textRect, PageRect* out)
{
    PageRect inner = *textRect;
    txInsetBorders(&inner, f);
    *out = inner;
    // With columns, the working rectangle is the first column, cut from the text rectangle before
    // the inset. If that fails, the inset rectangle stands.
    if (columnsOf(f) >= 2) {
        PageRect col;
        if (txColumnRect(textRect, columnsOf(f), f->hBorder * 20, f->vBorder * 20, 0, &col)) *out = col;
    }
    (void)r;
}

} // namespace

// The right and bottom edges are taken from the left and top, so odd sizes keep their full extent:
// a centre of 100 and width of 51 give 75 to 126.
PageRect* txTextRectOf(ObjRec* r, PageRect* out)
{
    int32_t w = dataI32(r, 0), h = dataI32(r, 4);
    out->left = r->cx - w / 2;
    out->right = out->left + w;
    out->top = r->cy - h / 2;
    out->bottom = out->top + h;
    return out;
}

// Borders are stored in steps of 20 page units and taken off both sides, so an hBorder of 3
// narrows the rectangle by 120.
void txInsetBorders(PageRect* rect, const TxFormat* fmt)
{
    if (!fmt->hBorder && !fmt->vBorder) return;
    rect->left += fmt->hBorder * 20;
    rect->right -= fmt->hBorder * 20;
    rect->top += fmt->vBorder * 20;
    rect->bottom -= fmt->vBorder * 20;
}

void txBeginDraw(HDC dc, ObjRec* r, PageRect* out, TxDrawSave* save)
{
    txTextRectOf(r, out);
    // Zero can mark "not changed" because the GDI raster modes start at 1.
    save->prevRop = (r->flags & kObfTransparent) ? static_cast<int16_t>(SetROP2(dc, R2_NOTXORPEN)) : 0;
    save->prevAlign = static_cast<int16_t>(SetTextAlign(dc, TA_BASELINE | TA_LEFT));
    save->prevTextColor = static_cast<int32_t>(SetTextColor(dc, static_cast<COLORREF>(r->fillColor)));
    save->prevBkMode = static_cast<int16_t>(SetBkMode(dc, OPAQUE));
    save->prevBkColor = static_cast<int32_t>(SetBkColor(dc, static_cast<COLORREF>(r->backColor)));
}

// On false the DC has not been touched, so there is nothing for txEndDraw to restore. On true the
// caller must pair it with txEndDraw.
bool txBeginDrawObj(HDC dc, GmHandle h, PageRect* out, TxDrawSave* save)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return false;
    txBeginDraw(dc, r.get(), out, save);
    txInsetBorders(out, f);
    return true;
}

void txEndDraw(HDC dc, const TxDrawSave* save)
{
    if (save->prevRop) SetROP2(dc, save->prevRop);
    // Going through uint16_t keeps a set high bit from being spread over the upper half of the
    // UINT.
    SetTextAlign(dc, static_cast<UINT>(static_cast<uint16_t>(save->prevAlign)));
    SetTextColor(dc, static_cast<COLORREF>(save->prevTextColor));
    SetBkMode(dc, save->prevBkMode);
    SetBkColor(dc, static_cast<COLORREF>(save->prevBkColor));
}

void txDrawStyledLine(HDC dc, PagePoint a, PagePoint b, int32_t style, COLORREF colour)
{
    int32_t width = 0;
    int16_t penStyle = PS_SOLID;
    geoLineStyleToPen(style, &width, &penStyle);
    // CreatePen gives dashes and dots only to thin pens; a wider one would come out solid.
    if (penStyle != PS_SOLID) width = 1;
    HPEN pen = CreatePen(penStyle, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    drwLinePts(dc, a, b);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void txDrawRuledLines(HDC dc, const PageRect* rect, int32_t pitch, int16_t penStyle, COLORREF colour)
{
    if (pitch <= 0) return;
    // Styles outside the simple pen range fall back to solid. The width of 0 below gives a line
    // one pixel wide at any scale.
    int style = (penStyle >= PS_SOLID && penStyle <= PS_NULL) ? penStyle : PS_SOLID;
    HPEN pen = CreatePen(style, 0, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    // The top edge gets no line and neither does the bottom: 100 to 250 with a pitch of 50 gives
    // lines at 150 and 200. The 64-bit y cannot overflow when the bottom is near the int32 limit.
    for (int64_t y = int64_t(rect->top) + pitch; y < rect->bottom; y += pitch) {
        MoveToEx(dc, rect->left, static_cast<int>(y), nullptr);
        LineTo(dc, rect->right, static_cast<int>(y));
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Without a rectangle the lines fill the laid-out text rectangle, whereas txDraw rules the whole
// object rectangle. Rotated objects get none.
void txDrawRuledObj(HDC dc, GmHandle h, const PageRect* rect)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f || r->rotation != 0) return;
    if (!(f->flags & kTxfPlainOnly) || !(f->flags & kTxfRuled)) return;
    PageRect area;
    if (rect) area = *rect;
    else txTextRectOf(r.get(), &area);
    txDrawRuledLines(dc, &area, txRuledPitch(f, f->ruledExtra), f->ruledPen, static_cast<COLORREF>(r->lineColor));
}

// Answers whether the flags changed, not whether ruling is on. Asking for ruling on text without
// kTxfPlainOnly clears the flag instead.
bool txSetRuled(GmHandle h, bool on)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return false;
    int32_t before = f->flags;
    if (on && (f->flags & kTxfPlainOnly)) f->flags |= kTxfRuled;
    else f->flags &= ~kTxfRuled;
    return f->flags != before;
}

// The record must stay locked throughout. After txBeginDraw the code runs straight through to
// txEndDraw; an early return added between them would leave the DC changed.
void txDraw(HDC dc, ObjRec* r)
{
    TxFormat* f = txFormatOf(r);
    if (!dc || !f) return;
    TxDrawSave save;
    PageRect textRect;
    txBeginDraw(dc, r, &textRect, &save);
    PageRect work;
    workingRect(r, f, &textRect, &work);
    int tabCount = 0;
    // The stops are copied so that their block can be unlocked and freed before painting starts.
    // The count is then taken from the copy, so it cannot exceed what the list holds.
    std::vector<int32_t> stopList;
    {
        GmHandle stops = stopsFor(r, f, &work, &tabCount);
        // A list that could not be had leaves the text without stops.
        {
            GmLock<int32_t> l(stops);
            if (l && tabCount > 0) stopList.assign(l.get(), l.get() + tabCount);
        }
        gmFree(stops);
        tabCount = static_cast<int>(stopList.size());
    }

    PagePoint poly[4];
    objectPolygon(r, poly);
    // A filled background casts the shadow as a box, painted before the fill so that the fill
    // covers their overlap. Without a fill the text casts it instead, further down.
    if (f->background == 2) {
        if (r->flags & kObfShadow) {
            PagePoint shadow[4];
            memcpy(shadow, poly, sizeof shadow);
            shdOffsetPoints(shadow, 4);
            HBRUSH b = shdCreateBrush();
            fillPolygon(dc, shadow, b);
            DeleteObject(b);
        }
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(r->backColor));
        fillPolygon(dc, poly, b);
        DeleteObject(b);
    }
    // With columns the frame goes under the column rules and is requested even for style 0. A
    // single column gets its frame after the ruled lines, and only for a style other than 0.
    bool columns = columnsOf(f) >= 2;
    if (columns) {
        drawFrame(dc, r, f);
        drawColumnRules(dc, r, f);
    }
    if ((f->flags & kTxfPlainOnly) && (f->flags & kTxfRuled) && r->rotation == 0) {
        PageRect o;
        obGetRectLocked(r, &o);
        txDrawRuledLines(dc, &o, txRuledPitch(f, f->ruledExtra), f->ruledPen, static_cast<COLORREF>(r->lineColor));
    }
    if (!columns && f->frameStyle != 0) drawFrame(dc, r, f);

    const char* text = txTextOf(r);
    // Text from a damaged record is not walked.
    if (text && txCheckText(text, f->textLen) < 0) text = nullptr;
    if (text && text[0]) {
        // Keeps the glyph cells from painting over the fill and the ruled lines; txBeginDraw had
        // set the mode to opaque.
        int oldBk = SetBkMode(dc, TRANSPARENT);
        TxFmtState st;
        txInitFmtStateObj(r, &st);
        if (r->rotation) {
            st.font.lfEscapement = r->rotation;
            st.font.lfOrientation = r->rotation;
        }
        PageRect rect = work;
        PagePoint origin;
        // The stored origin is relative to the object's centre. Moving the rectangle to it keeps
        // its width and height.
        if (txIsCurvedLocked(r) && txGetOriginLocked(r, &origin)) {
            // Fitted text keeps its start point; vertical text starts at its
            // right edge.
            int32_t w = rect.right - rect.left;
            if (f->flags & kTxfVertical) {
                rect.right = r->cx + origin.x;
                rect.left = rect.right - w;
            } else {
                rect.left = r->cx + origin.x;
                rect.right = rect.left + w;
            }
            int32_t h = rect.bottom - rect.top;
            rect.top = r->cy + origin.y;
            rect.bottom = rect.top + h;
        }
        uint16_t v = f->align & 0x1C;
        // In a rectangle from 100 to 300, text 80 high starts at 160 for 8 and at 220 for 16. Text
        // 260 high would start at 70 for both, but 16 is then held at 100, while 8 spills over
        // evenly above and below.
        if (v == 8 || v == 16) {
            TxFmtState copy = st;
            int32_t h = txGetTextExtent(dc, text, &copy);
            int32_t top = rect.top;
            if (h > rect.bottom - rect.top || v == 8) rect.top = (rect.top + rect.bottom - h) / 2;
            else rect.top = rect.bottom - h;
            if (v == 16) rect.top = std::max(rect.top, top);
        }
        st.textRect = {rect.left, rect.top, rect.right, rect.bottom};
        // The step between columns comes from the object's width, not from the working rectangle,
        // which is already just one column.
        int32_t pitch = columns ? r->width / columnsOf(f) : 0;
        const int32_t* sl = tabCount ? stopList.data() : nullptr;
        // The shadow pass gets its own copy of the state, so the real text still starts from the
        // initial format and place. Colour mode and text colour must be put back before that
        // second pass.
        if ((r->flags & kObfShadow) && f->background != 2) {
            TxFmtState shadow = st;
            int32_t dx = 0, dy = 0;
            shdGetOffset(&dx, &dy);
            OffsetRect(&shadow.textRect, dx, dy);
            txSetColourMode(false);
            SetTextColor(dc, static_cast<COLORREF>(shdGetColor()));
            if (columns) txDrawColumns(dc, pitch, text, &shadow, r->rotation, tabCount, sl);
            else txDrawLaidOut(dc, text, &shadow, r->rotation, tabCount, sl);
            txSetColourMode(true);
            SetTextColor(dc, static_cast<COLORREF>(r->fillColor));
        }
        if (columns) txDrawColumns(dc, pitch, text, &st, r->rotation, tabCount, sl);
        else txDrawLaidOut(dc, text, &st, r->rotation, tabCount, sl);
        SetBkMode(dc, oldBk);
    }
    txEndDraw(dc, &save);
}

void txDrawObj(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) txDraw(dc, r.get());
}

// Column rules are left out too. No txBeginDraw is needed, since no text is drawn.
void txDrawFrameDecor(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    if (!dc || !f) return;
    if ((f->flags & kTxfPlainOnly) && (f->flags & kTxfRuled) && r->rotation == 0) {
        PageRect o;
        obGetRectLocked(r.get(), &o);
        txDrawRuledLines(dc, &o, txRuledPitch(f, f->ruledExtra), f->ruledPen, static_cast<COLORREF>(r->lineColor));
    }
    if (f->frameStyle != 0) drawFrame(dc, r.get(), f);
}

// Brings the object's size into line with its laid-out text. With no record, out is left as it
// was; a record without a text format just has its rectangle read.
PageRect* txRecalcRect(PageRect* out, GmHandle h)
{
    {
        GmLock<ObjRec> r(h);
        if (!r) return out;
        TxFormat* f = txFormatOf(r.get());
        if (f) {
            PageRect t;
            txTextRectOf(r.get(), &t);
            if (r->rotation) {
                // The bound is taken about the origin, so the centre is moved there first. It is
                // not moved back, because just the width and height are used.
                rcOffset(&t, -r->cx, -r->cy);
                txRotateBound(&t, r->rotation);
            }
            r->width = t.right - t.left;
            r->height = t.bottom - t.top;
            RECT ext;
            POINT start;
            if (txIsCurvedLocked(r.get()) && txMeasureFitted(nullptr, r.get(), &ext, &start)) {
                // Fitted text: the object is where its glyphs fall and keeps
                // its start point relative to the new centre.
                PageRect e = {ext.left, ext.top, ext.right, ext.bottom};
                obSetRectLocked(r.get(), &e);
                // Must follow obSetRectLocked, which moves the centre. Taken against the old
                // centre, the origin would shift the text when txDraw adds the new one.
                f->originX = start.x - r->cx;
                f->originY = start.y - r->cy;
                f->flags |= kTxfOrigin;
            }
        }
    }
    // Read through the handle once the lock above has been released.
    obGetRect(h, out);
    return out;
}

// Without a centre the object turns in place; with one, its own centre is first carried round that
// point by the same angle. An object marked kObfNoRotate is neither turned nor moved.
void txRotate(GmHandle h, const PagePoint* centre, int32_t angle)
{
    {
        GmLock<ObjRec> r(h);
        if (!r || (r->flags & kObfNoRotate)) return;
        if (centre) {
            PagePoint c = {r->cx, r->cy};
            obTurnPoints(&c, 1, *centre, static_cast<int16_t>(obNormAngle(angle)));
            r->cx = c.x;
            r->cy = c.y;
        }
        r->rotation = obNormAngle(int32_t(r->rotation) + angle);
    }
    // The stored width and height bound the rotated text, so they are out of date after a turn.
    // The rectangle answered here is not used.
    PageRect out;
    txRecalcRect(&out, h);
}

bool txIsMultiColumn(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    return f && f->columnCount > 1;
}

bool txIsOpaque(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    return f && f->background == 2;
}

// Off stores 1, whatever value was there before; 2 is the value that makes txDraw fill the
// background.
void txSetOpaque(GmHandle h, bool on)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (f) f->background = on ? 2 : 1;
}

// The origin is given relative to the object's centre. Null removes it, and fitted text is then
// placed by the working rectangle.
void txSetOrigin(GmHandle h, const PagePoint* origin)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return;
    if (origin) {
        f->originX = origin->x;
        f->originY = origin->y;
        f->flags |= kTxfOrigin;
    } else {
        f->originX = f->originY = 0;
        f->flags &= ~kTxfOrigin;
    }
}

// The record must be locked by the caller. A null out just asks whether an origin is set.
bool txGetOriginLocked(ObjRec* r, PagePoint* out)
{
    TxFormat* f = txFormatOf(r);
    if (!f || !(f->flags & kTxfOrigin)) return false;
    if (out) *out = {f->originX, f->originY};
    return true;
}

// Uses the object's base font, so font codes within the text do not count. The font is copied so
// that the record is unlocked before measuring.
int32_t txObjLineHeight(GmHandle h)
{
    LOGFONTA lf;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return 0;
        lf = f->font;
    }
    TEXTMETRICA tm;
    txGetTextMetrics(nullptr, &lf, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

int32_t txObjDescent(GmHandle h)
{
    LOGFONTA lf;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return 0;
        lf = f->font;
    }
    TEXTMETRICA tm;
    txGetTextMetrics(nullptr, &lf, &tm);
    return tm.tmDescent;
}

// Writes the two values that txTextRectOf reads. The object's own width and height do not follow
// until txRecalcRect is called.
void txSetTextSize(GmHandle h, int32_t width, int32_t height)
{
    GmLock<ObjRec> r(h);
    if (!txFormatOf(r.get())) return;
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
    memcpy(d, &width, 4);
    memcpy(d + 4, &height, 4);
}

// No text counts as 0 lines.
int32_t txCountLines(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const char* t = txTextOf(r.get());
    return t ? txLineCount(t) : 0;
}

bool txHasFmtCodes(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const char* t = txTextOf(r.get());
    return t && txHasFontCodes(t);
}
