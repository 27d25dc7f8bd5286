// Brush line records: segments appended, deleted, copied, moved and grown,
// the rectangle, rotation, scaling and mirrors, curve fitting, drawing on a
// memory DC, and the soundness check the page-file reader applies.
#include <gtest/gtest.h>
#include <vector>
#include "graphics/grbrush.h"
#include "graphics/grprofile.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {

// Exercises brush line objects through small helpers: newBrush makes an empty record of type 26,
// stroke builds a loose segment, append hands one to the object and frees it, and segPts and
// segWidth read the results back. A record grows by whole segments behind a 12-byte type-data head
// that holds its size, the segment count and the current index, with -1 for no current segment.
// Strokes go in with page points but are stored relative to the object's centre, so the tests
// check centre, extent and points together. Curve fitting and the soundness check work on plain
// arrays and need no object.
GmHandle newBrush()
{
    GmHandle h = newObj(26, 12);
    GmLock<ObjRec> r(h);
    obDataSetI32(r.get(), 0, 12);
    obDataSetI32(r.get(), 4, 0);
    obDataSetI32(r.get(), 8, -1);
    return h;
}

GmHandle stroke(const std::vector<PagePoint>& pts, int32_t width = 40, int32_t kind = 0,
                COLORREF colour = 0x0000FF)
{
    GmHandle s = blnNewSegment(colour, width, kind, 17);
    // The same handle must come back, since s is what the helper returns and what its callers
    // free.
    EXPECT_EQ(s, blnSetSegPoints(s, pts.data(), static_cast<int32_t>(pts.size())));
    return s;
}

// The object takes its own copy of the stroke, so the loose segment stays with the caller and is
// freed here; the tests read the points back after that.
void append(GmHandle h, const std::vector<PagePoint>& pts, int32_t width = 40)
{
    GmHandle s = stroke(pts, width);
    EXPECT_EQ(h, blnAppendSegment(h, s));
    gmFree(s);
}

// Gives the points as stored, relative to the centre. The segment pointer leads into the locked
// object, so the points are copied out before gmUnlock(h). A null pointer is taken to mean that no
// lock is held, and gives an empty vector.
std::vector<PagePoint> segPts(GmHandle h, int32_t i)
{
    BrushLineSegment* s = blnLockSegment(h, i);
    if (!s) return {};
    PagePoint* p = blnSegPoints(s);
    std::vector<PagePoint> v(p, p + s->pointCount);
    gmUnlock(h);
    return v;
}

int32_t segWidth(GmHandle h, int32_t i)
{
    BrushLineSegment* s = blnLockSegment(h, i);
    // Scaling keeps widths at 1 or more, which leaves -1 free to mean that there is no such
    // segment.
    if (!s) return -1;
    int32_t w = s->width;
    gmUnlock(h);
    return w;
}

// One cubic curve: two ends with two control points between them. It lies flat, with its middle at
// (150, 0).
const std::vector<PagePoint> kLine = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};

struct Brush : GrDraw {};

TEST_F(Brush, NoSegmentsGiveAnEmptyRectangleAtTheOrigin)
{
    GmHandle h = newBrush();
    {
        // Stale values are planted first, so the zeros checked below must come from blnCalcRect
        // and not from a fresh record.
        GmLock<ObjRec> r(h);
        r->cx = 500;
        r->cy = 700;
        r->width = 90;
    }
    PageRect out;
    blnCalcRect(&out, h);
    EXPECT_EQ(PageRect({0, 0, 0, 0}), out);
    ObjRec r = header(h);
    EXPECT_EQ(0, r.cx);
    EXPECT_EQ(0, r.cy);
    EXPECT_EQ(0, r.width);
    EXPECT_EQ(0, r.height);
    {
        GmLock<ObjRec> g(h);
        // 98 bytes is a record with only the 12-byte type-data head, 86 bytes coming before it.
        // The lengths expected in later tests add their segments to this.
        EXPECT_EQ(98, blnCalcSize(g.get()));
    }
    gmFree(h);
}

