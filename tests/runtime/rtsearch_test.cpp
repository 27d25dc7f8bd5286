// The record search of the order form's page window: the search commands
// (the dialog on the form's database, a search by the dialog's words or by
// an argument, the silent entries), what a search reports and where, the
// DataView window listing the hits in hit order, and its double click
// bringing a record into the form after the save question.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <string>
#include <vector>
#include "fillin/ibnumber.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvinst.h"
#include "store/olb.h"
#include "runtime/rmwsearch.h"
#include "runtime/rwsforms.h"
#include "store/olb.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "tests/runtime/rttest_help.h"

namespace {
const char kFoundTwo[] =
    "Found 2 records, displayed in the DataView window.\r\nYou can double-click the record number to import the record.";
const char kFoundOne[] =
    "Found 1 records, displayed in the DataView window.\r\nYou can double-click the record number to import the record.";
const char kNone[] = "Did not find any records matching the criteria.";

BOOL CALLBACK collectDataView(HWND w, LPARAM lp)
{
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpA(cls, "kz_dataview") == 0) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

// This thread's DataView windows.
std::vector<HWND> dataViews()
{
    std::vector<HWND> all;
    EnumThreadWindows(GetCurrentThreadId(), collectDataView, reinterpret_cast<LPARAM>(&all));
    return all;
}

// The record names of the view's rows, in display order.
std::vector<std::string> rows(HWND dv)
{
    std::vector<std::string> names;
    int32_t n = 0;
    GmHandle order = dvGetRowOrder(dv, &n);
    GmLock<int32_t> r(order);
    for (int32_t i = 0; r && i < n; ++i) {
        char name[32] = "";
        olbGetEntryName(dvGetLibHdr(dv), r.get()[i], name);
        names.push_back(name);
    }
    return names;
}

std::string searchItemText(HWND dlg, int id)
{
    char text[600] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

struct RtSearch : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    HWND page = nullptr;
    std::string path, db;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        const std::string own = std::string(dir) + "rtsearch_" + testing::UnitTest::GetInstance()->current_test_info()->name();
        path = own + ".qz";
        db = own + ".xdb";
        ASSERT_TRUE(CopyFileA(orderSample().c_str(), path.c_str(), FALSE));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        ASSERT_NE(doc, nullptr);
        page = docGetView(doc);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(1, rcdCreateFormDb(page, db.c_str()));
        // Slot order: First, Second, Third.
        ASSERT_EQ(1, store("First", "Harbour", "blue boat"));
        ASSERT_EQ(1, store("Second", "Quay", "red car"));
        ASSERT_EQ(1, store("Third", "harbour master", "red"));
    }
    void TearDown() override
    {
        if (HWND dlg = dbsrhGetDialog()) DestroyWindow(dlg);
        for (HWND dv : dataViews()) DestroyWindow(dv);
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        DeleteFileA(db.c_str());
        appSetRuntime(0);
        envSetFlags(0);
    }
    int store(const char* name, const char* customer, const char* notes)
    {
        GmHandle id = rcdFormIdOf(page);
        GmHandle img = rcdEmptyImage(id);
        img = rcdSetNamedText(img, id, "Customer", customer);
        img = rcdSetNamedText(img, id, "Notes", notes);
        GmHandle lib = rcdDescWithPath(page, db.c_str());
        const int ok = img ? rcdDbAppend(page, lib, img, name) : 0;
        olbFreeLib(lib);
        gmFree(img);
        gmFree(id);
        return ok;
    }
    LRESULT send(int id, LPARAM lp = 0) { return SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), lp); }
    std::string customer()
    {
        char out[64] = "";
        ibGetTextByRef(page, "Customer", out, sizeof out);
        return out;
    }
};
}  // namespace

TEST_F(RtSearch, TheSilentEntriesDoNothing)
{
    MsgRecorder rec;
    for (int id : {9078, 9079, 9081}) {
        wsSetCmdResult(page, 77);
        EXPECT_EQ(0, send(id));
        EXPECT_EQ(1, wsGetCmdResult(page)) << id;
    }
    EXPECT_EQ(nullptr, dbsrhGetDialog());
    EXPECT_TRUE(dataViews().empty());
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtSearch, SearchCurrentDatabaseOpensTheDialogOnTheFormsDatabase)
{
    MsgRecorder rec;
    EXPECT_TRUE(rmwSearchOffered(page));
    send(9080);
    HWND dlg = dbsrhGetDialog();
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(1, wsGetCmdResult(page));
    EXPECT_EQ(db, searchItemText(dlg, kDbsPath));
    EXPECT_EQ(GetDlgItem(dlg, kDbsText), GetFocus());
    // Again: the same dialog.
    send(9080);
    EXPECT_EQ(dlg, dbsrhGetDialog());
    EXPECT_EQ(0u, rec.count());
    DeleteFileA(db.c_str());
    EXPECT_FALSE(rmwSearchOffered(page));
}

