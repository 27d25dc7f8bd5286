// The design frame's plain functions: its areas, captions, the hand-over's
// text, the runtime's command line, the welcome choices, the menu-language
// table, the text-edit menu fillers, the frame records, the dispatcher
// without and with a page view, and the menus and keys of the resources.
#include <gtest/gtest.h>
#include <algorithm>
#include "tests/support/dlgdriver.h"
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "shell/cofile.h"
#include "workspace/docframe.h"
#include "shell/mwarea.h"
#include "designer/mwcmd.h"
#include "designer/mwframe.h"
#include "shell/mwhand.h"
#include "foundation/mwrec.h"
#include "designer/mwtxmenu.h"
#include "foundation/gm.h"
#include "foundation/wnd.h"
#include "tests/support/msgrecorder.h"

namespace {
// RECT is a plain Windows struct with no comparison of its own, so the four edges are compared one
// by one.
bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives the edges as left,top,right,bottom, for example "0,28,535,56", so that a failed area check
// shows the rectangle that was really computed.
std::string str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
}  // namespace

TEST(FrameAreas, MetricsOfTheScreenAndFont)
{
    // The inputs come first, then the five results that depend on them. The expected status width
    // follows the average character width: 5, 6, 7 and 8 give 450, 504, 558 and 612, which is 54 a
    // step. The 640 row expects 11 buttons where the wider screens expect 22.
    struct Case {
        int horz, height, leading, ave;
        int statusH, cmdH, leftW, buttons, statusW;
    } cases[] = {
        {1024, 15, 0, 6, 28, 25, 28, 22, 504},
        {640, 15, 0, 6, 28, 25, 26, 11, 504},
        {800, 20, 2, 7, 33, 36, 26, 22, 558},
        {864, 16, 0, 5, 28, 27, 27, 22, 450},
        {1280, 19, 0, 8, 28, 31, 28, 22, 612},
    };
    for (const Case& c : cases) {
        MwMetrics m = mwCalcMetrics(c.horz, c.height, c.leading, c.ave);
        // These three measures are the same in each row, whatever the screen or font, so they are
        // not part of the table.
        EXPECT_EQ(28, m.topHeight);
        EXPECT_EQ(506, m.drawWidth);
        EXPECT_EQ(49, m.rightWidth);
        EXPECT_EQ(c.statusH, m.statusHeight) << c.horz;
        EXPECT_EQ(c.cmdH, m.cmdHeight) << c.horz;
        EXPECT_EQ(c.leftW, m.leftWidth) << c.horz;
        EXPECT_EQ(c.buttons, m.stdButtons) << c.horz;
        EXPECT_EQ(c.statusW, m.statusWidth) << c.horz;
    }
}

TEST(FrameAreas, EveryAreaOfAWideFrame)
{
    // Gives the measures the rectangles below are built from: rows of 28, a command line of 25, a
    // left strip of 28 and a right strip of 49.
    const MwMetrics m = mwCalcMetrics(1024, 15, 0, 6);
    const RECT client = {0, 0, 1016, 700};
    // The flags say which areas are shown, one bit for each, and the area is named by the same
    // kind of bit. With everything shown, 512 gets what the others leave: left 28, top 28 + 28 =
    // 56, right 1016 - 49 = 967, bottom 700 - 25 = 675. Several neighbours overlap by one pixel,
    // as area 1 does by starting at 534 where 1024 ends at 535. The -1 and the edges one past the
    // client area are therefore expected results.
    struct Case {
        uint16_t flags;
        int area;
        RECT r;
    } cases[] = {
        {0xFFFF, 2, {0, 0, 518, 28}},
        {0xFFFF, 128, {518, 0, 1017, 28}},
        {0xFFFF, 1024, {0, 28, 535, 56}},
        {0xFFFF, 1, {534, 27, 1017, 56}},
        {0xFFFF, 8, {0, 56, 28, 701}},
        {0xFFFF, 32, {967, 56, 1016, 701}},
        {0xFFFF, 256, {27, 675, 968, 701}},
        {0xFFFF, 512, {28, 56, 967, 675}},
        {0xFFFF, 77, {0, 0, 1016, 700}},
        // The right strip hidden: 512 widens by 49, 256 by 48.
        {0xFFDF, 512, {28, 56, 1016, 675}},
        {0xFFDF, 256, {27, 675, 1016, 701}},
        // No status row and no command line.
        {0x0A, 512, {28, 29, 1016, 700}},
        {0x0A, 8, {0, 28, 28, 701}},
        {0x0A, 1024, {0, 28, 535, 56}},
        // No top strip: the status row starts at the top.
        {0x0409, 1024, {0, 0, 535, 28}},
        {0x0409, 1, {534, -1, 1017, 28}},
        {0x0409, 512, {28, 28, 1016, 700}},
    };
    // The flags are printed in hex to match the table, then the stream goes back to decimal for
    // the area number and the edges.
    for (const Case& c : cases) {
        RECT r = mwAreaRect(m, c.flags, client, c.area);
        EXPECT_TRUE(sameRect(c.r, r)) << std::hex << c.flags << std::dec << " area " << c.area << ": " << str(r);
    }
}

