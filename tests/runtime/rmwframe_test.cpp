// The runtime frame: command line, tool bar, areas, menu state, the frame
// dispatcher without and with a page window, the start file and the
// command window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "foundation/wnd.h"
#include "runtime/rmwcmd.h"
#include "runtime/rmwframe.h"
#include "runtime/rtdev.h"
#include "runtime/rtstart.h"
#include "runtime/rwsclip.h"
#include "rtdatabase/rptbsearch.h"
#include "foundation/gm.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/cliplock.h"

namespace {
// Command ids that mainFrameProc received, in order of arrival. It is global because a window
// procedure gets no pointer to the fixture. SetUp clears it, and a test clears it again right
// before the step it measures.
std::vector<int> g_commands;

// Only records commands and runs none of them, so a test that wants the dispatcher to act calls
// rmwCommand itself. A command that was posted does not show up here until something dispatches
// it.
LRESULT CALLBACK mainFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        // The high word of wParam can carry a notification code; LOWORD leaves the plain id to
        // compare with.
        g_commands.push_back(LOWORD(wp));
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// A view stand-in that answers 42 to command 5555.
LRESULT CALLBACK viewProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // 42 and 7 both differ from the 0 and 1 that the tests expect from the dispatcher alone, so
    // either value proves the answer came from the page window.
    if (msg == WM_COMMAND) return LOWORD(wp) == 5555 ? 42 : 7;
    return DefWindowProcA(w, msg, wp, lp);
}

// A class name can be registered only once per module, so the static flag turns every call after
// the first into a no-op. The classes then stay for the rest of the process.
void registerClasses()
{
    static bool done = false;
    if (done) return;
    // The common control classes must be registered before a tool bar can be created from them.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = mainFrameProc;
    wc.cbWndExtra = 20;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RtTestFrame";
    RegisterClassA(&wc);
    wc.lpfnWndProc = viewProc;
    // The same structure serves both registrations, so the extra bytes of the frame class have to
    // be set back to zero for the view class.
    wc.cbWndExtra = 0;
    wc.lpszClassName = "RtTestView";
    RegisterClassA(&wc);
    done = true;
}

void discardSetup()
{
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // GetTempPathA ends its result with a backslash, so the name follows directly. The process id
    // keeps two test runs at the same time from using one file.
    snprintf(path, sizeof path, "%srmwdiscard%lu", dir, GetCurrentProcessId());
    envSaveSetup(nullptr, path);
    DeleteFileA(path);
}

// SetUp prepares the paths, the setup and the home folder but creates no window, so a test can
// first put files into home and then call makeFrame. TearDown copes with a frame that is null,
// either never made or already destroyed by the test.
struct RtFrame : testing::Test {
    // Also the last part of the registry key that TearDown deletes; the process id keeps parallel
    // runs off each other's key.
    std::string title = "Test Version 5.22 rmw " + std::to_string(GetCurrentProcessId());
    std::string home;
    HWND frame = nullptr;
    // Child of the frame, so it is destroyed together with it and needs no release of its own.
    HWND client = nullptr;

