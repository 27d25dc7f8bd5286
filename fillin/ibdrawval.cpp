// Drawing box values by kind and data type; values turned into objects.
#include "fillin/ibdrawval.h"
#include <algorithm>
#include <cstring>
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibdraw.h"
#include "fillin/ibgroup.h"
#include "fillin/ibimage.h"
#include "fillin/ibtextfile.h"
#include "fillin/ibtable.h"
#include "fillin/ibvalue.h"
#include "fillin/valnum.h"
#include "formlogic/cntobj.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldrec.h"
#include "formlogic/numfmt.h"
#include "foundation/valtext.h"
#include "graphics/fldframe.h"
#include "graphics/grratspan.h"
#include "graphics/grstar.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "richtext/txdraw.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "richtext/txtext.h"

namespace {
// The data types that the drawing switches below tell apart. Types 4 to 7 have no name here and
// appear as bare numbers in ibDrawValue.
enum : int16_t { kDtObject = 10, kDtImage = 11, kDtImageFile = 12, kDtRichText = 14, kDtTextFile = 23,
                 kDtButton = 30, kDtRating = 110, kDtDecimalA = 111, kDtDecimalB = 112 };
// A COLORREF keeps red in its lowest byte, so 0xFF is pure red.
const int32_t kRedText = 0x000000FF;

// A box's rect holds left, top, right, bottom in that order; the rating code relies on it when it
// takes rect[3] - rect[1] as the height.
PageRect valueRectOf(const InputBoxRec* b) { return PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]}; }

// The field's text drawn in its frame with its font, alignment and colours;
// the text colour replaced for this drawing only when asked.
void drawFieldText(HDC dc, const InputBoxRec* box, const char* text, bool red)
{
    // d is reached through the locked record, so r must stay locked until the text is drawn.
    GmLock<ObjRec> r(box->object);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    if (!d || !text || !*text) return;
    // Copied into a local array so that the red override stays out of the field's record. Entry 1,
    // the fill colour, serves as the text colour.
    int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    if (red) colours[1] = kRedText;
    const PageRect rect = valueRectOf(box);
    fldDrawText(dc, d, &rect, colours, text);
}

// Needs both the format and the value: the low byte of fmtKindDecimals must be 11 and the value
// must read as a number below zero. With such a format -3.5 gives true, while 0 or a value that
// cannot be read as a number gives false.
bool negativeRed(GmHandle value, int32_t format)
{
    double v = 0;
    return (fmtKindDecimals(format) & 0xFF) == 11 && valGetDouble(value, &v) && v < 0;
}

// A rating value as a row of stars; the row style of input boxes is 0 (five
// places). Values are held to 16 bits as ratings store them.
int16_t starsOf(int32_t value) { return static_cast<int16_t>(std::max(0, std::min(value, 32767))); }
}  // namespace

namespace {
// Cells whose values are not texts, drawn inside the cell by their data
// type; false for the number and text types.
bool drawCellByType(HWND w, HDC dc, const InputBoxRec* c)
{
    // Types are sorted out before the device context is touched, so a false answer leaves it
    // unchanged and ibDrawTableValues goes on to draw the cell as text.
    switch (c->dataType) {
    case kDtObject: case kDtImage: case kDtImageFile: case kDtTextFile: case kDtRichText: case kDtRating: break;
    default: return false;
    }
    const int saved = SaveDC(dc);
    // Keeps pictures and objects from spilling into neighbouring cells. The call can only narrow
    // the clip, so the RestoreDC below is what gives the next cell its full area back.
    IntersectClipRect(dc, c->rect[0], c->rect[1], c->rect[2], c->rect[3]);
    switch (c->dataType) {
    case kDtObject: ibDrawObjectValue(dc, c); break;
    case kDtImage: ibDrawImage(dc, c); break;
    case kDtImageFile: ibDrawImageFile(w, dc, c); break;
    case kDtTextFile: ibDrawTextFile(w, dc, c); break;
    case kDtRichText:
        if (valKind(c->value) == kObtText && obIsWellFormed(c->value)) obDraw(dc, c->value);
        break;
    // Only ratings arrive here, since the first switch has turned away every type without a case
    // of its own.
    default: ibDrawRating(dc, c); break;
    }
    RestoreDC(dc, saved);
    return true;
}
}  // namespace

int32_t ibNumberColour(GmHandle value, int32_t format, int32_t own) { return negativeRed(value, format) ? kRedText : own; }

