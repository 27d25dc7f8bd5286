// The button face: shadow, bevelled face or picture, then the label; the
// face rectangle and the wrap of the label to its width.
#include "formlogic/btnobj.h"
#include "graphics/fldbevel.h"
#include "graphics/fldcorner.h"
#include "foundation/bmp.h"
#include "foundation/drw.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "model/frmpath.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/shadow.h"
#include "model/tag.h"
#include "richtext/txdraw.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txplain.h"
#include <cstring>
#include <string>

namespace {
// Paints buttons and keeps their labels wrapped to the face. btnDraw works from back to front on
// the locked record: the shadow if flagged, the picture or else the bevelled face, then the label.
// The low byte of the border word picks the shape for shadow, bevel and inner rectangle alike.
// btnSetFont and btnSetRect store their change first and then go through btnWrapLabel, which may
// replace the stored label; that can move the record, so callers must go on with the handle they
// get back.
int16_t styleOf(const ButtonData* d) { return static_cast<int16_t>(d->border & 0xFF); }

// Style 0 counts as a face and is drawn in the same case as kBtnBorderRect; kBtnBorderNone has
// none, so btnInnerRect takes no bevel off it.
bool hasFace(int16_t style)
{
    return style == 0 || style == kBtnBorderRect || style == kBtnBorderRound || style == kBtnBorderEllipse ||
           style == kBtnBorderRecessed;
}

// The length is written only when the mask has the tag's bit, so callers set it to 0 beforehand.
// The answer points into the record and holds only while that stays locked.
const unsigned char* propOf(const ButtonData* d, uint32_t tag, int16_t* n)
{
    if (!(d->propMask & tag)) return nullptr;
    const unsigned char* list = reinterpret_cast<const unsigned char*>(d) + kBtnFixedSize;
    *n = tagFindLen(list, d->propCount, tag);
    return tagFindData(list, d->propCount, tag);
}

// A text property that ends with its NUL inside its entry, else null.
const char* propTextOf(const ButtonData* d, uint32_t tag)
{
    int16_t n = 0;
    const unsigned char* p = propOf(d, tag, &n);
    // The search stops at the entry's length, so a text without its NUL is treated as absent
    // rather than read into the next entry.
    return p && n > 0 && memchr(p, 0, static_cast<size_t>(n)) ? reinterpret_cast<const char*>(p) : nullptr;
}

// Paints the picture face; false when the button has no picture.
bool drawPicture(HDC dc, ObjRec* r, const ButtonData* d, const PageRect* rect)
{
    const char* name = propTextOf(d, kBtnPictureTag);
    if (!name || !name[0]) return false;
    GmHandle resolved = frmResolvePath(obGetDrawWnd(), name);
    std::string path;
    if (resolved) {
        GmLock<char> s(resolved);
        path = s.get();
    }
    // The lock has ended with its block and the path is a copy, so the handle can go before the
    // file is looked for.
    gmFree(resolved);
    // An unresolved name and a missing file both show the placeholder and answer true. True
    // therefore means that the button names a picture, and it keeps btnDraw from drawing the bevel
    // as well.
    if (path.empty() || !flExists(path.c_str())) {
        obDrawMissingBmp(nullptr, dc, rect);
        return true;
    }
    // Drawing files have a painter that takes the whole record; other pictures get only the raster
    // operation derived from the record's flags.
    if (imgIsDwgFile(path.c_str())) {
        imgDrawDwgFile(obGetDrawWnd(), dc, r, path.c_str(), rect);
        return true;
    }
    imgPaintFile(dc, path.c_str(), rect, bmpRopFromFlags(r->flags), 0, 0, false, 0);
    return true;
}

// The label is laid into the button's whole rectangle, while btnWrapLabel breaks it to the
// narrower inner face. A missing or empty label draws nothing.
void drawLabel(HDC dc, ObjRec* r, const ButtonData* d, const PageRect* rect)
{
    const char* label = propTextOf(d, kBtnLabelTag);
    if (!label || !label[0]) return;
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    const int32_t lineHeight = txGetLineHeight(dc, &d->font);
    // Saving the context here undoes the background mode, and whatever the text drawer selects, in
    // one call.
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    RECT box = {rect->left, rect->top, rect->right, rect->bottom};
    txDrawStringEx(dc, &box, false, false, label, &d->font, static_cast<uint16_t>(d->align), 0, 0, colours,
                   lineHeight, false);
    RestoreDC(dc, saved);
}
}  // namespace

