// Merging, copying and moving records between record databases, the name
// list, the merge and record list dialogs and the properties dialog, over
// real databases of the order form; damaged sources seeded.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/flfile.h"
#include "rtdatabase/dbcopy.h"
#include "rtdatabase/dbmergedlg.h"
#include "rtdatabase/dbprop.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// Names of the valid entries in slot order, so a test sees both what a library holds and where.
// `slots`, if given, receives the full slot count including the empty ones.
std::vector<std::string> fileNames(HWND owner, GmHandle lib, int32_t* slots = nullptr)
{
    std::vector<std::string> out;
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    const int32_t n = olbHdrSlots(hdr.get());
    if (slots) *slots = n;
    GmLock<uint8_t> h(hdr.get());
    // The entries follow the fixed head directly. With no slots the pointer stays null and the
    // loop does not run. A name may fill its 32 bytes without a terminator, hence the bounded
    // length.
    const LibEntry* e = n > 0 ? reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize) : nullptr;
    for (int32_t i = 0; i < n; ++i)
        if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    return out;
}

std::string customerOf(HWND owner, GmHandle lib, const char* name)
{
    GmHandle img = olbReadObjNamed(owner, lib, name);
    return takeField(img, 0);
}

// A drive with four free bytes.
BOOL WINAPI tinyDiskEx(LPCSTR, PULARGE_INTEGER avail, PULARGE_INTEGER total, PULARGE_INTEGER free)
{
    // Windows lets a caller pass null for the figures it doesn't want, so each pointer is tested
    // before it is written.
    if (avail) avail->QuadPart = 4;
    if (total) total->QuadPart = 4;
    if (free) free->QuadPart = 4;
    return TRUE;
}
// The same four bytes told through the older call: 1 sector per cluster, 1 byte per sector and 4
// free clusters. Both hooks are replaced, so the result does not depend on which one is asked.
BOOL WINAPI tinyDisk(LPCSTR, LPDWORD spc, LPDWORD bps, LPDWORD freeClusters, LPDWORD total)
{
    *spc = 1;
    *bps = 1;
    *freeClusters = 4;
    *total = 4;
    return TRUE;
}

// Both databases are new for each test. "second" in the source and "Second" in the target differ
// only in case and are the single duplicate; "Fourth" and "Fifth" are new to the target.
class DbCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = new OrderDb({{"First", "Harbour", "3", "n1"}, {"Second", "Alder", "4", "n2"}, {"Third", "Zed", "5", "n3"}});
        source = new OrderDb({{"second", "Birch", "6", "s2"}, {"Fourth", "Cedar", "7", "s4"}, {"Fifth", "Dune", "8", "s5"}});
    }
    void TearDown() override
    {
        // Closes list windows a test may have left open, from the last to the first, so the
        // indexes still to come stay valid when a window drops out of the list.
        for (int16_t i = dvListCount(); i > 0; --i) DestroyWindow(dvListAt(static_cast<int16_t>(i - 1)));
        delete source;
        delete target;
    }
    // Merges the source into the target, comparing names by the target's rule. The tests use mode
    // 1, which asks about duplicates, and mode 3, which goes ahead without a box.
    int merge(int mode, GmHandle* dups = nullptr, int32_t* n = nullptr)
    {
        return dbMergeDb(target->view, target->lib, source->lib, olbGetCompare(target->lib), dups, n, mode);
    }
    DbHooks hooks;
    OrderDb* target = nullptr;
    OrderDb* source = nullptr;
};
}  // namespace

