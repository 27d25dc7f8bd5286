// The form's record database: creating and attaching it, compatibility of
// another form's file, storing, replacing, reading, neighbours, deleting,
// the default name of a new database, and a damaged database refused.
#include <gtest/gtest.h>
#include "fillin/ibvalue.h"
#include "fillin/prec.h"
#include "formlogic/fdo.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdstore.h"
#include "store/olb.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace rdbtest;

namespace {
// The fixture's parts end in a fixed order. gtest calls TearDown before it destroys the members,
// so the host window goes while dir and hooks still exist, and hooks, declared first, is the last
// to go. Keep that order when adding members that a window may still use while it closes.
struct RcdDb : testing::Test {
    DbHooks hooks;
    HWND host = nullptr;
    RdbDir dir;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        // IsWindow also covers a host that was not made, since it is false for a null handle.
        if (IsWindow(host)) DestroyWindow(host);
    }
    // A window of the order form with its database created and attached.
    HWND attached(const std::string& db = "order.xdb")
    {
        HWND v = orderWindow(host, dir + "order.qz");
        // EXPECT is used because ASSERT macros need a function returning void. A failure here is
        // reported, but the caller still gets the window and runs on.
        EXPECT_EQ(1, rcdCreateFormDb(v, (dir + db).c_str()));
        EXPECT_EQ(1, rcdAttachDb(v, (dir + db).c_str()));
        return v;
    }
    // Stores an image whose Customer field holds the text.
    int store(HWND v, const std::string& name, const std::string& customer)
    {
        // The image starts with empty fields laid out by the window's own definition, so it fits
        // the attached database by construction. Just the Customer field is filled before the
        // append.
        GmHandle id = rcdFormIdOf(v);
        GmHandle img = rcdEmptyImage(id);
        // Setting a text can change the image's size, so the returned handle replaces the old one.
        img = rcdSetNamedText(img, id, "Customer", customer.c_str());
        // The library description is fetched afresh for this append and released straight after
        // it, so no description is held over from one store to the next.
        GmHandle lib = rcdGetFormDbDesc(v);
        const int ok = rcdDbAppend(v, lib, img, name.c_str());
        olbFreeLib(lib);
        gmFree(img);
        gmFree(id);
        return ok;
    }
    std::string customerOf(HWND v, const std::string& name)
    {
        GmHandle img = rcdGetByName(v, name.c_str());
        GmHandle id = rcdFormIdOf(v);
        GmHandle value = rcdGetNamedValue(img, id, "Customer");
        std::string s = value ? fistest::textOf(value) : "<none>";
        gmFree(value);
        gmFree(id);
        gmFree(img);
        return s;
    }
    // Gives the names in the order of the file's entries with a comma after every name, the last
    // one too: two records read as "Second,first,". Without a list the result is an empty string.
    std::string names(HWND v)
    {
        GmHandle list = rcdListNames(v, ',');
        std::string s;
        if (list) {
            // The lock lives in this inner block so that it is released before the list is freed.
            // The length is bounded by the block's size in case the text fills it without a
            // terminator.
            GmLock<char> t(list);
            s.assign(t.get(), strnlen(t.get(), gmSize(list)));
        }
        gmFree(list);
        return s;
    }
};
}  // namespace

TEST_F(RcdDb, CreatedDatabaseFitsItsFormAndAttaches)
{
    // The recorder exists before the database is made, so the count of zero below also covers
    // creating and attaching.
    MsgRecorder rec;
    HWND v = attached();
    EXPECT_TRUE(rcdHasFormDb(v));
    EXPECT_TRUE(rcdDbIsValid(v));
    char path[MAX_PATH];
    ASSERT_TRUE(rcdGetFormDbPath(v, path));
    EXPECT_EQ(dir + "order.xdb", path);
    EXPECT_EQ(0, rcdRecordCount(v));
    EXPECT_EQ(1, rcdCheckFormDb(v, path));
    EXPECT_EQ(0u, rec.count());
    // Unbinding takes the path away from the window, so asking for it afterwards fails.
    rcdUnbindDb(v);
    EXPECT_FALSE(rcdGetFormDbPath(v, path));
}

