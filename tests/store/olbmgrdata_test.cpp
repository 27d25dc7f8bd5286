// The library manager's settings text, placement of new views and the
// items of the library log, with damaged logs.
#include <gtest/gtest.h>
#include <cstring>
#include "store/olbmgrdata.h"
#include "tests/support/damage.h"

namespace {
// Keeps the geometry shared by the library manager from leaking between tests. The constructor
// takes a copy and the destructor puts it back, which also happens when an ASSERT leaves the test
// early.
struct GeomGuard {
    GeomGuard() : kept(olbMgrGetGeom()) {}
    ~GeomGuard() { olbMgrSetGeom(kept); }
    OlbMgrGeom kept;
};

// Builds an item 200 wide and 200 high whose settings carry values that matter only in memory, so
// that a round trip can show what is dropped.
OlbLogItem item(const char* path, int32_t cell, int32_t cols, int32_t rows, LONG x)
{
    OlbLogItem it;
    it.rect = RECT{x, 20, x + 200, 220};
    ogwInitSettings(&it.settings, cell, cols, rows);
    it.settings.count = 9;
    it.settings.sel = 2;
    it.settings.dblCmd = 117;
    // Made-up non-null handles. They are never locked or freed here and serve only to show that
    // writing and reading leave null in their place.
    it.settings.lib = reinterpret_cast<GmHandle>(0x1234);
    it.settings.hdr = reinterpret_cast<GmHandle>(0x5678);
    it.settings.opened = reinterpret_cast<GmHandle>(0x9ABC);
    it.path = path;
    return it;
}
}  // namespace

TEST(OlbMgrSettings, ParsesThreeNumbers)
{
    GeomGuard g;
    olbMgrSetGeom(OlbMgrGeom{48, 3, 5});
    olbMgrParseSettings("64, 4, 2");
    EXPECT_EQ(64, olbMgrGetGeom().cell);
    EXPECT_EQ(4, olbMgrGetGeom().cols);
    EXPECT_EQ(2, olbMgrGetGeom().rows);
    char text[32];
    olbMgrFormatSettings(text);
    EXPECT_STREQ("64, 4, 2", text);
}

TEST(OlbMgrSettings, OutOfRangeFallsBackAndTwoNumbersKeep)
{
    GeomGuard g;
    olbMgrSetGeom(OlbMgrGeom{64, 4, 2});
    // Each number is out of range, so each falls back by itself to 48, 3 and 5. Starting from 64,
    // 4, 2 shows that the fallback is fixed and not the value set before.
    olbMgrParseSettings("300, 0, 70");
    EXPECT_EQ(48, olbMgrGetGeom().cell);
    EXPECT_EQ(3, olbMgrGetGeom().cols);
    EXPECT_EQ(5, olbMgrGetGeom().rows);
    olbMgrSetGeom(OlbMgrGeom{64, 4, 2});
    // With fewer than three numbers nothing is applied, not even the fallback for a bad cell: the
    // 10 leaves 64 in place.
    olbMgrParseSettings("10, 4");
    EXPECT_EQ(64, olbMgrGetGeom().cell);
    EXPECT_EQ(4, olbMgrGetGeom().cols);
    EXPECT_EQ(2, olbMgrGetGeom().rows);
    olbMgrParseSettings(nullptr);
    olbMgrParseSettings("");
    EXPECT_EQ(64, olbMgrGetGeom().cell);
}

TEST(OlbMgrCascade, TwoViewsAtOnePointSitOneScrollBarApart)
{
    const RECT work = {0, 0, 1280, 1000};
    RECT r = {100, 100, 300, 300};
    const POINT corners[] = {{100, 100}};
    // The corner (100, 100) is taken, so the view moves by the step of 17 in both directions.
    // Right and bottom move along, which keeps the size at 200 by 200.
    olbMgrCascadeRect(&r, work, corners, 1, 17);
    EXPECT_EQ(117, r.left);
    EXPECT_EQ(117, r.top);
    EXPECT_EQ(317, r.right);
    EXPECT_EQ(317, r.bottom);
}

