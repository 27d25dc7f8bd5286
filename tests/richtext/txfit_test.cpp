// Text fitted to curves and nodes: the chord walk, the three placements,
// the fitted text, straightening, unfitting, resizing and failures.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "graphics/grpline.h"
#include "model/objtypes.h"
#include "richtext/txfit.h"
#include "richtext/txformat.h"
#include "richtext/txpaint.h"
#include "richtext/txresize.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/richtext/txobjtest.h"
#include "tests/support/msgrecorder.h"
#include "tests/richtext/rttesthelp.h"

namespace {

// A one-byte glyph whose box starts at (0, 0). Zeroing the rest leaves no angle or position set
// before a placement function fills them in.
TxGlyph box(int32_t w, int32_t h, int32_t offset)
{
    TxGlyph g = {};
    g.right = w;
    g.bottom = h;
    g.offset = offset;
    g.length = 1;
    return g;
}

// Glyph i gets offset i, so the array lines up byte for byte with a plain text such as "abcde"
// when txBuildFittedText reads both.
std::vector<TxGlyph> boxes(int n, int32_t w, int32_t h)
{
    std::vector<TxGlyph> v;
    for (int i = 0; i < n; ++i) v.push_back(box(w, h, i));
    return v;
}

// Returns the stored bytes with their codes still in them, so whole fitted texts can be compared
// against pos() and turn(). An object without text gives an empty string.
std::string objTextOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const char* t = txTextOf(r.get());
    return t ? std::string(t, txstrlen(t)) : std::string();
}

// Takes over the handle: the text is copied out, the lock ends with the inner block, and only then
// is the handle freed. A null handle yields an empty string, so a failed build shows up as a
// mismatch.
std::string built(GmHandle h)
{
    std::string s;
    if (h) {
        GmLock<char> t(h);
        s.assign(t.get(), txstrlen(t.get()));
    }
    gmFree(h);
    return s;
}

// The position code as fitted text holds it: x, then y, four bytes each. The comparisons are
// bytewise, so field order and size matter.
std::string pos(int32_t x, int32_t y) { return Rt().code(kTxPos, Rt::le(x, 4) + Rt::le(y, 4)).s(); }
// A turn is two codes with the same value, orientation before escapement. Swapping them would
// break the bytewise comparisons.
std::string turn(int v) { return Rt().i16(kTxOrientation, v).i16(kTxEscapement, v).s(); }

// Each path is built as a polyline and then has its type overwritten, so one helper serves
// polylines, Beziers and polygons. The caller frees the returned handle; the point block is
// released here.
GmHandle pathOf(int16_t type, std::vector<PagePoint> pts)
{
    GmHandle block = gmFromBytes(pts.data(), static_cast<int32_t>(pts.size() * sizeof(PagePoint)));
    GmHandle h = plnNewPolyline(block, static_cast<int16_t>(pts.size()));
    gmFree(block);
    GmLock<ObjRec> r(h);
    r->type = type;
    return h;
}

// Reads the flags of the text format, where the curve, node and origin bits live. These are
// separate from the object's own flags, which hold kObfNoRotate.
int32_t fmtFlags(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return txFormatOf(r.get())->flags;
}

} // namespace

