// The commit of numbers into stored records and the port of a database to a
// changed form, over real databases of the order form.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "foundation/flfile.h"
#include "rtdatabase/dbport.h"
#include "rtdatabase/dbucommit.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// A constant time lets a test compare stored time stamps with an exact number.
int32_t fixedClock() { return 1800000000; }

// Swaps the library's clock for the life of the object and puts the former one back, so a test
// that returns early on a failed ASSERT does not leave the fixed time to the next.
class Clock {
public:
    Clock() : before_(olbSetClock(fixedClock)) {}
    ~Clock() { olbSetClock(before_); }
private:
    OlbClockFn before_;
};

struct Change {
    const char* key;
    double value;
};

// Runs dbuCommit with "Customer" as the key field and answers its count of changes. Keys and
// numbers become handles that stay with this helper: they are freed after the call, so dbuCommit
// must not keep or free them.
int32_t commit(OrderDb& db, int mode, const char* field, const std::vector<Change>& changes)
{
    std::vector<DbuChange> list;
    for (const Change& c : changes) list.push_back({gmFromStr(c.key), valNewDouble(nullptr, c.value)});
    const int32_t n = dbuCommit(db.view, db.path.c_str(), mode, "Customer", field, list.data(),
                                static_cast<int32_t>(list.size()));
    for (DbuChange& c : list) {
        gmFree(c.key);
        gmFree(c.value);
    }
    return n;
}

// Fields are counted from zero in form order: Customer 0, Qty 1. The record name, first in a row
// of test data, is not a field.
std::string qtyOf(OrderDb& db, const char* name) { return takeField(olbReadObjNamed(db.view, db.lib, name), 1); }
}  // namespace

TEST(DbCommit, ModesOnAShortField)
{
    struct Case {
        int mode;
        std::vector<Change> changes;
        // Counts the changes applied, not the records touched: two changes for "Harbour" give 2
        // although both land in record "a".
        int32_t changed;
        const char* qty;   // record "a", stored 10
    };
    // All start from 10: subtracting 3 gives 7 and adding 3 gives 13. Two sets, 4 and then 1,
    // leave 1, while two adds give 10 + 4 + 1 = 15. A key that matches no record gives 0 and
    // leaves the 10.
    const Case cases[] = {
        {kDbuCommitSubtract, {{"Harbour", 3}}, 1, "7"},
        {kDbuCommitAdd, {{"harbour", 3}}, 1, "13"},          // the key ignores case
        {kDbuCommitSet, {{"Harbour", 2.5}}, 1, "3"},          // half away from zero
        {kDbuCommitSet, {{"Harbour", -2.5}}, 1, "-3"},
        {kDbuCommitSet, {{"Nobody", 4}}, 0, "10"},
        {kDbuCommitSet, {{"Harbour", 4}, {"Harbour", 1}}, 2, "1"},   // in order
        {kDbuCommitAdd, {{"Harbour", 4}, {"Harbour", 1}}, 2, "15"},
    };
    for (const Case& c : cases) {
        // A commit writes into the file, so each case needs a new database that starts from 10
        // again.
        OrderDb db({{"a", "Harbour", "10", "x"}, {"b", "Mill", "4", ""}});
        EXPECT_EQ(commit(db, c.mode, "Qty", c.changes), c.changed) << c.mode;
        EXPECT_EQ(qtyOf(db, "a"), c.qty) << c.mode;
        EXPECT_EQ(qtyOf(db, "b"), "4");
    }
}

TEST(DbCommit, TextEmptyAndUnknownFieldsAreLeftAlone)
{
    OrderDb db({{"a", "Harbour", "", "x"}, {"b", "Mill", "4", "note"}});
    const Bytes before = fileBytes(db.path);
    EXPECT_EQ(commit(db, kDbuCommitAdd, "Qty", {{"Harbour", 3}}), 0);    // empty field
    EXPECT_EQ(commit(db, kDbuCommitSet, "Note", {{"Mill", 3}}), 0);      // a text
    EXPECT_EQ(commit(db, kDbuCommitSet, "Nothing", {{"Mill", 3}}), 0);   // no such field
    // The entire file is compared, so a refused change may not even touch a time stamp.
    EXPECT_EQ(fileBytes(db.path), before);
}

