// The form's data-options record: reading it from the form resource with
// every length checked, the flag getters with their defaults for forms
// without one, and the tagged texts.
#include "formlogic/fdo.h"
#include <cstring>
#include "model/frm.h"
#include "model/tag.h"

namespace {
// The head fields, read from bytes that may be unaligned.
template <typename T>
T readAt(const unsigned char* p, size_t at)
{
    T v;
    memcpy(&v, p + at, sizeof v);
    return v;
}

// Unlocks the form on every path.
struct FormUnlock {
    // Pairs with the lock a successful fdoLock leaves on the form.
    GmHandle form;
    ~FormUnlock()
    {
        if (form) gmUnlock(form);
    }
};

// The argument none is the flag word assumed for a form without a valid record, which lets each
// getter choose its own default.
uint16_t flagsOf(GmHandle form, uint16_t none)
{
    FormDataOptions* r = fdoLock(form);
    if (!r) return none;
    uint16_t f = r->flags;
    gmUnlock(form);
    return f;
}

// The form's record as a new block, or a new default one; none on failure.
GmHandle getOrNew(GmHandle form)
{
    if (GmHandle rec = fdoGet(form)) return rec;
    FormDataOptions head;
    fdoNew(&head);
    return gmFromBytes(&head, sizeof head);
}

// Changes a copy of the record and stores it back through fdoSet. The caller must go on with the
// returned form handle; null means failure.
GmHandle setFlag(GmHandle form, uint16_t bit, bool on, bool create)
{
    if (!form) return nullptr;
    GmHandle rec = fdoGet(form);
    if (!rec) {
        // A missing record already reads as this bit being off, so clearing it needs no new
        // record.
        if (!create || !on) return form;
        rec = getOrNew(form);
        if (!rec) return nullptr;
    }
    {
        GmLock<FormDataOptions> r(rec);
        if (on) r->flags |= bit;
        else r->flags &= static_cast<uint16_t>(~bit);
    }
    GmHandle out = fdoSet(form, rec);
    gmFree(rec);
    return out;
}

// The result is a new block the caller frees. A missing tag and an empty entry both give null.
GmHandle tagTextOf(GmHandle form, uint32_t tag)
{
    FormDataOptions* r = fdoLock(form);
    if (!r) return nullptr;
    FormUnlock guard{form};
    const unsigned char* first = reinterpret_cast<const unsigned char*>(r) + kFdoHeadSize;
    const int16_t n = tagFindLen(first, r->tagCount, tag);
    const unsigned char* data = tagFindData(first, r->tagCount, tag);
    if (!data || n <= 0) return nullptr;
    // A text whose NUL went missing still comes back as a text.
    GmHandle t = gmReAlloc(nullptr, n + 1);
    if (!t) return nullptr;
    GmLock<char> p(t);
    memcpy(p.get(), data, n);
    p.get()[n] = 0;
    return t;
}
}  // namespace

void fdoNew(FormDataOptions* rec)
{
    if (!rec) return;
    memset(rec, 0, sizeof *rec);
    rec->length = kFdoHeadSize;
    rec->kind = kFdoKind;
    rec->options = kFdoNewOptions;
    // The same default fdoUseFormDb assumes for a form without a record, so creating one to hold
    // some other setting does not change that answer.
    rec->flags = kFdoUseFormDb;
}

// The stored length must equal n exactly, so callers holding a larger block pass the stored length
// after comparing it with the block size. The tag list must fill everything behind the head and
// agree with the count and mask.
bool fdoValid(const void* bytes, int32_t n)
{
    if (!bytes || n < kFdoHeadSize) return false;
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (readAt<int32_t>(p, offsetof(FormDataOptions, length)) != n) return false;
    if (readAt<uint16_t>(p, offsetof(FormDataOptions, kind)) != kFdoKind) return false;
    const uint16_t count = readAt<uint16_t>(p, offsetof(FormDataOptions, tagCount));
    const uint32_t mask = readAt<uint32_t>(p, offsetof(FormDataOptions, tagMask));
    if (count > 32) return false;   // one entry per tag bit at most
    return tagListValid(p + kFdoHeadSize, n - kFdoHeadSize, count, n - kFdoHeadSize, mask);
}

// On success the pointer leads into the form, which stays locked until the caller unlocks it. On
// failure nothing is left locked.
FormDataOptions* fdoLock(GmHandle form)
{
    if (!form) return nullptr;
    const int16_t n = frmGetResLen(form, kFdoResTag);
    if (n < kFdoHeadSize) return nullptr;
    unsigned char* p = frmGetRes(form, kFdoResTag);
    if (!p) return nullptr;
    if (!fdoValid(p, n)) {
        gmUnlock(form);
        return nullptr;
    }
    return reinterpret_cast<FormDataOptions*>(p);
}

