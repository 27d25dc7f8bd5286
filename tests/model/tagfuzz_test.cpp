// Damaged tagged lists as they come from a file: entry words and header
// fields flipped and overwritten, the readable bytes cut short, at places
// drawn from a fixed pseudo-random sequence. The bytes end right at an
// inaccessible page, so a read past them faults. A list the check passes
// must answer every find inside its bytes and stay valid through replaces.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "model/tag.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// A list as read: its header and its entry bytes.
struct List {
    TagListHead head;
    Bytes bytes;
};

List makeList(Rng& rng)
{
    List l = {};
    GmHandle h = nullptr;
    const int entries = 1 + static_cast<int>(rng.below(6));
    for (int i = 0; i < entries; ++i) {
        Bytes data(1 + rng.below(i == 0 ? 300 : 40));
        for (auto& c : data) c = static_cast<uint8_t>(rng.next());
        const uint32_t tag = 1u << rng.below(32);
        GmHandle g = tagReplace(h, 0, &l.head.count, &l.head.bytes, data.data(),
                                static_cast<int16_t>(data.size()), tag);
        if (g) h = g;
    }
    {
        GmLock<unsigned char> p(h);
        l.bytes.assign(p.get(), p.get() + l.head.bytes);
        l.head.mask = tagListMask(p.get(), l.head.count);
    }
    gmFree(h);
    return l;
}

const int32_t kTagInteresting[] = {0, 1, 2, 5, 6, 7, 0x7F, 0x80, 0xFF, 0x7FFF, -0x8000, -1, -6};

void damageTags(List& l, Rng& rng)
{
    const int32_t value = kTagInteresting[rng.below(std::size(kTagInteresting))];
    Bytes& b = l.bytes;
    const size_t at = b.empty() ? 0 : rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(7)) {
    case 0:
        if (!b.empty()) b[at] ^= static_cast<uint8_t>(1u << rng.below(8));
        break;
    case 1:
        if (at + 2 <= b.size()) {
            const int16_t v = static_cast<int16_t>(value);
            memcpy(&b[at], &v, 2);
        }
        break;
    case 2:
        if (at + 4 <= b.size()) {
            const uint32_t tag = rng.below(3) ? 1u << rng.below(32) : rng.next();
            memcpy(&b[at], &tag, 4);
        }
        break;
    case 3: l.head.count = static_cast<int16_t>(rng.below(2) ? value : l.head.count + rng.below(5) - 2); break;
    case 4: l.head.bytes = static_cast<int16_t>(rng.below(2) ? value : l.head.bytes + rng.below(13) - 6); break;
    case 5: l.head.mask ^= rng.below(2) ? 1u << rng.below(32) : rng.next(); break;
    default: b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1)); break;
    }
}

// Every find and replace on a list that passed the check. Empty when all
// went as it must.
std::string useList(const List& l, const unsigned char* first, int32_t avail, Rng& rng)
{
    std::string fault;
    const unsigned char* end = first + l.head.bytes;
    auto inside = [&](const unsigned char* p, int32_t n) {
        return p >= first && n >= 1 && p + n <= end;
    };
    if (tagListBytes(first, l.head.count) != l.head.bytes) fault += " bytes differ";
    if (tagListMask(first, l.head.count) != l.head.mask) fault += " mask differs";
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t tag = 1u << bit;
        unsigned char* e = tagFind(first, l.head.count, tag);
        unsigned char* d = tagFindData(first, l.head.count, tag);
        const int16_t n = tagFindLen(first, l.head.count, tag);
        if (e && !(l.head.mask & tag)) fault += " found " + std::to_string(bit) + " outside the mask";
        if (!e) continue;
        if (d != e + kTagEntryHead || !inside(d, n)) fault += " entry outside";
        GmHandle dup = tagFindDup(first, l.head.count, tag);
        {
            GmLock<unsigned char> c(dup);
            if (!c || gmSize(dup) < static_cast<uint32_t>(n) || memcmp(c.get(), d, n) != 0)
                fault += " copy differs";
        }
        gmFree(dup);
    }
    // The list in a block of its own, replaced and removed from at random.
    GmHandle h = gmFromBytes(first, avail);
    int16_t count = l.head.count, bytes = l.head.bytes;
    for (int i = 0; i < 4 && h; ++i) {
        const uint32_t tag = 1u << rng.below(32);
        const int16_t n = static_cast<int16_t>(rng.below(3) ? rng.below(60) : 0);
        Bytes data(n ? n : 1, static_cast<uint8_t>(i));
        GmHandle g = tagReplace(h, 0, &count, &bytes, data.data(), n, tag);
        if (!g) break;   // the list became empty
        h = g;
        GmLock<unsigned char> p(h);
        if (!tagListValid(p.get(), static_cast<int32_t>(gmSize(h)), count, bytes,
                          tagListMask(p.get(), count)))
            fault += " a replace spoiled the list";
    }
    gmFree(h);
    return fault;
}

void runTagSeed(uint32_t seed, int copies)
{
    GuardedBytes guard;
    Rng rng(seed);
    int accepted = 0;
    for (int k = 0; k < copies; ++k) {
        List l = makeList(rng);
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) damageTags(l, rng);
        // What a reader knows it holds: the bytes read, sometimes fewer than
        // the header claims.
        const unsigned char* first = guard.place(l.bytes);
        const int32_t avail = static_cast<int32_t>(l.bytes.size());
        LeakCheck leaks;
        std::string fault;
        if (tagListValid(first, avail, l.head.count, l.head.bytes, l.head.mask)) {
            ++accepted;
            fault = useList(l, first, avail, rng);
        }
        if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; count "
                          << l.head.count << ", bytes " << l.head.bytes << ", mask " << l.head.mask
                          << ", entries " << hexOf(l.bytes);
            return;
        }
    }
    // The sequence must reach the walks, not only the refusals.
    EXPECT_GT(accepted, copies / 10);
}
}  // namespace

TEST(TagDamagedCopies, FirstSequence) { runTagSeed(0x7A900001u, 3000); }
TEST(TagDamagedCopies, SecondSequence) { runTagSeed(0x7A900002u, 3000); }
