// A DataView window whose database another writer changes while the view
// holds unsaved changes: the reload question and Save's own question in every
// order of answers, chosen from the window's menus; the other writer's record
// is never lost. The form window's Save Record As through a view that shows
// its database, and Repair's question to close the database first.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/ibvalue.h"
#include "rtdatabase/dbrepair.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/dvint.h"
#include "rtdatabase/dvops.h"
#include "rtdatabase/rcdstore.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/rtdatabase/rdbtest_pump.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
using Names = std::vector<std::string>;

const char kReloadAsked[] = "The database file was changed by another program:";
const char kSaveRefused[] = "The database file was changed by another program since this view loaded it.";
const char kSaveChanges[] = "Save changes?";
const char kCloseForRepair[] = "To use the Repair DB function, you must close the current DB.  Close it now?";

// Chooses the item of the window's menu bar the way the menu loop does: the
// popup is prepared (WM_INITMENUPOPUP), the item must be there and enabled,
// and its command goes to the window. False when it is missing or greyed.
bool choose(HWND w, const char* popupText, const char* itemText)
{
    HMENU bar = GetMenu(w);
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        char text[64] = "";
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        HMENU popup = GetSubMenu(bar, i);
        if (!popup || std::string(text) != popupText) continue;
        SendMessageA(w, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), i);
        for (int k = 0; k < GetMenuItemCount(popup); ++k) {
            GetMenuStringA(popup, static_cast<UINT>(k), text, sizeof text, MF_BYPOSITION);
            if (std::string(text) != itemText) continue;
            const UINT id = GetMenuItemID(popup, k);
            if (GetMenuState(popup, static_cast<UINT>(k), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) return false;
            SendMessageA(w, WM_COMMAND, id, 0);
            return true;
        }
    }
    return false;
}

Names reloadRowNames(HWND v)
{
    Names out;
    int32_t n = 0;
    dvGetRowOrder(v, &n);
    for (int32_t i = 0; i < n; ++i) {
        char name[32] = "";
        dvRowName(v, i, name);
        out.push_back(name);
    }
    return out;
}

Names reloadNamesInFile(const std::string& path)
{
    Names out;
    int code = 0;
    OlbBlock hdr(olbReadHdrFile(nullptr, path.c_str(), &code));
    const int32_t n = olbHdrSlots(hdr.get());
    for (int32_t i = 0; i < n; ++i) {
        char name[32] = "";
        if (olbGetEntryName(hdr.get(), i, name) && name[0]) out.push_back(name);
    }
    return out;
}

// The file's modification time moved on by seconds, as a write by another
// program a little later leaves it.
void ageBy(const std::string& path, int seconds)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    FILETIME t;
    GetFileTime(h, nullptr, nullptr, &t);
    ULARGE_INTEGER u;
    u.LowPart = t.dwLowDateTime;
    u.HighPart = t.dwHighDateTime;
    u.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ull;
    t.dwLowDateTime = u.LowPart;
    t.dwHighDateTime = u.HighPart;
    SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
}

bool startsWith(const std::string& s, const char* lead) { return s.compare(0, strlen(lead), lead) == 0; }

class DvReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = new OrderDb({{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "Zed", "5", "n3"}});
    }
    void TearDown() override
    {
        for (int16_t i = dvListCount(); i > 0; --i) {
            HWND v = dvListAt(static_cast<int16_t>(i - 1));
            dvClearModified(v);
            DestroyWindow(v);
        }
        pumpAll();
        delete db;
    }
    // The view with "Second" deleted and not saved; then another writer
    // stores "Fourth" into the file.
    HWND viewWithAnotherWritersRecord()
    {
        HWND v = dvShowDb(db->host, db->view, db->path.c_str());
        EXPECT_NE(nullptr, v);
        dvSelectRow(v, 1);
        EXPECT_TRUE(choose(v, "&Edit", "&Delete Record"));
        EXPECT_TRUE(dvIsModified(v));
        GmHandle img = rcdEmptyImage(db->formId);
        img = rcdSetNamedText(img, db->formId, "Customer", "Other writer");
        EXPECT_EQ(1, rcdDbAppend(db->view, db->lib, img, "Fourth"));
        gmFree(img);
        ageBy(db->path, 10);
        return v;
    }
    // The texts of the boxes shown, each cut to the lead it is known by.
    static Names asked(const MsgRecorder& boxes)
    {
        Names out;
        for (const RecordedBox& b : boxes.boxes()) {
            for (const char* lead : {kReloadAsked, kSaveRefused, kSaveChanges, kCloseForRepair})
                if (startsWith(b.text, lead)) out.push_back(lead);
        }
        return out;
    }
    DbHooks hooks;
    OrderDb* db = nullptr;
};
}  // namespace