TEST(OlbMgrCascade, FollowsAChainAndKeepsInsideTheWorkArea)
{
    const RECT work = {0, 0, 1280, 1000};
    const POINT corners[] = {{10, 10}, {27, 27}, {44, 44}};
    RECT r = {10, 10, 210, 210};
    // One step is not enough here: 10, 27 and 44 are all taken, so the search goes on until 61 is
    // free.
    olbMgrCascadeRect(&r, work, corners, 3, 17);
    EXPECT_EQ(61, r.left);
    EXPECT_EQ(61, r.top);
    // Out of the work area: first to (0, 0).
    RECT away = {-50, 2000, 150, 2200};
    olbMgrCascadeRect(&away, work, corners, 3, 17);
    EXPECT_EQ(0, away.left);
    EXPECT_EQ(0, away.top);
    // Near the right and bottom edges: left limited, top back to 0.
    const POINT edge[] = {{1080, 800}};
    RECT e = {1080, 800, 1280, 1000};
    // One step would give (1097, 817). The right edge would then be 1297, past 1280, so left is
    // held at 1280 - 200 = 1080. The bottom would be 1017, past 1000, so top starts again at 0.
    olbMgrCascadeRect(&e, work, edge, 1, 17);
    EXPECT_EQ(1080, e.left);
    EXPECT_EQ(0, e.top);
}

TEST(OlbLog, ItemsAreEightyThreeBytesAndThePathWithHandlesZero)
{
    const std::vector<OlbLogItem> items = {item("C:\\lib\\shapes.olb", 48, 3, 5, 10), item("D:\\a.olb", 64, 4, 2, 300)};
    const std::vector<uint8_t> b = olbLogBuildList(items);
    // The path starts at offset 82 of an item and ends with a NUL, so an item takes 83 bytes plus
    // the characters of its path: 100 and 91 here. With the list head of 8 bytes the whole is 199.
    const uint32_t first = 83 + 17, second = 83 + 8;
    ASSERT_EQ(8 + first + second, b.size());
    Bytes v(b.begin(), b.end());
    // The head holds the total length in 4 bytes, a zero in 2 bytes and the item count in 2 bytes.
    EXPECT_EQ(static_cast<int32_t>(b.size()), get32(v, 0));
    EXPECT_EQ(0, v[4] | v[5] << 8);
    EXPECT_EQ(2, v[6] | v[7] << 8);
    EXPECT_EQ(static_cast<int32_t>(first), get32(v, 8));
    EXPECT_EQ(0, v[12] | v[13] << 8);
    // The rectangle follows the item's first 6 bytes as four 32-bit values. It ends at offset 22,
    // where the settings begin.
    EXPECT_EQ(10, get32(v, 8 + 6));
    EXPECT_EQ(20, get32(v, 8 + 10));
    EXPECT_EQ(210, get32(v, 8 + 14));
    EXPECT_EQ(220, get32(v, 8 + 18));
    // The 60 equals the distance from offset 22 to the path at 82.
    EXPECT_EQ(60, get32(v, 8 + 22));
    EXPECT_EQ(3, get32(v, 8 + 26));
    // These fields must be zero although item() filled the handles, since a handle means nothing
    // once the log is read again.
    EXPECT_EQ(0, get32(v, 8 + 66));
    EXPECT_EQ(0, get32(v, 8 + 70));
    EXPECT_EQ(0, get32(v, 8 + 78));
    EXPECT_EQ(117, v[8 + 64] | v[8 + 65] << 8);
    // 18 bytes are compared: 17 characters and the closing NUL.
    EXPECT_EQ(0, memcmp(&v[8 + 82], "C:\\lib\\shapes.olb", 18));
    EXPECT_EQ(static_cast<int32_t>(second), get32(v, 8 + first));

    std::vector<OlbLogItem> back;
    ASSERT_TRUE(olbLogParseList(b.data(), static_cast<uint32_t>(b.size()), &back));
    ASSERT_EQ(2u, back.size());
    EXPECT_EQ("D:\\a.olb", back[1].path);
    EXPECT_EQ(64, back[1].settings.cellW);
    EXPECT_EQ(300, back[1].rect.left);
    EXPECT_EQ(nullptr, back[0].settings.lib);
    EXPECT_EQ(nullptr, back[0].settings.opened);
    // No items give no bytes at all, not a head with a count of zero.
    EXPECT_TRUE(olbLogBuildList({}).empty());
}

