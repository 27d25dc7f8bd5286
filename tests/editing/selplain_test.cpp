// What selection, moving, resizing, rotating and multiple selection work
// out without a window: nudge steps, handle points and their cursors, the
// rectangles a handle drag asks for, the offsets of snapping and aligning,
// command 770's words, the rotate dialog's field, the turn between two
// vectors and the Field and Table menu titles.
#include <gtest/gtest.h>
#include <string>
#include "editing/edhandle.h"
#include "editing/edmove.h"
#include "editing/edresize.h"
#include "editing/edrotate.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/selmode.h"
#include "tests/graphics/grtest_util.h"

namespace {
// Joins the sides in the order left, top, right, bottom, so a wanted rectangle can be written as
// one short string and a failed EXPECT_EQ prints all four numbers.
std::string plainStr(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
std::string plainStr(const PagePoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
}  // namespace

// The offsets go in as step sizes and come out as a signed move. 760 to 767 keep the sizes given
// and only set signs or zero an axis, with y growing downwards: 764 turns 90,60 into 90,-60. 830
// to 833 ignore the sizes and put 720 across or 480 down in their place. The unknown 999 leaves
// both values as they were.
TEST(SelPlain, NudgeDirectionsByCommand)
{
    const struct {
        int cmd;
        int32_t dx, dy;
    } cases[] = {{760, 90, 0},   {761, -90, 0},  {762, 0, -60},  {763, 0, 60},   {764, 90, -60},
                 {765, -90, -60}, {766, -90, 60}, {767, 90, 60},  {830, 720, 0},  {831, -720, 0},
                 {832, 0, -480}, {833, 0, 480},  {999, 90, 60}};
    for (const auto& c : cases) {
        // Set afresh for each case, because selNudgeDir reads these values as well as writing
        // them.
        int32_t dx = 90, dy = 60;
        selNudgeDir(c.cmd, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.cmd;
        EXPECT_EQ(dy, c.dy) << c.cmd;
    }
}

TEST(SelPlain, TypesWithAnEditCommand)
{
    for (int16_t t : {2, 7, 19, 40, 45, 54, 138, 297, 402, 500}) EXPECT_TRUE(obHasEditCommand(t)) << t;
    for (int16_t t : {0, 3, 16, 20, 60, 80, 84, 1000}) EXPECT_FALSE(obHasEditCommand(t)) << t;
}

TEST(SelPlain, HandlePointsAndStylesByKind)
{
    // boxObj takes the centre and the size, so this box runs from 800 to 1200 across and from 1900
    // to 2100 down.
    GmHandle box = boxObj(kObtRectangle, 1000, 2000, 400, 200);
    const HandleSet b = edHandlesOf(box);
    EXPECT_EQ(b.count, 8);
    EXPECT_EQ(b.style, kHsAll);
    EXPECT_EQ(b.rotatable, 1);
    // The index of a handle carries its meaning into hit testing, cursors and resizing: 0 to 3 are
    // the corners clockwise from the left top, 4 to 7 the side middles left, top, right, bottom.
    const char* want[8] = {"800,1900", "1200,1900", "1200,2100", "800,2100",
                           "800,2000", "1000,1900", "1200,2000", "1000,2100"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(plainStr(b.pts[i]), want[i]) << i;
    GmHandle text = boxObj(kObtText, 1000, 2000, 400, 200, 300);
    EXPECT_EQ(edHandlesOf(text).style, kHsCorners);
    GmHandle locked = boxObj(kObtRectangle, 1000, 2000, 400, 200);
    // A locked object loses its handles and may not be rotated either; the fixed one below is
    // checked for its handles alone.
    obSetFlags(locked, kObfLock, true);
    EXPECT_EQ(edHandlesOf(locked).style, kHsNone);
    EXPECT_EQ(edHandlesOf(locked).rotatable, 0);
    GmHandle fixed = boxObj(kObtRectangle, 1000, 2000, 400, 200);
    obSetFlags(fixed, kObfFixed, true);
    EXPECT_EQ(edHandlesOf(fixed).style, kHsNone);
    // A line's handles are its own two end points, in their stored order, and not the corners of
    // the rectangle around it.
    GmHandle line = pointObj(kObtLine, {{100, 200}, {700, 500}});
    const HandleSet l = edHandlesOf(line);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.style, kHsTwoPoint);
    EXPECT_EQ(plainStr(l.pts[0]), "100,200");
    EXPECT_EQ(plainStr(l.pts[1]), "700,500");
    EXPECT_EQ(l.rotatable, 0);
    for (GmHandle h : {box, text, locked, fixed, line}) obFreeTree(h);
}

TEST(SelPlain, HandleHitsFollowTheStyle)
{
    GmHandle box = boxObj(kObtRectangle, 1000, 2000, 400, 200);
    HandleSet s = edHandlesOf(box);
    // The point lies 2 units right of and 2 above corner 2 at 1200,2100, well within the 46
    // allowed on each axis. The centre tried below is 100 units from the nearest handle, so it
    // gives -1.
    EXPECT_EQ(edHitHandleIn(s, {1202, 2098}, 46, 46), 2);
    EXPECT_EQ(edHitHandleIn(s, {1000, 2100}, 46, 46), 7);
    EXPECT_EQ(edHitHandleIn(s, {1000, 2000}, 46, 46), -1);
    // Only the style changes and the eight points stay in the set, so the misses that follow show
    // that the hit test itself skips handles the style doesn't offer.
    s.style = kHsCorners;
    EXPECT_EQ(edHitHandleIn(s, {1000, 2100}, 46, 46), -1);
    EXPECT_EQ(edHitHandleIn(s, {800, 1900}, 46, 46), 0);
    s.style = kHsNone;
    EXPECT_EQ(edHitHandleIn(s, {800, 1900}, 46, 46), -1);
    obFreeTree(box);
}

TEST(SelPlain, CursorsOfHandlesAndHoverCodes)
{
    // Opposite handles share a cursor, since they stretch along the same direction: 0 with 2, 1
    // with 3, 4 with 6 and 5 with 7. Comparing handles works because LoadCursor gives the same
    // shared cursor for a system id each time.
    const struct {
        int16_t style;
        int index;
        LPCSTR id;
    } handles[] = {{kHsAll, 0, IDC_SIZENWSE}, {kHsAll, 2, IDC_SIZENWSE}, {kHsAll, 1, IDC_SIZENESW},
                   {kHsAll, 3, IDC_SIZENESW}, {kHsAll, 4, IDC_SIZEWE},   {kHsAll, 6, IDC_SIZEWE},
                   {kHsAll, 5, IDC_SIZENS},   {kHsAll, 7, IDC_SIZENS},   {kHsTwoPoint, 0, IDC_CROSS},
                   {kHsTwoPoint, 1, IDC_CROSS}};
    for (const auto& h : handles)
        EXPECT_EQ(edHandleCursorOf(h.style, h.index), LoadCursor(nullptr, h.id)) << h.style << " " << h.index;
    const struct {
        int16_t code;
        LPCSTR id;
    } codes[] = {{101, IDC_SIZEWE}, {103, IDC_SIZEWE}, {110, IDC_SIZEWE}, {102, IDC_SIZENS},
                 {104, IDC_SIZENS}, {111, IDC_SIZENS}, {-1, IDC_ARROW}};
    for (const auto& c : codes) EXPECT_EQ(selCodeCursor(c.code, false), LoadCursor(nullptr, c.id)) << c.code;
    // This cursor is a resource of the running program, so the test program must be linked with
    // it. The ASSERT stops here if it is absent; otherwise the comparisons below could match null
    // with null.
    HCURSOR move = LoadCursorA(GetModuleHandleA(nullptr), "move");
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(selCodeCursor(-1, true), move);
    EXPECT_EQ(edMoveCursor(), move);
}

TEST(SelPlain, MarginCodesAlongTheInnerRectangle)
{
    // With a tolerance of 30, x 370 is 10 from the left side and gives 101, and y 15150 is exactly
    // 30 below the bottom and still gives 104. Being near a side's line isn't enough: 340,16000 is
    // 20 from the left but 880 below the rectangle's end, so it gives -1.
    const PageRect in = {360, 720, 11880, 15120};
    const struct {
        PagePoint pt;
        int16_t code;
    } cases[] = {{{370, 5000}, 101}, {{5000, 700}, 102}, {{11900, 5000}, 103}, {{5000, 15150}, 104},
                 {{5000, 5000}, -1}, {{340, 16000}, -1}, {{400, 720}, 102}};
    for (const auto& c : cases) EXPECT_EQ(selMarginCode(in, c.pt, 30), c.code) << plainStr(c.pt);
}

TEST(SelPlain, ThinExtentsAreWidenedByTheTolerance)
{
    // Only 15 units wide, so the tolerance is added across: the reach ends at 1015 + 30 = 1045,
    // which takes in 1040 but not 1050.
    const PageRect line = {1000, 1000, 1015, 3000};
    EXPECT_TRUE(selExtentsHold(line, 30, 30, {1040, 2000}));
    EXPECT_FALSE(selExtentsHold(line, 30, 30, {1050, 2000}));
    EXPECT_FALSE(selExtentsHold(line, 30, 30, {1040, 3040}));
    // An extent of 1000 gets no such help, so 2020 misses although it is within 30 of the side.
    // The sides themselves count as inside, as the corner 2000,3000 shows.
    const PageRect wide = {1000, 1000, 2000, 3000};
    EXPECT_FALSE(selExtentsHold(wide, 30, 30, {2020, 2000}));
    EXPECT_TRUE(selExtentsHold(wide, 30, 30, {2000, 3000}));
}

TEST(SelPlain, RectanglesAHandleDragAsksFor)
{
    // The side or corner opposite the handle stays put. A side handle uses one coordinate of the
    // pointer and ignores the other: handle 4 dragged to 800,5000 moves only the left side to 800.
    // With corners only, a side handle such as 5 changes nothing.
    const PageRect r = {1000, 1000, 3000, 2000};
    const struct {
        int handle;
        PagePoint to;
        bool corners;
        const char* want;
    } cases[] = {
        {0, {900, 800}, false, "900,800,3000,2000"},   {1, {3500, 900}, false, "1000,900,3500,2000"},
        {2, {3200, 2100}, false, "1000,1000,3200,2100"}, {3, {1100, 2500}, false, "1100,1000,3000,2500"},
        {4, {800, 5000}, false, "800,1000,3000,2000"},   {5, {9000, 700}, false, "1000,700,3000,2000"},
        {6, {4000, 0}, false, "1000,1000,4000,2000"},    {7, {0, 2600}, false, "1000,1000,3000,2600"},
        // Corners only: the smaller ratio (here 1.5 across, 1.2 down) for both.
        {2, {4000, 2200}, true, "1000,1000,3400,2200"},  {0, {2000, 1000}, true, "2000,1500,3000,2000"},
        {5, {0, 0}, true, "1000,1000,3000,2000"}};
    for (const auto& c : cases)
        EXPECT_EQ(plainStr(edResizedRect(r, c.handle, c.to, c.corners)), c.want) << c.handle << " " << plainStr(c.to);
}

TEST(SelPlain, SnapToPageAndAlignOffsets)
{
    // The offset is what must be added to the object's position. For 432 the right sides meet,
    // 11880 - 2440 = 9440. For 435 the centres meet, 6120 - 1720 = 4400 across and 7920 - 2360 =
    // 5560 down; 436 and 437 do one axis each.
    const PageRect area = {360, 360, 11880, 15480};
    const PageRect o = {1000, 2000, 2440, 2720};
    const struct {
        int cmd;
        const char* want;
    } snaps[] = {{431, "-640,0"},    {432, "9440,0"}, {433, "0,-1640"}, {434, "0,12760"},
                 {435, "4400,5560"}, {436, "4400,0"}, {437, "0,5560"},  {430, "0,0"}};
    for (const auto& s : snaps) EXPECT_EQ(plainStr(edSnapToAreaOffset(o, area, s.cmd)), s.want) << s.cmd;
    // The odd far sides make the halving visible: the middle across is (1000 + 5001) / 2 = 3000
    // with the half dropped, and less the object's middle of 2500 that gives 500 for 424.
    const PageRect bounds = {1000, 1000, 5001, 3001};
    const PageRect m = {2000, 1500, 3000, 2000};
    const struct {
        int cmd;
        const char* want;
    } aligns[] = {{420, "-1000,0"}, {421, "2001,0"}, {422, "0,-500"}, {423, "0,1001"},
                  {424, "500,0"},   {425, "0,250"},  {426, "500,250"}};
    for (const auto& a : aligns) EXPECT_EQ(plainStr(msAlignOffset(bounds, m, a.cmd)), a.want) << a.cmd;
}

TEST(SelPlain, MoveCommandWordsAreSigned)
{
    // Each half of the LPARAM is a signed 16-bit number: 65526 is 65536 - 10 and must read as -10,
    // and 32768 as -32768.
    const struct {
        LPARAM lp;
        int32_t dx, dy;
    } cases[] = {{MAKELPARAM(0, 65526), 0, -10}, {MAKELPARAM(65526, 0), -10, 0}, {MAKELPARAM(720, 360), 720, 360},
                 {MAKELPARAM(32767, 32768), 32767, -32768}};
    for (const auto& c : cases) {
        // Starting from 1 proves that a zero offset is really written and not just left over.
        int32_t dx = 1, dy = 1;
        edWordsToOffset(c.lp, &dx, &dy);
        EXPECT_EQ(dx, c.dx) << c.lp;
        EXPECT_EQ(dy, c.dy) << c.lp;
    }
}

TEST(SelPlain, RotateFieldAndTheDeltaItAsksFor)
{
    // Rotations are in tenths of a degree and shown with the sign turned round, so 455 reads
    // "-45.5". The angle isn't brought into a half turn: 2700 stays "-270.0" rather than becoming
    // "90.0".
    const struct {
        int16_t rotation;
        const char* text;
    } fields[] = {{300, "-30.0"}, {0, "0.0"}, {2700, "-270.0"}, {455, "-45.5"}};
    for (const auto& f : fields) {
        char out[32];
        edRotateFieldText(f.rotation, out, sizeof out);
        EXPECT_STREQ(out, f.text) << f.rotation;
    }
    // Reading keeps the sign as typed and rounds halves away from zero: 12.25 is 122.5 tenths and
    // gives 123, -12.25 gives -123. Exponents are refused along with empty text and words.
    const struct {
        const char* text;
        bool ok;
        int16_t delta;
    } deltas[] = {{"-30.0", true, -300}, {"45", true, 450},   {"12.25", true, 123}, {"-12.25", true, -123},
                  {"abc", false, 0},     {"", false, 0},      {"1e5", false, 0}};
    for (const auto& d : deltas) {
        int16_t delta = 7;
        EXPECT_EQ(edRotateDeltaOf(d.text, &delta), d.ok) << d.text;
        // The delta has a defined value here only when the text was accepted.
        if (d.ok) EXPECT_EQ(delta, d.delta) << d.text;
    }
}

TEST(SelPlain, TurnAnglesCountCounterClockwise)
{
    // Since y grows downwards, 1000,0 lies above the pivot, and going there from the right is a
    // quarter turn counter-clockwise, +900. A point on the pivot itself has no direction, and the
    // turn is then 0.
    const PagePoint pivot = {1000, 1000};
    EXPECT_EQ(edTurnAngle(pivot, {2000, 1000}, {1000, 0}), 900);
    EXPECT_EQ(edTurnAngle(pivot, {2000, 1000}, {1000, 2000}), -900);
    EXPECT_EQ(edTurnAngle(pivot, {2000, 1000}, {2000, 1000}), 0);
    EXPECT_EQ(edTurnAngle(pivot, {1000, 1000}, {2000, 2000}), 0);
    EXPECT_EQ(edTurnAngle(pivot, {1000, 0}, {2000, 1000}), -900);
}

TEST(SelPlain, FieldAndTableMenuTitles)
{
    // Tables and reports share the field title, while labels and notes have their own; a rectangle
    // and type 0, which stands for no particular kind, get the general one. The table title
    // differs for reports, and in language 2 it also carries an "(&B)" mnemonic for the kinds that
    // are neither table nor report.
    const struct {
        int16_t type;
        int language;
        const char* field;
        const char* table;
    } cases[] = {
        {kObtTable, 1, "&Cell", "Ta&ble"},
        {kObtReport, 1, "&Cell", "Report Ta&ble"},
        {kObtLabel, 1, "&Label", "Ta&ble"},
        {kObtNote, 1, "&Note", "Ta&ble"},
        {kObtRectangle, 1, "F&ield", "Ta&ble"},
        {0, 1, "F&ield", "Ta&ble"},
        {kObtTable, 2, "\xE6\xA0\xBC\xE5\xAD\x90", "\xE8\xA1\xA8\xE6\xA0\xBC"},
        {kObtReport, 2, "\xE6\xA0\xBC\xE5\xAD\x90", "\xE5\xA0\xB1\xE8\xA1\xA8"},
        {kObtLabel, 2, "\xE6\xA8\x99\xE7\xB1\xA4", "\xE8\xA1\xA8\xE6\xA0\xBC(&B)"},
        {kObtNote, 2, "\xE8\xA8\xBB\xE8\xA7\xA3", "\xE8\xA1\xA8\xE6\xA0\xBC(&B)"},
        {kObtRectangle, 2, "\xE6\xAC\x84\xE4\xBD\x8D(&I)", "\xE8\xA1\xA8\xE6\xA0\xBC(&B)"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(selFieldMenuTitle(c.type, c.language), c.field) << c.type << " " << c.language;
        EXPECT_STREQ(selTableMenuTitle(c.type, c.language), c.table) << c.type << " " << c.language;
    }
}
