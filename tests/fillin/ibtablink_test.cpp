// The lists of table cells: a linked table's key data read when the page's
// boxes are built, a key cell's record filling its row, a newer database
// file read again before the list, a missing database reported, the
// drop-down flag, and a column list offered as a sorted drop-down.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibtable.h"
#include "fillin/ibtablink.h"
#include "formlogic/tagrec.h"
#include "tables/tbblock.h"
#include "tables/tbcollist.h"
#include "tables/tbops.h"
#include "tests/fillin/ibtest_util.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Log shared by the fake hooks, one entry per call in call order. Tests compare it whole, so an
// extra, missing or reordered call fails as surely as a wrong one.
typedef std::vector<std::string> Calls;
// The hooks are plain functions with no context argument, so they reach the log through this one
// static. SetUp empties it, since it outlives each test.
Calls& linkCalls()
{
    static Calls c;
    return c;
}

std::string text(GmHandle h)
{
    if (!h) return "<none>";
    GmLock<char> t(h);
    // The length is bounded by the block's size, so a block without a closing NUL is not read past
    // its end. "?" marks a handle that would not lock.
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : "?";
}

// Gives out fresh blocks for both the description and the two keys on each call. The log entry
// names the key field but leaves out the path.
GmHandle fakeKeys(const char* path, const char* key, GmHandle* desc, int32_t* stamp)
{
    linkCalls().push_back(std::string("keys ") + key);
    (void)path;
    if (desc) *desc = gmFromStr("DESC");
    if (stamp) *stamp = 0;
    return gmFromStr("A1\nB2\n");
}
GmHandle fakePick(HWND, const char* path, const char* key, GmHandle keys)
{
    // The key list is logged as handed over, which shows whether the picker got the list read at
    // build time or an empty one.
    linkCalls().push_back(std::string("pick ") + key + " " + text(keys));
    (void)path;
    return gmFromStr("IMAGE");
}
bool fakeFill(HWND, int16_t head, GmHandle image, GmHandle fields, int16_t row)
{
    // The image text proves that the record returned by fakePick is what arrives here, and the row
    // tells which line of the table is to be filled.
    linkCalls().push_back("fill " + std::to_string(head) + " " + text(image) + " row " + std::to_string(row) +
                          (fields ? " fields" : ""));
    return true;
}
void fakeReport(HWND, InputBoxRec* box, const char*, int code)
{
    linkCalls().push_back(std::string("report ") + box->name + " " + std::to_string(code));
}
bool fakeDropDb(HWND, InputBoxRec* box)
{
    linkCalls().push_back("dropdb " + std::to_string(box->column) + "," + std::to_string(box->row));
    return true;
}
GmHandle fakeReadList(HWND, const char* file, char, int16_t* code)
{
    linkCalls().push_back(std::string("read ") + file);
    if (code) *code = 0;
    // The items are deliberately out of order: fakeShow must receive them as they are, with the
    // sort flag set.
    return gmFromStr("Red\nBlue\n");
}
bool fakeShow(HWND, InputBoxRec* box, GmHandle items, char, const char* current, int sort, int id)
{
    linkCalls().push_back("show " + std::to_string(box->column) + " " + text(items) + "[" + current + "] " +
                          std::to_string(sort) + " " + std::to_string(id));
    return true;
}

