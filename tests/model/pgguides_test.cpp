// The design guides of a page: the guide block stored in the page resource
// 0x800000, read back from memory and through a page file, blocks whose
// length and counts do not add up (a table, then damages drawn from a fixed
// pseudo-random sequence), and the dotted lines drawn over the page on a
// 32-bpp DIB at 100 % (15 twips a pixel).
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/map.h"
#include "model/guideblk.h"
#include "model/pgsheet.h"
#include "model/wsmodel.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
typedef std::vector<int32_t> Ints;

static_assert(kPgResGuides == 0x800000, "guides resource tag");
static_assert(kGuideColor == 0x004040, "guide colour");
const uint32_t kGuideDib = 0x404000;   // the colour 0x004040 as the DIB holds it

// The block as it is stored, written out byte by byte.
Bytes stored(const Ints& xs, const Ints& ys)
{
    const int32_t n = static_cast<int32_t>(xs.size() + ys.size());
    Bytes b(static_cast<size_t>(38 + 4 * n), 0);
    put32(b, 0, 38 + 4 * n);
    put32(b, 6, static_cast<int32_t>(xs.size()));
    put32(b, 10, static_cast<int32_t>(ys.size()));
    size_t at = 34;
    for (const Ints* run : {&xs, &ys})
        for (int32_t v : *run) {
            put32(b, at, v);
            at += 4;
        }
    return b;
}

Bytes firstBytes(GmHandle h, size_t n)
{
    GmLock<uint8_t> p(h);
    return p ? Bytes(p.get(), p.get() + n) : Bytes();
}

Bytes takeBytes(GmHandle h)
{
    Bytes b = firstBytes(h, gmSize(h));
    gmFree(h);
    return b;
}

// The resource's bytes as the page holds them; empty when absent.
Bytes resourceOf(GmHandle page)
{
    GmHandle d = pgGetResDup(page, kPgResGuides);
    Bytes b = firstBytes(d, static_cast<size_t>(pgGetResLen(page, kPgResGuides)));
    gmFree(d);
    return b;
}

GmHandle storeRaw(GmHandle page, const Bytes& b)
{
    return pgSetRes(page, kPgResGuides, b.data(), static_cast<int32_t>(b.size()));
}

// A guide block's bytes up to its length (its block may hold more); empty
// for none.
Bytes blockBytes(GmHandle g)
{
    Bytes b = takeBytes(g);
    return b.size() >= 4 ? Bytes(b.begin(), b.begin() + std::min<size_t>(b.size(), get32(b, 0))) : b;
}

Bytes guidesOf(GmHandle page) { return blockBytes(pgGetGuidesOf(page)); }

GmHandle g_current = nullptr;
GmHandle currentPage(GmHandle) { return g_current; }

class PageGuides : public WarmTest {
protected:
    void SetUp() override
    {
        WarmTest::SetUp();
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(canvas.dc(), 100);
        page = pageWith({});
        GmLock<ObjRec> r(page);
        r->width = r->height = 2400;   // 160 pixels
        r->cx = r->cy = 1200;
    }
    void TearDown() override
    {
        pgFree(page);
        dcExitMapping();
    }
    int countColumn(int x, int y0, int y1) const { return canvas.countInColumn(x, y0, y1, kGuideDib); }
    int countRow(int y, int x0, int x1) const { return canvas.countInRow(y, x0, x1, kGuideDib); }
    DibCanvas canvas{220, 220};
    GmHandle page = nullptr;
    OwnTempFolder temp;
};
}  // namespace

