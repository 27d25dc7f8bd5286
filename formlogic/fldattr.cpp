// Field data-type rules and the field attribute setters.
#include "formlogic/fldattr.h"
#include <cstring>
#include "formlogic/fldquery.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/proptree.h"
#include "foundation/app.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/tag.h"
#include "richtext/txcode.h"

namespace {
// The fixed part of a locked field of the kinds the test accepts.
class FieldOf {
public:
    // The lock lasts as long as this object, and the pointer from get() is good only that long. A
    // handle that does not lock and a kind the test refuses both give null, so callers check get()
    // alone.
    FieldOf(GmHandle h, bool (*accept)(int16_t)) : lock_(h)
    {
        if (lock_ && accept(lock_->type)) data_ = fldDataOf(lock_.get());
    }
    EntryFieldData* get() const { return data_; }
private:
    GmLock<ObjRec> lock_;
    EntryFieldData* data_ = nullptr;
};

bool isEntryOrList(int16_t t) { return t == kObtEntry || t == kObtListField; }
bool isEntryKind(int16_t t) { return fldIsEntryType(t); }
bool isAlignKind(int16_t t) { return fldIsEntryType(t) || t == kObtSimpleField; }

// Bit 3 mirrors bit 0, so the flag rules end with this step to keep the two equal.
int32_t bit3FromBit0(int32_t flags) { return (flags & kFtfMultiline) ? (flags | kFtfMultiline2) : (flags & ~kFtfMultiline2); }

bool carriesEquation(const EntryFieldData* d) { return d && fldGetProp(d, kFpEquation) != nullptr; }
}  // namespace

int32_t fldFlagsForType(int32_t flags, int16_t type)
{
    if (appIsRuntime()) return flags;
    // Flags 0x01 become 0x39 for type 3 (0x31, then bit 3), 0x09 for type 14 and 0x30 for type 7,
    // which loses multiline.
    if (type == 3 || type == 31) flags |= 0x30;
    else if (type == 14) flags &= ~0x30;
    else flags = (flags & ~kFtfMultiline) | 0x30;
    return bit3FromBit0(flags);
}

void fldInitComputed(EntryFieldData* d, bool computed)
{
    if (!d) return;
    if (computed) {
        d->dataType = 7;
        d->fillMode = 2;
        d->textFlags = fldFlagsForType(d->textFlags, 7);
    } else {
        // Data type and text flags stay as they are, so clearing the computed state does not bring
        // an earlier type back.
        d->fillMode = 1;
    }
}

bool fldIsEntryOrCounter(int16_t type) { return fldIsEntryType(type) || type == kObtCounter; }

void fldSetAlign(GmHandle field, int16_t align)
{
    if (!isAlignKind(obGetType(field))) return;
    // The cleaned text goes in first: when memory runs out there, the
    // alignment word stays as it was too, so the field is never half set.
    bool hasText = false;
    {
        FieldOf f(field, isAlignKind);
        hasText = f.get() && fldGetPropLen(f.get(), kFpDisplayText) > 0;
    }
    if (hasText) {
        GmHandle text = fldGetPropDup(field, kFpDisplayText);
        if (!text) return;
        int32_t oldLen = 0, newLen = 0;
        {
            GmLock<char> p(text);
            const int32_t size = static_cast<int32_t>(gmSize(text));
            // A text that is not well formed is left as it is.
            oldLen = p ? txCheckText(p.get(), size) : -1;
            if (oldLen >= 0) {
                txRemoveCodes(p.get(), kTxAlign);
                newLen = txCheckText(p.get(), size);
            }
        }
        bool stored = true;
        // Equal lengths mean there were no alignment codes to remove, so the stored text needs no
        // rewrite. The +1 below carries the NUL.
        if (oldLen >= 0 && newLen >= 0 && newLen != oldLen) {
            GmLock<char> p(text);
            fldSetProp(field, kFpDisplayText, p.get(), newLen + 1);
            FieldOf f(field, isAlignKind);
            // The property's length, text plus NUL, shows whether the shorter text went in. If it
            // did not, the function returns before the alignment word is touched.
            stored = f.get() && fldGetPropLen(f.get(), kFpDisplayText) == newLen + 1;
        }
        gmFree(text);
        if (!stored) return;
    }
    FieldOf f(field, isAlignKind);
    if (f.get()) f.get()->align = align;
}

int32_t obGetTextFlagsTree(GmHandle obj)
{
    // Objects of other kinds answer 0, which the search passes over, so a 0 result also covers
    // fields whose flag word is 0.
    return propFirstInTree<int32_t>(obj, [](GmHandle s) {
        FieldOf f(s, isEntryOrList);
        return f.get() ? (f.get()->textFlags & 0xFFFF) : 0;
    });
}

