// Printable objects made from box values.
#include <cstring>
#include <vector>
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibdrawval.h"
#include "fillin/ibgroup.h"
#include "fillin/ibimage.h"
#include "fillin/ibtable.h"
#include "fillin/ibtextfile.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "fillin/valobj.h"
#include "formlogic/ctlobj.h"
#include "foundation/valtext.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "richtext/txformat.h"
#include "tables/tbops.h"

namespace {
// Turns box values into page objects. ibMakeObjects walks a copied box array, handing table heads
// to ibTableRowObjects and other boxes to ibToObject; both choose a maker by data type and fall
// back on valueObject, which copies a stored object or renders the value as text. The objects made
// take the no-print and hide flags of their field or table, while check boxes and radio buttons
// update their existing object and yield none. Through the used count a call tells the walk how
// many boxes it has consumed.
GmHandle boxTextObject(const InputBoxRec* box)
{
    // Numbers print as their format shows them, the default format too.
    GmHandle text = nullptr;
    double v = 0;
    const int16_t k = valKind(box->value);
    // Both conditions must hold: a numeric kind that cannot be read as a double goes through
    // valAsText below.
    if (k >= kValShort && k <= kValDouble && valGetDouble(box->value, &v)) {
        char shown[kFmtTextMax];
        ibFormatNumber(box->value, box->format, shown);
        text = valNewText(shown, static_cast<int32_t>(strlen(shown)) + 1);
    } else {
        text = valAsText(box->value, box->format);
    }
    if (!text) return nullptr;
    TxFormat fmt;
    int32_t colours[3];
    // When the box has no format, fmt and colours stay unset, so null is passed in their place.
    const bool own = ibBoxFormat(box, &fmt, colours);
    PageRect r;
    ibTextRect(box, &r);
    GmHandle obj = valToTextObject(text, &r, own ? colours : nullptr, own ? &fmt.font : nullptr);
    gmFree(text);
    return obj;
}

GmHandle valueObject(const InputBoxRec* box)
{
    const int16_t k = valKind(box->value);
    if (k == kObTaggedKind) return obUnpackTagged(box->value);
    // A stored object that is not well formed gives none and does not fall through to text. A good
    // one is duplicated, so the box keeps its own.
    if (k == kObtText || k == kObtBitmap) return obIsWellFormed(box->value) ? obDupRecord(box->value) : nullptr;
    return boxTextObject(box);
}

// Makes these two flags of made equal to those of from: both bits are cleared first, so a flag
// that from lacks is taken away too. A null made changes nothing, which lets ibToObject call this
// without a test.
void takeFlags(GmHandle made, GmHandle from)
{
    GmLock<ObjRec> f(from);
    if (!made || !f) return;
    const uint32_t flags = f->flags & (kObfNoPrint | kObfHide);
    GmLock<ObjRec> m(made);
    if (m) m->flags = (m->flags & ~(kObfNoPrint | kObfHide)) | flags;
}

// Matters for table cells alone: ibToObject has no case for this type and would send it to
// valueObject.
enum : int16_t { kRatingType = 110 };

// The object of one cell's value by its data type.
GmHandle cellObject(HWND w, const InputBoxRec* cell)
{
    switch (cell->dataType) {
    case kIbDtImage: return ibImageObject(cell);
    case kIbDtImageFile: return ibImageFileObject(w, cell);
    case kIbDtTextFile: return ibTextFileObject(w, cell);
    case kRatingType: return ibRatingObject(cell);
    default: return valueObject(cell);
    }
}

bool isTableHead(const InputBoxRec& b)
{
    return b.kind == kObtTable && b.column == kIbTableHead && b.row == kIbTableHead;
}

// The objects of the table whose head box is the given one, found among the
// current page's boxes; *used the table's box count when it is not there.
GmHandle headObjects(HWND w, const InputBoxRec* head, int16_t* used)
{
    int16_t count = 0;
    GmHandle boxes = w ? fisGetCurBoxes(w, &count) : nullptr;
    // The boxes are copied so that their lock is released before the objects are made.
    const int16_t held = ibHeldCount(boxes, count);
    std::vector<InputBoxRec> copy;
    int16_t at = -1;
    {
        GmLock<InputBoxRec> b(boxes);
        if (b) copy.assign(b.get(), b.get() + held);
    }
    // The head comes as a pointer, not an index, so it is found again by its object handle.
    for (int16_t i = 0; i < held && at < 0; ++i)
        if (isTableHead(copy[i]) && copy[i].object == head->object) at = i;
    if (at >= 0) return ibTableRowObjects(w, copy.data(), held, at, used);
    if (used) {
        // Counts outside 1 to 0x7FFE become 1, so the caller's walk still moves on and the cast
        // cannot overflow.
        const int32_t n = tbInputBoxCount(head->object);
        *used = static_cast<int16_t>(n > 0 && n < 0x7FFF ? n : 1);
    }
    return nullptr;
}
}  // namespace

