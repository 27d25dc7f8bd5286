// Box values: storing, fitting and reading.
#include "fillin/ibvalue.h"
#include "fillin/ibeqerr.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibfind.h"
#include "fillin/ibtable.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "formlogic/expr.h"
#include "formlogic/fldrec.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/numfmt.h"
#include "foundation/valtext.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "model/obxform.h"
#include "richtext/txformat.h"
#include "richtext/txresize.h"
#include "richtext/txtext.h"
#include "tables/tbgeom.h"
#include "workspace/wsview.h"

namespace {
// Keeps, fits and reads the value blocks that boxes own. The storing functions take over the block
// passed to them and free whichever block loses out; where they return a number, 1 stands for a
// change and 2 for none. ibStoreObject packs objects and passes them to ibStoreValue inside an
// undo step. Of the readers, some lend the box's own handle, which the caller must not free, while
// the copying ones return a duplicate. ibFitValue and ibValueExtent both work against the
// rectangle from ibTextRect or the box itself.
const int32_t kTextInset = 80;

PageRect boxRect(const InputBoxRec* b) { return PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]}; }

// The box kinds whose text obeys maxChars; ibCutText leaves the others whole.
bool cutsText(const InputBoxRec* b)
{
    return b->kind == kObtEntry || b->kind == kObtListField || b->kind == kObtEquationField || b->kind == kObtTable;
}

// Takes the margin off all four sides: a width of 1000 becomes 840.
void inset(PageRect* r)
{
    r->left += kTextInset;
    r->top += kTextInset;
    r->right -= kTextInset;
    r->bottom -= kTextInset;
}

void toTransparent(GmHandle value)
{
    if (valKind(value) != kObtText) return;
    GmLock<ObjRec> r(value);
    if (TxFormat* f = r ? txFormatOf(r.get()) : nullptr) f->background = 1;
}

// Text wrapped to the box's text rectangle in the field's (or the cell's)
// font; other boxes keep their text.
GmHandle wrapText(InputBoxRec* box)
{
    TxFormat fmt;
    if (!ibBoxFormat(box, &fmt, nullptr)) return box->value;
    PageRect r;
    ibTextRect(box, &r);
    return valWrapText(box->value, &r, &fmt.font);
}

// Fits stored objects into the full box rectangle, with the box's format serving as the fit mode.
// A tagged value is unpacked, fitted and packed into a new block; a plain object is changed in
// place and keeps its handle.
GmHandle fitObjects(InputBoxRec* box)
{
    const PageRect r = boxRect(box);
    GmHandle v = box->value;
    if (valKind(v) == kObTaggedKind) {
        GmHandle obj = obUnpackTagged(v);
        if (!obj) return v;
        ibFitObject(obj, &r, static_cast<uint16_t>(box->format), box->alignment);
        GmHandle again = obPackTagged(obj);
        obFreeTree(obj);
        // The old block is freed only once its replacement exists, so a failed packing leaves the
        // value as it was.
        if (!again) return v;
        gmFree(v);
        return again;
    }
    if (obIsWellFormed(v)) ibFitObject(v, &r, static_cast<uint16_t>(box->format), box->alignment);
    return v;
}

// Lays a text object out in the box's text rectangle and gives it the field's background. The
// handle may change on the way, so the result replaces box->value.
GmHandle fitRichText(InputBoxRec* box)
{
    GmHandle v = box->value;
    if (valKind(v) != kObtText || !obIsWellFormed(v)) return v;
    PageRect r;
    ibTextRect(box, &r);
    {
        GmLock<ObjRec> rec(v);
        TxFormat* f = rec ? txFormatOf(rec.get()) : nullptr;
        if (!f) return v;
        f->flags |= 0x1 | 0x8;
        f->align = static_cast<uint16_t>(box->alignment);
    }
    // The lock has ended before this call, and the record is locked and its format looked up
    // afresh afterwards, since v may now be another block.
    v = txResizeFixed(v, &r, true);
    {
        GmLock<ObjRec> rec(v);
        if (!rec || !txFormatOf(rec.get())) return v;
        // The object's data follows the header and the name; it starts with the width and then the
        // height, 4 bytes each.
        unsigned char* data = reinterpret_cast<unsigned char*>(rec.get()) + kObHeaderSize + rec->nameLen;
        int32_t height = 0;
        memcpy(&height, data + 4, 4);
        // Text shorter than the rectangle is stretched to fill it: a height of 250 in a rectangle
        // of 400 becomes 400, while 600 stays.
        if (height < r.bottom - r.top) {
            const int32_t w = r.right - r.left, h = r.bottom - r.top;
            memcpy(data, &w, 4);
            memcpy(data + 4, &h, 4);
            obSetRectLocked(rec.get(), &r);
        }
        bool filled = false;
        int32_t back = 0;
        {
            GmLock<ObjRec> field(box->object);
            // A filled field passes its back colour on to the text; without a fill, or without an
            // object, the text gets the same background value as in toTransparent.
            filled = field && field->fillKind != kFillNone;
            back = field ? field->backColor : 0;
        }
        TxFormat* f = txFormatOf(rec.get());
        if (filled) {
            rec->backColor = back;
            f->background = 2;
        } else {
            f->background = 1;
        }
    }
    return v;
}