TEST_F(DbCopy, MergeAnsweredNoAddsTheNewNamesAndListsTheDuplicate)
{
    MsgRecorder boxes;
    boxes.answer(IDNO);
    GmHandle dups = nullptr;
    int32_t n = 0;
    EXPECT_EQ(0, merge(1, &dups, &n));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Found 1 records already in the database (with same record names).  Overwrite?", boxes.last().text);
    ASSERT_EQ(1, n);
    {
        GmLock<int32_t> d(dups);
        // The list holds slots of the source, not of the target: "second" is slot 0 there, while
        // "Second" is slot 1 in the target. The caller frees the list.
        EXPECT_EQ(0, d.get()[0]);
    }
    gmFree(dups);
    int32_t slots = 0;
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third", "Fourth", "Fifth"}),
              fileNames(target->view, target->lib, &slots));
    // The rewritten directory has one slot for each of the five records and 64 spare ones.
    EXPECT_EQ(5 + 64, slots);
    EXPECT_EQ("Alder", customerOf(target->view, target->lib, "Second"));
    EXPECT_EQ("Cedar", customerOf(target->view, target->lib, "Fourth"));
}

TEST_F(DbCopy, MergeAnsweredYesReplacesTheTargetsVersion)
{
    MsgRecorder boxes;
    boxes.answer(IDYES);
    EXPECT_EQ(0, merge(1));
    int32_t slots = 0;
    // The replaced record does not keep its place: "Second" leaves slot 1 and the source's version
    // follows the remaining records, with its own spelling. The lookup below still finds it as
    // "Second", since names match without regard to case.
    EXPECT_EQ((std::vector<std::string>{"First", "Third", "second", "Fourth", "Fifth"}),
              fileNames(target->view, target->lib, &slots));
    EXPECT_EQ(5 + 64, slots);
    EXPECT_EQ("Birch", customerOf(target->view, target->lib, "Second"));
}

TEST_F(DbCopy, CancelAnswersOneAndLeavesTheTargetByteForByte)
{
    MsgRecorder boxes;
    boxes.answer(IDCANCEL);
    const Bytes before = fileBytes(target->path);
    EXPECT_EQ(1, merge(1));
    EXPECT_EQ(before, fileBytes(target->path));
}

