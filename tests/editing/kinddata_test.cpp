// Kind data of new grids, cubes, spans and type-55 objects, the grid dialogs
// driven for real, and the gradient and line-end appliers on object trees.
#include "tests/editing/edtest_util.h"
#include <functional>
#include "editing/grddlg.h"
#include "editing/kinddata.h"
#include "formlogic/numdlg.h"
#include "foundation/valdlg.h"
#include "graphics/grlnend.h"
#include "model/obfill.h"
#include "model/objtree.h"
#include "tests/support/dlgdriver.h"

namespace {
// A grid of the kind over (1000, 1000) and the given size, counts as given.
GmHandle gridOf(int16_t kind, int32_t w, int32_t h, int16_t columns, int16_t rows)
{
    const PagePoint pts[2] = {{1000, 1000}, {1000 + w, 1000 + h}};
    // The two part kinds take a single count and the other argument is dropped: part 1 with 9
    // columns and 5 rows passes on only the 5.
    GmHandle g = kind == kObtGridPart1   ? grdInitRows(nullptr, pts, rows)
                 : kind == kObtGridPart2 ? grdInitCols(nullptr, pts, columns)
                                         : grdInitData(nullptr, pts, columns, rows);
    return g;
}

// Returns a copy, so it must be called again after a dialog has run. A record too short for
// GridData gives all zeros instead of a read past its end.
GridData gridData(GmHandle h)
{
    GridData d = {};
    std::vector<unsigned char> b = typeData(h);
    if (b.size() >= sizeof d) memcpy(&d, b.data(), sizeof d);
    return d;
}

// Reads two controls' texts as the dialog opens, before a step changes them.
std::function<void(HWND)> kindTextsOf(std::string* out, int first, int second)
{
    // The step runs later, while the dialog is open, and writes through the captured pointer, so
    // the caller's array of two strings must outlive the driver.
    return [out, first, second](HWND dlg) {
        char buf[64];
        GetDlgItemTextA(dlg, first, buf, sizeof buf);
        out[0] = buf;
        GetDlgItemTextA(dlg, second, buf, sizeof buf);
        out[1] = buf;
    };
}

// Gives the dialogs a real owner window, made afresh for each test and destroyed after it.
struct GridDialogs : testing::Test {
    HWND owner = nullptr;
    void SetUp() override { owner = newHost(); }
    void TearDown() override { DestroyWindow(owner); }
};

GmHandle boxOf(int16_t type, int32_t w, int32_t h) { return boxObj(type, 5000, 5000, w, h); }

GmHandle lineWithEnds(int16_t startKind, int32_t startSize, int16_t endKind, int32_t endSize)
{
    GmHandle h = pointObj(kObtLine, {{0, 0}, {1000, 0}});
    // Adding ends enlarges the record, so this can return null when memory runs out; callers use
    // the returned handle.
    return lnApplyEnds(h, startKind, startSize, endKind, endSize);
}
}  // namespace

// 1440 / 15 = 96 columns and 300 / 15 = 20 rows are the limits. Both directions must fit, so 96 by
// 21 is refused; a count of 0 passes, and no grid at all fits nothing.
TEST(GridFit, CellsAreAtLeastFifteenUnits)
{
    GmHandle g = gridOf(kObtGrid, 1440, 300, -1, -1);
    struct Case {
        int32_t columns, rows;
        bool fits;
    } cases[] = {{96, 20, true}, {97, 1, false}, {1, 20, true}, {1, 21, false}, {0, 0, true}, {96, 21, false}};
    for (const Case& c : cases) EXPECT_EQ(grdFits(g, c.columns, c.rows), c.fits) << c.columns << " x " << c.rows;
    EXPECT_FALSE(grdFits(nullptr, 1, 1));
    gmFree(g);
}