TEST_F(Brush, AppendingCentresTheObjectOnItsStrokes)
{
    GmHandle h = newBrush();
    append(h, kLine);
    ObjRec r = header(h);
    // A segment head of 58 bytes and four points of 8 bytes make a 90-byte segment.
    EXPECT_EQ(98 + 58 + 32, r.length);
    EXPECT_EQ(150, r.cx);
    EXPECT_EQ(0, r.cy);
    // The extent takes in the pen: 300 between the ends plus the width of 40 gives 340, and the
    // flat direction is 0 + 40.
    EXPECT_EQ(340, r.width);
    EXPECT_EQ(40, r.height);
    EXPECT_EQ((std::vector<PagePoint>{{-150, 0}, {-50, 0}, {50, 0}, {150, 0}}), segPts(h, 0));
    // A later stroke comes in page points and is made centre-relative.
    append(h, {{0, 400}, {100, 400}, {200, 400}, {300, 400}});
    r = header(h);
    EXPECT_EQ(2, blnSegCount(h));
    EXPECT_EQ(150, r.cx);
    // The strokes now span y 0 to 400, so the centre moves from 0 to 200. The first stroke's
    // stored points must drop by 200 in turn, or it would shift on the page.
    EXPECT_EQ(200, r.cy);
    EXPECT_EQ(440, r.height);
    EXPECT_EQ((std::vector<PagePoint>{{-150, -200}, {-50, -200}, {50, -200}, {150, -200}}), segPts(h, 0));
    EXPECT_EQ((std::vector<PagePoint>{{-150, 200}, {-50, 200}, {50, 200}, {150, 200}}), segPts(h, 1));
    {
        GmLock<ObjRec> g(h);
        // The size field counts its own head as well: 12 + 2 * 90 = 192.
        EXPECT_EQ(12 + 2 * 90, obDataI32(g.get(), 0));
    }
    gmFree(h);
}

TEST_F(Brush, RotationsOfWholeTurnsLeaveThePoints)
{
    // Angles are in tenths of a degree, so 3600 is one full turn.
    for (int16_t angle : {0, 3600, -3600}) {
        GmHandle h = newBrush();
        append(h, {{0, 0}, {100, 50}, {200, -50}, {300, 0}});
        std::vector<PagePoint> before = segPts(h, 0);
        blnRotate(h, PagePoint{1000, 1000}, angle);
        EXPECT_EQ(before, segPts(h, 0)) << angle;
        EXPECT_EQ(0, header(h).rotation);
        gmFree(h);
    }
}

TEST_F(Brush, AQuarterTurnTurnsThePointsCounterClockwise)
{
    GmHandle h = newBrush();
    append(h, kLine);
    // The pivot is the object's own centre, so the centre stays put while width and height change
    // places. The left end goes from (-150, 0) to (0, 150).
    blnRotate(h, PagePoint{150, 0}, 900);
    ObjRec r = header(h);
    EXPECT_EQ(150, r.cx);
    EXPECT_EQ(0, r.cy);
    EXPECT_EQ(40, r.width);
    EXPECT_EQ(340, r.height);
    // Counter-clockwise on the y-down page: the right end goes up.
    EXPECT_EQ((std::vector<PagePoint>{{0, 150}, {0, 50}, {0, -50}, {0, -150}}), segPts(h, 0));
    gmFree(h);
}

TEST_F(Brush, ScalingKeepsWidthsPositive)
{
    // blnScale fits the object, 340 by 40 here, to a target rectangle that may run backwards. Left
    // 320 and right -20 give a factor of -1 across, so the first x goes from -150 to 150 while the
    // width stays 40. A target of 680 by 80 doubles both. One of 1 by 1 draws the points into the
    // centre, yet the width ends at 1 and not at 0.
    struct Case {
        PageRect to;
        int32_t width;
        PagePoint first;
    } cases[] = {
        {{320, -20, -20, 20}, 40, {150, 0}},     // mirrored left-right
        {{-20, -40, 660, 40}, 80, {-300, 0}},    // twice as wide and high
        {{0, 0, 1, 1}, 1, {0, 0}},               // nearly nothing
    };
    for (const Case& c : cases) {
        GmHandle h = newBrush();
        append(h, kLine);
        blnScale(h, &c.to);
        EXPECT_EQ(c.width, segWidth(h, 0)) << c.to;
        EXPECT_EQ(c.first, segPts(h, 0)[0]) << c.to;
        gmFree(h);
    }
}