    void SetUp() override
    {
        registerClasses();
        appSetRuntime(1);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        home = std::string(dir) + "rmwhome" + std::to_string(GetCurrentProcessId());
        // The result is ignored: a folder that is already there serves just as well.
        CreateDirectoryA(home.c_str(), nullptr);
        appInitPaths("Quillvane Pro", title.c_str(), home.c_str(), "522");
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(envLoadSetup(nullptr));
        g_commands.clear();
    }
    // Developer mode and the tool flags are set before rmwOnCreate, because the menu and the child
    // windows it prepares depend on them: with devMode the Preference popup ends in item 9430,
    // without it that item is absent.
    void makeFrame(bool devMode = false)
    {
        cfgSetInt("DeveloperMode", devMode ? 1 : 0);
        rtDevModeCheck();
        // The tests start from a frame that shows both its tool bar and its message line; the
        // toggling tests count on that.
        envSetToolFlags(0x3);
        frame = CreateWindowA("RtTestFrame", "Zolt", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                              LoadMenuA(GetModuleHandleA(nullptr), "Zolt"), GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(frame);
        // mainFrameProc does nothing on WM_CREATE, so the frame's own creation step is called by
        // hand. Only after it can the MDI client be found.
        ASSERT_EQ(1, rmwOnCreate(frame));
        client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
        rmwLayout(frame);
    }
    void TearDown() override
    {
        if (frame) {
            // Runs while the window still exists. A test that shuts the frame down itself must set
            // frame to null, or this would happen twice.
            rmwShutdown(frame);
            DestroyWindow(frame);
        }
        discardSetup();
        // RemoveDirectoryA removes only an empty folder, so these files go first, and each test
        // deletes the other files it put into home.
        DeleteFileA((home + "\\~kzsetup").c_str());
        DeleteFileA((home + "\\~kzflist2.txt").c_str());
        RemoveDirectoryA(home.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Tallowmere\\Quillvane Pro\\" + title).c_str());
        appFreePaths();
        cfgSetKeyNames("", "");
        appSetRuntime(0);
    }
    // Index counts from the left end of the menu bar. Tests reach the Preference and Help popups
    // from the right end instead, as item count minus 3 and minus 1.
    HMENU popup(int index) { return GetSubMenu(GetMenu(frame), index); }
    // Takes the command id of a button, not its position on the bar.
    bool enabled(int id)
    {
        return SendMessageA(rmwGetToolBar(frame), TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) != 0;
    }
    bool hidden(int id)
    {
        return SendMessageA(rmwGetToolBar(frame), TB_ISBUTTONHIDDEN, static_cast<WPARAM>(id), 0) != 0;
    }
};

// MF_BYCOMMAND also searches submenus. An id that is not in the menu leaves the buffer as it was,
// so the answer is an empty string; longer texts are cut at 127 characters.
std::string itemText(HMENU m, int id)
{
    char text[128] = "";
    GetMenuStringA(m, static_cast<UINT>(id), text, sizeof text, MF_BYCOMMAND);
    return text;
}
// GetMenuState answers -1 for a position that does not exist, which has every bit set and so reads
// as greyed. Checking the item count or an item id first rules that out.
bool grayedAt(HMENU m, int pos) { return (GetMenuState(m, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0; }
bool checked(HMENU m, int id) { return (GetMenuState(m, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0; }
}  // namespace

TEST(RtCmdLine, OptionsAndMinimisedStart)
{
    // An option counts only when it is complete and something follows it: "-rb" and "-rb " are
    // refused, and so is "-rbmx C:\f.qz". Upper case is accepted, and a final m asks for the
    // minimised start, as in "-rcm x".
    const struct { const char* line; bool option; bool minimized; } cases[] = {
        {"-rbm C:\\f.qz", true, true},  {"-rb", false, false},     {"-RC x", true, false},
        {"-rcm x", true, true},         {"-rbh x", true, false},   {"-rb ", false, false},
        {"C:\\f.qz", false, false},     {"-rbmx C:\\f.qz", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a parser that leaves the output
        // untouched fails the check.
        bool minimized = !c.minimized;
        EXPECT_EQ(c.option, rtParseCmdLine(c.line, &minimized)) << c.line;
        EXPECT_EQ(c.minimized, minimized) << c.line;
    }
    int rows = 0, variant = -1;
    const CmdLineOpt* table = rtOptionTable(&rows);
    ASSERT_EQ(6, rows);
    EXPECT_EQ(2, rtFindOption(table, rows, "-RCH", &variant));
    EXPECT_EQ(2, variant);
    // An unknown option answers 0 and also resets variant, which still holds 2 from the "-RCH"
    // lookup.
    EXPECT_EQ(0, rtFindOption(table, rows, "-x", &variant));
    EXPECT_EQ(0, variant);
}

TEST(RtCmdLine, QuotesAreStrippedOnlyAroundTheWholeLine)
{
    // The line is changed in place, so it has to be a writable array and not a string literal.
    char a[] = "\"C:\\my forms\\a.qz\"";
    rtStripQuotes(a);
    EXPECT_STREQ("C:\\my forms\\a.qz", a);
    // The closing quote is missing, so the opening one must stay as well.
    char b[] = "\"C:\\my forms\\a.qz";
    rtStripQuotes(b);
    EXPECT_STREQ("\"C:\\my forms\\a.qz", b);
}

TEST(RtFrameRecord, LayoutAndHeights)
{
    // The three pairs fit the font height plus half of it plus 4. The odd height shows that the
    // half is rounded down: 13 + 6 + 4 = 23.
    EXPECT_EQ(22, rmwMsgLineHeightOf(12));
    EXPECT_EQ(23, rmwMsgLineHeightOf(13));
    EXPECT_EQ(28, rmwMsgLineHeightOf(16));
    // Both queries accept a null frame and answer with the empty state.
    EXPECT_EQ(0, rmwGetToolFlags(nullptr));
    EXPECT_FALSE(rmwIsBusy(nullptr));
}

TEST_F(RtFrame, ToolBarStartsInItsResetState)
{
    makeFrame();
    HWND bar = rmwGetToolBar(frame);
    ASSERT_TRUE(bar);
    EXPECT_EQ(21, GetDlgCtrlID(bar));
    // Hidden buttons and separators are counted too, so the 35 include the four record buttons
    // checked as hidden below.
    ASSERT_EQ(35, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    int separators = 0;
    for (int i = 0; i < 35; ++i) {
        TBBUTTON b = {};
        SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        if (b.fsStyle & TBSTYLE_SEP) ++separators;
    }
    EXPECT_EQ(4, separators);
    EXPECT_TRUE(enabled(170));
    EXPECT_TRUE(enabled(9100));
    // Scale offers its popup without a form too: a zoom chosen then is the
    // one the next form opens with.
    EXPECT_TRUE(enabled(191));
    for (int id : {9101, 9118, 617, 618, 1201, 877, 2100, 439, 201, 735}) EXPECT_FALSE(enabled(id)) << id;
    for (int id : {9132, 9131, 9130, 9133}) EXPECT_TRUE(hidden(id)) << id;
    EXPECT_FALSE(hidden(9100));

    // Zeroed first, so a tip that is not filled in stays null and fails the comparison. The text
    // is looked up by command id, and the hidden button 9133 has one as well.
    NMTTDISPINFOA info = {};
    info.hdr.code = TTN_NEEDTEXTA;
    info.hdr.idFrom = 170;
    rmwToolTip(frame, &info.hdr);
    EXPECT_STREQ("Favorite", info.lpszText);
    info.hdr.idFrom = 9133;
    rmwToolTip(frame, &info.hdr);
    EXPECT_STREQ("Last Record", info.lpszText);

    // A disabled tool comes back with the reset after the last document closed.
    rmwDisableTools(frame);
    EXPECT_FALSE(enabled(9100));
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 933, 0));
    EXPECT_TRUE(enabled(9100));
    // The reset restores the state without a form and does not simply enable everything.
    EXPECT_FALSE(enabled(9101));
}

TEST_F(RtFrame, MessageLineSitsAtTheBottomOfTheClientArea)
{
    makeFrame();
    HWND line = rmwGetMsgLine(frame);
    ASSERT_TRUE(line);
    EXPECT_TRUE(rmwHasToolFlag(frame, kRmwFlagMsgLine));
    RECT c, r, docs, bar;
    GetClientRect(frame, &c);
    GetWindowRect(line, &r);
    // GetWindowRect answers in screen coordinates while the client rectangle is relative to the
    // frame. Passing two points converts the whole rectangle.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    const int m = rmwGetMsgLineHeight(frame);
    EXPECT_GT(m, 4);
    EXPECT_EQ(c.bottom - m, r.top);
    // The line reaches two pixels below the client area, so its window is m + 2 high although the
    // areas reserve only m.
    EXPECT_EQ(c.bottom + 2, r.bottom);
    rmwGetAreaRect(frame, kRmwAreaDocs, &docs);
    GetWindowRect(rmwGetToolBar(frame), &bar);
    // The tool bar area starts at -1, one pixel above the client area: a bar 30 high would put the
    // top of the documents at 29. Without the bar they start at -1 itself, as checked at the end.
    EXPECT_EQ(-1 + (bar.bottom - bar.top), docs.top);
    EXPECT_EQ(c.bottom - m, docs.bottom);
    // Toggled twice, the line comes back; the areas follow the flags.
    rmwToggleStatus(frame);
    EXPECT_FALSE(rmwGetMsgLine(frame));
    rmwGetAreaRect(frame, kRmwAreaDocs, &docs);
    EXPECT_EQ(c.bottom, docs.bottom);
    rmwToggleStatus(frame);
    EXPECT_TRUE(rmwGetMsgLine(frame));
    rmwToggleToolBar(frame);
    EXPECT_FALSE(rmwHasToolFlag(frame, kRmwFlagToolBar));
    rmwGetAreaRect(frame, kRmwAreaDocs, &docs);
    EXPECT_EQ(-1, docs.top);
}

TEST_F(RtFrame, MenuStateWithoutAForm)
{
    makeFrame();
    HMENU edit = popup(1);
    ASSERT_EQ(200u, GetMenuItemID(edit, 0));
    ASSERT_EQ(18, GetMenuItemCount(edit));
    rmwInitMenu(frame, edit);
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(grayedAt(edit, i)) << i;

    // Counted from the right end of the bar; the check of the first item id stops the test if this
    // is not the expected popup.
    HMENU pref = popup(GetMenuItemCount(GetMenu(frame)) - 3);
    ASSERT_EQ(609u, GetMenuItemID(pref, 0));
    rmwInitMenu(frame, pref);
    EXPECT_TRUE(checked(pref, 609));
    EXPECT_TRUE(checked(pref, 607));
    EXPECT_FALSE(checked(pref, 606));
    rmwToggleStatus(frame);
    rmwToggleToolBar(frame);
    rmwInitMenu(frame, pref);
    EXPECT_FALSE(checked(pref, 609));
    EXPECT_FALSE(checked(pref, 607));

    HMENU help = popup(GetMenuItemCount(GetMenu(frame)) - 1);
    // No editor program lies in the home folder here, and the frame then has no item 9103, so the
    // test adds one. rmwInitMenu has to replace its text, since there is no form to open in the
    // editor.
    AppendMenuA(help, MF_STRING, 9103, "&Open Form in Editor...");
    rmwInitMenu(frame, help);
    EXPECT_EQ("&Start Editor", itemText(help, 9103));

    // Database: all greyed without a form but Text Merge, whose batch files
    // open their own forms.
    HMENU database = popup(4);
    ASSERT_EQ(9180u, GetMenuItemID(database, 0));
    rmwInitMenu(frame, database);
    for (int i = 0, n = GetMenuItemCount(database); i < n; ++i) {
        HMENU sub = GetSubMenu(database, i);
        // GetSubMenu answers null for a plain item. The Text Merge popup is recognised by its
        // first item, 9322.
        const bool merge = sub && GetMenuItemID(sub, 0) == 9322;
        EXPECT_EQ(!merge, grayedAt(database, i)) << i;
    }

    HMENU go = popup(3);
    ASSERT_EQ(9191u, GetMenuItemID(go, 0));
    HMENU page = GetSubMenu(go, 5);
    ASSERT_EQ(617u, GetMenuItemID(page, 0));
    rmwInitMenu(frame, page);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(grayedAt(page, i)) << i;

    HMENU scale = GetSubMenu(pref, 4);
    ASSERT_EQ(181u, GetMenuItemID(scale, 0));
    // A zoom code is either negative, for a fixed choice, or the percentage itself: -4 checks item
    // 186 and 150 checks item 2251. Choosing one must also clear the check of the other.
    envSetZoomCode(-4);
    rmwInitMenu(frame, scale);
    EXPECT_TRUE(checked(scale, 186));
    EXPECT_FALSE(checked(scale, 185));
    envSetZoomCode(150);
    rmwInitMenu(frame, scale);
    EXPECT_TRUE(checked(scale, 2251));
    EXPECT_FALSE(checked(scale, 186));

    // While a batch runs every item is grey but the Scale popup's.
    rmwSetBusy(frame, 1);
    rmwInitMenu(frame, pref);
    EXPECT_TRUE(grayedAt(pref, 0));
    rmwInitMenu(frame, scale);
    EXPECT_FALSE(grayedAt(scale, 0));
    rmwSetBusy(frame, 0);
}

TEST_F(RtFrame, ProjectPopupListsRecentProjects)
{
    makeFrame();
    std::vector<std::string> files;
    // One project more than the popup lists, so the limit of four is tested too: ids 9280 to 9283
    // sit at positions 4 to 7 and p5 does not appear.
    for (int i = 1; i <= 5; ++i) {
        std::string f = home + "\\p" + std::to_string(i) + ".ppj";
        HANDLE h = CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
        files.push_back(f);
        cfgSetStr(("PrjFile" + std::to_string(i)).c_str(), f.c_str());
    }
    HMENU project = popup(6);
    ASSERT_EQ(9096u, GetMenuItemID(project, 0));
    rmwInitMenu(frame, project);
    ASSERT_EQ(8, GetMenuItemCount(project));   // 3 items, a separator, 4 projects
    EXPECT_EQ(9280u, GetMenuItemID(project, 4));
    EXPECT_EQ(9283u, GetMenuItemID(project, 7));
    EXPECT_EQ("1. " + files[0], itemText(project, 9280));
    EXPECT_TRUE(grayedAt(project, 2));
    EXPECT_FALSE(grayedAt(project, 0));
    // A recent project that went away opens nothing (all are gone: the
    // pane opens any project file that is there, readable or not).
    MsgRecorder rec;
    for (const auto& f : files) DeleteFileA(f.c_str());
    // Sets the first entry again, so index 0 surely names a path whose file has just been deleted.
    cfgSetStr("PrjFile1", files[0].c_str());
    EXPECT_EQ(0, rmwOpenRecentProject(0, frame));
}

TEST_F(RtFrame, DispatcherWithoutAPageWindow)
{
    makeFrame();
    MsgRecorder rec;
    // The null third argument means that no page window is open.
    EXPECT_EQ(1, rmwCommand(frame, client, nullptr, 80, 0));
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 186, 0));
    // Command 186 stores the code -4, which stands for 50 percent, while 2250 stores 125, which is
    // code and percentage at once.
    EXPECT_EQ(-4, envGetZoomCode());
    EXPECT_EQ(50, envGetZoom());
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 2250, 0));
    EXPECT_EQ(125, envGetZoomCode());
    EXPECT_EQ(125, envGetZoom());
    // Nothing so far may have reported a message, so the one counted next belongs to command 810.
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 810, 0));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("No opened document", rec.last().text);
    EXPECT_EQ(1, rmwCommand(frame, client, nullptr, 618, 0));
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 9431, 0));
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 1122, 0));
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 9195, 0));
    EXPECT_EQ("You have not defined a start page.  Please refer to the Start Page command in the Preference menu",
              rec.last().text);
    // With a page window the command is forwarded and its answer returned.
    HWND view = CreateWindowA("RtTestView", "", WS_CHILD, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    EXPECT_EQ(42, rmwCommand(frame, client, view, 5555, 0));
    // Without a page window the same command answered 1 above; the 7 shows that it now went to the
    // view.
    EXPECT_EQ(7, rmwCommand(frame, client, view, 618, 0));
    DestroyWindow(view);
    // Exit posts WM_CLOSE to the frame.
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 9110, 0));
    MSG m;
    // PM_REMOVE takes the message out of the queue, so no later message loop closes the frame
    // before TearDown does.
    EXPECT_TRUE(PeekMessageA(&m, frame, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST_F(RtFrame, ShutdownReleasesTheReportTableSearchText)
{
    // The blocks a frame's end frees with a search text kept and without one
    // (after a first round that lets go of what earlier tests left).
    int32_t freed[3] = {0, 0, 0};
    // Round 0 only clears leftovers, round 1 shuts down with a search text and round 2 without
    // one. Rounds 1 and 2 otherwise do the same, so their difference is the text block alone.
    for (int round = 0; round < 3; ++round) {
        const bool withText = round == 1;
        makeFrame();
        if (withText) {
            // A report-table search remembered its text and a descending sort.
            GmHandle text = gmFromBytes("Smith", 6);
            ASSERT_TRUE(text);
            rptbSearchSettings()->text = text;
            rptbSearchSettings()->sort = -1;
        }
        // Counted after the text was made, so the difference taken below holds only what the end
        // of the frame releases.
        const int32_t live = gmLiveBlocks();
        EXPECT_EQ(1, rmwShutdown(frame));
        DestroyWindow(frame);
        // Keeps TearDown, and the next round, from working on a destroyed window.
        frame = nullptr;
        freed[round] = live - gmLiveBlocks();
        EXPECT_EQ(nullptr, rptbSearchSettings()->text);
        EXPECT_EQ(1, rptbSearchSettings()->sort);
    }
    EXPECT_EQ(freed[2] + 1, freed[1]);
}

TEST_F(RtFrame, MoreThan32DocumentsRefuseEveryOpen)
{
    makeFrame();
    MsgRecorder rec;
    // Plain child windows of the MDI client stand in for documents. The limit is passed with the
    // 33rd: after these 32 the check still answers false.
    for (int i = 0; i < 32; ++i)
        CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, client, nullptr, nullptr, nullptr);
    EXPECT_FALSE(rmwDocLimitReached(client));
    CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, client, nullptr, nullptr, nullptr);
    for (int id : {111, 9100, 121, 130, 790}) {
        rec.clear();
        // Command 111 carries its path as a memory block in lParam. The test hands the block over
        // and does not free it afterwards; the other commands get none.
        GmHandle path = id == 111 ? gmFromStr("C:\\none.qz") : nullptr;
        EXPECT_EQ(0, rmwCommand(frame, client, nullptr, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(path)));
        ASSERT_EQ(1u, rec.count()) << id;
        EXPECT_EQ("Too many document opened.  Close or save one of the document before opening another.",
                  rec.last().text);
    }
}

