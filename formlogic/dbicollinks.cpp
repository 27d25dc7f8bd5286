// The column links as an entry of the database-interface record.
#include "formlogic/dbicollinks.h"
#include <cstring>
#include "formlogic/tagrec.h"
#include "foundation/plist.h"

namespace {
// The list's total length when its head is sound and within the limit,
// else -1.
int32_t storedLength(GmHandle list)
{
    const uint32_t held = gmSize(list);
    if (held < kColLinkListHead) return -1;
    PackedList head;
    {
        GmLock<unsigned char> p(list);
        if (!p) return -1;
        memcpy(&head, p.get(), sizeof head);
    }
    const int32_t most = kColLinkListHead + kColLinksMax * kColLinkSize;
    if (head.length < kColLinkListHead || head.length > most || static_cast<uint32_t>(head.length) > held) return -1;
    if (head.count < 0 || head.count > kColLinksMax) return -1;
    return head.length;
}

// Whether the record's tag-8 entry is exactly the n bytes (none: absent).
bool entryIs(GmHandle rec, const unsigned char* bytes, int32_t n)
{
    int16_t len = 0;
    const unsigned char* d = tagRecGetLocked(rec, kColLinkTag, &len);
    if (!d) return bytes == nullptr;
    const bool same = bytes && len == n && memcmp(d, bytes, static_cast<size_t>(n)) == 0;
    gmUnlock(rec);
    return same;
}
}  // namespace

GmHandle dbiSetColLinks(GmHandle rec, GmHandle list)
{
    int32_t length = 0;
    if (list && (length = storedLength(list)) < 0) return nullptr;
    if (rec) {
        GmLock<unsigned char> r(rec);
        if (!tagRecSound(r.get(), gmSize(rec))) return nullptr;
    }
    GmHandle made = nullptr;
    if (!rec) {
        rec = made = tagRecNew();
        if (!rec) return nullptr;
    }
    bool stored;
    if (list) {
        GmLock<unsigned char> l(list);
        rec = tagRecSet(rec, l.get(), static_cast<int16_t>(length), kColLinkTag);
        stored = entryIs(rec, l.get(), length);
    } else {
        rec = tagRecSet(rec, nullptr, 0, kColLinkTag);
        stored = entryIs(rec, nullptr, 0);
    }
    if (stored) return rec;
    // The record keeps what it had (an unsound one, or growth that failed).
    gmFree(made);
    return nullptr;
}