// The answer is 1 on every path, also when the box is hidden, has no value or nothing could be
// drawn, so callers cannot read success from it.
int ibDrawValue(HWND w, HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || ibIsHidden(box) || !box->value) return 1;
    switch (box->dataType) {
    case 4: case 5: case 6: case 7: case kDtDecimalA: case kDtDecimalB: {
        char shown[kFmtTextMax] = "";
        // Types 4 to 7 go through the box's number format, while 111 and 112 are shown as their
        // stored text. The format still decides for both groups whether a negative value turns
        // red.
        if (box->dataType <= 7) ibFormatNumber(box->value, box->format, shown);
        else valCopyText(box->value, shown, sizeof shown);
        drawFieldText(dc, box, shown, negativeRed(box->value, box->format));
        break;
    }
    case kDtObject: ibDrawObjectValue(dc, box); break;
    case kDtImage: ibDrawImage(dc, box); break;
    case kDtImageFile: ibDrawImageFile(w, dc, box); break;
    case kDtTextFile: ibDrawTextFile(w, dc, box); break;
    case kDtRichText:
        if (valKind(box->value) == kObtText && obIsWellFormed(box->value)) obDraw(dc, box->value);
        break;
    case kDtButton: break;
    case kDtRating: ibDrawRating(dc, box); break;
    default: {
        const int16_t k = valKind(box->value);
        if (k != kValText) break;
        const int32_t n = valLength(box->value);
        if (n <= 0) break;
        // Text may be longer than the fixed buffer used for numbers, so it gets a block of its own
        // length plus one byte for the terminator. If the block cannot be had, nothing is drawn.
        GmHandle copy = gmReAlloc(nullptr, n + 1);
        if (!copy) break;
        {
            // The inner braces end this lock before gmFree releases the block.
            GmLock<char> t(copy);
            valCopyText(box->value, t.get(), n + 1);
            drawFieldText(dc, box, t.get(), false);
        }
        gmFree(copy);
        break;
    }
    }
    return 1;
}

void ibDrawCounter(HWND w, HDC dc, const InputBoxRec* box)
{
    (void)w;
    if (!dc || !box || ibIsHidden(box) || !box->value) return;
    char shown[kFmtTextMax] = "";
    ibFormatNumber(box->value, box->format, shown);
    GmLock<ObjRec> r(box->object);
    const CounterData* d = r ? cntDataOf(r.get()) : nullptr;
    if (!d || !shown[0]) return;
    PageRect inner = valueRectOf(box);
    // The text is laid out inside the frame, so the rectangle shrinks by what the counter's frame
    // style takes up.
    fldFrameInset(&inner, d->frameStyle);
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    TxFormat f;
    txInitFormat(&f, &d->font, 0, static_cast<uint16_t>(d->align), 1, 4, 0);
    RECT q = {inner.left, inner.top, inner.right, inner.bottom};
    txDrawStringEx(dc, &q, false, false, shown, &f.font, static_cast<uint16_t>(d->align), 0, 0, colours,
                   txGetLineHeight(dc, &d->font), false);
    RestoreDC(dc, saved);
}

// Unlike ibDrawCounter, this does not test for a hidden box, passes on the whole box rectangle
// without the frame inset, and goes ahead even if the formatted text is empty. Null comes back
// when the box, its value or its counter data is lacking.
GmHandle ibCounterObject(const InputBoxRec* box)
{
    if (!box || !box->value) return nullptr;
    char shown[kFmtTextMax] = "";
    ibFormatNumber(box->value, box->format, shown);
    GmLock<ObjRec> r(box->object);
    const CounterData* d = r ? cntDataOf(r.get()) : nullptr;
    if (!d) return nullptr;
    TxFormat f;
    txInitFormat(&f, &d->font, 0x40000200, static_cast<uint16_t>(d->align), 1, 4, 0);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    const PageRect rect = valueRectOf(box);
    return txCreateObj(&rect, colours, &f, shown);
}

int32_t ibRatingInset(int32_t height)
{
    // Height 100 keeps 40, as 100 is not below 80. Height 50 halves once to 20. Height 1 runs
    // through 20, 10, 5, 2 and 1 down to 0, where the loop ends, as it also does for a zero or
    // negative height.
    int32_t inset = 40;
    while (inset > 0 && height < 2 * inset) inset /= 2;
    return inset;
}

