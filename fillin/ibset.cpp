// Box values: setting from text and blocks, appending, initial values.
#include <cstring>
#include <string>
#include "fillin/fisaccess.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibentry.h"
#include "fillin/ibgroup.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "formlogic/fldrec.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/str.h"
#include "foundation/valtext.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"

namespace {
// A block of this length or less is not tried as a text object record; richTextOf then reads it as
// typed text.
const int32_t kTextObjectMin = 208;

// These types share one path: their text must pass the entry check before it becomes a value.
bool isNumberOrRating(int16_t t) { return (t >= 4 && t <= 7) || t == 110; }

// Text typed into a box: the bytes up to the first NUL within length.
std::string typed(const char* text, int32_t length)
{
    // The length bounds the search for the NUL, so the text need not be terminated. A null text or
    // a length of 0 or less gives an empty string.
    if (!text || length <= 0) return std::string();
    return std::string(text, strnlen(text, static_cast<size_t>(length)));
}

// Plain text: no control characters but tab, line feed, form feed and
// carriage return; a Ctrl-Z may end it.
bool isPlain(const char* text, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // The cast keeps bytes from 128 up positive where char is signed, so accented letters pass
        // the test against 32.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 || c == '\t' || c == '\n' || c == '\f' || c == '\r') continue;
        // Ctrl-Z (26) passes as the last byte but is refused anywhere before it.
        if (c == 26 && i == n - 1) continue;
        return false;
    }
    return true;
}

// The bytes as a whole text object record: they must pass the object
// reader's checks and hold a sound text object, else none.
GmHandle textObjectOf(const char* bytes, int32_t length)
{
    if (!bytes || length <= kTextObjectMin) return nullptr;
    int32_t own = 0;
    int16_t type = 0;
    // The record starts with its own length as an int32, followed by its type as an int16. Both
    // are copied out because the bytes may lie at any alignment, and the length must match the
    // caller's exactly.
    memcpy(&own, bytes, 4);
    memcpy(&type, bytes + 4, 2);
    if (own != length || type != kObtText) return nullptr;
    // The bytes are checked while still raw, before the block made from them is locked and read as
    // an ObjRec.
    if (!obIsWellFormedBytes(bytes, static_cast<uint32_t>(length))) return nullptr;
    GmHandle obj = gmFromBytes(bytes, length);
    bool sound = false;
    {
        // The lock lives in its own block, so it is released before the object is returned or
        // freed.
        GmLock<ObjRec> r(obj);
        sound = r && txFormatOf(r.get());
        // A value carries no links, whatever the bytes say.
        if (sound) r->extra = r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    }
    if (sound) return obj;
    gmFree(obj);
    return nullptr;
}

// A new opaque text object in the box's text rectangle with the field's
// colours and format; none for an empty text.
GmHandle newTextObject(const InputBoxRec* box, const std::string& text)
{
    if (text.empty()) return nullptr;
    // The length counts the closing NUL, hence the 1 added to the size.
    GmHandle value = valNewText(text.c_str(), static_cast<int32_t>(text.size()) + 1);
    TxFormat fmt;
    int32_t colours[3];
    // When the box has no format of its own, fmt and colours may be unset, so null pointers go to
    // the conversion in their place.
    const bool own = ibBoxFormat(box, &fmt, colours);
    PageRect r;
    ibTextRect(box, &r);
    GmHandle obj = valToTextObject(value, &r, own ? colours : nullptr, own ? &fmt.font : nullptr);
    // The text value is just the input of the conversion and is freed whether or not an object
    // came out.
    gmFree(value);
    if (obj) {
        GmLock<ObjRec> o(obj);
        if (TxFormat* f = o ? txFormatOf(o.get()) : nullptr) f->background = 2;
    }
    return obj;
}

// Tries the bytes as a text object record first, then as plain text. Plain text must end in its
// one NUL at exactly the given length: "abc" passes with length 4, but is refused with 3 (no NUL
// counted) or 10 (bytes after the NUL). Refused and empty texts both give none.
GmHandle richTextOf(const InputBoxRec* box, const char* text, int32_t length)
{
    if (GmHandle obj = textObjectOf(text, length)) return obj;
    const std::string s = typed(text, length);
    if (!isPlain(s.c_str(), static_cast<int32_t>(s.size())) || length != static_cast<int32_t>(s.size()) + 1)
        return nullptr;
    return newTextObject(box, s);
}