TEST(DbCommit, HeaderTimesChangeOnlyWithARecord)
{
    OrderDb db({{"a", "Harbour", "10", "x"}, {"b", "Mill", "4", ""}});
    // The clock is fixed after the database was built, so the times already in the file do not
    // come from fixedClock and a later match points to the commit.
    Clock clock;
    const Bytes before = fileBytes(db.path);
    EXPECT_EQ(commit(db, kDbuCommitAdd, "Qty", {{"Nobody", 3}}), 0);
    EXPECT_EQ(fileBytes(db.path), before);
    EXPECT_EQ(commit(db, kDbuCommitAdd, "Qty", {{"Mill", 3}}), 1);
    const Bytes after = fileBytes(db.path);
    // An ASSERT, because the offsets read below are meaningful only if the layout has stayed the
    // same.
    ASSERT_EQ(after.size(), before.size());   // in place, no record added
    const size_t hdr = OrderDb::hdrAt(after);
    // One changed record moves three times: in the file header at 28, in the library header at its
    // byte 40 and in the record's own directory entry at byte 38. The entry of the untouched
    // record must keep its old time.
    EXPECT_EQ(get32(after, 28), fixedClock());
    EXPECT_EQ(get32(after, hdr + 40), fixedClock());
    EXPECT_EQ(get32(after, OrderDb::entryAt(after, 1) + 38), fixedClock());
    EXPECT_EQ(get32(after, OrderDb::entryAt(after, 0) + 38), get32(before, OrderDb::entryAt(before, 0) + 38));
    EXPECT_EQ(qtyOf(db, "b"), "7");
}

TEST(DbCommit, NumberRulesOfTheKinds)
{
    struct Case {
        Bytes block;
        int mode;
        double number;
        bool ok;
        Bytes after;
    };
    // Short and long fields round the result: 5 + 1.5 = 6.5 becomes 7, and -2.5 becomes -3. A
    // double keeps its fraction, 1.25 + 1 = 2.25. Text is refused even when it reads as a number,
    // so are an empty block and the mode 4, and a refusal leaves the bytes as they were.
    const Case cases[] = {
        {shortBlock(10), kDbuCommitSubtract, 3, true, shortBlock(7)},
        {shortBlock(0), kDbuCommitSet, -2.5, true, shortBlock(-3)},
        {longBlock(5), kDbuCommitAdd, 1.5, true, longBlock(7)},
        {doubleBlock(1.25), kDbuCommitAdd, 1, true, doubleBlock(2.25)},
        {textBlock("12"), kDbuCommitAdd, 1, false, textBlock("12")},
        {emptyBlock(), kDbuCommitSet, 1, false, emptyBlock()},
        {shortBlock(1), 4, 1, false, shortBlock(1)},
    };
    for (const Case& c : cases) {
        // dbuApplyNumber edits its buffer in place, so it works on a copy that can be compared
        // with the expected bytes.
        Bytes b = c.block;
        EXPECT_EQ(dbuApplyNumber(b.data(), static_cast<uint32_t>(b.size()), c.mode, c.number), c.ok);
        EXPECT_EQ(b, c.after);
    }
}

TEST(DbCommit, SeededDamagedDatabasesAreChangedInPlaceOrNotAtAll)
{
    OrderDb db({{"a", "Harbour", "10", "x"}, {"b", "Mill", "4", ""}});
    const Bytes good = fileBytes(db.path);
    // The fixed seed makes each run damage the same bytes, so a failing round, printed as i, can
    // be repeated.
    Rng rng(318);
    MsgRecorder rec;
    for (int i = 0; i < 120; ++i) {
        Bytes bad = good;
        const size_t at = rng.below(static_cast<uint32_t>(bad.size()));
        // When damagePlain answers false it leaves the damage to the caller, who then cuts the
        // file off at `at`. Every round starts from the good bytes, so damages do not pile up.
        if (!damagePlain(bad, at, static_cast<int32_t>(rng.next()), rng.below(5), rng)) bad.resize(at);
        putFile(db.path, bad);
        const int32_t n = commit(db, kDbuCommitAdd, "Qty", {{"Harbour", 1}, {"Mill", 2}});
        EXPECT_GE(n, 0) << i;
        EXPECT_LE(n, 2) << i;
        const Bytes after = fileBytes(db.path);
        // A commit may overwrite bytes but never lengthen or shorten the file, however broken it
        // is. A count of 0 has to mean that nothing was written at all.
        EXPECT_EQ(after.size(), bad.size()) << i;
        if (n == 0) EXPECT_EQ(after, bad) << i;
    }
}

