// Data output windows, the "Data" window, in-place combo boxes and the
// command edit, and the modeless Find window, as real windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "foundation/dw.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/finddlg.h"
#include "foundation/res.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// The log shared by the owner's window procedure and the tests: command id first, then lParam.
// newOwner() empties it, so each test counts from zero.
std::vector<std::pair<UINT, LPARAM>>& commands()
{
    static std::vector<std::pair<UINT, LPARAM>> log;
    return log;
}
LRESULT CALLBACK ownerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Commands only: an edit's own notifications (EN_CHANGE ...) carry a code.
    if (msg == WM_COMMAND && HIWORD(wp) == 0) commands().push_back({LOWORD(wp), lp});
    return DefWindowProcA(w, msg, wp, lp);
}
// Registers the class on the first call only, as Windows refuses a second registration of the same
// name. The window is not shown, and the test that asked for it destroys it.
HWND newOwner()
{
    static bool done = false;
    if (!done) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ownerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "dwtest_owner";
        RegisterClassA(&wc);
        done = true;
    }
    commands().clear();
    return CreateWindowExA(0, "dwtest_owner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}
// Handles what is waiting in the queue and returns without waiting for more. Tests call it before
// checking effects that may arrive as posted messages.
void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}
// Returns at most 255 characters, which is enough for the short texts used here.
std::string editText(HWND dw)
{
    char buf[256] = "";
    GetWindowTextA(GetDlgItem(dw, kDwEditId), buf, sizeof buf);
    return buf;
}

// Must hold the real hooks before failingWrite is installed, because that function forwards to
// them.
FlOsHooks g_realHooks;
// Puts half of the data on disk and then reports failure, so the caller is left with a partial
// file to clear up. For 11 bytes, 5 are written; for 1 byte, none.
BOOL WINAPI failingWrite(HANDLE h, LPCVOID p, DWORD n, LPDWORD put, LPOVERLAPPED o)
{
    DWORD half = n / 2;
    DWORD done = 0;
    if (half) g_realHooks.writeFile(h, p, half, &done, o);
    if (put) *put = done;
    return FALSE;
}
}  // namespace

TEST(DataWindow, OpenedOnceUntilClosed)
{
    HWND owner = newOwner();
    HWND a = dwOpen(owner, nullptr);
    ASSERT_TRUE(a);
    // A second open returns the window already there instead of making another.
    EXPECT_EQ(dwOpen(owner, nullptr), a);
    char cls[32];
    GetClassNameA(a, cls, sizeof cls);
    EXPECT_STREQ(cls, "vx_Data");
    char title[32];
    GetWindowTextA(a, title, sizeof title);
    EXPECT_STREQ(title, "Data");
    // These calls take no handle: they act on the window the module remembers. Setting replaces
    // the text, tracing adds to its end.
    dwSetText("first");
    dwSetText("second");
    EXPECT_EQ(editText(a), "second");
    dwTrace(" more");
    EXPECT_EQ(editText(a), "second more");
    dwClose();
    EXPECT_FALSE(IsWindow(a));
    dwTrace("nowhere");   // nothing, no window
    HWND b = dwOpen(owner, nullptr);
    ASSERT_TRUE(b);
    EXPECT_TRUE(IsWindow(b));
    // The user closing it: the module forgets it, and its close command 0
    // sends nothing.
    DestroyWindow(b);
    EXPECT_EQ(dwGetDataWindow(), nullptr);
    EXPECT_TRUE(commands().empty());
    HWND c = dwOpen(owner, nullptr);
    EXPECT_TRUE(c);
    dwClose();
    DestroyWindow(owner);
}

