// Page selection, page combos of other forms, forms opened at a page and
// the popup page window, driven as real windows.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "model/pfile.h"
#include "model/pgsel.h"
#include "model/pgwin.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Each title ends with the byte 0x1b. The literals are split because a hex escape takes in all hex
// digits that follow, so "\x1b2" would be read as one number.
const char kList[] = "1. Cover\x1b" "2. Details\x1b" "3. Notes\x1b";

// Copies the first n page indexes out of the block. A block that cannot be locked gives an empty
// vector, so a comparison fails instead of reading through null.
std::vector<int32_t> selOf(GmHandle h, int16_t n)
{
    std::vector<int32_t> v;
    GmLock<int32_t> p(h);
    for (int i = 0; p && i < n; ++i) v.push_back(p.get()[i]);
    return v;
}

GmHandle selBlock(std::vector<int32_t> v)
{
    return gmFromBytes(v.data(), static_cast<int32_t>(v.size() * 4));
}

// Writes the three-page form to the scratch directory and frees it, so the tests read the pages
// from disk. frmSetPassword returns the handle to use from then on.
std::string savedForm(const ScratchDir& dir, const char* password = nullptr)
{
    std::string path = dir.file("three.qz");
    GmHandle form = richForm();
    if (password) form = frmSetPassword(form, password);
    EXPECT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
    frmFree(form);
    return path;
}

// Records the WM_COMMAND ids it is sent.
std::vector<WPARAM> g_commands;
LRESULT CALLBACK notifyProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) g_commands.push_back(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

HWND notifyWindow()
{
    // The class is registered once per process, since a second registration under the same name
    // would fail.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = notifyProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "pgwin_test_notify";
        atom = RegisterClassA(&wc);
    }
    return CreateWindowA("pgwin_test_notify", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

// Handles what is waiting and returns when the queue is empty. Paint messages reach a window only
// through such a loop, so tests that depend on a paint must call it.
void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}
}  // namespace

TEST(SelPages, DeleteTitleAndSelection)
{
    GmHandle sel = selBlock({2});
    int16_t count = 1;
    // The choice replaces the initial one: page 2 was selected on entry, 0 and 2 are chosen, and
    // count rises from 1 to 2. Indexes start at 0, while the titles count from 1.
    DialogDriver d({DlgStep().multiSelect(102, {0, 2}).press(IDOK)});
    EXPECT_EQ(frmSelPagesDlg(nullptr, "Select Pages To Delete", kList, &sel, &count), sel);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Select Pages To Delete");
    EXPECT_EQ(s.text(IDOK), "Delete");
    EXPECT_EQ(s.items(102), (std::vector<std::string>{"1. Cover", "2. Details", "3. Notes"}));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(selOf(sel, count), (std::vector<int32_t>{0, 2}));
    gmFree(sel);
}

// Cancel leaves both count and block as they were, even the indexes that match no page. OK with
// nothing selected sets only count to 0, so callers must go by count and not by what the block
// still holds.
TEST(SelPages, InitialSelectionNothingChosenAndCancel)
{
    GmHandle sel = selBlock({1, 7, -1});
    int16_t count = 3;
    DialogDriver d({DlgStep().press(IDCANCEL)});
    frmSelPagesDlg(nullptr, nullptr, kList, &sel, &count);
    EXPECT_EQ(d.seen(0).before.caption, "Select Pages");
    EXPECT_EQ(d.seen(0).before.text(IDOK), "OK");
    EXPECT_EQ(d.seen(0).before.at(102).selected, (std::vector<int>{1}));   // 7 and -1 ignored
    EXPECT_EQ(count, 3);
    EXPECT_EQ(selOf(sel, 3), (std::vector<int32_t>{1, 7, -1}));

    // Page 1 is selected again when the dialog opens; command 110 clears it, so OK finds no
    // selection.
    DialogDriver none({DlgStep().run([](HWND dlg) { SendMessageA(dlg, WM_COMMAND, 110, 0); }).press(IDOK)});
    frmSelPagesDlg(nullptr, "Print", kList, &sel, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(selOf(sel, 3), (std::vector<int32_t>{1, 7, -1}));   // the block is left
    EXPECT_EQ(frmSelPagesDlg(nullptr, "Print", nullptr, &sel, &count), nullptr);
    gmFree(sel);
}

TEST(SelPages, DoubleClickClosesAsOk)
{
    // Starting from a null handle, the dialog has to create the block itself, and the test then
    // owns it.
    GmHandle sel = nullptr;
    int16_t count = 0;
    DialogDriver d({DlgStep().multiSelect(102, {1}).command(102, LBN_DBLCLK).press(0)});
    frmSelPagesDlg(nullptr, nullptr, kList, &sel, &count);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(count, 1);
    EXPECT_EQ(selOf(sel, 1), (std::vector<int32_t>{1}));
    gmFree(sel);
}

TEST(PageCombos, NumbersAndTitlesOfAnotherForm)
{
    ScratchDir dir;
    std::string path = savedForm(dir);
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 80, parent,
                               reinterpret_cast<HMENU>(300), nullptr, nullptr);
    ASSERT_TRUE(combo);
    // A leftover item shows that filling empties the combo first; otherwise the list would start
    // with "old".
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
    EXPECT_TRUE(qzfFillPageNumCombo(parent, 300, path.c_str()));
    std::vector<std::string> items;
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
        char buf[64];
        SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
        items.push_back(buf);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(qzfFillPageCombo(parent, 300, path.c_str()));
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    MsgRecorder boxes;
    // A form that cannot be read still clears the combo, so no page numbers of the previous form
    // stay on offer. MsgRecorder takes any message box meanwhile.
    EXPECT_FALSE(qzfFillPageNumCombo(parent, 300, dir.file("none.qz").c_str()));
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    DestroyWindow(parent);
}

