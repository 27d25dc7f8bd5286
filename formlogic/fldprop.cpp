// Field records: size, tagged properties, list sources and the questions
// asked of a field's flags.
#include "formlogic/fldpropcount.h"
#include "formlogic/fldrec.h"
#include "graphics/fldframe.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldvaluetype.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/tag.h"
#include "foundation/flpath.h"
#include "foundation/str.h"
#include "richtext/txattr.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {
// Null means fldIsVerticalLocked falls back to txIsVerticalFace.
FldFaceCheck g_faceCheck = nullptr;
// Moves only when fldReplaceProp has stored or removed a property, so a refused call leaves
// earlier results usable.
uint32_t g_propChanges = 0;

// The field of an entry type or type 51, locked, with its fixed part in the
// record; empty otherwise.
class FieldLock {
public:
    explicit FieldLock(GmHandle h) : lock_(h)
    {
        if (!lock_) return;
        const int16_t t = lock_->type;
        // Any other type leaves data_ null, so callers test get() and need no type check of their
        // own.
        if (fldIsEntryType(t) || t == kObtSimpleField) data_ = fldDataOf(lock_.get());
    }
    EntryFieldData* get() const { return data_; }
    ObjRec* rec() const { return lock_.get(); }
private:
    // The lock lasts as long as this object. Pointers from get() and rec() must not be used after
    // it goes out of scope.
    GmLock<ObjRec> lock_;
    EntryFieldData* data_ = nullptr;
};

// Copies raw bytes and adds no NUL. With n of 0 or below the whole property is copied, so the
// buffer must hold its full length; with len 12 and n 8, 8 bytes are copied.
int copyData(const unsigned char* p, int16_t len, void* buffer, int32_t n)
{
    if (!p || len <= 0 || !buffer) return 0;
    int32_t take = n > 0 ? std::min<int32_t>(n, len) : len;
    memcpy(buffer, p, static_cast<size_t>(take));
    return 1;
}
}  // namespace

EntryFieldData* fldDataOf(ObjRec* r)
{
    return reinterpret_cast<EntryFieldData*>(obDataAt(r, 0, kFldFixedSize));
}

// The list starts right after the fixed part, so the step is taken in bytes, not in EntryFieldData
// units.
const unsigned char* fldPropList(const EntryFieldData* d)
{
    return d ? reinterpret_cast<const unsigned char*>(d) + kFldFixedSize : nullptr;
}

// Works the length out from its parts: a 10-byte name and 24 property bytes give 86 + 10 + 100 +
// 24 = 220. It can shorten the stored length but not lengthen it.
int32_t fldCalcSize(ObjRec* r)
{
    EntryFieldData* d = fldDataOf(r);
    // Without a fixed part or with a negative byte count the sum means nothing, so the stored
    // length stands.
    if (!d || d->propBytes < 0) return r ? r->length : 0;
    const int32_t n = kObHeaderSize + r->nameLen + kFldFixedSize + d->propBytes;
    // A record is never told it is longer than the bytes it holds.
    if (n > r->length) return r->length;
    r->length = n;
    return n;
}

int32_t fldCalcSizeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? fldCalcSize(r.get()) : 0;
}

// The copy is made while the field is locked, so it stays usable after the lock ends.
GmHandle fldGetPropDup(GmHandle h, uint32_t tag)
{
    FieldLock f(h);
    if (!f.get() || !(f.get()->propMask & tag)) return nullptr;
    const int16_t len = fldGetPropLen(f.get(), tag);
    const unsigned char* p = fldGetProp(f.get(), tag);
    return p && len > 0 ? gmFromBytes(p, len) : nullptr;
}

int fldCopyPropN(const EntryFieldData* d, uint32_t tag, void* buffer, int32_t n)
{
    // A missing property thus reads as an empty text. Any buffer passed needs room for at least
    // one byte, whatever n is.
    if (buffer) static_cast<char*>(buffer)[0] = 0;
    if (!d || !(d->propMask & tag)) return 0;
    return copyData(fldGetProp(d, tag), fldGetPropLen(d, tag), buffer, n);
}

int fldCopyProp(const EntryFieldData* d, uint32_t tag, void* buffer) { return fldCopyPropN(d, tag, buffer, 0); }

int fldReadPropN(GmHandle h, uint32_t tag, void* buffer, int32_t n)
{
    FieldLock f(h);
    if (!f.get()) {
        if (buffer) static_cast<char*>(buffer)[0] = 0;
        return 0;
    }
    return fldCopyPropN(f.get(), tag, buffer, n);
}

int fldReadProp(GmHandle h, uint32_t tag, void* buffer) { return fldReadPropN(h, tag, buffer, 0); }

