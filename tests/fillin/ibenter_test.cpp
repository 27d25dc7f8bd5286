// Entering and leaving boxes: the hit test, the scroll that brings a box
// into view, the leave results in their order, the guard that lets a nested
// leave pass, focus moves, and the settings of the temporary edit object.
#include "tests/fillin/ibtest_util.h"
#include "editor/txeditstate.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibleave.h"
#include "fillin/ibvalue.h"
#include "fillin/fispoint.h"
#include "model/objgeom.h"
#include "richtext/txformat.h"
#include "tests/support/msgrecorder.h"

using namespace ibtest;
using fistest::boxes;

namespace {
// What the fake runtime hooks answer and count.
struct FakeRuntime {
    int16_t lastResult = 0;
    bool listOnly = false;
    bool inList = true;
    int exitRuns = 0;
    int nested = 0;
    int nestedResult = 0;
    HWND other = nullptr;
    int otherResult = 0;
};
FakeRuntime g_fake;

void fakeClearResult(HWND w)
{
    ++g_fake.exitRuns;
    // A leave of the same box from inside its own exit commands.
    if (g_fake.nested) g_fake.nestedResult = ibLeaveEx(w, fisCurBox(w));
}
int16_t fakeLastResult(HWND) { return g_fake.lastResult; }
bool fakeListOnly(GmHandle) { return g_fake.listOnly; }
bool fakeEntryInList(HWND, InputBoxRec*)
{
    // The list check of one window leaves the same box of another.
    if (HWND other = g_fake.other) {
        g_fake.other = nullptr;
        g_fake.otherResult = ibLeaveEx(other, 0);
    }
    return g_fake.inList;
}

void installFakes()
{
    FisHooks h = fisDesignHooks();
    h.rcmdClearResult = fakeClearResult;
    h.rcmdLastResult = fakeLastResult;
    h.ibListOnly = fakeListOnly;
    h.ibEntryInList = fakeEntryInList;
    fisSetHooks(&h);
}

struct IbEnter : PageBoxesTest {
    void SetUp() override
    {
        PageBoxesTest::SetUp();
        g_fake = FakeRuntime();
        installFakes();
    }
};
}  // namespace

// Boxes lie at (720, 720 + 720 i) ... (4320, 1200 + 720 i).
TEST_F(IbEnter, HitTestTakesTheLowestTypedBoxAndPassesOverTableHeads)
{
    GmHandle b = boxes({{0, "none", nullptr}, {3, "A", nullptr}, {3, "B", nullptr}, {3, "Head", nullptr, kObtTable},
                        {3, "C", nullptr}});
    {
        GmLock<InputBoxRec> x(b);
        // B covers A; the head covers C; the untyped box covers everything.
        x.get()[0].rect[1] = 0;
        x.get()[0].rect[3] = 9000;
        x.get()[2].rect[1] = 720;
        x.get()[3].column = x.get()[3].row = kIbTableHead;
        x.get()[3].rect[1] = 2880;
        x.get()[3].rect[3] = 3600;
        x.get()[4].rect[1] = 2880;
        x.get()[4].rect[3] = 3240;
    }
    installPages({{b, 5}});
    const struct {
        int32_t x, y;
        int16_t box;
    } cases[] = {
        {720, 1440, 1},   // left edge and top edge of A
        {4320, 1920, 1},  // right and bottom edges of A, B below it still
        {2000, 1921, 2},  // below A: only B
        {2000, 3000, 4},  // the head passed over, C under it
        {2000, 3400, -1}, // inside the head only
        {700, 1440, -1},  // left of every typed box
    };
    for (const auto& c : cases) EXPECT_EQ(c.box, ibHitTest(view, PagePoint{c.x, c.y})) << c.x << "," << c.y;
    EXPECT_EQ(-1, ibHitTest(nullptr, PagePoint{2000, 2000}));
}