// With y growing down the page, 90 degrees points down and 270 up. A length of 150 over points 100
// apart ends on the second segment, so point 2 is cut back to (150, 0); a length of exactly 100
// counts as found at point 1. On the 300-long path, 250 ends within the last segment and is
// expected as not found, just like 400, which lies past the end.
TEST(TxChordWalk, FindsWhereALengthEnds)
{
    struct Case {
        std::vector<PagePoint> pts;
        int32_t length;
        int found, index;
        double angle;
        PagePoint moved;
    } cases[] = {
        {{{0, 0}, {100, 0}, {200, 0}, {300, 0}}, 150, 1, 2, 0.0, {150, 0}},
        {{{0, 0}, {-100, 0}, {-200, 0}, {-300, 0}}, 150, 1, 2, 180.0, {-150, 0}},
        {{{0, 0}, {0, -100}, {0, -200}}, 50, 1, 1, 270.0, {0, -50}},
        {{{0, 0}, {0, 100}, {0, 200}}, 100, 1, 1, 90.0, {0, 100}},
        {{{0, 0}, {100, 0}, {200, 0}, {300, 0}}, 250, 0, 0, 0.0, {0, 0}},
        {{{0, 0}, {100, 0}, {200, 0}, {300, 0}}, 400, 0, 0, 0.0, {0, 0}},
    };
    for (auto& c : cases) {
        // Both outputs start at -1, a value no case expects, so the walk has to write them even
        // when it finds nothing.
        int32_t index = -1;
        int found = -1;
        double a = txChordWalk(c.pts.data(), static_cast<int32_t>(c.pts.size()), c.length, &index, true, &found);
        EXPECT_EQ(c.found, found) << c.length;
        EXPECT_EQ(c.index, index);
        EXPECT_NEAR(c.angle, a, 1e-9);
        // The moved point is compared only on success; the unfound rows hold just a filler there.
        if (c.found) {
            EXPECT_EQ(c.moved.x, c.pts[c.index].x);
            EXPECT_EQ(c.moved.y, c.pts[c.index].y);
        }
    }
    // Without cutting the point stays.
    PagePoint p[] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    int32_t index;
    int found;
    txChordWalk(p, 4, 150, &index, false, &found);
    EXPECT_EQ(200, p[2].x);
}

// Glyph angles are tenths of a degree, so 270 degrees is stored as 2700, while the codes in the
// text carry the negated value, -2700.
TEST(TxPlaceOnCurve, CharactersPastTheCurveFollowUnbent)
{
    // Right 100, then straight up: three of five 100-wide characters fit.
    std::vector<PagePoint> pts = {{0, 0}, {100, 0}, {100, -100}, {100, -200}, {100, -300}};
    auto g = boxes(5, 100, 200);
    RECT bound, first;
    EXPECT_EQ(3, txPlaceOnCurve(false, g.data(), 5, pts.data(), 5, &bound, &first));
    EXPECT_EQ(0, g[0].angle);
    EXPECT_EQ(2700, g[1].angle);   // up the page
    EXPECT_EQ(2700, g[2].angle);
    // The first box stands on the path by its bottom-left corner: from (0, 0) it reaches 100 to
    // the right and 200 up, hence top -200 and bottom 0.
    EXPECT_EQ(0, first.left);
    EXPECT_EQ(-200, first.top);
    EXPECT_EQ(100, first.right);
    EXPECT_EQ(0, first.bottom);
    // The turned boxes (200 high) reach left of the upward stretch.
    EXPECT_EQ(-100, bound.left);
    EXPECT_EQ(-200, bound.top);
    EXPECT_EQ(100, bound.right);
    EXPECT_EQ(0, bound.bottom);
    // Without offsets: only the turns, the last two characters plain.
    std::string want = "a" + turn(-2700) + "bcde";
    // A turn is written only where the angle changes: "a" has angle 0 and needs none, "b" gets the
    // codes, and "c" has the same angle and adds nothing.
    EXPECT_EQ(want, built(txBuildFittedText("abcde", g.data(), 3, false)));
    // With offsets, each of the three placed characters gets a position, written ahead of any
    // turn. "d" and "e" have none and simply run on after "c".
    std::string withOffsets = pos(0, 0) + "a" + pos(100, 0) + turn(-2700) + "b" + pos(100, -100) + "cde";
    EXPECT_EQ(withOffsets, built(txBuildFittedText("abcde", g.data(), 3, true)));
}

