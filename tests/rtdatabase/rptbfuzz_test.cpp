// Damaged report-table data blocks as records and page files hand them
// over: lengths, counts and words overwritten at places drawn from a fixed
// pseudo-random sequence, the bytes ending right at an inaccessible page.
// A block the check refuses loads as no data; a block it passes is walked
// row by row and value by value without a read past its bytes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <iterator>
#include <vector>
#include "model/qzfobj.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rptbdata.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
Bytes goodBlock(Rng& rng)
{
    GmHandle h = rptbNewEmptyData(3);
    const int rows = 1 + static_cast<int>(rng.below(5));
    for (int r = 0; r < rows; ++r) {
        Bytes row(8);
        const int values = static_cast<int>(rng.below(4));
        for (int v = 0; v < values; ++v) {
            const Bytes t = v % 2 ? rdbtest::shortBlock(static_cast<int16_t>(rng.next())) : rdbtest::textBlock("ab");
            row.insert(row.end(), t.begin(), t.end());
        }
        put32(row, 0, static_cast<int32_t>(row.size()));
        put16(row, 4, 141);
        put16(row, 6, values);
        h = rptbAppendRow(h, row.data());
    }
    Bytes b;
    {
        GmLock<uint8_t> p(h);
        uint32_t n;
        memcpy(&n, p.get(), 4);
        b.assign(p.get(), p.get() + n);
    }
    gmFree(h);
    return b;
}

const int32_t kInteresting[] = {0, 1, 5, 6, 7, 8, 0x7F, 0x7FFF, -1, -6, 0x7FFFFFFF, 140, 141};

void damage(Bytes& b, Rng& rng)
{
    const int32_t value = kInteresting[rng.below(static_cast<uint32_t>(std::size(kInteresting)))];
    const size_t at = rng.below(static_cast<uint32_t>(b.size()));
    const uint32_t kind = rng.below(5);
    if (!damagePlain(b, at, value, kind, rng)) b.resize(at);
}

// Walks a block the check passed, every row and value.
void walk(const uint8_t* p, uint32_t n)
{
    int32_t rows;
    memcpy(&rows, p + 10, 4);
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* row = rptbRowAt(p, n, r);
        ASSERT_TRUE(row);
        for (int16_t v = 0; v < rptbRowCount(row); ++v) ASSERT_TRUE(rptbRowValue(row, v));
        EXPECT_EQ(nullptr, rptbRowValue(row, rptbRowCount(row)));
    }
    EXPECT_EQ(nullptr, rptbRowAt(p, n, rows));
}
}  // namespace

TEST(RptbFuzz, DamagedBlocksAreRefusedOrWalkedWithinTheirBytes)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GuardedBytes guard(8192);
    Rng rng(0x5EED140);
    int refused = 0, passed = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes b = goodBlock(rng);
        const int hits = 1 + static_cast<int>(rng.below(3));
        for (int k = 0; k < hits && !b.empty(); ++k) damage(b, rng);
        const uint8_t* p = guard.place(b);
        const uint32_t n = static_cast<uint32_t>(b.size());
        const bool sound = rptbBlockIsSound(p, n);
        if (sound) {
            ++passed;
            walk(p, n);
        } else {
            ++refused;
            EXPECT_EQ(nullptr, rptbRowAt(p, n, 0));
            EXPECT_EQ(nullptr, rptbFieldList(p, n));
        }
        // The page-file reader keeps only a sound block.
        if (n >= 6) {
            uint32_t len;
            memcpy(&len, p, 4);
            GmHandle obj = qzfObjFromFile(p, n);
            if (obj) {
                EXPECT_TRUE(sound && len == n) << i;
                gmFree(obj);
            }
        }
    }
    EXPECT_GT(refused, 1000);
    EXPECT_GT(passed, 50);
    EXPECT_EQ(0, leaks.delta());
}

// A record image holding a damaged block gives no value for that field.
TEST(RptbFuzz, AnImageWithADamagedBlockLoadsNoData)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    Rng rng(7);
    Bytes good = goodBlock(rng);
    Bytes bad = good;
    put32(bad, 10, 9);   // more rows than the block holds
    for (int k = 0; k < 2; ++k) {
        const Bytes& block = k ? bad : good;
        const Bytes image = rdbtest::join(310, {rdbtest::join(301, {rdbtest::textBlock("A"), block})});
        GmHandle img = rdbtest::blockOf(image);
        GmHandle v = rcdGetFieldValue(img, 1);
        EXPECT_EQ(k == 0, v != nullptr) << k;
        gmFree(v);
        gmFree(img);
    }
    EXPECT_EQ(0, leaks.delta());
}