// The copy includes the tag list, since the validated length covers it, and belongs to the caller.
GmHandle fdoGet(GmHandle form)
{
    FormDataOptions* r = fdoLock(form);
    if (!r) return nullptr;
    FormUnlock guard{form};
    return gmFromBytes(r, r->length);
}

// Copies only the fixed fields, not the tag list; out is all zero when the result is false.
bool fdoRead(GmHandle form, FormDataOptions* out)
{
    if (!out) return false;
    memset(out, 0, sizeof *out);
    FormDataOptions* r = fdoLock(form);
    if (!r) return false;
    memcpy(out, r, sizeof *out);
    gmUnlock(form);
    return true;
}

// Stores a copy of rec in the form, and the caller keeps rec. A missing or invalid record removes
// the one the form has, so passing null is the way to delete it.
GmHandle fdoSet(GmHandle form, GmHandle rec)
{
    if (!form) return nullptr;
    const int32_t size = static_cast<int32_t>(gmSize(rec));
    int32_t n = 0;
    if (rec && size >= kFdoHeadSize) {
        GmLock<unsigned char> p(rec);
        // The block may be larger than the record, so the stored length decides how many bytes go
        // into the form.
        const int32_t len = p ? readAt<int32_t>(p.get(), 0) : 0;
        if (len >= kFdoHeadSize && len <= size && len <= kTagEntryMaxData && fdoValid(p.get(), len)) n = len;
    }
    if (!n) {
        // Nothing to remove, so the form is returned as it is.
        if (frmGetResLen(form, kFdoResTag) == 0) return form;
        return frmSetRes(form, kFdoResTag, nullptr, 0);
    }
    GmLock<unsigned char> p(rec);
    return frmSetRes(form, kFdoResTag, p.get(), n);
}

// Flags that stand for "no" are inverted by their getters, so a form without a record answers true
// here, as in fdoSaveOption and fdoShowStatus.
bool fdoAskSaveRcd(GmHandle form) { return !(flagsOf(form, 0) & kFdoNoAskSave); }
bool fdoWipeAfterView(GmHandle form) { return flagsOf(form, 0) & kFdoWipeAfterView; }
bool fdoHiddenBoxesEnabled(GmHandle form) { return flagsOf(form, 0) & kFdoHiddenBoxes; }
bool fdoAutoSave(GmHandle form) { return flagsOf(form, 0) & kFdoAutoSave; }
bool fdoSaveOption(GmHandle form) { return !(flagsOf(form, 0) & kFdoNoConfirmName); }
bool fdoIsDisplayCopy(GmHandle form) { return flagsOf(form, 0) & kFdoDisplayCopy; }
bool fdoShowStatus(GmHandle form) { return !(flagsOf(form, 0) & kFdoNoStatus); }
// The one getter whose fallback has its bit set, so forms without a record use the form database.
bool fdoUseFormDb(GmHandle form) { return flagsOf(form, kFdoUseFormDb) & kFdoUseFormDb; }

bool fdoDisplayStyleBits(GmHandle form) { return fdoGetOptionWord(form) & kFdoOptDisplayStyle; }

GmHandle fdoSetMissingData(GmHandle form, bool on) { return setFlag(form, kFdoMissingData, on, true); }
GmHandle fdoSetDisplayCopy(GmHandle form, bool on) { return setFlag(form, kFdoDisplayCopy, on, true); }
// The bit means the opposite of the option, hence the negated argument.
GmHandle fdoSetSaveOption(GmHandle form, bool on) { return setFlag(form, kFdoNoConfirmName, !on, false); }

// Creates a record when the form has none, even for a value of 0, and replaces the whole word
// rather than single bits.
GmHandle fdoSetOptionWord(GmHandle form, uint32_t value)
{
    if (!form) return nullptr;
    GmHandle rec = getOrNew(form);
    if (!rec) return nullptr;
    {
        GmLock<FormDataOptions> r(rec);
        r->options = value;
    }
    GmHandle out = fdoSet(form, rec);
    gmFree(rec);
    return out;
}

// A result of 0 may mean a stored 0 or no valid record; fdoRead tells them apart.
uint32_t fdoGetOptionWord(GmHandle form)
{
    FormDataOptions r;
    return fdoRead(form, &r) ? r.options : 0;
}