// A count of -1 is stored as it is and means not yet set. A half grid stores 1 for the count it
// does not take: part 1 given 9 and 5 holds 1 column and 5 rows.
TEST(GridData, NewGridsHoldTheirCounts)
{
    struct Case {
        int16_t kind, columns, rows;
        int16_t wantColumns, wantRows;
    } cases[] = {
        {kObtGrid, -1, -1, -1, -1}, {kObtGrid, 4, 3, 4, 3}, {kObtGridPart1, 9, 5, 1, 5}, {kObtGridPart2, 6, 9, 6, 1},
    };
    for (const Case& c : cases) {
        GmHandle g = gridOf(c.kind, 1440, 600, c.columns, c.rows);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(obGetType(g), c.kind);
        EXPECT_EQ(obGetRecSize(g, 0), 106);
        GridData d = gridData(g);
        EXPECT_EQ(d.width, 1440);
        EXPECT_EQ(d.height, 600);
        EXPECT_EQ(d.columns, c.wantColumns) << c.kind;
        EXPECT_EQ(d.rows, c.wantRows) << c.kind;
        // The far corner is the start plus the size: 1000 + 1440 = 2440 and 1000 + 600 = 1600.
        EXPECT_EQ(rectOf(g), (PageRect{1000, 1000, 2440, 1600}));
        gmFree(g);
    }
}

TEST_F(GridDialogs, AGrid1440WideTakes96ColumnsAndAsksAbout97)
{
    MsgRecorder boxes;
    GmHandle g = gridOf(kObtGrid, 1440, 600, -1, -1);
    // 97 is refused; OK to revise shows the dialog again holding 97; 96 fits.
    std::string again[2];
    // The driver has to exist before the dialog is called, because the call does not return until
    // the steps have closed the dialog.
    DialogDriver d({DlgStep().set(kColEdit, "97").set(kRowEdit, "2").press(IDOK),
                    DlgStep().run(kindTextsOf(again, kColEdit, kRowEdit)).set(kColEdit, "96").press(IDOK)});
    EXPECT_EQ(grdColRowDialog(owner, g), 1);
    // Stops the test here if the second showing never came, since the checks below read what the
    // steps recorded.
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Grid");
    // The refused texts come back as typed, so the user corrects 97 instead of starting from the
    // grid's old counts.
    EXPECT_EQ(again[0], "97");
    EXPECT_EQ(again[1], "2");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Too many columns or rows.  Revise?");
    // The masks keep only the button set and the icon, so other bits of the box type do not affect
    // the check.
    EXPECT_EQ(boxes.last().type & (MB_TYPEMASK | MB_ICONMASK), static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(gridData(g).columns, 96);
    EXPECT_EQ(gridData(g).rows, 2);
    gmFree(g);
}

TEST_F(GridDialogs, CancelInTheQuestionOrTheDialogChangesNothing)
{
    struct Case {
        int answer;            // to the question; 0: the dialog is cancelled
    } cases[] = {{IDCANCEL}, {0}};
    for (const Case& c : cases) {
        MsgRecorder boxes;
        // An answer is queued only where the question is expected; a cancelled dialog must not ask
        // it.
        if (c.answer) boxes.answer(c.answer);
        GmHandle g = gridOf(kObtGrid, 1440, 600, 5, 5);
        DialogDriver d({c.answer ? DlgStep().set(kColEdit, "97").press(IDOK) : dlgPress(IDCANCEL)});
        EXPECT_EQ(grdColRowDialog(owner, g), 0);
        // One step in both cases: Cancel in the question ends the dialog instead of showing it
        // again.
        EXPECT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(boxes.count(), c.answer ? 1u : 0u);
        EXPECT_EQ(gridData(g).columns, 5);
        EXPECT_EQ(gridData(g).rows, 5);
        gmFree(g);
    }
}

// Both -1 and -3 count as not set, so the test is for negative counts and not for one special
// value.
TEST_F(GridDialogs, CountsNotSetStartTheDialogsAtFour)
{
    GmHandle g = gridOf(kObtGrid, 1440, 600, -1, -3);
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(grdColRowDialog(owner, g), 0);
    EXPECT_EQ(d.seen(0).before.text(kColEdit), "4");
    EXPECT_EQ(d.seen(0).before.text(kRowEdit), "4");
    // The 4s are written into the grid before the dialog opens and stay there after Cancel. A
    // return of 0 therefore does not promise an unchanged record when the counts were unset.
    EXPECT_EQ(gridData(g).columns, 4);
    EXPECT_EQ(gridData(g).rows, 4);
    gmFree(g);
    // The one-count dialogs of the half grids.
    struct Case {
        int16_t kind;
        const char* label;
    } cases[] = {{kObtGridPart1, "Number of rows"}, {kObtGridPart2, "Number of columns"}};
    for (const Case& c : cases) {
        GmHandle h = gridOf(c.kind, 1440, 600, -1, -1);
        DialogDriver one({dlgPress(IDCANCEL)});
        EXPECT_EQ(c.kind == kObtGridPart1 ? grdRowsDialog(owner, h) : grdColsDialog(owner, h), 0);
        ASSERT_EQ(one.stepsRun(), 1u);
        EXPECT_EQ(one.seen(0).before.caption, "Grid");
        EXPECT_EQ(one.seen(0).before.text(kNumPrompt), c.label);
        EXPECT_EQ(one.seen(0).before.text(kNumValue), "4");
        gmFree(h);
    }
    // Without a grid the answer is 0, and no further step is queued to close a dialog.
    EXPECT_EQ(grdColRowDialog(owner, nullptr), 0);
}

// The count not asked for is taken as one cell, so only one direction can fail. 41 rows would need
// 41 * 15 = 615 of the 600 units.
TEST_F(GridDialogs, HalfGridsAskForOneCountAndTestItAgainstOneCell)
{
    struct Case {
        int16_t kind;
        const char* refused;
        const char* accepted;
        const char* question;
        int16_t columns, rows;
    } cases[] = {
        // 600 high takes 40 rows of 15; 1440 wide takes 96 columns.
        {kObtGridPart1, "41", "40", "Too many rows.  Revise?", 1, 40},
        {kObtGridPart2, "97", "96", "Too many columns.  Revise?", 96, 1},
    };
    for (const Case& c : cases) {
        MsgRecorder boxes;
        GmHandle h = gridOf(c.kind, 1440, 600, -1, -1);
        std::string again[2];
        DialogDriver d({DlgStep().set(kNumValue, c.refused).press(IDOK),
                        DlgStep().run(kindTextsOf(again, kNumValue, kNumValue)).set(kNumValue, c.accepted).press(IDOK)});
        EXPECT_EQ(c.kind == kObtGridPart1 ? grdRowsDialog(owner, h) : grdColsDialog(owner, h), 1);
        ASSERT_EQ(d.stepsRun(), 2u);
        // The helper read the same control twice because it wants two; only the first text is
        // checked.
        EXPECT_EQ(again[0], c.refused);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, c.question);
        EXPECT_EQ(gridData(h).columns, c.columns);
        EXPECT_EQ(gridData(h).rows, c.rows);
        gmFree(h);
    }
}