// Cells run from the box after the head to the next head or the first box that is no table box.
// With the head at 4, cells at 5 to 10 and an entry at 11, *used becomes 7. An invalid head gives
// none and 1.
GmHandle ibTableRowObjects(HWND w, const InputBoxRec* boxes, int16_t count, int16_t head, int16_t* used)
{
    if (used) *used = 1;
    if (!boxes || head < 0 || head >= count || !isTableHead(boxes[head])) return nullptr;
    GmHandle first = nullptr, last = nullptr;
    int16_t i = static_cast<int16_t>(head + 1);
    for (; i < count && boxes[i].kind == kObtTable && !isTableHead(boxes[i]); ++i) {
        const InputBoxRec& c = boxes[i];
        // A skipped cell still counts in *used, because i moves past it.
        if (ibIsHidden(&c) || !c.value || valKind(c.value) == 0) continue;
        GmHandle made = cellObject(w, &c);
        if (!made) continue;
        if (last) obLink(last, made);
        else first = made;
        // One cell may yield a chain of objects: each gets the table's flags, and last stops at
        // the tail, where the next cell is linked.
        for (last = made;; last = obGetNext(last)) {
            takeFlags(last, boxes[head].object);
            if (!obGetNext(last)) break;
        }
    }
    if (used) *used = static_cast<int16_t>(i - head);
    return first;
}

GmHandle ibToObject(HWND w, const InputBoxRec* box, int16_t* used, int16_t* changed)
{
    if (used) *used = 1;
    if (changed) *changed = 0;
    if (!box) return nullptr;
    GmHandle made = nullptr;
    switch (box->kind) {
    case kObtEntry:
    case kObtListField:
    case kObtEquationField:
    case kObtCounter:
        if (!box->value) break;
        switch (box->dataType) {
        case kIbDtImage: made = ibImageObject(box); break;
        case kIbDtImageFile: made = ibImageFileObject(w, box); break;
        case kIbDtTextFile: made = ibTextFileObject(w, box); break;
        default: made = valueObject(box); break;
        }
        break;
    case kObtCheckbox:
    case kObtRadioButton: {
        const bool on = ibGetState(box) != 0;
        // The field's own object is changed here, and only when it differs, so *changed reports a
        // real update.
        if (ctlIsChecked(box->object) != on) {
            ctlSetChecked(box->object, on);
            if (changed) *changed = 1;
        }
        break;
    }
    // The list returns directly, since ibTableRowObjects has already set the flags from the table.
    case kObtTable:
        // The head box stands for the table: its cells' values.
        if (box->column == kIbTableHead) return headObjects(w, box, used);
        break;
    default: break;
    }
    takeFlags(made, box->object);
    return made;
}

// Joins the objects of all boxes in array order into one list and returns its first. *changed
// becomes 1 when at least one check box or radio button had to be updated.
GmHandle ibMakeObjects(HWND w, GmHandle boxes, int16_t count, int16_t* changed)
{
    if (changed) *changed = 0;
    const int16_t n = ibHeldCount(boxes, count);
    std::vector<InputBoxRec> copy;
    {
        GmLock<InputBoxRec> b(boxes);
        if (b) copy.assign(b.get(), b.get() + n);
    }
    GmHandle first = nullptr, last = nullptr;
    for (int16_t i = 0; i < static_cast<int16_t>(copy.size());) {
        int16_t used = 1, ch = 0;
        // A table's cells lie after its head box in this array, whichever
        // page it is.
        GmHandle obj = isTableHead(copy[i]) ? ibTableRowObjects(w, copy.data(), n, i, &used)
                                       : ibToObject(w, &copy[i], &used, &ch);
        if (ch && changed) *changed = 1;
        if (obj) {
            if (last) obLink(last, obj);
            else first = obj;
            last = obj;
            while (GmHandle next = obGetNext(last)) last = next;
        }
        // Steps over the cells the table has handled; at least one box is passed, so the loop
        // ends.
        i = static_cast<int16_t>(i + (used > 0 ? used : 1));
    }
    return first;
}