// The value of box n of page p with its data type; none.
GmHandle pageValue(HWND w, int16_t p, int16_t n, int16_t* dataType)
{
    // When the box is missing *dataType stays as it was, which is why ibGetFieldValueType clears
    // it beforehand. The handle still belongs to the box after the unlock.
    const InputBoxRec* b = ibLockPageBox(w, p, n);
    if (!b) return nullptr;
    GmHandle v = b->value;
    if (dataType) *dataType = b->dataType;
    ibUnlockPageBoxes(w, p);
    return v;
}
}  // namespace

// ---- storing ----

void ibCutText(const InputBoxRec* box, GmHandle value)
{
    // A maximum of 0 sets no limit, as -1 does: a stored or typed text is
    // never emptied by it.
    if (!box || !cutsText(box) || box->maxChars < 1 || valKind(value) != kValText) return;
    // With a limit of 5, a text of 7 characters is cut to 5. A box without a limit returns above,
    // so its text is not trimmed either.
    const int32_t len = valTrimText(value);
    if (len > box->maxChars) valTruncText(value, box->maxChars);
}

// Frees the value and, for a report box, first destroys the window that shows it. The handle is
// cleared afterwards, so a second call does nothing.
void ibFreeValue(InputBoxRec* box)
{
    if (!box || !box->value) return;
    if (box->kind == kObtReport) {
        if (box->childWindow && IsWindow(box->childWindow)) DestroyWindow(box->childWindow);
        box->childWindow = nullptr;
    }
    gmFree(box->value);
    box->value = nullptr;
}

// Stores without comparing or reporting a change. Passing the handle the box already holds is
// allowed: it is not freed.
void ibReplaceValue(InputBoxRec* box, GmHandle block)
{
    if (!box) {
        gmFree(block);
        return;
    }
    ibCutText(box, block);
    if (box->value != block) ibFreeValue(box);
    box->value = block;
}

// Stores the block if it differs from the present value. A null block clears the box and counts as
// a change when there was a value.
int16_t ibStoreValue(InputBoxRec* box, GmHandle block)
{
    if (!box) {
        gmFree(block);
        return 2;
    }
    // The block is brought to its stored form before the comparison: "abcdefg" for a box limited
    // to 5 that holds "abcde" counts as unchanged.
    ibCutText(box, block);
    toTransparent(block);
    if (!box->value && !block) return 2;
    if (box->value == block) return 2;
    // For equal contents the old block stays and the new one is freed, so handles held to the
    // value remain good.
    if (box->value && block && gmPrefixCompare(box->value, block) == 0) {
        gmFree(block);
        return 2;
    }
    ibFreeValue(box);
    box->value = block;
    return 1;
}

// Unlike ibStoreValue, this puts the new block in even when the contents are equal and neither
// cuts nor alters it. Without compare the answer is 2 whatever was stored.
int16_t ibPutValue(HWND w, InputBoxRec* box, GmHandle block, bool compare)
{
    if (!box) {
        gmFree(block);
        return 2;
    }
    if (!box->value && !block) return 2;
    int16_t r = 2;
    // Must come before the old value is freed below.
    if (compare) r = box->value && block && gmPrefixCompare(box->value, block) == 0 ? 2 : 1;
    if (box->value != block) {
        gmFree(box->value);
        box->value = block;
    }
    // The report view is rebuilt after the new value is in place, even when the answer is 2. If no
    // window results, the object's area is redrawn instead.
    if (box->kind == kObtReport) {
        if (box->childWindow && IsWindow(box->childWindow)) DestroyWindow(box->childWindow);
        box->childWindow = fisHooks().rptbNewView(w, box->index);
        if (!box->childWindow && box->object && w) obInvalidate(w, box->object);
    }
    return r;
}