TEST(KindData, CubeSpanAndType55Records)
{
    const PageRect rect = {1000, 1000, 1800, 1400};
    GmHandle cube = cubeInitData(nullptr, &rect);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(obGetType(cube), kObtCube);
    // 86 bytes of header, 2 before the points, and six points of 8 bytes: 86 + 2 + 48 = 136.
    EXPECT_EQ(obGetRecSize(cube, 0), 136);
    // Points are stored relative to the centre, here (1400, 1200). The cut d is a quarter of the
    // shorter side, 400 / 4 = 100, so the first point is the left edge and 100 below the top:
    // (-400, -100).
    EXPECT_EQ(storedPoints(cube), (std::vector<PagePoint>{{-400, -100}, {-300, -200}, {400, -200}, {400, 100},
                                                          {300, 200}, {-400, 200}}));
    gmFree(cube);
    PagePoint out[kCubePoints];
    const PageRect tall = {0, 0, 100, 1000};   // d = 100 / 4
    cubeOutline(&tall, out);
    // The first point lies d below the top left corner and the fifth d left of the bottom right
    // one: 0 + 25 and 100 - 25.
    EXPECT_EQ(out[0], (PagePoint{0, 25}));
    EXPECT_EQ(out[4], (PagePoint{75, 1000}));

    // The ends are given right to left and keep that order. Around the centre (2000, 1500) they
    // become (1000, -500) and (-1000, 500).
    const PagePoint two[2] = {{3000, 1000}, {1000, 2000}};
    GmHandle span = dimInitData(nullptr, two, 0, 150);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(obGetRecSize(span, 0), 86 + 32);
    DimSpanData d = {};
    memcpy(&d, typeData(span).data(), sizeof d);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.p0, (PagePoint{1000, -500}));
    EXPECT_EQ(d.p1, (PagePoint{-1000, 500}));
    EXPECT_EQ(d.endKind, 7);
    // The single 150 passed in fills both extension fields and the end size.
    EXPECT_EQ(d.extA, 150);
    EXPECT_EQ(d.extB, 150);
    EXPECT_EQ(d.endSize, 150);
    gmFree(span);

    LOGFONTA lf = {};
    // 240 twips at 20 to the point make the 12 points expected below; the sign must not reach the
    // stored value.
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Courier New");
    GmHandle m = obj55InitData(nullptr, &rect, &lf);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(obGetRecSize(m, 0), 150);
    Obj55Data o = {};
    memcpy(&o, typeData(m).data(), sizeof o);
    // The record's own size field counts the bytes after the 86-byte header: 150 - 86 = 64.
    EXPECT_EQ(o.size, 64);
    EXPECT_EQ(o.points, 12);
    EXPECT_STREQ(o.face, "Courier New");
    EXPECT_EQ(rectOf(m), rect);
    gmFree(m);
}

