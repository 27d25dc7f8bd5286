// Drawing a simple-text object (type 138): its frame shadow and background,
// the text clipped to the object, then the frame border.
#include "richtext/txobj.h"
#include "richtext/txcode.h"
#include "richtext/txdraw.h"
#include "graphics/fldframe.h"
#include "model/obdraw.h"
#include "model/objgeom.h"

namespace {

// The block's text when it lies wholly inside the record and is sound.
const char* soundText(ObjRec* r, TxSimpleBlock* b)
{
    int64_t data = int64_t(r->length) - kObHeaderSize - r->nameLen;
    if (b->textLen < 0 || int64_t(sizeof(TxSimpleBlock)) + b->textLen + 1 > data) return nullptr;
    const char* t = reinterpret_cast<const char*>(b + 1);
    if (t[b->textLen] != 0 || txCheckText(t, b->textLen + 1) < 0) return nullptr;
    return t;
}

// Clips to a rectangle in device units for the guard's life and puts the
// clip region that was there back.
class ClipTo {
public:
    ClipTo(HDC dc, const PageRect* r) : dc_(dc), saved_(CreateRectRgn(0, 0, 0, 0))
    {
        had_ = GetClipRgn(dc, saved_) == 1;
        POINT p[2] = {{r->left, r->top}, {r->right, r->bottom}};
        LPtoDP(dc, p, 2);
        HRGN rgn = CreateRectRgn(p[0].x, p[0].y, p[1].x, p[1].y);
        ExtSelectClipRgn(dc, rgn, RGN_AND);
        DeleteObject(rgn);
    }
    ~ClipTo()
    {
        SelectClipRgn(dc_, had_ ? saved_ : nullptr);
        DeleteObject(saved_);
    }
    ClipTo(const ClipTo&) = delete;
    ClipTo& operator=(const ClipTo&) = delete;
private:
    HDC dc_;
    HRGN saved_;
    bool had_ = false;
};

} // namespace

void txDrawSimpleObj(HDC dc, ObjRec* r)
{
    TxSimpleBlock* b = txSimpleOf(r);
    if (!dc || !b) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    PageRect o;
    obGetRectLocked(r, &o);
    if ((r->flags & kObfShadow) && r->fillKind != kFillNone) fldFillFrame(dc, &o, b->frameStyle, b->frameCorner);
    if (r->fillKind == kFillSolid) fldDrawFrameBk(dc, &o, b->frameStyle, b->frameCorner, static_cast<COLORREF>(r->backColor));
    const char* text = soundText(r, b);
    if (text && text[0]) {
        ClipTo clip(dc, &o);
        PageRect tr;
        txSimpleTextRect(r, &tr);
        RECT rc = {tr.left, tr.top, tr.right, tr.bottom};
        int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
        int oldBk = SetBkMode(dc, TRANSPARENT);
        txDrawString(dc, &rc, text, &b->font, static_cast<uint16_t>(b->align), 0, 0, colours, 0);
        SetBkMode(dc, oldBk);
    }
    int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    fldDrawFrame(dc, &o, b->frameStyle, 0, colours);
    obEndDraw(dc, &saved);
}
