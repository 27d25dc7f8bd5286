// Narrowing a DataView over a real database: chosen columns, search hits as
// rows, "All", the Display commands with their dialogs, and the query view
// with its saving and leaving.
#include <gtest/gtest.h>
#include <commctrl.h>
#include <prsht.h>
#include <algorithm>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/dtdlg.h"
#include "foundation/flfile.h"
#include "formlogic/fdb.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvint.h"
#include "foundation/dlgmulti.h"
#include "rtdatabase/dvnarrow.h"
#include "rtdatabase/qview.h"
#include "rtdatabase/srhsheet.h"
#include "rtdatabase/srhtextdlg.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/rtdatabase/rdbtest_pump.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
using Strs = std::vector<std::string>;
const int kNarrowNext = 0x3024, kNarrowFinish = 0x3025;

// Customer holds "Harbour" in two spellings and once inside "Harbour Lane", which separates
// whole-value matches from text searches. Qty runs from 3 to 7, one value for each record, so a
// range picks out known rows.
std::vector<Row> fiveNarrowRows()
{
    return {{"First", "Harbour", "3", "n1"},
            {"Second", "Alder", "4", "n2"},
            {"Third", "harbour", "5", "n3"},
            {"Fourth", "Zed", "6", "n4"},
            {"Fifth", "Harbour Lane", "7", "n5"}};
}

std::string titleOf(HWND w)
{
    char t[400] = "";
    GetWindowTextA(w, t, sizeof t);
    return t;
}

// Reads the names from the file's header and not through a view, so what was written is checked
// independently. Slots without an entry or with an empty name are left out.
Strs namesInFile(const std::string& path)
{
    Strs out;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    const int32_t slots = olbHdrSlots(hdr);
    for (int32_t i = 0; i < slots; ++i) {
        char name[32] = "";
        if (olbGetEntryName(hdr, i, name) && name[0]) out.push_back(name);
    }
    gmFree(hdr);
    return out;
}

// The save dialog's answer in tests.
std::string gSaveTarget;
std::string gSaveStart;
// Stands in for the user in the save dialog. The offered name is noted before the buffer is
// overwritten, since both use lpstrFile; TRUE acts as a press on Save.
BOOL answerNarrowSave(bool, OPENFILENAMEA* ofn)
{
    gSaveStart = ofn->lpstrFile;
    snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", gSaveTarget.c_str());
    return TRUE;
}

// Five records under one open view. Tests send the view its menu commands and read back columns
// and rows; boxes collects the messages of the whole test.
class Narrow : public ::testing::Test {
protected:
    void SetUp() override { view = dvShowDb(db.host, db.view, db.path.c_str()); }
    void TearDown() override
    {
        flSetDialogRunner(nullptr);
        // Counts down so the remaining indexes stay valid while views close, including further
        // ones a test has opened.
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
        pumpAll();
    }
    Strs columns(HWND v)
    {
        Strs out;
        // The reference and the lock last until the function returns, because the loop reads the
        // column block directly.
        DvRef d(v);
        GmLock<DvColumn> c(d->columns);
        for (int32_t i = 0; i < d->columnCount; ++i) {
            char name[32];
            dvColumnName(d->columns ? dvGetFormId(v) : nullptr, &c.get()[i], name);
            out.push_back(name);
        }
        return out;
    }
    // For checks in which the set of rows matters and their order in the view does not.
    Strs sortedRows(HWND v)
    {
        Strs r = rows(v);
        std::sort(r.begin(), r.end());
        return r;
    }
    Strs rows(HWND v)
    {
        Strs out;
        int32_t n = 0;
        dvGetRowOrder(v, &n);
        for (int32_t i = 0; i < n; ++i) {
            char name[32] = "";
            dvRowName(v, i, name);
            out.push_back(name);
        }
        return out;
    }
    DbHooks hooks;
    OrderDb db{fiveNarrowRows()};
    HWND view = nullptr;
    MsgRecorder boxes;
};