TEST(DataWindow, DefaultPlaceAndCloseCommand)
{
    RECT area = {0, 0, 1024, 740}, r;
    dwDefaultRect(&area, &r);
    // In an area 1024 wide the window is 624 wide with 200 free on either side, and it takes the
    // lowest 140 of the 740 rows.
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.right, 824);
    EXPECT_EQ(r.top, 600);
    EXPECT_EQ(r.bottom, 740);
    HWND owner = newOwner();
    RECT place = {10, 20, 310, 220};
    // 4711 is the command the owner should receive when this window is destroyed.
    HWND w = dwCreate(owner, "Report", &place, 4711, nullptr, false, true);
    ASSERT_TRUE(w);
    RECT got;
    GetWindowRect(w, &got);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.bottom, 220);
    HWND edit = GetDlgItem(w, kDwEditId);
    ASSERT_TRUE(edit);
    LONG style = GetWindowLongA(edit, GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_FALSE(style & WS_HSCROLL);   // wrapped
    EXPECT_TRUE(dwAppendText(w, "ab"));
    EXPECT_FALSE(dwAppendText(nullptr, "ab"));
    // Sent, not posted, so the text is gone when the call returns. An empty window then answers
    // with a null handle, not with an empty block.
    SendMessageA(w, WM_COMMAND, kDwClearCmd, 0);
    EXPECT_EQ(dwGetText(w), nullptr);
    DestroyWindow(w);
    // Exactly one command: neither the creation nor the clearing may have reached the owner as
    // one.
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].first, 4711u);
    EXPECT_EQ(commands()[0].second, 0);
    // The counterpart of the wrapped window above: without wrapping, long lines need the
    // horizontal scroll bar.
    HWND nowrap = dwCreateNoWrap(owner, "x", &place, 0, nullptr, false);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(nowrap, kDwEditId), GWL_STYLE) & WS_HSCROLL);
    DestroyWindow(nowrap);
    DestroyWindow(owner);
}

namespace {
std::string g_savePath;
// Takes the place of the Save dialog: it fills in the name and answers as if the user had pressed
// OK. The path must fit the buffer behind lpstrFile.
BOOL answerSave(bool, OPENFILENAMEA* ofn)
{
    strcpy(ofn->lpstrFile, g_savePath.c_str());
    return TRUE;
}
}  // namespace

