// Small blocks come from slabs and go back to them: every block still starts
// zero-filled, keeps its own bytes, grows and frees like any other.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "foundation/gm.h"
#include "tests/support/msgrecorder.h"

namespace {
// Tests the whole block as gmSize gives it, padding included, not just the bytes asked for.
bool allBytes(GmHandle h, uint8_t value)
{
    GmLock<uint8_t> p(h);
    for (uint32_t i = 0; i < gmSize(h); ++i)
        if (p.get()[i] != value) return false;
    return true;
}
}  // namespace

TEST(GmPool, EverySizeStartsZeroedAndKeepsItsOwnBytesThroughReuse)
{
    LeakCheck leaks;
    for (int round = 0; round < 2; ++round) {
        // The second round reuses the cells the first one dirtied.
        std::vector<GmHandle> blocks;
        for (int32_t size = 1; size <= 700; size += 3) {
            GmHandle h = gmReAlloc(nullptr, size);
            ASSERT_NE(h, nullptr) << size;
            // Rounds up to a multiple of four: 7 gives 10 & ~3 = 8, while 4 gives 7 & ~3 = 4.
            EXPECT_EQ(gmSize(h), static_cast<uint32_t>((size + 3) & ~3)) << size;
            EXPECT_TRUE(allBytes(h, 0)) << "round " << round << ", size " << size;
            {
                GmLock<uint8_t> p(h);
                // Sizes step by 3, so size % 7 differs between one block and the next, and a write
                // that strays into the following block shows in the check below.
                memset(p.get(), 0xA0 + size % 7, gmSize(h));
            }
            blocks.push_back(h);
        }
        // Walks the sizes again in allocation order to rebuild each block's fill value.
        int32_t size = 1;
        for (GmHandle h : blocks) {
            EXPECT_TRUE(allBytes(h, static_cast<uint8_t>(0xA0 + size % 7))) << size;
            size += 3;
        }
        EXPECT_EQ(leaks.delta(), static_cast<int32_t>(blocks.size()));
        for (GmHandle h : blocks) gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmPool, ASmallBlockGrowsUnderTheSameHandle)
{
    LeakCheck leaks;
    GmHandle h = gmFromBytes("abcdefgh", 8);
    // Growing h to 5000 bytes and filling it must leave this second small block alone.
    GmHandle neighbour = gmFromBytes("12345678", 8);
    ASSERT_EQ(gmReAlloc(h, 5000), h);
    EXPECT_EQ(gmSize(h), 5000u);
    {
        GmLock<char> p(h);
        EXPECT_EQ(memcmp(p.get(), "abcdefgh", 8), 0);
        EXPECT_EQ(p.get()[4999], 0) << "growth is zero-filled";
        memset(p.get(), 'z', 5000);
    }
    GmLock<char> n(neighbour);
    EXPECT_EQ(memcmp(n.get(), "12345678", 8), 0);
    gmFree(h);
    gmFree(neighbour);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GmPool, InjectedFailureReachesSmallBlocks)
{
    MsgRecorder rec;
    LeakCheck leaks;
    // Counting starts here: the first 16-byte request passes, and the second fails with a single
    // message and leaves nothing allocated.
    gmFailAfter(2);
    GmHandle first = gmReAlloc(nullptr, 16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(gmReAlloc(nullptr, 16), nullptr);
    gmFailAfter(0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Memory allocation failed");
    gmFree(first);
    EXPECT_EQ(leaks.delta(), 0);
}
