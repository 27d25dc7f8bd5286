// Column links of a table's database interface that outlived their column.
// The record comes from a page file through the table's extension area, so
// every length is checked before anything is walked.
#include <cstring>
#include <vector>
#include "model/tag.h"
#include "tables/tbops.h"

// Removes links to columns a table no longer has, and puts an interface record into a table
// object. tbTrimDbLinks checks the record's size, then its tag area, then the link list inside it,
// and only then gathers the surviving links and writes them back. It answers true only when the
// record was changed; an unsound record and one with nothing to remove both give false.
// tbSetDbLink checks the size for itself and answers the object as it was when the record cannot
// be stored.
bool tbTrimDbLinks(GmHandle record, int32_t columns)
{
    if (!record) return false;
    std::vector<unsigned char> kept;
    {
        // The lock lasts only for this block; the survivors are gathered in a separate buffer, so
        // the record is no longer locked when it is rewritten through its handle.
        GmLock<unsigned char> p(record);
        const uint32_t held = gmSize(record);
        if (!p || held < sizeof(TbDbInterface)) return false;
        TbDbInterface d;
        memcpy(&d, p.get(), sizeof d);
        if (d.size < static_cast<int32_t>(sizeof d) || static_cast<uint32_t>(d.size) > held) return false;
        const int32_t avail = d.size - static_cast<int32_t>(sizeof d);
        if (d.count < 0 || d.bytes < 0 || d.bytes > avail ||
            !tagListValid(p.get() + sizeof d, avail, d.count, d.bytes, d.mask))
            return false;
        if (!(d.mask & kTbDbColumnLinks)) return false;
        const unsigned char* list = tagFindData(p.get() + sizeof d, d.count, kTbDbColumnLinks);
        const int16_t n = tagFindLen(p.get() + sizeof d, d.count, kTbDbColumnLinks);
        TbLinkList head;
        if (!list || n < static_cast<int16_t>(sizeof head)) return false;
        memcpy(&head, list, sizeof head);
        if (head.count < 0 || static_cast<int32_t>(sizeof head) + head.count * static_cast<int32_t>(sizeof(TbFieldLink)) > n)
            return false;
        int16_t left = 0;
        // Leaves room for the list header, which is filled in after the loop once the number of
        // links is known.
        kept.resize(sizeof head);
        for (int16_t i = 0; i < head.count; ++i) {
            const unsigned char* at = list + sizeof head + i * sizeof(TbFieldLink);
            TbFieldLink link;
            memcpy(&link, at, sizeof link);
            // With 4 columns, links to columns 0, 3, 4 and 6 shrink to those to 0 and 3. The kept
            // links stay in their order, and their column numbers are not changed.
            if (link.column < 0 || link.column >= columns) continue;
            kept.insert(kept.end(), at, at + sizeof link);
            ++left;
        }
        if (left == head.count) return false;
        head.count = left;
        head.length = static_cast<int32_t>(kept.size());
        memcpy(kept.data(), &head, sizeof head);
        // When no link survives, null and a length of 0 are passed on instead of a header that
        // counts no links.
        if (!left) kept.clear();
    }
    // The list only shrinks, so the record needs no more room.
    return tagSetInRec(record, true, offsetof(TbDbInterface, mask), sizeof(TbDbInterface),
                       kept.empty() ? nullptr : kept.data(), static_cast<int16_t>(kept.size()),
                       kTbDbColumnLinks) != nullptr;
}

GmHandle tbSetDbLink(GmHandle obj, GmHandle record)
{
    int32_t size;
    {
        GmLock<TbDbInterface> d(record);
        if (!d || gmSize(record) < sizeof(TbDbInterface)) return obj;
        size = d->size;
    }
    // The size field decides how many bytes are read from the record, so it must cover the fixed
    // part and not exceed the memory held.
    if (size < static_cast<int32_t>(sizeof(TbDbInterface)) || static_cast<uint32_t>(size) > gmSize(record) ||
        size > kTagEntryMaxData)
        return obj;
    GmLock<unsigned char> d(record);
    return tbSetObjExt(obj, d.get(), static_cast<int16_t>(size), kTbExtDbLink);
}