TEST(FrameAreas, TheStandardBarNeverNarrowerThanItsButtons)
{
    // On a narrow frame the status window starts right of the bar.
    const MwMetrics m = mwCalcMetrics(640, 15, 0, 6);
    // The client area is only 400 wide and the screen width of 640 gives 11 buttons. The bar still
    // ends at 271, which is 11 * 24 + 7, just as 22 * 24 + 7 gives the 535 of the wide frame.
    const RECT client = {0, 0, 400, 300};
    EXPECT_TRUE(sameRect(RECT{0, 28, 271, 56}, mwAreaRect(m, 0xFFFF, client, 1024)));
    EXPECT_TRUE(sameRect(RECT{270, 27, 401, 56}, mwAreaRect(m, 0xFFFF, client, 1)));
    EXPECT_TRUE(sameRect(RECT{0, 56, 26, 301}, mwAreaRect(m, 0xFFFF, client, 8)));
}

TEST(FrameTitle, PagesBasePageAndTheModifiedMark)
{
    // The index counts from zero, so 1 is shown as "Page 2", and -1 stands for the base page,
    // whose title has neither a page name nor the modified mark. An empty page name still leaves
    // the blank before it, hence the trailing space in the fourth title and the two spaces before
    // the star in the fifth. An empty and a null file name both read "Untitled".
    struct Case {
        const char* name;
        int index, count;
        const char* page;
        bool modified;
        const char* want;
    } cases[] = {
        {"C:\\forms\\a.qz", 1, 5, "Details", true, "C:\\forms\\a.qz - Page 2 of 5 Details *"},
        {"C:\\forms\\a.qz", 1, 5, "Details", false, "C:\\forms\\a.qz - Page 2 of 5 Details"},
        {"C:\\forms\\a.qz", -1, 5, "Details", true, "C:\\forms\\a.qz - Base page"},
        {"", 0, 1, "", false, "Untitled - Page 1 of 1 "},
        {nullptr, 0, 1, "", true, "Untitled - Page 1 of 1  *"},
    };
    for (const Case& c : cases) {
        char out[512];
        docFormatTitle(out, sizeof out, c.name, c.index, c.count, c.page, c.modified);
        EXPECT_STREQ(c.want, out);
    }
    // A page name is cut at 256 characters.
    std::string longName(300, 'n');
    char out[600];
    // The buffer of 600 would hold the whole title with all 300 characters, so the cut seen here
    // is the limit on the name and not the end of the buffer.
    docFormatTitle(out, sizeof out, "f.qz", 0, 1, longName.c_str(), false);
    EXPECT_EQ(std::string("f.qz - Page 1 of 1 ") + std::string(256, 'n'), out);
}

