// The form's database list (items, unique names, relative paths) and the
// database manager dialog driven through its real controls.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "rtdatabase/dbmdlg.h"
#include "rtdatabase/dbmlist.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcddb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Flattens the items to "name=path" strings, with "!" after an item marked removed, so that one
// vector comparison checks order, names, paths and marks together. An item "sales" at "sales.xdb"
// marked removed reads "sales=sales.xdb!".
std::vector<std::string> names(const std::vector<DbmItem>& items)
{
    std::vector<std::string> out;
    for (const DbmItem& it : items) out.push_back(it.name + "=" + it.path + (it.removed ? "!" : ""));
    return out;
}

std::vector<std::string> g_files;
// Answers in place of the system file dialog. Each call takes the next path off the front of
// g_files, and an empty queue answers FALSE, as a cancelled dialog does. The first argument is
// ignored, so open and save requests draw from the same queue.
BOOL fakeFileDialog(bool, OPENFILENAMEA* ofn)
{
    if (g_files.empty()) return FALSE;
    lstrcpynA(ofn->lpstrFile, g_files.front().c_str(), static_cast<int>(ofn->nMaxFile));
    g_files.erase(g_files.begin());
    return TRUE;
}

// Scope guard around fakeFileDialog. The member initialiser both installs the fake and keeps the
// runner it replaced, which the destructor puts back. The queue is global, so two guards alive at
// once would share it; clearing it at the end keeps unused paths out of the next test.
class FileRunner {
public:
    explicit FileRunner(std::vector<std::string> files) : before_(flSetDialogRunner(fakeFileDialog))
    {
        g_files = std::move(files);
    }
    ~FileRunner()
    {
        flSetDialogRunner(before_);
        g_files.clear();
    }
private:
    FlDialogRunFn before_;
};

// Builds the memory block that a WM_DROPFILES message carries: a DROPFILES head, the paths with a
// zero after each, and one more zero that ends the list. The size therefore starts at
// sizeof(DROPFILES) + 1 and grows by length + 1 for each path.
HDROP dropOf(const std::vector<std::string>& files)
{
    size_t n = sizeof(DROPFILES) + 1;
    for (const std::string& f : files) n += f.size() + 1;
    // The zero fill supplies the terminators, since the loop below copies only the characters. It
    // also leaves fWide at 0, which marks the paths as ANSI text.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    char* p = static_cast<char*>(GlobalLock(g));
    DROPFILES* head = reinterpret_cast<DROPFILES*>(p);
    // pFiles is the distance in bytes from the start of the head to the first path, not a pointer.
    head->pFiles = sizeof(DROPFILES);
    char* at = p + sizeof(DROPFILES);
    for (const std::string& f : files) {
        memcpy(at, f.c_str(), f.size());
        at += f.size() + 1;
    }
    GlobalUnlock(g);
    return static_cast<HDROP>(g);
}

// Prepares a form with two valid databases that share the file name sales.xdb but lie in different
// folders. That gives the tests both a name collision and a relative path with a folder in it.
class DbManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = new OrderDb({{"a", "Harbour", "3", "x"}});
        CreateDirectoryA((db->dir + "sub").c_str(), nullptr);
        sales = db->dir + "sales.xdb";
        otherSales = db->dir + "sub\\sales.xdb";
        EXPECT_EQ(1, rcdCreateFormDb(db->view, sales.c_str()));
        EXPECT_EQ(1, rcdCreateFormDb(db->view, otherSales.c_str()));
    }
    void TearDown() override
    {
        // The file has to go before its folder, because RemoveDirectoryA fails on a folder that is
        // not empty. Both go before db, whose directory path they use.
        DeleteFileA(otherSales.c_str());
        RemoveDirectoryA((db->dir + "sub").c_str());
        delete db;
    }
    // Runs the dialog for the form name "order" until a scripted step ends it. The list goes in by
    // address because the dialog may hand back another handle, even when it starts as null. The
    // tests expect 1 when a database was selected and 0 after Close or Cancel.
    int show(GmHandle* list, char* path, bool* changed)
    {
        return dbmShowDlg(db->view, "order", list, path, changed);
    }
    OrderDb* db = nullptr;
    std::string sales, otherSales;
};
}  // namespace