TEST(IbScroll, StepsOfAnInchAndNeverForABoxHoldingTheWindow)
{
    const PageRect client = {0, 0, 7200, 4320};
    const struct {
        const char* what;
        PageRect box;
        int32_t dx, dy;
    } cases[] = {
        {"inside", {720, 720, 1440, 1440}, 0, 0},
        {"below, 360 high", {720, 5000, 1440, 5360}, 0, 1440},
        {"below, the rest added", {720, 5000, 1440, 6000}, 0, 1680},
        {"far below", {720, 9000, 1440, 9360}, 0, 5760},
        {"above", {720, -1500, 1440, -1200}, 0, -2880},
        {"just above", {720, -1440, 1440, -1200}, 0, -1440},
        {"far above", {720, -3000, 1440, -2700}, 0, -4320},
        {"top inside, sticks out below", {720, 4000, 1440, 5000}, 0, 0},
        {"right", {7300, 720, 8000, 1000}, 1440, 0},
        {"right and below", {8000, 5000, 8100, 5100}, 1440, 1440},
        {"left", {-800, 720, -100, 1000}, -1440, 0},
        {"holds the window", {-100, -100, 8000, 5000}, 0, 0},
        {"taller than the window, below", {720, 5000, 1440, 9600}, 0, 1440},
    };
    for (const auto& c : cases) {
        int32_t dx = 99, dy = 99;
        ibScrollDelta(&c.box, &client, &dx, &dy);
        EXPECT_EQ(c.dx, dx) << c.what;
        EXPECT_EQ(c.dy, dy) << c.what;
    }
}

// 1 left; -1 a list-only entry not in the list (with its error box, the box
// current again); 3 before 2: the last script result 3, then 2 or 11.
TEST_F(IbEnter, LeaveResultsInTheirOrder)
{
    MsgRecorder rec;
    installPages({{boxes({{8, "A", nullptr}, {8, "L", nullptr, kObtListField}}), 2}});
    const struct {
        int16_t box;
        bool listOnly, inList;
        int16_t last;
        int result;
        size_t boxesShown;
    } cases[] = {
        {0, false, true, 0, 1, 0},  {0, false, true, 1, 1, 0},  {0, false, true, 3, 3, 0},
        {0, false, true, 2, 2, 0},  {0, false, true, 11, 2, 0}, {1, true, true, 3, 3, 0},
        {1, true, false, 3, -1, 1}, {1, false, false, 2, 2, 0}, {5, true, false, 3, 1, 0},
    };
    for (const auto& c : cases) {
        rec.clear();
        ibSetCurrent(view, -1);
        g_fake.listOnly = c.listOnly;
        g_fake.inList = c.inList;
        g_fake.lastResult = c.last;
        EXPECT_EQ(c.result, ibLeaveEx(view, c.box)) << c.box << " " << c.last;
        ASSERT_EQ(c.boxesShown, rec.count()) << c.box << " " << c.last;
        if (c.boxesShown) {
            EXPECT_EQ("The entry is not in the list.  Please reselect or clear it before leaving the field.",
                      rec.last().text);
            EXPECT_EQ(c.box, fisCurBox(view));
        }
    }
}

TEST_F(IbEnter, NestedLeaveOfTheSameBoxPassesAndTheExitCommandsRunOnce)
{
    installPages({{boxes({{8, "A", nullptr}, {8, "B", nullptr}}), 2}});
    ibSetCurrent(view, 1);
    g_fake.nested = 1;
    g_fake.lastResult = 3;
    g_fake.nestedResult = 99;
    EXPECT_EQ(3, ibLeaveEx(view, 1));
    EXPECT_EQ(1, g_fake.nestedResult);
    EXPECT_EQ(1, g_fake.exitRuns);
    EXPECT_FALSE(ibIsLeaving(view, 1));
    // Once it is over, the box is checked again.
    g_fake.nested = 0;
    EXPECT_EQ(3, ibLeaveEx(view, 1));
    EXPECT_EQ(2, g_fake.exitRuns);
}

// The same box index of another page window is a leave of its own.
TEST_F(IbEnter, TheGuardIsKeptPerWindow)
{
    MsgRecorder rec;
    HWND second = fistest::pageWindow(host, formWith(1));
    {
        GmHandle t = fistest::pageTable({{boxes({{8, "L", nullptr, kObtListField}}), 1}});
        gmFree(fisSwapPageTable(second, t));
    }
    installPages({{boxes({{8, "L", nullptr, kObtListField}}), 1}});
    g_fake.other = second;
    g_fake.listOnly = true;
    g_fake.inList = false;
    // This window's own leave refuses too, after the other one ran.
    EXPECT_EQ(-1, ibLeaveEx(view, 0));
    EXPECT_EQ(-1, g_fake.otherResult);
    EXPECT_EQ(2u, rec.count());
}