TEST_F(DbCopy, TheCounterGrowsByTheIncrementForEveryAddedRecord)
{
    MsgRecorder boxes;
    ASSERT_TRUE(olbSetCounter(target->view, target->lib, 100, 5));
    EXPECT_EQ(0, merge(3));
    LibHdr head;
    ASSERT_TRUE(olbReadLibHead(target->view, target->lib, &head));
    // Two records are new, so the counter goes from 100 to 100 + 2 * 5 = 110. The duplicate
    // doesn't advance it, and the used count goes from 3 to 5.
    EXPECT_EQ(110, head.counter);
    EXPECT_EQ(5, head.increment);
    EXPECT_EQ(5, head.used);
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(DbCopy, AReadOnlyTargetAnswersMinusSevenAndStaysAsItWas)
{
    MsgRecorder boxes;
    const Bytes before = fileBytes(target->path);
    SetFileAttributesA(target->path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(-7, merge(3));
    // The attribute comes off before the comparison so that the file can be deleted later.
    SetFileAttributesA(target->path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(before, fileBytes(target->path));
}

TEST_F(DbCopy, ACorruptSourceRecordAnswersMinusNineAndTheTargetStays)
{
    MsgRecorder boxes;
    Bytes src = fileBytes(source->path);
    // The "Fifth" record's length word made far larger than the file.
    put32(src, static_cast<size_t>(OrderDb::recordAt(src, 2)), 0x7FFFFF);
    putFile(source->path, src);
    const Bytes before = fileBytes(target->path);
    EXPECT_EQ(-9, merge(3));
    EXPECT_EQ(before, fileBytes(target->path));
}

TEST_F(DbCopy, SeededDamagedSourcesNeverChangeTheTargetUnlessMerged)
{
    MsgRecorder boxes;
    const Bytes good = fileBytes(source->path);
    const Bytes before = fileBytes(target->path);
    Rng rng(96);
    for (int round = 0; round < 60; ++round) {
        Bytes bad = good;
        const size_t at = rng.below(static_cast<uint32_t>(bad.size()));
        const uint32_t kind = rng.below(5);
        if (!damagePlain(bad, at, static_cast<int32_t>(rng.next()), kind, rng)) bad.resize(at);
        putFile(source->path, bad);
        const int code = merge(3);
        if (code != 0) {
            EXPECT_EQ(before, fileBytes(target->path)) << "round " << round << " code " << code;
        } else {
            // A merge that succeeds changes the target rightly, so the old bytes go back for the
            // next round to compare against.
            putFile(target->path, before);
        }
        // Mode 3 asks nothing, so the answer 1 for a cancel can't occur: a round ends with 0 or a
        // negative code.
        EXPECT_TRUE(code == 0 || code < 0) << code;
    }
}

TEST_F(DbCopy, ACopyOfNoRecordsHasSixtyFourEmptySlots)
{
    MsgRecorder boxes;
    const std::string out = target->dir + "none.xdb";
    EXPECT_EQ(1, dbCopySelected(target->view, target->lib, nullptr, 0, out.c_str()));
    // The copy is read through a duplicate handle with its path changed, so the target's own
    // handle goes on pointing to the target.
    GmHandle lib = olbDupLib(target->lib);
    olbSetPath(lib, out.c_str());
    int32_t slots = 0;
    EXPECT_EQ(std::vector<std::string>{}, fileNames(target->view, lib, &slots));
    EXPECT_EQ(64, slots);
    olbFreeLib(lib);
}

TEST_F(DbCopy, AMoveRemovesTheRecordsPhysicallyAndRefusesItsOwnSource)
{
    MsgRecorder boxes;
    const std::string out = target->dir + "moved.xdb";
    const int32_t slots[] = {0, 2};
    // The destination is the source itself: the call answers 0 with one message box and must leave
    // the records in place, as the move after it still finds both.
    EXPECT_EQ(0, dbCopyRecordsTo(target->view, target->lib, slots, 2, target->path.c_str(), false));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(1, dbCopyRecordsTo(target->view, target->lib, slots, 2, out.c_str(), false));
    EXPECT_EQ(std::vector<std::string>{"Second"}, fileNames(target->view, target->lib));
    OlbBlock hdr(olbReadLibHdr(target->view, target->lib));
    // The moved records are gone from the directory, not just marked as deleted.
    EXPECT_EQ(0, olbCountDeleted(hdr.get()));
    GmHandle lib = olbDupLib(target->lib);
    olbSetPath(lib, out.c_str());
    EXPECT_EQ((std::vector<std::string>{"First", "Third"}), fileNames(target->view, lib));
    EXPECT_EQ("Zed", customerOf(target->view, lib, "Third"));
    olbFreeLib(lib);
}

TEST_F(DbCopy, NameListsAreLinesAndAFullDiskIsReported)
{
    MsgRecorder boxes;
    const std::string out = target->dir + "names.txt";
    // The slots are given out of order on purpose: the list follows this order, not the file's,
    // with a line break between names and none after the last.
    const int32_t slots[] = {2, 0};
    EXPECT_EQ(1, dbSaveNameList(target->view, target->lib, slots, 2, out.c_str()));
    const Bytes text = fileBytes(out);
    EXPECT_EQ("Third\r\nFirst", std::string(text.begin(), text.end()));
    // Starts from the current hooks and replaces just the two disk calls, so other file access
    // works as before. The list needs 5 + 2 + 5 = 12 bytes and the drive offers 4.
    FlOsHooks hooks = flGetOsHooks();
    hooks.diskFreeEx = tinyDiskEx;
    hooks.diskFree = tinyDisk;
    const FlOsHooks old = flSetOsHooks(&hooks);
    EXPECT_EQ(0, dbSaveNameList(target->view, target->lib, slots, 2, out.c_str()));
    // The real hooks go back before the next ASSERT, which could leave the test early and pass the
    // tiny drive on to later tests.
    flSetOsHooks(&old);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Not enough disk space to write file.", boxes.last().text);
    // The failed save must leave the earlier list whole, neither emptied nor cut short.
    const Bytes kept = fileBytes(out);
    EXPECT_EQ("Third\r\nFirst", std::string(kept.begin(), kept.end()));
}

TEST_F(DbCopy, TheMergeDialogRefusesItselfAndListsDuplicates)
{
    MsgRecorder boxes;
    boxes.answer(IDOK);   // the refusal
    boxes.answer(IDNO);   // keep the duplicate out
    // The first step names the target itself and draws the refusal, the second presses OK with an
    // empty path, the third names the real source, and the fourth answers the duplicates list.
    // driver.seen() counts these steps from zero.
    DialogDriver driver({
        DlgStep().set(200, target->path).command(2000, 0).press(0),
        DlgStep().set(200, "").press(IDOK),
        DlgStep().set(200, source->path).command(2000, 0).press(IDOK),
        DlgStep().check(111).press(IDOK),
    });
    const int merged = dbMergeDlg(target->view, target->lib);
    EXPECT_EQ(1, merged);
    ASSERT_LE(3u, driver.stepsRun());
    EXPECT_EQ("Merge Database", driver.seen(0).before.caption);
    ASSERT_LE(1u, boxes.count());
    EXPECT_EQ("You can not merge a file into itself.", boxes.boxes()[0].text);
    EXPECT_EQ("3", driver.seen(2).before.text(104));
    EXPECT_EQ("2.0", driver.seen(2).before.text(101));
    EXPECT_EQ("Duplicated Records", driver.seen(3).before.caption);
    EXPECT_EQ("The following 1 records were not copied because the names duplicate.", driver.seen(3).before.text(100));
    // The list shows the name as the source spells it, which is the record that was left out.
    EXPECT_EQ(std::vector<std::string>{"second"}, driver.seen(3).before.items(101));
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "Third", "Fourth", "Fifth"}),
              fileNames(target->view, target->lib));
}

