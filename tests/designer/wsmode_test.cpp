// The edit-mode protocol: entering, leaving, nesting, messages and cursors.
#include "tests/workspace/wstest_util.h"
#include "designer/wsproc.h"

namespace {
// The three procedures behave alike and differ only in address, which is how the tests tell whose
// procedure is installed.
LRESULT CALLBACK modeProcA(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return wsCallBaseProc(w, msg, wp, lp); }
LRESULT CALLBACK modeProcB(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return wsCallBaseProc(w, msg, wp, lp); }
LRESULT CALLBACK modeProcC(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return wsCallBaseProc(w, msg, wp, lp); }

// The cast from LONG keeps a whole procedure address only where pointers are 32 bits wide.
WNDPROC installed(HWND w) { return reinterpret_cast<WNDPROC>(GetWindowLongA(w, GWL_WNDPROC)); }

struct Modes : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        // Whatever creation posted is removed here, because the first test counts exactly two
        // messages after entering a mode.
        drainPosted(view);
    }
    void TearDown() override { DestroyWindow(host); }
};
}  // namespace

TEST_F(Modes, EnterStoresSavedPairAndPosts)
{
    // Both message parameters are cut to their low 16 bits on the way: 0x12345 arrives as 0x2345
    // and 0x6789A as 0x789A.
    EXPECT_EQ(wsEnterMode(view, 2, modeProcA, 0x12345, 0x6789A), 2);
    EXPECT_EQ(installed(view), modeProcA);
    EXPECT_EQ(GetWindowLongA(view, kWsLongSavedProc), reinterpret_cast<LONG>(wsWndProc));
    EXPECT_EQ(GetWindowWord(view, kWsWordPrevMode), 0);
    EXPECT_EQ(GetWindowWord(view, kWsWordMode), 2);
    std::vector<Posted> posted = drainPosted(view);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].msg, kWsMsgModeEntered);
    EXPECT_EQ(posted[0].wp, 0x2345u);
    EXPECT_EQ(posted[0].lp, 0x789A);
    EXPECT_EQ(posted[1].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(posted[1].wp, static_cast<WPARAM>(kWsCmdModeChanged));

    // The same mode again changes and posts nothing.
    EXPECT_EQ(wsEnterMode(view, 2, modeProcB, 0, 0), 1);
    // The second call named modeProcB, yet modeProcA stays. The answer 1, instead of the mode
    // number, marks the call that changed nothing.
    EXPECT_EQ(installed(view), modeProcA);
    EXPECT_TRUE(drainPosted(view).empty());
}

TEST_F(Modes, EnterFromModeAndLeave)
{
    wsEnterMode(view, 2, modeProcA, 0, 0);
    wsEnterMode(view, 4, modeProcB, 0, 0);
    EXPECT_EQ(wsGetPrevMode(view), 2);
    // With true the view goes back to the saved pair, here mode 2 and modeProcA.
    EXPECT_EQ(wsExitMode(view, true), 2);
    EXPECT_EQ(installed(view), modeProcA);
    // Going back uses up the saved procedure. Only one level is kept, so the way from mode 2 to
    // mode 0 is lost at this point.
    EXPECT_EQ(GetWindowLongA(view, kWsLongSavedProc), 0);
    drainPosted(view);

    wsEnterMode(view, 4, modeProcB, 0, 0);
    wsSetPasteKind(view, 5);
    // With false the saved mode 2 is ignored: the view drops straight to mode 0 and the base
    // procedure, and the paste kind 5 is cleared.
    EXPECT_EQ(wsExitMode(view, false), 0);
    EXPECT_EQ(installed(view), wsWndProc);
    EXPECT_EQ(wsGetPasteKind(view), 0);
    EXPECT_TRUE(hasCommand(drainPosted(view), kWsCmdModeChanged));
}

TEST_F(Modes, NestKeepsTheOuterModesPair)
{
    wsEnterMode(view, 2, modeProcA, 0, 0);
    // Nesting must leave the saved pair (mode 0, wsWndProc) of mode 2 alone, or the last exit
    // below could not reach the base.
    EXPECT_EQ(wsNestMode(view, 32, modeProcC, true), 32);
    EXPECT_EQ(wsGetMode(view), 32);
    EXPECT_EQ(installed(view), modeProcC);
    wsNestMode(view, 32, nullptr, false);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(installed(view), modeProcA);
    std::vector<Posted> posted = drainPosted(view);
    EXPECT_FALSE(hasCommand(posted, kWsCmdSelectTool));
    EXPECT_TRUE(hasMessage(posted, kWsMsgModeEntered));
    // The mode before 2 is still known.
    EXPECT_EQ(wsExitMode(view, true), 0);
    EXPECT_EQ(installed(view), wsWndProc);
}

TEST_F(Modes, NestLeftToNoModeSelectsTheTool)
{
    wsNestMode(view, 9, modeProcC, true);
    drainPosted(view);
    wsNestMode(view, 9, nullptr, false);
    EXPECT_EQ(wsGetMode(view), 0);
    EXPECT_EQ(installed(view), wsWndProc);
    EXPECT_TRUE(hasCommand(drainPosted(view), kWsCmdSelectTool));
}

TEST_F(Modes, LeavingBackWithoutSavedProcedureInstallsTheBase)
{
    // A direct mode word and procedure, as a careless caller might leave them.
    SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(modeProcA));
    // Only the mode words are set, so the saved procedure is still 0. The exit then answers 0, not
    // the previous mode 2.
    wsSetModeWord(view, 19);
    wsSetPrevMode(view, 2);
    EXPECT_EQ(wsExitMode(view, true), 0);
    EXPECT_EQ(installed(view), wsWndProc);
}

TEST_F(Modes, Cursors)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    struct Case {
        int16_t mode, selType;
        HCURSOR cursor;
    } cases[] = {
        {5, 18, LoadCursorA(inst, "pen")},    {5, 6, LoadCursor(nullptr, IDC_CROSS)},
        {4, 0, LoadCursorA(inst, "multisel")}, {6, 0, LoadCursorA(inst, "paste")},
        {3, 0, LoadCursor(nullptr, IDC_SIZEALL)}, {40, 0, LoadCursorA(inst, "edit")},
        {2, 0, LoadCursor(nullptr, IDC_ARROW)},
    };
    for (const Case& c : cases) {
        // A cursor missing from the program's resources would load as null, so it is caught before
        // it is compared.
        ASSERT_NE(c.cursor, nullptr) << c.mode;
        wsSetSelType(view, c.selType);
        wsEnterMode(view, c.mode, modeProcA, 0, 0);
        EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongA(view, GCL_HCURSOR)), c.cursor) << c.mode;
        // Leaving is needed between cases: the first two both use mode 5, and entering the mode
        // already in use would keep the pen cursor.
        wsExitMode(view, false);
    }
}

TEST_F(Modes, EndModeAndCommitAreSent)
{
    EXPECT_EQ(wsEndMode(view, 1), 0);
    EXPECT_EQ(wsCommitEdits(view), 0);
    EXPECT_EQ(wsEndMode(host, 1), 0);
    EXPECT_FALSE(wsIsWholePage(view));
}
