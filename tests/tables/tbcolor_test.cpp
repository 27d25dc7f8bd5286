// Table colours: the triple by kind, the colours of the selected cells and
// of the edited object, and a whole table object's colours with its divider
// lines; the applied background on a real DC.
#include "tests/tables/tbcelltest.h"
#include <cstring>
#include "tables/tbcolor.h"
#include "tables/tbops.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// A COLORREF has red in its low byte, while the canvas pixels read below have it in the high byte;
// there the same green is 0x20C040.
const int32_t kSampleGreen = RGB(0x20, 0xC0, 0x40);   // 0x40C020
const int32_t kSampleWhite = 0xFFFFFF;

// Slot 0 is the frame or line colour, slot 1 the text or fill colour and slot 2 the background.
// Three int32_t leave no padding, so memcmp compares just the colours.
struct Triple {
    int32_t v[3];
    bool operator==(const Triple& o) const { return memcmp(v, o.v, sizeof v) == 0; }
};

// Drops the success flag: for a cell that does not exist the triple is the object's, not an error.
Triple cellTriple(int c, int r)
{
    Triple t;
    tbGetCellColors(static_cast<int16_t>(c), static_cast<int16_t>(r), t.v);
    return t;
}

Triple objTriple(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return Triple{{r->lineColor, r->fillColor, r->backColor}};
}

// Kind 14 writes slot 0, kind 6 slot 1 and kind 10 slot 2. The answer is true only when a slot
// really changed, so kind 14 with colour 1 on {1, 2, 3} gives false, just like an unknown kind.
TEST(TbColourKind, EachKindSetsItsOwnSlot)
{
    struct Case {
        int kind;
        int32_t colour;
        bool changed;
        Triple after;
    };
    const Case cases[] = {
        {14, 9, true, {{9, 2, 3}}},   {6, 9, true, {{1, 9, 3}}},    {10, 9, true, {{1, 2, 9}}},
        {14, 1, false, {{1, 2, 3}}},  {0, 9, false, {{1, 2, 3}}},   {7, 9, false, {{1, 2, 3}}},
        {-1, 9, false, {{1, 2, 3}}},  {15, 9, false, {{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        Triple t = {{1, 2, 3}};
        EXPECT_EQ(clrSetByKind(t.v, c.colour, c.kind), c.changed) << c.kind;
        EXPECT_TRUE(t == c.after) << c.kind;
    }
    EXPECT_FALSE(clrSetByKind(nullptr, 9, 14));
}

struct TbColours : TbCellTest {};

// The cells' frame is 0x0000FF and the object's 0xFF0000, so the first slot tells which of the two
// answered.
TEST_F(TbColours, ACellAnswersItsTripleAndNoCellTheObjects)
{
    open(TbSpec{});
    Triple t;
    EXPECT_TRUE(tbGetCellColors(1, 1, t.v));
    EXPECT_TRUE(t == (Triple{{0x0000FF, 0, kSampleWhite}}));
    // The default table has three columns, which makes 3 the first index past the end.
    for (int16_t c : {-1, 3, 255}) {
        EXPECT_FALSE(tbGetCellColors(c, -1, t.v)) << c;
        EXPECT_TRUE(t == (Triple{{0xFF0000, 0, kSampleWhite}})) << c;
    }
}

// The colours current in the editor start from the object's triple, not the cells', so after the
// call they differ from the selected cells in slot 0 unless that is the slot being set.
TEST_F(TbColours, AColourGoesToTheSelectedCellsAndTheCurrentColours)
{
    struct Case {
        int kind;
        int slot;
    };
    const Case cases[] = {{10, 2}, {6, 1}, {14, 0}};
    for (const Case& k : cases) {
        open(TbSpec{});
        select(1, 1, 2, 2);
        ASSERT_TRUE(tbApplyColor(view, kSampleGreen, k.kind)) << k.kind;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                Triple want = {{0x0000FF, 0, kSampleWhite}};
                // Both corners belong to the selection: columns 1 to 2 and rows 1 to 2, four cells
                // in all. Column 2 is the last, so no upper bound is tested for c.
                if (c >= 1 && r >= 1 && r <= 2) want.v[k.slot] = kSampleGreen;
                EXPECT_TRUE(cellTriple(c, r) == want) << k.kind << " " << c << "," << r;
            }
        Triple current = {{0xFF0000, 0, kSampleWhite}};
        current.v[k.slot] = kSampleGreen;
        EXPECT_EQ(memcmp(tbEditColours(), current.v, sizeof current.v), 0) << k.kind;
        // The object keeps its own.
        EXPECT_TRUE(objTriple(table) == (Triple{{0xFF0000, 0, kSampleWhite}})) << k.kind;
        tbCloseEdit();
        gmFree(table);
        // Cleared because TearDown frees the handle too.
        table = nullptr;
    }
}

// Without a selection the colour goes to the table object, and the cells keep theirs. The question
// for cell (-1, -1) then shows the object's new background.
TEST_F(TbColours, WithNoCellSelectedOnlyTheObjectIsRecoloured)
{
    TbSpec s;
    s.texts = {"A1"};
    open(s);
    tbSelReset();
    ASSERT_TRUE(tbApplyColor(view, kSampleGreen, 10));
    EXPECT_TRUE(objTriple(table) == (Triple{{0xFF0000, 0, kSampleGreen}}));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(cellTriple(c, r) == (Triple{{0x0000FF, 0, kSampleWhite}})) << c << r;
    Triple t;
    EXPECT_FALSE(tbGetCellColors(-1, -1, t.v));
    EXPECT_TRUE(t == (Triple{{0xFF0000, 0, kSampleGreen}}));
}

TEST_F(TbColours, OtherKindsChangeNothing)
{
    open(TbSpec{});
    select(0, 0, 2, 3);
    // Taken before the first call and compared after the last, so it covers the unknown kinds both
    // with cells selected and without.
    const std::vector<unsigned char> before = bytesOf(table);
    for (int kind : {0, 7, 13, 15}) {
        EXPECT_FALSE(tbApplyColor(view, kSampleGreen, kind)) << kind;
        EXPECT_TRUE(cellTriple(1, 1) == (Triple{{0x0000FF, 0, kSampleWhite}})) << kind;
        EXPECT_EQ(memcmp(tbEditColours(), (Triple{{0xFF0000, 0, kSampleWhite}}).v, 12), 0) << kind;
    }
    tbSelReset();
    EXPECT_FALSE(tbApplyColor(view, kSampleGreen, 7));
    EXPECT_EQ(bytesOf(table), before);
    tbCloseEdit();
    // Kind 10 is valid; it fails here because no table is open for editing any more.
    EXPECT_FALSE(tbApplyColor(view, kSampleGreen, 10));
}

TEST_F(TbColours, TheAppliedBackgroundIsDrawnInTheSelectedCellsOnly)
{
    open(TbSpec{});
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbApplyColor(view, kSampleGreen, 10));
    // Large enough for the whole table: three columns of 60 pixels and four rows of 30, starting
    // at (10, 10), end at (190, 130).
    DibCanvas shot(220, 160);
    ASSERT_TRUE(shot.ok());
    // Gives the canvas the mapping of the window, 15 page units a pixel, on which the pixel
    // positions below depend.
    dcSetZoomOnDC(shot.dc(), 100);
    {
        GmLock<ObjRec> r(table);
        tbDrawEditTable(shot.dc(), r.get());
    }
    // Cell B2 covers pixels 70..130 x 40..70; A1 10..70 x 10..40.
    EXPECT_EQ(shot.at(100, 55), 0x20C040u);
    // Both ends count: 75 to 125 are 51 pixels. The span stays 5 pixels inside the cell's edges at
    // 70 and 130, clear of the frame lines.
    EXPECT_EQ(shot.countInRow(55, 75, 125, 0x20C040), 51);
    EXPECT_EQ(shot.at(40, 25), 0xFFFFFFu);
    // C2 to the right and then B3 below: the neighbours on the selection's far sides stay white.
    EXPECT_EQ(shot.at(160, 55), 0xFFFFFFu);
    EXPECT_EQ(shot.at(100, 85), 0xFFFFFFu);
}

// Works on a table that is not open for editing, so it needs neither a window nor hooks, and reads
// cells through the table's handle.
struct TbAllColour : testing::Test {
    GmHandle t = nullptr;
    void TearDown() override { gmFree(t); }
    TbHead head()
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        EXPECT_TRUE(tbAreasOf(r.get(), &a));
        // Returned by value, since the head lies inside the record and the lock ends with this
        // function.
        return *a.head;
    }
    Triple cell(int c, int r)
    {
        TbCell x = {};
        EXPECT_TRUE(tbGetCell(t, static_cast<int16_t>(c), static_cast<int16_t>(r), &x));
        return Triple{{x.frameColor, x.textColor, x.backColor}};
    }
};