TEST_F(Brush, MirrorsCoverEverySegmentAlsoWithOneCurrent)
{
    GmHandle h = newBrush();
    append(h, {{0, 0}, {100, 0}, {200, 100}, {300, 100}});
    append(h, {{0, 200}, {100, 200}, {200, 300}, {300, 300}});
    // A current segment narrows some calls, such as blnSetColour, to one stroke. Mirroring must
    // not be narrowed, or the strokes would come apart.
    blnSetCurSeg(h, 0);
    std::vector<PagePoint> a = segPts(h, 0), b = segPts(h, 1);
    blnMirrorX(h);
    for (size_t i = 0; i < a.size(); ++i) {
        // With points relative to the centre, a mirror is only a change of sign.
        EXPECT_EQ(PagePoint({-a[i].x, a[i].y}), segPts(h, 0)[i]);
        EXPECT_EQ(PagePoint({-b[i].x, b[i].y}), segPts(h, 1)[i]);
    }
    blnMirrorY(h);
    // Both mirrors have run by now, so x and y have each changed sign once.
    EXPECT_EQ(PagePoint({-b[3].x, -b[3].y}), segPts(h, 1)[3]);
    gmFree(h);
}

TEST_F(Brush, DeletingCopyingAndColours)
{
    GmHandle h = newBrush();
    append(h, kLine);
    append(h, {{0, 400}, {300, 400}, {300, 400}, {600, 400}});
    // Indexes 2 and -1 lie outside the two segments, so neither call may delete anything.
    blnDeleteSegment(h, 2);
    blnDeleteSegment(h, -1);
    EXPECT_EQ(2, blnSegCount(h));
    EXPECT_EQ(nullptr, blnCopyCurSeg(h));
    // The copy is a block of its own, which the caller has to free.
    GmHandle c = blnCopySegment(h, 1);
    ASSERT_NE(nullptr, c);
    {
        GmLock<BrushLineSegment> g(c);
        EXPECT_EQ(90, g->size);
    }
    gmFree(c);
    // stroke made the segment in 0x0000FF, so setting that again changes nothing and reports
    // false; a new colour reports true.
    EXPECT_FALSE(blnSetSegColour(h, 0, 0x0000FF));
    EXPECT_TRUE(blnSetSegColour(h, 0, 0x00FF00));
    // Where the colour lands depends on the current segment: with none it reaches the object's
    // fillColor, with segment 1 current it reaches that stroke.
    blnSetColour(h, 0x123456);
    EXPECT_EQ(0x123456, header(h).fillColor);
    blnSetCurSeg(h, 1);
    blnSetColour(h, 0x00AA00);
    {
        BrushLineSegment* s = blnLockSegment(h, 1);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(0x00AA00, s->colour);
        gmUnlock(h);
    }
    blnDeleteSegment(h, 0);
    ObjRec r = header(h);
    EXPECT_EQ(1, blnSegCount(h));
    EXPECT_EQ(98 + 90, r.length);
    // The stroke that is left runs from x 0 to 600 at y 400, so the centre moves from (300, 200)
    // to (300, 400).
    EXPECT_EQ(300, r.cx);
    EXPECT_EQ(400, r.cy);
    gmFree(h);
}

