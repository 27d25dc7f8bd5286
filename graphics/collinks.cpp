// Column links: unpacking the stored list into an array and packing it back.
#include "graphics/collinks.h"
#include <algorithm>
#include <cstring>
#include "foundation/plist.h"

ColLinkRec dbiDefaultColLink(int16_t column)
{
    ColLinkRec r;
    memset(&r, 0, sizeof r);
    r.length = kColLinkSize;
    r.minusOne = -1;
    r.column = column;
    return r;
}

namespace {
// Walks the records of a locked list of `held` bytes as far as they lie
// whole inside both the list's total length and the block: each record's
// offset goes to `visit` (may be null); answers how many there were.
template <class Visit>
int32_t walkList(const unsigned char* p, uint32_t held, Visit visit)
{
    if (!p || held < kColLinkListHead) return 0;
    PackedList head;
    memcpy(&head, p, sizeof head);
    if (head.length < kColLinkListHead || head.count <= 0) return 0;
    const int64_t end = std::min<int64_t>(head.length, held);
    int32_t n = 0;
    int64_t at = kColLinkListHead;
    while (n < head.count && at + kColLinkSize <= end) {
        int32_t len;
        memcpy(&len, p + at, 4);
        if (len < kColLinkSize || at + len > end) break;
        visit(n, p + at);
        ++n;
        at += len;
    }
    return n;
}
}  // namespace

GmHandle dbiColLinksToArray(GmHandle list, int32_t* count)
{
    if (count) *count = 0;
    if (!list) return nullptr;
    GmLock<unsigned char> p(list);
    const uint32_t held = gmSize(list);
    const int32_t n = walkList(p.get(), held, [](int32_t, const unsigned char*) {});
    if (n <= 0) return nullptr;
    GmHandle array = gmReAlloc(nullptr, n * kColLinkSize);
    if (!array) return nullptr;
    {
        GmLock<unsigned char> a(array);
        unsigned char* to = a.get();
        walkList(p.get(), held, [to](int32_t i, const unsigned char* rec) {
            unsigned char* at = to + i * kColLinkSize;
            memcpy(at, rec, kColLinkSize);
            at[offsetof(ColLinkRec, field) + sizeof(ColLinkRec::field) - 1] = 0;
        });
    }
    if (count) *count = n;
    return array;
}

GmHandle dbiArrayToColLinks(GmHandle array, int32_t n)
{
    if (!array || n <= 0 || n > kColLinksMax) return nullptr;
    if (gmSize(array) < static_cast<uint32_t>(n) * kColLinkSize) return nullptr;
    const int32_t total = kColLinkListHead + n * kColLinkSize;
    GmHandle list = gmReAlloc(nullptr, total);
    if (!list) return nullptr;
    GmLock<unsigned char> a(array);
    GmLock<unsigned char> l(list);
    const PackedList head = {total, 0, static_cast<int16_t>(n)};
    memcpy(l.get(), &head, sizeof head);
    memcpy(l.get() + kColLinkListHead, a.get(), static_cast<size_t>(n) * kColLinkSize);
    return list;
}