TEST(FrameHandOver, CopyDataTextIsCheckedBeforeUse)
{
    char out[16];
    char text[] = "C:\\a.qz";
    // The size counts the terminator, as sizeof does for an array: seven characters and the zero
    // make 8 bytes.
    COPYDATASTRUCT ok = {kMwCopyOpen, sizeof text, text};
    EXPECT_TRUE(mwReadCopyData(&ok, out, sizeof out));
    EXPECT_STREQ("C:\\a.qz", out);
    // A message with another code is refused, and the output is emptied too, so the path from the
    // call before cannot be taken for a new one.
    COPYDATASTRUCT other = {7, sizeof text, text};
    EXPECT_FALSE(mwReadCopyData(&other, out, sizeof out));
    EXPECT_STREQ("", out);
    // No terminator within the given bytes: only those bytes are read.
    char raw[4] = {'a', 'b', 'c', 'd'};
    // The size of 3 leaves the 'd' outside the message; the result "abc" shows that the reader
    // stops at the size and adds the terminator itself.
    COPYDATASTRUCT unterminated = {kMwCopyOpen, 3, raw};
    EXPECT_TRUE(mwReadCopyData(&unterminated, out, sizeof out));
    EXPECT_STREQ("abc", out);
    std::string big(40, 'x');
    // 41 bytes do not fit the 16 of the output. The text is refused as a whole, since a shortened
    // path would name a different file.
    COPYDATASTRUCT tooLong = {kMwCopyOpen, static_cast<DWORD>(big.size() + 1), &big[0]};
    EXPECT_FALSE(mwReadCopyData(&tooLong, out, sizeof out));
    COPYDATASTRUCT empty = {kMwCopyOpen, 0, nullptr};
    EXPECT_FALSE(mwReadCopyData(&empty, out, sizeof out));
    EXPECT_FALSE(mwReadCopyData(nullptr, out, sizeof out));
}

TEST(FrameHandOver, NothingIsSentForEmptyInput)
{
    // The desktop window is a valid handle, so in the calls that pass it the zero comes from the
    // empty or null text and not from a bad window. The atom call is the reverse: a value is given
    // but there is no window.
    EXPECT_EQ(0, mwSendOpenAtom(nullptr, 5));
    EXPECT_EQ(0, mwSendOpenFile(GetDesktopWindow(), ""));
    EXPECT_EQ(0, mwSendOpenFile(GetDesktopWindow(), nullptr));
    EXPECT_EQ(0, mwPostOpenFile(GetDesktopWindow(), ""));
    EXPECT_EQ(0, mwHandOver(GetDesktopWindow(), ""));
    EXPECT_EQ(nullptr, mwFindRunning("NoSuchFrameClassHere"));
}

TEST(FrameRuntime, CommandLineQuotesProgramAndForm)
{
    char out[128];
    EXPECT_TRUE(appRuntimeCommandLine("C:\\Program Files\\QV\\zolt.exe", "C:\\my forms\\a.qz", out, sizeof out));
    EXPECT_STREQ("\"C:\\Program Files\\QV\\zolt.exe\" \"C:\\my forms\\a.qz\"", out);
    // A null form and an empty one give the same line, the quoted program alone, with no trailing
    // blank or empty pair of quotes.
    EXPECT_TRUE(appRuntimeCommandLine("C:\\QV\\zolt.exe", nullptr, out, sizeof out));
    EXPECT_STREQ("\"C:\\QV\\zolt.exe\"", out);
    EXPECT_TRUE(appRuntimeCommandLine("C:\\QV\\zolt.exe", "", out, sizeof out));
    EXPECT_STREQ("\"C:\\QV\\zolt.exe\"", out);
    char tiny[8];
    // The full line has 23 characters and needs 24 bytes, so a buffer of 8 must make the call
    // fail.
    EXPECT_FALSE(appRuntimeCommandLine("C:\\QV\\zolt.exe", "a.qz", tiny, sizeof tiny));
    char name[16];
    EXPECT_TRUE(appGetRuntimeExe(1, name, sizeof name));
    EXPECT_STREQ("zolt.exe", name);
}

namespace {
// Filled by recordLaunch and kept between tests, so a test that counts launches clears them first.
std::vector<WndLaunch> g_launches;
std::vector<std::string> g_apps, g_lines;
// Takes the place of the real launcher through wndSetLauncher, so no program is started. The two
// texts are copied into strings because the launch record holds bare pointers, which may be gone
// by the time the test looks at them.
intptr_t recordLaunch(const WndLaunch& what)
{
    g_launches.push_back(what);
    g_apps.push_back(what.application ? what.application : "");
    g_lines.push_back(what.commandLine ? what.commandLine : "");
    return 0;   // as if the program could not start
}
}  // namespace