TEST(TxPlaceOnCurve, VerticalTextAnglesCarry2700)
{
    std::vector<PagePoint> pts = {{0, 0}, {0, 100}, {0, 200}, {0, 300}};
    auto g = boxes(2, 300, 100);
    RECT bound, first;
    // Vertical text advances by box height. Two boxes 100 high fit on the 300-long path, whereas
    // their widths of 300 would need 600.
    ASSERT_EQ(2, txPlaceOnCurve(true, g.data(), 2, pts.data(), 4, &bound, &first));
    // Chord straight down the page is 90 degrees; stored with 2700 added.
    EXPECT_EQ(3600, g[0].angle);
    EXPECT_EQ(3600, g[1].angle);
    // First box by its top-left corner on the first point.
    EXPECT_EQ(0, first.left);
    EXPECT_EQ(0, first.top);
    EXPECT_EQ(300, first.right);
    EXPECT_EQ(100, first.bottom);
}

TEST(TxPlaceAlongPath, EveryCharacterLandsOnThePath)
{
    std::vector<PagePoint> pts = {{0, 0}, {100, 0}, {100, -100}};
    auto g = boxes(6, 100, 200);
    RECT bound, first;
    // Six widths of 100 share a path only 200 long, so the characters' shares begin at about 0,
    // 33, 67, 100, 133 and 167. The expected spots match the path point at or after each share:
    // the start, the corner three times, then the end twice.
    ASSERT_EQ(6, txPlaceAlongPath(false, g.data(), 6, pts.data(), 3, &bound, &first));
    const int32_t wantX[] = {0, 100, 100, 100, 100, 100};
    const int32_t wantY[] = {0, 0, 0, 0, -100, -100};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(wantX[i], g[i].x) << i;
        EXPECT_EQ(wantY[i], g[i].y) << i;
    }
    EXPECT_EQ(0, g[0].angle);
    EXPECT_EQ(2700, g[3].angle);   // up the page
}

TEST(TxPlaceAlongPath, FailsWithoutLength)
{
    std::vector<PagePoint> pts = {{0, 0}, {100, 0}};
    auto zero = boxes(3, 0, 200);
    RECT bound, first;
    // Boxes all 0 wide: a failure, not a division by zero.
    EXPECT_EQ(0, txPlaceAlongPath(false, zero.data(), 3, pts.data(), 2, &bound, &first));
    auto g = boxes(3, 100, 200);
    // Two equal points make a path of length 0, the other way to have nothing to divide by. The
    // placement returns 0 and txArcStops returns null.
    std::vector<PagePoint> dot = {{5, 5}, {5, 5}};
    EXPECT_EQ(0, txPlaceAlongPath(false, g.data(), 3, dot.data(), 2, &bound, &first));
    EXPECT_EQ(nullptr, txArcStops(dot.data(), 2, g.data(), 3, false));
}

TEST(TxPlaceOnNodes, FourCharactersOnThreeNodes)
{
    std::vector<PagePoint> nodes = {{1000, 1000}, {1500, 1000}, {2000, 1300}};
    auto g = boxes(4, 100, 200);
    RECT bound, first;
    // The result counts the characters that got a node, 3 of the 4. The fourth is still given a
    // box, which the checks below cover.
    ASSERT_EQ(3, txPlaceOnNodes(g.data(), 4, nodes.data(), 3, &bound, &first));
    // Boxes are centred on their nodes: 1000 - 100 / 2 = 950 across and 1000 - 200 / 2 = 900 down.
    EXPECT_EQ(950, g[0].left);
    EXPECT_EQ(900, g[0].top);
    EXPECT_EQ(1950, g[2].left);
    EXPECT_EQ(1200, g[2].top);
    EXPECT_EQ(2050, g[3].left);   // right of the third, same top
    EXPECT_EQ(1200, g[3].top);
    // The overall bound includes the character without a node: its left edge 2050 plus its width
    // 100.
    EXPECT_EQ(2150, bound.right);
    EXPECT_EQ(950, first.left);
    // Positions are relative to the first character, so node (2000, 1300) becomes (1000, 300). "d"
    // needs no code because it follows "c" directly.
    std::string want = pos(0, 0) + "a" + pos(500, 0) + "b" + pos(1000, 300) + "cd";
    EXPECT_EQ(want, built(txBuildFittedText("abcd", g.data(), 3, true)));
}