TEST_F(DbCopy, PropertiesHideTheCounterWithoutOneAndShowSizeZeroForAnEmptyFile)
{
    MsgRecorder boxes;
    {
        DialogDriver driver({dlgPress(IDOK)});
        dbShowPropDlg(target->view, target->lib);
        ASSERT_EQ(1u, driver.stepsRun());
        const DlgSnapshot& s = driver.seen(0).before;
        EXPECT_EQ("Database Property", s.caption);
        EXPECT_EQ(target->path, s.text(100));
        EXPECT_EQ(std::to_string(fileBytes(target->path).size()), s.text(110));
        EXPECT_EQ("3", s.text(104));
        // Without a counter its controls are hidden, not shown with a zero. They appear once
        // olbSetCounter has given the database one.
        EXPECT_FALSE(s.at(2105).visible);
        EXPECT_FALSE(s.at(105).visible);
        EXPECT_FALSE(s.at(2106).visible);
    }
    ASSERT_TRUE(olbSetCounter(target->view, target->lib, 40, 2));
    {
        DialogDriver driver({dlgPress(IDOK)});
        dbShowPropDlg(target->view, target->lib);
        const DlgSnapshot& s = driver.seen(0).before;
        EXPECT_TRUE(s.at(2105).visible);
        EXPECT_EQ("40", s.text(105));
        EXPECT_EQ("2", s.text(106));
    }
    const std::string empty = target->dir + "empty.xdb";
    // A file of no bytes has no header to read. The dialog still opens and shows the size 0, while
    // the fields that would come from the header stay blank.
    putFile(empty, Bytes());
    GmHandle lib = olbDupLib(target->lib);
    olbSetPath(lib, empty.c_str());
    {
        DialogDriver driver({dlgPress(IDOK)});
        dbShowPropDlg(target->view, lib);
        const DlgSnapshot& s = driver.seen(0).before;
        EXPECT_EQ("0", s.text(110));
        EXPECT_EQ("", s.text(104));
        EXPECT_EQ("", s.text(102));
    }
    olbFreeLib(lib);
}