// One bevel width serves both directions, whatever the record and rectangle; either output pointer
// may be null.
void btnBevelSize(const ButtonData*, const PageRect*, int32_t* w, int32_t* h)
{
    if (w) *w = bvlBevelWidth();
    if (h) *h = bvlBevelWidth();
}

// Takes one bevel off each side: with a bevel of 30, (0, 0, 1000, 400) becomes (30, 30, 970, 370).
// A rectangle narrower than two bevels ends with right below left, which btnWrapLabel catches by
// its width test.
void btnInnerRect(const PageRect* rect, const ButtonData* d, PageRect* face)
{
    if (!rect || !d || !face || !hasFace(styleOf(d))) return;
    int32_t w, h;
    btnBevelSize(d, rect, &w, &h);
    *face = PageRect{rect->left + w, rect->top + h, rect->right - w, rect->bottom - h};
}

// The face starts as the whole rectangle, so a style without a face answers the full button. For
// anything but a valid button it stays as the caller left it.
void btnGetInnerRect(GmHandle h, PageRect* face)
{
    GmLock<ObjRec> r(h);
    if (!r || r->type != kObtButton || !face) return;
    const ButtonData* d = btnDataOf(r.get());
    if (!d) return;
    PageRect rect;
    obGetRectLocked(r.get(), &rect);
    *face = rect;
    btnInnerRect(&rect, d, face);
}

void btnGetInnerRectPx(GmHandle h, PageRect* face)
{
    if (!face) return;
    btnGetInnerRect(h, face);
    const int32_t px = dcPixelWidth(), py = dcPixelHeight();
    face->left += px;
    face->top += py;
    face->right -= px;
    face->bottom -= py;
}

// The shadow is the button's rectangle shortened by one bevel at the right and bottom, then moved
// by the shadow offset. With a bevel of 30 and an offset of 50 both ways, (0, 0, 1000, 400) gives
// (50, 50, 1020, 420).
void btnDrawShadow(HDC dc, ObjRec*, const ButtonData* d, const PageRect* rect)
{
    if (!dc || !d || !rect) return;
    const int16_t style = styleOf(d);
    if (style != 0 && style != kBtnBorderRect && style != kBtnBorderRecessed && style != kBtnBorderRound &&
        style != kBtnBorderEllipse)
        return;
    int32_t w, h, dx = 0, dy = 0;
    btnBevelSize(d, rect, &w, &h);
    shdGetOffset(&dx, &dy);
    PageRect s = {rect->left + dx, rect->top + dy, rect->right - w + dx, rect->bottom - h + dy};
    // Locals go in reverse order, so both selections end before the brush's owner does; GDI does
    // not delete an object that is still selected.
    ObGdiOwn brush(shdCreateBrush());
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    if (style == kBtnBorderRound) {
        int32_t cx, cy;
        // The corner comes from the button's own rectangle, not from the shortened shadow.
        fldFrameCorner(rect, static_cast<int32_t>(d->corner), &cx, &cy);
        drwRoundRect(dc, s.left, s.top, s.right, s.bottom, cx, cy);
    } else if (style == kBtnBorderEllipse) {
        drwEllipse(dc, s.left, s.top, s.right, s.bottom);
    } else {
        drwFillRect(dc, &s, static_cast<HBRUSH>(brush.get()));
    }
}

void btnDrawBevel(HDC dc, ObjRec* r, const ButtonData* d, const PageRect* rect)
{
    if (!dc || !r || !d || !rect) return;
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    int32_t w, h;
    btnBevelSize(d, rect, &w, &h);
    switch (styleOf(d)) {
    case 0: case kBtnBorderRect: case kBtnBorderRecessed:
        // These styles share one drawer, so the style goes along to tell them apart.
        bvlDrawRect(dc, rect, w, h, colours, styleOf(d));
        break;
    case kBtnBorderRound: bvlDrawRound(dc, rect, static_cast<int32_t>(d->corner), w, h, colours); break;
    case kBtnBorderEllipse: bvlDrawEllipse(dc, rect, w, h, colours); break;
    default: break;   // 2, 5, 7 and above: no face
    }
}

void btnDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || r->type != kObtButton) return;
    const ButtonData* d = btnDataOf(r);
    if (!d) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    // This save lies inside obBeginDraw, so it must be restored before obEndDraw runs.
    const int dcState = SaveDC(dc);
    PageRect rect;
    obGetRectLocked(r, &rect);
    // The shadow comes first because the face has to cover the part where they overlap.
    if (r->flags & kObfShadow) btnDrawShadow(dc, r, d, &rect);
    if (!drawPicture(dc, r, d, &rect)) btnDrawBevel(dc, r, d, &rect);
    drawLabel(dc, r, d, &rect);
    RestoreDC(dc, dcState);
    obEndDraw(dc, &saved);
}

void btnDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) btnDraw(dc, r.get());
}

// Copies label, font, alignment and width under the lock, then wraps with the lock released, since
// storing the result may move the record. Each early return hands back the same handle with
// *changed false.
GmHandle btnWrapLabel(GmHandle h, bool* changed)
{
    if (changed) *changed = false;
    std::string label;
    TxFormat fmt = {};
    int32_t width;
    {
        GmLock<ObjRec> r(h);
        if (!r || r->type != kObtButton) return h;
        const ButtonData* d = btnDataOf(r.get());
        if (!d) return h;
        const char* text = propTextOf(d, kBtnLabelTag);
        if (!text || !strchr(text, ' ')) return h;
        label = text;
        PageRect rect, face;
        obGetRectLocked(r.get(), &rect);
        face = rect;
        btnInnerRect(&rect, d, &face);
        width = face.right - face.left;
        // When the bevels leave no width, the record's own width is used instead.
        if (width <= 0) width = r->width;
        fmt.font = d->font;
        fmt.align = static_cast<uint16_t>(d->align);
    }
    std::string plain;
    // Earlier breaks are dropped, not turned into blanks, so the wrap starts afresh: "Save
    // \r\nall" becomes "Save all".
    for (char c : label)
        if (c != '\r' && c != '\n') plain += c;
    HWND desk = GetDesktopWindow();
    HDC mdc = txGetMeasureDC(desk, txUseRefDC());
    if (!mdc) return h;
    GmHandle wrapped = txWrapText(mdc, width, plain.c_str(), &fmt);
    txReleaseMeasureDC(desk, mdc, txUseRefDC());
    if (!wrapped) return h;
    std::string out;
    {
        GmLock<char> w(wrapped);
        out = w.get();
    }
    gmFree(wrapped);
    if (out == label) return h;
    // The length takes in the NUL, without which propTextOf would no longer find the label.
    GmHandle r = btnSetProp(h, kBtnLabelTag, out.c_str(), static_cast<int32_t>(out.size() + 1));
    if (changed) {
        // btnSetProp answers the old handle when it fails, so its result alone proves nothing;
        // reading the label back shows whether the new text was stored.
        GmHandle now = btnGetLabelDup(r);
        if (now) {
            GmLock<char> t(now);
            *changed = out == t.get();
        }
        gmFree(now);
    }
    return r;
}

// The font lies in the fixed part and is overwritten in place. The lock ends before the wrap,
// which may move the record.
GmHandle btnSetFont(HWND, GmHandle h, const LOGFONTA* font)
{
    {
        GmLock<ObjRec> r(h);
        if (!r || r->type != kObtButton || !font) return h;
        ButtonData* d = btnDataOf(r.get());
        if (!d) return h;
        d->font = *font;
    }
    bool changed;
    return btnWrapLabel(h, &changed);
}

// The rectangle is stored first because the wrap reads its width from the record.
GmHandle btnSetRect(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return h;
    obSetRect(h, rect);
    bool changed;
    return btnWrapLabel(h, &changed);
}
