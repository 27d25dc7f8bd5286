// Design guide blocks: a new block, adding (sorted, once per position),
// snapping within half the tolerance, deleting by index and by position,
// moving, memory running out, damaged blocks, and the dotted lines drawn on
// a 32-bpp DIB at 100 % (15 twips a pixel).
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "editing/guide.h"
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"

namespace {
typedef std::vector<int32_t> Ints;
typedef std::vector<unsigned char> GuideBytes;

// The block as it is stored, written out byte by byte here rather than by
// the operations under test.
GuideBytes stored(const Ints& xs, const Ints& ys)
{
    const int32_t n = static_cast<int32_t>(xs.size() + ys.size());
    // The bytes not written below stay zero, so comparing a block with this one also demands zeros
    // there. Two guides give 38 + 8 = 46 bytes.
    GuideBytes b(static_cast<size_t>(38 + 4 * n), 0);
    // Copies with memcpy because the counts sit at offsets 6 and 10, which are not multiples of
    // four.
    auto put = [&](size_t at, int32_t v) { memcpy(&b[at], &v, 4); };
    put(0, 38 + 4 * n);
    put(6, static_cast<int32_t>(xs.size()));
    put(10, static_cast<int32_t>(ys.size()));
    // Positions start at 34, inside the 38 bytes of an empty block, with the vertical run first.
    // The last four bytes of a block therefore stay zero: with one guide, 34 to 37 hold it and 38
    // to 41 are zero.
    size_t at = 34;
    for (const Ints* run : {&xs, &ys})
        for (int32_t v : *run) {
            put(at, v);
            at += 4;
        }
    return b;
}

// Builds the block from raw bytes, so a test of deleting or moving does not depend on guideAdd.
// The caller frees the handle.
GmHandle blockOf(const Ints& xs, const Ints& ys)
{
    const GuideBytes b = stored(xs, ys);
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}

// The block's bytes up to its length (its handle may hold more).
GuideBytes guideBytesOf(GmHandle h)
{
    GmLock<unsigned char> p(h);
    if (!p) return GuideBytes();
    int32_t length;
    memcpy(&length, p.get(), 4);
    // A length that is negative or past the block cannot bound the copy, so the whole block is
    // returned and the read stays inside it.
    if (length < 0 || static_cast<uint32_t>(length) > gmSize(h)) return GuideBytes(p.get(), p.get() + gmSize(h));
    return GuideBytes(p.get(), p.get() + length);
}

// Reads through guideCount and guideAt, where guideBytesOf looks at the raw bytes; the moving test
// checks the same result both ways.
Ints positions(GmHandle h, int dir)
{
    GmLock<GuideBlock> b(h);
    Ints out;
    for (int i = 0; i < guideCount(b.get(), dir); ++i) out.push_back(guideAt(b.get(), i, dir));
    return out;
}
}  // namespace

TEST(GuideBlock, ANewBlockIs38BytesWithoutGuides)
{
    LeakCheck leaks;
    GmHandle h = guideNew();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(guideBytesOf(h), stored({}, {}));
    EXPECT_EQ(guideBytesOf(h).size(), 38u);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GuideBlock, AddingKeepsEachDirectionSortedAndAddsAPositionOnce)
{
    struct Case {
        Ints xs, ys;
        int32_t pos;
        int dir;
        Ints wantXs, wantYs;
        int added;
        // 38 bytes and four for each guide of both directions: three guides make 50, one makes 42.
        size_t length;
    } cases[] = {
        {{720, 2880}, {}, 1440, kGuideVert, {720, 1440, 2880}, {}, 1, 50},
        {{720, 1440, 2880}, {}, 1440, kGuideVert, {720, 1440, 2880}, {}, 0, 50},
        {{720}, {500}, 100, kGuideHorz, {720}, {100, 500}, 1, 50},
        {{720}, {500}, 9000, kGuideVert, {720, 9000}, {500}, 1, 50},
        // The same position in the other direction is another guide.
        {{720}, {500}, 720, kGuideHorz, {720}, {500, 720}, 1, 50},
        // Any direction but 1 means the horizontal guides.
        {{}, {}, -300, 7, {}, {-300}, 1, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "add " << c.pos << " dir " << c.dir);
        GmHandle h = blockOf(c.xs, c.ys);
        // Starts at a value guideAdd does not report, so the check fails if the call leaves it
        // unwritten.
        int added = -1;
        // The same handle comes back whether or not a guide was added; only the last argument
        // tells the two apart.
        EXPECT_EQ(guideAdd(h, c.pos, c.dir, &added), h);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(guideBytesOf(h), stored(c.wantXs, c.wantYs));
        EXPECT_EQ(guideBytesOf(h).size(), c.length);
        gmFree(h);
    }
}

