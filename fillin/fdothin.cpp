// Thin version: the form's data-options texts over form resource 512.
#include "fillin/fdothin.h"
#include "model/frm.h"
#include "model/tag.h"
#include <cstring>

namespace {
int32_t rd32(const unsigned char* p) { int32_t v; memcpy(&v, p, 4); return v; }
int16_t rd16(const unsigned char* p) { int16_t v; memcpy(&v, p, 2); return v; }

// The record's entries lie within its bytes and its total says so.
bool sound(const unsigned char* p, int32_t n)
{
    // The size test comes first, since the reads at +4, +60 and +64 need the whole fixed part to
    // be there.
    if (!p || n < kFdoSize || rd16(p + 4) != kFdoKind) return false;
    const int32_t total = rd32(p);
    // The total may be less than the bytes at hand, but not more; entries are checked against the
    // total alone.
    if (total < kFdoSize || total > n) return false;
    uint32_t mask;
    memcpy(&mask, p + 60, 4);
    return tagListValid(p + kFdoSize, total - kFdoSize, rd16(p + 64), total - kFdoSize, mask);
}
}  // namespace

void fdoNew(void* record)
{
    unsigned char* p = static_cast<unsigned char*>(record);
    if (!p) return;
    // The tag mask and the entry count stay zero from this, which matches a total of 72 with no
    // entries behind the fixed part.
    memset(p, 0, kFdoSize);
    const int32_t total = kFdoSize;
    const uint16_t kind = kFdoKind, flags = 0x8000;
    const uint32_t word = 0x80000000u;
    memcpy(p, &total, 4);
    memcpy(p + 4, &kind, 2);
    // The option word starts at +6, off a four-byte boundary, so it is written by memcpy.
    memcpy(p + 6, &word, 4);
    memcpy(p + 54, &flags, 2);
}

GmHandle fdoGet(GmHandle form)
{
    const int16_t n = frmGetResLen(form, kFdoResTag);
    if (n < kFdoSize) return nullptr;
    unsigned char* p = frmGetRes(form, kFdoResTag);
    if (!p) return nullptr;
    GmHandle out = nullptr;
    if (sound(p, n)) {
        // Only the record's own total is copied: a resource of 100 bytes whose total is 90 gives a
        // block of 90.
        const int32_t total = rd32(p);
        out = gmReAlloc(nullptr, total);
        if (out) {
            GmLock<unsigned char> q(out);
            memcpy(q.get(), p, static_cast<size_t>(total));
        }
    }
    // Reached for sound and unsound records alike once the resource pointer was obtained; p is not
    // to be used after it.
    gmUnlock(form);
    return out;
}

// The answer can be a different handle from the one passed in, so callers must go on with the
// returned one. An unsound block is not stored and the form comes back as it was.
GmHandle fdoSet(GmHandle form, GmHandle block)
{
    if (!form) return form;
    if (!block) {
        GmHandle r = frmSetRes(form, kFdoResTag, nullptr, 0);
        return r ? r : form;
    }
    GmLock<unsigned char> p(block);
    if (!p || !sound(p.get(), static_cast<int32_t>(gmSize(block)))) return form;
    GmHandle r = frmSetRes(form, kFdoResTag, p.get(), rd32(p.get()));
    return r ? r : form;
}

GmHandle fdoGetText(GmHandle form, uint32_t tag)
{
    GmHandle rec = fdoGet(form);
    if (!rec) return nullptr;
    GmHandle out = nullptr;
    {
        GmLock<unsigned char> p(rec);
        uint32_t mask;
        memcpy(&mask, p.get() + 60, 4);
        // The mask decides first: a tag whose bit is clear counts as absent, and the list is not
        // searched.
        if (mask & tag) {
            const unsigned char* list = p.get() + kFdoSize;
            const int16_t n = tagFindLen(list, rd16(p.get() + 64), tag);
            const unsigned char* d = tagFindData(list, rd16(p.get() + 64), tag);
            if (d && n > 0) {
                // The length is bounded by the entry, so text without a closing NUL is not read
                // past its end. Five bytes holding "ab", a NUL and two more give a length of 2 and
                // a block of 3.
                const size_t len = strnlen(reinterpret_cast<const char*>(d), static_cast<size_t>(n));
                out = gmReAlloc(nullptr, static_cast<int32_t>(len + 1));
                if (out) {
                    GmLock<char> q(out);
                    memcpy(q.get(), d, len);
                    q.get()[len] = 0;
                }
            }
        }
    }
    gmFree(rec);
    return out;
}

// Works on a copy of the record and stores it only once the list and the header agree, so a
// failure before that leaves the form's record untouched.
GmHandle fdoSetText(GmHandle form, const char* text, uint32_t tag)
{
    if (!form) return form;
    GmHandle rec = fdoGet(form);
    if (!rec) {
        // Removing a text from a form without a record must not create an empty one.
        if (!text || !text[0]) return form;
        rec = gmReAlloc(nullptr, kFdoSize);
        if (!rec) return form;
        GmLock<unsigned char> p(rec);
        fdoNew(p.get());
    }
    int16_t count, bytes;
    uint32_t mask;
    {
        GmLock<unsigned char> p(rec);
        count = rd16(p.get() + 64);
        // The entries' size is what follows the fixed part: a total of 90 gives 18. tagReplace
        // takes it and the count by address, and both are written back from there below.
        bytes = static_cast<int16_t>(rd32(p.get()) - kFdoSize);
        memcpy(&mask, p.get() + 60, 4);
    }
    const size_t len = text ? strlen(text) : 0;
    // The closing NUL is stored too, so it counts towards the entry's limit.
    if (len + 1 > static_cast<size_t>(kTagEntryMaxData)) {
        gmFree(rec);
        return form;
    }
    GmHandle r = tagReplace(rec, kFdoSize, &count, &bytes, len ? text : nullptr,
                            static_cast<int16_t>(len ? len + 1 : 0), tag);
    // A null answer leaves rec to be freed here; after success only r is used and freed.
    if (!r) {
        gmFree(rec);
        return form;
    }
    {
        GmLock<unsigned char> p(r);
        const int32_t total = kFdoSize + bytes;
        // Total, mask and count must follow the new list before fdoSet, which checks them
        // together. The mask gains the tag's bit for a text and loses it for a removal.
        mask = len ? (mask | tag) : (mask & ~tag);
        memcpy(p.get(), &total, 4);
        memcpy(p.get() + 60, &mask, 4);
        memcpy(p.get() + 64, &count, 2);
    }
    GmHandle out = fdoSet(form, r);
    gmFree(r);
    return out;
}

GmHandle fdoGetAfterNewRcdCmds(GmHandle form) { return fdoGetText(form, kFdoAfterNewRcd); }
GmHandle fdoSetAfterNewRcdCmds(GmHandle form, const char* text) { return fdoSetText(form, text, kFdoAfterNewRcd); }
GmHandle fdoGetBeforeSaveRcdCmds(GmHandle form) { return fdoGetText(form, kFdoBeforeSaveRcd); }
GmHandle fdoSetBeforeSaveRcdCmds(GmHandle form, const char* text) { return fdoSetText(form, text, kFdoBeforeSaveRcd); }