// headerLength is the object header plus the name, which is where the fixed part begins. The
// property mask lies 80 bytes into that part and the list 100 bytes in: with a 10-byte name these
// are offsets 176 and 196.
GmHandle fldReplaceProp(GmHandle h, int32_t headerLength, const void* data, int32_t length, uint32_t tag)
{
    if (!h || headerLength < kObHeaderSize || length > kTagEntryMaxData) return h;
    // The cast comes after the limit check above. A negative length becomes 0, which removes the
    // property.
    const int16_t n = static_cast<int16_t>(length > 0 ? length : 0);
    GmHandle r = tagSetInRec(h, true, headerLength + 80, headerLength + kFldFixedSize, n ? data : nullptr, n, tag);
    if (!r) return h;
    ++g_propChanges;
    // Uses r, not h, because the record may have moved while its list changed.
    fldCalcSizeOf(r);
    return r;
}

uint32_t fldPropChanges() { return g_propChanges; }

GmHandle fldSetProp(GmHandle h, uint32_t tag, const void* data, int32_t length)
{
    int32_t header;
    {
        // This lock must end before fldReplaceProp runs, since the record may be moved there. Only
        // the header length is carried out of the block.
        FieldLock f(h);
        if (!f.get()) return h;
        header = kObHeaderSize + f.rec()->nameLen;
    }
    return fldReplaceProp(h, header, data, length, tag);
}

// Locks by hand instead of through FieldLock, because the lock has to outlive this call when text
// is answered.
const char* fldLockDisplayText(GmHandle h)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    if (!r) return nullptr;
    EntryFieldData* d = (fldIsEntryType(r->type) || r->type == kObtSimpleField) ? fldDataOf(r) : nullptr;
    const char* p = d ? reinterpret_cast<const char*>(fldGetProp(d, kFpDisplayText)) : nullptr;
    const int16_t len = d ? fldGetPropLen(d, kFpDisplayText) : 0;
    // The NUL must lie within the property's own length, so that the caller can read the answer as
    // a C string without running into the next entry.
    if (p && len > 0 && memchr(p, 0, static_cast<size_t>(len))) return p;
    gmUnlock(h);
    return nullptr;
}

GmHandle fldSetRuleStyle(GmHandle h, const void* style18)
{
    return fldSetProp(h, kFpRuleStyle, style18, style18 ? kFldRuleStyleSize : 0);
}

int fldGetRuleStyleLocked(const EntryFieldData* d, void* style18)
{
    // A property shorter than 18 bytes is refused before the copy, so style18 is left untouched
    // rather than partly filled.
    if (!d || !style18 || fldGetPropLen(d, kFpRuleStyle) < kFldRuleStyleSize) return 0;
    return fldCopyPropN(d, kFpRuleStyle, style18, kFldRuleStyleSize);
}

int fldGetRuleStyle(GmHandle h, void* style18)
{
    FieldLock f(h);
    return fldGetRuleStyleLocked(f.get(), style18);
}

GmHandle fldGetLinkMap(GmHandle h) { return fldGetPropDup(h, kFpLinkMap); }

// The block is only read here and stays the caller's. Its lock is held through fldSetProp because
// the data pointer leads into it.
GmHandle fldSetLinkMap(GmHandle h, GmHandle block)
{
    if (!block) return fldSetProp(h, kFpLinkMap, nullptr, 0);
    GmLock<unsigned char> p(block);
    if (!p || gmSize(block) < 2) return h;
    int16_t own;
    memcpy(&own, p.get(), 2);
    // The block's own length counts its two length bytes, so 2 is the least. A 40-byte block that
    // says 30 has just 30 bytes stored.
    if (own < 2 || static_cast<uint32_t>(own) > gmSize(block)) return h;
    return fldSetProp(h, kFpLinkMap, p.get(), own);
}

GmHandle fldJoinSource(const char* fileName, const char* second)
{
    if (!fileName) return nullptr;
    // The second part (a section name as typed) is stored without blanks,
    // line ends or brackets round it: "[Sizes] " reads as "Sizes".
    std::string rest = second ? second : "";
    strUnbracket(&rest[0]);
    // strUnbracket shortens the characters in place and the string does not notice, so its size is
    // set again from the NUL.
    rest.resize(strlen(rest.c_str()));
    const size_t a = strlen(fileName), b = rest.size();
    // Room for a line feed and the NUL: "a.db" and "Sizes" take 4 + 5 + 2 = 11 bytes and read
    // "a.db", line feed, "Sizes". Without a second part no line feed is written.
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(a + b + 2));
    if (!h) return nullptr;
    GmLock<char> p(h);
    memcpy(p.get(), fileName, a);
    size_t at = a;
    if (b) {
        p.get()[at++] = 10;
        memcpy(p.get() + at, rest.data(), b);
        at += b;
    }
    p.get()[at] = 0;
    return h;
}