TEST(TxStraighten, OneLineWithoutPlacementCodes)
{
    // The input mixes what straightening must remove (line infos, turns, fit codes, a position,
    // CR, LF and a column break) with a height code that must survive.
    std::string text = Rt().lineInfo(5, 300, 200, 150).i16(kTxOrientation, -900).i16(kTxEscapement, -900)
                           .code(kTxPos, Rt::le(10, 4) + Rt::le(20, 4)).t("ab").byte(13).lineInfo(3, 200, 200, 150)
                           .code(kTxFitA, Rt::le(1, 2)).code(kTxFitB, Rt::le(1, 2)).t("c").code(kTxColBreak).t("d")
                           .byte(10).i16(kTxHeight, 240).t("e").s();
    GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(kTxfWrap), "x");
    storeLaidOut(h, text);
    {
        GmLock<ObjRec> r(h);
        r->rotation = 450;
        TxFormat* f = txFormatOf(r.get());
        f->flags |= kTxfOrigin;
        f->originX = 5;
        f->originY = 7;
    }
    // The call returns the handle to use from here on, so the result has to replace h.
    h = txStraighten(h);
    for (int kind : {kTxOrientation, kTxEscapement, kTxFitA, kTxFitB, kTxPos, kTxColBreak, kTxPageBreak})
        EXPECT_EQ(0, countKind(h, kind)) << kind;
    EXPECT_EQ("abcde", visibleText(h));
    EXPECT_EQ(1, txCountLines(h));
    EXPECT_EQ(1, countKind(h, kTxHeight));
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        EXPECT_EQ(0, r->rotation);
        // Straightened text ends up with rotation 0 and is also barred from rotating; wrapping and
        // the stored origin are switched off with it.
        EXPECT_TRUE(r->flags & kObfNoRotate);
        EXPECT_FALSE(f->flags & kTxfOrigin);
        EXPECT_FALSE(f->flags & kTxfWrap);
        EXPECT_EQ(0, f->originX);
    }
    gmFree(h);
}

TEST(TxUnfit, ClearsTheFittedFlags)
{
    // Both directions run because they differ in one result: afterwards horizontal text may rotate
    // again, while vertical text keeps kObfNoRotate.
    for (bool vertical : {false, true}) {
        GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(vertical ? kTxfVertical : 0), "ab");
        storeLaidOut(h, pos(0, 0) + "a" + pos(100, 50) + turn(-100) + "b");
        // Both fits are marked at once so that one txUnfit call has to clear both flags, along
        // with bit 1 of layoutFlags.
        txSetCurveFit(h, true);
        txSetNodeFit(h, true);
        {
            GmLock<ObjRec> r(h);
            r->flags |= kObfNoRotate;
            EXPECT_EQ(1, txFormatOf(r.get())->layoutFlags & 1);
        }
        h = txUnfit(h);
        EXPECT_EQ("ab", visibleText(h));
        EXPECT_EQ(0, countKind(h, kTxPos));
        EXPECT_EQ(0, countKind(h, kTxOrientation));
        {
            GmLock<ObjRec> r(h);
            TxFormat* f = txFormatOf(r.get());
            EXPECT_EQ(0, f->flags & (kTxfCurve | kTxfNodes));
            EXPECT_EQ(0, f->layoutFlags & 1);
            // Wrapping was not set when the text was made, so it is unfitting itself that turns it
            // on.
            EXPECT_TRUE(f->flags & kTxfWrap);
            EXPECT_EQ(vertical, (r->flags & kObfNoRotate) != 0) << vertical;
        }
        gmFree(h);
    }
}

