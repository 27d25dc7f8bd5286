// The commands not built yet: the table's shape, the look-up by program, and
// the greying of a popup and of a bar whose popups hold only such commands.
#include <gtest/gtest.h>
#include <windows.h>
#include "foundation/app.h"
#include "foundation/cmdpend.h"

namespace {
struct ProgramGuard {
    int was = appIsRuntime();
    explicit ProgramGuard(int runtime) { appSetRuntime(runtime); }
    ~ProgramGuard() { appSetRuntime(was); }
};

UINT stateOf(HMENU m, UINT pos) { return GetMenuState(m, pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED); }
}  // namespace

TEST(CmdPending, EveryRowNamesARangeAProgramAndItsIssue)
{
    int n = 0;
    const CmdPending* rows = cmdPendingRows(&n);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(rows[i].first, rows[i].last) << rows[i].what;
        EXPECT_NE(0, rows[i].programs & kPendBoth) << rows[i].what;
        EXPECT_GE(rows[i].issue, 58) << rows[i].what;
        EXPECT_TRUE(rows[i].what && rows[i].what[0]);
    }
}

TEST(CmdPending, LookUpByProgram)
{
    struct Case {
        int id;
        bool runtime;
        int issue;   // 0: built
    } cases[] = {
        {106, true, 0},      // the runtime's Print
        {106, false, 0},     // the design program prints
        {200, false, 0},     // design Undo is built
        {202, false, 0},     // design Copy is built
        {577, false, 81},    // design Invert waits for its effect
        {202, true, 0},      // the runtime's Copy has its own state
        {809, false, 0},     // About, both programs
        {809, true, 0},
        {656, false, 0},     // Environment, both programs
        {656, true, 0},
        {9320, true, 0},     // the runtime's Form Setup is built
        {306, false, 0},     // the rectangle tool is built
        {502, false, 0},     // Gradient Edit is built
        {400, false, 0},     // the selection tool leaves any mode
        {101, false, 0},
        {9100, true, 0},
        {720, true, 0},      // the runtime's Check Spelling, in an edit or not
        {720, false, 0},     // the design program's, on selected texts or the page
        {727, true, 0},      // Custom Dictionary and Language, both programs
        {728, false, 0},
        {866, true, 0},      // the runtime's Panoramic View is built
        {9114, true, 0},     // the runtime's Find Object
        {420, false, 0},     // Align Objects and Even Space are built
        {361, false, 0},
    };
    for (const Case& c : cases) {
        const CmdPending* row = cmdPendingRow(c.id, c.runtime);
        EXPECT_EQ(c.issue, row ? row->issue : 0) << c.id << (c.runtime ? " runtime" : " design");
    }
    {
        ProgramGuard design(0);
        EXPECT_TRUE(cmdIsPending(577));
        EXPECT_FALSE(cmdIsPending(202));
        EXPECT_FALSE(cmdIsPending(9100));
    }
    ProgramGuard runtime(1);
    EXPECT_FALSE(cmdIsPending(202));
    EXPECT_FALSE(cmdIsPending(9114));   // Find Object is built
}

TEST(CmdPending, GreysPendingItemsAndPopupsOfNothingElse)
{
    ProgramGuard design(0);
    HMENU bar = CreateMenu();
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, 577, "&Invert");
    AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(edit, MF_STRING, 101, "&Open");
    AppendMenuA(edit, MF_STRING | MF_GRAYED, 102, "&Save");
    HMENU modify = CreatePopupMenu();
    HMENU align = CreatePopupMenu();
    AppendMenuA(align, MF_STRING, 574, "&Left");
    AppendMenuA(align, MF_STRING, 575, "&Right");
    AppendMenuA(modify, MF_STRING, 585, "Bitmap &Color");
    AppendMenuA(modify, MF_POPUP, reinterpret_cast<UINT_PTR>(align), "&Align");
    AppendMenuA(edit, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Empty");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(modify), "&Modify");

    EXPECT_FALSE(cmdAllPending(edit));
    EXPECT_TRUE(cmdAllPending(modify));
    EXPECT_EQ(1, cmdGreyPending(bar));   // Modify
    EXPECT_EQ(0u, stateOf(bar, 0));
    EXPECT_NE(0u, stateOf(bar, 1));
    // Invert, and the popup holding no command; Open stays, Save stays grey.
    EXPECT_EQ(2, cmdGreyPending(edit));
    EXPECT_NE(0u, stateOf(edit, 0));
    EXPECT_EQ(0u, stateOf(edit, 2));
    EXPECT_NE(0u, stateOf(edit, 3));
    EXPECT_NE(0u, stateOf(edit, 4));
    EXPECT_EQ(0, cmdGreyPending(edit));   // greyed already
    EXPECT_EQ(0, cmdGreyPending(nullptr));
    DestroyMenu(bar);
}

// A mode that answers some pending commands itself keeps them, and the
// popups holding them, lit.
TEST(CmdPending, CommandsTheModeAnswersStayLit)
{
    ProgramGuard design(0);
    HMENU modify = CreatePopupMenu();
    HMENU align = CreatePopupMenu();
    AppendMenuA(align, MF_STRING, 574, "&Left");
    AppendMenuA(align, MF_STRING, 575, "&Right");
    AppendMenuA(modify, MF_STRING, 585, "Bitmap &Color");
    AppendMenuA(modify, MF_POPUP, reinterpret_cast<UINT_PTR>(align), "&Align");
    AppendMenuA(modify, MF_STRING, 256, "&Left-right");
    auto nodes = [](int id) { return id == 574 || id == 575 || id == 256; };
    EXPECT_EQ(1, cmdGreyPending(modify, nodes));   // Bitmap Color only
    EXPECT_NE(0u, stateOf(modify, 0));
    EXPECT_EQ(0u, stateOf(modify, 1));
    EXPECT_EQ(0u, stateOf(modify, 2));
    EXPECT_EQ(0, cmdGreyPending(align, nodes));
    EXPECT_EQ(2, cmdGreyPending(align));
    DestroyMenu(modify);
}
