// Damaged packed lists as they come from a file or the clipboard: item
// lengths, the total length and the count replaced, bytes flipped, the block
// cut or padded, at places drawn from a fixed pseudo-random sequence. A list
// plValidate passes must have every item inside its total length, and stay
// valid through appends, replaces and deletes.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "foundation/plist.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// A damaged length can put the next word at an odd offset, so the bytes are copied out instead of
// being read through a cast pointer. The caller must make sure that four bytes are there.
int32_t peek32(const unsigned char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

// The length word written over the first four random bytes counts itself, so size must be at least
// 4; both callers add their random part to 4.
Bytes randomItem(Rng& rng, int32_t size)
{
    Bytes b(size);
    for (auto& c : b) c = static_cast<uint8_t>(rng.next());
    memcpy(b.data(), &size, 4);
    return b;
}

// The offsets of the item length words, as far as they lead.
std::vector<size_t> itemStarts(const Bytes& b)
{
    std::vector<size_t> out;
    for (size_t at = 8; at + 4 <= b.size(); at += peek32(b.data() + at)) {
        out.push_back(at);
        // A length under 4 is still recorded as a place to damage, but not followed: 0 would hold
        // the loop at the same offset and a negative one would step it back.
        if (peek32(b.data() + at) < 4) break;
    }
    return out;
}

Bytes makeList(Rng& rng)
{
    GmHandle list = nullptr;
    const int n = static_cast<int>(rng.below(7));
    for (int i = 0; i < n; ++i) {
        Bytes it = randomItem(rng, 4 + static_cast<int32_t>(rng.below(i ? 30 : 200)));
        GmHandle g = plAppend(list, it.data(), static_cast<int32_t>(it.size()));
        if (g) list = g;
    }
    // A header alone: a total length of 8 and, at byte 6, a count of 0.
    if (!list) return Bytes{8, 0, 0, 0, 3, 0, 0, 0};
    plSetKind(list, 77);
    Bytes b;
    {
        GmLock<unsigned char> p(list);
        // Copies what the total length covers, not the size of the block, so spare room behind the
        // last item stays out of the bytes to be damaged.
        b.assign(p.get(), p.get() + peek32(p.get()));
    }
    gmFree(list);
    return b;
}

// Edges for both widths: around the smallest item (4) and the header (8), and at the sign limits.
// Narrowed to the 16-bit count, 0xFFFF becomes -1 and 0x8000 becomes -32768.
const int32_t kListInteresting[] = {0, 1, 3, 4, 5, 7, 8, 9, 0x7F, 0x80, 0x7FFF, 0x8000, 0xFFFF,
                                0x7FFFFFFF, INT32_MIN, -1, -4, -8};

void damageList(Bytes& b, Rng& rng)
{
    // An earlier cut may have left less than a header, or nothing; the count and total cases below
    // need all 8 bytes.
    if (b.size() < 8) return;
    const int32_t value = kListInteresting[rng.below(std::size(kListInteresting))];
    const size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(7)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1:
        if (at + 4 <= b.size()) memcpy(&b[at], &value, 4);
        break;
    case 2: {
        // An item length, replaced or moved by a few bytes.
        std::vector<size_t> starts = itemStarts(b);
        if (starts.empty()) break;
        const size_t s = starts[rng.below(static_cast<uint32_t>(starts.size()))];
        // The second choice shifts the length by -4 to 4, so 12 becomes something from 8 to 16,
        // and a shift of 0 leaves it alone.
        const int32_t v = rng.below(2) ? value : peek32(&b[s]) + static_cast<int32_t>(rng.below(9)) - 4;
        memcpy(&b[s], &v, 4);
        break;
    }
    case 3: {
        const int32_t v = rng.below(2) ? value : peek32(b.data()) + static_cast<int32_t>(rng.below(9)) - 4;
        memcpy(b.data(), &v, 4);
        break;
    }
    case 4: {
        int16_t count;
        memcpy(&count, &b[6], 2);
        count = static_cast<int16_t>(rng.below(2) ? value : count + static_cast<int>(rng.below(5)) - 2);
        memcpy(&b[6], &count, 2);
        break;
    }
    case 5: b.resize(rng.below(static_cast<uint32_t>(b.size()) + 1)); break;
    // The total length is not raised with the padding, so the block ends up larger than the list
    // it holds.
    default: b.insert(b.end(), 1 + rng.below(16), static_cast<uint8_t>(rng.next())); break;
    }
}