TEST(DbmList, ItemsNamesAndPacking)
{
    GmHandle list = dbmNewList();
    EXPECT_EQ(gmSize(list), 16u);
    list = dbmAddItem(list, dbmNewItem(nullptr, "sales", "C:\\data\\sales.xdb", ""));
    GmHandle item = dbmNewItem(nullptr, "Sales(1)", "D:\\x.xdb", "");
    // "Sales(1)" and "D:\x.xdb" take 8 bytes each, which leaves 11 bytes for everything else in
    // the item.
    EXPECT_EQ(bytesOf(item).size(), 11u + 8 + 8);
    list = dbmAddItem(list, item);
    // The item is freed before the list is read, so the checks that follow also show that the list
    // holds its own bytes.
    gmFree(item);
    EXPECT_TRUE(dbmHasName(list, "SALES"));
    std::string name = "sales";
    EXPECT_TRUE(dbmUniqueName(list, &name));
    // "sales" is taken and "Sales(1)" blocks number 1 because case does not count, so the first
    // free number is 2. The new name keeps the caller's spelling in front of the number.
    EXPECT_EQ(name, "sales(2)");
    std::string found;
    // Paths are matched without regard to case as well, and the name comes back as it is spelled
    // in the list.
    EXPECT_TRUE(dbmNameByPath(nullptr, list, "c:\\DATA\\sales.xdb", &found));
    EXPECT_EQ(found, "sales");
    list = dbmRemoveByName(list, "sales");
    EXPECT_EQ(names(dbmParse(list)), std::vector<std::string>{"Sales(1)=D:\\x.xdb"});
    std::vector<DbmItem> items = dbmParse(list);
    items[0].removed = true;
    GmHandle marked = dbmPackItems(items);
    GmHandle packed = dbmPackList(marked);
    // The only item is marked removed, so packing leaves nothing and the size is back to the 16
    // bytes of an empty list.
    EXPECT_EQ(gmSize(packed), 16u);
    gmFree(marked);
    gmFree(packed);
    gmFree(list);
}

// Over 32,000 collisions the name search stops; a free number below that
// is found however many are taken (removed items do not count).
TEST(DbmList, UniqueNamesStopAfter32000Tries)
{
    struct Case {
        int taken;          // "sales" and sales(1) ... sales(taken) are listed
        int removed;        // this one of them is marked removed (0: none)
        bool found;
        const char* name;
    };
    // The first two rows stand on either side of the limit: with 31999 numbers taken the search
    // ends on 32000, with 32000 taken it gives up. The third row frees one number in the middle of
    // a full list.
    const Case cases[] = {
        {31999, 0, true, "SALES(32000)"},
        {32000, 0, false, "sales"},
        {32000, 12345, true, "SALES(12345)"},
    };
    for (const Case& c : cases) {
        // Index 0 holds the plain name and index n holds number n, hence one element more than
        // c.taken.
        std::vector<DbmItem> items(static_cast<size_t>(c.taken) + 1);
        items[0].name = "Sales";
        for (int n = 1; n <= c.taken; ++n) {
            items[static_cast<size_t>(n)].name = "Sales(" + std::to_string(n) + ")";
            // n starts at 1, so a c.removed of 0 marks nothing.
            items[static_cast<size_t>(n)].removed = n == c.removed;
        }
        std::string name = "SALES";
        EXPECT_EQ(c.found, dbmItemsUniqueName(items, &name)) << c.taken;
        // A failed search must leave the caller's string as it was, so "SALES" is expected there
        // and not the row's name.
        EXPECT_EQ(c.found ? c.name : "SALES", name) << c.taken;
    }
}