// ---- port ----
namespace {
// The source database has three records of the order form, and newView is a window of a second
// form whose field is called "Amount" where the source has "Qty". The tests port from the first
// form to the second, within the source's directory.
class Port : public ::testing::Test {
protected:
    void SetUp() override
    {
        src = new OrderDb({{"a", "Harbour", "3", "x"}, {"b", "Mill", "4", ""}, {"c", "Quay", "5", "y"}});
        newView = orderWindow(src->host, src->dir + "order2.qz", "Amount");
        newId = rcdFormIdOf(newView);
    }
    void TearDown() override
    {
        gmFree(newId);
        delete src;
    }
    int port(const std::string& target, const std::string& source, DbPortStats* stats = nullptr)
    {
        int code = -1;
        const int ok = dbPortDb(newView, newId, target.c_str(), source.c_str(), &code, stats);
        // Ties the two answers together on every port: a result of 1 goes with kDbPortOk and with
        // no other code. Starting at -1 shows up a call that never set its code.
        EXPECT_EQ(ok == 1, code == kDbPortOk);
        return code;
    }
    // Counts names that begin with "~" in the source's directory, where the tests also put their
    // targets. A port is expected to leave none behind, except when the target is protected.
    int tempFiles()
    {
        int n = 0;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((src->dir + "~*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return 0;
        do ++n;
        while (FindNextFileA(h, &fd));
        FindClose(h);
        return n;
    }
    OrderDb* src = nullptr;
    HWND newView = nullptr;
    GmHandle newId = nullptr;
};
}  // namespace

TEST_F(Port, RecordsAreRewrittenForTheNewForm)
{
    src->remove("b");
    const Bytes s = fileBytes(src->path);
    const std::string target = src->dir + "ported.xdb";
    EXPECT_EQ(port(target, src->path), kDbPortOk);
    EXPECT_EQ(fileBytes(src->path), s);   // the source is never changed
    const Bytes t = fileBytes(target);
    ASSERT_GT(t.size(), 200u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[16]), 6), "FORMDB");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[8]), 3), "2.0");
    const Bytes id = bytesOf(newId);
    EXPECT_TRUE(std::equal(id.begin(), id.end(), t.begin() + 40));
    const size_t sh = OrderDb::hdrAt(s), th = OrderDb::hdrAt(t);
    // The target's directory has exactly as many slots as the source has used ones, without spare
    // room. Its first word is its length, 68 bytes of head and 48 per slot: two slots give 68 + 96
    // = 164.
    const int32_t used = get32(s, sh + 32);
    EXPECT_EQ(get32(t, th + 28), used);
    EXPECT_EQ(get32(t, th), 68 + 48 * used);
    EXPECT_EQ(get32(t, th + 32), 2);
    // Names and time stamps kept, the deleted record gone.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[OrderDb::entryAt(t, 0)])), "a");
    // With "b" gone the directory closes up: "c" moves from slot 2 to slot 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t[OrderDb::entryAt(t, 1)])), "c");
    EXPECT_EQ(get32(t, OrderDb::entryAt(t, 0) + 38), get32(s, OrderDb::entryAt(s, 0) + 38));
    // From here the result is read back through the library with the new form's window, which
    // shows that the ported records work and not just that the bytes look right.
    GmHandle lib = rcdDescWithPath(newView, target.c_str());
    GmHandle a = olbReadObjNamed(newView, lib, "a");
    // takeField gets a duplicate because `a` is still needed for the look at field 1.
    EXPECT_EQ(takeField(gmDup(a), 0), "Harbour");
    // The renamed field gets the empty block.
    const uint8_t* f1 = rcdLockField(a, 1);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(Bytes(f1, f1 + 6), emptyBlock());
    gmUnlock(a);
    gmFree(a);
    EXPECT_EQ(takeField(olbReadObjNamed(newView, lib, "b"), 0), "<none>");
    olbFreeLib(lib);
    EXPECT_EQ(tempFiles(), 0);
}