// Zero vectors mean half the object's size, 1000 and 500 for this 2000 by 1000 box. Vectors given
// are percentages, 50 and 25 making 1000 and 250, and then kind 2 no longer forces both to be
// equal.
TEST(Gradients, TemplatesFitTheObject)
{
    struct Case {
        int16_t kind;
        int32_t vx, vy;
        int32_t wantX, wantY;
    } cases[] = {
        {2, 0, 0, 1000, 1000},   // circular: both take the larger half
        {4, 0, 0, 1000, 1000},   // square
        {3, 0, 0, 1000, 500},
        {1, 50, 25, 1000, 250},  // percentages of width and height
        {2, 50, 25, 1000, 250},
    };
    for (const Case& c : cases) {
        GmHandle h = boxOf(kObtRectangle, 2000, 1000);
        FillGradient t = {};
        t.kind = c.kind;
        t.steps = 16;
        t.vectorX = c.vx;
        t.vectorY = c.vy;
        EXPECT_EQ(gptApplyTemplate(h, &t), 1);
        // The result says whether something changed, so repeating the same template gives 0.
        EXPECT_EQ(gptApplyTemplate(h, &t), 0);   // the second time nothing differs
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(r->fillKind, kFillGradient);
            // The box's 8 bytes of its own data stay in front of the added 40-byte gradient.
            EXPECT_EQ(r->length, 86 + 8 + 40);
            // Points into the locked record, so it is used only while r is in scope.
            FillGradient* g = obGradFill(r.get());
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->vectorX, c.wantX) << c.kind << " " << c.vx;
            EXPECT_EQ(g->vectorY, c.wantY) << c.kind << " " << c.vx;
        }
        gmFree(h);
    }
    // Not a closed kind: nothing.
    FillGradient t = {};
    t.kind = 2;
    GmHandle line = pointObj(kObtLine, {{0, 0}, {100, 100}});
    EXPECT_EQ(gptApplyTemplate(line, &t), 0);
    EXPECT_EQ(header(line).fillKind, 0);
    EXPECT_FALSE(gptSetRecord(line, &t));
    gmFree(line);
    EXPECT_EQ(gptApplyTemplate(nullptr, &t), 0);
}

