// The modeless "Search Database" dialog: what opening and opening again put
// in it, its status line, what "Search Now" hands to the search or refuses,
// the check boxes remembered, "Browse...", and its place kept in the setting
// "searchdlg_rect" and pulled back onto the work area.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/fldlg.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtdatabase/dbsdlg.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// One call that reached the search runner. The path and text are copied into strings, so a test
// can read them after the search has returned, whatever the caller did with its buffers.
struct SearchCall {
    HWND owner;
    std::string path, text;
    bool matchCase, allWords;
};
std::vector<SearchCall> g_calls;
// The hit count fakeSearch reports back to the dialog. A test sets it before it searches, and zero
// takes the path for nothing found, which puts the focus back on the words.
int g_hits = 0;

// Takes the place of the real search through dbsSetSearchRunner. It opens no file and only appends
// to g_calls, so the order of the entries is the order of the searches.
int fakeSearch(HWND owner, const char* path, const char* text, bool matchCase, bool allWords)
{
    g_calls.push_back({owner, path, text, matchCase, allWords});
    return g_hits;
}

std::string g_browsed;
// Answers the file dialog as if the user had picked g_browsed and pressed OK. The copy is bounded
// by the caller's nMaxFile, and a longer path would be cut.
BOOL answerBrowse(bool, OPENFILENAMEA* ofn)
{
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", g_browsed.c_str());
    return TRUE;
}

// Reads a control of the dialog. The buffer starts empty, so an id without a control gives an
// empty string, and text beyond 599 characters is cut.
std::string itemText(HWND dlg, int id)
{
    char text[600] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// Gives each test a directory with an existing database file, an owner window, recorded message
// boxes and the fake search. The dialog is modeless and found through dbsrhGetDialog, so one left
// open by a test would still be there for the next; TearDown destroys it.
struct DbsDlg : testing::Test {
    RdbDir dir;
    MsgRecorder rec;
    HWND owner = nullptr;
    DbsSearchFn previous = nullptr;
    std::string db;
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time apart.
        msgInit(nullptr, ("DbsTest" + std::to_string(GetCurrentProcessId())).c_str());
        previous = dbsSetSearchRunner(fakeSearch);
        // The globals outlive the fixture object, so calls and hits of an earlier test have to be
        // dropped here.
        g_calls.clear();
        g_hits = 0;
        owner = newHost();
        db = dir + "people.xdb";
        // An empty file is enough, since the dialog asks only that the path exists and fakeSearch
        // never reads it. Share mode 0 locks others out until the handle is closed.
        HANDLE h = CreateFileA(db.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
    }
    void TearDown() override
    {
        // Tests may have closed the dialog themselves, in which case there is no handle to
        // destroy. The dialog goes before its owner.
        if (HWND dlg = dbsrhGetDialog()) DestroyWindow(dlg);
        if (IsWindow(owner)) DestroyWindow(owner);
        dbsSetSearchRunner(previous);
        char key[MAX_PATH];
        // The settings key is removed while the name given to msgInit in SetUp still holds, before
        // the call below resets it.
        if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
        msgInit(nullptr, nullptr);
    }
    // Presses "Search Now". SendMessageA returns after the dialog has handled the command, so the
    // results can be checked at once without a message loop.
    void search(HWND dlg) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
};
}  // namespace