TEST_F(Brush, MovingAndGrowingTheCurrentSegment)
{
    GmHandle h = newBrush();
    append(h, {{0, 0}, {100, 100}, {200, 100}, {300, 200}});
    blnMoveCurSeg(h, 50, 0);   // none current: nothing
    EXPECT_EQ(150, header(h).cx);
    blnSetCurSeg(h, 0);
    blnMoveCurSeg(h, 50, 30);
    EXPECT_EQ(200, header(h).cx);
    EXPECT_EQ(130, header(h).cy);
    blnGrowCurSeg(h, 150, 100);
    // The amounts count on both sides: 300 + 2 * 150 = 600 and 200 + 2 * 100 = 400, each with the
    // pen width of 40 added.
    EXPECT_EQ(600 + 40, header(h).width);
    EXPECT_EQ(400 + 40, header(h).height);
    // 300 would be 600 - 2 * 400 = -200 across, so the call is dropped as a whole.
    blnGrowCurSeg(h, -400, 0);   // would be empty: nothing
    EXPECT_EQ(640, header(h).width);
    gmFree(h);
}

TEST(BrushFit, TwoPointsGiveAStraightCurveWithThirds)
{
    PagePoint in[] = {{0, 0}, {300, 600}};
    int32_t n = 0;
    GmHandle out = blnFitCurve(in, 2, &n, 36);
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(4, n);
    GmLock<PagePoint> p(out);
    EXPECT_EQ(PagePoint({0, 0}), p.get()[0]);
    // A straight cubic has its control points at one third and two thirds of the way, here of 300
    // by 600.
    EXPECT_EQ(PagePoint({100, 200}), p.get()[1]);
    EXPECT_EQ(PagePoint({200, 400}), p.get()[2]);
    EXPECT_EQ(PagePoint({300, 600}), p.get()[3]);
    gmFree(out);
    // One point makes no curve: the result is null, and the count is set to 0 over the 4 left by
    // the call before.
    EXPECT_EQ(nullptr, blnFitCurve(in, 1, &n, 36));
    EXPECT_EQ(0, n);
}

TEST(BrushFit, AStraightRowOfPointsIsOneCurve)
{
    std::vector<PagePoint> in;
    for (int i = 0; i <= 30; ++i) in.push_back({10 * i, 0});
    int32_t n = 0;
    // Points that lie exactly on a line give no reason to split, so 31 of them come down to the
    // two ends and the control points at the thirds.
    GmHandle out = blnFitCurve(in.data(), 31, &n, 36);
    ASSERT_EQ(4, n);
    GmLock<PagePoint> p(out);
    EXPECT_EQ(PagePoint({0, 0}), p.get()[0]);
    EXPECT_EQ(PagePoint({100, 0}), p.get()[1]);
    EXPECT_EQ(PagePoint({200, 0}), p.get()[2]);
    EXPECT_EQ(PagePoint({300, 0}), p.get()[3]);
    gmFree(out);
}

TEST(BrushFit, ACornerSplitsIntoCurvesSharingTheirEnds)
{
    std::vector<PagePoint> in;
    for (int i = 0; i <= 10; ++i) in.push_back({100 * i, 0});
    // Starts at 1 because the first loop has already added the corner (1000, 0).
    for (int i = 1; i <= 10; ++i) in.push_back({1000, 100 * i});
    int32_t n = 0;
    GmHandle out = blnFitCurve(in.data(), static_cast<int32_t>(in.size()), &n, 36);
    ASSERT_NE(nullptr, out);
    // Neighbouring curves share an end, so k curves take 3k + 1 points: two or more give at least
    // 7, and the remainder by 3 is 1.
    EXPECT_GE(n, 7);
    EXPECT_EQ(1, n % 3);
    GmLock<PagePoint> p(out);
    EXPECT_EQ(PagePoint({0, 0}), p.get()[0]);
    EXPECT_EQ(PagePoint({1000, 1000}), p.get()[n - 1]);
    gmFree(out);
}