TEST_F(Narrow, KnownNamesBecomeTheColumnsInListOrder)
{
    ASSERT_TRUE(dvIsUnfiltered(view));
    // The empty item and "Nope" are skipped, "qty" matches regardless of case and is shown in the
    // form's spelling, and the columns follow the list: Note comes before Qty although the form
    // has them the other way round.
    EXPECT_TRUE(dvSetColumns(view, "Note,,Nope,qty", ','));
    EXPECT_EQ((Strs{"Note", "Qty"}), columns(view));
    EXPECT_EQ(kDvFieldSubset, dvGetFlags(view) & (kDvFieldSubset | kDvRowSubset));
    EXPECT_FALSE(dvIsUnfiltered(view));
    // No known name changes nothing.
    EXPECT_FALSE(dvSetColumns(view, "Nope,Other", ','));
    // A null list is refused like one without a known name, and the earlier columns stay.
    EXPECT_FALSE(dvSetColumns(view, nullptr, ','));
    EXPECT_EQ((Strs{"Note", "Qty"}), columns(view));
}

TEST_F(Narrow, AllRestoresEveryFieldAndRecord)
{
    // The result tells whether there was anything to restore: false on a fresh view, true after
    // narrowing, false again on the second call.
    EXPECT_FALSE(dvShowAll(view));
    dvSetColumns(view, "Qty", ',');
    // The whole value is compared without regard to case, so First and Third match while "Harbour
    // Lane" in Fifth does not.
    EXPECT_TRUE(dvSearchFieldValue(view, "Customer", "HARBOUR"));
    EXPECT_EQ((Strs{"First", "Third"}), rows(view));
    EXPECT_TRUE(dvShowAll(view));
    EXPECT_TRUE(dvIsUnfiltered(view));
    // The empty entry is a field without a name; it returns as a column here, although the Select
    // Fields dialog does not offer it.
    EXPECT_EQ((Strs{"Customer", "Qty", "Note", "Count", "", "Price"}), columns(view));
    EXPECT_EQ((Strs{"First", "Second", "Third", "Fourth", "Fifth"}), rows(view));
    EXPECT_FALSE(dvShowAll(view));
}

TEST_F(Narrow, TheFieldValueSearchIsSilentWithoutHits)
{
    EXPECT_FALSE(dvSearchFieldValue(view, "Customer", "Nobody"));
    // An unknown field behaves like a value without hits: false, no box, and the rows untouched.
    EXPECT_FALSE(dvSearchFieldValue(view, "Nope", "Harbour"));
    EXPECT_EQ(0u, boxes.count());
    EXPECT_TRUE(dvIsUnfiltered(view));
    EXPECT_EQ(5u, rows(view).size());
}

TEST_F(Narrow, SelectFieldsOffersTheNamedFieldsAndPreselectsTheSubset)
{
    DialogDriver first({DlgStep().multiSelect(kDlgMultiList, {0, 2}).press(IDOK)});
    // The command runs its dialog before SendMessage returns, so the driver must be set up first
    // and the columns can be read right afterwards.
    SendMessageA(view, WM_COMMAND, 3112, 0);
    EXPECT_FALSE(first.overran());
    EXPECT_EQ("Select Fields", first.seen(0).before.caption);
    // Five of the six fields are listed, because the unnamed one has nothing to show.
    EXPECT_EQ((Strs{"Customer", "Qty", "Note", "Count", "Price"}), first.seen(0).before.items(kDlgMultiList));
    EXPECT_EQ((Strs{"Customer", "Note"}), columns(view));
    DialogDriver second({dlgPress(IDCANCEL)});
    SendMessageA(view, WM_COMMAND, 3112, 0);
    // The dialog opens with the current subset marked, and Cancel keeps those columns.
    EXPECT_EQ((std::vector<int>{0, 2}), second.seen(0).before.at(kDlgMultiList).selected);
    EXPECT_EQ((Strs{"Customer", "Note"}), columns(view));
}