TEST_F(DbsDlg, OpensOnThePathWithTheWordsOfTheLastSearchGone)
{
    EXPECT_EQ(nullptr, dbsrhGetDialog());
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(dlg, dbsrhGetDialog());
    char caption[64] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ("Search Database", caption);
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_EQ(db, itemText(dlg, kDbsPath));
    EXPECT_EQ("", itemText(dlg, kDbsText));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, kDbsCase));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, kDbsAllWords));
    EXPECT_EQ(GetDlgItem(dlg, kDbsText), GetFocus());
    EXPECT_EQ("Check to do -AND- search, uncheck to do -OR- Search", itemText(dlg, kDbsAllWords));
    EXPECT_EQ("&Search Now", itemText(dlg, IDOK));
    EXPECT_EQ("Close", itemText(dlg, IDCANCEL));
    EXPECT_EQ("Browse...", itemText(dlg, kDbsBrowse));
    // The edits take no more than their buffers hold.
    EXPECT_EQ(kDbsPathMax - 1, SendDlgItemMessageA(dlg, kDbsPath, EM_GETLIMITTEXT, 0, 0));
    // One less than the buffer size leaves room for the terminating null.
    EXPECT_EQ(kDbsTextMax - 1, SendDlgItemMessageA(dlg, kDbsText, EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(DbsDlg, OpeningAgainKeepsTheWindowAndTakesTheNewPath)
{
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    ASSERT_NE(nullptr, dlg);
    SetDlgItemTextA(dlg, kDbsText, "harbour");
    dbsSetStatus("old news");
    EXPECT_EQ("old news", itemText(dlg, kDbsStatus));
    const std::string other = dir + "other.xdb";
    EXPECT_EQ(dlg, dbsOpenSearchDlg(owner, other.c_str()));
    EXPECT_EQ(other, itemText(dlg, kDbsPath));
    EXPECT_EQ("harbour", itemText(dlg, kDbsText));
    EXPECT_EQ("", itemText(dlg, kDbsStatus));
    // No path leaves the one shown and the focus on the path.
    EXPECT_EQ(dlg, dbsOpenSearchDlg(owner, ""));
    EXPECT_EQ(other, itemText(dlg, kDbsPath));
    EXPECT_EQ(GetDlgItem(dlg, kDbsPath), GetFocus());
    // Without a path at the start the edit stays empty.
    DestroyWindow(dlg);
    EXPECT_EQ(nullptr, dbsrhGetDialog());
    dlg = dbsOpenSearchDlg(owner, nullptr);
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ("", itemText(dlg, kDbsPath));
    EXPECT_EQ(GetDlgItem(dlg, kDbsPath), GetFocus());
}

TEST_F(DbsDlg, StatusLineShowsTextUntilAnEditChanges)
{
    dbsSetStatus("nobody sees this");   // closed: nothing happens
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    const char* found =
        "Found 3 records, displayed in the DataView window.\r\nYou can double-click the record number to import the record.";
    // Setting the text of either edit must empty the status line. The first pass has emptied it
    // already, so each pass puts the text in again before its own edit changes.
    for (int edit : {kDbsText, kDbsPath}) {
        dbsSetStatus(found);
        EXPECT_EQ(found, itemText(dlg, kDbsStatus));
        SetDlgItemTextA(dlg, edit, "changed");
        EXPECT_EQ("", itemText(dlg, kDbsStatus)) << edit;
    }
}

TEST_F(DbsDlg, InputIsReadOnlyWhileOpen)
{
    // Everything starts non-empty or true, so the checks below prove that a failed read clears all
    // four outputs and doesn't just leave them alone.
    char path[kDbsPathMax] = "x", text[kDbsTextMax] = "y";
    bool matchCase = true, allWords = true;
    EXPECT_FALSE(dbsGetInput(path, text, &matchCase, &allWords));
    EXPECT_STREQ("", path);
    EXPECT_STREQ("", text);
    EXPECT_FALSE(matchCase);
    EXPECT_FALSE(allWords);
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    // Spaces at both ends are trimmed and the one between the words stays, giving "red car".
    SetDlgItemTextA(dlg, kDbsText, "  red car ");
    CheckDlgButton(dlg, kDbsCase, BST_CHECKED);
    CheckDlgButton(dlg, kDbsAllWords, BST_UNCHECKED);
    ASSERT_TRUE(dbsGetInput(path, text, &matchCase, &allWords));
    EXPECT_EQ(db, path);
    EXPECT_STREQ("red car", text);
    EXPECT_TRUE(matchCase);
    EXPECT_FALSE(allWords);
}

TEST_F(DbsDlg, SearchNowRefusesWhatCannotBeSearched)
{
    struct Case {
        std::string path, text;
        const char* box;
    };
    // The cases fix the order of the checks: an empty path is refused first, then a file that
    // doesn't exist, then text that is empty or only spaces. That is why missing.xdb without any
    // words gets the message about the database and not the one about the text.
    const Case cases[] = {
        {"", "harbour", "Please select a database and enter text to search, or click Cancel to cancel."},
        {db, "", "Please select a database and enter text to search, or click Cancel to cancel."},
        {db, "   ", "Please select a database and enter text to search, or click Cancel to cancel."},
        {"", "", "Please select a database and enter text to search, or click Cancel to cancel."},
        {dir + "missing.xdb", "harbour", "Could not find the specified database"},
        {dir + "missing.xdb", "", "Could not find the specified database"},
    };
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    for (const Case& c : cases) {
        rec.clear();
        SetDlgItemTextA(dlg, kDbsPath, c.path.c_str());
        SetDlgItemTextA(dlg, kDbsText, c.text.c_str());
        search(dlg);
        ASSERT_EQ(1u, rec.count()) << c.path << "|" << c.text;
        EXPECT_EQ(c.box, rec.last().text);
        EXPECT_EQ(dlg, rec.last().owner);
    }
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(dlg, dbsrhGetDialog());
}

TEST_F(DbsDlg, SearchNowHandsPathTextAndFlagsToTheSearchAndRemembersThem)
{
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    SetDlgItemTextA(dlg, kDbsText, "harbour");
    g_hits = 2;
    search(dlg);
    CheckDlgButton(dlg, kDbsCase, BST_CHECKED);
    CheckDlgButton(dlg, kDbsAllWords, BST_UNCHECKED);
    SetDlgItemTextA(dlg, kDbsText, "Quay side");
    g_hits = 0;
    // The focus is moved off the words first, so finding it there afterwards shows that the search
    // without hits put it back.
    SetFocus(GetDlgItem(dlg, kDbsCase));
    search(dlg);
    ASSERT_EQ(2u, g_calls.size());
    EXPECT_EQ(db, g_calls[0].path);
    EXPECT_EQ("harbour", g_calls[0].text);
    EXPECT_FALSE(g_calls[0].matchCase);
    EXPECT_TRUE(g_calls[0].allWords);
    EXPECT_EQ("Quay side", g_calls[1].text);
    EXPECT_TRUE(g_calls[1].matchCase);
    EXPECT_FALSE(g_calls[1].allWords);
    // Nothing found: the focus is back on the words.
    EXPECT_EQ(GetDlgItem(dlg, kDbsText), GetFocus());
    EXPECT_EQ(0u, rec.count());
    // The flags of the last search outlive the dialog.
    DestroyWindow(dlg);
    dlg = dbsOpenSearchDlg(owner, db.c_str());
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, kDbsCase));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, kDbsAllWords));
    // Put back for the other tests of this process.
    CheckDlgButton(dlg, kDbsCase, BST_UNCHECKED);
    CheckDlgButton(dlg, kDbsAllWords, BST_CHECKED);
    SetDlgItemTextA(dlg, kDbsText, "x");
    // The flags are remembered by a search, so setting the boxes isn't enough. The "x" is needed
    // because empty text would be refused before the flags are handed on.
    search(dlg);
}