TEST(DataWindow, SaveWritesTheTextExactly)
{
    LeakCheck leaks;
    FlTestDir dir;
    HWND owner = newOwner();
    RECT place = {0, 0, 300, 200};
    HWND w = dwCreateShown(owner, "x", &place, 0, nullptr);
    dwSetTextOf(w, "ab\r\n");
    g_savePath = dir.path("out.txt");
    FlDialogRunFn old = flSetDialogRunner(answerSave);
    // The result 1 does not prove that a file was written: the empty window further down gives 1
    // as well.
    EXPECT_EQ(dwSaveAs(w), 1);
    EXPECT_EQ(FlTestDir::read(g_savePath), "ab\r\n");

    // A write that fails: code 6, the old file whole, no partial file.
    MsgRecorder rec;
    g_realHooks = flGetOsHooks();
    // The copy keeps the other real hooks and replaces the write alone, so creating and closing
    // files still work.
    FlOsHooks h = g_realHooks;
    h.writeFile = failingWrite;
    flSetOsHooks(&h);
    // Of the 11 bytes, 5 reach the disk before the failure. The old text can survive only if they
    // went somewhere other than the target file.
    EXPECT_EQ(dwWriteFile(g_savePath.c_str(), "longer text", 11), kFlErrWrite);
    flSetOsHooks(&g_realHooks);
    EXPECT_EQ(FlTestDir::read(g_savePath), "ab\r\n");
    EXPECT_FALSE(FlTestDir::exists(g_savePath + ".~sv"));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_NE(rec.last().text.find("Error writing file"), std::string::npos);

    // An empty window saves nothing and asks nothing.
    dwSetTextOf(w, "");
    g_savePath = dir.path("none.txt");
    EXPECT_EQ(dwSaveAs(w), 1);
    EXPECT_FALSE(FlTestDir::exists(g_savePath));
    // The dialog runner is global, so the old one is put back for the tests that follow.
    flSetDialogRunner(old);
    DestroyWindow(w);
    DestroyWindow(owner);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(InPlace, ComboEndsOnlyOnItsEndingNotifications)
{
    LeakCheck leaks;
    HWND owner = newOwner();
    RECT r = {10, 10, 150, 200};
    // The separator after "blue" ends the last item and adds no empty fourth one, hence the count
    // of 3.
    GmHandle list = gmFromStr("red|green|blue|");
    HWND c = cbCreateInplace(owner, &r, nullptr, 0, 77, false, true, list, '|', "zzz", -1);
    ASSERT_TRUE(c);
    EXPECT_EQ(SendMessageA(c, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR);   // no item begins with zzz
    // A mere change of selection is not an ending notification, so the combo has to survive it.
    EXPECT_EQ(cbInplaceNotify(MAKEWPARAM(77, CBN_SELCHANGE), c), nullptr);
    pump();
    EXPECT_TRUE(IsWindow(c));
    // An ending notification with nothing selected: there is no text to return, but the combo
    // still goes away.
    EXPECT_EQ(cbInplaceNotify(MAKEWPARAM(77, CBN_SELENDOK), c), nullptr);
    pump();
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(cbInplaceNotify(MAKEWPARAM(77, CBN_SELENDOK), c), nullptr);   // gone

    HWND d = cbCreateInplace(owner, &r, nullptr, 0, 78, true, false, list, '|', "gr", -1);
    // With -1 as the index, the text picks the first item that begins with it, here "green".
    EXPECT_EQ(SendMessageA(d, CB_GETCURSEL, 0, 0), 1);   // sorted: blue, green, red
    // CB_SETCURSEL sends no notification to the parent, so the test passes on the ending one
    // itself.
    SendMessageA(d, CB_SETCURSEL, 2, 0);
    // The chosen text is a new block owned by the caller. The lock below has its own braces so
    // that it is released before gmFree.
    GmHandle chosen = cbInplaceNotify(MAKEWPARAM(78, CBN_SELENDOK), d);
    ASSERT_TRUE(chosen);
    {
        GmLock<char> p(chosen);
        EXPECT_STREQ(p.get(), "red");
    }
    gmFree(chosen);
    pump();
    EXPECT_FALSE(IsWindow(d));
    // With an empty text the index decides, so item 2 is selected from the start.
    HWND e = cbCreateInplace(owner, &r, nullptr, 0, 79, false, false, list, '|', "", 2);
    EXPECT_EQ(SendMessageA(e, CB_GETCURSEL, 0, 0), 2);
    DestroyWindow(e);
    // The combos only read the list. It served all three and still belongs to the test.
    gmFree(list);
    DestroyWindow(owner);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(InPlace, CommandEditEnterAndEscape)
{
    HWND owner = newOwner();
    RECT r = {0, 0, 200, 24};
    HWND e = inEditCreate(owner, &r, 60, 4321, nullptr);
    ASSERT_TRUE(e);
    // One command edit at a time: the second call returns the first edit, and its command 1 is
    // ignored, as the 4321 below shows.
    EXPECT_EQ(inEditCreate(owner, &r, 61, 1, nullptr), e);
    SetWindowTextA(e, "go");
    // Escape sends two commands, first the edit's own with its handle in lParam, then 918, and the
    // text ends up empty. Enter, further down, sends the first one alone.
    SendMessageA(e, WM_CHAR, 27, 0);
    ASSERT_EQ(commands().size(), 2u);
    EXPECT_EQ(commands()[0].first, 4321u);
    EXPECT_EQ(commands()[0].second, reinterpret_cast<LPARAM>(e));
    EXPECT_EQ(commands()[1].first, 918u);
    // Starts as "x", so the empty string compared below must have come from the window.
    char buf[16] = "x";
    GetWindowTextA(e, buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    commands().clear();
    SetWindowTextA(e, "run");
    SendMessageA(e, WM_CHAR, 13, 0);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].first, 4321u);
    inEditDestroy();
    EXPECT_FALSE(IsWindow(e));
    DestroyWindow(owner);
}

TEST(InPlace, DialogFontAndSizeRect)
{
    fntInitDlgFont(nullptr, 0);
    HFONT f = fntGetDlgFont();
    EXPECT_TRUE(f);
    RECT r = {10, 20, 0, 0};
    // Only right and bottom are to be filled in, from the left and top given. Their exact values
    // depend on the font, so the test asks just that they lie beyond the corner.
    cbSizeRect(&r, 10, 3);
    EXPECT_GT(r.right, 10);
    EXPECT_GT(r.bottom, 20);
    fntFreeDlgFont();
    EXPECT_EQ(fntGetDlgFont(), nullptr);
}

TEST(FindWindow, ReopensWithTheLastTextAndCase)
{
    HWND owner = newOwner();
    HWND w = findOpenModeless(owner, 233);
    ASSERT_TRUE(w);
    EXPECT_EQ(findOpenModeless(owner, 233), w);
    // Find Next stays disabled until Find First has been used.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(w, 110)));
    SetDlgItemTextA(w, 100, "Smith");
    CheckDlgButton(w, 102, BST_CHECKED);
    SendMessageA(w, WM_COMMAND, 111, 0);   // Find First
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(w, 110)));
    SendMessageA(w, WM_COMMAND, 110, 0);   // Find Next
    ASSERT_EQ(commands().size(), 2u);
    // The three commands surround the 233 given at opening: Find First sends 232, Find Next 233
    // and closing 234.
    EXPECT_EQ(commands()[0].first, 232u);
    EXPECT_EQ(commands()[1].first, 233u);
    GmHandle t = findDlgGetText();
    ASSERT_TRUE(t);
    // The text is handed out as a block that the caller frees.
    gmFree(t);
    EXPECT_TRUE(findDlgGetCase());
    SendMessageA(w, WM_COMMAND, IDCANCEL, 0);   // Close
    EXPECT_FALSE(IsWindow(w));
    pump();
    EXPECT_EQ(commands().back().first, 234u);
    HWND again = findOpenModeless(owner, 233);
    ASSERT_TRUE(again);
    char buf[32];
    GetDlgItemTextA(again, 100, buf, sizeof buf);
    EXPECT_STREQ(buf, "Smith");
    EXPECT_EQ(IsDlgButtonChecked(again, 102), BST_CHECKED);
    // Closes the open window and also drops the remembered text, so the next window starts empty.
    // Closing by the button, as above, keeps it.
    findFreeDlgState();
    EXPECT_FALSE(IsWindow(again));
    HWND fresh = findOpenModeless(owner, 233);
    GetDlgItemTextA(fresh, 100, buf, sizeof buf);
    EXPECT_STREQ(buf, "");
    findFreeDlgState();
    DestroyWindow(owner);
}