TEST_F(Narrow, QuickSearchCoversTheWholeDatabaseAndAdvancedNarrowsFurther)
{
    // A field-value search first: the quick search still sees every record.
    dvSearchFieldValue(view, "Customer", "Zed");
    // The empty text is refused with a box and the dialog stays open, so one command uses up both
    // answers.
    DialogDriver quick({dlgSetPress(kSrhTextEdit, "", IDOK), dlgSetPress(kSrhTextEdit, "harbour", IDOK)});
    SendMessageA(view, WM_COMMAND, 3115, 0);
    EXPECT_FALSE(quick.overran());
    EXPECT_EQ("Search", quick.seen(0).before.caption);
    EXPECT_EQ(0, quick.seen(0).before.at(kSrhTextCase).checked);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Please enter text to search or click Cancel.", boxes.last().text);
    // Fifth is found because this search looks for text inside values. All three rows were hidden
    // by the narrowing to "Zed", which shows that the quick search ignores the current rows.
    EXPECT_EQ((Strs{"First", "Third", "Fifth"}), rows(view));

    // Works within the rows on view: of First, Third and Fifth with Qty 3, 5 and 7, the range 4 to
    // 9 keeps the last two. Second and Fourth also lie in the range but were not shown, so they
    // stay out.
    DialogDriver advanced({DlgStep().run([](HWND s) {
                               CheckRadioButton(PropSheet_GetCurrentPageHwnd(s), kSrhKindName, kSrhKindField,
                                                kSrhKindField);
                           }).press(kNarrowNext),
                           DlgStep().run([](HWND s) {
                               SendDlgItemMessageA(PropSheet_GetCurrentPageHwnd(s), kSrhFieldList, LB_SELECTSTRING,
                                                   -1, reinterpret_cast<LPARAM>("Qty"));
                           }).press(kNarrowNext),
                           DlgStep().run([](HWND s) {
                               SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrhNumMin, "4");
                               SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrhNumMax, "9");
                           }).press(kNarrowFinish)});
    SendMessageA(view, WM_COMMAND, 3113, 0);
    EXPECT_FALSE(advanced.overran());
    EXPECT_EQ((Strs{"Fifth", "Third"}), sortedRows(view));   // in the stored sort order

    // A range that finds nothing says so and keeps the rows.
    DialogDriver none({DlgStep().press(kNarrowNext), DlgStep().press(kNarrowNext),
                       DlgStep().run([](HWND s) {
                           // The minimum lies above the maximum, so no value can fit.
                           SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrhNumMin, "9");
                           SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrhNumMax, "3");
                       }).press(kNarrowFinish)});
    SendMessageA(view, WM_COMMAND, 3113, 0);
    EXPECT_EQ("Did not find any records matching the criteria.", boxes.last().text);
    EXPECT_EQ((Strs{"Fifth", "Third"}), sortedRows(view));   // in the stored sort order

    SendMessageA(view, WM_COMMAND, 3111, 0);
    EXPECT_TRUE(dvIsUnfiltered(view));
    EXPECT_EQ(5u, rows(view).size());
}

TEST_F(Narrow, DataMatchSearchShowsItsHits)
{
    // Only Second has Qty 4.
    DialogDriver d({DlgStep().selectText(101, "Qty").set(111, "4").press(IDOK)});
    SendMessageA(view, WM_COMMAND, 3116, 0);
    EXPECT_FALSE(d.overran());
    EXPECT_EQ((Strs{"Second"}), rows(view));
    EXPECT_TRUE(dvGetFlags(view) & kDvRowSubset);
}