TEST_F(DbsDlg, BrowsePutsTheChosenDatabaseInThePath)
{
    FlDialogRunFn before = flSetDialogRunner(answerBrowse);
    g_browsed = dir + "chosen.xdb";
    // Opened without a path, so the one found at the end can only come from the file dialog.
    HWND dlg = dbsOpenSearchDlg(owner, "");
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kDbsBrowse, BN_CLICKED), 0);
    flSetDialogRunner(before);
    EXPECT_EQ(g_browsed, itemText(dlg, kDbsPath));
}

TEST_F(DbsDlg, ClosingKeepsThePlaceAndItComesBackOnTheWorkArea)
{
    RECT area;
    wndGetWorkArea(&area);
    HWND dlg = dbsOpenSearchDlg(owner, db.c_str());
    RECT r;
    GetWindowRect(dlg, &r);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    // First time: centred on the work area.
    EXPECT_NEAR((area.left + area.right - w) / 2, r.left, 1);
    // The tolerance of 1 covers the rounding of an odd difference: 1920 wide with a dialog of 401
    // leaves 1519, and half of that is 759 or 760.
    EXPECT_NEAR((area.top + area.bottom - h) / 2, r.top, 1);
    SetWindowPos(dlg, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(nullptr, dbsrhGetDialog());
    EXPECT_FALSE(IsWindow(dlg));
    char saved[kCfgMaxText] = "";
    cfgGetStr("searchdlg_rect", saved);
    // The setting holds left, top, right and bottom, not width and height. A dialog of 400 by 200
    // at 30, 40 is kept as "30, 40, 430, 240".
    EXPECT_EQ("30, 40, " + std::to_string(30 + w) + ", " + std::to_string(40 + h), std::string(saved));
    dlg = dbsOpenSearchDlg(owner, db.c_str());
    GetWindowRect(dlg, &r);
    EXPECT_EQ(30, r.left);
    EXPECT_EQ(40, r.top);
    DestroyWindow(dlg);
    // Kept on a larger screen: pulled back 10 pixels inside the work area.
    const std::string away = "5000, 4000, " + std::to_string(5000 + w) + ", " + std::to_string(4000 + h);
    // Written while no dialog is open, so closing one can't replace it before the next opening
    // reads it.
    cfgSetStr("searchdlg_rect", away.c_str());
    dlg = dbsOpenSearchDlg(owner, db.c_str());
    GetWindowRect(dlg, &r);
    // The size is kept and only the corner moves: with a work area ending at 1920 and a width of
    // 400, the left edge lands on 1510.
    EXPECT_EQ(area.right - 10 - w, r.left);
    EXPECT_EQ(area.bottom - 10 - h, r.top);
}
