// Merge Lines and Connect Lines, Convert to Curve, Close End Nodes and
// Connect All Nodes: the point arithmetic of a join without a window, then
// the commands on a real page view in selection mode.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/lncmd.h"
#include "editing/lnconv.h"
#include "editing/lnjoin.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "tests/editing/epnode_util.h"
#include "tests/support/damage.h"

namespace {
// The first two tests check joins on bare point lists: which ends meet, in what order the points
// follow and which kind results. The view tests then put two lines on a page, gather them in a
// chain, run the command and look at the current object, the page's top level, the undo record and
// the boxes shown. Merge moves one line so that the meeting ends become one point, while Connect
// leaves both in place and bridges the gap. A refused join must leave the chain current and its
// members untouched.
typedef std::vector<PagePoint> JoinPts;

// Writes points as "x,y" separated by single blanks, the same form the expected strings have, so a
// failed comparison prints both lists readably.
std::string text(const JoinPts& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i].x) + "," + std::to_string(v[i].y);
    return s;
}

struct LnJoinView : NodeView {
    // a and b gathered in a chain (page order), selected.
    GmHandle chain(GmHandle a, GmHandle b)
    {
        // The multiple selection is emptied first, so objects from an earlier step cannot get into
        // the chain. The members keep their handles, and tests go on reading a and b after the
        // chain is made.
        msClear();
        msToggle(a);
        msToggle(b);
        GmHandle c = msMakeChain(view);
        selSelectObj(view, c);
        settle();
        return c;
    }
    void look(GmHandle h, int32_t colour, int16_t width, uint8_t layer)
    {
        GmLock<ObjRec> r(h);
        r->lineColor = colour;
        r->lineWidth = width;
        r->layer = layer;
    }
    // A quarter arc (0 to 90 degrees) of the ellipse about (cx, cy), on top.
    GmHandle addArc(int32_t cx, int32_t cy)
    {
        GmHandle o = boxObj(kObtArc, cx, cy, 2000, 1000);
        // arcInitData has to run before the angle is set, since it creates the data that offset 18
        // lies in.
        EXPECT_NE(arcInitData(o), nullptr);
        {
            GmLock<ObjRec> r(o);
            // Angles are held in tenths of a degree, so 900 is 90 degrees.
            obDataSetI16(r.get(), 18, 900);
        }
        wsAppendObj(view, o);
        return o;
    }
    int16_t pointCount(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return obDataI16(r.get(), 0, -1);
    }
    int16_t outlineCount(GmHandle arc)
    {
        GmLock<ObjRec> r(arc);
        int16_t n = 0;
        // arcGetOutline hands over a block the caller must free; only the count is wanted here, so
        // the block goes at once.
        gmFree(arcGetOutline(r.get(), &n));
        return n;
    }
    ObjRec head(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return *r.get();
    }
    uint32_t flags(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return r->flags;
    }
    // Boxes other than the allocator's own report of a failed allocation.
    size_t ownBoxes()
    {
        size_t n = 0;
        for (const RecordedBox& b : boxes.boxes()) n += b.text != "Memory allocation failed";
        return n;
    }
};
}  // namespace