// Undoes fldJoinSource and also takes a comma as the divider. The text is cut in place for a
// moment and put back, so it must be writable.
bool fldSplitSource(const char* baseFolder, char* text, GmHandle* fileName, GmHandle* second)
{
    if (fileName) *fileName = nullptr;
    if (second) *second = nullptr;
    if (!text || !text[0] || !fileName || !second) return false;
    char* cut = strpbrk(text, "\r\n");
    // A comma divides only when there is no line end, so a file name holding a comma survives in
    // the line feed form.
    if (!cut) cut = strchr(text, ',');
    const char saved = cut ? *cut : 0;
    if (cut) *cut = 0;
    char path[kFlPathMax];
    const char* name = text;
    // The folder is put in front only of a bare file name. When the joined path cannot be made,
    // the name stays as given.
    if (baseFolder && baseFolder[0] && flHasNoDir(text) && flJoinPath(path, baseFolder, text)) name = path;
    *fileName = gmFromBytes(name, static_cast<int32_t>(strlen(name) + 1));
    if (cut) {
        *cut = saved;
        const char* rest = cut + 1;
        // A carriage return and line feed pair counts as one divider.
        if (saved == '\r' && *rest == '\n') ++rest;
        *second = gmFromBytes(rest, static_cast<int32_t>(strlen(rest) + 1));
    }
    return *fileName != nullptr;
}

bool fldHasNumericType(GmHandle h)
{
    FieldLock f(h);
    return f.get() && fldIsNumericType(f.get()->dataType);
}

bool fldHasEquation(GmHandle h)
{
    FieldLock f(h);
    if (!f.get()) return false;
    if (f.rec()->type == kObtEquationField) return true;
    // An entry field needs the equation property itself; a list field is answered false even if it
    // carries one.
    return f.rec()->type == kObtEntry && fldGetProp(f.get(), kFpEquation) != nullptr;
}

bool fldHasListSource(GmHandle h)
{
    FieldLock f(h);
    return f.get() && fldGetProp(f.get(), kFpListSource) != nullptr;
}

bool fldIsRuledLocked(const EntryFieldData* d)
{
    // The ruled flag alone is not enough: the field must also hold a string type, take several
    // lines and be aligned to the top. Align 5 passes, as 5 & 0x1c is 4; align 9 gives 8 and
    // fails.
    return d && fldIsStringType(d->dataType) && (d->textFlags & kFtfRuled) && (d->textFlags & kFtfMultiline) &&
           (d->align & 0x1c) == 4;
}

bool fldIsRuled(GmHandle h)
{
    FieldLock f(h);
    return fldIsRuledLocked(f.get());
}

bool fldHasCellFrame(GmHandle h)
{
    FieldLock f(h);
    return f.get() && fldIsCellKind(f.get()->frameStyle & 0xFF);
}

int32_t fldCellWidthLocked(const EntryFieldData* d, const PageRect* rect)
{
    // A corner above 0xFFFF has a cell count of at least 1 in its high word, which keeps the
    // division below from dividing by zero.
    if (!d || !rect || d->corner <= 0xFFFF || !fldIsCellKind(d->frameStyle & 0xFF)) return 0;
    // Uses the count and ignores the width kept in the low word. A rectangle 804 wide with 8 cells
    // gives 100; the remainder is dropped.
    return (rect->right - rect->left) / static_cast<int32_t>(d->corner >> 16);
}

int32_t fldCellWidth(GmHandle h)
{
    FieldLock f(h);
    if (!f.get()) return 0;
    PageRect r;
    obGetRectLocked(f.rec(), &r);
    return fldCellWidthLocked(f.get(), &r);
}

void fldSetVerticalFaceCheck(FldFaceCheck check) { g_faceCheck = check; }

// Both the flag and a vertical face are needed, so a flagged field with an ordinary face answers
// false.
bool fldIsVerticalLocked(const EntryFieldData* d)
{
    if (!d || !(d->textFlags & kFtfVertical)) return false;
    return g_faceCheck ? g_faceCheck(d->font.lfFaceName) : txIsVerticalFace(d->font.lfFaceName);
}

bool fldIsVertical(GmHandle h)
{
    FieldLock f(h);
    return fldIsVerticalLocked(f.get());
}

// Answers whether the field's effective direction changed, not whether its flag did. Turning it on
// with an ordinary face changes the record and still answers false.
bool fldSetVerticalLocked(EntryFieldData* d, bool on)
{
    if (!d) return false;
    const bool before = fldIsVerticalLocked(d);
    // Windows counts font angles in tenths of a degree, so 2700 is 270 degrees.
    d->font.lfEscapement = d->font.lfOrientation = on ? 2700 : 0;
    d->textFlags = on ? (d->textFlags | kFtfVertical) : (d->textFlags & ~kFtfVertical);
    return fldIsVerticalLocked(d) != before;
}

bool fldSetVertical(GmHandle h, bool on)
{
    FieldLock f(h);
    return fldSetVerticalLocked(f.get(), on);
}

// Answers whether the flag changed; fldIsRuled may still say no because of its other conditions.
bool fldSetRuled(GmHandle h, bool on)
{
    FieldLock f(h);
    if (!f.get()) return false;
    const int32_t before = f.get()->textFlags;
    f.get()->textFlags = on ? (before | kFtfRuled) : (before & ~kFtfRuled);
    return f.get()->textFlags != before;
}

// Unlike the setters above, this answers the new option word, not whether it changed.
int32_t fldSetListFlag(EntryFieldData* d, bool on)
{
    if (!d) return 0;
    d->linkOptions = on ? (d->linkOptions | kFloDropDown) : (d->linkOptions & ~kFloDropDown);
    return d->linkOptions;
}