TEST(FindWindow, ModalFindAnswersTextCaseAndMode)
{
    LeakCheck leaks;
    GmHandle text = gmFromStr("old");
    int32_t caseFlag = 0;
    int16_t mode = 0;
    // The driver must exist before findDialog is called: that call returns only when the dialog
    // has ended, and the driver plays the step meanwhile.
    DialogDriver d({DlgStep().set(100, "Acme").check(102).select(108, 1).press(107)});
    EXPECT_TRUE(findDialog(nullptr, &text, &caseFlag, &mode));
    EXPECT_EQ(d.seen(0).before.caption, "Find");
    EXPECT_EQ(d.seen(0).before.items(108), (std::vector<std::string>{"All", "Find Next"}));
    {
        GmLock<char> p(text);
        EXPECT_STREQ(p.get(), "Acme");
    }
    EXPECT_EQ(caseFlag, 1);
    // The mode is the list index plus one: "Find Next" is item 1 and gives 2. The mode 0 below is
    // shown as item 0, and OK turns it into 1.
    EXPECT_EQ(mode, 2);
    // A mode of 0 shows as "All"; Cancel changes nothing.
    mode = 0;
    DialogDriver d2({DlgStep().set(100, "").press(IDCANCEL)});
    EXPECT_FALSE(findDialog(nullptr, &text, &caseFlag, &mode));
    EXPECT_EQ(d2.seen(0).before.at(108).selected, std::vector<int>{0});
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(text);
    // An empty text comes back as none.
    DialogDriver d3({DlgStep().set(100, "").press(IDOK)});
    EXPECT_TRUE(findDialog(nullptr, &text, &caseFlag, &mode));
    // findDialog must also have freed the block it replaced, or the leak check below would count
    // it.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(Resources, StringsAsBlocks)
{
    LeakCheck leaks;
    GmHandle h = resLoadString(nullptr, 9001);
    ASSERT_TRUE(h);
    {
        GmLock<char> p(h);
        EXPECT_STREQ(p.get(), "Hello from the table");
    }
    gmFree(h);
    // An id without a string gives a null handle, not an empty block.
    EXPECT_EQ(resLoadString(nullptr, 9999), nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}