TEST(GuideBlock, AddingWithoutABlockMakesOneAndTheSamePositionTwiceAddsOne)
{
    LeakCheck leaks;
    int added = 0;
    GmHandle h = guideAdd(nullptr, 1440, kGuideVert, &added);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(added, 1);
    // The flag still holds 1 from the first call, so this call has to set it back to 0 itself.
    EXPECT_EQ(guideAdd(h, 1440, kGuideVert, &added), h);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(guideBytesOf(h), stored({1440}, {}));
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// The first guide in order wins, not the nearest. With tolerance 40 the reach is 20: 1020 is 20
// from 1000 and snaps there although 1010 is closer, while 1021 is 21 away and falls to 1010.
TEST(GuideBlock, SnapsToTheFirstGuideWithinHalfTheTolerance)
{
    // Both directions hold the same positions, so one table serves the X and the Y calls.
    GmHandle h = blockOf({1000, 1010}, {1000, 1010});
    struct Case {
        int32_t value, tol;
        int index;
        int32_t snapped;
    } cases[] = {
        {1005, 40, 0, 1000}, {1020, 40, 0, 1000}, {1021, 40, 1, 1010}, {1030, 40, 1, 1010},
        {1031, 40, -1, 1031}, {980, 40, 0, 1000}, {979, 40, -1, 979},
        {1021, 41, 1, 1010},   // half of 41 is 20
        {1010, 1, 1, 1010},    // half of 1 is 0: exact positions only
        {1011, 1, -1, 1011},
        {1000, -4, -1, 1000},  // a negative tolerance reaches nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " within " << c.tol);
        int32_t x = c.value, y = c.value;
        GmLock<GuideBlock> b(h);
        EXPECT_EQ(guideSnapX(b.get(), &x, c.tol), c.index);
        EXPECT_EQ(x, c.snapped);
        EXPECT_EQ(guideSnapY(b.get(), &y, c.tol), c.index);
        EXPECT_EQ(y, c.snapped);
        // The calls above may have snapped both values, so they are put back before the handle
        // versions run. Those run while b still holds its lock on the same block.
        x = y = c.value;
        EXPECT_EQ(guideSnapXH(h, &x, c.tol), c.index);
        EXPECT_EQ(x, c.snapped);
        EXPECT_EQ(guideSnapYH(h, &y, c.tol), c.index);
        EXPECT_EQ(y, c.snapped);
    }
    // Without a block the answer is -1 and the value keeps its 1005.
    int32_t v = 1005;
    EXPECT_EQ(guideSnapXH(nullptr, &v, 40), -1);
    EXPECT_EQ(guideSnapYH(nullptr, &v, 40), -1);
    EXPECT_EQ(v, 1005);
    gmFree(h);
}

TEST(GuideBlock, DeletingTheOnlyHorizontalGuideLeavesASoundBlock)
{
    GmHandle h = blockOf({720}, {500});
    {
        GmLock<GuideBlock> b(h);
        EXPECT_TRUE(guideDeleteAt(b.get(), 0, kGuideHorz));
        EXPECT_EQ(b->nh, 0);
        EXPECT_EQ(guideCount(b.get(), kGuideVert), 1);
    }
    // The deleted guide's four bytes must leave the length, 46 to 42, and the last four bytes of
    // the shorter block must be zero again.
    EXPECT_EQ(guideBytesOf(h), stored({720}, {}));
    EXPECT_TRUE(gbIsSound(guideBytesOf(h).data(), 42));
    gmFree(h);
}

// Valid indexes run from 0 to the count less one in the given direction: 3 is just past the three
// vertical guides, and 1 just past the single horizontal one.
TEST(GuideBlock, DeletingByIndexAndByPosition)
{
    struct Case {
        int index;
        int dir;
        bool done;
        Ints wantXs, wantYs;
    } byIndex[] = {
        {0, kGuideVert, true, {1440, 2880}, {500}},
        {2, kGuideVert, true, {720, 1440}, {500}},
        {-1, kGuideVert, false, {720, 1440, 2880}, {500}},
        {3, kGuideVert, false, {720, 1440, 2880}, {500}},
        {1, kGuideHorz, false, {720, 1440, 2880}, {500}},
    };
    for (const Case& c : byIndex) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " dir " << c.dir);
        GmHandle h = blockOf({720, 1440, 2880}, {500});
        {
            GmLock<GuideBlock> b(h);
            EXPECT_EQ(guideDeleteAt(b.get(), c.index, c.dir), c.done);
        }
        EXPECT_EQ(guideBytesOf(h), stored(c.wantXs, c.wantYs));
        gmFree(h);
    }
    GmHandle h = blockOf({720, 1440, 2880}, {500});
    // Deleting by position wants an exact match in the given direction. 1441 misses 1440 by one
    // unit, and 500 exists only among the horizontal guides.
    EXPECT_FALSE(guideDelete(h, 1441, kGuideVert));
    EXPECT_FALSE(guideDelete(h, 500, kGuideVert));
    EXPECT_TRUE(guideDelete(h, 1440, kGuideVert));
    EXPECT_TRUE(guideDelete(h, 500, kGuideHorz));
    EXPECT_EQ(guideBytesOf(h), stored({720, 2880}, {}));
    EXPECT_FALSE(guideDelete(nullptr, 720, kGuideVert));
    gmFree(h);
}

