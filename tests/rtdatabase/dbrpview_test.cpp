// A DataView after the database tools: the file recovered from the view's
// Repair Database and opened from there ("Open the DB now?") is on the
// screen when the view's command returns, and a commit into the database a
// view shows makes that view reload.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "foundation/fldlg.h"
#include "rtdatabase/dbrepair.h"
#include "rtdatabase/dbucommit.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvcart.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
std::vector<std::string> g_targets;
BOOL answerSave(bool save, OPENFILENAMEA* ofn)
{
    if (!save || g_targets.empty()) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_targets.front().c_str(), static_cast<int>(ofn->nMaxFile));
    g_targets.erase(g_targets.begin());
    return TRUE;
}

class SaveAnswers {
public:
    explicit SaveAnswers(std::vector<std::string> targets) : before_(flSetDialogRunner(answerSave))
    {
        g_targets = std::move(targets);
    }
    ~SaveAnswers() { flSetDialogRunner(before_); }
private:
    FlDialogRunFn before_;
};

void closeViews()
{
    for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Dark pixels of the name and number cells of each row as the screen shows
// the view now (nothing is painted for the look).
struct RowInk {
    int number;
    int name;
};
std::vector<RowInk> inkOfRows(HWND v, int rows)
{
    std::vector<RECT> numbers, names;
    {
        DvRef d(v);
        const RECT c = dvClientRect(v);
        const RECT n = dvNameHeaderRect(d.get(), c);
        for (int row = 0; row < rows; ++row) {
            const int top = c.top + d->headerHeight + row * d->rowHeight;
            numbers.push_back({c.left + 2, top + 2, c.left + d->numberWidth - 2, top + d->rowHeight - 2});
            names.push_back({n.left + 2, top + 2, n.right - 2, top + d->rowHeight - 2});
        }
    }
    HDC dc = GetDC(v);
    auto ink = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                n += GetRValue(p) + GetGValue(p) + GetBValue(p) < 240;
            }
        return n;
    };
    std::vector<RowInk> out;
    for (int row = 0; row < rows; ++row) out.push_back({ink(numbers[static_cast<size_t>(row)]), ink(names[static_cast<size_t>(row)])});
    ReleaseDC(v, dc);
    return out;
}

std::string listed(HWND v)
{
    char names[256] = "";
    dvListedNames(v, names, sizeof names);
    return names;
}

// Runs only the commands posted to the view (its paint requests stay
// queued), so what is on the screen then is what the commands drew.
void runPostedCommands(HWND v)
{
    MSG m;
    while (PeekMessageA(&m, v, WM_COMMAND, WM_COMMAND, PM_REMOVE)) DispatchMessageA(&m);
}
}  // namespace

TEST(DbrpView, TheRecoveredFileOpenedFromTheRepairIsDrawnBeforeTheCommandReturns)
{
    OrderDb db({{"a", "Harbour", "3", "x"}, {"b", "Mill", "4", ""}, {"c", "Quay", "5", "y"}});
    // The damaged copy: the last entry points past the end.
    Bytes f = fileBytes(db.path);
    const std::string damaged = db.dir + "damaged.xdb", target = db.dir + "saved.xdb";
    put32(f, OrderDb::entryAt(f, 2) + 32, static_cast<int32_t>(f.size()) + 100);
    putFile(damaged, f);
    // The view shows one record before.
    db.remove("b");
    db.remove("c");
    HWND v = dvShowDb(db.host, db.view, db.path.c_str());
    ASSERT_NE(nullptr, v);
    SetWindowPos(v, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    InvalidateRect(v, nullptr, TRUE);
    UpdateWindow(v);
    ASSERT_EQ("a\n", listed(v));
    const std::vector<RowInk> before = inkOfRows(v, 4);
    EXPECT_GT(before[0].number, 0);
    EXPECT_GT(before[0].name, 0);
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(0, before[static_cast<size_t>(row)].number) << row;
        EXPECT_EQ(0, before[static_cast<size_t>(row)].name) << row;
    }

    SaveAnswers save({target});
    MsgRecorder boxes;
    boxes.answer(IDOK);   // close the shown database first
    boxes.answer(IDOK);   // recover now
    boxes.answer(IDOK);   // open it now
    DialogDriver drv({DlgStep().set(kDbrpPath, damaged).run([](HWND d) { dbrpCheckFile(d); }).press(0),
                      DlgStep().selectText(101, "Customer").press(IDOK)});
    SendMessageA(v, WM_COMMAND, 3127, 0);   // Tools > Repair Database
    ASSERT_EQ(3u, boxes.count());
    EXPECT_EQ("To use the Repair DB function, you must close the current DB.  Close it now?",
              boxes.boxes()[0].text);
    EXPECT_EQ("3 records recovered.\r\nOpen the DB now?", boxes.last().text);
    runPostedCommands(v);
    EXPECT_EQ("DataView - " + target, [&] {
        char t[400] = "";
        GetWindowTextA(v, t, sizeof t);
        return std::string(t);
    }());
    EXPECT_EQ("Harbour\nMill\nQuay\n", listed(v));
    // Painted already: nothing is left to paint and the three rows show
    // their numbers and names; a fourth row stays blank.
    EXPECT_FALSE(GetUpdateRect(v, nullptr, FALSE));
    const std::vector<RowInk> after = inkOfRows(v, 4);
    for (int row = 0; row < 3; ++row) {
        EXPECT_GT(after[static_cast<size_t>(row)].number, 0) << row;
        EXPECT_GT(after[static_cast<size_t>(row)].name, 0) << row;
    }
    EXPECT_GT(after[0].name, before[0].name);   // "Harbour" where "a" was
    EXPECT_EQ(0, after[3].number);
    EXPECT_EQ(0, after[3].name);
    closeViews();
}

TEST(DbrpView, ACommitMakesTheViewOfItsDatabaseReload)
{
    struct Case {
        const char* key;
        int32_t changed;
        const char* stamps;   // the view's time stamps of a, b after the commit
    };
    const Case cases[] = {
        {"Mill", 1, "old new"},
        {"Nobody", 0, "old old"},
    };
    for (const Case& c : cases) {
        OrderDb db({{"a", "Harbour", "10", "x"}, {"b", "Mill", "4", ""}});
        HWND v = dvShowDb(db.host, db.view, db.path.c_str());
        ASSERT_NE(nullptr, v);
        auto stamps = [&] {
            std::string s;
            DvRef d(v);
            GmLock<uint8_t> h(d->dir);
            const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
            for (int i = 0; i < 2; ++i) s += std::string(i ? " " : "") + (e[i].stored == 1800000000 ? "new" : "old");
            return s;
        };
        ASSERT_EQ("old old", stamps()) << c.key;
        const OlbClockFn before = olbSetClock([]() -> int32_t { return 1800000000; });
        DbuChange change = {gmFromStr(c.key), valNewDouble(nullptr, 3)};
        const int32_t n = dbuCommit(db.view, db.path.c_str(), 2, "Customer", "Qty", &change, 1);
        olbSetClock(before);
        gmFree(change.key);
        gmFree(change.value);
        EXPECT_EQ(c.changed, n) << c.key;
        runPostedCommands(v);
        EXPECT_EQ(c.stamps, stamps()) << c.key;
        EXPECT_EQ("a\nb\n", listed(v)) << c.key;
        closeViews();
    }
}