TEST(DbmList, DamagedListsEndWhereTheyBreak)
{
    GmHandle list = dbmAddItem(dbmAddItem(dbmNewList(), dbmNewItem(nullptr, "a", "C:\\a.xdb", "")),
                               dbmNewItem(nullptr, "b", "C:\\b.xdb", ""));
    Bytes good = bytesOf(list);
    gmFree(list);
    // The fixed seed repeats the same damage in every run, so a failing round can be reproduced.
    Rng rng(316);
    for (int i = 0; i < 300; ++i) {
        Bytes b = good;
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        damagePlain(b, at, static_cast<int32_t>(rng.next() % 64), rng.below(4), rng);
        // About one round in three is also cut to a shorter length, which can be nothing at all.
        if (rng.below(3) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        GmHandle h = blockOf(b);
        const std::vector<DbmItem> items = dbmParse(h);
        // Damage may lose items, but the parser must not make up a third one out of broken
        // lengths.
        EXPECT_LE(items.size(), 2u);
        gmFree(h);
    }
}

TEST_F(DbManager, SameFileTwiceAndAnotherFoldersFile)
{
    // The second path repeats the first and must be refused. The third has the same file name in
    // another folder and must be accepted under a new name.
    FileRunner files({sales, sales, otherSales});
    MsgRecorder rec;
    GmHandle list = nullptr;
    char path[MAX_PATH] = "";
    bool changed = false;
    DialogDriver drv({dlgPress(kDbmAdd), dlgPress(kDbmAdd), dlgPress(kDbmAdd),
                      DlgStep().run([](HWND) {}).press(kDbmClose)});
    EXPECT_EQ(0, show(&list, path, &changed));
    EXPECT_TRUE(changed);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The selected file is already in the list.");
    EXPECT_EQ(names(dbmParse(list)), (std::vector<std::string>{"sales=sales.xdb", "sales(1)=sub\\sales.xdb"}));
    // The fourth step, index 3, changes nothing before it presses Close, so the snapshot taken
    // before it shows the dialog after all three adds.
    const DlgSnapshot& last = drv.seen(3).before;
    EXPECT_EQ(last.items(kDbmList), (std::vector<std::string>{"sales", "sales(1)"}));
    // The list stores the path relative to the form, while this control shows the full one.
    EXPECT_EQ(last.text(kDbmActual), otherSales);
    EXPECT_EQ(last.caption, "Database Manager for order");
    gmFree(list);
}

TEST_F(DbManager, CancelDropsTheAddedFilesAndCloseKeepsThem)
{
    const std::string third = db->dir + "third.xdb";
    EXPECT_EQ(1, rcdCreateFormDb(db->view, third.c_str()));
    // The same three adds run under each button, so only the closing button can explain the
    // different results. The queue is filled anew in each round because the dialog uses it up.
    for (int button : {IDCANCEL, static_cast<int>(kDbmClose)}) {
        FileRunner files({sales, otherSales, third});
        GmHandle list = dbmNewList();
        char path[MAX_PATH] = "";
        bool changed = false;
        DialogDriver drv({dlgPress(kDbmAdd), dlgPress(kDbmAdd), dlgPress(kDbmAdd), dlgPress(button)});
        EXPECT_EQ(0, show(&list, path, &changed));
        EXPECT_EQ(changed, button == kDbmClose);
        // Cancel has to leave the caller's list empty as it came in, with changed still false.
        EXPECT_EQ(dbmParse(list).size(), button == kDbmClose ? 3u : 0u);
        gmFree(list);
    }
    DeleteFileA(third.c_str());
}

TEST_F(DbManager, MissingFilesAreDroppedWithAWarning)
{
    std::vector<DbmItem> items;
    std::string expected = "Can not find database file(s):\r\n";
    for (int i = 1; i <= 7; ++i) {
        DbmItem it;
        it.name = "m" + std::to_string(i);
        it.path = db->dir + it.name + ".xdb";
        // Seven files are missing, but the warning names only the first five; the last line stands
        // for m6 and m7.
        if (i <= 5) expected += it.path + "\r\n";
        items.push_back(it);
    }
    expected += "... (more files)";
    // This one exists and has a relative path, so it also shows that paths are resolved against
    // the form's folder before a file counts as missing.
    DbmItem kept;
    kept.name = "sales";
    kept.path = "sales.xdb";
    items.push_back(kept);
    GmHandle list = dbmPackItems(items);
    MsgRecorder rec;
    char path[MAX_PATH] = "";
    bool changed = false;
    DialogDriver drv({DlgStep().run([](HWND) {}).press(0), dlgPress(kDbmClose)});
    EXPECT_EQ(0, show(&list, path, &changed));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, expected);
    // The user only closed the dialog, yet dropping the missing files counts as a change.
    EXPECT_TRUE(changed);
    EXPECT_EQ(names(dbmParse(list)), std::vector<std::string>{"sales=sales.xdb"});
    gmFree(list);
}