TEST(TxResizeFitted, NodesMoveTheirGlyphsCurvesScaleTheFont)
{
    GmHandle h = makeText({0, 0, 1000, 600}, pitchFormat(), "ab");
    storeLaidOut(h, pos(0, 0) + "a" + pos(300, -40) + "b");
    txSetNodeFit(h, true);
    PagePoint o = {-500, -301};
    txSetOrigin(h, &o);
    int32_t height;
    {
        GmLock<ObjRec> r(h);
        // Centre and size are set to agree with the rectangle 0, 0, 1000, 600, so the resize below
        // has an exact factor of 2.
        r->cx = 500, r->cy = 300, r->width = 1000, r->height = 600;
        height = txFormatOf(r.get())->font.lfHeight;
    }
    PageRect twice = {0, 0, 2000, 600};
    h = txResize(h, &twice);
    // Only x is doubled, 300 to 600, since the height stays 600. The origin follows the same rule:
    // -500 becomes -1000 and -301 stays.
    EXPECT_EQ(pos(0, 0) + "a" + pos(600, -40) + "b", objTextOf(h));
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        EXPECT_EQ(-1000, f->originX);
        EXPECT_EQ(-301, f->originY);
        // Text on nodes moves its characters apart but keeps its font size.
        EXPECT_EQ(height, f->font.lfHeight);
        EXPECT_EQ(2000, r->width);
    }
    EXPECT_EQ(2000, storedSize(h, 0));
    gmFree(h);

    // On a curve the font grows like free text.
    GmHandle c = makeText({0, 0, 1000, 600}, pitchFormat(), "ab");
    storeLaidOut(c, "a" + turn(-300) + "b");
    txSetCurveFit(c, true);
    {
        GmLock<ObjRec> r(c);
        r->cx = 500, r->cy = 300, r->width = 1000, r->height = 600;
        height = txFormatOf(r.get())->font.lfHeight;
    }
    PageRect taller = {0, 0, 1000, 1200};
    c = txResize(c, &taller);
    {
        GmLock<ObjRec> r(c);
        // Going from 600 to 1200 high doubles the font height, and the turn code stays in the
        // text.
        EXPECT_EQ(height * 2, txFormatOf(r.get())->font.lfHeight);
    }
    EXPECT_EQ(1, countKind(c, kTxOrientation));
    gmFree(c);
}

TEST(TxFitToNodes, CentresCharactersOnTheNodes)
{
    GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(), "abcd");
    GmHandle shape = pathOf(kObtPolyline, {{1000, 2000}, {1600, 2000}, {2200, 2500}});
    // The text handle goes in by address, so the caller must continue with whatever h holds
    // afterwards. The shape remains the caller's to free.
    ASSERT_EQ(1, txFitToNodes(nullptr, &h, shape));
    EXPECT_EQ(3, countKind(h, kTxPos));
    EXPECT_EQ(pos(0, 0) + "a" + pos(600, 0) + "b" + pos(1200, 500) + "cd", objTextOf(h));
    EXPECT_TRUE(fmtFlags(h) & kTxfNodes);
    EXPECT_TRUE(fmtFlags(h) & kTxfOrigin);
    gmFree(shape);
    gmFree(h);
}

TEST(TxFitToCurve, OneShotAndInteractive)
{
    // Both entry points set the curve flag and keep the letters. They differ in the codes written:
    // the full fit stores a position for each of the three characters, the other stores none.
    for (bool full : {false, true}) {
        GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(), "abc");
        GmHandle curve = pathOf(kObtBezier, {{0, 5000}, {1000, 5000}, {2000, 5000}, {3000, 5000}});
        ASSERT_EQ(1, full ? txFitToCurveFull(nullptr, &h, curve) : txFitToCurve(nullptr, &h, curve)) << full;
        EXPECT_TRUE(fmtFlags(h) & kTxfCurve);
        EXPECT_EQ("abc", visibleText(h));
        EXPECT_EQ(full ? 3 : 0, countKind(h, kTxPos));
        EXPECT_EQ(0, countKind(h, kTxOrientation));   // a straight curve turns nothing
        gmFree(curve);
        gmFree(h);
    }
}