// Hidden boxes are not tested here; ibDrawValue and ibDrawTableValues filter them out before
// calling.
void ibDrawRating(HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || !box->value) return;
    // The height alone sets the inset for all four sides: a box from 100 to 400 vertically gets
    // its stars between 140 and 360.
    const int32_t inset = ibRatingInset(box->rect[3] - box->rect[1]);
    const PageRect r = {box->rect[0] + inset, box->rect[1] + inset, box->rect[2] - inset, box->rect[3] - inset};
    int32_t colours[3] = {0, 0, 0};
    {
        GmLock<ObjRec> o(box->object);
        if (o) {
            colours[0] = o->lineColor;
            colours[1] = o->fillColor;
            colours[2] = o->backColor;
        }
    }
    // starsOf turns a negative value into 0 and anything above 32767 into 32767, so the narrowing
    // to 16 bits cannot wrap.
    starDrawRow(dc, &r, 0, starsOf(valGetLong(box->value)), colours, static_cast<uint16_t>(box->alignment));
}

// Takes the full box rectangle, without the inset of ibDrawRating, and falls back to a white
// background if the box's object cannot be locked.
GmHandle ibRatingObject(const InputBoxRec* box)
{
    if (!box || !box->value) return nullptr;
    const PageRect r = {box->rect[0], box->rect[1], box->rect[2], box->rect[3]};
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    {
        GmLock<ObjRec> o(box->object);
        if (o) {
            colours[0] = o->lineColor;
            colours[1] = o->fillColor;
            colours[2] = o->backColor;
        }
    }
    return ratNewObj(&r, starsOf(valGetLong(box->value)), 0, colours);
}

GmHandle ibValueAsObject(HWND w, const InputBoxRec* box)
{
    if (!box || ibIsHidden(box) || !box->value || valKind(box->value) == 0) return nullptr;
    // ibToObject needs somewhere to put these two results; they are dropped here.
    int16_t used = 0, changed = 0;
    return ibToObject(w, box, &used, &changed);
}

// Needs no value in the box: the state comes from ibGetState, and any state but 0 draws as marked.
void ibDrawCheckState(HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || ibIsHidden(box) || !box->object) return;
    // The mark lies where the object's own rectangle puts it.
    ckbDrawState(dc, box->object, nullptr, ibGetState(box) != 0);
}

void ibDrawRadioState(HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || ibIsHidden(box) || !box->object) return;
    radDrawState(dc, box->object, nullptr, ibGetState(box) != 0);
}

// Relies on a table's cells following their head directly in the array. Since the first index
// visited is head + 1, a skip of -1 leaves no cell out.
void ibDrawTableValues(HWND w, HDC dc, const InputBoxRec* boxes, int16_t count, int16_t head, int16_t skip,
                       const PageRect* clip)
{
    if (!dc || !boxes || head < 0 || head >= count) return;
    for (int16_t i = static_cast<int16_t>(head + 1); i < count; ++i) {
        const InputBoxRec& c = boxes[i];
        // The run of cells ends at the first box of another kind or at the head of the next table,
        // which would otherwise be drawn as part of this one.
        if (c.kind != kObtTable || (c.column == kIbTableHead && c.row == kIbTableHead)) break;
        if (i == skip || ibIsHidden(&c) || !c.value) continue;
        const PageRect r = valueRectOf(&c);
        // Strict comparisons mean that a cell merely touching the clip's edge is passed over: one
        // ending at 500 is not drawn for a clip starting at 500. A null clip lets every cell
        // through.
        if (clip && !(r.left < clip->right && clip->left < r.right && r.top < clip->bottom && clip->top < r.bottom))
            continue;
        if (drawCellByType(w, dc, &c)) continue;
        char shown[kFmtTextMax] = "";
        double v = 0;
        const int16_t k = valKind(c.value);
        // The range test depends on the number kinds lying together between kValShort and
        // kValDouble. A value of any other kind but text leaves the buffer empty, and the cell is
        // then skipped.
        if (k >= kValShort && k <= kValDouble && valGetDouble(c.value, &v)) ibFormatNumber(c.value, c.format, shown);
        else if (k == kValText) valCopyText(c.value, shown, sizeof shown);
        if (!shown[0]) continue;
        TxFormat f;
        int32_t colours[3];
        if (!ibCellFormat(&c, &f, colours)) continue;
        // Must follow ibCellFormat, which fills the colours that this overrides.
        if (negativeRed(c.value, c.format)) colours[1] = kRedText;
        // Saved and restored for each cell, because clips only intersect: without it the second
        // cell would be cut to the area of the first.
        const int saved = SaveDC(dc);
        SetBkMode(dc, TRANSPARENT);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        // The text keeps 40 units from the left and right edges, so a cell from 1000 to 1500 sets
        // its text between 1040 and 1460, while the clip stays the whole cell.
        RECT q = {r.left + 40, r.top, r.right - 40, r.bottom};
        txDrawStringEx(dc, &q, false, false, shown, &f.font, f.align, 0, 0, colours, txGetLineHeight(dc, &f.font),
                       false);
        RestoreDC(dc, saved);
    }
}