struct IbTabLink : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    std::string folder, db;
    void SetUp() override
    {
        host = newHost();
        // Starts from the design hooks and replaces just the seven that the linked-table code is
        // watched through. They must be installed before show(), because building the page already
        // calls the key reader.
        FisHooks h = fisDesignHooks();
        h.dbuGetKeyList = fakeKeys;
        h.dbuPickRecord = fakePick;
        h.rwsFillRowFromRecord = fakeFill;
        h.rwsReportLinkError = fakeReport;
        h.rwsDropDbList = fakeDropDb;
        h.rwsReadListFile = fakeReadList;
        h.rwsShowDropDown = fakeShow;
        fisSetHooks(&h);
        linkCalls().clear();
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "ibtablink\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        db = folder + "parts.xdb";
        // The stream is a temporary that closes at the end of this statement, so the file is free
        // for stampFile and no late flush changes its time afterwards.
        std::ofstream(db, std::ios::binary) << "parts";
        stampFile(1000);
    }
    void TearDown() override
    {
        fisSetHooks(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Sets the file's write time to a fixed day plus seconds.
    void stampFile(int seconds)
    {
        HANDLE f = CreateFileA(db.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ULARGE_INTEGER t;
        // File times count units of 100 ns, so a second is 10,000,000 of them. SetUp stamps 1000
        // and a later stampFile(5000) makes the file 4000 seconds newer, without waiting on the
        // clock.
        t.QuadPart = 132000000000000000ULL + static_cast<unsigned long long>(seconds) * 10000000ULL;
        FILETIME ft = {t.LowPart, t.HighPart};
        SetFileTime(f, nullptr, nullptr, &ft);
        CloseHandle(f);
    }
    // Table Items of 3 columns and 2 rows linked to the database (key
    // column 0, field Part), flag 0x20 for the drop-down.
    GmHandle linkedTable(const std::string& path, bool dropDown = false)
    {
        GmHandle t = entryTable("Items", 3, 2, 720, 720);
        GmHandle rec = tagRecNew();
        // tagRecSet returns the handle to go on with, so each call assigns it back to rec. The
        // path is stored by length, without its closing NUL.
        rec = tagRecSet(rec, path.c_str(), static_cast<int16_t>(path.size()), kTbDbPath);
        TbFieldLink key = {};
        key.length = 46;
        key.minusOne = -1;
        key.column = 0;
        strcpy(key.field, "Part");
        rec = tagRecSet(rec, &key, sizeof key, kTbDbKeyLink);
        // A second link ties column 2 to Price, which gives a picked record a field to fill
        // besides the key. The "fields" mark in the log depends on a block being passed.
        GmHandle links = fieldLinkAppend(nullptr, "Price", -1, 2, nullptr);
        {
            // The inner scope drops the lock before the links block is freed below.
            GmLock<unsigned char> p(links);
            rec = tagRecSet(rec, p.get(), static_cast<int16_t>(gmSize(links)), kTbDbColumnLinks);
        }
        gmFree(links);
        if (dropDown) tagRecSetFlag(rec, true);
        t = tbSetDbLink(t, rec);
        // The record is still owned here after tbSetDbLink, so it is freed once the table has been
        // linked.
        gmFree(rec);
        return t;
    }
    void show(GmHandle table)
    {
        view = pageWindow(host, formOf({{table}}));
        // The page is built before it is entered. The build reads the key list, so a test that
        // looks at later calls clears the log after show().
        fisBuildPage(view, -1, false);
        fisEnterPage(view);
    }
    int16_t cell(int16_t column, int16_t row)
    {
        int16_t count = 0;
        GmHandle h = fisGetCurBoxes(view, &count);
        GmLock<InputBoxRec> b(h);
        // Gives the index in the page's box array, searched from the start. Box 0 is the table
        // itself and its cells come after it.
        return ibFindCellFrom(b.get(), count, 0, column, row);
    }
    InputBoxRec box(int16_t n)
    {
        InputBoxRec copy = {};
        // The record is copied out so that no lock is held while a test checks it. Handles in the
        // copy still belong to the page and must not be freed. An index without a box gives a
        // zeroed record.
        if (InputBoxRec* b = ibLockBox(view, n)) copy = *b;
        ibUnlockList(view);
        return copy;
    }
};
}  // namespace

TEST_F(IbTabLink, KeyCellPicksARecordThatFillsItsRow)
{
    show(linkedTable(db));
    // The keys are read once for the table, although two cells lie in its key column.
    EXPECT_EQ((Calls{"keys Part"}), linkCalls());
    EXPECT_EQ(db, text(box(0).linkedDbPath));
    EXPECT_EQ("A1\nB2\n", text(box(0).keyList));
    linkCalls().clear();
    EXPECT_TRUE(ibTableKeyList(view, cell(0, 1)));
    // Row 1 comes from the cell asked for. There is no second "keys" entry: the list kept since
    // the build is used while the file is unchanged.
    EXPECT_EQ((Calls{"pick Part A1\nB2\n", "fill 0 IMAGE row 1 fields"}), linkCalls());
    int16_t count = 0;
    GmHandle h = fisGetCurBoxes(view, &count);
    GmLock<InputBoxRec> b(h);
    EXPECT_TRUE(ibIsKeyCell(b.get(), count, cell(0, 0)));
    EXPECT_TRUE(ibIsKeyCell(b.get(), count, cell(0, 1)));
    EXPECT_FALSE(ibIsKeyCell(b.get(), count, cell(1, 1)));
    EXPECT_FALSE(ibIsKeyCell(b.get(), count, 0));
    char name[33];
    EXPECT_EQ(0, tbGetKeyColumn(b.get()[0].object, name));
    EXPECT_STREQ("Part", name);
}

TEST_F(IbTabLink, NewerDatabaseIsReadAgainBeforeTheList)
{
    show(linkedTable(db));
    linkCalls().clear();
    stampFile(5000);
    EXPECT_TRUE(ibTableKeyList(view, cell(0, 0)));
    // The order matters: the fresh key list must be in place before the picker is opened with it.
    EXPECT_EQ((Calls{"keys Part", "pick Part A1\nB2\n", "fill 0 IMAGE row 0 fields"}), linkCalls());
    linkCalls().clear();
    EXPECT_TRUE(ibTableKeyList(view, cell(0, 1)));   // the same file: no new read
    EXPECT_EQ((Calls{"pick Part A1\nB2\n", "fill 0 IMAGE row 1 fields"}), linkCalls());
    // The file gone: no list, nothing said.
    DeleteFileA(db.c_str());
    linkCalls().clear();
    EXPECT_FALSE(ibTableKeyList(view, cell(0, 1)));
    EXPECT_TRUE(linkCalls().empty());
}

TEST_F(IbTabLink, MissingDatabaseIsReportedAndTheTableIsUnlinked)
{
    show(linkedTable(folder + "gone.xdb"));
    // The table is named in a single report with code 1, and no "keys" entry appears because the
    // read is not tried.
    EXPECT_EQ((Calls{"report Items 1"}), linkCalls());
    EXPECT_EQ(nullptr, box(0).linkedDbPath);
    EXPECT_EQ(nullptr, box(0).cellDbList);
    EXPECT_EQ(nullptr, box(cell(0, 1)).cellDbList);   // no key cell: no list button
    linkCalls().clear();
    EXPECT_FALSE(ibTableKeyList(view, cell(0, 1)));
    EXPECT_TRUE(linkCalls().empty());
}

TEST_F(IbTabLink, DropDownFlagUsesTheRuntimeDropDown)
{
    show(linkedTable(db, true));
    linkCalls().clear();
    EXPECT_TRUE(ibTableKeyList(view, cell(0, 1)));
    // The drop-down hook takes over the whole job, so neither the picker nor the row filler is
    // called.
    EXPECT_EQ((Calls{"dropdb 0,1"}), linkCalls());
}

TEST_F(IbTabLink, ColumnListIsASortedDropDown)
{
    GmHandle t = entryTable("Items", 3, 2, 720, 720);
    GmHandle r = clMakeRecord(2, "colours.txt");
    {
        GmLock<unsigned char> p(r);
        t = clSetOnTable(t, p.get());
    }
    gmFree(r);
    show(t);
    // Building the page does not open the list file; it is read when the drop-down is asked for.
    EXPECT_TRUE(linkCalls().empty());
    const InputBoxRec c = box(cell(2, 1));
    EXPECT_TRUE(ibHasColumnList(&c));
    EXPECT_EQ("colours.txt", text(c.cellDbList));
    const InputBoxRec d = box(cell(1, 1));
    EXPECT_FALSE(ibHasColumnList(&d));
    EXPECT_EQ(nullptr, d.cellDbList);
    {
        InputBoxRec* b = ibLockBox(view, cell(2, 1));
        b->value = textValue("Blue");
        ibUnlockList(view);
    }
    EXPECT_EQ(1, ibTableColumnList(view, cell(2, 1)));
    // The entry reads as column 2, the unsorted items, the cell's present value in brackets, sort
    // flag 1 and the control id.
    EXPECT_EQ((Calls{"read colours.txt", "show 2 Red\nBlue\n[Blue] 1 9631"}), linkCalls());
    linkCalls().clear();
    EXPECT_EQ(0, ibTableColumnList(view, cell(1, 1)));
    EXPECT_TRUE(linkCalls().empty());
}

TEST_F(IbTabLink, CellAlignAndEditableCells)
{
    show(entryTable("Items", 2, 1, 720, 720));
    // The outputs start at -1 so that a zero afterwards proves it was written. For the table's own
    // box the call answers false but still sets flags to 0.
    int32_t flags = -1, a = -1, b = -1;
    const InputBoxRec c = box(1), head = box(0);
    EXPECT_TRUE(ibCellAlign(&c, &flags, &a, &b));
    EXPECT_EQ(0, a);
    EXPECT_EQ(0, b);
    EXPECT_FALSE(ibCellAlign(&head, &flags, &a, &b));
    EXPECT_EQ(0, flags);
    EXPECT_FALSE(ibIsEditableCell(&head));
}