// Failure on unusable input still leaves a change behind: the rotation of 300 is gone and
// kObfNoRotate is set, though neither fit flag is. This differs from running out of memory, where
// the object must stay byte for byte the same.
TEST(TxFitToCurve, BadInputLeavesTheTextStraightened)
{
    GmHandle curve = pathOf(kObtBezier, {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
    GmHandle dot = pathOf(kObtBezier, {{7, 7}});
    GmHandle line = pathOf(kObtPolyline, {{0, 0}, {100, 0}});
    GmHandle empty = makeText({0, 0, 3000, 1000}, pitchFormat(), "");
    EXPECT_EQ(0, txFitToCurve(nullptr, &empty, curve));
    EXPECT_EQ(0, txFitToCurveFull(nullptr, &empty, curve));
    GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(kTxfWrap), "ab");
    {
        GmLock<ObjRec> r(h);
        r->rotation = 300;
    }
    EXPECT_EQ(0, txFitToCurve(nullptr, &h, dot));
    EXPECT_EQ(0, txFitToCurve(nullptr, &h, line));   // not a curve: untouched
    EXPECT_EQ(0, txFitToNodes(nullptr, &h, curve));
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(0, r->rotation);
        EXPECT_TRUE(r->flags & kObfNoRotate);
        EXPECT_EQ(0, txFormatOf(r.get())->flags & (kTxfCurve | kTxfNodes));
    }
    for (GmHandle x : {curve, dot, line, empty, h}) gmFree(x);
}

TEST(TxFitToNodes, OutOfMemoryKeepsTheObject)
{
    GmHandle shape = pathOf(kObtPolyline, {{1000, 2000}, {1600, 2000}, {2200, 2500}});
    // Each round makes the allocation failure come later, so every early step of the fit gets its
    // turn to fail; once n exceeds the allocations needed, the fit succeeds.
    for (int n = 1; n < 40; ++n) {
        GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(), "abcd");
        const std::string before = objBytes(h);
        int ok;
        {
            MsgRecorder rec;
            LeakCheck leaks;
            // Armed only after the text exists and its bytes are saved, and disarmed before
            // anything is checked, so the failure can hit nothing but the fit itself.
            gmFailAfter(n);
            ok = txFitToNodes(nullptr, &h, shape);
            gmFailAfter(0);
            // The balance must be zero on success too: a fit that replaces the text handle has to
            // release the old one.
            EXPECT_EQ(0, leaks.delta()) << n;
        }
        if (!ok) EXPECT_EQ(before, objBytes(h)) << n;
        else EXPECT_EQ(3, countKind(h, kTxPos)) << n;
        gmFree(h);
    }
    gmFree(shape);
}

TEST(TxGuides, BaseCurveAndNodesUnderTheText)
{
    GmHandle h = makeText({1000, 1000, 4000, 2000}, pitchFormat(), "abc");
    // The guides are derived from the text after straightening, so that step comes first.
    h = txStraighten(h);
    GmHandle curve = txMakeBaseCurve(nullptr, h);
    GmHandle nodes = txMakeBaseNodes(nullptr, h);
    ASSERT_TRUE(curve);
    ASSERT_TRUE(nodes);
    for (GmHandle g : {curve, nodes}) {
        GmLock<ObjRec> r(g);
        EXPECT_EQ(0, r->lineColor);
        EXPECT_EQ(0, r->lineStyle);
        EXPECT_EQ(1, r->lineWidth);
        EXPECT_TRUE(r->flags & 0x4000);
    }
    int16_t n = 0;
    // Returns a separate block of points, which the test frees along with the objects.
    GmHandle pts = plnGetPagePoints(nodes, &n);
    EXPECT_EQ(3, n);
    // The lambda holds the lock just long enough to read the type.
    EXPECT_EQ(kObtBezier, ([&] { GmLock<ObjRec> r(curve); return r->type; })());
    EXPECT_EQ(kObtPolyline, ([&] { GmLock<ObjRec> r(nodes); return r->type; })());
    {
        GmLock<PagePoint> p(pts);
        EXPECT_EQ(100, p.get()[1].x - p.get()[0].x);   // 100 units a character
        // First and last node share one y, so the guide runs level under the text.
        EXPECT_EQ(p.get()[0].y, p.get()[2].y);
    }
    for (GmHandle x : {pts, curve, nodes, h}) gmFree(x);
}

