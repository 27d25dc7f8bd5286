// Key lists of the database utilities over real record databases: which
// records give keys, in which order, filters, the error word, reading a key's
// record back, the key texts and the "Select a Record" list.
#include <gtest/gtest.h>
#include "fillin/fishooks.h"
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbuhooks.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/rcdimage.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Slot 0..4: two "Harbour", an empty key, "Alder", and "Zed" deleted later.
std::vector<Row> fiveRows()
{
    return {{"r1", "Harbour", "3", "n1"},
            {"r2", "", "4", "n2"},
            {"r3", "Alder", "5", "n1"},
            {"r4", "Harbour", "6", "n2"},
            {"r5", "Zed", "7", "n1"}};
}

struct Item {
    int32_t index;
    int32_t offset;
    std::string key;
};
// Decodes the list without the utilities' own readers, so the layout itself is checked: an 8-byte
// head, then packed items, each found by adding the size of the one before. A null list gives an
// empty vector, and the list is not freed.
std::vector<Item> itemsOf(GmHandle list)
{
    std::vector<Item> out;
    GmLock<uint8_t> p(list);
    if (!p) return out;
    DbuListHead head;
    memcpy(&head, p.get(), sizeof head);
    EXPECT_EQ(0, head.kind);
    uint32_t at = 8;
    for (int i = 0; i < head.count; ++i) {
        DbuKeyItem item;
        // Items are not aligned, hence the copy. After "Harbour" (20 bytes) and "Alder" (18 bytes)
        // the third item starts at 8 + 20 + 18 = 46, which is not a multiple of four.
        memcpy(&item, p.get() + at, 12);
        const char* key = reinterpret_cast<const char*>(p.get() + at + 12);
        // Twelve fixed bytes, the key and its terminating zero: "Alder" gives 13 + 5 = 18.
        EXPECT_EQ(13 + strlen(key), item.size);
        out.push_back({item.index, item.offset, key});
        at += item.size;
    }
    // The total counts the head as well, so it equals the position just after the last item.
    EXPECT_EQ(head.total, at);
    return out;
}

// The error word outlives a call and is shared by all tests in the process, so it is cleared on
// both sides of each one. The boxes member counts message boxes, which lets a test prove that a
// call stayed silent.
class DbuKeys : public ::testing::Test {
protected:
    void SetUp() override { dbuClearErr(); }
    void TearDown() override { dbuClearErr(); }
    DbHooks hooks;
    MsgRecorder boxes;
};
}  // namespace

TEST_F(DbuKeys, KeysInSlotOrderSkipEmptyAndDeletedKeepDuplicates)
{
    {
        OrderDb db(fiveRows());
        // Starts after the database is built, so the handles that OrderDb still holds belong to
        // the baseline and only blocks left by the calls below count.
        LeakCheck leaks;
        db.remove("r5");
        const Bytes file = fileBytes(db.path);
        GmHandle formId = nullptr;
        // A value that no modification time should equal, so the comparison below shows that the
        // call wrote it.
        int32_t time = -1;
        GmHandle list = dbuGetKeyList(db.path.c_str(), "Customer", &formId, &time);
        ASSERT_NE(nullptr, list);
        const std::vector<Item> items = itemsOf(list);
        ASSERT_EQ(3u, items.size());
        EXPECT_EQ("Harbour", items[0].key);
        EXPECT_EQ(0, items[0].index);
        EXPECT_EQ("Alder", items[1].key);
        EXPECT_EQ(2, items[1].index);
        EXPECT_EQ("Harbour", items[2].key);
        EXPECT_EQ(3, items[2].index);
        // An item's index is the slot in the LibHdr, not its place in the list: "Alder" is second
        // here but has index 2, because the empty key in slot 1 was skipped. Its offset must be
        // the one stored in that slot's entry.
        for (const Item& it : items) EXPECT_EQ(OrderDb::recordAt(file, it.index), it.offset);
        EXPECT_EQ(3, dbuKeyCount(list));
        EXPECT_EQ(flModifyTime(db.path.c_str()), time);
        EXPECT_NE(0, time);
        // Finding a field that is not the key shows that the returned FormID describes the whole
        // form.
        EXPECT_EQ(5, fdbFindField(formId, "Price", nullptr, nullptr));
        EXPECT_EQ(0, dbuGetErr());
        EXPECT_EQ("Harbour|Alder|Harbour|", takeText(dbuKeyListText(list, '|')));
        // The first of two equal keys, case ignored.
        DbuKeyItem found;
        ASSERT_TRUE(dbuFindKeyItem(list, "HARBOUR", &found));
        EXPECT_EQ(0, found.index);
        EXPECT_EQ(items[0].offset, found.offset);
        EXPECT_EQ(20u, found.size);
        // "Zed" went with the deleted record. An empty key matches nothing although r2 has one,
        // since empty keys never enter the list.
        EXPECT_FALSE(dbuFindKeyItem(list, "Zed", &found));
        EXPECT_FALSE(dbuFindKeyItem(list, "", &found));
        EXPECT_FALSE(dbuFindKeyItem(nullptr, "Alder", &found));
        gmFree(list);
        gmFree(formId);
        EXPECT_EQ(0u, boxes.count());
        EXPECT_EQ(0, leaks.delta());
    }
}