TEST_F(Port, SourcesThatCannotBeRead)
{
    // Three damaged versions of one good file, each failing at a later stage of reading: the
    // signature at 16, then the FormID, whose first word now reaches 10 past the file size, then
    // the library header. Its length 12345 fits no slot count, as 255 slots need 12308 bytes and
    // 256 need 12356.
    Bytes good = fileBytes(src->path);
    Bytes foreign = good;
    memcpy(&foreign[16], "FORM\0\0", 6);
    Bytes badId = good;
    put32(badId, 40, static_cast<int32_t>(good.size()) + 10);
    Bytes badHdr = good;
    put32(badHdr, OrderDb::hdrAt(good), 12345);
    struct Case {
        const char* name;
        Bytes bytes;
        int code;
    };
    const Case cases[] = {
        {"empty.xdb", Bytes(), kDbPortEmpty},
        {"foreign.xdb", foreign, kDbPortHeader},
        {"badid.xdb", badId, kDbPortFormId},
        {"badhdr.xdb", badHdr, kDbPortLibHdr},
    };
    const std::string target = src->dir + "t.xdb";
    for (const Case& c : cases) {
        putFile(src->dir + c.name, c.bytes);
        EXPECT_EQ(port(target, src->dir + c.name), c.code) << c.name;
        // The codes tell the failures apart, but the user gets the same sentence for all of them.
        EXPECT_STREQ(dbPortErrText(c.code), "Error porting database.  Reading source database failed.");
        EXPECT_FALSE(flExists(target.c_str())) << c.name;
    }
    EXPECT_EQ(port(target, src->dir + "missing.xdb"), kDbPortOpen);
    EXPECT_STREQ(dbPortErrText(kDbPortOpen), "Error porting database.  Reading source database failed.");
    EXPECT_STREQ(dbPortErrText(kDbPortNoMap), "Error porting database.  No matching fields.");
    // Some codes have no text: the answer is null here, so a caller has to test it before showing
    // it.
    EXPECT_EQ(dbPortErrText(kDbPortCreate), nullptr);
    EXPECT_EQ(tempFiles(), 0);
}

TEST_F(Port, SeededDamagedSourcesPortOrAnswerAReadFailure)
{
    const Bytes good = fileBytes(src->path);
    const std::string damaged = src->dir + "damaged.xdb";
    const std::string target = src->dir + "t.xdb";
    // A port that succeeds takes seconds here, one that fails to read does
    // not: two damages of three go into the heads (file header, FormID and
    // LibHdr), the third anywhere.
    const uint32_t heads = static_cast<uint32_t>(OrderDb::hdrAt(good)) + 68;
    Rng rng(319);
    MsgRecorder rec;
    // A port with unreadable records asks whether to go on. IDOK lets it finish; a cancelled port
    // is not among the codes accepted below.
    rec.answer(IDOK);
    for (int i = 0; i < 12; ++i) {
        Bytes bad = good;
        const size_t at = rng.below(i % 3 == 2 ? static_cast<uint32_t>(bad.size()) : heads);
        if (!damagePlain(bad, at, static_cast<int32_t>(rng.next()), rng.below(5), rng)) bad.resize(at);
        putFile(damaged, bad);
        // The target of an earlier round has to go first, since a file found after the port is
        // taken as the sign of success.
        flDelete(target.c_str());
        DbPortStats stats;
        const int code = port(target, damaged, &stats);
        // These are the answers for a source that can't be read. Any other code besides kDbPortOk,
        // such as one about the target, fails the round.
        const bool readFailure = code == kDbPortEmpty || code == kDbPortHeader || code == kDbPortFormId ||
                                 code == kDbPortLibHdr || code == kDbPortNoMap;
        EXPECT_TRUE(code == kDbPortOk || readFailure) << i << " code " << code;
        EXPECT_EQ(flExists(target.c_str()), code == kDbPortOk) << i;
        EXPECT_LE(stats.written, 3) << i;
        EXPECT_EQ(tempFiles(), 0) << i;
    }
    flDelete(damaged.c_str());
    flDelete(target.c_str());
}