TEST(FrameRuntime, AFailedStartIsReported)
{
    MsgRecorder boxes;
    // The previous launcher is kept and put back right after the one call under test, before any
    // ASSERT could leave the test early with the recorder still in place.
    WndLauncherFn old = wndSetLauncher(recordLaunch);
    g_launches.clear();
    g_apps.clear();
    g_lines.clear();
    EXPECT_EQ(0, appRunRuntime(nullptr, "C:\\forms\\a.qz"));
    wndSetLauncher(old);
    ASSERT_EQ(1u, g_launches.size());
    EXPECT_EQ(kLaunchProcess, g_launches[0].kind);
    char dir[MAX_PATH];
    ASSERT_TRUE(appGetExeDir(dir));
    // The runtime is expected beside the running program, so the path is built from this test
    // program's own folder and not from a fixed one.
    const std::string exe = std::string(dir) + "\\zolt.exe";
    EXPECT_EQ(exe, g_apps[0]);
    EXPECT_EQ("\"" + exe + "\" \"C:\\forms\\a.qz\"", g_lines[0]);
    // The launcher's 0 has to turn into exactly one message box that names the full path of the
    // program.
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Could not start " + exe, boxes.last().text);
}

TEST(FrameStart, WelcomeChoicesPostTheirCommands)
{
    // The position is the welcome choice, counted from zero. Choices 2 and 5 both lead to 101, and
    // a choice outside 0 to 5 gives 0, meaning no command.
    const int want[] = {100, 96, 101, 170, 121, 101};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(want[i], mwWelcomeCommand(i)) << i;
    EXPECT_EQ(0, mwWelcomeCommand(-1));
    EXPECT_EQ(0, mwWelcomeCommand(6));
}