// A wrong password leaves both handles null, so there is nothing to free. The right one is
// accepted regardless of case, and page index 1 is the second page, "Details".
TEST(OpenAtPage, PasswordDecides)
{
    ScratchDir dir;
    savedForm(dir, "Opensesame");
    LeakCheck leaks;
    GmHandle form = nullptr, page = nullptr;
    EXPECT_EQ(frmOpenAtPage(nullptr, dir.path().c_str(), "three.qz", 0, "wrong", &form, &page), 0);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(frmOpenAtPage(nullptr, (dir.path() + "\\").c_str(), "three.qz", 1, "OPENSESAME", &form, &page), 1);
    ASSERT_TRUE(form);
    ASSERT_TRUE(page);
    char title[64];
    pgGetTitleBuf(page, title, 63);
    EXPECT_STREQ(title, "Details");
    // The page belongs to the form: freeing the form alone brings the leak count back to zero.
    frmFree(form);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(PopupPage, ClosesOnAClickAndOnItsTimer)
{
    ScratchDir dir;
    savedForm(dir);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // Removes a registration left by an earlier test, so that the result of pgwRegisterClass does
    // not depend on the test order.
    UnregisterClassA(kPgwClass, inst);
    ASSERT_TRUE(pgwRegisterClass(inst));
    HWND notify = notifyWindow();
    // Module blocks of drawing and reading are made once.
    if (HWND warm = pgwOpen(nullptr, inst, dir.path().c_str(), "three.qz", nullptr, 0, 30000, 5)) {
        pump();
        DestroyWindow(warm);
    }
    // The first round closes the window by a click, the second by its timer. Both must destroy it,
    // send the notification exactly once and release every block.
    for (int byTimer = 0; byTimer < 2; ++byTimer) {
        LeakCheck leaks;
        g_commands.clear();
        HWND w = pgwOpen(nullptr, inst, dir.path().c_str(), "three.qz", nullptr, 0, 30000, 5);
        ASSERT_TRUE(w);
        char cls[32];
        GetClassNameA(w, cls, sizeof cls);
        EXPECT_STREQ(cls, "qz_pgwin");
        EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_TRUE(pgwGetPage(w));
        pgwSetNotify(w, notify, 4321);
        // The first paint starts the timer, so without this the timer id checked below would not
        // be set yet.
        pump();
        {
            // The window keeps the handle of its record in its extra bytes at offset 4.
            GmLock<PopupPageRec> r(reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, 4)));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->length, 42);
            EXPECT_EQ(r->type, 1022);
            EXPECT_EQ(r->value, 5);
            EXPECT_EQ(r->timerId, 333);   // started by the first paint
        }
        // The timer message is sent by hand, so the test does not wait for the real one.
        if (byTimer) SendMessageA(w, WM_TIMER, 333, 0);
        else SendMessageA(w, WM_LBUTTONDOWN, 0, 0);
        EXPECT_FALSE(IsWindow(w));
        pump();
        EXPECT_EQ(g_commands, (std::vector<WPARAM>{4321}));
        EXPECT_EQ(leaks.delta(), 0);
    }
    DestroyWindow(notify);
}

TEST(PopupPage, RefusedWindow)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    UnregisterClassA(kPgwClass, inst);
    MsgRecorder boxes;
    LeakCheck leaks;
    RECT r = {0, 0, 50, 50};
    // With the class unregistered the window cannot be created. The new form is passed straight in
    // and the test keeps no handle, so a leak count of zero means that pgwCreate frees it on
    // failure too.
    EXPECT_EQ(pgwCreate(nullptr, inst, &r, "", WS_POPUP, frmNew(), nullptr, 0, 100), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Can not create page window");
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(PageWinHelpers, LinesAndPoints)
{
    char first[32], rest[32], out[64];
    strSplitFirstLine("top\nnext\nlast", first, rest);
    EXPECT_STREQ(first, "top");
    EXPECT_STREQ(rest, "next\nlast");
    // Without a line break the whole text is the first line, and rest becomes an empty string
    // instead of keeping "next\nlast".
    strSplitFirstLine("single", first, rest);
    EXPECT_STREQ(first, "single");
    EXPECT_STREQ(rest, "");
    strJoinLines(out, "a", "b");
    EXPECT_STREQ(out, "a\nb");
    // The limit itself counts as far: a distance of 3 with limit 3 gives 1. Steps of 2 and -2 stay
    // near, so the signs are ignored and the two axes are not added up to 4.
    EXPECT_EQ(ptFarApart(POINT{0, 0}, POINT{3, 0}, 3), 1);
    EXPECT_EQ(ptFarApart(POINT{0, 0}, POINT{2, -2}, 3), 0);
    EXPECT_EQ(ptFarApart(POINT{5, 5}, POINT{5, 9}, 4), 1);
}