TEST(GuideBlock, MovingSortsAgainAndItsOwnPlaceIsNoMove)
{
    GmHandle h = blockOf({720, 1440, 2880}, {500, 900});
    {
        GmLock<GuideBlock> b(h);
        // False covers both a move to the guide's present position and an index out of range, and
        // the block is unchanged in either case.
        EXPECT_FALSE(guideMove(b.get(), 1, 1440, kGuideVert));
        EXPECT_FALSE(guideMove(b.get(), -1, 100, kGuideVert));
        EXPECT_FALSE(guideMove(b.get(), 2, 100, kGuideHorz));
        // Index 0 is 720; at 5000 it becomes the last of its run, so indexes taken before a move
        // may name other guides afterwards.
        EXPECT_TRUE(guideMove(b.get(), 0, 5000, kGuideVert));
        EXPECT_TRUE(guideMove(b.get(), 1, 100, kGuideHorz));
        // An index out of range reads as 0, which a guide at position 0 would give too, so callers
        // need guideCount to tell them apart.
        EXPECT_EQ(guideAt(b.get(), 5, kGuideVert), 0);
        EXPECT_EQ(guideAt(b.get(), -1, kGuideHorz), 0);
    }
    EXPECT_EQ(positions(h, kGuideVert), (Ints{1440, 2880, 5000}));
    EXPECT_EQ(positions(h, kGuideHorz), (Ints{100, 500}));
    EXPECT_EQ(guideBytesOf(h), stored({1440, 2880, 5000}, {100, 500}));
    gmFree(h);
}

TEST(GuideBlock, NoMemoryForTheGrowthLeavesTheBlockAsItWas)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    GmHandle h = blockOf({720, 2880}, {});   // 46 bytes in a block of 48
    int added = -1;
    // The next allocation fails. Adding a third guide needs 50 bytes, more than the 48 at hand, so
    // the block has to grow.
    gmFailAfter(1);
    // Null means only that the growth failed. The old handle is still good and still the caller's
    // to free, so the result must not overwrite the only copy of it.
    EXPECT_EQ(guideAdd(h, 1440, kGuideVert, &added), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(guideBytesOf(h), stored({720, 2880}, {}));
    gmFree(h);
    // Without a block: the new one, or its growth, fails; nothing is left.
    for (int n = 1; n <= 2; ++n) {
        // 1 fails the making of the block, 2 lets that pass and fails the growth; the half-made
        // block must then be freed inside guideAdd, which the leak check below confirms.
        gmFailAfter(n);
        GmHandle made = guideAdd(nullptr, 1440, kGuideVert, &added);
        gmFailAfter(0);
        EXPECT_EQ(made, nullptr) << n;
        gmFree(made);
    }
    EXPECT_EQ(leaks.delta(), 0);
    EXPECT_GE(boxes.count(), 1u);
}