// Exit commands that moved the focus themselves: the move activates nothing.
TEST_F(IbEnter, GoToActivatesOnlyWhenTheBoxWasLeft)
{
    installPages({{boxes({{8, "A", nullptr}, {8, "B", nullptr}, {8, "C", nullptr}}), 3}});
    const struct {
        int16_t from, to;
        int16_t last;
        bool moved;
        int16_t current;
    } cases[] = {
        {-1, 2, 3, true, 2}, {0, 2, 0, true, 2}, {0, 2, 3, false, 0}, {1, -1, 1, true, -1},
        // A page turned or a form opened: the box was left, and stays left.
        {0, 2, 2, false, -1}, {1, 2, 11, false, -1},
    };
    for (const auto& c : cases) {
        ibSetCurrent(view, c.from);
        g_fake.lastResult = c.last;
        EXPECT_EQ(c.moved, ibGoTo(view, c.to)) << c.from << "->" << c.to << " " << c.last;
        EXPECT_EQ(c.current, fisCurBox(view)) << c.from << "->" << c.to << " " << c.last;
    }
}

TEST_F(IbEnter, ActivationByKindAndTheStatusText)
{
    GmHandle b = boxes({{8, "Day", nullptr}, {0, "Untyped", nullptr}, {8, "Go", nullptr, kObtButton},
                        {8, "Report", nullptr, kObtReport}, {8, "Items", nullptr, kObtTable}, {8, "Pic", nullptr, 60}});
    {
        GmLock<InputBoxRec> x(b);
        x.get()[4].column = 2;
        x.get()[4].row = 5;
    }
    installPages({{b, 6}});
    const struct {
        int16_t box;
        bool taken;
        const char* status;
        bool frame;
    } cases[] = {
        {0, true, "Day", true},     {1, false, "", false},          {2, true, "Go", true},
        {3, true, "", false},       {4, true, "Items (2, 5)", true}, {5, false, "", false},
    };
    for (const auto& c : cases) {
        fisSetStatusText(view, "before");
        EXPECT_EQ(c.taken, ibActivate(view, c.box, PagePoint{0, 0})) << c.box;
        // A failed activation leaves the box current all the same.
        EXPECT_EQ(c.box, fisCurBox(view)) << c.box;
        char text[64];
        fisGetMsgText(text, sizeof text);
        EXPECT_STREQ(c.taken ? c.status : "before", text) << c.box;
        const InputBoxRec* r = ibLockBox(view, c.box);
        EXPECT_EQ(c.frame, (r->flags & kIbfHighlighted) != 0) << c.box;
        ibUnlockList(view);
    }
    EXPECT_FALSE(ibActivate(view, 9, PagePoint{0, 0}));
    EXPECT_EQ(-1, fisCurBox(view));
    // Leaving the button takes its frame away.
    ibSetCurrent(view, 2);
    EXPECT_EQ(1, ibLeaveEx(view, 2));
    const InputBoxRec* r = ibLockBox(view, 2);
    EXPECT_EQ(0, r->flags & kIbfHighlighted);
    ibUnlockList(view);
}

TEST(IbEditObject, FlagsAndLimitByKindAndType)
{
    const struct {
        int16_t kind, dataType, maxChars;
        int32_t flags, limit;
    } cases[] = {
        {kObtEntry, 3, 0, 0x40000032, -1},     {kObtEntry, 3, 12, 0x40000032, 12},
        {kObtEntry, 31, -1, 0x40000032, -1},   {kObtEntry, 4, 5, 0x40000032, 5},
        {kObtListField, 7, 0, 0x40000032, -1}, {kObtEntry, 14, 40, 0x0000000B, 40},
        {kObtEntry, 60, 8, 0x40000032, 8},     {kObtEquationField, 9, 8, 0x40000002, -1},
        {kObtTable, 5, 8, 0x40000032, -1},
    };
    HWND host = newHost();
    HWND view = fistest::pageWindow(host, formWith(1));
    for (const auto& c : cases) {
        InputBoxRec box;
        memset(&box, 0, sizeof box);
        box.kind = c.kind;
        box.dataType = c.dataType;
        box.maxChars = c.maxChars;
        box.column = box.row = c.kind == kObtTable ? 0 : kIbNotInTable;
        box.rect[0] = 720;
        box.rect[1] = 720;
        box.rect[2] = 2880;
        box.rect[3] = 1080;
        TxFormat f;
        PageRect r;
        ibEditFormat(&box, &f, nullptr, &r);
        EXPECT_EQ(c.flags, f.flags) << c.kind << "/" << c.dataType;
        // Without a field object the value is laid out 80 inside the box.
        EXPECT_EQ(800, r.left) << c.kind << "/" << c.dataType;
        EXPECT_EQ(2800, r.right) << c.kind << "/" << c.dataType;
        GmHandle one = gmReAlloc(nullptr, sizeof box);
        {
            GmLock<InputBoxRec> x(one);
            *x.get() = box;
        }
        gmFree(fisSwapPageTable(view, fistest::pageTable({{one, 1}})));
        EXPECT_EQ(c.limit, ibEditLimit(view, 0)) << c.kind << "/" << c.dataType;
    }
    EXPECT_EQ(-1, ibEditLimit(view, 3));
    DestroyWindow(host);
}