TEST_F(DbManager, DroppedFilesAndSelecting)
{
    const std::string text = db->dir + "notes.txt";
    putFile(text, Bytes{'h', 'i'});
    // 530 characters are more than twice MAX_PATH, so this entry tests a dropped name that does
    // not fit an ordinary path buffer.
    const std::string longName = std::string(530, 'x');
    MsgRecorder rec;
    GmHandle list = nullptr;
    char path[MAX_PATH] = "";
    bool changed = false;
    // One drop carries a bad file, a good one and an overlong name, in that order. A refusal in
    // the middle must not stop the rest: two boxes appear and sales.xdb is still added.
    DialogDriver drv({DlgStep()
                          .run([&](HWND dlg) { SendMessageA(dlg, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf({text, sales, longName})), 0); })
                          .press(0),
                      DlgStep().select(kDbmList, 0).press(IDOK)});
    EXPECT_EQ(1, show(&list, path, &changed));
    // The answer is the path as the list stores it, relative to the form, not the full path that
    // was dropped.
    EXPECT_EQ(std::string(path), "sales.xdb");
    ASSERT_EQ(rec.count(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Can not add \r\n" + text + " \r\nbecause it is not a correct database file.");
    // Only the 14 characters before the file name are compared, so the test does not depend on how
    // the overlong name is shown.
    EXPECT_EQ(rec.boxes()[1].text.substr(0, 14), "Can not add \r\n");
    EXPECT_EQ(names(dbmParse(list)), std::vector<std::string>{"sales=sales.xdb"});
    gmFree(list);
    DeleteFileA(text.c_str());
}

TEST_F(DbManager, SelectWithoutASelectionAsks)
{
    MsgRecorder rec;
    GmHandle list = nullptr;
    char path[MAX_PATH] = "";
    bool changed = false;
    // The command goes straight to the dialog while nothing is selected. The dialog must stay open
    // after the message, because the second step still has to cancel it.
    DialogDriver drv({DlgStep().run([](HWND dlg) { SendMessageA(dlg, WM_COMMAND, IDOK, 0); }).press(0),
                      dlgPress(IDCANCEL)});
    EXPECT_EQ(0, show(&list, path, &changed));
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Please select a database before clicking the \"Select\" button");
}