TEST_F(Port, ProtectedTargetKeepsTheTemporaryFile)
{
    const std::string target = src->dir + "locked.xdb";
    putFile(target, Bytes{1, 2, 3});
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    MsgRecorder rec;
    EXPECT_EQ(port(target, src->path), kDbPortProtected);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not port because the original file is protected.");
    EXPECT_EQ(fileBytes(target), (Bytes{1, 2, 3}));
    // The new database has been written but can't replace the read-only target, so its temporary
    // file stays and the ported records are not lost.
    EXPECT_EQ(tempFiles(), 1);
    // Windows does not delete a read-only file, so the attribute is taken off before the directory
    // is cleared away.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Port, PortToSelfReplacesTheSource)
{
    const std::string path = src->path;
    EXPECT_EQ(port(path, path), kDbPortOk);
    GmHandle lib = rcdDescWithPath(newView, path.c_str());
    EXPECT_EQ(takeField(olbReadObjNamed(newView, lib, "c"), 0), "Quay");
    olbFreeLib(lib);
    // The file must now answer as a database of the new form, under the path that held the old
    // one.
    EXPECT_EQ(rcdCheckFormDb(newView, path.c_str()), 1);
    EXPECT_EQ(tempFiles(), 0);
}

TEST_F(Port, DroppedRecordsAreCountedAndAskedFor)
{
    Bytes s = fileBytes(src->path);
    // Record "b" no longer walks: its page record claims more than it holds.
    put32(s, static_cast<size_t>(OrderDb::recordAt(s, 1)) + 6, 9999);
    putFile(src->path, s);
    const std::string target = src->dir + "t.xdb";
    // A target that already exists, so that the cancelled port can be seen to keep it.
    putFile(target, Bytes{7, 7});
    {
        MsgRecorder rec;
        rec.answer(IDCANCEL);
        DbPortStats stats;
        EXPECT_EQ(port(target, src->path, &stats), kDbPortCancelled);
        // The counts are filled in even when the port is cancelled: the question comes after the
        // records were read, one dropped and two written, and before the target is replaced.
        EXPECT_EQ(stats.dropped, 1);
        EXPECT_EQ(stats.written, 2);
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().text,
                  "1 records could not be read and will not be ported.  Replace the target database anyway?");
        EXPECT_EQ(fileBytes(target), (Bytes{7, 7}));
        EXPECT_EQ(tempFiles(), 0);
    }
    MsgRecorder rec;
    rec.answer(IDOK);
    EXPECT_EQ(port(target, src->path), kDbPortOk);
    const Bytes t = fileBytes(target);
    EXPECT_EQ(get32(t, OrderDb::hdrAt(t) + 32), 2);
    EXPECT_EQ(tempFiles(), 0);
}

// ---- the table data commit ----
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "foundation/valtext.h"
#include "formlogic/tagrec.h"
#include "rtdatabase/tbcommit.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

namespace {
// Starts from a zeroed record and sets just the four fields that the pairing tests use.
InputBoxRec cellBox(GmHandle object, int16_t column, int16_t row, GmHandle value)
{
    InputBoxRec b = {};
    b.object = object;
    b.column = column;
    b.row = row;
    b.value = value;
    return b;
}
}  // namespace

TEST(TbCommit, RowsPairTheirKeyAndCommitCells)
{
    // These handles are made-up numbers with no memory behind them. The functions under test may
    // compare them or test them for null; locking one would fail.
    GmHandle table = reinterpret_cast<GmHandle>(0x1000), other = reinterpret_cast<GmHandle>(0x2000);
    GmHandle v = reinterpret_cast<GmHandle>(0x10);
    std::vector<InputBoxRec> boxes;
    InputBoxRec head = {};
    head.object = table;
    head.kind = 45;
    head.column = head.row = 255;
    boxes.push_back(head);
    boxes.push_back(cellBox(table, 0, 0, v));         // 1 key row 0
    boxes.push_back(cellBox(table, 2, 0, v));         // 2 commit row 0
    boxes.push_back(cellBox(table, 0, 1, v));         // 3 key row 1, no commit value
    boxes.push_back(cellBox(table, 2, 1, nullptr));   // 4
    boxes.push_back(cellBox(table, 0, 2, nullptr));   // 5 no key value
    boxes.push_back(cellBox(table, 2, 2, v));         // 6
    boxes.push_back(cellBox(other, 0, 3, v));         // 7 another table ends the walk
    const std::vector<TbCommitRow> rows = tbCommitKeys(boxes.data(), static_cast<int16_t>(boxes.size()), 0, 0, 2, 4);
    ASSERT_EQ(rows.size(), 4u);
    // Row number, index of the key box, index of the commit box; -1 stands for none. A box without
    // a value counts as none, so row 1 has no commit box despite box 4. Row 3 stays empty because
    // box 7 belongs to another table.
    const int16_t want[4][3] = {{0, 1, 2}, {1, 3, -1}, {2, -1, 6}, {3, -1, -1}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(rows[r].row, want[r][0]);
        EXPECT_EQ(rows[r].keyBox, want[r][1]) << r;
        EXPECT_EQ(rows[r].commitBox, want[r][2]) << r;
    }
    // Only row 0 has both a key and a number, so there is one pair. The last check starts at index
    // 9, beyond the eight boxes, and has to give an empty list.
    EXPECT_EQ(tbCommitPairs(boxes.data(), static_cast<int16_t>(boxes.size()), rows).size(), 1u);
    EXPECT_TRUE(tbCommitKeys(boxes.data(), static_cast<int16_t>(boxes.size()), 9, 0, 2, 4).empty());
}