// Every walk, then edits, of a list that passed the check.
std::string useList(GmHandle list, Rng& rng)
{
    std::string fault;
    const uint32_t size = gmSize(list);
    const int16_t count = plGetCount(list);
    {
        GmLock<unsigned char> p(list);
        const int32_t total = peek32(p.get());
        unsigned char* walked = p.get() + 8;
        // Items are reached in two ways, by number and by stepping from the one before, and both
        // must give the same address.
        for (int16_t i = 0; i < count; ++i) {
            unsigned char* it = plItemAt(p.get(), i);
            if (it != walked) {
                fault += " item " + std::to_string(i) + " not where the walk is";
                break;
            }
            const int32_t len = peek32(it);
            if (len < 4 || it + len > p.get() + total) fault += " item beyond the total";
            walked = plNextItem(it);
            if (!walked) break;
        }
        // An empty list never enters the loop, so its total must be exactly 8. A step that gave
        // null is reported here too.
        if (walked != p.get() + total) fault += " walk does not end at the total";
        if (plItemAt(p.get(), count) || plItemAt(p.get(), -1)) fault += " item past the count";
        if (static_cast<uint32_t>(total) > size) fault += " total beyond the block";
    }
    for (int16_t i = 0; i <= count; ++i) {
        GmHandle c = plCopyItem(list, i);
        unsigned char* it = plLockItem(list, i);
        // Copy and lock must agree, and both must give null at i == count, the one number here
        // that is past the end.
        if (!c != !it || !c != (i == count)) fault += " copy or lock of " + std::to_string(i);
        if (it) gmUnlock(list);
        gmFree(c);
    }
    // Edits on the checked list keep it valid.
    for (int e = 0; e < 4; ++e) {
        Bytes it = randomItem(rng, 4 + static_cast<int32_t>(rng.below(20)));
        // Runs from 0 to count + 1, so replace and delete also meet numbers past the last item;
        // even then the same handle must come back.
        const int16_t n = static_cast<int16_t>(rng.below(static_cast<uint32_t>(plGetCount(list)) + 2));
        GmHandle g = nullptr;
        switch (rng.below(3)) {
        case 0: g = plAppend(list, it.data(), static_cast<int32_t>(it.size())); break;
        case 1: g = plReplaceItem(list, n, it.data(), static_cast<int32_t>(it.size())); break;
        default: g = plDeleteItem(list, n); break;
        }
        if (g != list) fault += " an edit lost the list";
        if (!plValidate(list)) fault += " an edit spoiled the list";
        if (!fault.empty()) break;
    }
    return fault;
}

void runListSeed(uint32_t seed, int copies)
{
    // One generator serves the whole run, and useList draws from it too, so copy k can be reached
    // again only by running the seed from copy 0.
    Rng rng(seed);
    int accepted = 0;
    for (int k = 0; k < copies; ++k) {
        Bytes b = makeList(rng);
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) damageList(b, rng);
        // Starts after makeList has freed its own list, so the balance covers just the handles
        // made for this copy.
        LeakCheck leaks;
        std::string fault;
        GmHandle list = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        if (plValidate(list)) {
            ++accepted;
            fault = useList(list, rng);
        } else {
            // What is refused is never walked, yet its few answers stay safe.
            plGetCount(list);
            gmFree(plCopyItem(list, 0));
            if (unsigned char* it = plLockItem(list, 0)) {
                (void)it;
                gmUnlock(list);
            }
        }
        gmFree(list);
        if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; list " << hexOf(b);
            return;
        }
    }
    // For 3000 copies more than 300 must pass validation; otherwise the walks and edits would
    // hardly be exercised.
    EXPECT_GT(accepted, copies / 10);
}
}  // namespace

TEST(PlistDamagedCopies, FirstSequence) { runListSeed(0x91150001u, 3000); }
TEST(PlistDamagedCopies, SecondSequence) { runListSeed(0x91150002u, 3000); }