TEST_F(Narrow, HitsSavedAsAQueryOpenInOneQueryViewThatSavesAndLeaves)
{
    // Without narrowed rows there are no hits to save, and no query view is opened.
    EXPECT_EQ(nullptr, dvSaveHitsAsQuery(view));   // nothing narrowed yet
    dvSearchFieldValue(view, "Customer", "harbour");
    char probe[MAX_PATH];
    snprintf(probe, sizeof probe, "%s", (db.dir + "probe.xdb").c_str());
    EXPECT_TRUE(dvWriteRowsTo(view, probe));
    // The file written from the view holds only the rows on show, not all five.
    EXPECT_EQ((Strs{"First", "Third"}), namesInFile(probe));
    HWND qv = dvSaveHitsAsQuery(view);
    ASSERT_NE(nullptr, qv);
    EXPECT_TRUE(qvIsQueryView(qv));
    EXPECT_FALSE(qvIsQueryView(view));
    char path[MAX_PATH] = "";
    ASSERT_TRUE(dvGetDbPath(qv, path));
    EXPECT_EQ(0, titleOf(qv).find("Query View - "));
    EXPECT_EQ((Strs{"First", "Third"}), namesInFile(path));
    // A query view opens with neither the name column nor the time column.
    EXPECT_EQ(0, dvGetFlags(qv) & (kDvNameColumn | kDvTimeColumn));
    // A database that already has a query view gives that same window back; a path without a file
    // gives null.
    EXPECT_EQ(qv, qvOpen(nullptr, path));
    EXPECT_EQ(nullptr, qvOpen(nullptr, (db.dir + "none.xdb").c_str()));

    // Saving onto its own file is refused; another name gets a copy.
    flSetDialogRunner(answerNarrowSave);
    // The query view's own path: copying a file onto itself is refused with a box.
    gSaveTarget = path;
    SendMessageA(qv, WM_COMMAND, 3150, 0);
    EXPECT_EQ("", gSaveStart);   // a temporary file's name is not offered
    EXPECT_EQ("Please choose a different name to save.", boxes.last().text);
    gSaveTarget = db.dir + "hits.xdb";
    SendMessageA(qv, WM_COMMAND, 3150, 0);
    EXPECT_EQ("Results saved successfully", boxes.last().text);
    EXPECT_EQ((Strs{"First", "Third"}), namesInFile(gSaveTarget));

    // Exit deletes the view's own temporary database.
    SendMessageA(qv, WM_COMMAND, 3151, 0);
    // The messages left by Exit are handled first, because the checks expect both the window and
    // its file to be gone.
    pumpAll();
    EXPECT_FALSE(flExists(path));
    EXPECT_FALSE(IsWindow(qv));
    // The copy saved under a chosen name is independent of the temporary database and outlives it.
    EXPECT_TRUE(flExists(gSaveTarget.c_str()));
}

TEST_F(Narrow, AQueryViewOfANamedDatabaseNeverDeletesIt)
{
    const std::string named = db.dir + "kept.xdb";
    // The target comes first, then the source.
    ASSERT_TRUE(flCopy(named.c_str(), db.path.c_str()));
    HWND qv = qvOpen(nullptr, named.c_str());
    ASSERT_NE(nullptr, qv);
    SendMessageA(qv, WM_COMMAND, 3151, 0);
    pumpAll();
    EXPECT_TRUE(flExists(named.c_str()));
    // Exit has closed the first window, so this opens the file anew. The second closing goes
    // through DestroyWindow, so both ways of leaving are shown to keep a named file.
    HWND again = qvOpen(nullptr, named.c_str());
    ASSERT_NE(nullptr, again);
    DestroyWindow(again);
    EXPECT_TRUE(flExists(named.c_str()));
}

TEST_F(Narrow, SaveHitsIsEnabledOnlyWhileRowsAreNarrowed)
{
    HMENU bar = GetMenu(view);
    ASSERT_NE(nullptr, bar);
    HMENU display = nullptr;
    // The Display menu is found by its first command, 3111, and not by its position in the bar.
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        if (GetMenuItemID(GetSubMenu(bar, i), 0) == 3111) display = GetSubMenu(bar, i);
    ASSERT_NE(nullptr, display);
    // The view sets the item states in answer to this message, so it is sent before each look;
    // otherwise the state read would be that of the last opening.
    SendMessageA(view, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(display), 0);
    EXPECT_TRUE(GetMenuState(display, 3117, MF_BYCOMMAND) & MF_GRAYED);
    dvSearchFieldValue(view, "Customer", "Zed");
    SendMessageA(view, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(display), 0);
    EXPECT_FALSE(GetMenuState(display, 3117, MF_BYCOMMAND) & MF_GRAYED);
}
}  // namespace

namespace {
// The Advanced Search sheet answered with a search of Qty from 4 to 9.
std::vector<DlgStep> qtySearch()
{
    // Three pages in order: search by field, choose Qty, enter the range. A fresh list is built
    // for each call, since every search needs its own driver.
    return {DlgStep().run([](HWND s) {
                CheckRadioButton(PropSheet_GetCurrentPageHwnd(s), kSrhKindName, kSrhKindField, kSrhKindField);
            }).press(kNarrowNext),
            DlgStep().run([](HWND s) {
                SendDlgItemMessageA(PropSheet_GetCurrentPageHwnd(s), kSrhFieldList, LB_SELECTSTRING, -1,
                                    reinterpret_cast<LPARAM>("Qty"));
            }).press(kNarrowNext),
            DlgStep().run([](HWND s) {
                SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrhNumMin, "4");
                SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrhNumMax, "9");
            }).press(kNarrowFinish)};
}