// The stored state is normalised to 0 or 1: whatever strToIntN reads as nonzero becomes 1.
GmHandle stateOf(const std::string& s) { return valNewShort(nullptr, strToIntN(s.c_str()) != 0 ? 1 : 0); }

// Converts the copy that the entry check writes to clean, not the text as typed. None when the
// check refuses the text.
GmHandle numberOf(HWND w, const InputBoxRec* box, const std::string& s)
{
    char clean[kIbEntryCopyMax + 1];
    if (!ibCheckEntryFor(w, box, s.c_str(), box->dataType, clean, box->format)) return nullptr;
    return valFromText(clean, box->dataType);
}
}  // namespace

// Chooses the conversion by the box's data type and hands the new value to ibStoreValue, whose
// result it returns. It gives -1, with the old value kept, for a null box, a text that is refused
// or a data type without a branch here.
int16_t ibSetValueText(HWND w, InputBoxRec* box, const char* text, int32_t length)
{
    if (!box) return -1;
    const int16_t type = box->dataType;
    if (fldIsStringType(type)) {
        GmHandle v = length > 0 ? valNewText(text, length) : nullptr;
        // A failed allocation must not reach ibStoreValue as a null value, because null is also
        // what an empty text stores.
        if (length > 0 && !v) return -1;
        return ibStoreValue(box, v);
    }
    if (isNumberOrRating(type)) {
        const std::string s = typed(text, length);
        if (s.empty()) {
            // Read before the value is freed: 1 says that a value was removed, 2 that the box was
            // empty already.
            const int16_t r = box->value ? 1 : 2;
            ibFreeValue(box);
            return r;
        }
        char clean[kIbEntryCopyMax + 1];
        if (!ibCheckEntryFor(w, box, s.c_str(), type, clean, box->format)) return -1;
        return ibStoreValue(box, valFromText(clean, type));
    }
    if (type == 14) {
        if (length <= 0) return ibStoreValue(box, nullptr);
        GmHandle obj = richTextOf(box, text, length);
        // Bytes that make no text object leave the box's present rich text in place.
        return obj ? ibStoreValue(box, obj) : -1;
    }
    if (type == kFldStateType) {
        const std::string s = typed(text, length);
        return ibStoreValue(box, s.empty() ? nullptr : stateOf(s));
    }
    return -1;
}

// The box pointer is good while the list is locked, so the whole change happens between ibLockBox
// and ibUnlockList.
int16_t ibSetValueTextAt(HWND w, int16_t n, const char* text, int32_t length)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return -1;
    const int16_t r = ibSetValueText(w, b, text, length);
    ibUnlockList(w);
    return r;
}

// Makes a value without storing it; the box is not changed and the caller gets the handle. Unlike
// ibSetValueText, it treats data types without a case of their own as text instead of refusing
// them.
GmHandle ibValueFromText(HWND w, const InputBoxRec* box, const char* text, int32_t length)
{
    if (!box || length <= 0) return nullptr;
    const int16_t type = box->dataType;
    switch (type) {
    case 10: case 11: case 100: return nullptr;
    case 14: return richTextOf(box, text, length);
    case kFldStateType: {
        const std::string s = typed(text, length);
        return s.empty() ? nullptr : stateOf(s);
    }
    default: break;
    }
    if (isNumberOrRating(type)) {
        const std::string s = typed(text, length);
        return s.empty() ? nullptr : numberOf(w, box, s);
    }
    GmHandle v = valNewText(text, length);
    // Types 3 and 31 are the ones fitted to the box here, through ibCutText.
    if (type == 3 || type == 31) ibCutText(box, v);
    return v;
}