// A stroke across the canvas's middle drawn through the dispatcher; the
// inline profile's factors decide whether a point 6 pixels off the middle
// is covered.
TEST_F(Brush, InlineProfilesDrawWithTheirRecords)
{
    // The stroke is 300 wide. Factor 1.0 leaves 150 on each side of the middle, which takes in the
    // point 90 away; 0.2 makes it 60 wide, 30 on each side, which does not reach it.
    struct Case {
        double factor;
        bool covered;
    } cases[] = {{1.0, true}, {0.2, false}};
    for (const Case& c : cases) {
        // Wiped for each case, or pixels of the wide stroke would still show under the narrow one.
        canvas.clear();
        GmHandle s = blnNewSegment(RGB(0, 0, 255), 300, kBlnInlineProfile, 3);
        WidthProfilePt prof[3] = {{0.0, c.factor, 0}, {0.5, c.factor, 0}, {1.0, c.factor, 0}};
        {
            // Makes room for three samples of 20 bytes behind the head. The code goes on using s,
            // so the block must keep its handle.
            GmHandle grown = gmReAlloc(s, kBlnSegHead + 60);
            ASSERT_EQ(s, grown);
            GmLock<BrushLineSegment> g(s);
            // The sizes are set before the points are, because the points lie behind the profile.
            g->size = kBlnSegHead + 60;
            g->profileBytes = 60;
            memcpy(reinterpret_cast<unsigned char*>(g.get()) + kBlnSegHead, prof, 60);
        }
        PagePoint pts[] = {{300, 1500}, {1100, 1500}, {1900, 1500}, {2700, 1500}};
        ASSERT_EQ(s, blnSetSegPoints(s, pts, 4));
        GmHandle h = newBrush();
        blnAppendSegment(h, s);
        gmFree(s);
        obDraw(dc, h);
        // at gives red in the high byte, unlike a COLORREF, so RGB(0, 0, 255) reads as 0x0000FF.
        EXPECT_EQ(0x0000FFu, at(1500, 1500)) << c.factor;
        EXPECT_EQ(c.covered ? 0x0000FFu : 0xFFFFFFu, at(1500, 1590)) << c.factor;
        EXPECT_EQ(0xFFFFFFu, at(1500, 1800)) << c.factor;
        gmFree(h);
    }
}

TEST_F(Brush, ConstantWidthAndTheCentreLine)
{
    GmHandle s = blnNewSegment(RGB(255, 0, 0), 300, 0, 17);
    PagePoint pts[] = {{300, 1500}, {1100, 1500}, {1900, 1500}, {2700, 1500}};
    blnSetSegPoints(s, pts, 4);
    {
        GmLock<BrushLineSegment> g(s);
        g->flags = kBlnFlagCentreLine;
        g->centreColour = RGB(0, 0, 0);
    }
    GmHandle h = newBrush();
    blnAppendSegment(h, s);
    gmFree(s);
    obDraw(dc, h);
    // The centre line lies over the stroke: black in the middle, while the points 90 to either
    // side still show the stroke's red.
    EXPECT_EQ(0x000000u, at(1500, 1500));
    EXPECT_EQ(0xFF0000u, at(1500, 1590));
    EXPECT_EQ(0xFF0000u, at(600, 1410));
    EXPECT_EQ(0xFFFFFFu, at(1500, 1800));
    gmFree(h);
}