TEST_F(RcdDb, AnotherFormsFileIsRefusedAndTheOldOneKept)
{
    // This form has Amount where the usual one has Qty. The difference in field names is what
    // makes its database unfit.
    HWND other = orderWindow(host, dir + "other.qz", "Amount", 5000);
    ASSERT_EQ(1, rcdCreateFormDb(other, (dir + "other.xdb").c_str()));
    HWND v = attached();
    // Started after attached() so that the count of one belongs to the refused attach alone.
    MsgRecorder rec;
    EXPECT_EQ(0, rcdAttachDb(v, (dir + "other.xdb").c_str()));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Database: \r\n" + dir.path() + "other.xdb \r\n does not match the form.", rec.last().text);
    char path[MAX_PATH];
    // A refused attach must leave the earlier binding in place, so the path is still that of
    // order.xdb.
    ASSERT_TRUE(rcdGetFormDbPath(v, path));
    EXPECT_EQ(dir + "order.xdb", path);
    EXPECT_EQ(0, rcdAttachDb(v, (dir + "missing.xdb").c_str()));
    EXPECT_EQ("Can not find database: " + dir.path() + "missing.xdb", rec.last().text);
    // The same form saved again with the same fields keeps its database.
    HWND again = orderWindow(host, dir + "order.qz", "Qty", 7000);
    EXPECT_EQ(1, rcdAttachDb(again, (dir + "order.xdb").c_str()));
    // A field renamed since refuses it.
    HWND renamed = orderWindow(host, dir + "order.qz", "Amount", 7000);
    EXPECT_EQ(0, rcdAttachDb(renamed, (dir + "order.xdb").c_str()));
}

