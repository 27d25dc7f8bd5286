// Tagged records and the field links kept in them.
#include "formlogic/tagrec.h"
#include <cstring>
#include "formlogic/fdb.h"
#include "foundation/plist.h"
#include "foundation/str.h"
#include "model/tag.h"

namespace {
// Keeps tagged entries behind a fixed head in one movable block, and builds and searches the
// packed list of column links. Reads of an entry go through tagRecSound first, and tagRecGet is
// the common path under the locking and the copying getter. Changes of an entry go through
// tagRecSet, whose answer replaces the caller's handle because the block may move. The option flag
// lies in the head and is reached without checking the entries.
const unsigned char* entries(const void* rec) { return static_cast<const unsigned char*>(rec) + kTagRecHeadSize; }

// The block must hold at least 54 bytes; tagRecSound tests that before it calls this.
TagRec headOf(const void* rec)
{
    TagRec h;
    memcpy(&h, rec, sizeof h);
    return h;
}

// A link's name as a string, never reading past its 32 bytes.
void linkName(const TbFieldLink& l, char out[33])
{
    memcpy(out, l.field, sizeof l.field);
    out[sizeof l.field] = 0;
}
}  // namespace

GmHandle tagRecNew()
{
    GmHandle h = gmReAlloc(nullptr, kTagRecHeadSize);
    if (!h) return nullptr;
    TagRec head;
    memset(&head, 0, sizeof head);
    head.size = kTagRecHeadSize;
    GmLock<TagRec> r(h);
    memcpy(r.get(), &head, sizeof head);
    return h;
}

bool tagRecSound(const void* rec, uint32_t held)
{
    if (!rec || held < kTagRecHeadSize) return false;
    const TagRec h = headOf(rec);
    // A size of 60 in a block of 64 passes and leaves 6 bytes of list; testing against the head
    // first rules out a negative size before the unsigned cast.
    if (h.size < static_cast<int32_t>(kTagRecHeadSize) || static_cast<uint32_t>(h.size) > held) return false;
    return tagListValid(entries(rec), h.size - static_cast<int32_t>(kTagRecHeadSize), h.count, h.bytes, h.mask);
}

GmHandle tagRecSet(GmHandle rec, const void* data, int16_t length, uint32_t tag)
{
    if (!tag) return rec;
    GmHandle made = nullptr;
    if (!rec) {
        // Removing from a record that does not exist must not create one.
        if (length <= 0 || !data) return nullptr;
        rec = made = tagRecNew();
        if (!rec) return nullptr;
    }
    {
        // The lock ends with this block, before tagSetInRec gets the handle and may move the
        // record.
        GmLock<unsigned char> p(rec);
        if (!tagRecSound(p.get(), gmSize(rec))) return rec;
    }
    GmHandle out = tagSetInRec(rec, true, offsetof(TagRec, mask), kTagRecHeadSize, length > 0 ? data : nullptr,
                               length > 0 ? length : 0, tag);
    if (out) return out;
    // The first entry of a new record could not be stored: the empty record
    // is still a record.
    return made ? made : rec;
}

const unsigned char* tagRecGet(const void* rec, uint32_t held, uint32_t tag, int16_t* length)
{
    if (length) *length = 0;
    if (!tag || !tagRecSound(rec, held)) return nullptr;
    const TagRec h = headOf(rec);
    if (!(h.mask & tag)) return nullptr;
    const unsigned char* d = tagFindData(entries(rec), h.count, tag);
    if (d && length) *length = tagFindLen(entries(rec), h.count, tag);
    return d;
}

const unsigned char* tagRecGetLocked(GmHandle rec, uint32_t tag, int16_t* length)
{
    const void* p = gmLock(rec);
    const unsigned char* d = p ? tagRecGet(p, gmSize(rec), tag, length) : nullptr;
    // Only a found entry leaves the lock to the caller, so a miss must give it back here.
    if (!d && p) gmUnlock(rec);
    return d;
}

GmHandle tagRecGetDup(GmHandle rec, uint32_t tag)
{
    int16_t n = 0;
    const unsigned char* d = tagRecGetLocked(rec, tag, &n);
    if (!d) return nullptr;
    // The copy is made while the record is still locked; d must not be used after the unlock.
    GmHandle out = gmFromBytes(d, n);
    gmUnlock(rec);
    return out;
}

bool tagRecGetFlag(GmHandle rec)
{
    GmLock<TagRec> r(rec);
    if (!r || gmSize(rec) < kTagRecHeadSize) return false;
    return (r->options & kTagRecDropDown) != 0;
}

void tagRecSetFlag(GmHandle rec, bool on)
{
    GmLock<TagRec> r(rec);
    if (!r || gmSize(rec) < kTagRecHeadSize) return;
    if (on)
        r->options |= kTagRecDropDown;
    else
        r->options &= ~static_cast<int32_t>(kTagRecDropDown);
}

GmHandle fieldLinkAppend(GmHandle list, const char* name, int16_t first, int16_t column, const FormDbTypeInfo* type)
{
    TbFieldLink l;
    memset(&l, 0, sizeof l);
    l.length = kFieldLinkSize;
    l.minusOne = first;
    l.column = column;
    strCopyN(l.field, name, kFieldLinkNameMax);
    if (type) {
        l.typeInfo = static_cast<int32_t>(type->lead);
        l.typeExtra = static_cast<int16_t>(type->tail);
    }
    return plAppend(list, &l, sizeof l);
}

int fieldLinkFind(GmHandle list, const char* name, TbFieldLink* out)
{
    if (!name || !name[0] || !plValidate(list)) return -1;
    const int16_t count = plGetCount(list);
    GmLock<unsigned char> p(list);
    for (int16_t i = 0; i < count; ++i) {
        const unsigned char* item = plItemAt(p.get(), i);
        int32_t len = 0;
        if (item) memcpy(&len, item, 4);
        // An item too short for a whole link, or a missing one, ends the search with -1 instead of
        // being skipped, so later links are not looked at.
        if (!item || len < static_cast<int32_t>(kFieldLinkSize)) return -1;
        TbFieldLink l;
        memcpy(&l, item, sizeof l);
        char n[33];
        linkName(l, n);
        if (_stricmp(n, name) != 0) continue;
        if (out) *out = l;
        return i;
    }
    return -1;
}