TEST_F(Brush, AllocationFailuresLeaveTheObject)
{
    LeakCheck leaks;
    GmHandle h = newBrush();
    append(h, kLine);
    ObjRec before = header(h);
    {
        MsgRecorder boxes;
        // Built before the failure is armed, so that the append is what runs into it.
        GmHandle s = stroke({{0, 400}, {300, 400}, {300, 400}, {600, 400}});
        gmFailAfter(1);
        EXPECT_EQ(h, blnAppendSegment(h, s));
        gmFailAfter(0);
        gmFree(s);
        EXPECT_EQ(before.length, header(h).length);
        EXPECT_EQ(1, blnSegCount(h));
        gmFailAfter(1);
        EXPECT_EQ(nullptr, blnCopySegment(h, 0));
        gmFailAfter(1);
        int32_t n = 5;
        PagePoint in[] = {{0, 0}, {10, 10}, {20, 0}};
        EXPECT_EQ(nullptr, blnFitCurve(in, 3, &n, 36));
        // The same fit is stopped at a later allocation. It must give null again, and the leak
        // count at the end shows whether the earlier block was freed.
        gmFailAfter(2);
        EXPECT_EQ(nullptr, blnFitCurve(in, 3, &n, 36));
        gmFailAfter(1);
        EXPECT_EQ(nullptr, blnNewSegment(0, 20, 3, 17));
        gmFailAfter(0);
        blnDeleteSegment(h, 0);
        EXPECT_EQ(0, blnSegCount(h));
    }
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// Type data in file layout: the head, then segments of the given sizes.
std::vector<uint8_t> typeData(std::initializer_list<std::vector<int32_t>> segs, int32_t sizeDelta = 0,
                              int32_t countDelta = 0)
{
    std::vector<uint8_t> d(12, 0);
    int32_t count = 0;
    for (const std::vector<int32_t>& s : segs) {
        // s = {size, profile kind, samples, profile bytes, points}
        std::vector<uint8_t> g(static_cast<size_t>(s[0] < 58 ? 58 : s[0]), 0);
        // The buffer holds at least the 58-byte head, even for a claimed size of 0, so these
        // fields have room.
        memcpy(&g[0], &s[0], 4);
        memcpy(&g[30], &s[1], 4);
        memcpy(&g[34], &s[2], 4);
        memcpy(&g[38], &s[3], 4);
        memcpy(&g[42], &s[4], 4);
        if (s[0] >= 58) g.resize(static_cast<size_t>(s[0]));
        d.insert(d.end(), g.begin(), g.end());
        ++count;
    }
    // The deltas make the head disagree with what follows it: a sizeDelta of -1 claims one byte
    // less than is there.
    int32_t size = static_cast<int32_t>(d.size()) + sizeDelta;
    count += countDelta;
    memcpy(&d[0], &size, 4);
    memcpy(&d[4], &count, 4);
    return d;
}

TEST(BrushRead, TypeDataSoundness)
{
    // Head, profile and points must stay within the segment's stated size. Four points fill 58 +
    // 32 and may leave spare bytes, but five would need 40. An inline profile, kind 100, takes 20
    // bytes a sample, so three samples need 60 and not 50.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        bool fits;
    } cases[] = {
        {"empty", typeData({}), true},
        {"two strokes", typeData({{58 + 32, 3, 17, 0, 4}, {58 + 60 + 8, 100, 3, 60, 1}}), true},
        {"spare bytes in a segment", typeData({{58 + 40, 0, 17, 0, 4}}), true},
        {"size field short", typeData({{58 + 32, 3, 17, 0, 4}}, -1), false},
        {"count too high", typeData({{58 + 32, 3, 17, 0, 4}}, 0, 1), false},
        {"count negative", typeData({}, 0, -1), false},
        {"points beyond the segment", typeData({{58 + 32, 3, 17, 0, 5}}), false},
        {"zero-size segment", typeData({{0, 0, 0, 0, 0}}), false},
        {"inline profile not 20 a sample", typeData({{58 + 50, 100, 3, 50, 0}}), false},
        {"negative points", typeData({{58, 3, 17, 0, -1}}), false},
        {"a stroke without points", typeData({{58, 3, 17, 0, 0}}, 0, 0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, blnDataFits(c.data.data(), static_cast<int64_t>(c.data.size()))) << c.what;
    std::vector<uint8_t> more = typeData({{58, 3, 17, 0, 0}});
    // The length passed in must equal the size field, so 4 bytes more is refused; 11 bytes do not
    // even hold the 12-byte head.
    EXPECT_FALSE(blnDataFits(more.data(), static_cast<int64_t>(more.size()) + 4));
    EXPECT_FALSE(blnDataFits(more.data(), 11));
}

}  // namespace