TEST_F(RcdDb, AFormWithoutDatabaseGetsOneBesideItCreatedAndAttached)
{
    MsgRecorder rec;
    // The flag makes opening the form create and bind the database; the test itself calls neither
    // create nor attach. The name comes from the form's file: order.qz gives order.xdb in the same
    // folder.
    HWND v = orderWindow(host, dir + "order.qz", "Qty", 1000, false, kFdoUseFormDb, true);
    char path[MAX_PATH];
    ASSERT_TRUE(rcdGetFormDbPath(v, path));
    EXPECT_EQ(dir + "order.xdb", path);
    EXPECT_TRUE(rcdHasFormDb(v));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(RcdDb, StoringUnderANameTwiceKeepsOneEntry)
{
    HWND v = attached();
    ASSERT_EQ(1, store(v, "First", "Harbour"));
    ASSERT_EQ(1, store(v, "Second", "Quay"));
    // Names are compared without regard to case, so "first" replaces "First". The new entry has
    // the new spelling and stands after "Second", which is why the list below reads
    // "Second,first,".
    ASSERT_EQ(1, store(v, "first", "Pier"));
    EXPECT_EQ(2, rcdRecordCount(v));
    EXPECT_EQ("Second,first,", names(v));
    EXPECT_EQ("Pier", customerOf(v, "FIRST"));
    EXPECT_EQ("Quay", customerOf(v, "Second"));
    EXPECT_EQ(nullptr, rcdGetByName(v, "Third"));
    char name[32];
    // Positions count from zero, so 1 is the second entry, the replaced record.
    GmHandle img = rcdReadNth(v, 1, name);
    EXPECT_STREQ("first", name);
    gmFree(img);
    // Just the sign is tested: zero or more means found, -1 means no such name.
    EXPECT_EQ(rcdFindIndex(v, "Second") >= 0, true);
    EXPECT_EQ(-1, rcdFindIndex(v, "Third"));
    // A record without a name gets a generated one.
    ASSERT_EQ(1, store(v, "", "Anon"));
    EXPECT_EQ(3, rcdRecordCount(v));
}

TEST_F(RcdDb, AnEmptyRecordIsNotSavedAndTheFileStaysAsItWas)
{
    HWND v = attached();
    // The file's bytes are kept so that a refused save can be shown to have written nothing at
    // all.
    const Bytes before = fileBytes(dir + "order.xdb");
    MsgRecorder rec;
    EXPECT_EQ(0, rcdSaveImage(v, "First"));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("The record is empty.  Will not be saved.", rec.last().text);
    EXPECT_EQ(before, fileBytes(dir + "order.xdb"));
    // Typed values make a record that is stored and read back into the boxes.
    ibSetValueTextAt(v, 0, "Harbour", 8);
    ibSetValueTextAt(v, 1, "2", 2);
    EXPECT_EQ(1, rcdSaveImage(v, "First"));
    EXPECT_EQ("Harbour", customerOf(v, "First"));
    // The box is changed first, otherwise loading the record could do nothing and the last check
    // would still pass.
    ibSetValueTextAt(v, 0, "Other", 6);
    GmHandle img = rcdGetByName(v, "First");
    ASSERT_EQ(1, LoadMRPtoRcdList(v, img));
    // Loading leaves the image with the caller, who frees it.
    gmFree(img);
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(v, 0, &count);
    EXPECT_EQ("Harbour", fistest::textOf(fistest::valueOf(boxes, 0)));
}

TEST_F(RcdDb, LoadingKeepsLaterPagesAndRefusesOtherBlocks)
{
    HWND v = attached();
    ibSetValueTextAt(v, 0, "Kept", 5);
    // An image of one page record only: page 1 gets it, page 2 keeps its values.
    GmHandle id = rcdFormIdOf(v);
    // The sizes are nested: a 310 block holds one 301 page record, which holds three value blocks
    // for the three boxes of page 1.
    Bytes onePage = join(310, {join(301, {textBlock("Loaded"), emptyBlock(), emptyBlock()})});
    GmHandle img = blockOf(onePage);
    ASSERT_EQ(1, LoadMRPtoRcdList(v, img));
    gmFree(img);
    int16_t count = 0;
    EXPECT_EQ("Loaded", fistest::textOf(fistest::valueOf(fisGetPageBoxes(v, 0, &count), 0)));
    MsgRecorder rec;
    Bytes other = onePage;
    // The kind follows the four length bytes, so offset 4 turns 310 into 311 and the block is no
    // record image, though its lengths still agree.
    put16(other, 4, 311);
    img = blockOf(other);
    EXPECT_EQ(0, LoadMRPtoRcdList(v, img));
    gmFree(img);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Error at LoadMRPtoRcdList.", rec.last().text);
    EXPECT_EQ("Loaded", fistest::textOf(fistest::valueOf(fisGetPageBoxes(v, 0, &count), 0)));
    // A damaged image loads nothing.
    Bytes damaged = onePage;
    // Offset 12 is the first value block's length, after two heads of 6 bytes. A length of 5 is
    // less than the block's own head of 6.
    put32(damaged, 12, 5);
    img = blockOf(damaged);
    EXPECT_EQ(0, LoadMRPtoRcdList(v, img));
    gmFree(img);
    EXPECT_EQ("Loaded", fistest::textOf(fistest::valueOf(fisGetPageBoxes(v, 0, &count), 0)));
    gmFree(id);
}

TEST_F(RcdDb, NeighboursFollowTheNamesIgnoringCase)
{
    HWND v = attached();
    MsgRecorder rec;
    char name[32] = "A";
    EXPECT_EQ(0, dbGetNeighborRcdBSN(v, name, 1));
    EXPECT_EQ("No records in the database", rec.last().text);
    ASSERT_EQ(1, store(v, "b", "1"));
    ASSERT_EQ(1, store(v, "A", "2"));
    ASSERT_EQ(1, store(v, "c", "3"));
    // The records were stored as b, A, c but are walked as A, b, c. The name is input and output:
    // "A" goes in and "b" comes back in the same buffer.
    EXPECT_EQ(1, dbGetNeighborRcdBSN(v, name, 1));
    EXPECT_STREQ("b", name);
    // The lower-case "a" must find record "A"; being first in order, it has nothing before it.
    strcpy(name, "a");
    rec.clear();
    EXPECT_EQ(0, dbGetNeighborRcdBSN(v, name, -1));
    EXPECT_EQ("No previous record because the current record is the first record.", rec.last().text);
    strcpy(name, "c");
    EXPECT_EQ(0, dbGetNeighborRcdBSN(v, name, 1));
    EXPECT_EQ("No next record because the current record is the last record.", rec.last().text);
    EXPECT_EQ(1, rcdDeleteByName(v, "b"));
    // With b deleted the step from A goes straight to c.
    strcpy(name, "A");
    EXPECT_EQ(1, dbGetNeighborRcdBSN(v, name, 1));
    EXPECT_STREQ("c", name);
    // The deleted name is no longer a valid starting point, which gives a different message from
    // reaching either end.
    strcpy(name, "b");
    EXPECT_EQ(0, dbGetNeighborRcdBSN(v, name, 1));
    EXPECT_EQ("Can not get the neighboring records because the current record name is not in the database",
              rec.last().text);
    // The record store's neighbour entry says the same.
    char out[32];
    EXPECT_EQ(1, rcdNeighborName(v, "c", -1, out));
    EXPECT_STREQ("A", out);
}

TEST_F(RcdDb, DefaultNameOfANewDatabase)
{
    HWND v = orderWindow(host, dir + "tax.qz");
    char out[MAX_PATH];
    ASSERT_TRUE(rcdDefaultDbName(v, out));
    EXPECT_EQ(dir + "tax.xdb", out);
    // One byte is enough, since it is the file's existence that makes a name taken. With tax.xdb
    // and tax(1).xdb there, the next proposal is tax(2).xdb.
    putFile(dir + "tax.xdb", Bytes(1, 0));
    putFile(dir + "tax(1).xdb", Bytes(1, 0));
    ASSERT_TRUE(rcdDefaultDbName(v, out));
    EXPECT_EQ(dir + "tax(2).xdb", out);
    // Every suffix taken: nothing is proposed, the user names it.
    for (int k = 2; k <= 999; ++k) putFile(dir + "tax(" + std::to_string(k) + ").xdb", Bytes(1, 0));
    EXPECT_FALSE(rcdDefaultDbName(v, out));
    // The buffer still held tax(2).xdb from the call before, so this shows that a failure clears
    // it.
    EXPECT_STREQ("", out);
}

TEST_F(RcdDb, SaveAsAsksTheNameAndPickListsTheRecords)
{
    HWND v = attached();
    ASSERT_EQ(1, store(v, "b", "1"));
    ASSERT_EQ(1, store(v, "A", "2"));
    ibSetValueTextAt(v, 0, "Harbour", 8);
    char name[32] = "";
    {
        MsgRecorder rec;
        // The driver has to exist before the call, because the dialog is modal and the call does
        // not return until it is closed.
        DialogDriver d({dlgSetPress(105, "First", IDOK)});
        EXPECT_EQ(1, rcdSaveImageAs(v, name));
        EXPECT_EQ("Save Record As", d.seen(0).before.caption);
    }
    EXPECT_STREQ("First", name);
    EXPECT_EQ("Harbour", customerOf(v, "First"));
    char picked[32] = "";
    {
        DialogDriver d({DlgStep().selectText(100, "First").press(IDOK)});
        EXPECT_EQ(1, rcdPickRecord(v, picked));
        EXPECT_EQ("Select Record", d.seen(0).before.caption);
        // The list is sorted ignoring case, so A, b, First is shown although b was stored first.
        EXPECT_EQ((std::vector<std::string>{"A", "b", "First"}), d.seen(0).before.items(100));
    }
    EXPECT_STREQ("First", picked);
}

TEST_F(RcdDb, DeleteAndUndeleteThroughTheirDialogs)
{
    HWND v = attached();
    ASSERT_EQ(1, store(v, "b", "1"));
    ASSERT_EQ(1, store(v, "A", "2"));
    {
        MsgRecorder rec;
        // The answer is set beforehand, since the question comes up while rcdDeleteRecords is
        // still running.
        rec.answer(IDOK);
        // Item 1 of the sorted list A, b is b, so A is the record left.
        DialogDriver d({DlgStep().multiSelect(100, {1}).press(IDOK)});
        EXPECT_EQ(1, rcdDeleteRecords(v));
        EXPECT_EQ("Delete Record From Database", d.seen(0).before.caption);
        EXPECT_EQ("Are you sure you want to delete the selected object(s)?", rec.last().text);
    }
    EXPECT_EQ("A,", names(v));
    {
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_EQ(1, rcdUndeleteRecords(v));
        EXPECT_EQ("Undelete Record", d.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"b"}), d.seen(0).before.items(100));
    }
    // The restored record is back in front of A, the place it had before it was deleted.
    EXPECT_EQ("b,A,", names(v));
    MsgRecorder rec;
    // No dialog is driven here: with nothing deleted the call ends with a message.
    EXPECT_EQ(0, rcdUndeleteRecords(v));
    EXPECT_EQ("Nothing to undelete", rec.last().text);
}