TEST_F(RtSearch, TheDialogsWordsSearchTheFormsDatabase)
{
    MsgRecorder rec;
    // Closed, or open without words: nothing to search.
    send(9087);
    send(9080);
    HWND dlg = dbsrhGetDialog();
    ASSERT_NE(nullptr, dlg);
    send(9087);
    ASSERT_EQ(2u, rec.count());
    for (const RecordedBox& b : rec.boxes()) EXPECT_EQ("Please enter text to search.", b.text);
    EXPECT_TRUE(dataViews().empty());
    rec.clear();
    // Words found in two records: the dialog's status line tells, the DataView lists them.
    SetDlgItemTextA(dlg, kDbsText, "HARBOUR");
    send(9087);
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(kFoundTwo, searchItemText(dlg, kDbsStatus));
    std::vector<HWND> dvs = dataViews();
    ASSERT_EQ(1u, dvs.size());
    EXPECT_EQ((std::vector<std::string>{"First", "Third"}), rows(dvs[0]));
    // Case-sensitive: only the one written that way.
    CheckDlgButton(dlg, kDbsCase, BST_CHECKED);
    SetDlgItemTextA(dlg, kDbsText, "harbour");
    send(9087);
    EXPECT_EQ(kFoundOne, searchItemText(dlg, kDbsStatus));
    // The same database: the same DataView, its rows the new hits.
    EXPECT_EQ(dvs, dataViews());
    EXPECT_EQ((std::vector<std::string>{"Third"}), rows(dvs[0]));
    // Nothing found: a box, the rows as they were.
    SetDlgItemTextA(dlg, kDbsText, "lighthouse");
    send(9087);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ(kNone, rec.last().text);
    EXPECT_EQ((std::vector<std::string>{"Third"}), rows(dvs[0]));
}

TEST_F(RtSearch, AnArgumentsWordsSearchWithItsOptions)
{
    MsgRecorder rec;
    struct Case {
        const char* text;
        int32_t options;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"red harbour", kRmwSearchAllWords, {"Third"}},
        {"red harbour", 0, {"First", "Second", "Third"}},
        {"Quay", kRmwSearchCase, {"Second"}},
        {"quay", kRmwSearchCase, {}},
        {"second", 0, {"Second"}},   // the record's name counts
        {"boat red", kRmwSearchAllWords, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rec.clear();
        for (HWND dv : dataViews()) DestroyWindow(dv);
        RmwSearchArg arg = {c.text, c.options};
        send(9088, reinterpret_cast<LPARAM>(&arg));
        ASSERT_EQ(1u, rec.count());
        if (c.hits.empty()) {
            EXPECT_EQ(kNone, rec.last().text);
            EXPECT_TRUE(dataViews().empty());
            continue;
        }
        // The dialog is closed: the count comes in a box.
        char found[200];
        snprintf(found, sizeof found,
                 "Found %d records, displayed in the DataView window.\r\nYou can double-click the record number to "
                 "import the record.",
                 static_cast<int>(c.hits.size()));
        EXPECT_EQ(found, rec.last().text);
        EXPECT_NE(0u, rec.last().type & MB_ICONINFORMATION);
        ASSERT_EQ(1u, dataViews().size());
        EXPECT_EQ(c.hits, rows(dataViews()[0]));
    }
    // Without its argument the command records no result.
    rec.clear();
    wsSetCmdResult(page, 77);
    send(9088);
    EXPECT_EQ(-1, wsGetCmdResult(page));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RtSearch, DataViewIsAPopupAtTheBottomRightListingRowsInHitOrder)
{
    HWND dv = dvShowDb(page, page, db.c_str());
    ASSERT_NE(nullptr, dv);
    char title[300] = "";
    GetWindowTextA(dv, title, sizeof title);
    EXPECT_EQ("DataView - " + db, std::string(title));
    EXPECT_NE(0, GetWindowLongA(dv, GWL_STYLE) & WS_POPUP);
    EXPECT_NE(0, GetWindowLongA(dv, GWL_STYLE) & WS_CAPTION);
    RECT r, area;
    GetWindowRect(dv, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(area.right - 500, r.left);
    EXPECT_EQ(area.bottom - 260, r.top);
    EXPECT_EQ(area.right, r.right);
    EXPECT_EQ(area.bottom, r.bottom);
    EXPECT_EQ(GetAncestor(page, GA_ROOT), GetWindow(dv, GW_OWNER));
    // Opened on its own: every record in slot order.
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third"}), rows(dv));
    // The same database again: the same window. Without a path the page
    // window's database (none attached here) makes another.
    EXPECT_EQ(dv, dvShowDb(page, page, db.c_str()));
    // Rows in the order of the list, slots it lacks skipped.
    const int32_t slots[] = {2, 0, 99, -1, 1};
    dvSetRows(dv, gmFromBytes(slots, sizeof slots), 5);
    EXPECT_EQ((std::vector<std::string>{"Third", "First", "Second"}), rows(dv));
    dvSetRows(dv, nullptr, 0);
    EXPECT_TRUE(rows(dv).empty());
    dvSetRows(nullptr, gmFromBytes(slots, sizeof slots), 5);   // freed, nothing shown
}

TEST_F(RtSearch, DoubleClickBringsTheRecordIntoTheFormAfterTheSaveQuestion)
{
    MsgRecorder rec;
    HWND dv = dvShowDb(page, page, db.c_str());
    const int32_t slots[] = {1, 2};
    dvSetRows(dv, gmFromBytes(slots, sizeof slots), 2);
    // A double click on a row's number hands the record over.
    auto doubleClick = [&](int row) {
        DvInstance* d = dvLock(dv);
        ASSERT_NE(nullptr, d);
        const int x = d->numberWidth / 2, y = d->headerHeight + row * d->rowHeight + d->rowHeight / 2;
        dvUnlock(dv);
        SendMessageA(dv, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        pump();
    };
    EXPECT_EQ("", customer());
    doubleClick(1);
    EXPECT_EQ("harbour master", customer());
    EXPECT_EQ(0u, rec.count());
    // A changed record is asked about first; Cancel keeps it.
    wsSetModified(page);
    rec.answer(IDCANCEL);
    doubleClick(0);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Save current record?", rec.last().text);
    EXPECT_EQ("harbour master", customer());
    rec.answer(IDNO);
    doubleClick(0);
    EXPECT_EQ(2u, rec.count());
    EXPECT_EQ("Quay", customer());
}