TEST(LnJoin, NearestEndsMergeAndConnectOrders)
{
    struct Case {
        const char* what;
        JoinPts a, b;
        LnJoinEnds ends;
        const char* merged;
        const char* connected;
    };
    // In the first case merging moves B by (-50,-30), so 250,30 falls on 200,0 and is stored once:
    // 3 + 2 - 1 = 4 points. Connecting keeps B where it is and all 5 points. Where two first ends
    // or two last ends meet, B is reversed so that the points run on in one direction. Where A's
    // first end is the one that meets, B's points come ahead of A's.
    const Case cases[] = {
        {"A's last near B's first", {{0, 0}, {100, 0}, {200, 0}}, {{250, 30}, {350, 30}}, kLnJoinLastFirst,
         "0,0 100,0 200,0 300,0", "0,0 100,0 200,0 250,30 350,30"},
        {"first ends near", {{0, 0}, {100, 0}}, {{-10, 0}, {-10, -100}}, kLnJoinFirstFirst, "0,-100 0,0 100,0",
         "-10,-100 -10,0 0,0 100,0"},
        {"last ends near", {{0, 0}, {100, 0}}, {{300, 50}, {110, 0}}, kLnJoinLastLast, "0,0 100,0 290,50",
         "0,0 100,0 110,0 300,50"},
        {"A's first near B's last", {{0, 0}, {100, 0}}, {{50, -200}, {-5, -5}}, kLnJoinFirstLast, "55,-195 0,0 100,0",
         "50,-200 -5,-5 0,0 100,0"},
        // Every pairing equally near: B comes first, its last point on A's first.
        {"all equal", {{0, 0}, {200, 0}}, {{100, 100}, {100, -100}}, kLnJoinFirstLast, "0,200 0,0 200,0",
         "100,100 100,-100 0,0 200,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lnJoinNearest(c.a, c.b), c.ends);
        EXPECT_EQ(text(lnJoinPoints(c.a, c.b, false, false)), c.merged);
        EXPECT_EQ(text(lnJoinPoints(c.a, c.b, true, false)), c.connected);
    }
}

TEST(LnJoin, KindsAndTheStraightBezierForm)
{
    struct Row {
        int16_t a, b, kind;
    };
    const Row rows[] = {{2, 14, 14}, {4, 5, 14}, {14, 17, 17}, {17, 18, 18}, {12, 2, 18}, {14, 14, 14}};
    for (const Row& r : rows) EXPECT_EQ(lnJoinKind(r.a, r.b), r.kind) << r.a << " " << r.b;
    // Here the controls lie on the segment ends, not at the thirds as epStraightBezier puts them;
    // three points still become 3 * 2 + 1 = 7.
    EXPECT_EQ(text(lnCornerBezier({{0, 0}, {30, 0}, {30, 30}})), "0,0 0,0 30,0 30,0 30,0 30,30 30,30");
    // Connected curves get two controls on the ends of the joining segment.
    const JoinPts a = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    const JoinPts b = {{20, 0}, {25, 5}, {30, 5}, {40, 0}};
    // Connecting gives 4 + 2 + 4 = 10 points. Without the two extra controls there would be 8,
    // which is no valid Bezier count of 3n + 1. Merging needs none: B moves by -10 and shares a
    // point, giving 4 + 4 - 1 = 7.
    EXPECT_EQ(text(lnJoinPoints(a, b, true, true)), "0,0 0,0 10,0 10,0 10,0 20,0 20,0 25,5 30,5 40,0");
    EXPECT_EQ(text(lnJoinPoints(a, b, false, true)), "0,0 0,0 10,0 10,0 15,5 20,5 30,0");
}

TEST_F(LnJoinView, MergeLinesJoinsTwoPolylinesAcrossTheGapWithTheUpperLook)
{
    GmHandle a = addPoints(kObtPolyline, {{1440, 2000}, {2000, 2000}, {2400, 2000}});
    GmHandle b = addPoints(kObtPolyline, {{2500, 1900}, {3000, 1900}, {3000, 1500}});
    // The colours and widths differ so that the result shows which line supplied its look; the
    // layer is the same for both.
    look(a, 0x0000FF, 30, 1);
    look(b, 0x00FF00, 45, 1);
    chain(a, b);
    command(kLnCmdMerge);
    const std::vector<GmHandle> page = top();
    ASSERT_EQ(page.size(), 1u);
    GmHandle line = page[0];
    EXPECT_EQ(current(), line);
    EXPECT_EQ(obGetType(line), kObtPolyline);
    // nA + nB - 1 points, B moved by the gap (-100, +100).
    EXPECT_EQ(stored(line), "1440,2000 2000,2000 2400,2000 2900,2000 2900,1600");
    // b has the smaller top: its colour and width.
    EXPECT_EQ(head(line).lineColor, 0x00FF00);
    EXPECT_EQ(head(line).lineWidth, 45);
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(boxes.count(), 0u);
    // Undo gives the chain back with both lines as they were.
    GmHandle back = undo();
    // The join is recorded as one change of the chain, so a single undo brings back the chain with
    // both members in their old order.
    ASSERT_EQ(obGetType(back), kObtChain);
    GmHandle m1 = obGetFirstChild(back);
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(stored(m1), "1440,2000 2000,2000 2400,2000");
    EXPECT_EQ(stored(obGetNextSibling(m1)), "2500,1900 3000,1900 3000,1500");
}

TEST_F(LnJoinView, ConnectLinesOfALineAndABezierStartsWithAStraightSegment)
{
    GmHandle a = addPoints(kObtLine, {{1000, 1000}, {2000, 1000}});
    GmHandle b = addPoints(kObtBezier, {{2500, 1000}, {2700, 800}, {2900, 800}, {3100, 1000}});
    chain(a, b);
    command(kLnCmdConnect);
    GmHandle line = current();
    ASSERT_EQ(obGetType(line), kObtBezier);
    // The line first becomes a four-point Bezier with its controls on its ends. Then come two
    // controls for the bridge from 2000 to 2500 and the four points of b unchanged, ten in all.
    EXPECT_EQ(stored(line), "1000,1000 1000,1000 2000,1000 2000,1000 2000,1000 2500,1000 2500,1000 2700,800 "
                            "2900,800 3100,1000");
    EXPECT_EQ(top().size(), 1u);
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(LnJoinView, EqualDistancesPutBFirstAndOtherSelectionsAreRefused)
{
    GmHandle a = addPoints(kObtPolyline, {{1000, 1000}, {1400, 1000}, {1400, 1200}});
    GmHandle b = addPoints(kObtPolyline, {{1200, 1200}, {1200, 800}});
    // a's ends (1000,1000) and (1400,1200); b's (1200,1200) and (1200,800):
    // d1 = d2 = |(200,200)|, d3 = 200, d4 = |(200,400)|: d3 is nearest.
    chain(a, b);
    // The pair 200 apart is a's last point and b's first. b moves by (200,0), so its other end
    // lands on 1400,800.
    command(kLnCmdMerge);
    EXPECT_EQ(stored(current()), "1000,1000 1400,1000 1400,1200 1400,800");
    // Each end of c is (100,100) away from each end of d, signs aside, so no pair is nearest. d
    // comes first, moved by (-100,+100) so that its last point falls on c's first.
    GmHandle c = addPoints(kObtPolyline, {{3000, 3000}, {3200, 3000}});
    GmHandle d = addPoints(kObtPolyline, {{3100, 3100}, {3100, 2900}});
    chain(c, d);
    command(kLnCmdMerge);
    EXPECT_EQ(stored(current()), "3000,3200 3000,3000 3200,3000");
    // A lone rectangle or a chain with a rectangle: a beep, nothing changes.
    GmHandle r = add(5000, 5000, 500, 300);
    GmHandle e = addPoints(kObtPolyline, {{5000, 4000}, {5400, 4000}});
    selSelectObj(view, r);
    settle();
    command(kLnCmdMerge);
    EXPECT_EQ(obGetType(r), kObtRectangle);
    GmHandle ch = chain(r, e);
    // Counted after the chain is made, so the comparison shows only what the refused command did.
    const size_t before = top().size();
    command(kLnCmdConnect);
    EXPECT_EQ(current(), ch);
    EXPECT_EQ(obGetType(ch), kObtChain);
    // One beep for the lone rectangle and one for the chain containing a rectangle.
    EXPECT_EQ(boxes.beeps(), 2u);
    EXPECT_EQ(top().size(), before);
}

TEST_F(LnJoinView, AJoinPastThirtyTwoThousandPointsIsRefusedAndTheLinesStay)
{
    JoinPts pa, pb;
    // 16,000 + 16,002 points less the shared one make 32,001, one past the limit.
    for (int i = 0; i < 16000; ++i) pa.push_back(PagePoint{1000 + i, 1000 + (i % 2) * 10});
    for (int i = 0; i < 16002; ++i) pb.push_back(PagePoint{20000 + i, 1000 + (i % 2) * 10});
    GmHandle a = addPoints(kObtPolyline, pa);
    GmHandle b = addPoints(kObtPolyline, pb);
    GmHandle c = chain(a, b);
    command(kLnCmdMerge);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kLnTooManyPoints);
    EXPECT_EQ(current(), c);
    EXPECT_EQ(obGetFirstChild(c), a);
    EXPECT_EQ(obGetNextSibling(a), b);
    // The refusal comes before any undo step is recorded, so there is nothing for the user to
    // undo.
    EXPECT_EQ(undoKind(), 0);
    // One point fewer joins (32,000 points).
    {
        GmLock<ObjRec> r(b);
        // Only the count is lowered; the record keeps its length, so the last point stays as
        // unused bytes behind the list.
        obDataSetI16(r.get(), 0, 16001);
    }
    command(kLnCmdMerge);
    EXPECT_EQ(boxes.count(), 1u);
    GmLock<ObjRec> r(current());
    EXPECT_EQ(obDataI16(r.get(), 0), 32000);
}

TEST_F(LnJoinView, AFailedAllocationAnywhereLeavesTheChainQuietly)
{
    GmHandle a = addPoints(kObtPolyline, {{1440, 2000}, {2000, 2000}, {2400, 2000}});
    // A Bezier is paired with a polyline so that the merge also has to convert a into curve form,
    // which the failures must be able to interrupt.
    GmHandle b = addPoints(kObtBezier, {{2500, 1900}, {2700, 1700}, {2900, 1700}, {3000, 1500}});
    GmHandle c = chain(a, b);
    bool joined = false;
    // The failure point moves one allocation further each round until the merge gets through. The
    // same chain is used throughout, so a failed round that altered it would show in the rounds
    // after it. The bound of 60 ends the loop if no merge succeeds, and the check after the loop
    // reports that.
    for (int k = 1; k < 60 && !joined; ++k) {
        SCOPED_TRACE(k);
        gmFailAfter(k);
        command(kLnCmdMerge);
        gmFailAfter(0);
        if (obGetType(current()) == kObtChain) {
            EXPECT_EQ(current(), c);
            EXPECT_EQ(stored(a), "1440,2000 2000,2000 2400,2000");
            EXPECT_EQ(top().size(), 1u);
            EXPECT_EQ(ownBoxes(), 0u);
        } else {
            joined = true;
            EXPECT_EQ(obGetType(current()), kObtBezier);
        }
    }
    EXPECT_TRUE(joined);
}

TEST_F(LnJoinView, ConvertToCurveTurnsEllipsesPiesAndArcsAndLeavesRectangles)
{
    GmHandle r = add(1000, 1000, 800, 400);
    selSelectObj(view, r);
    settle();
    command(276);
    EXPECT_EQ(obGetType(r), kObtRectangle);
    // A kind the command does not convert must not leave an undo step behind.
    EXPECT_EQ(undoKind(), 0);
    struct Case {
        int16_t from, to;
    };
    const Case cases[] = {{kObtEllipse, kObtClosedCurve}, {kObtCircle, kObtClosedCurve}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        GmHandle e = add(3000, 1000, 800, 400, k.from);
        // Taken before the command, because the conversion rewrites the record under the same
        // handle and the ellipse's bounds could not be read afterwards.
        const PageRect before = rect(e);
        selSelectObj(view, e);
        settle();
        command(276);
        EXPECT_EQ(obGetType(e), k.to);
        EXPECT_EQ(current(), e);
        EXPECT_EQ(undoKind(), kUdChange);
        EXPECT_TRUE(wsIsModified(view));
        // The curve's bounds are the ellipse's.
        const PageRect after = rect(e);
        EXPECT_NEAR(after.left, before.left, 2);
        EXPECT_NEAR(after.right, before.right, 2);
        EXPECT_NEAR(after.top, before.top, 2);
        EXPECT_NEAR(after.bottom, before.bottom, 2);
        GmHandle back = undo();
        EXPECT_EQ(obGetType(back), k.from);
    }
}

TEST_F(LnJoinView, CloseEndNodesThenOpenGivesTheFirstCountAndConnectAllToggles)
{
    GmHandle c = addPoints(kObtBezier, {{1440, 1440}, {1800, 1000}, {2200, 1000}, {2880, 1440},
                                        {3200, 1900}, {3600, 1900}, {4320, 1440}});
    selSelectObj(view, c);
    settle();
    command(251);
    EXPECT_EQ(obGetType(c), kObtClosedCurve);
    EXPECT_EQ(undoKind(), kUdChange);
    // Called directly and not as a command, to show that removing the three points closing added
    // gives the original seven back.
    lnOpenCurve(c);
    EXPECT_EQ(obGetType(c), kObtBezier);
    EXPECT_EQ(stored(c), "1440,1440 1800,1000 2200,1000 2880,1440 3200,1900 3600,1900 4320,1440");
    GmHandle p = addPoints(kObtPolyline, {{1440, 2880}, {2880, 2880}, {2880, 4320}});
    selSelectObj(view, p);
    settle();
    command(251);
    EXPECT_EQ(obGetType(p), kObtPolygon);
    lnPolygonToPolyline(p);
    EXPECT_EQ(stored(p), "1440,2880 2880,2880 2880,4320");
    // Makes p a polygon again, since the reopened polyline is not what the next command is meant
    // to work on here.
    lnCloseLine(p);
    // The command flips kObfJoinPairs, so the first call sets it and the second clears it. The
    // checks mask that one bit and ignore the other flags.
    command(258);
    EXPECT_EQ(flags(p) & kObfJoinPairs, static_cast<uint32_t>(kObfJoinPairs));
    EXPECT_EQ(undoKind(), kUdChange);
    command(258);
    EXPECT_EQ(flags(p) & kObfJoinPairs, 0u);
}

TEST_F(LnJoinView, AnArcJoinsAsABezierAndConvertsToOne)
{
    GmHandle arc = addArc(3000, 3000);
    const int16_t n = outlineCount(arc);
    // Four points are one Bezier segment, the least an outline can have if it is to be joined as a
    // curve.
    ASSERT_GE(n, 4);
    GmHandle line = addPoints(kObtPolyline, {{6000, 6000}, {6500, 6000}, {6500, 6500}});
    chain(arc, line);
    command(kLnCmdMerge);
    ASSERT_EQ(obGetType(current()), kObtBezier);
    // The polyline in straight Bezier form (7 points), one point shared.
    EXPECT_EQ(pointCount(current()), n + 7 - 1);
    GmHandle other = addArc(3000, 8000);
    selSelectObj(view, other);
    settle();
    command(276);
    EXPECT_EQ(obGetType(other), kObtBezier);
    // This arc has the same size and angles as the first, so its outline count is n as well and
    // the conversion must store all of it.
    EXPECT_EQ(pointCount(other), n);
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(LnJoinView, DamagedMembersAreJoinedWithinTheirBytesOrLeftAsTheyWere)
{
    const int16_t kinds[] = {kObtLine, kObtPolyline, kObtPolyHV, kObtBezier};
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        Rng rng(seed);
        // Four points are one full Bezier segment, so the same lists serve every kind drawn here,
        // and kinds can be mixed freely.
        GmHandle a = addPoints(kinds[rng.below(4)], {{1000, 1000}, {1300, 1200}, {1600, 1000}, {1900, 1400}});
        GmHandle b = addPoints(kinds[rng.below(4)], {{2000, 1500}, {2300, 1700}, {2600, 1500}, {2900, 1900}});
        {
            // Only one of the two members is damaged, so each round joins a sound record with a
            // damaged one, in either position.
            GmLock<ObjRec> r(rng.below(2) ? a : b);
            switch (rng.below(4)) {
            case 0: obDataSetI16(r.get(), 0, static_cast<int16_t>(rng.next())); break;
            // The length only shrinks, so the record never claims bytes beyond its block and a
            // read past the end can only come from the join.
            case 1: r->length = kObHeaderSize + static_cast<int32_t>(rng.below(static_cast<uint32_t>(r->length - kObHeaderSize + 1))); break;
            case 2: r->flags ^= (rng.below(2) ? 0x10000u : 0x20000u); break;
            default: r->nameLen = static_cast<uint8_t>(rng.below(40)); break;
            }
            if (kObHeaderSize + r->nameLen > r->length) r->nameLen = 0;
        }
        GmHandle c = chain(a, b);
        command(rng.below(2) ? kLnCmdMerge : kLnCmdConnect);
        GmHandle now = current();
        // If the chain is still current, the join was refused and there is no new record to check.
        // Otherwise the joined line must have a data need that fits its length, and a length that
        // fits its block.
        if (now != c) {
            GmLock<ObjRec> r(now);
            ASSERT_NE(r.get(), nullptr) << "seed " << seed;
            EXPECT_GE(plnDataNeed(r.get()), 0) << "seed " << seed;
            EXPECT_LE(kObHeaderSize + r->nameLen + plnDataNeed(r.get()), r->length) << "seed " << seed;
            EXPECT_LE(r->length, static_cast<int32_t>(gmSize(now))) << "seed " << seed;
        }
        // The undo record and the selection are dropped before the objects are freed, so neither
        // still refers to a freed object. The next seed then starts with an empty page.
        udClear(view);
        selClearCurrent(view);
        wsFreeObjList(view, wsGetFirstObj(view));
    }
}
