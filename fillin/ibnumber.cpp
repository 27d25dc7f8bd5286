// Numbers of input boxes.
#include "fillin/ibnumber.h"
#include <cstring>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/valtext.h"
#include "model/obdraw.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Stores computed numbers into input boxes and reads box numbers for equations, by index, field
// number or name. The read paths end in ibNumberOfRec, which checks the value block and records
// errors for the box, while valNumberForEq reads a loose block. The store path goes through
// ibSetNumberRec, which picks storeInt or storeReal by data type and answers whether the value
// changed. Box records are used only while their list is locked, so each lookup that succeeds is
// paired with an unlock before returning.
enum { kEmpty = -34, kNotNumeric = -33, kNoField = -32, kBadBuffer = -30 };

}  // namespace

int ibNumberOfRec(HWND w, const InputBoxRec* b, double* out)
{
    if (out) *out = 0;
    // Emptiness is tested before the data type, so an empty text box answers -34 and records no
    // error, not -33.
    if (!b || !b->value) return kEmpty;
    // The value block is locked once for its kind and its number.
    double number = 0;
    bool read = false;
    {
        const uint32_t held = gmSize(b->value);
        GmLock<unsigned char> p(b->value);
        int32_t length = 0;
        int16_t kind = 0;
        if (!p || held < static_cast<uint32_t>(kValHeadSize)) return kEmpty;
        memcpy(&length, p.get(), 4);
        memcpy(&kind, p.get() + 4, 2);
        // A damaged head counts as no value.
        if (length < kValHeadSize || static_cast<uint32_t>(length) > held || kind <= 0) return kEmpty;
        if (fldIsNumericType(b->dataType)) read = valGetDoubleLocked(p.get(), held, &number) != 0;
    }
    // Errors are recorded only here, after the inner scope has released the value block.
    if (!fldIsNumericType(b->dataType)) {
        fisSetBoxError(w, b, kIbMsgNonNumericField, nullptr, nullptr);
        return kNotNumeric;
    }
    if (!read) {
        fisSetBoxError(w, b, kIbMsgBadBuffer, nullptr, nullptr);
        return kBadBuffer;
    }
    if (out) *out = number;
    return 0;
}

namespace {
int numberOfBox(HWND w, const InputBoxRec* b, double* out) { return ibNumberOfRec(w, b, out); }

int16_t storeInt(InputBoxRec* b, int16_t kind, double v)
{
    int64_t whole = 0;
    if (!valRoundHalfAway(v, &whole)) {
        // No integer holds it: the box is emptied rather than given a
        // number cut from an undefined conversion.
        const int16_t r = b->value ? 1 : 2;
        ibFreeValue(b);
        return r;
    }
    // The old number is read before the block is handed to valNewShort or valNewLong.
    double old = 0;
    const bool had = b->value && valKind(b->value) == kind && valGetDouble(b->value, &old);
    // Only the low 16 bits are kept for a Short: 70000 is stored as 70000 - 65536 = 4464.
    GmHandle made = kind == kValShort ? valNewShort(b->value, static_cast<int16_t>(static_cast<uint16_t>(whole)))
                                      : valNewLong(b->value, static_cast<int32_t>(static_cast<uint32_t>(whole)));
    double now = 0;
    valGetDouble(made, &now);
    if (!made) return 2;
    b->value = made;
    // The comparison uses the number as stored, so 65539 put into a Short box holding 3 answers 2.
    // A block of another kind counts as changed even when the numbers are equal.
    return had && old == now ? 2 : 1;
}

// The caller must have checked that the block holds the head; memcpy avoids any alignment demand
// on p.
int16_t kindOf(const unsigned char* p)
{
    int16_t k = 0;
    memcpy(&k, p + 4, 2);
    return k;
}

// The old number of a block of the kind, the block locked once.
bool oldNumber(GmHandle value, int16_t kind, double* old)
{
    const uint32_t held = gmSize(value);
    GmLock<unsigned char> p(value);
    if (!p || held < static_cast<uint32_t>(kValHeadSize)) return false;
    int32_t length = 0;
    int16_t k = 0;
    memcpy(&length, p.get(), 4);
    memcpy(&k, p.get() + 4, 2);
    // A damaged head or another kind means there is no old number, so storeReal goes on to make a
    // new block.
    if (length < kValHeadSize || static_cast<uint32_t>(length) > held || k != kind) return false;
    return valGetDoubleLocked(p.get(), held, old) != 0;
}

int16_t storeReal(InputBoxRec* b, bool single, double v)
{
    // Rounding comes before the comparison, so a difference that the display format drops does not
    // count as a change.
    const double r = valRoundToFormat(v, b->format, nullptr);
    const int16_t kind = single ? kValFloat : kValDouble;
    const int32_t size = kValHeadSize + (single ? 4 : 8);
    if (gmSize(b->value) >= static_cast<uint32_t>(size)) {
        // The box's block is big enough: compared and written in place,
        // locked once.
        GmLock<unsigned char> p(b->value);
        double old = 0;
        const bool had = kindOf(p.get()) == kind && valGetDoubleLocked(p.get(), gmSize(b->value), &old) != 0;
        // Floats are compared as floats because the stored 0.1f widens to about 0.10000000149,
        // which never equals the double 0.1.
        if (had && (single ? static_cast<float>(old) == static_cast<float>(r) : old == r)) return 2;
        // The length is rewritten to head plus number even if the block is larger; readers accept
        // a length below the held size.
        memcpy(p.get(), &size, 4);
        memcpy(p.get() + 4, &kind, 2);
        if (single) {
            const float f = static_cast<float>(r);
            memcpy(p.get() + kValHeadSize, &f, 4);
        } else {
            memcpy(p.get() + kValHeadSize, &r, 8);
        }
        return 1;
    }
    double old = 0;
    const bool had = b->value && oldNumber(b->value, kind, &old);
    const bool same = had && (single ? static_cast<float>(old) == static_cast<float>(r) : old == r);
    if (same) return 2;
    GmHandle made = single ? valNewFloat(b->value, static_cast<float>(r)) : valNewDouble(b->value, r);
    // Without a new block b->value is not reassigned and the answer is "not changed".
    if (!made) return 2;
    b->value = made;
    return 1;
}
}  // namespace