TEST(Gradients, TreesAndRecordsCopiedUnchanged)
{
    GmHandle a = boxOf(kObtRectangle, 2000, 1000), b = boxOf(kObtEllipse, 400, 400);
    GmHandle line = pointObj(kObtLine, {{0, 0}, {100, 100}});
    // The diamond hangs on the ellipse and is not a member of the group, which tests that the walk
    // follows attached objects as well as children.
    obSetAttached(b, boxOf(kObtDiamond, 600, 200));
    GmHandle group = obMakeGroup(kObtGroup, a, line, b, nullptr);
    FillGradient t = {};
    t.kind = 3;
    // True although the line took nothing: one object that changed is enough.
    EXPECT_TRUE(gptApplyTree(group, &t));
    for (GmHandle h : {a, b, obGetAttached(b)}) EXPECT_EQ(header(h).fillKind, kFillGradient);
    EXPECT_EQ(header(line).fillKind, 0);
    // Setting a record copies it byte for byte. The 7 and 9 stay as they are, where a template
    // would turn them into shares of width and height.
    FillGradient raw = {};
    raw.kind = 5;
    raw.vectorX = 7;
    raw.vectorY = 9;
    EXPECT_TRUE(gptSetRecord(a, &raw));
    {
        GmLock<ObjRec> r(a);
        EXPECT_EQ(memcmp(obGradFill(r.get()), &raw, sizeof raw), 0);
    }
    // An object without a gradient record takes no record.
    GmHandle bare = boxOf(kObtRectangle, 100, 100);
    // gptSetRecord only overwrites a gradient already there; gptApplyTemplate is the call that
    // makes one.
    EXPECT_FALSE(gptSetRecord(bare, &raw));
    EXPECT_EQ(header(bare).fillKind, 0);
    gmFree(bare);
    obFreeTree(group);
}

TEST(LineEnds, AppliedToLineKindsOnly)
{
    GmHandle line = lineWithEnds(4, 120, 0x101, 70000);
    ASSERT_NE(line, nullptr);
    {
        GmLock<ObjRec> r(line);
        // The two bits mark a record with a start and a last line end; both are set by the one
        // call.
        EXPECT_EQ(r->flags & 0x30000u, 0x30000u);
        // Header 86, then 2, two points of 8 bytes, and 12 for the two ends together.
        EXPECT_EQ(r->length, 86 + 2 + 16 + 12);
        EXPECT_EQ(plnGetStartLineEnd(r.get())->kind, 4);
        EXPECT_EQ(plnGetLastLineEnd(r.get())->size, 70000);
    }
    int16_t sk, ss, ek, es;
    EXPECT_TRUE(lnFindEnds(line, &sk, &ss, &ek, &es));
    EXPECT_EQ(sk, 4);
    EXPECT_EQ(ss, 120);
    EXPECT_EQ(ek, 0x101);
    // The record keeps 70000 in full, but lnFindEnds hands sizes out as 16 bits: 70000 - 65536 =
    // 4464.
    EXPECT_EQ(es, static_cast<int16_t>(70000 & 0xFFFF));   // the low 16 bits
    gmFree(line);

    GmHandle box = boxOf(kObtRectangle, 100, 100);
    // An object that is not a line comes back as the same handle, unchanged, so null is left to
    // mean that memory ran out.
    EXPECT_EQ(lnApplyEnds(box, 1, 1, 1, 1), box);
    EXPECT_EQ(header(box).flags & 0x30000u, 0u);
    EXPECT_EQ(header(box).length, 86 + 8);
    EXPECT_FALSE(lnFindEnds(box, &sk, &ss, &ek, &es));
    // A failed search clears the outputs, which still held 4 and 4464 from the line above.
    EXPECT_EQ(sk, 0);
    EXPECT_EQ(es, 0);
    gmFree(box);
}