int16_t ibSetValueBlock(HWND w, int16_t n, GmHandle block)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return -1;
    int16_t r = 1;
    // Kind 0 stands for no value. The kinds are compared when both are above 0, so an empty box or
    // a null block does not count as a mismatch.
    const int16_t have = b->value ? valKind(b->value) : 0;
    const int16_t give = block ? valKind(block) : 0;
    if (have > 0 && give > 0 && have != give) {
        r = -1;
    } else if (b->value && block && gmPrefixCompare(b->value, block) == 0) {
        // Equal contents: the value stays as it is and 2 is returned.
        r = 2;
    } else if (b->value || (give > 0 && give == fldTypeToValueKind(b->dataType))) {
        // The box gets a copy, so the block stays the caller's. A null block gives a null copy,
        // which clears a box that holds a value.
        GmHandle copy = block ? gmPrefixDup(block) : nullptr;
        if (block && !copy) {
            r = -1;
        } else {
            // The old value goes after the copy has succeeded; a failed copy returns -1 with the
            // box unchanged.
            ibFreeValue(b);
            b->value = copy;
            ibCutText(b, copy);
        }
    }
    ibUnlockList(w);
    return r;
}

int16_t ibAppendText(HWND w, InputBoxRec* box, const char* text, int32_t length)
{
    (void)w;
    if (!box || length <= 0) return 2;
    const std::string s = typed(text, length);
    if (fldIsStringType(box->dataType)) {
        // The text is appended to a copy, so the box keeps its old value when the append fails. An
        // empty box starts from null.
        GmHandle copy = box->value ? gmPrefixDup(box->value) : nullptr;
        GmHandle v = valAppendText(copy, s.c_str());
        if (!v) {
            gmFree(copy);
            return 2;
        }
        return ibStoreValue(box, v);
    }
    if (box->dataType == 14) {
        if (s.empty()) return 2;
        // A value that is already a text object is extended as it is; the handle that comes back
        // replaces the box's own, as it may differ.
        if (box->value && valKind(box->value) == kObtText) {
            GmHandle grown = txAppendText(nullptr, box->value, s.c_str(), kTxKindPlain);
            if (grown) box->value = grown;
            return 1;
        }
        GmHandle t = valNewText(s.c_str(), static_cast<int32_t>(s.size()) + 1);
        // The box holds no text object yet, so one is made from the new text alone. It replaces
        // whatever the box held, but not before it has been made.
        GmHandle obj = ibValueAsRichText(box, t, 0);
        gmFree(t);
        if (!obj) return 2;
        ibFreeValue(box);
        box->value = obj;
        return 1;
    }
    return 2;
}

// ---- initial values ----

GmHandle ibInitialValue(HWND w, const InputBoxRec* box)
{
    // The source depends on the object: fields convert their default text, check boxes and radio
    // buttons take the state of their object, and a counter takes the window's current counter
    // value.
    if (!box || !box->object) return nullptr;
    switch (obGetType(box->object)) {
    case kObtEntry:
    case kObtListField:
    case kObtEquationField: {
        GmHandle text = fldGetPropDup(box->object, kFpDefault);
        if (!text) return nullptr;
        std::string s;
        {
            GmLock<char> t(text);
            // The block's size bounds the scan, so a default text stored without a closing NUL is
            // not read past its end.
            s.assign(t.get(), strnlen(t.get(), gmSize(text)));
        }
        gmFree(text);
        // The closing NUL is counted in the length, because richTextOf refuses plain text without
        // it.
        return s.empty() ? nullptr : ibValueFromText(w, box, s.c_str(), static_cast<int32_t>(s.size()) + 1);
    }
    case kObtCheckbox:
    case kObtRadioButton: return ibStateOfObject(box->object);
    case kObtCounter: {
        GmHandle v = fis::get(w, &FillStateRec::counterValue, static_cast<GmHandle>(nullptr));
        // The counter value belongs to the fill state, so the box gets its own copy.
        return v ? gmPrefixDup(v) : nullptr;
    }
    default: return nullptr;
    }
}

bool ibLoadInitialValues(HWND w, GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    bool any = false;
    for (int16_t i = 0; i < n; ++i) {
        GmHandle v = nullptr;
        {
            GmLock<InputBoxRec> b(boxes);
            v = ibInitialValue(w, &b.get()[i]);
        }
        // A box without an initial value is passed over and keeps what it holds; nothing is
        // cleared beforehand. This also holds for ibResetPageValues.
        if (!v) continue;
        any = true;
        GmLock<InputBoxRec> b(boxes);
        ibStoreValue(&b.get()[i], v);
    }
    return any;
}

bool ibResetPageValues(HWND w)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    return ibLoadInitialValues(w, boxes, count);
}