TEST(GuideBlock, ADamagedBlockIsLeftAlone)
{
    // Counts that do not fit the length: -1 vertical guides; three guides
    // in a 38-byte block; a length past the block.
    GuideBytes bad[3] = {stored({720}, {}), stored({}, {}), stored({720}, {})};
    const int32_t minusOne = -1, three = 3, beyond = 4000;
    // Offsets 6, 10 and 0 are the vertical count, the horizontal count and the length, as laid out
    // in stored().
    memcpy(&bad[0][6], &minusOne, 4);
    memcpy(&bad[1][10], &three, 4);
    memcpy(&bad[2][0], &beyond, 4);
    for (const GuideBytes& b : bad) {
        GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        int added = -1;
        int32_t x = 720;
        // Damage returns the handle itself with nothing added, unlike lack of memory, which
        // returns null.
        EXPECT_EQ(guideAdd(h, 1440, kGuideVert, &added), h);
        EXPECT_EQ(added, 0);
        EXPECT_EQ(guideSnapXH(h, &x, 40), -1);
        EXPECT_FALSE(guideDelete(h, 720, kGuideVert));
        DibCanvas canvas(20, 20);
        const PageRect r = {0, 0, 300, 300};
        EXPECT_FALSE(guideDraw(canvas.dc(), h, &r, kGuideColor));
        {
            GmLock<unsigned char> p(h);
            // Compares as many bytes as went in instead of using guideBytesOf, since the length
            // field may itself be the damaged part.
            EXPECT_EQ(GuideBytes(p.get(), p.get() + b.size()), b);
        }
        gmFree(h);
    }
}

namespace {
// A COLORREF has red in its low byte and a 32-bpp DIB pixel has blue there, so red 0x40, green
// 0x40, blue 0 reads with its ends swapped.
const uint32_t kGuideDib = 0x404000;   // the colour 0x004040 as the DIB holds it

struct GuideDrawing : testing::Test {
    DibCanvas canvas{200, 200};
    void SetUp() override
    {
        // Scroll origin and mapping are set without a device context, so they are shared state:
        // they are reset before the zoom is applied, and TearDown ends the mapping.
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(canvas.dc(), 100);
    }
    void TearDown() override { dcExitMapping(); }
    int countColumn(int x, int y0, int y1) const { return canvas.countInColumn(x, y0, y1, kGuideDib); }
    int countRow(int y, int x0, int x1) const { return canvas.countInRow(y, x0, x1, kGuideDib); }
};
}  // namespace

TEST_F(GuideDrawing, DottedLinesAcrossTheRectangleAtEachGuide)
{
    GmHandle h = blockOf({1500}, {600});   // 100 and 40 pixels
    const PageRect r = {0, 0, 2400, 2400};  // 160 pixels
    EXPECT_TRUE(guideDraw(canvas.dc(), h, &r, kGuideColor));
    const int column = countColumn(100, 0, 159), row = countRow(40, 0, 159);
    EXPECT_GT(column, 40);
    EXPECT_LT(column, 130);   // dotted, not solid
    EXPECT_GT(row, 40);
    EXPECT_LT(row, 130);
    // Only across the rectangle, and nowhere but on the two lines.
    EXPECT_EQ(countColumn(100, 161, 199), 0);
    EXPECT_EQ(countRow(40, 161, 199), 0);
    // The crossing at (100, 40) is in both counts and is taken off once if a dot fell on it. A
    // stray dot elsewhere, even at pixel 160, would make the total too large.
    EXPECT_EQ(canvas.countSet(), column + row - (canvas.at(100, 40) == kGuideDib ? 1 : 0));
    gmFree(h);
}

// An empty block, no block and no rectangle all return false and leave the canvas untouched.
TEST_F(GuideDrawing, AnEmptyBlockOrNoneDrawsNothing)
{
    GmHandle h = guideNew();
    const PageRect r = {0, 0, 2400, 2400};
    EXPECT_FALSE(guideDraw(canvas.dc(), h, &r, kGuideColor));
    EXPECT_FALSE(guideDraw(canvas.dc(), nullptr, &r, kGuideColor));
    EXPECT_FALSE(guideDraw(canvas.dc(), h, nullptr, kGuideColor));
    EXPECT_EQ(canvas.countSet(), 0);
    gmFree(h);
}