TEST(TbCommit, TableRowsGoIntoTheLinkedDatabase)
{
    OrderDb db({{"a", "Harbour", "10", "x"}, {"b", "Mill", "4", ""}});
    GmHandle t = ibtest::entryTable("Items", 3, 3, 720, 720);
    GmHandle rec = tagRecNew();
    rec = tagRecSet(rec, db.path.c_str(), static_cast<int16_t>(db.path.size()), kTbDbPath);
    // Links column 0 of the table to the database field "Customer". The commit definition further
    // down sends column 2 to "Qty" with action 2, which subtracts, as the final quantities show.
    TbFieldLink key = {};
    key.length = 46;
    key.minusOne = -1;
    key.column = 0;
    strcpy(key.field, "Customer");
    rec = tagRecSet(rec, &key, sizeof key, kTbDbKeyLink);
    t = tbSetDbLink(t, rec);
    // tbSetDbLink leaves the record with its caller, so it is freed here, while the table handle
    // is replaced by the returned one.
    gmFree(rec);
    TbCommitExt def = {};
    def.length = 56;
    def.column = 2;
    strcpy(def.field, "Qty");
    def.action = 2;
    t = tbSetObjExt(t, &def, sizeof def, kTbExtCommit);
    HWND view = fistest::pageWindow(db.host, ibtest::formOf({{t}}));
    fisBuildPage(view, -1, false);
    int16_t count = 0;
    fisGetCurBoxes(view, &count);
    // Puts a value into the box of a cell and frees the one it held. The box takes over the
    // handle, and clearing `value` keeps the last gmFree from releasing it again. If no box
    // matches, that gmFree disposes of the unused value.
    auto setCell = [&](int16_t column, int16_t row, GmHandle value) {
        InputBoxRec* b = ibLockList(view);
        for (int16_t i = 0; i < count; ++i)
            if (b[i].column == column && b[i].row == row) {
                gmFree(b[i].value);
                b[i].value = value;
                value = nullptr;
            }
        ibUnlockList(view);
        gmFree(value);
    };
    setCell(0, 0, valSetText(nullptr, "Harbour"));
    setCell(2, 0, valNewDouble(nullptr, 3));
    setCell(0, 1, valSetText(nullptr, "Mill"));   // no change cell: skipped
    setCell(0, 2, valSetText(nullptr, "Nobody"));
    setCell(2, 2, valNewDouble(nullptr, 1));
    MsgRecorder rec2;
    // Box 0 is the table head. Row 0 takes 3 from Harbour's 10 and leaves 7; row 1 has no number
    // and row 2 names no record, and neither stops the commit.
    EXPECT_TRUE(tbCommitTable(view, 0));
    ASSERT_EQ(rec2.count(), 1u);
    EXPECT_EQ(rec2.last().text, "Database successfully updated.");
    EXPECT_EQ(qtyOf(db, "a"), "7");
    EXPECT_EQ(qtyOf(db, "b"), "4");
    EXPECT_FALSE(tbCommitTable(view, 1));   // a cell is no table head
    // Without the key of row 0 no row can change a record any more: Mill has no number and Nobody
    // has no record. The commit then answers false, and the 7 stays.
    setCell(0, 0, nullptr);
    EXPECT_FALSE(tbCommitTable(view, 0));
    EXPECT_EQ(rec2.last().text, "No records has been updated.");
    EXPECT_EQ(qtyOf(db, "a"), "7");
    DestroyWindow(view);
}