TEST(FrameMenuLanguage, CommandsToMenus)
{
    // 1919 and 1922 share one menu and the id 1. 1925 lies just past the last language and must
    // give no name and id 0.
    struct Case {
        int command;
        const char* name;
        int id;
    } cases[] = {
        {1919, "qzedit", 1}, {1920, "QZ_TAIWAN", 2}, {1921, "QZ_CHINESE_SIMPLIFIED", 3},
        {1922, "qzedit", 1}, {1923, "QZ_JAPANESE", 4}, {1924, "QZ_KOREAN", 5}, {1925, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value not found in the table, so the 0 expected for an unknown command
        // must really have been written by the call.
        int id = -1;
        const char* name = mwMenuNameOf(c.command, "qzedit", &id);
        if (c.name)
            EXPECT_STREQ(c.name, name);
        else
            EXPECT_EQ(nullptr, name);
        EXPECT_EQ(c.id, id) << c.command;
    }
}

namespace {
// Builds a popup from a list of ids in which 0 makes a separator. The caller owns the menu and
// must destroy it, as it is not attached to a window.
HMENU makePopup(const std::vector<int>& ids)
{
    HMENU m = CreatePopupMenu();
    for (int id : ids) {
        if (id == 0)
            AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(m, MF_STRING, id, ("item " + std::to_string(id)).c_str());
    }
    return m;
}

// One letter per position: '-' for grey, 'E' for the rest. Separators get no mark of their own and
// are read by the same grey bit: the edit popup's expected patterns show them as '-', those of the
// paragraph popup mostly as 'E'.
std::string enabledPattern(HMENU m)
{
    std::string s;
    for (int i = 0; i < GetMenuItemCount(m); ++i) s += (GetMenuState(m, i, MF_BYPOSITION) & MF_GRAYED) ? '-' : 'E';
    return s;
}

bool frameChecked(HMENU m, int id) { return (GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

// An id that is not in the menu leaves the buffer as it was set, so the answer is an empty string.
std::string itemLabel(HMENU m, int id)
{
    char text[64] = "";
    GetMenuStringA(m, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// The lists stand for the popups the fillers work on, and the expected patterns below have one
// letter per entry. A change of order or length here shifts those patterns.
const std::vector<int> kEditIds = {200, 0, 201, 202, 203, 0, 205, 206, 0, 215, 212};
const std::vector<int> kTextIds = {460, 455, 2210, 0, 459, 461, 463, 462, 468, 456, 457,
                                   478, 477, 0, 476, 237, 493, 9001, 9002, 9003, 2212};
const std::vector<int> kParaIds = {464, 465, 466, 483, 0, 481, 482, 0, 484};
}  // namespace

TEST(FrameTextMenus, EditPopupFollowsTheEditor)
{
    // Read the patterns against kEditIds. The third row has a selection in a plain edit: 201, 202
    // and 205 are enabled, while 206 is grey and keeps its old label. 203 is enabled just in the
    // row with text on the clipboard, and 212 is grey in all four. Language 2 is the id of
    // QZ_TAIWAN in the language table; its label is written as byte escapes, so it does not depend
    // on the encoding of this source.
    struct Case {
        bool undo, sel, plain, clip;
        int lang;
        const char* pattern;
        const char* insertLabel;
    } cases[] = {
        {false, false, false, false, 0, "-------E-E-", "&Insert Image..."},
        {true, true, false, true, 0, "E-EEE-EE-E-", "&Insert Image..."},
        {false, true, true, false, 0, "--EE--E--E-", "&Insert"},
        {false, false, false, false, 2, "-------E-E-", "\xB4\xA1\xA4\x4A\xB9\xCF\xA4\xF9"},
    };
    for (const Case& c : cases) {
        HMENU m = makePopup(kEditIds);
        // Gives 206 a known label first, which shows whether the filler has replaced it or left it
        // alone.
        ModifyMenuA(m, 206, MF_BYCOMMAND | MF_STRING, 206, "&Insert");
        MenuTxState s = {};
        s.canUndo = c.undo;
        s.hasSelection = c.sel;
        s.plainEdit = c.plain;
        s.clipboardText = c.clip;
        s.langId = c.lang;
        menuFillTxEditPopup(m, s);
        EXPECT_EQ(c.pattern, enabledPattern(m)) << c.pattern;
        EXPECT_EQ(c.insertLabel, itemLabel(m, 206));
        DestroyMenu(m);
    }
}

TEST(FrameTextMenus, TextPopupStatesAndChecks)
{
    // The patterns follow kTextIds. A foreign edit greys all 21 positions, and a plain one leaves
    // just 237 and 9002. In the last row, with a selection in a cell, 9001 becomes enabled while
    // 476 and 493 turn grey.
    struct Case {
        bool foreign, plain, sel, cell;
        const char* pattern;
    } cases[] = {
        {true, false, true, false, "---------------------"},
        {false, true, true, false, "---------------E--E--"},
        {false, false, false, false, "EEEEEEEEEEEEEEEEE-E-E"},
        {false, false, true, true, "EEEEEEEEEEEEEE-E-EE-E"},
    };
    for (const Case& c : cases) {
        HMENU m = makePopup(kTextIds);
        MenuTxState s = {};
        s.foreignEdit = c.foreign;
        s.plainEdit = c.plain;
        s.hasSelection = c.sel;
        s.cellEdit = c.cell;
        menuFillTxStyle(m, s);
        EXPECT_EQ(c.pattern, enabledPattern(m)) << c.pattern;
        DestroyMenu(m);
    }
    HMENU m = makePopup(kTextIds);
    MenuTxState s = {};
    // Three attributes are set and the rest of the format stays zero, so three items must be
    // checked and the others tested here must not be.
    s.fmt.weight = 700;
    s.fmt.underline = 1;
    s.fmt.bkMode = 2;
    menuFillTxStyle(m, s);
    EXPECT_TRUE(frameChecked(m, 463));
    EXPECT_TRUE(frameChecked(m, 462));
    EXPECT_TRUE(frameChecked(m, 478));
    EXPECT_FALSE(frameChecked(m, 461));
    EXPECT_FALSE(frameChecked(m, 468));
    EXPECT_FALSE(frameChecked(m, 477));
    DestroyMenu(m);
}

TEST(FrameTextMenus, ParagraphChecksOneAlignment)
{
    // An alignment matching none of the four known values falls back to 464, as 3 and 0x101 do.
    // The top bit in 0x8002 is ignored, which leaves 2 and so 466.
    struct Case {
        uint16_t align;
        int on;
    } cases[] = {{0, 464}, {1, 465}, {2, 466}, {0x100, 483}, {3, 464}, {0x101, 464}, {0x8002, 466}};
    for (const Case& c : cases) {
        HMENU m = makePopup(kParaIds);
        MenuTxState s = {};
        s.fmt.align = c.align;
        menuFillTxPara(m, s);
        // Going through all four items proves that the others are unchecked as well, not just that
        // the right one is checked.
        for (int id : {464, 465, 466, 483}) EXPECT_EQ(id == c.on, frameChecked(m, id)) << std::hex << c.align;
        EXPECT_EQ("EEEEEEEEE", enabledPattern(m));
        DestroyMenu(m);
    }
    HMENU m = makePopup(kParaIds);
    MenuTxState s = {};
    s.cellEdit = true;
    menuFillTxPara(m, s);
    // Position 5 is 481, the one item a cell edit greys.
    EXPECT_EQ("EEEEE-EEE", enabledPattern(m));
    // The cell flag stays on and the same menu is filled again: the plain edit overrules it and
    // greys every position, separators included.
    s.plainEdit = true;
    menuFillTxPara(m, s);
    EXPECT_EQ("---------", enabledPattern(m));
    DestroyMenu(m);
}

namespace {
// A bare window with the frame's extra bytes but none of its start-up. Windows clears those bytes
// on creation, so the frame records do not exist until a test creates them.
struct PlainFrame {
    HWND w = nullptr;
    PlainFrame()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FrameRecordTest";
        RegisterClassA(&wc);
        w = CreateWindowA("FrameRecordTest", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
    }
    ~PlainFrame()
    {
        // The records are freed through the window handle, so this has to come before the window
        // is destroyed. The test below has by then freed the frame info itself, so a second call
        // must do no harm.
        mwFreeFrameData(w);
        mwFreeFrameInfo(w);
        DestroyWindow(w);
    }
};
}  // namespace

TEST(FrameRecords, AnswerZeroWithoutTheirBlocks)
{
    PlainFrame f;
    ASSERT_NE(nullptr, f.w);
    // Before the blocks exist the getters must answer null or false instead of reading through a
    // missing record.
    EXPECT_EQ(nullptr, mwGetMDIClient(f.w));
    EXPECT_FALSE(mwIsWideScreen(f.w));
    EXPECT_EQ(nullptr, mwGetToolBox(f.w));
    char text[64];
    EXPECT_FALSE(mwGetNewFormText(f.w, text));
    ASSERT_TRUE(mwCreateFrameInfo(f.w));
    ASSERT_TRUE(mwCreateFrameData(f.w, 0x123));
    FrameInfo info;
    ASSERT_TRUE(mwGetFrameInfo(f.w, &info));
    EXPECT_EQ(100, info.size);
    mwSetWideScreen(f.w, true);
    EXPECT_TRUE(mwIsWideScreen(f.w));
    mwSetNewFormText(f.w, "Invoice");
    EXPECT_TRUE(mwGetNewFormText(f.w, text));
    EXPECT_STREQ("Invoice", text);
    // A window handle kept in the record reads as none once it is gone.
    HWND child = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 1, 1, f.w, nullptr, nullptr, nullptr);
    mwSetMDIClient(f.w, child);
    EXPECT_EQ(child, mwGetMDIClient(f.w));
    DestroyWindow(child);
    // The record still holds the old handle at this point, so the getter has to check that the
    // window exists before giving it out.
    EXPECT_EQ(nullptr, mwGetMDIClient(f.w));
    FrameData d;
    ASSERT_TRUE(mwGetFrameData(f.w, &d));
    EXPECT_EQ(0x123, d.toolFlags);
    mwFreeFrameInfo(f.w);
    EXPECT_FALSE(mwGetFrameInfo(f.w, &info));
    // The bar heights are asked for without a window, and must read 0 again once the frame info
    // has been freed.
    EXPECT_EQ(0, mwGetFrameBarsHeight1());
    EXPECT_EQ(0, mwGetFrameBarsHeight2());
    char base[16];
    mwGetBasePageName(base);
    EXPECT_STREQ("Base Page", base);
}

namespace {
LRESULT CALLBACK fakeView(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // The answer carries the id, so a caller that gets 7612 back knows that 612 arrived here
    // unchanged and that the view's result was passed on.
    if (msg == WM_COMMAND) return 7000 + LOWORD(wp);
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

TEST(FrameCommands, WithoutADocument)
{
    // With no page view the dispatcher must give an answer for each id without using the null
    // handles. 9999 shows that an unknown id gives 1.
    struct Case {
        int id;
        LRESULT want;
    } cases[] = {{200, 1}, {80, 1}, {975, 1}, {518, 0}, {519, 0}, {179, 0}, {183, 0}, {2250, 0},
                 {82, 0},  {976, 0}, {933, 0}, {1122, 0}, {1950 - 1, 1}, {9999, 1}, {920, 0}};
    // 519 opens the Database Token Editor and 179 View Scale on the default
    // zoom: each cancelled here.
    DialogDriver driver({dlgPress(IDCANCEL), dlgPress(IDCANCEL), dlgPress(IDCANCEL)});
    for (const Case& c : cases) EXPECT_EQ(c.want, mwCommand(nullptr, nullptr, nullptr, c.id, 0)) << c.id;
    std::vector<std::string> captions;
    for (const auto& d : driver.seen()) captions.push_back(d.before.caption);
    // The captions are searched for, not compared by position, so the test does not depend on the
    // order in which the dialogs opened.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Database Token Editor"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "View Scale"), captions.end());
}

TEST(FrameCommands, OtherIdsReachThePageViewUnchanged)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = fakeView;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FakePageView";
    RegisterClassA(&wc);
    HWND view = CreateWindowA("FakePageView", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, view);
    // 200, 920 and 975 were also sent without a view above and gave 1, 0 and 1; here the view's
    // own answer replaces those.
    for (int id : {200, 201, 612, 920, 975, 1000}) EXPECT_EQ(7000 + id, mwCommand(nullptr, nullptr, view, id, 0)) << id;
    // 80 and the developer's 860 never reach it.
    EXPECT_EQ(1, mwCommand(nullptr, nullptr, view, 80, 0));
    // Had it been passed on, the answer would be 7860. The next check shows that devCommand takes
    // this id even without a window.
    EXPECT_EQ(0, mwCommand(nullptr, nullptr, view, 860, 0));
    EXPECT_TRUE(devCommand(nullptr, 860));
    DestroyWindow(view);
}

TEST(FrameCommands, SavedFormFirstBeforeZolt)
{
    MsgRecorder boxes;
    WndLauncherFn old = wndSetLauncher(recordLaunch);
    // The list still holds the launch recorded by the earlier test, which would make the check for
    // an empty list fail.
    g_launches.clear();
    // Without a page view nothing happens.
    EXPECT_EQ(0, mwCommand(nullptr, nullptr, nullptr, 1123, 0));
    EXPECT_EQ(0u, boxes.count());
    EXPECT_TRUE(g_launches.empty());
    wndSetLauncher(old);
}

TEST(FrameResources, KeysOfTheDesignProgram)
{
    HACCEL keys = LoadAcceleratorsA(GetModuleHandleA(nullptr), "QZEDIT");
    ASSERT_NE(nullptr, keys);
    ACCEL table[64];
    // The table has room for 64 entries, so the count of 26 is the real number of keys and not the
    // limit of the copy.
    const int n = CopyAcceleratorTableA(keys, table, 64);
    EXPECT_EQ(26, n);
    // Letters are given in upper case because with FVIRTKEY the key is a virtual-key code, which
    // for a letter is its capital.
    struct Want {
        BYTE virt;
        WORD key, cmd;
    } want[] = {
        {FVIRTKEY | FCONTROL, 'O', 101}, {FVIRTKEY, VK_F9, 460}, {FVIRTKEY | FSHIFT, VK_F12, 860},
        {FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY | FALT, 'C', 943}, {FVIRTKEY | FSHIFT, VK_F5, 2024},
        {FVIRTKEY, VK_F5, 237},          {FVIRTKEY | FCONTROL, VK_F2, 97},
    };
    for (const Want& w : want) {
        bool found = false;
        // The bit 0x80 marks the last entry of an accelerator table in a resource; it is masked
        // out so that this entry can match too. If a key appeared twice, the later entry would
        // decide the result.
        for (int i = 0; i < n; ++i)
            if ((table[i].fVirt & ~0x80) == w.virt && table[i].key == w.key) found = table[i].cmd == w.cmd;
        EXPECT_TRUE(found) << w.cmd;
    }
    DestroyAcceleratorTable(keys);
}

TEST(FrameResources, BothMenusHaveTheSameIdsAndStructure)
{
    HMENU en = LoadMenuA(GetModuleHandleA(nullptr), "QZEDIT");
    HMENU tw = LoadMenuA(GetModuleHandleA(nullptr), "QZ_TAIWAN");
    ASSERT_NE(nullptr, en);
    ASSERT_NE(nullptr, tw);
    const int n = GetMenuItemCount(en);
    ASSERT_EQ(n, GetMenuItemCount(tw));
    HMENU file = GetSubMenu(en, 0);
    // 19 items make 18 the last position. Separators count as positions, so adding one shifts the
    // numbers used here.
    EXPECT_EQ(19, GetMenuItemCount(file));
    EXPECT_EQ(100u, GetMenuItemID(file, 0));
    EXPECT_EQ(109u, GetMenuItemID(file, 18));
    EXPECT_EQ(106u, GetMenuItemID(file, 14));
    EXPECT_EQ(114u, GetMenuItemID(file, 15));
    HMENU edit = GetSubMenu(en, 1);
    EXPECT_EQ(13, GetMenuItemCount(edit));
    EXPECT_EQ(200u, GetMenuItemID(edit, 0));
    // The Window menu is second to last.
    EXPECT_EQ(2000u, GetMenuItemID(GetSubMenu(en, n - 2), 0));
    // Ids per position, sub-menus of sub-menus included.
    std::function<void(HMENU, HMENU, const std::string&)> same = [&](HMENU a, HMENU b, const std::string& at) {
        ASSERT_EQ(GetMenuItemCount(a), GetMenuItemCount(b)) << at;
        for (int k = 0; k < GetMenuItemCount(a); ++k) {
            EXPECT_EQ(GetMenuItemID(a, k), GetMenuItemID(b, k)) << at << "." << k;
            // GetMenuItemID gives -1 for any item that opens a sub-menu, so equal ids say nothing
            // about what lies below, and the sub-menus must be compared themselves.
            HMENU subA = GetSubMenu(a, k), subB = GetSubMenu(b, k);
            EXPECT_EQ(subA == nullptr, subB == nullptr) << at << "." << k;
            if (subA && subB) same(subA, subB, at + "." + std::to_string(k));
        }
    };
    for (int i = 0; i < n; ++i) same(GetSubMenu(en, i), GetSubMenu(tw, i), std::to_string(i));
    // First items the menu state picks its fillers by.
    struct Popup {
        // The rows {5, 460, 21} and {6, 464, 9} agree with kTextIds and kParaIds above in first id
        // and length, which ties those hand-made popups to the real menu.
        int index, first, count;
    } popups[] = {{3, 403, 17}, {4, 501, 12}, {5, 460, 21}, {6, 464, 9},
                  {7, 522, 13}, {8, 631, 17}, {9, 601, 19}, {10, 608, 8}};
    for (const Popup& p : popups) {
        HMENU m = GetSubMenu(en, p.index);
        EXPECT_EQ(static_cast<UINT>(p.first), GetMenuItemID(m, 0)) << p.index;
        EXPECT_EQ(p.count, GetMenuItemCount(m)) << p.index;
    }
    DestroyMenu(en);
    DestroyMenu(tw);
}

TEST(FrameMenuLanguage, SwitchingLoadsTheMenuAndKeepsTheChoice)
{
    // The process id makes the settings key this run's own, so neither stored settings nor a test
    // running at the same time is touched.
    const std::string title = "Frame test " + std::to_string(GetCurrentProcessId());
    cfgSetKeyNames("Quillvane Pro", title.c_str());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "qzedit";
    RegisterClassA(&wc);
    HWND w = CreateWindowA("qzedit", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(1, mwSetMenuLanguage(w, 1920));
    HMENU taiwan = GetMenu(w);
    ASSERT_NE(nullptr, taiwan);
    // cfgGetStr is given no size, so the buffer must have the full length the settings code
    // allows.
    char text[kCfgMaxText];
    cfgGetStr("MenuLanguage", text);
    EXPECT_STREQ("QZ_TAIWAN", text);
    EXPECT_EQ(2, cfgGetInt("MenuLanguage_id"));
    EXPECT_EQ(2, mwGetMenuLangId());
    // Languages without a menu change nothing.
    for (int id : {1921, 1923, 1924}) {
        // A refused switch must leave the window's menu, the stored name and the stored id
        // together as they were, so that the next start does not ask for a menu that could not be
        // loaded.
        EXPECT_EQ(0, mwSetMenuLanguage(w, id)) << id;
        EXPECT_EQ(taiwan, GetMenu(w));
        cfgGetStr("MenuLanguage", text);
        EXPECT_STREQ("QZ_TAIWAN", text);
        EXPECT_EQ(2, cfgGetInt("MenuLanguage_id"));
    }
    EXPECT_EQ(1, mwSetMenuLanguage(w, 1922));
    // A different handle shows that the window really got another menu, not just that the setting
    // was rewritten.
    EXPECT_NE(taiwan, GetMenu(w));
    cfgGetStr("MenuLanguage", text);
    EXPECT_STREQ("qzedit", text);
    EXPECT_EQ(1, mwGetMenuLangId());
    DestroyWindow(w);
    char key[300];
    // Removes the key made for this run. The path has to be complete first, as the delete works on
    // whatever key it names.
    if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
}