int16_t ibSetNumberRec(HWND w, InputBoxRec* b, double v)
{
    if (!b) return 2;
    switch (b->dataType) {
    case 4: case 110: return storeInt(b, kValShort, v);
    case 5: return storeInt(b, kValLong, v);
    case 6: return storeReal(b, true, v);
    case 7: return storeReal(b, false, v);
    default: fisSetBoxError(w, b, kIbMsgWrongPlace, nullptr, nullptr); return 2;
    }
}

int16_t ibSetNumber(HWND w, int16_t n, double v)
{
    // b points into the locked list, so the store has to finish before ibUnlockList.
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return 2;
    const int16_t r = ibSetNumberRec(w, b, v);
    ibUnlockList(w);
    return r;
}

int ibNumberForEq(HWND w, int16_t n, double* out)
{
    if (out) *out = 0;
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return kNoField;
    const int r = numberOfBox(w, b, out);
    ibUnlockList(w);
    return r;
}

int ibNumberOnPage(HWND w, int16_t field, double* out)
{
    if (out) *out = 0;
    int16_t p = -1, box = -1;
    // The field number is turned into a page and a box index; the unlock below must name that same
    // page.
    if (!fisFieldToBox(w, field, &p, &box)) return kNoField;
    const InputBoxRec* b = ibLockPageBox(w, p, box);
    if (!b) return kNoField;
    const int r = numberOfBox(w, b, out);
    ibUnlockPageBoxes(w, p);
    return r;
}

int ibNumberByName(HWND w, const char* name, double* out)
{
    if (out) *out = 0;
    const int16_t i = ibFindByName(w, name);
    if (i >= 0) return ibNumberForEq(w, i, out);
    // A box of the current page wins over one of the same name elsewhere; with one page or none
    // there is nowhere else to look.
    if (fisTableCount(fisGetPageTable(w)) <= 1) return kNoField;
    const int16_t f = fisFindField(w, name, nullptr, nullptr);
    return f >= 0 ? ibNumberOnPage(w, f, out) : kNoField;
}

int valNumberForEq(HWND w, GmHandle block, int16_t n, double* out)
{
    if (out) *out = 0;
    // No data type is known for a loose block, so -33 is never answered here.
    if (!block || valKind(block) <= 0) return kEmpty;
    if (!valGetDouble(block, out)) {
        fisSetError(w, n, kIbMsgBadBuffer, nullptr, nullptr);
        return kBadBuffer;
    }
    return 0;
}

void ibSetTextByRef(HWND w, const char* ref, const char* text)
{
    InputBoxRec found;
    const int16_t p = fisFindBoxRec(w, ref, -1, -1, &found);
    if (p < 0 || found.index < 0) return;
    // found is only a copy; the store must reach the record in the page's array.
    InputBoxRec* b = ibLockPageBox(w, p, found.index);
    if (!b) return;
    // The length counts the terminating zero, so "12" gives 3; no text gives 0.
    const int32_t length = text ? static_cast<int32_t>(strlen(text)) + 1 : 0;
    GmHandle v = ibValueFromText(w, b, text, length);
    const int16_t r = v ? ibStoreValue(b, v) : 0;
    // Taken before the unlock, after which b may not be used.
    GmHandle obj = b->object;
    ibUnlockPageBoxes(w, p);
    // Only a real change (1) repaints and marks the form modified.
    if (r != 1) return;
    if (p == wsGetCurPageIndex(w) && obj) obInvalidate(w, obj);
    if (wsGetState(w)) wsSetModified(w);
}

int32_t ibGetTextByRef(HWND w, const char* ref, char* out, int32_t size)
{
    if (out && size > 0) out[0] = 0;
    InputBoxRec found;
    if (fisFindBoxRec(w, ref, -1, -1, &found) < 0 || !out || size <= 0) return 0;
    return valToText(out, static_cast<size_t>(size), found.value, found.format);
}