TEST(OlbLog, BadItemsEndTheReading)
{
    // Each item is 88 bytes long, so the second starts at offset 96 and the list ends at 184.
    const std::vector<uint8_t> good = olbLogBuildList({item("a.olb", 48, 3, 5, 0), item("b.olb", 48, 3, 5, 0)});
    const uint32_t firstLen = 83 + 5;
    struct Case { const char* what; size_t at; int32_t value; size_t expect; };
    // An item needs at least 83 bytes, so 82 is one too few. A length of 200 at offset 96 would
    // reach 296, past the end at 184. A total or count that is too large does no harm: the bytes
    // at hand end the reading, and both items are kept.
    const Case cases[] = {
        {"second item too short", 8 + firstLen, 82, 1},
        {"first item too short", 8, 40, 0},
        {"second item past the list", 8 + firstLen, 200, 1},
        {"item length zero", 8, 0, 0},
        {"list longer than the bytes", 0, 5000, 2},
        {"count above the items", 6, 7, 2},
    };
    for (const Case& c : cases) {
        Bytes b(good.begin(), good.end());
        // The count has only 16 bits. Writing 32 bits at offset 6 would also change the length of
        // the first item at offset 8.
        if (c.at == 6) put16(b, 6, c.value);
        else put32(b, c.at, c.value);
        std::vector<OlbLogItem> out;
        olbLogParseList(b.data(), static_cast<uint32_t>(b.size()), &out);
        EXPECT_EQ(c.expect, out.size()) << c.what;
    }
    // A path without its NUL ends the reading at that item.
    Bytes b(good.begin(), good.end());
    // Offset 95 is the last byte of the first item. The second item is intact but is not reached,
    // so nothing is read.
    b[8 + 82 + 5] = 'x';
    std::vector<OlbLogItem> out;
    olbLogParseList(b.data(), static_cast<uint32_t>(b.size()), &out);
    EXPECT_EQ(0u, out.size());
    // An unsound head.
    EXPECT_FALSE(olbLogParseList(good.data(), 7, &out));
    Bytes neg(good.begin(), good.end());
    put16(neg, 6, -1);
    EXPECT_FALSE(olbLogParseList(neg.data(), static_cast<uint32_t>(neg.size()), &out));
}

TEST(OlbLog, DamagedListsNeverReadPastTheirBytes)
{
    const std::vector<uint8_t> good =
        olbLogBuildList({item("C:\\x\\one.olb", 48, 3, 5, 0), item("two.olb", 32, 2, 2, 5), item("3.olb", 16, 1, 1, 9)});
    GuardedBytes room(8192);
    Rng rng(107);
    for (int round = 0; round < 3000; ++round) {
        Bytes b(good.begin(), good.end());
        const int hits = 1 + static_cast<int>(rng.below(4));
        for (int h = 0; h < hits; ++h) {
            const size_t at = rng.below(static_cast<uint32_t>(b.size()));
            // The values lie around the limits: 82, 83 and 84 around the smallest item, and the
            // list's own size of 281 bytes.
            const int32_t values[] = {0, 1, 82, 83, 84, -1, 0x7FFFFFFF, static_cast<int32_t>(b.size())};
            if (!damagePlain(b, at, values[rng.below(8)], rng.below(4), rng)) b[at] ^= 0xFF;
        }
        // About a third of the rounds also shorten the list. The + 1 lets the cut fall at the full
        // length too.
        const size_t cut = rng.below(3) == 0 ? rng.below(static_cast<uint32_t>(b.size()) + 1) : b.size();
        const unsigned char* p = room.place(b.data(), cut);
        std::vector<OlbLogItem> out;
        olbLogParseList(p, static_cast<uint32_t>(cut), &out);
        // Damage cannot yield a fourth item: 281 - 8 leaves 273 bytes, and four items need at
        // least 332.
        ASSERT_LE(out.size(), 3u) << round;
        for (const OlbLogItem& it : out) {
            EXPECT_LT(it.path.size(), cut);
            EXPECT_EQ(nullptr, it.settings.lib);
        }
    }
    // Cut at every offset.
    for (size_t cut = 0; cut <= good.size(); ++cut) {
        const unsigned char* p = room.place(good.data(), cut);
        std::vector<OlbLogItem> out;
        olbLogParseList(p, static_cast<uint32_t>(cut), &out);
        // The items are 95, 90 and 88 bytes long, so they become whole at 103, 193 and 281. The
        // head still claims 281 bytes at each cut, so the length passed in must decide.
        const size_t whole = cut >= 8 + 95 + 90 + 88 ? 3 : cut >= 8 + 95 + 90 ? 2 : cut >= 8 + 95 ? 1 : 0;
        EXPECT_EQ(whole, out.size()) << cut;
    }
}