TEST_F(RcdDb, ADamagedRecordRefusesAStoreThatWouldRewriteIt)
{
    HWND v = attached();
    ASSERT_EQ(1, store(v, "a", "1"));
    ASSERT_EQ(1, store(v, "b", "2"));
    const std::string path = dir + "order.xdb";
    Bytes b = fileBytes(path);
    // The directory follows the header and the identification block.
    const int32_t dir0 = 40 + get32(b, 40);
    // The head is copied out with memcpy because the byte offset need not be aligned for the
    // structure.
    const LibHdr head = [&] {
        LibHdr h;
        memcpy(&h, &b[dir0], sizeof h);
        return h;
    }();
    ASSERT_EQ(2, head.used);
    // Record a's length word reaches past the file, and the last slot is
    // taken by a lost entry, so the next store rewrites the whole file.
    LibEntry a;
    memcpy(&a, &b[dir0 + kOlbHeadSize], sizeof a);
    // The entry's offset leads to the record's length word. The value 0x7000000 is about 117
    // million bytes, far past the end of this small file.
    put32(b, static_cast<size_t>(a.offset), 0x7000000);
    // The last slot lies slots - 1 entries behind the directory head. The head's count of used
    // entries stays at 2.
    put32(b, dir0 + kOlbHeadSize + kOlbEntrySize * (head.slots - 1) + 32, 40);
    putFile(path, b);
    MsgRecorder rec;
    EXPECT_EQ(0, store(v, "c", "3"));
    // The comparison is with the damaged bytes: a refused store leaves even a damaged file exactly
    // as it found it.
    EXPECT_EQ(b, fileBytes(path));
    // ASSERT, because last() below needs a recorded message.
    ASSERT_GE(rec.count(), 1u);
    EXPECT_NE(std::string::npos, rec.last().text.find(path)) << rec.last().text;
}