TEST(LineEnds, FoundInTreeOrder)
{
    // The group's members come before its attached object, the first
    // member's tree before the next member.
    GmHandle plain = pointObj(kObtLine, {{0, 0}, {10, 10}});
    GmHandle inner = lineWithEnds(1, 11, 2, 22);
    // The rectangle in front of the line has no ends to give, so the search must pass over it and
    // go on.
    GmHandle sub = obMakeGroup(kObtGroup, boxOf(kObtRectangle, 50, 50), inner, nullptr);
    GmHandle second = lineWithEnds(3, 33, 4, 44);
    GmHandle group = obMakeGroup(kObtGroup, boxOf(kObtRectangle, 50, 50), sub, second, nullptr);
    obSetAttached(group, lineWithEnds(5, 55, 6, 66));
    struct Case {
        GmHandle root;
        int16_t startKind, startSize, endKind, endSize;
    } cases[] = {
        {group, 1, 11, 2, 22},
        {second, 3, 33, 4, 44},
        {obGetAttached(group), 5, 55, 6, 66},
        {plain, 0, 0, 0, 0},   // a line without ends is the first line kind
    };
    for (const Case& c : cases) {
        // The -1s show that all four outputs are written, even for the plain line, which is found
        // but has only zeros to report.
        int16_t sk = -1, ss = -1, ek = -1, es = -1;
        EXPECT_TRUE(lnFindEnds(c.root, &sk, &ss, &ek, &es));
        EXPECT_EQ(sk, c.startKind);
        EXPECT_EQ(ss, c.startSize);
        EXPECT_EQ(ek, c.endKind);
        EXPECT_EQ(es, c.endSize);
    }
    // Applied to the whole tree: every line kind, nothing else.
    EXPECT_EQ(lnApplyEndsTree(group, 9, 90, 8, 80), group);
    int16_t sk, ss, ek, es;
    EXPECT_TRUE(lnFindEnds(group, &sk, &ss, &ek, &es));
    EXPECT_EQ(sk, 9);
    // The attached line is searched from its own root, because a search from the group stops at
    // the first line inside it.
    EXPECT_TRUE(lnFindEnds(obGetAttached(group), &sk, &ss, &ek, &es));
    EXPECT_EQ(es, 80);
    EXPECT_EQ(header(obGetFirstChild(group)).flags & 0x30000u, 0u);
    obFreeTree(group);
    // The plain line was never put in the group, so freeing the tree does not free it.
    gmFree(plain);
}

TEST(LineEnds, NoMemoryLeavesTheRecord)
{
    MsgRecorder boxes;
    // Large enough to live in a block of its own, so growing it allocates.
    std::vector<PagePoint> pts;
    for (int i = 0; i < 100; ++i) pts.push_back(PagePoint{10 * i, i % 2});
    GmHandle line = pointObj(kObtPolyline, pts);
    // Set only after the line exists, so the first allocation to fail is the one that enlarges the
    // record.
    gmFailAfter(1);
    EXPECT_EQ(lnApplyEnds(line, 1, 100, 1, 100), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(boxes.count(), 1u);
    // Flags and length must both be as before: flags set ahead of a failed growth would announce
    // ends that the record has no room for.
    EXPECT_EQ(header(line).flags & 0x30000u, 0u);
    EXPECT_EQ(header(line).length, 86 + 2 + 800);
    gmFree(line);
}

namespace {
// Adds nothing to GrDraw; it gives the cube test a suite name of its own while keeping the
// fixture's dc and at().
struct CubeBand : GrDraw {};
}  // namespace

// With d = 300 the outline runs through (300, 600), (600, 300), (2700, 300), (2700, 1200), (2400,
// 1500) and (300, 1500). The inner edges meet at (2400, 600), and the samples below lie on or
// beside these lines.
TEST_F(CubeBand, OutlineAndInnerEdges)
{
    // 160 x 80 pixels from (20, 20); d = 1200 / 4 = 300 units, 20 pixels.
    const PageRect rect = {2700, 1500, 300, 300};   // either corner first
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // Without a brush the faces are not filled, so the sample inside the front face stays white
    // and only the lines are black.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    cubeDraw(dc, &rect);
    struct Case {
        int32_t x, y;
        uint32_t colour;
    } cases[] = {
        {1500, 300, 0x000000},    // top edge P1 - P2
        {1200, 600, 0x000000},    // inner edge to P0
        {2400, 1050, 0x000000},   // inner edge to P4
        {2700, 900, 0x000000},    // right edge P2 - P3
        {1200, 1050, 0xFFFFFF},   // inside the front face
        {330, 330, 0xFFFFFF},     // the corner the outline cuts off
        {2670, 1470, 0xFFFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.colour) << c.x << ", " << c.y;
}