// Number entry: none for format kinds 2 and 4; no point for whole-number
// types; separators for the grouped kinds; decimals from the format (2 for
// kind 0); the format's symbols.
TEST(IbEditObject, NumberEntryByTypeAndFormat)
{
    const struct {
        int16_t dataType;
        int32_t format;
        int32_t on, point, separator;
        int16_t decimals;
        char leading, trailing;
    } cases[] = {
        {7, 0x00000000, 1, 1, 0, 2, 0, 0},   {7, 0x00000305, 1, 1, 1, 3, 0, 0},
        {4, 0x00000001, 1, 0, 0, 0, 0, 0},   {5, 0x00000006, 1, 0, 1, 0, 0, 0},
        {101, 0x0000000A, 1, 0, 1, 0, 0, 0}, {110, 0x0000000C, 1, 0, 1, 0, 0, 0},
        {6, 0x0105020B, 1, 1, 1, 2, '$', '%'}, {6, 0x00000203, 1, 1, 0, 2, 0, 0},
        {7, 0x00000002, 0, 0, 0, 0, 0, 0},   {4, 0x00000304, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        txSetNumFilter(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
        ibSetNumberEntry(nullptr, c.dataType, c.format);
        TxNumFilter f;
        txGetNumFilter(&f);
        const std::string at = std::to_string(c.dataType) + "/" + std::to_string(c.format);
        EXPECT_EQ(c.on, f.on) << at;
        EXPECT_EQ(c.point, f.decimalPoint) << at;
        EXPECT_EQ(c.separator, f.separator) << at;
        EXPECT_EQ(c.decimals, f.decimals) << at;
        EXPECT_EQ(c.on ? 10 : 0, f.radix) << at;
        EXPECT_EQ(c.on ? c.dataType : 0, f.dataType) << at;
        EXPECT_EQ(c.leading, f.leading) << at;
        EXPECT_EQ(c.trailing, f.trailing) << at;
    }
    txSetNumFilter(nullptr, 0, 0, 0, 0, 0, 0, 0, 0);
}

namespace {
int32_t wideButton() { return 240; }
struct IbEditButton : PageBoxesTest {};
}  // namespace

// The edit of a box with a list button stops at the button's left edge, so
// a click on the button while the box is edited is no click in the text; a
// box without a button is edited to its text rectangle's right.
TEST_F(IbEditButton, AnEditStopsShortOfItsBoxsListButton)
{
    FisHooks h = fisDesignHooks();
    h.ibListButtonWidth = wideButton;
    fisSetHooks(&h);
    GmHandle listed = withProp(field("Listed", 3, PageRect{720, 720, 4320, 1200}), kFpListItems, "Red\r\nBlue");
    GmHandle plain = field("Plain", 3, PageRect{720, 1440, 4320, 1920});
    DestroyWindow(view);
    view = fistest::pageWindow(host, formOf({{listed, plain}}));
    fisBuildPage(view, -1, false);
    fisBuildListButtons(view);
    const struct {
        int16_t box;
        bool button;
        int32_t left;
    } cases[] = {{0, true, 4320 - 240}, {1, false, 0}};
    for (const auto& c : cases) {
        int32_t left = 0;
        EXPECT_EQ(c.button, fisListButtonLeft(view, c.box, &left)) << c.box;
        if (c.button) EXPECT_EQ(c.left, left);
        PageRect text;
        const InputBoxRec* b = ibLockBox(view, c.box);
        ASSERT_NE(nullptr, b);
        ibTextRect(b, &text);
        ibUnlockList(view);
        ASSERT_TRUE(ibStartEdit(view, c.box, PagePoint{0, 0})) << c.box;
        ASSERT_NE(nullptr, txGetEditObj());
        PageRect edited;
        obGetRect(txGetEditObj(), &edited);
        EXPECT_EQ(text.left, edited.left) << c.box;
        EXPECT_EQ(c.button ? c.left : text.right, edited.right) << c.box;
        EXPECT_GT(text.right, 4320 - 240) << c.box;
        EXPECT_TRUE(ibEndTextEdit(view, 1));
    }
    EXPECT_FALSE(fisListButtonLeft(view, 7, nullptr));
}