// The filter looks at one field while the keys come from another: "n1" in Note selects r1, r3 and
// r5, whose Customer texts form the list.
TEST_F(DbuKeys, FilterTakesRecordsWhoseFilterFieldEqualsTheValue)
{
    {
        OrderDb db(fiveRows());
        LeakCheck leaks;
        GmHandle n1 = blockOf(textBlock("n1"));
        GmHandle list = dbuCreateKeyData(db.path.c_str(), "Customer", "Note", n1, nullptr, nullptr);
        const std::vector<Item> items = itemsOf(list);
        ASSERT_EQ(3u, items.size());
        EXPECT_EQ("Harbour", items[0].key);
        EXPECT_EQ("Alder", items[1].key);
        EXPECT_EQ("Zed", items[2].key);
        gmFree(list);
        // Byte equality: another case is another value.
        GmHandle upper = blockOf(textBlock("N1"));
        // No match also gives a null list, and only the error word of 0 tells it from a failure.
        EXPECT_EQ(nullptr, dbuCreateKeyData(db.path.c_str(), "Customer", "Note", upper, nullptr, nullptr));
        EXPECT_EQ(0, dbuGetErr());
        EXPECT_EQ("Harbour\nAlder\nZed\n",
                  takeText(dbuFilteredKeyText(db.view, db.path.c_str(), "Customer", "Note", n1, '\n')));
        // A filter field that is not a field: -1 and no list.
        EXPECT_EQ(nullptr, dbuCreateKeyData(db.path.c_str(), "Customer", "Notes", n1, nullptr, nullptr));
        // An unknown filter field gives -1, whereas an unknown key field gives 6061, so a caller
        // can tell which name was wrong.
        EXPECT_EQ(-1, dbuGetErr());
        gmFree(upper);
        gmFree(n1);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuKeys, ErrorWordOfKeyLists)
{
    {
        OrderDb db(fiveRows());
        LeakCheck leaks;
        struct Case {
            const char* key;
            int16_t error;
        };
        // 6060 stands for a field that exists but holds no text, 6061 for a name the form lacks.
        // The lower-case "customer" succeeds, so field names are matched without regard to case.
        const Case cases[] = {{"Qty", 6060}, {"Price", 6060}, {"Count", 6060}, {"Nope", 6061}, {"customer", 0}};
        for (const Case& c : cases) {
            // Starting from 99 shows that a successful call also sets the word, back to 0.
            dbuSetErr(99);
            // A dummy non-null handle: a failing call has to overwrite it with null, or the gmFree
            // below would be given a handle that was never allocated.
            GmHandle formId = reinterpret_cast<GmHandle>(1);
            GmHandle list = dbuGetKeyList(db.path.c_str(), c.key, &formId, nullptr);
            EXPECT_EQ(c.error, dbuGetErr()) << c.key;
            EXPECT_EQ(c.error == 0, list != nullptr) << c.key;
            EXPECT_EQ(c.error == 0, formId != nullptr) << c.key;
            gmFree(list);
            gmFree(formId);
        }
        dbuClearErr();
        EXPECT_EQ(0, dbuGetErr());
        // Nothing to look up: no list, the word as it was.
        dbuSetErr(6061);
        EXPECT_EQ(nullptr, dbuGetKeyList(db.path.c_str(), "", nullptr, nullptr));
        EXPECT_EQ(nullptr, dbuGetKeyList("", "Customer", nullptr, nullptr));
        EXPECT_EQ(nullptr, dbuGetKeyList(nullptr, "Customer", nullptr, nullptr));
        EXPECT_EQ(0u, boxes.count());
        // A missing file: the open reports it and keeps its own code.
        EXPECT_EQ(nullptr, dbuGetKeyList((db.dir + "none.xdb").c_str(), "Customer", nullptr, nullptr));
        // Two error words are in play. The failed open sets the one read by fdbGetError and shows
        // the box, while the utilities' own word keeps the 6061 set above.
        EXPECT_EQ(6061, dbuGetErr());
        EXPECT_EQ(kFdbErrOpen, fdbGetError());
        EXPECT_EQ(1u, boxes.count());
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuKeys, ErrorTextsInTheStringTable)
{
    const struct {
        int16_t code;
        const char* text;
    } cases[] = {{6054, "Error reading LIBHDR in DBUTL"},
                 {6060, "The given key is not ASCII type"},
                 {6061, "The give name is not one of the field name"},
                 {6064, "The key field is not an integer nor a long data type"},
                 {6065, "The key field is not a date type"}};
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_TRUE(dbuShowErr(nullptr, c.code));
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ(c.text, boxes.last().text);
    }
    boxes.clear();
    // 6067 is an error the value search sets, yet it has no text here, so dbuShowErr returns false
    // and shows no box, as it does for -1 and 0.
    EXPECT_FALSE(dbuShowErr(nullptr, 6067));
    EXPECT_FALSE(dbuShowErr(nullptr, -1));
    EXPECT_FALSE(dbuShowErr(nullptr, 0));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(DbuKeys, KeyRecordReadBackByItem)
{
    {
        OrderDb db(fiveRows());
        LeakCheck leaks;
        GmHandle list = dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
        DbuKeyItem item;
        ASSERT_TRUE(dbuFindKeyItem(list, "alder", &item));
        // Filled beforehand, so that the name read back must come from the call.
        char name[32] = "x";
        GmHandle formId = nullptr;
        GmHandle rec = dbuReadKeyRecord(db.path.c_str(), &item, name, &formId);
        EXPECT_STREQ("r3", name);
        EXPECT_NE(nullptr, formId);
        // takeField frees the image it is given, so the first look uses a duplicate and the second
        // gives up rec itself.
        EXPECT_EQ("n1", takeField(gmDup(rec), 2));
        EXPECT_EQ("Alder", takeField(rec, 0));
        gmFree(formId);
        // A stale item reads nothing.
        DbuKeyItem stale = item;
        // Each stale item differs from the good one in a single member, so each refusal has one
        // cause. The index is tried far too high and negative; the offset is tried at the file
        // size, the first position past the end, and below zero.
        stale.index = 9999;
        EXPECT_EQ(nullptr, dbuReadKeyRecord(db.path.c_str(), &stale, name, nullptr));
        // A failed read empties the name, so the earlier "r3" cannot be mistaken for a result.
        EXPECT_STREQ("", name);
        stale = item;
        stale.index = -1;
        EXPECT_EQ(nullptr, dbuReadKeyRecord(db.path.c_str(), &stale, nullptr, nullptr));
        stale = item;
        stale.offset = static_cast<int32_t>(fileBytes(db.path).size());
        EXPECT_EQ(nullptr, dbuReadKeyRecord(db.path.c_str(), &stale, nullptr, nullptr));
        stale.offset = -8;
        EXPECT_EQ(nullptr, dbuReadKeyRecord(db.path.c_str(), &stale, nullptr, nullptr));
        // Stale items are refused silently, unlike the bad records met during a walk, which are
        // reported in a box.
        EXPECT_EQ(0u, boxes.count());
        gmFree(list);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuKeys, KeyTextOfAGivenListOrOfTheDatabase)
{
    {
        OrderDb db(fiveRows());
        LeakCheck leaks;
        // With no list given, the keys are read from the database, and the separator also follows
        // the last key.
        EXPECT_EQ("Harbour,Alder,Harbour,Zed,", takeText(dbuKeyText(db.view, db.path.c_str(), "Customer", nullptr, ',')));
        GmHandle n2 = blockOf(textBlock("n2"));
        GmHandle list = dbuCreateKeyData(db.path.c_str(), "Customer", "Note", n2, nullptr, nullptr);
        // A given list is used as it is: only r4 has both "n2" and a key, so one "Harbour" appears
        // although the database holds two.
        EXPECT_EQ("Harbour;", takeText(dbuKeyText(db.view, db.path.c_str(), "Customer", list, ';')));
        EXPECT_EQ("<none>", takeText(dbuKeyText(db.view, db.path.c_str(), "Qty", nullptr, ';')));
        gmFree(list);
        gmFree(n2);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuKeys, SelectARecordStartsOnTheInitialKey)
{
    {
        OrderDb db(fiveRows());
        LeakCheck leaks;
        // The script is set up before the call that shows the dialog. It presses OK without
        // selecting anything, so the record that comes back reveals which row was selected at the
        // start.
        DialogDriver d({dlgPress(IDOK)});
        GmHandle rec = dbuPickRecordByKey(db.view, db.path.c_str(), "Customer", nullptr, "Zed");
        EXPECT_EQ("Select a Record", d.seen(0).before.caption);
        // The dialog shows the keys sorted, whereas the list itself keeps slot order, so a row
        // number is not an item number.
        EXPECT_EQ((std::vector<std::string>{"Alder", "Harbour", "Harbour", "Zed"}), d.seen(0).before.items(1000));
        EXPECT_EQ("7", takeField(gmDup(rec), 1));
        EXPECT_EQ("Zed", takeField(rec, 0));
        // A chosen duplicate reads the first record of that key.
        GmHandle list = dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
        // Row 2 is the second "Harbour". The record is looked up by key text, so r1 with "n1"
        // comes back and r4 with "n2" cannot be reached this way.
        DialogDriver d2({DlgStep().select(1000, 2).press(IDOK)});
        rec = dbuPickRecordByKey(db.view, db.path.c_str(), "Customer", list, nullptr);
        EXPECT_EQ("n1", takeField(rec, 2));
        DialogDriver d3({dlgPress(IDCANCEL)});
        // Cancel gives no record even though an initial key was passed.
        EXPECT_EQ(nullptr, dbuPickRecordByKey(db.view, db.path.c_str(), "Customer", list, "Alder"));
        gmFree(list);
        // No keys: no list shown.
        EXPECT_EQ(nullptr, dbuPickRecordByKey(db.view, db.path.c_str(), "Qty", nullptr, nullptr));
        EXPECT_EQ(6060, dbuGetErr());
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuKeys, HooksAnswerThroughTheUtilities)
{
    {
        OrderDb db(fiveRows());
        LeakCheck leaks;
        // Starts from the design hooks and replaces the database entries, and the table must be
        // set before fisHooks() is used to reach the utilities.
        FisHooks h = fisDesignHooks();
        dbuFillHooks(&h);
        fisSetHooks(&h);
        int32_t count = 0, stamp = 0;
        GmHandle desc = nullptr;
        // The hook differs from the direct function: it takes a count to fill and a filter as
        // text. An empty filter lets all four non-empty keys through.
        GmHandle list = fisHooks().dbuCreateKeyData(db.path.c_str(), "Customer", &count, "", &desc, &stamp);
        EXPECT_EQ(4, count);
        EXPECT_NE(nullptr, desc);
        EXPECT_EQ(flModifyTime(db.path.c_str()), stamp);
        gmFree(list);
        gmFree(desc);
        list = fisHooks().dbuCreateKeyData(db.path.c_str(), "Customer", &count, "Nope", nullptr, nullptr);
        EXPECT_EQ(nullptr, list);
        // The count is reset on failure too, so the 4 from the call before does not linger.
        EXPECT_EQ(0, count);
        EXPECT_EQ(-1, fisHooks().dbuGetError());
        fisHooks().dbuClearError();
        EXPECT_EQ(0, dbuGetErr());
        list = fisHooks().dbuGetKeyList(db.path.c_str(), "Qty", nullptr, nullptr);
        EXPECT_EQ(nullptr, list);
        EXPECT_EQ(6060, fisHooks().dbuGetError());
        list = fisHooks().dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
        // Row 0 of the sorted dialog is "Alder", although slot 0 of the database holds "Harbour".
        DialogDriver d({DlgStep().select(1000, 0).press(IDOK)});
        EXPECT_EQ("Alder", takeField(fisHooks().dbuPickRecord(db.view, db.path.c_str(), "Customer", list), 0));
        gmFree(list);
        EXPECT_EQ(0, leaks.delta());
    }
}

// Callers go on reading from the handle, so its position is part of the result: past the 40-byte
// header and the FormID, with left counting the bytes from there to the end of the file.
TEST_F(DbuKeys, OpenByPathLeavesTheFileAtTheLibHdr)
{
    OrderDb db(fiveRows());
    const Bytes file = fileBytes(db.path);
    uint32_t size = 0;
    GmHandle formId = nullptr;
    int32_t left = 0, time = 0;
    HANDLE h = fdbOpenDb(db.path.c_str(), &size, &formId, &left, &time);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(file.size(), size);
    EXPECT_EQ(OrderDb::hdrAt(file), flTell(h));
    EXPECT_EQ(static_cast<int32_t>(file.size() - OrderDb::hdrAt(file)), left);
    EXPECT_EQ(flModifyTime(db.path.c_str()), time);
    // A FormID begins with its own length, which must agree with the length at offset 40 of the
    // file. The size test keeps a short block from being read.
    EXPECT_EQ(static_cast<uint32_t>(get32(file, 40)), gmSize(formId) >= 4 ? *static_cast<uint32_t*>(gmLock(formId)) : 0u);
    gmUnlock(formId);
    gmFree(formId);
    flClose(h);
    // Its own codes; the utilities' word stays as it was.
    dbuSetErr(6060);
    Bytes bad = file;
    bad[16] = 'G';   // the type word "FORMDB"
    putFile(db.dir + "hdr.xdb", bad);
    // A non-zero start shows that a failed open resets the time, just as it must null formId,
    // which still holds the freed handle from above.
    time = 5;
    EXPECT_EQ(INVALID_HANDLE_VALUE, fdbOpenDb((db.dir + "hdr.xdb").c_str(), &size, &formId, &left, &time));
    EXPECT_EQ(kFdbErrHeader, fdbGetError());
    EXPECT_EQ(nullptr, formId);
    EXPECT_EQ(0, time);
    EXPECT_EQ(nullptr, dbuGetKeyList((db.dir + "hdr.xdb").c_str(), "Customer", nullptr, nullptr));
    EXPECT_EQ(6060, dbuGetErr());
    // An empty file fails as a read error rather than a header error. The null arguments show that
    // each result may be declined.
    putFile(db.dir + "empty.xdb", Bytes());
    EXPECT_EQ(INVALID_HANDLE_VALUE, fdbOpenDb((db.dir + "empty.xdb").c_str(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(kFdbErrRead, fdbGetError());
}