// Kind 14 also recolours the two divider lines; with kinds 6 and 10 they keep their starting
// green.
TEST_F(TbAllColour, EveryCellAndTheObjectTakeTheKindAndTheFrameAlsoTheDividers)
{
    struct Case {
        int kind;
        int slot;
        int32_t dividers;
    };
    // The dividers start green (RGB(0, 160, 0)).
    const Case cases[] = {{14, 0, kSampleGreen}, {6, 1, 0x00A000}, {10, 2, 0x00A000}};
    for (const Case& k : cases) {
        TbSpec s;
        s.hdrCol = s.hdrRow = 1;
        t = tbMakeTable(s);
        ASSERT_TRUE(tbSetAllColor(t, kSampleGreen, k.kind)) << k.kind;
        Triple obj = {{0xFF0000, 0, kSampleWhite}}, cells = {{0x0000FF, 0, kSampleWhite}};
        obj.v[k.slot] = kSampleGreen;
        cells.v[k.slot] = kSampleGreen;
        EXPECT_TRUE(objTriple(t) == obj) << k.kind;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_TRUE(cell(c, r) == cells) << k.kind << " " << c << "," << r;
        EXPECT_EQ(head().hdrColColor, k.dividers) << k.kind;
        EXPECT_EQ(head().hdrRowColor, k.dividers) << k.kind;
        gmFree(t);
        t = nullptr;
    }
}

TEST_F(TbAllColour, OtherKindsAndOtherObjectsChangeNothing)
{
    t = tbMakeTable(TbSpec{});
    const std::vector<unsigned char> before = bytesOf(t);
    for (int kind : {0, 7, 13, 15}) EXPECT_FALSE(tbSetAllColor(t, kSampleGreen, kind)) << kind;
    EXPECT_EQ(bytesOf(t), before);
    EXPECT_FALSE(tbSetAllColor(nullptr, kSampleGreen, 10));
    // An object of another type, with a known background, shows that the call refuses it by type
    // and leaves the colour alone.
    GmHandle rect = gmNewCounted(kObHeaderSize + 4);
    {
        GmLock<ObjRec> r(rect);
        r->type = 7;
        r->backColor = kSampleWhite;
    }
    EXPECT_FALSE(tbSetAllColor(rect, kSampleGreen, 10));
    EXPECT_EQ(objTriple(rect).v[2], kSampleWhite);
    gmFree(rect);
}
}  // namespace