// When data is returned, rec stays locked and the caller must unlock it after use; a null result
// leaves no lock behind.
const unsigned char* fdoGetTag(GmHandle rec, uint32_t tag, int16_t* n)
{
    if (n) *n = 0;
    const int32_t size = static_cast<int32_t>(gmSize(rec));
    if (size < kFdoHeadSize) return nullptr;
    unsigned char* p = static_cast<unsigned char*>(gmLock(rec));
    if (!p) return nullptr;
    const int32_t len = readAt<int32_t>(p, 0);
    unsigned char* data = nullptr;
    // The stored length is held against the block size first, so the validation cannot read past
    // the block.
    if (len <= size && fdoValid(p, len)) {
        const uint16_t count = readAt<uint16_t>(p, offsetof(FormDataOptions, tagCount));
        data = tagFindData(p + kFdoHeadSize, count, tag);
        if (data && n) *n = tagFindLen(p + kFdoHeadSize, count, tag);
    }
    if (!data) gmUnlock(rec);
    return data;
}

// On success the returned block takes the place of rec, which must not be used or freed any more.
// On null the caller still owns rec.
GmHandle fdoSetTag(GmHandle rec, uint32_t tag, const void* data, int16_t n)
{
    const int32_t size = static_cast<int32_t>(gmSize(rec));
    if (size < kFdoHeadSize || n < 0 || (n > 0 && !data)) return nullptr;
    int16_t count;
    int16_t bytes;
    {
        // The scope drops the lock before tagReplace works on the block.
        GmLock<unsigned char> p(rec);
        if (!p) return nullptr;
        const int32_t len = readAt<int32_t>(p.get(), 0);
        if (len > size || len > kTagListMaxBytes || !fdoValid(p.get(), len)) return nullptr;
        count = static_cast<int16_t>(readAt<uint16_t>(p.get(), offsetof(FormDataOptions, tagCount)));
        bytes = static_cast<int16_t>(len - kFdoHeadSize);
    }
    // Checked before anything is changed; the sum is computed as int, so it cannot wrap at 16
    // bits.
    if (kFdoHeadSize + bytes + n + kTagEntryHead > kTagListMaxBytes) return nullptr;
    GmHandle out = tagReplace(rec, kFdoHeadSize, &count, &bytes, data, n, tag);
    if (!out) return nullptr;
    GmLock<unsigned char> p(out);
    FormDataOptions head;
    memcpy(&head, p.get(), sizeof head);
    // Length, count and mask are rebuilt from the new list, because fdoValid rejects a record
    // whose head disagrees with it.
    head.length = kFdoHeadSize + bytes;
    head.tagCount = static_cast<uint16_t>(count);
    head.tagMask = tagListMask(p.get() + kFdoHeadSize, count);
    memcpy(p.get(), &head, sizeof head);
    return out;
}

GmHandle fdoGetText(GmHandle form, uint32_t tag) { return tagTextOf(form, tag); }

// Null or empty text is passed on as an entry of length 0, which reads back as no text. The result
// is the form handle to go on with, or null on failure.
GmHandle fdoSetText(GmHandle form, const char* text, uint32_t tag)
{
    if (!form) return nullptr;
    const size_t len = text ? strlen(text) : 0;
    // The NUL is stored as well, so it has to fit into the entry with the text.
    if (len + 1 > static_cast<size_t>(kTagEntryMaxData)) return nullptr;
    GmHandle rec = fdoGet(form);
    if (!rec) {
        if (!len) return form;
        rec = getOrNew(form);
        if (!rec) return nullptr;
    }
    // "abc" is stored as 4 bytes, its NUL included.
    GmHandle changed = fdoSetTag(rec, tag, text, len ? static_cast<int16_t>(len + 1) : 0);
    GmHandle out = changed ? fdoSet(form, changed) : nullptr;
    // Exactly one block is left to free: changed has replaced rec, or rec is still there because
    // the change failed.
    gmFree(changed ? changed : rec);
    return out;
}

// As with the other text getters below, the caller frees the returned block.
GmHandle fdoGetAfterNewRcdCmds(GmHandle form) { return fdoGetText(form, kFdoTagAfterNewRcd); }
GmHandle fdoSetAfterNewRcdCmds(GmHandle form, const char* text) { return fdoSetText(form, text, kFdoTagAfterNewRcd); }
GmHandle fdoGetBeforeSaveRcdCmds(GmHandle form) { return fdoGetText(form, kFdoTagBeforeSaveRcd); }
GmHandle fdoSetBeforeSaveRcdCmds(GmHandle form, const char* text)
{
    return fdoSetText(form, text, kFdoTagBeforeSaveRcd);
}
GmHandle fdoGetDsLink(GmHandle form) { return fdoGetText(form, kFdoTagDsLink); }
GmHandle fdoSetDsLink(GmHandle form, const char* text) { return fdoSetText(form, text, kFdoTagDsLink); }
GmHandle fdoGetDsFile(GmHandle form) { return fdoGetText(form, kFdoTagDsFile); }

// Gives 0 for a form without a valid record, the same as a stored 0.
int16_t fdoGetDsMode(GmHandle form)
{
    FormDataOptions r;
    return fdoRead(form, &r) ? r.dsMode : 0;
}