TEST_F(PageGuides, StoredGuidesReadBackAndTravelWithThePageFile)
{
    LeakCheck leaks;
    const Bytes block = stored({720, 1440, 2880}, {500});
    GmHandle h = gmFromBytes(block.data(), static_cast<int32_t>(block.size()));
    page = pgSetGuides(page, h);
    gmFree(h);
    EXPECT_EQ(pgGetResLen(page, kPgResGuides), 54);
    EXPECT_EQ(guidesOf(page), block);
    // The workspace's current page.
    const WsModelHooks hooks = {nullptr, currentPage, nullptr};
    wsSetModelHooks(&hooks);
    g_current = page;
    EXPECT_EQ(blockBytes(pgGetGuides(nullptr)), block);
    wsSetModelHooks(nullptr);
    EXPECT_EQ(pgGetGuides(nullptr), nullptr);
    // Written with the page and read back.
    {
        ScratchDir dir;
        const std::string path = dir.file("page.bin");
        HANDLE f = flCreate(path.c_str(), false);
        ASSERT_GT(qzfWritePage(f, page), 0);
        flClose(f);
        HANDLE r = flOpenReadQuiet(path.c_str());
        int32_t left = static_cast<int32_t>(readBytes(path).size());
        GmHandle back = qzfReadPage(r, &left);
        flClose(r);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(guidesOf(back), block);
        pgFree(back);
    }
    // None removes the resource.
    page = pgSetGuides(page, nullptr);
    EXPECT_EQ(pgGetResLen(page, kPgResGuides), 0);
    EXPECT_EQ(pgGetGuidesOf(page), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PageGuides, BlocksWhoseLengthAndCountsDoNotAddUpGiveNoGuides)
{
    struct Case {
        const char* what;
        Bytes resource;
        size_t accepted;   // bytes read back; 0: no guides
        bool storable;     // the bytes as a block of their own may be stored
    };
    auto with = [](Bytes b, size_t at, int32_t v) {
        put32(b, at, v);
        return b;
    };
    auto cut = [](Bytes b, size_t n) {
        b.resize(n);
        return b;
    };
    Bytes longer = stored({720}, {});
    longer.insert(longer.end(), 6, 0xEE);
    const Case cases[] = {
        {"sound", stored({720}, {500}), 46, true},
        {"empty", stored({}, {}), 38, true},
        {"bytes after the block", longer, 42, true},
        {"length 37", with(stored({}, {}), 0, 37), 0, false},
        // A block's size is a multiple of 4: in one the bytes are padded
        // with zeros, which makes this a whole empty block.
        {"resource cut to 37", cut(stored({}, {}), 37), 0, true},
        {"resource cut short of the length", cut(stored({720, 900}, {}), 42), 0, false},
        {"length past the resource", with(stored({720}, {}), 0, 46), 0, false},
        {"vertical count -1", with(stored({720}, {}), 6, -1), 0, false},
        {"horizontal count -5", with(stored({}, {500}), 10, -5), 0, false},
        {"one guide too many", with(stored({720}, {}), 10, 1), 0, false},
        {"counts that overflow", with(with(stored({720}, {}), 6, 0x40000000), 10, 0x40000000), 0, false},
        {"length 0x7FFFFFFF", with(stored({720}, {}), 0, 0x7FFFFFFF), 0, false},
        {"four bytes", cut(stored({}, {}), 4), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle p = pageWith({});
        p = storeRaw(p, c.resource);
        ASSERT_EQ(resourceOf(p), c.resource);
        const Bytes before = resourceOf(p);
        const Bytes back = guidesOf(p);
        EXPECT_EQ(back.size(), c.accepted);
        if (c.accepted) EXPECT_EQ(back, Bytes(c.resource.begin(), c.resource.begin() + c.accepted));
        canvas.clear();
        EXPECT_EQ(pgDrawGuides(canvas.dc(), p), c.accepted > 38);
        if (!c.accepted) EXPECT_EQ(canvas.countSet(), 0);
        // Nothing read changes what the page holds; a damaged block given
        // to be stored is refused and the stored one stays.
        EXPECT_EQ(resourceOf(p), before);
        GmHandle given = gmFromBytes(c.resource.data(), static_cast<int32_t>(c.resource.size()));
        p = pgSetGuides(p, given);
        gmFree(given);
        if (c.storable)
            EXPECT_FALSE(guidesOf(p).empty());
        else
            EXPECT_EQ(resourceOf(p), before);
        EXPECT_TRUE(boxes.boxes().empty());
        // Guides stored anew replace a damaged block.
        GmHandle fresh = gmFromBytes(stored({100}, {}).data(), 42);
        p = pgSetGuides(p, fresh);
        gmFree(fresh);
        EXPECT_EQ(guidesOf(p), stored({100}, {}));
        pgFree(p);
        EXPECT_EQ(leaks.delta(), 0);
    }
}

TEST_F(PageGuides, DamagedGuideResourcesAreReadWithinTheirBytes)
{
    const Bytes whole = stored({720, 1440, 2880}, {500, 9000});
    const int32_t values[] = {0, 1, 2, 3, 4, 5, 37, 38, 42, 58, 62, 0x7FFF, 0x7FFFFFFF, -1, -4, 0x40000000};
    const size_t fields[] = {0, 6, 10};
    int accepted = 0, refused = 0;
    for (uint32_t seed : {1u, 59u, 2024u}) {
        Rng rng(seed);
        for (int copy = 0; copy < 300; ++copy) {
            Bytes b = whole;
            for (int k = 1 + static_cast<int>(rng.below(3)); k > 0; --k) {
                const int32_t value = values[rng.below(sizeof values / sizeof values[0])];
                // Mostly the length and the counts, sometimes anywhere.
                const size_t at = rng.below(4) ? fields[rng.below(3)] : rng.below(static_cast<uint32_t>(b.size()));
                damagePlain(b, at, value, rng.below(4), rng);
            }
            if (rng.below(4) == 0) b.resize(1 + rng.below(static_cast<uint32_t>(b.size())));
            if (rng.below(8) == 0) b.insert(b.end(), 1 + rng.below(8), 0x5A);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " copy " << copy << ": " << hexOf(b));
            LeakCheck leaks;
            GmHandle p = storeRaw(pageWith({}), b);
            ASSERT_EQ(resourceOf(p), b);
            // The same answer with a fault right behind the bytes.
            GuardedBytes guarded;
            const unsigned char* g = guarded.place(b);
            const int32_t length = gbLength(g, static_cast<int64_t>(b.size()));
            canvas.clear();
            gbDraw(canvas.dc(), g, static_cast<int64_t>(b.size()), PageRect{0, 0, 2400, 2400}, kGuideColor);
            const Bytes back = guidesOf(p);
            EXPECT_EQ(back.size(), static_cast<size_t>(length));
            if (length) {
                ++accepted;
                EXPECT_LE(static_cast<size_t>(length), b.size());
                EXPECT_EQ(back, Bytes(b.begin(), b.begin() + length));
                EXPECT_GE(get32(back, 6), 0);
                EXPECT_GE(get32(back, 10), 0);
            } else {
                ++refused;
            }
            pgDrawGuides(canvas.dc(), p);
            EXPECT_EQ(resourceOf(p), b);
            pgFree(p);
            EXPECT_EQ(leaks.delta(), 0);
        }
    }
    // The damages reach both outcomes.
    EXPECT_GT(accepted, 50);
    EXPECT_GT(refused, 300);
}

TEST_F(PageGuides, DrawnDottedInTheGuideColourFromEdgeToEdgeOfThePage)
{
    GmHandle h = gmFromBytes(stored({1500}, {600}).data(), 46);   // 100 and 40 pixels
    page = pgSetGuides(page, h);
    gmFree(h);
    EXPECT_TRUE(pgDrawGuides(canvas.dc(), page));
    const int column = countColumn(100, 0, 159), row = countRow(40, 0, 159);
    EXPECT_GT(column, 40);
    EXPECT_LT(column, 130);   // dotted, not solid
    EXPECT_GT(row, 40);
    EXPECT_LT(row, 130);
    // The page ends at 160 pixels.
    EXPECT_EQ(countColumn(100, 161, 219), 0);
    EXPECT_EQ(countRow(40, 161, 219), 0);
    EXPECT_EQ(countColumn(110, 0, 39) + countColumn(110, 41, 219), 0);
    // Without guides nothing is drawn.
    canvas.clear();
    page = pgSetGuides(page, nullptr);
    EXPECT_FALSE(pgDrawGuides(canvas.dc(), page));
    GmHandle empty = gmFromBytes(stored({}, {}).data(), 38);
    page = pgSetGuides(page, empty);
    gmFree(empty);
    EXPECT_FALSE(pgDrawGuides(canvas.dc(), page));
    EXPECT_FALSE(pgDrawGuides(nullptr, page));
    EXPECT_EQ(canvas.countSet(), 0);
}