TEST(TxAlignToPath, CornerOnTheFirstPoint)
{
    // Horizontal text puts its bottom-left corner on (5000, 6000), so a box 1000 high spans 5000
    // to 6000. Vertical text puts its top-left corner there and spans 6000 to 7000. A polygon is
    // refused and the rectangle stays where it was.
    struct Case {
        int16_t type;
        bool vertical, moved;
        PageRect want;
    } cases[] = {
        {kObtPolyline, false, true, {5000, 5000, 8000, 6000}},
        {kObtBezier, false, true, {5000, 5000, 8000, 6000}},
        {kObtPolyline, true, true, {5000, 6000, 8000, 7000}},
        {kObtPolygon, false, false, {0, 0, 3000, 1000}},
    };
    for (const Case& c : cases) {
        GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(c.vertical ? kTxfVertical : 0), "ab");
        {
            GmLock<ObjRec> r(h);
            r->cx = 1500, r->cy = 500, r->width = 3000, r->height = 1000;
        }
        GmHandle path = pathOf(c.type, {{5000, 6000}, {6000, 6000}, {7000, 6500}, {8000, 6000}});
        EXPECT_EQ(c.moved, txAlignToPath(h, path)) << c.type;
        PageRect rc = rectOf(h);
        EXPECT_EQ(c.want.left, rc.left) << c.type << c.vertical;
        EXPECT_EQ(c.want.top, rc.top);
        EXPECT_EQ(c.want.right, rc.right);
        EXPECT_EQ(c.want.bottom, rc.bottom);
        gmFree(path);
        gmFree(h);
    }
}