void fldSetEditWord(GmHandle field, uint16_t word)
{
    FieldOf f(field, isEntryOrList);
    EntryFieldData* d = f.get();
    if (!d) return;
    int32_t flags = (d->textFlags & ~0xFFFF) | word;
    // The type's rules run after the word is merged so that they win over it: word 0x40 on type 14
    // ends as 0x49. In the runtime fldFlagsForType changes nothing, so bit 3 still needs its own
    // step at the end.
    if (d->dataType == 14) flags |= kFtfMultiline;
    if (fldIsNumericType(d->dataType)) flags = fldFlagsForType(flags, d->dataType);
    d->textFlags = bit3FromBit0(flags);
}

void fldSetEditWordTree(GmHandle obj, uint16_t word)
{
    propSetInTree(obj, [word](GmHandle s) { fldSetEditWord(s, word); });
}

void fldSetSelectAll(GmHandle field, bool on)
{
    FieldOf f(field, isEntryOrList);
    if (f.get()) f.get()->textFlags = on ? (f.get()->textFlags | kFtfSelectAll) : (f.get()->textFlags & ~kFtfSelectAll);
}

void fldSetSelectAllTree(GmHandle obj, bool on)
{
    propSetInTree(obj, [on](GmHandle s) { fldSetSelectAll(s, on); });
}

bool fldGetTypeFlags(GmHandle field, int16_t* type, int32_t* flags)
{
    FieldOf f(field, isEntryKind);
    if (!f.get()) return false;
    if (type) *type = f.get()->dataType;
    if (flags) *flags = f.get()->textFlags;
    return true;
}

bool fldGetTypeFlagsTree(GmHandle obj, int16_t* type, int32_t* flags)
{
    // The walk only picks the field, passing over those of type 0; type and flags are then read
    // from that one field, so they belong together. With no match the outputs stay untouched.
    GmHandle found = nullptr;
    propWalkTree(obj, [&](GmHandle s) {
        int16_t t = 0;
        if (fldGetTypeFlags(s, &t, nullptr) && t != 0) found = s;
        return found != nullptr;
    });
    return found && fldGetTypeFlags(found, type, flags);
}

void fldSetTypeFlags(GmHandle field, int16_t type, int32_t flags)
{
    FieldOf f(field, isEntryKind);
    EntryFieldData* d = f.get();
    if (!d) return;
    // The asked type and flags are both ignored here, and the display format keeps its value.
    if (carriesEquation(d)) {
        d->dataType = 7;
        d->textFlags = fldFlagsForType(d->textFlags, 7);
        return;
    }
    // The comparison needs the old type, so it comes before the store; asking for the same type
    // keeps a chosen format. The flags go in as given, without the type rules.
    if (d->dataType != type) d->displayFormat = fldDefaultFormat(type);
    d->dataType = type;
    d->textFlags = flags;
}

void fldSetTypeFlagsTree(GmHandle obj, int16_t type, int32_t flags)
{
    propSetInTree(obj, [=](GmHandle s) { fldSetTypeFlags(s, type, flags); });
}

int16_t fldGetFillMode(GmHandle field)
{
    FieldOf f(field, isEntryKind);
    return f.get() ? f.get()->fillMode : 0;
}

int16_t fldGetFillModeTree(GmHandle obj) { return propFirstInTree<int16_t>(obj, fldGetFillMode); }

void fldSetFillMode(GmHandle field, int16_t mode)
{
    FieldOf f(field, isEntryKind);
    if (f.get()) f.get()->fillMode = carriesEquation(f.get()) ? 2 : mode;
}

void fldSetFillModeTree(GmHandle obj, int16_t mode)
{
    propSetInTree(obj, [mode](GmHandle s) { fldSetFillMode(s, mode); });
}

int32_t fldGetFormat(GmHandle field)
{
    FieldOf f(field, isEntryKind);
    return f.get() ? f.get()->displayFormat : 0;
}

int32_t fldGetFormatTree(GmHandle obj) { return propFirstInTree<int32_t>(obj, fldGetFormat); }

void fldSetFormat(GmHandle field, int32_t format)
{
    FieldOf f(field, isEntryKind);
    // fldSetTypeFlags resets this word when the type changes, so a caller setting both must set
    // the type first.
    if (f.get()) f.get()->displayFormat = format;
}

void fldSetFormatTree(GmHandle obj, int32_t format)
{
    propSetInTree(obj, [format](GmHandle s) { fldSetFormat(s, format); });
}