// Takes over the objects: they are fitted to the text rectangle, packed into one tagged block and
// freed, also when there is no box.
int16_t ibStoreObject(HWND w, InputBoxRec* box, GmHandle objects)
{
    if (!box || !objects) {
        obFreeTree(objects);
        return 2;
    }
    PageRect r;
    ibTextRect(box, &r);
    ibFitObject(objects, &r, static_cast<uint16_t>(box->format), box->alignment);
    GmHandle block = obPackTagged(objects);
    obFreeTree(objects);
    const FisHooks& hooks = fisHooks();
    // The undo step is saved while the box still holds its old value; it is dropped below if
    // nothing has changed.
    hooks.rcdSaveUndo(w, 5, box->index, nullptr);
    const int16_t result = ibStoreValue(box, block);
    if (result == 1) {
        if (w && box->object) obInvalidate(w, box->object);
        if (w && wsGetState(w)) wsSetModified(w);
    } else {
        hooks.rcdClearUndo(w);
    }
    return result;
}

// Empties every box of the page but leaves the box records themselves in place.
void ibFreePageValues(HWND w, int16_t p)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, p, &count);
    GmLock<InputBoxRec> b(boxes);
    for (int16_t i = 0; b && i < count; ++i) ibFreeValue(&b.get()[i]);
}

// ---- formats and fitting ----

bool ibEntryFormat(const InputBoxRec* box, TxFormat* format, int32_t colours[3])
{
    // Other kinds answer false and leave both outputs untouched; either output may be null.
    if (!box || (box->kind != kObtEntry && box->kind != kObtListField && box->kind != kObtEquationField)) return false;
    GmLock<ObjRec> r(box->object);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    if (!d) return false;
    if (format) fldMakeTextFormat(format, d);
    if (colours) {
        // The order is line, fill, back.
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
    }
    return true;
}

bool ibBoxFormat(const InputBoxRec* box, TxFormat* format, int32_t colours[3])
{
    // Table cells take their format from the table, other boxes from their field object.
    if (!box) return false;
    if (box->kind == kObtTable) return ibCellFormat(box, format, colours);
    return ibEntryFormat(box, format, colours);
}

// Moves or scales the object only when needed. For a rectangle 0,0,1000,500 an object at
// 100,100,300,300 lies within and is not enlarged; one at 0,0,1000,900 has the same corner and
// width, so its height is let pass; one at 0,0,1200,400 is fitted.
void ibFitObject(GmHandle obj, const PageRect* rect, uint16_t fit, int16_t align)
{
    if (!obj || !rect) return;
    PageRect r;
    obGetRect(obj, &r);
    const bool same = r.left == rect->left && r.top == rect->top && r.right - r.left == rect->right - rect->left;
    const bool within = r.left >= rect->left && r.top >= rect->top && r.right <= rect->right && r.bottom <= rect->bottom;
    if (same || within) return;
    obFitInto(obj, rect, fit, align);
}

// Returns the fitted value but does not write it to the box. The old block may have been freed, so
// the caller must put the returned handle into box->value.
GmHandle ibFitValue(InputBoxRec* box)
{
    if (!box || !box->value) return nullptr;
    switch (box->dataType) {
    case 3:
    case 31: return (box->flags & kIbfSingleLine) ? box->value : wrapText(box);
    case 10:
    case 11: return fitObjects(box);
    case 14: return fitRichText(box);
    default: return box->value;
    }
}

// ---- reading ----

bool ibTextRect(const InputBoxRec* box, PageRect* out)
{
    if (!box || !out) return false;
    *out = boxRect(box);
    // Table cells use their own box rectangle less the margin; the fields below ask their object
    // for the text rectangle.
    if (!box->object || box->kind == kObtTable) {
        inset(out);
        return true;
    }
    if (box->kind == kObtEntry || box->kind == kObtListField || box->kind == kObtEquationField) {
        fldTextRectOf(box->object, out);
        return true;
    }
    inset(out);
    return true;
}

// Lends the box's handle, which is good only until the value is replaced or freed.
GmHandle ibGetValue(HWND w, int16_t n)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return nullptr;
    GmHandle v = b->value;
    ibUnlockList(w);
    return v;
}

GmHandle ibGetFieldValueType(HWND w, int16_t n, int16_t* dataType)
{
    // The type reads 0 when the field has no box.
    if (dataType) *dataType = 0;
    int16_t p = -1, box = -1;
    if (!fisFieldToBox(w, n, &p, &box)) return nullptr;
    return pageValue(w, p, box, dataType);
}

