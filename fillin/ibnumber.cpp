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
enum { kEmpty = -34, kNotNumeric = -33, kNoField = -32, kBadBuffer = -30 };

// The number of a box the caller holds, errors located at the box.
int numberOfBox(HWND w, const InputBoxRec* b, double* out)
{
    if (out) *out = 0;
    if (!b || !b->value || valKind(b->value) <= 0) return kEmpty;
    if (!fldIsNumericType(b->dataType)) {
        fisSetBoxError(w, b, kIbMsgNonNumericField, nullptr, nullptr);
        return kNotNumeric;
    }
    if (!valGetDouble(b->value, out)) {
        fisSetBoxError(w, b, kIbMsgBadBuffer, nullptr, nullptr);
        return kBadBuffer;
    }
    return 0;
}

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
    double old = 0;
    const bool had = b->value && valKind(b->value) == kind && valGetDouble(b->value, &old);
    GmHandle made = kind == kValShort ? valNewShort(b->value, static_cast<int16_t>(static_cast<uint16_t>(whole)))
                                      : valNewLong(b->value, static_cast<int32_t>(static_cast<uint32_t>(whole)));
    double now = 0;
    valGetDouble(made, &now);
    if (!made) return 2;
    b->value = made;
    return had && old == now ? 2 : 1;
}

int16_t storeReal(InputBoxRec* b, bool single, double v)
{
    const double r = valRoundToFormat(v, b->format, nullptr);
    const int16_t kind = single ? kValFloat : kValDouble;
    double old = 0;
    const bool had = b->value && valKind(b->value) == kind && valGetDouble(b->value, &old);
    const bool same = had && (single ? static_cast<float>(old) == static_cast<float>(r) : old == r);
    if (same) return 2;
    GmHandle made = single ? valNewFloat(b->value, static_cast<float>(r)) : valNewDouble(b->value, r);
    if (!made) return 2;
    b->value = made;
    return 1;
}
}  // namespace

int16_t ibSetNumber(HWND w, int16_t n, double v)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return 2;
    int16_t r = 2;
    switch (b->dataType) {
    case 4: case 110: r = storeInt(b, kValShort, v); break;
    case 5: r = storeInt(b, kValLong, v); break;
    case 6: r = storeReal(b, true, v); break;
    case 7: r = storeReal(b, false, v); break;
    default: fisSetBoxError(w, b, kIbMsgWrongPlace, nullptr, nullptr); break;
    }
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
    if (fisTableCount(fisGetPageTable(w)) <= 1) return kNoField;
    const int16_t f = fisFindField(w, name, nullptr, nullptr);
    return f >= 0 ? ibNumberOnPage(w, f, out) : kNoField;
}

int valNumberForEq(HWND w, GmHandle block, int16_t n, double* out)
{
    if (out) *out = 0;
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
    InputBoxRec* b = ibLockPageBox(w, p, found.index);
    if (!b) return;
    const int32_t length = text ? static_cast<int32_t>(strlen(text)) + 1 : 0;
    GmHandle v = ibValueFromText(w, b, text, length);
    const int16_t r = v ? ibStoreValue(b, v) : 0;
    GmHandle obj = b->object;
    ibUnlockPageBoxes(w, p);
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