TEST_F(DvReload, TheOtherWritersRecordSurvivesEveryOrderOfAnswers)
{
    const Names all = {"First", "Second", "Third", "Fourth"};
    struct Case {
        const char* what;
        bool paintFirst;              // the view sees the change before Save is chosen
        std::vector<int> answers;     // in the order the boxes come
        Names boxes;
        Names rows;                   // what the view shows afterwards
        bool modified;
    } cases[] = {
        {"reload No, then Save: Save refuses, No", true, {IDNO, IDNO}, {kReloadAsked, kSaveRefused},
         {"First", "Third"}, true},
        {"reload No, then Save: Save refuses, Yes reloads", true, {IDNO, IDYES}, {kReloadAsked, kSaveRefused},
         all, false},
        {"reload Yes, then Save", true, {IDYES}, {kReloadAsked}, all, false},
        {"Save first: reload No, Save refuses, No", false, {IDNO, IDNO}, {kReloadAsked, kSaveRefused},
         {"First", "Third"}, true},
        {"Save first: reload Yes", false, {IDYES}, {kReloadAsked}, all, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MsgRecorder boxes;
        for (int a : c.answers) boxes.answer(a);
        HWND v = viewWithAnotherWritersRecord();
        if (c.paintFirst) {
            EXPECT_TRUE(choose(v, "&Tools", "&Redraw"));
            EXPECT_TRUE(choose(v, "&Tools", "&Redraw"));   // asked once for this change of the file
        }
        EXPECT_TRUE(choose(v, "&File", "&Save"));
        pumpAll();
        EXPECT_EQ(c.boxes, asked(boxes));
        EXPECT_EQ(all, reloadNamesInFile(db->path));
        EXPECT_EQ(c.rows, reloadRowNames(v));
        EXPECT_EQ(c.modified, dvIsModified(v));
        dvClearModified(v);
        DestroyWindow(v);
        pumpAll();
        // Back to the three records for the next order.
        delete db;
        db = new OrderDb({{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "Zed", "5", "n3"}});
    }
}

TEST_F(DvReload, ClosingOverTheOtherWritersChangeKeepsTheViewWhenSaveIsRefused)
{
    MsgRecorder boxes;
    boxes.answer(IDNO);    // the reload question
    boxes.answer(IDYES);   // Save changes?
    boxes.answer(IDNO);    // Save refuses: reload first? No
    HWND v = viewWithAnotherWritersRecord();
    EXPECT_TRUE(choose(v, "&File", "&Close"));
    pumpAll();
    EXPECT_EQ((Names{kReloadAsked, kSaveChanges, kSaveRefused}), asked(boxes));
    EXPECT_EQ((Names{"First", "Second", "Third", "Fourth"}), reloadNamesInFile(db->path));
    // The close was not done: the view still holds its changes.
    EXPECT_NE(nullptr, dvGetLibHdr(v));
    EXPECT_TRUE(dvIsModified(v));
    EXPECT_EQ((Names{"First", "Third"}), reloadRowNames(v));
}

TEST_F(DvReload, SaveRecordAsGoesThroughTheViewThatShowsTheDatabase)
{
    ASSERT_EQ(1, rcdAttachDb(db->view, db->path.c_str()));
    HWND v = dvShowDb(db->host, db->view, db->path.c_str());
    ASSERT_NE(nullptr, v);
    dvSelectRow(v, 1);
    ASSERT_TRUE(choose(v, "&Edit", "&Delete Record"));
    ibSetValueTextAt(db->view, 0, "Quay", 5);
    MsgRecorder boxes;
    boxes.answer(IDYES);   // Save changes? first
    int nested = -1;
    char name[32] = "";
    {
        DialogDriver d({DlgStep()
                            .run([&](HWND) {
                                // A second hand-over while this one runs stores nothing.
                                GmHandle img = rcdEmptyImage(db->formId);
                                nested = dvSaveRecord(v, img, "Nested");
                                gmFree(img);
                            })
                            .set(105, "Fifth")
                            .press(IDOK)});
        EXPECT_EQ(1, rcdSaveImageAs(db->view, name));
        EXPECT_EQ("Save Record As", d.seen(0).before.caption);
    }
    EXPECT_EQ(0, nested);
    EXPECT_STREQ("Fifth", name);
    EXPECT_EQ((Names{kSaveChanges}), asked(boxes));
    EXPECT_EQ((Names{"First", "Third", "Fifth"}), reloadNamesInFile(db->path));
    EXPECT_EQ((Names{"First", "Third", "Fifth"}), reloadRowNames(v));
    EXPECT_FALSE(dvIsModified(v));
    EXPECT_FALSE(dvGetBusy(v));
}

TEST_F(DvReload, RepairAsksToCloseTheDatabaseFirst)
{
    HWND v = dvShowDb(db->host, db->view, db->path.c_str());
    ASSERT_NE(nullptr, v);
    {
        // Cancel: the database stays and no repair dialog opens.
        MsgRecorder boxes;
        boxes.answer(IDCANCEL);
        DialogDriver none({DlgStep().press(IDCANCEL)});
        EXPECT_TRUE(choose(v, "&Tools", "Repair Database"));
        EXPECT_EQ((Names{kCloseForRepair}), asked(boxes));
        EXPECT_NE(nullptr, dvGetLibHdr(v));
        EXPECT_EQ(0u, none.stepsRun());
    }
    {
        // OK closes it, then the repair dialog.
        MsgRecorder boxes;
        boxes.answer(IDOK);
        std::string caption;
        DialogDriver d({DlgStep().run([&](HWND dlg) {
                            char t[64] = "";
                            GetWindowTextA(dlg, t, sizeof t);
                            caption = t;
                        }).press(IDCANCEL)});
        EXPECT_TRUE(choose(v, "&Tools", "Repair Database"));
        EXPECT_EQ((Names{kCloseForRepair}), asked(boxes));
        EXPECT_EQ(nullptr, dvGetLibHdr(v));
        EXPECT_EQ(1u, d.stepsRun());
        EXPECT_FALSE(caption.empty());
    }
    {
        // With nothing shown there is nothing to close: the dialog at once.
        MsgRecorder boxes;
        DialogDriver d({DlgStep().press(IDCANCEL)});
        EXPECT_TRUE(choose(v, "&Tools", "Repair Database"));
        EXPECT_EQ(0u, boxes.count());
        EXPECT_EQ(1u, d.stepsRun());
    }
}