GmHandle ibGetFieldValue(HWND w, int16_t n) { return ibGetFieldValueType(w, n, nullptr); }

GmHandle ibCopyFieldValue(HWND w, int16_t n)
{
    GmHandle v = ibGetFieldValue(w, n);
    return v ? gmPrefixDup(v) : nullptr;
}

// Answers 1 when there was a value to free and 2 when it was empty or the field was not found.
// Neither redraws nor saves an undo step.
int16_t ibClearFieldValue(HWND w, int16_t n)
{
    int16_t p = -1, box = -1;
    if (!fisFieldToBox(w, n, &p, &box)) return 2;
    InputBoxRec* b = ibLockPageBox(w, p, box);
    if (!b) return 2;
    const int16_t r = b->value ? 1 : 2;
    ibFreeValue(b);
    ibUnlockPageBoxes(w, p);
    return r;
}

GmHandle ibGetRefValue(HWND w, const char* ref)
{
    if (!ref || !*ref) return nullptr;
    int16_t p = -1, n = -1;
    if (!fisHooks().rcmdGetFieldRef(w, ref, &p, &n)) return nullptr;
    return pageValue(w, p, n, nullptr);
}

// Looks in the box list first and searches the form's fields only when the page table has more
// than one entry. A box that is found but empty gives none without a further search.
GmHandle ibGetValueByName(HWND w, const char* name)
{
    const int16_t i = ibFindByName(w, name);
    if (i >= 0) {
        GmHandle v = ibGetValue(w, i);
        return v ? gmPrefixDup(v) : nullptr;
    }
    if (fisTableCount(fisGetPageTable(w)) <= 1) return nullptr;
    const int16_t f = fisFindField(w, name, nullptr, nullptr);
    return f >= 0 ? ibCopyFieldValue(w, f) : nullptr;
}

GmHandle ibGetCurValue(HWND w, int* error)
{
    if (error) *error = 0;
    const int16_t cur = fisCurBox(w);
    if (cur < 0) return nullptr;
    // Open typing goes into the box first, so the copy includes it. A refused commit gives none
    // with *error -1, while having no current box leaves *error at 0.
    if (ibCommitEdit(w) == -1) {
        if (error) *error = -1;
        fisShowLastError(w);
        return nullptr;
    }
    // The current box is asked for again, as the commit may have changed it.
    GmHandle v = ibGetValue(w, fisCurBox(w));
    return v ? gmPrefixDup(v) : nullptr;
}

// Evaluates the box's text as an equation. Values of other kinds give false and leave *number
// alone; after an evaluation *number is written even if it failed.
bool ibEvalTextValue(HWND w, int16_t n, double* number)
{
    GmHandle v = ibGetValue(w, n);
    if (valKind(v) != kValText) return false;
    char text[512];
    valCopyText(v, text, sizeof text);
    double out = 0;
    const int code = ibEvalQuiet(w, n, text, &out);
    if (number) *number = out;
    // Code -34 also answers false but records no error.
    if (code < 0 && code != -34) {
        GmHandle reason = exprLastErrText();
        {
            GmLock<char> t(reason);
            fisSetError(w, n, 0, t ? t.get() : "", text);
        }
        gmFree(reason);
    }
    return code >= 0;
}

// Measures the value as it would be shown and places the result in the text rectangle by the box's
// alignment. On failure *out is all zeros.
bool ibValueExtent(HWND w, HDC dc, const InputBoxRec* box, PageRect* out)
{
    if (!out) return false;
    *out = PageRect{0, 0, 0, 0};
    if (!box || !box->value) return false;
    PageRect text;
    ibTextRect(box, &text);
    PageRect size = {0, 0, 0, 0};
    const int16_t k = valKind(box->value);
    if (k == kObtText) {
        // A text object already carries its size in its rectangle, so neither a font nor the
        // device context is needed.
        obGetRect(box->value, &size);
    } else {
        TxFormat fmt;
        if (!ibBoxFormat(box, &fmt, nullptr)) return false;
        // Windows marks the vertical variant of a font with a leading @ in the face name.
        const bool vertical = fmt.font.lfFaceName[0] == '@';
        if (fldIsStringType(box->dataType) && k == kValText) {
            if (!valMeasureText(w, dc, box->value, &fmt.font, vertical, &size)) return false;
        } else if (fldIsNumericType(box->dataType)) {
            if (!ibMeasureNumber(w, dc, box->value, &fmt.font, box->format, vertical, &size)) return false;
        } else {
            return false;
        }
    }
    rcAlignTo(&size, &text, box->alignment);
    *out = size;
    return true;
}