TEST_F(RtFrame, DesignerStartsThroughTheLauncherWithQuotedNames)
{
    makeFrame();
    // The launcher lambda captures nothing and can reach these two only because they are static.
    // They outlive the test, so seen is cleared at the start and answer is set back to 1 at the
    // end.
    static std::vector<std::string> seen;
    static intptr_t answer = 1;
    seen.clear();
    WndLauncherFn old = wndSetLauncher([](const WndLaunch& w) -> intptr_t {
        // Either pointer may be null, and a std::string must not be built from a null pointer.
        seen.push_back(std::string(w.application ? w.application : "") + "|" + (w.commandLine ? w.commandLine : ""));
        return answer;
    });
    MsgRecorder rec;
    rtForgetDesigner();
    EXPECT_EQ(0, rtLaunchDesigner(frame, "C:\\a.qz"));   // no design program in the folder
    EXPECT_TRUE(seen.empty());
    const std::string exe = home + "\\qzedit.exe";
    CloseHandle(CreateFileA(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // The search for the design program is remembered, so it has to be forgotten each time a
    // program file is added to or removed from the home folder.
    rtForgetDesigner();
    EXPECT_EQ(1, rtLaunchDesigner(frame, "C:\\my forms\\a.qz"));
    ASSERT_EQ(1u, seen.size());
    // Program and file are quoted separately, so the space in "my forms" does not split the
    // argument.
    EXPECT_EQ(exe + "|\"" + exe + "\" \"C:\\my forms\\a.qz\"", seen[0]);
    // With no page window there is no form to pass on, and the command line holds just the quoted
    // program.
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 9103, 0));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(exe + "|\"" + exe + "\"", seen[1]);
    // A page window without a file name starts nothing.
    HWND view = CreateWindowA("RtTestView", "", WS_CHILD, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, rmwCommand(frame, client, view, 9103, 0));
    EXPECT_EQ(2u, seen.size());
    DestroyWindow(view);
    // A launcher answer of 0 counts as a failed start and must be reported with the full program
    // path.
    answer = 0;
    EXPECT_EQ(0, rtLaunchDesigner(frame, nullptr));
    EXPECT_EQ("Could not start " + exe, rec.last().text);
    answer = 1;
    // The launcher is shared by the whole process, so the previous one has to be put back for
    // later tests.
    wndSetLauncher(old);
    DeleteFileA(exe.c_str());
    rtForgetDesigner();
}