// The curve runs right, so its own angle is 0; vertical text adds 2700, and the code in the text
// holds the negated -2700.
TEST(TxFitToCurve, VerticalTextTurnsBy2700More)
{
    GmHandle h = makeText({0, 0, 1000, 3000}, pitchFormat(kTxfVertical), "ab");
    GmHandle curve = pathOf(kObtBezier, {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
    ASSERT_EQ(1, txFitToCurve(nullptr, &h, curve));
    // A rightward curve: the first character turns by -2700 from none.
    EXPECT_EQ("a", visibleText(h).substr(0, 1));
    int16_t v = 0;
    {
        GmLock<ObjRec> r(h);
        const char* c = txFindKind(txTextOf(r.get()), kTxOrientation);
        // The value follows three bytes of opener, length and kind. It is copied out because it
        // may not be aligned, and v stays 0 if the code is absent, which fails the check.
        if (c) memcpy(&v, c + 3, 2);
    }
    EXPECT_EQ(-2700, v);
    gmFree(curve);
    gmFree(h);
}

TEST(TxFitToCurve, OutOfMemoryKeepsTheObject)
{
    GmHandle curve = pathOf(kObtBezier, {{0, 5000}, {1000, 4000}, {2000, 4000}, {3000, 5000}});
    // Both outcomes are counted so the loop proves its range is wide enough: some rounds must fail
    // and some must get through with all four positions written.
    int failed = 0, fitted = 0;
    for (int n = 1; n < 60; ++n) {
        GmHandle h = makeText({0, 0, 3000, 1000}, pitchFormat(), "abcd");
        const std::string before = objBytes(h);
        int ok;
        {
            MsgRecorder rec;
            LeakCheck leaks;
            gmFailAfter(n);
            ok = txFitToCurveFull(nullptr, &h, curve);
            gmFailAfter(0);
            EXPECT_EQ(0, leaks.delta()) << n;
        }
        if (!ok) {
            ++failed;
            EXPECT_EQ(before, objBytes(h)) << n;
        } else {
            ++fitted;
            EXPECT_EQ(4, countKind(h, kTxPos)) << n;
        }
        gmFree(h);
    }
    EXPECT_GT(failed, 0);
    EXPECT_GT(fitted, 0);
    gmFree(curve);
}

namespace {

// An arch 3960 wide and 1440 high (its top at 1800), as a Bezier with its
// points about its centre, moved to (3060, 2160).
GmHandle archCurve()
{
    // The points are symmetric about (0, 0), so setting the centre shifts the whole curve: its
    // ends land on (1080, 2880) and (5040, 2880). Halfway along, y is (2 * 720 - 6 * 720) / 8 =
    // -360, which gives the top at 2160 - 360 = 1800.
    GmHandle c = pathOf(kObtBezier, {{-1980, 720}, {-900, -720}, {900, -720}, {1980, 720}});
    GmLock<ObjRec> r(c);
    r->cx = 3060;
    r->cy = 2160;
    return c;
}

} // namespace

// Drawn at 15 page units a pixel, every character of a text fitted to an
// arch stands on the arch: in each column its ink lies at most a line (21
// pixels) and a little above the arch, never far above it as a text drawn
// straight along the first character's angle would.
TEST(TxFitToCurve, DrawnCharactersFollowTheArch)
{
    GmHandle curve = archCurve();
    TxFormat f = pitchFormat();
    f.font.lfHeight = -320;
    f.fixedPitch = 0;
    GmHandle h = makeText({1080, 1080, 5040, 1440}, f, "Along the curve of the arch");
    ASSERT_EQ(1, txFitToCurve(nullptr, &h, curve));
    int16_t n = 0;
    GmHandle flat = bzGetPagePoints(curve, &n);
    ASSERT_TRUE(flat);
    DibCanvas c(400, 300);
    // The mapping mode must come first, because GDI ignores the extents in fixed modes such as
    // MM_TEXT. With 15 units to a pixel, the 400 by 300 canvas covers 6000 by 4500 units, enough
    // for the whole arch.
    SetMapMode(c.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(c.dc(), 15, 15, nullptr);
    SetViewportExtEx(c.dc(), 1, 1, nullptr);
    {
        GmLock<ObjRec> r(h);
        txDraw(c.dc(), r.get());
    }
    // GDI may batch drawing calls, so they are flushed before the bitmap's pixels are read
    // directly.
    GdiFlush();
    // The arch's top in each column, from its flattened points.
    std::vector<int> archTop(400, 1 << 20);
    {
        GmLock<PagePoint> p(flat);
        for (int i = 0; i + 1 < n; ++i)
            for (int k = 0; k <= 16; ++k) {
                // Seventeen samples along each flattened segment fill the columns between its
                // ends. The smallest y wins, since y grows downward.
                const double t = k / 16.0;
                const int x = static_cast<int>((p.get()[i].x + (p.get()[i + 1].x - p.get()[i].x) * t) / 15);
                const int y = static_cast<int>((p.get()[i].y + (p.get()[i + 1].y - p.get()[i].y) * t) / 15);
                if (x >= 0 && x < 400) archTop[x] = std::min(archTop[x], y);
            }
    }
    int inked = 0, worst = 0, rightmost = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 300; ++y)
            if (c.at(x, y) != 0xFFFFFF) {
                ++inked;
                rightmost = std::max(rightmost, x);
                if (archTop[x] < (1 << 20)) worst = std::max(worst, archTop[x] - y);
                break;
            }
    // Guards the next check: a blank canvas would leave worst at 0 and pass it.
    EXPECT_GT(inked, 60);
    // A font height of 320 units is about 21 pixels, so the limit of 30 leaves some 9 pixels of
    // slack.
    EXPECT_LE(worst, 30) << "ink stands " << worst << " pixels over the arch";
    // The text runs past the arch's top (x 204) and down its right side.
    EXPECT_GT(rightmost, 240);
    gmFree(flat);
    gmFree(curve);
    gmFree(h);
}
