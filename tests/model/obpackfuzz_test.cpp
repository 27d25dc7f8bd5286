// Damaged packed trees, as any process may put them on the clipboard: bits
// flipped, lengths overwritten, blocks cut short or read as if longer. The
// reader must answer a tree or none, say at most "Input file data error"
// once, read no byte beyond the block and leave no block behind.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "model/obpack.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
class DamagedPacks : public WarmTest {};

// A packed group of two with an attached member, extra data and a text.
Bytes packedTree()
{
    GmHandle m1 = newRect("Member1", 1200), m2 = newRect("Member2", 1300);
    obSetAttached(m2, newRect("Attached", 1400));
    obSetExtra(m1, prefixOf("extra data of Member1"));
    GmHandle group = obMakeGroup(kObtGroup, m1, m2, nullptr);
    obSetExtra(group, prefixOf("the group's own"));
    GmHandle block = obPackTree(group);
    Bytes b;
    if (GmLock<uint8_t> p{block}) b.assign(p.get(), p.get() + get32(Bytes(p.get(), p.get() + 4), 0));
    gmFree(block);
    obFreeTree(group);
    return b;
}

// Reads the bytes placed right in front of an inaccessible page: a read past
// them faults instead of passing unseen.
void readPackedOnce(const Bytes& b, uint32_t seed, int copy)
{
    GuardedBytes guarded(b.size() > GuardedBytes::kPage ? b.size() : GuardedBytes::kPage);
    const unsigned char* at = guarded.place(b);
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle root = obUnpackTreeBytes(at, static_cast<uint32_t>(b.size()));
    obFreeTree(root);
    EXPECT_LE(boxes.count(), 1u) << "seed " << seed << ", copy " << copy;
    if (boxes.count() == 1) {
        EXPECT_EQ(root, nullptr) << "seed " << seed << ", copy " << copy;
        EXPECT_EQ(boxes.last().text, "Input file data error");
    }
    EXPECT_EQ(leaks.delta(), 0) << "seed " << seed << ", copy " << copy << ": " << hexOf(b);
}

void runSeed(uint32_t seed, int copies)
{
    const Bytes whole = packedTree();
    ASSERT_GT(whole.size(), 300u);
    Rng rng(seed);
    const int32_t values[] = {0, 1, 3, 4, 6, 7, 72, 0x7F, 0xFFFF, 0x7FFFFFFF, -1, 1000};
    for (int k = 0; k < copies; ++k) {
        Bytes b = whole;
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n && !b.empty(); ++j) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            const uint32_t kind = rng.below(5);
            if (!damagePlain(b, at, values[rng.below(12)], kind, rng)) b.resize(at);   // cut short
        }
        readPackedOnce(b, seed, k);
        if (::testing::Test::HasFailure()) return;
    }
}
}  // namespace

TEST_F(DamagedPacks, TheUndamagedTreeReads)
{
    const Bytes whole = packedTree();
    MsgRecorder boxes;
    GmHandle root = obUnpackTreeBytes(whole.data(), static_cast<uint32_t>(whole.size()));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(obCountChildren(root), 2);
    EXPECT_EQ(boxes.count(), 0u);
    obFreeTree(root);
}

TEST_F(DamagedPacks, FirstSequence) { runSeed(0x9AC40001u, 400); }
TEST_F(DamagedPacks, SecondSequence) { runSeed(0x9AC40002u, 400); }