TEST_F(RtFrame, StartFileIsPostedOrReported)
{
    makeFrame();
    MsgRecorder rec;
    cfgSetStr("StartFile", "gone.qz");
    rtOpenStartFile(frame, 0);
    ASSERT_EQ(1u, rec.count());
    // A relative start file is resolved against the home folder, and the message shows the full
    // path.
    EXPECT_EQ("Could not find the startup file: \r\n" + home + "\\gone.qz", rec.last().text);
    const std::string start = home + "\\start.qz";
    CloseHandle(CreateFileA(start.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    cfgSetStr("StartFile", "start.qz");
    rtOpenStartFile(frame, 0);
    MSG m;
    // The file is not opened directly: command 111 is posted with the path block in lParam.
    // Whoever takes the message out of the queue owns that block, which is why the test frees it
    // below.
    ASSERT_TRUE(PeekMessageA(&m, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(111u, m.wParam);
    GmHandle h = reinterpret_cast<GmHandle>(m.lParam);
    {
        GmLock<char> text(h);
        ASSERT_TRUE(text);
        EXPECT_EQ(start, text.get());
    }
    gmFree(h);
    // Code -1 stands for 100 percent.
    EXPECT_EQ(-1, envGetZoomCode());
    EXPECT_EQ(100, envGetZoom());
    DeleteFileA(start.c_str());
}

TEST_F(RtFrame, StartupDialogStoresPathsRelativeToHome)
{
    makeFrame();
    cfgSetStr("StartFile", "old.qz");
    {
        DialogDriver d({DlgStep()
                            .set(101, home + "\\forms\\a.qz")
                            .set(200, "   ")
                            .press(IDOK)});
        EXPECT_EQ(1, rtStartupDialog(frame));
        ASSERT_FALSE(d.seen().empty());
        EXPECT_FALSE(d.seen()[0].before.at(106).visible);
    }
    // Filled beforehand, so a value that was never written cannot pass for an empty one.
    char value[kCfgMaxText] = "x";
    cfgGetStr("StartFile", value);
    EXPECT_STREQ("forms\\a.qz", value);
    strcpy(value, "x");
    cfgGetStr("StartPrj", value);
    EXPECT_STREQ("", value);
    {
        DialogDriver d({DlgStep().press(0), DlgStep().set(101, "C:\\elsewhere.qz").press(IDCANCEL)});
        EXPECT_EQ(0, rtStartupDialog(frame));
        ASSERT_FALSE(d.seen().empty());
        // The stored relative path is shown as a full path again when the dialog opens.
        EXPECT_EQ(home + "\\forms\\a.qz", d.seen()[0].before.text(101));
    }
    // Cancel answers 0 and must leave the stored path alone, although the field had been changed.
    cfgGetStr("StartFile", value);
    EXPECT_STREQ("forms\\a.qz", value);
}

TEST_F(RtFrame, CommandWindowSendsOneCommandPerTypedLine)
{
    makeFrame(true);
    HMENU pref = popup(GetMenuItemCount(GetMenu(frame)) - 3);
    EXPECT_EQ("Command Window...", itemText(pref, 9430));
    // The item is appended, so it is the last one of the popup.
    EXPECT_EQ(9430u, GetMenuItemID(pref, GetMenuItemCount(pref) - 1));
    rmwToggleCmdWin(frame);
    HWND win = rmwCmdWin();
    ASSERT_TRUE(win);
    EXPECT_TRUE(rmwHasToolFlag(frame, kRmwFlagCmdWin));
    HWND edit = GetDlgItem(win, 100);
    ASSERT_TRUE(edit);
    SetWindowTextA(edit, "go page 2");
    // Puts the caret behind the nine characters of "go page 2", where Return ends the line.
    SendMessageA(edit, EM_SETSEL, 9, 9);
    g_commands.clear();
    // SendMessageA returns only after the edit has handled the key, so the command has already
    // been recorded when it is checked.
    SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
    ASSERT_EQ(1u, g_commands.size());
    EXPECT_EQ(9431, g_commands[0]);
    // Called after Return, it answers the line just ended, as a new block that the caller must
    // free.
    GmHandle line = rmwCmdWinGetLine(frame);
    {
        GmLock<char> text(line);
        ASSERT_TRUE(text);
        EXPECT_STREQ("go page 2", text.get());
    }
    gmFree(line);
    // Return on the empty line below sends nothing.
    g_commands.clear();
    SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(g_commands.empty());
    // With an empty line there is no block at all, so nothing has to be freed.
    EXPECT_EQ(nullptr, rmwCmdWinGetLine(frame));
    rmwToggleCmdWin(frame);
    EXPECT_FALSE(rmwCmdWin());
    EXPECT_FALSE(rmwHasToolFlag(frame, kRmwFlagCmdWin));
}

TEST_F(RtFrame, WithoutDeveloperModeThereIsNoCommandWindowItem)
{
    makeFrame(false);
    HMENU pref = popup(GetMenuItemCount(GetMenu(frame)) - 3);
    // GetMenuState answers -1 for an id that is not in the menu, so this checks for absence and
    // not for a greyed item.
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(pref, 9430, MF_BYCOMMAND));
}

TEST_F(RtFrame, HandOverOwnsAndFreesItsBlocks)
{
    makeFrame();
    const std::string temp = home + "\\map.tmp";
    // The file has to exist first, or its removal by rmwClearHandOver could not be seen.
    CloseHandle(CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    RmwFieldMap map = {gmFromStr(temp.c_str()), 1, 2, kRmwMapTempFile};
    // The frame takes over every block passed here, including the one inside map, so the test
    // frees none of them.
    rmwSetHandOver(frame, gmFromStr("id"), nullptr, nullptr, gmFromStr("C:\\f.qz"), &map, gmFromStr("rest"));
    GmHandle file = nullptr;
    RmwFieldMap got = {};
    // Null is accepted for the parts the caller does not want. The handles still belong to the
    // frame and are valid only until rmwClearHandOver.
    GmHandle rest = rmwGetHandOver(frame, nullptr, nullptr, nullptr, &file, &got);
    ASSERT_TRUE(rest);
    EXPECT_EQ(kRmwMapTempFile, got.kind);
    EXPECT_EQ(file, rmwGetHandOverFile(frame));
    rmwClearHandOver(frame);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(temp.c_str()));
    EXPECT_EQ(nullptr, rmwGetHandOverFile(frame));
}

TEST(RtClip, CleanupEmptiesOnlyOurFormats)
{
    // The clipboard is shared by all programs of the session, so the tests that use it must take
    // turns.
    ClipboardTestLock clipboardLock;
    rwsRegClipFormats("QZ32OBJFormat");
    // Registering the same name again answers the same id, so the formats can be checked by their
    // names.
    EXPECT_EQ(RegisterClipboardFormatA("QZ32Text"), rwsClipTextFormat());
    EXPECT_EQ(RegisterClipboardFormatA("KZLumo"), rwsClipValueFormat());
    auto put = [](UINT format) {
        ASSERT_TRUE(testOpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 4);
        memcpy(GlobalLock(g), "abc", 4);
        GlobalUnlock(g);
        // Once SetClipboardData succeeds the block belongs to the system, so it must not be freed
        // here.
        SetClipboardData(format, g);
        CloseClipboard();
    };
    // A foreign format has to survive the cleanup; the program's own text and object formats, put
    // there next, must not.
    put(CF_TEXT);
    rwsClipCleanup(nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    put(rwsClipTextFormat());
    rwsClipCleanup(nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(rwsClipTextFormat()));
    put(rwsClipObjFormat());
    rwsClipCleanup(nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(rwsClipObjFormat()));
}

TEST_F(RtFrame, HelpOffersTheEditorOnlyWhenItIsInstalled)
{
    const std::string exe = home + "\\quvane.exe";
    // The program must be in place before makeFrame, because the Help popup gets its editor item
    // when the frame is created.
    CloseHandle(CreateFileA(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    rtForgetDesigner();
    makeFrame();
    HMENU help = popup(GetMenuItemCount(GetMenu(frame)) - 1);
    EXPECT_EQ("&Open Form in Editor...", itemText(help, 9103));
    char name[MAX_PATH];
    rtFindDesigner(1, name);
    EXPECT_STREQ("quvane.exe", name);
    DeleteFileA(exe.c_str());
    rtForgetDesigner();
    // A second frame, made after the program is gone, shows that the item depends on the search at
    // creation time. TearDown knows only the first frame, so this one is released at the end of
    // the test.
    HWND other = CreateWindowA("RtTestFrame", "Zolt", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                               LoadMenuA(GetModuleHandleA(nullptr), "Zolt"), GetModuleHandleA(nullptr), nullptr);
    ASSERT_EQ(1, rmwOnCreate(other));
    HMENU bar = GetMenu(other);
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(GetSubMenu(bar, GetMenuItemCount(bar) - 1), 9103, MF_BYCOMMAND));
    rmwFreeRecord(other);
    DestroyWindow(other);
}

TEST_F(RtFrame, HandedOverAtomOfAMissingFileOpensNothing)
{
    makeFrame();
    MsgRecorder rec;
    ATOM atom = GlobalAddAtomA("C:\\rmw missing form.qz");
    ASSERT_NE(0, atom);
    EXPECT_EQ(0, rmwCommand(frame, client, nullptr, 790, atom));
    // The command deletes the global atom even though the file is missing; otherwise it would stay
    // in the system's table.
    EXPECT_EQ(0, GlobalFindAtomA("C:\\rmw missing form.qz"));
    EXPECT_EQ(nullptr, GetWindow(client, GW_CHILD));
    // A line too long for an atom arrives as a copy of its bytes.
    std::string longLine(300, 'x');
    COPYDATASTRUCT cds = {790, static_cast<DWORD>(longLine.size() + 1), &longLine[0]};
    EXPECT_EQ(TRUE, rmwOnCopyData(frame, &cds));
    // dwData tells the requests apart: 790 is accepted, any other value such as this 5 must be
    // refused with FALSE.
    COPYDATASTRUCT other = {5, 4, const_cast<char*>("abc")};
    EXPECT_EQ(FALSE, rmwOnCopyData(frame, &other));
    // Bytes without an end of their own stay within what was sent.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    COPYDATASTRUCT raw = {790, 4, unterminated};
    EXPECT_EQ(TRUE, rmwOnCopyData(frame, &raw));
    EXPECT_EQ(0u, rec.count());
}