TEST_F(DbManager, CreateRefusesTheAttachedDatabase)
{
    ASSERT_EQ(1, rcdAttachDb(db->view, sales.c_str()));
    const std::string fresh = db->dir + "fresh.xdb";
    // One press of Create uses both paths: after refusing the first, the dialog asks again and
    // gets the second.
    FileRunner files({sales, fresh});
    MsgRecorder rec;
    GmHandle list = nullptr;
    char path[MAX_PATH] = "";
    bool changed = false;
    // Creating a database over this file would rewrite it, so equal bytes afterwards show that the
    // refusal came before any write.
    const Bytes before = fileBytes(sales);
    DialogDriver drv({dlgPress(kDbmCreate), dlgPress(kDbmClose)});
    EXPECT_EQ(0, show(&list, path, &changed));
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "The database " + sales + " is in use.  Please choose another name.");
    EXPECT_EQ(fileBytes(sales), before);
    EXPECT_EQ(rcdCheckFormDb(db->view, fresh.c_str()), 1);
    EXPECT_EQ(names(dbmParse(list)), std::vector<std::string>{"fresh=fresh.xdb"});
    gmFree(list);
    DeleteFileA(fresh.c_str());
}

TEST_F(DbManager, CreateRefusesADatabaseShownInADataView)
{
    // Here the file is not attached to the form but open in a data view window, which has to count
    // as in use too.
    HWND view = dvShowDb(db->host, db->view, otherSales.c_str());
    ASSERT_NE(nullptr, view);
    const std::string fresh = db->dir + "fresh.xdb";
    FileRunner files({otherSales, fresh});
    MsgRecorder rec;
    GmHandle list = nullptr;
    char path[MAX_PATH] = "";
    bool changed = false;
    const Bytes before = fileBytes(otherSales);
    DialogDriver drv({dlgPress(kDbmCreate), dlgPress(kDbmClose)});
    EXPECT_EQ(0, show(&list, path, &changed));
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "The database " + otherSales + " is in use.  Please choose another name.");
    EXPECT_EQ(fileBytes(otherSales), before);
    EXPECT_EQ(rcdCheckFormDb(db->view, fresh.c_str()), 1);
    gmFree(list);
    // The window is closed before the files it was opened on are deleted.
    DestroyWindow(view);
    // Replaces the last three letters of the path, so sales.xdb gives sales.DVE. If this file
    // stayed behind, the folder "sub" would not be empty and TearDown could not remove it.
    DeleteFileA((otherSales.substr(0, otherSales.size() - 3) + "DVE").c_str());   // the view's layout
    DeleteFileA(fresh.c_str());
}

TEST_F(DbManager, OlderFormsDatabaseIsOfferedForQuickPort)
{
    // A second version of the form, with Amount in place of Qty, creates the database. Its window
    // is then destroyed, so only the file is left.
    HWND older = orderWindow(db->host, db->dir + "old.qz", "Amount", 500);
    const std::string old = db->dir + "old.xdb";
    ASSERT_EQ(1, rcdCreateFormDb(older, old.c_str()));
    DestroyWindow(older);
    // Without this mismatch the dialog would have nothing to port and the test would prove
    // nothing.
    ASSERT_NE(1, rcdCheckFormDb(db->view, old.c_str()));
    std::vector<DbmItem> items(2);
    items[0].name = "old";
    items[0].path = "old.xdb";
    items[1].name = "sales";
    items[1].path = "sales.xdb";
    GmHandle list = dbmPackItems(items);
    MsgRecorder rec;
    char path[MAX_PATH] = "";
    bool changed = false;
    std::string offered;
    // The first step meets the port dialog, which opens before the manager can be used. It notes
    // the caption while that window exists and then declines.
    DialogDriver drv({DlgStep().run([&](HWND d) { offered = dlgDriverSnapshot(d).caption; }).press(IDCANCEL),
                      dlgPress(kDbmClose)});
    EXPECT_EQ(0, show(&list, path, &changed));
    EXPECT_EQ(offered, "Quick Port Databases");
    EXPECT_EQ(rec.count(), 0u);   // no missing-file warning follows
    EXPECT_TRUE(changed);
    // Declining the port drops the old database from the list, while the compatible one stays.
    EXPECT_EQ(names(dbmParse(list)), std::vector<std::string>{"sales=sales.xdb"});
    gmFree(list);
    DeleteFileA(old.c_str());
}