// Writes the bytes over the file and gives it back its time, so the view
// does not reload it.
void overwriteKeepingTime(const std::string& path, const Bytes& bytes)
{
    FILETIME written = {};
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileTime(h, nullptr, nullptr, &written);
    // This handle shares reading only, so it must be closed before the file can be written.
    CloseHandle(h);
    putFile(path, bytes);
    // Writing moves the file time forward, so the saved time can only go back on afterwards.
    h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
}
}  // namespace

TEST_F(Narrow, AnAdvancedSearchThatCannotReadTheFileSaysSoAndNarrowsNothing)
{
    // Looks through all boxes from the given index on, because the message need not be the last
    // one or the only one.
    auto saidSince = [&](size_t from, const std::string& text) {
        for (size_t i = from; i < boxes.count(); ++i)
            if (boxes.boxes()[i].text == text) return true;
        return false;
    };
    const std::string failed = "Can not search the database:\r\n" + db.path;
    // The file moved away behind the view.
    const std::string away = db.path + ".away";
    ASSERT_TRUE(MoveFileA(db.path.c_str(), away.c_str()));
    {
        // The search is for a name that exists, so an unchanged view can only come from the file
        // not being readable.
        DialogDriver d({DlgStep().run([](HWND s) {
                            CheckRadioButton(PropSheet_GetCurrentPageHwnd(s), kSrhKindName, kSrhKindField,
                                             kSrhKindName);
                        }).press(kNarrowNext),
                        DlgStep().run([](HWND s) {
                            SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), kSrchText, "First");
                        }).press(kNarrowFinish)});
        SendMessageA(view, WM_COMMAND, 3113, 0);
        EXPECT_FALSE(d.overran());
    }
    // Moved back before the checks, since the rounds below need the database in its place.
    ASSERT_TRUE(MoveFileA(away.c_str(), db.path.c_str()));
    EXPECT_TRUE(saidSince(0, failed));
    EXPECT_TRUE(dvIsUnfiltered(view));
    EXPECT_EQ(5u, rows(view).size());

    // Head bytes damaged at places of a fixed pseudo-random sequence: a file
    // the reader refuses gets the message and the rows stay; a readable one
    // narrows to Qty 4 to 9 as before.
    const Bytes good = fileBytes(db.path);
    Rng rng(0x5eac4);
    int refused = 0;
    for (int round = 0; round < 24; ++round) {
        Bytes b = good;
        // Only the first 48 bytes are hit, the part that decides whether the file can be opened as
        // a database.
        const size_t at = rng.below(48);
        damagePlain(b, at, static_cast<int32_t>(rng.next()), rng.below(4), rng);
        overwriteKeepingTime(db.path, b);
        // fdbRead serves as the judge of each damaged file: whether it returns a form id selects
        // which of the two outcomes the search must show.
        GmHandle id = fdbRead(db.path.c_str());
        const bool readable = id != nullptr;
        gmFree(id);
        // Boxes of earlier rounds stay recorded, so only those from this index on count for the
        // current search.
        const size_t before = boxes.count();
        {
            DialogDriver d(qtySearch());
            SendMessageA(view, WM_COMMAND, 3113, 0);
            EXPECT_FALSE(d.overran()) << round;
        }
        if (!readable) {
            ++refused;
            EXPECT_TRUE(saidSince(before, failed)) << round;
            EXPECT_TRUE(dvIsUnfiltered(view)) << round;
            EXPECT_EQ(5u, rows(view).size()) << round;
        } else {
            EXPECT_FALSE(saidSince(before, failed)) << round;
            // Qty 4, 5, 6 and 7 lie in the range, which leaves out only First with 3.
            EXPECT_EQ((Strs{"Fifth", "Fourth", "Second", "Third"}), sortedRows(view)) << round;
        }
        // Undoes the narrowing so the next round starts from all five rows; the advanced search
        // would otherwise work on the subset.
        dvShowAll(view);
    }
    overwriteKeepingTime(db.path, good);
    // At least one file must have been refused, or the branch with the failure message would never
    // have run.
    EXPECT_GT(refused, 0);
}
