// The fill-in state of real page windows: its record as created, the none
// values without a window or a state, the current box and button focus,
// the fields that free what they replace, and the hooks through which it
// reaches the runtime (here the design program's bodies unless a test puts
// fakes in).
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include "fillin/fisdraw.h"
#include "fillin/fishooks.h"
#include "fillin/ibmsgtext.h"
#include "fillin/prec.h"
#include "formlogic/fdo.h"
#include "model/pfile.h"
#include "model/pgs.h"
#include "tests/fillin/fistest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;

namespace {
// Gives each test a host window and a one-page form window in it. The page carries its fill-in
// state from the start, and destroying the host takes the page and that state with it.
struct FisState : testing::Test {
    HWND host = nullptr;
    HWND page = nullptr;
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use page
        // without checking it.
        host = newHost();
        ASSERT_NE(host, nullptr);
        page = pageWindow(host, formWith(1));
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override
    {
        // The hooks go back before the windows are destroyed, so freeing the state runs the design
        // bodies and not fakes left by a test.
        fisSetHooks(nullptr);
        if (IsWindow(host)) DestroyWindow(host);
    }
    // Installs a table of n boxes on page 0 (kinds and columns as given).
    void installBoxes(std::initializer_list<BoxSpec> specs)
    {
        GmHandle b = boxes(specs);
        // The swap hands back the table it replaces, and the caller has to free it. The new table
        // belongs to the state from here on.
        gmFree(fisSwapPageTable(page, pageTable({{b, static_cast<int16_t>(specs.size())}})));
    }
};

// What fake hooks saw.
struct Seen {
    // The fakes are lambdas without captures, as plain function pointers require, so they both
    // read their answers from here and record their calls here. The one instance lives as long as
    // the program: a test that compares calls empties them first.
    std::vector<std::string> calls;
    bool option = false;
    int16_t style = 0;
};
Seen& seen()
{
    static Seen s;
    return s;
}

std::string tempName(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // GetTempPathA answers a folder that ends in a backslash, so the name can follow directly.
    return std::string(dir) + name;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A form-log block of 68 bytes with the print option.
GmHandle logBlock(uint8_t print, int16_t kind = 311)
{
    // The block starts with its own length at 0, the kind at 4 and a word of 10 at 6; the print
    // option is the byte at 8. Another kind than 311 makes a block that is not taken as a form
    // log.
    Bytes b(68, 0);
    put32(b, 0, 68);
    put16(b, 4, kind);
    put16(b, 6, 10);
    b[8] = print;
    return gmFromBytes(b.data(), 68);
}
}  // namespace

TEST_F(FisState, CreatedRecordIsZerosButItsSizeAndNoBoxes)
{
    ASSERT_NE(fisGetHandle(page), nullptr);
    // The handle of the state is kept in the window's extra bytes at offset 22, so the accessor
    // and the raw window word have to agree.
    EXPECT_EQ(reinterpret_cast<GmHandle>(GetWindowLongA(page, 22)), fisGetHandle(page));
    Bytes want(236, 0);
    // The record begins with its own size, and its fields are packed, which is why the words set
    // to -1 below sit at odd offsets. A field added in between would shift them and fail here.
    put32(want, 0, 236);
    for (size_t at : {125u, 127u, 129u, 137u}) put16(want, at, -1);   // edit, current, table, error box
    FillStateRec* s = fisLock(page);
    ASSERT_NE(s, nullptr);
    // The bytes are copied while the record is locked, because the pointer is good only until
    // fisUnlock. Comparing as hex text shows the differing bytes on failure.
    const Bytes got(reinterpret_cast<unsigned char*>(s), reinterpret_cast<unsigned char*>(s) + 236);
    fisUnlock(page);
    EXPECT_EQ(hexOf(want), hexOf(got));
    // Created again: the same state.
    GmHandle h = fisGetHandle(page);
    EXPECT_TRUE(fisCreate(page));
    EXPECT_EQ(h, fisGetHandle(page));
    // The design program's state has no identity block, database or form log.
    EXPECT_EQ(nullptr, fisGetFieldMap(page));
    EXPECT_EQ(nullptr, fisGetDatabase(page));
    EXPECT_EQ(nullptr, fisGetFormLog(page));
    // Without a database the path is not asked for a buffer, so null is accepted.
    EXPECT_FALSE(fisGetDatabasePath(page, nullptr));
}

TEST_F(FisState, WithoutWindowOrStateEveryAccessorAnswersNone)
{
    HWND bare = newHost();   // a window without a state
    // Both cases run through the same checks: no window at all, and a window that exists but has
    // no state.
    for (HWND w : {static_cast<HWND>(nullptr), bare}) {
        SCOPED_TRACE(w ? "window without a state" : "no window");
        // Counts blocks from here to the end of the pass, so a block passed to a setter below and
        // not freed by it would show.
        LeakCheck leaks;
        // The calls run while the table is built, once for each window. The expected value differs
        // by kind: indexes and codes answer -1, counts, modes and positions 0.
        const struct {
            const char* what;
            int got, none;
        } ints[] = {
            {"current box", fisCurBox(w), -1},           {"edit box", fisGetEditBox(w), -1},
            {"table box", fisGetTableBox(w), -1},        {"button focus", fisGetButtonFocus(w), -1},
            {"error box", fisGetErrorCode(w), -1},       {"command result", fisGetCmdResult(w), -1},
            {"view index", fisGetViewIndex(w), -1},      {"set current", ibSetCurrent(w, 0), -1},
            {"set table box", fisSetTableBox(w, 2), -1}, {"column", ibCurColumn(w), -1},
            {"table head", ibCurTableHead(w), -1},       {"box count", ibCount(w), 0},
            {"box total", fisGetBoxTotal(w), 0},         {"saved mode", fisGetSavedMode(w), 0},
            {"dialog answer", fisGetDialogAnswer(w), 0}, {"frame style", fisFrameStyle(w), 0},
            {"history position", fisGetHistoryPos(w), 0}, {"pick value", fisGetPickValue(w), 0},
        };
        for (const auto& c : ints) EXPECT_EQ(c.none, c.got) << c.what;
        // Starts at a value the call must overwrite: even without a state the kind is set, to 0.
        // The text below starts as "x" for the same reason and comes back empty.
        int16_t kind = 9;
        EXPECT_EQ(nullptr, fisGetUndo(w, &kind));
        EXPECT_EQ(0, kind);
        for (GmHandle h : {fisGetPageTable(w), fisGetFieldMap(w), fisGetDatabase(w), fisGetFormLog(w),
                           fisGetCmdWork(w), fisGetStrangerDb(w), fisGetErrorList(w), fisGetFileFolder(w),
                           fisGetCurObj(w), fisGetFocusedButtonObj(w), fisDupDatabasePath(w), fisGetHistory(w)})
            EXPECT_EQ(nullptr, h);
        char text[32] = "x";
        EXPECT_FALSE(fisGetRecordName(w, text));
        EXPECT_STREQ("", text);
        EXPECT_FALSE(fisGetLastError(w, text, sizeof text));
        EXPECT_FALSE(fisGetBatchFile(w, text, sizeof text));
        // These three answer true without a state, unlike the flags after them, so a caller cannot
        // take false as the general answer for a missing state.
        EXPECT_TRUE(fisIsSortAscending(w));
        EXPECT_TRUE(fisGetNoTransition(w));
        EXPECT_TRUE(fisLogShowsBase(w));
        EXPECT_FALSE(fisRequiredMarks(w));
        EXPECT_FALSE(fisIsDataPage(w));
        EXPECT_FALSE(fisIsMouseBlocked(w));
        // Setters do nothing; blocks they would own are not lost.
        fisSetRecordName(w, "Smith");
        fisSetFormId(w, gmFromStr("id"));
        fisSetUndo(w, gmFromStr("undo"), 2);
        fisSetBatchFile(w, "batch.txt");
        fisAddLastError(w, "error");
        fisSetButtonFocus(w, 0);
        fisFree(w);
        EXPECT_EQ(0, leaks.delta());
    }
    DestroyWindow(bare);
}

TEST_F(FisState, CurrentBoxAndButtonFocusClearEachOther)
{
    installBoxes({{3, "A", nullptr}, {3, "B", nullptr}, {3, "C", nullptr}});
    EXPECT_EQ(3, ibCount(page));
    // The answer is the box that was current before the call, here none.
    EXPECT_EQ(-1, ibSetCurrent(page, 1));
    EXPECT_EQ(1, fisCurBox(page));
    // The box count itself is no box: current becomes none, the previous
    // one is answered.
    EXPECT_EQ(1, ibSetCurrent(page, 3));
    EXPECT_EQ(-1, fisCurBox(page));
    // A negative index also means none, whatever its value.
    EXPECT_EQ(-1, ibSetCurrent(page, -5));
    fisSetButtonList(page, gmReAlloc(nullptr, 2 * sizeof(FisButtonEntry)), 2);
    ibSetCurrent(page, 2);
    // The table box is set as well, so that the focus below has two things to clear.
    fisSetTableBox(page, 1);
    fisSetButtonFocus(page, 0);
    EXPECT_EQ(0, fisGetButtonFocus(page));
    EXPECT_EQ(-1, fisCurBox(page));
    EXPECT_EQ(-1, fisGetTableBox(page));
    // Answers -1 because the button focus had already cleared the current box. Making box 2
    // current takes the focus away in turn, so at most one of the two is set.
    EXPECT_EQ(-1, ibSetCurrent(page, 2));
    EXPECT_EQ(-1, fisGetButtonFocus(page));
    // A negative focus leaves the current box.
    fisSetButtonFocus(page, -1);
    EXPECT_EQ(2, fisCurBox(page));
    fisClearCurrent(page);
    EXPECT_EQ(-1, fisCurBox(page));
    // Without a button list there is no focused entry.
    fisSetButtonFocus(page, 1);
    fisSetButtonList(page, nullptr, 0);
    EXPECT_EQ(-1, fisGetButtonFocus(page));
}

TEST_F(FisState, TableCellsAnswerTheirColumnAndHead)
{
    BoxSpec head = {3, "Tab", nullptr, kObtTable};
    BoxSpec cell = {3, "", nullptr, kObtTable};
    installBoxes({{3, "A", nullptr}, head, cell, cell});
    {
        InputBoxRec* b = ibLockList(page);
        ASSERT_NE(b, nullptr);
        // The list is locked once for all the changes and unlocked before the accessors below lock
        // it themselves.
        b[1].column = b[1].row = kIbTableHead;
        b[2].column = 0;
        b[2].row = 0;
        b[3].column = 1;
        b[3].row = 0;
        ibUnlockList(page);
    }
    // The plain field has neither column nor head. The head has no column but answers itself as
    // head, and both cells lead back to box 1.
    const struct {
        int16_t current, column, head;
    } cases[] = {{0, -1, -1}, {1, -1, 1}, {2, 0, 1}, {3, 1, 1}};
    for (const auto& c : cases) {
        ibSetCurrent(page, c.current);
        EXPECT_EQ(c.column, ibCurColumn(page)) << c.current;
        EXPECT_EQ(c.head, ibCurTableHead(page)) << c.current;
    }
    EXPECT_TRUE(ibIsTableHead(fisGetPageBoxes(page, 0, nullptr), 4, 1));
    // Index 4 is one past the end of the four boxes and is answered with false.
    EXPECT_FALSE(ibIsTableHead(fisGetPageBoxes(page, 0, nullptr), 4, 4));
}

TEST_F(FisState, RequiredMarksFollowTheOptionOnlyAtZero)
{
    // The other slots stay null, and fisSetHooks leaves the design bodies in those.
    FisHooks h = {};
    h.optHighlightRequired = [] { return seen().option; };
    fisSetHooks(&h);
    // At 0 the option decides and at 1 the marks show whatever the option says. The other values
    // tried, 7 and 255, show none even with the option on.
    const struct {
        uint8_t marks;
        bool option, shown;
    } cases[] = {{0, false, false}, {0, true, true}, {1, false, true}, {1, true, true}, {255, true, false}, {7, true, false}};
    for (const auto& c : cases) {
        seen().option = c.option;
        fisSetRequiredMarks(page, c.marks);
        EXPECT_EQ(c.shown, fisRequiredMarks(page)) << int(c.marks) << " " << c.option;
    }
}

TEST_F(FisState, TemporaryStrangerDatabaseIsDeletedOnlyAsTmp)
{
    // A file is deleted when it is both marked temporary and named .tmp, in either case of
    // letters. Marked but named .xdb, it is dropped from the state and stays on disk; unmarked,
    // the state keeps the name as well.
    const struct {
        const char* name;
        bool temp, deleted, dropped;
    } cases[] = {
        {"fisstate_x.tmp", true, true, true},
        {"fisstate_y.TMP", true, true, true},
        {"fisstate_x.xdb", true, false, true},
        {"fisstate_z.tmp", false, false, false},
    };
    for (const auto& c : cases) {
        const std::string path = tempName(c.name);
        putFile(path, Bytes(8, 1));
        fisSetStrangerDb(page, gmFromStr(path.c_str()));
        fisSetStrangerDbTemp(page, c.temp);
        fisFreeStrangerDb(page);
        EXPECT_EQ(c.deleted, !fileExists(path)) << c.name;
        EXPECT_EQ(c.dropped, fisGetStrangerDb(page) == nullptr) << c.name;
        // The mark reads false afterwards in all four cases, so it cannot carry over to the next
        // database.
        EXPECT_FALSE(fisStrangerDbTemp(page)) << c.name;
        // Removes the files that the call rightly left; for the others this does nothing.
        DeleteFileA(path.c_str());
    }
}

TEST_F(FisState, StatusTextIsHiddenByTheFormsOptions)
{
    fisSetStatusText(page, "Enter the name");
    char text[64];
    fisGetMsgText(text, sizeof text);
    EXPECT_STREQ("Enter the name", text);
    // Leaves the text empty, so the last check below can tell a hidden text from one that was
    // shown.
    fisSetStatusText(page, "");
    fisGetMsgText(text, sizeof text);
    EXPECT_STREQ("", text);
    FormDataOptions o;
    fdoNew(&o);
    // The flag is added to the defaults from fdoNew, so it is the one option that changes.
    o.flags |= kFdoNoStatus;
    GmHandle r = gmFromBytes(&o, sizeof o);
    fdoSet(wsGetForm(page), r);
    // fdoSet leaves the block with its caller, so the test frees it; the form's options still work
    // afterwards.
    gmFree(r);
    fisSetStatusText(page, "Enter the name");
    fisGetMsgText(text, sizeof text);
    EXPECT_STREQ("", text);
}

TEST_F(FisState, UndoSnapshotsGoThroughTheReleaseHook)
{
    FisHooks h = {};
    // The hook takes over the snapshot, so this fake has to free it. It copies the text first, at
    // most 15 characters so that the zero at the end of t stays, and the lock ends before the
    // block is freed.
    h.rcdFreeUndoData = [](HWND, GmHandle data, int16_t kind) {
        char t[16] = "";
        {
            GmLock<char> p(data);
            if (p) strncpy(t, p.get(), sizeof t - 1);
        }
        seen().calls.push_back(std::string("free ") + t + " " + std::to_string(kind));
        gmFree(data);
    };
    h.rcdClearUndo = [](HWND) { seen().calls.push_back("clear"); };
    fisSetHooks(&h);
    seen().calls.clear();
    LeakCheck leaks;
    fisSetUndo(page, gmFromStr("first"), 2);
    // Setting the second snapshot releases the first, and with the kind stored beside it (2), not
    // the new one.
    fisSetUndo(page, gmFromStr("second"), 1);
    int16_t kind = 0;
    EXPECT_NE(nullptr, fisGetUndo(page, &kind));
    EXPECT_EQ(1, kind);
    DestroyWindow(page);
    // The order matters: the runtime's undo is cleared while the last snapshot still exists, and
    // then that snapshot is released with its own kind.
    EXPECT_EQ((std::vector<std::string>{"free first 2", "clear", "free second 1"}), seen().calls);
    EXPECT_EQ(nullptr, fisGetHandle(page));
    EXPECT_LT(leaks.delta(), 0);   // the state and the window's records went too
}

TEST_F(FisState, FreeingReleasesEverythingTheStateHolds)
{
    FisHooks h = {};
    // The list goes to the hook together with the count given to fisSetMapper, which is how the 4
    // gets into the recorded call.
    h.fldFreeList = [](GmHandle entries, int32_t count) {
        seen().calls.push_back("mapper " + std::to_string(count));
        gmFree(entries);
    };
    h.fisFreeHistoryList = [](GmHandle list) {
        seen().calls.push_back("history");
        gmFree(list);
    };
    fisSetHooks(&h);
    seen().calls.clear();
    HWND other = pageWindow(host, formWith(1));
    // Counted after the window has its state but before anything is put in it. Freeing must
    // therefore end one block lower, the one being the state itself.
    const int32_t before = gmLiveBlocks();
    const std::string handed = tempName("fisstate_handover.tmp");
    // The hand-over names a real file, because freeing the state has to delete the file as well as
    // the name.
    putFile(handed, Bytes(4, 1));
    GmHandle b = boxes({{3, "A", textValue("a value")}, {4, "B", shortValue(3)}});
    gmFree(fisSwapPageTable(other, pageTable({{b, 2}})));
    fisSetFormId(other, gmFromStr("form id"));
    fisSetRecordName(other, "Smith");
    fisSwapFormLog(other, logBlock(0));
    fisSetLogStrings(other, gmFromStr("strings"));
    fisSetButtonList(other, gmReAlloc(nullptr, 20), 2);
    fisSetCmdWork(other, gmFromStr("work"));
    fisSetCmdBuffer(other, gmFromStr("one"), gmFromStr("two"));
    fisSetBatchFile(other, "batch.txt");
    // This database is not marked temporary, so just the name is freed.
    fisSetStrangerDb(other, gmFromStr("C:\\other.xdb"));
    fisSetBoxRange(other, gmFromStr("range"));
    fisSetListButtons(other, gmReAlloc(nullptr, 18), 1);
    fisAddLastError(other, "Location: x\r\n");
    // The blanks around the folder are cut off when it is stored; the check below reads it without
    // them.
    fisSetFileFolder(other, "  C:\\data  ");
    fisReplaceMergeConfig(other, gmFromStr("merge"));
    fisSetErrorList(other, gmFromStr("errors"));
    fisSetMapper(other, gmFromStr("mapper"), 4);
    fisSetCellSel(other, 1, gmReAlloc(nullptr, 2), nullptr);
    fisSetHistory(other, gmFromStr("history"));
    FisHandOver over = {gmFromStr(handed.c_str()), 0, 0, 1};
    fisSetHandOver(other, &over);
    {
        GmLock<char> folder(fisGetFileFolder(other));
        EXPECT_STREQ("C:\\data", folder.get());
    }
    // Shows that the setters really stored their blocks. Without this the count at the end would
    // also match if they had done nothing.
    EXPECT_GT(gmLiveBlocks(), before + 20);
    fisFree(other);
    EXPECT_EQ(nullptr, fisGetHandle(other));
    EXPECT_EQ(before - 1, gmLiveBlocks());   // the state itself went too
    EXPECT_EQ((std::vector<std::string>{"mapper 4", "history"}), seen().calls);
    EXPECT_FALSE(fileExists(handed));
    // The window goes after its state was freed by hand, so its destruction has to cope with
    // having none.
    DestroyWindow(other);
}

TEST_F(FisState, LogPrintOptionDecidesTheBasePage)
{
    const struct {
        const char* what;
        GmHandle log;
        bool shows;
    } cases[] = {
        {"no log", nullptr, true},
        {"print all", logBlock(0), true},
        {"record only", logBlock(1), false},
        {"not a log block", logBlock(1, 310), true},
    };
    for (const auto& c : cases) {
        // The log of the case before is dropped first, so the state holds none when the next block
        // goes in. From then on the state owns the block built in the table above.
        fisDropFormLog(page);
        fisSwapFormLog(page, c.log);
        // Only a block of the right kind with print option 1 hides the base page. The last case
        // has option 1 too, but its kind of 310 makes the option count for nothing.
        EXPECT_EQ(c.shows, fisLogShowsBase(page)) << c.what;
        EXPECT_EQ(c.shows, fisPrintsBase(page, wsGetForm(page))) << c.what;
    }
}

TEST_F(FisState, LoadedLogSeedsACounterKeptInIt)
{
    {
        FillStateRec* s = fisLock(page);
        ASSERT_NE(s, nullptr);
        // Filled in by hand to stand for a counter found on the form that starts at 100 and goes
        // up by 1. The record is unlocked before the load, which uses these fields.
        s->counterFound = 1;
        s->counterSource = 0;
        s->counterStart = 100;
        s->counterStep = 1;
        fisUnlock(page);
    }
    EXPECT_TRUE(fisLoadFormLog(page));
    // The expected log is a fresh one, since this test writes no log file. The three counter
    // fields at 28, 32 and 36 are all that is added to its header.
    Bytes want(68, 0);
    put32(want, 0, 68);
    put16(want, 4, 311);
    put16(want, 6, 10);
    put32(want, 28, 99);   // start minus step: the first number shown is 100
    put32(want, 32, 1);
    want[36] = 1;
    EXPECT_EQ(hexOf(want), hexOf(blockBytes(fisGetFormLog(page))));
    EXPECT_TRUE(fisLogShowsBase(page));
    // No boxes: nothing to write.
    EXPECT_FALSE(fisSaveFormLog(page));
}

TEST_F(FisState, SmallFieldsKeepWhatTheirSettersSay)
{
    // Going by the answers, the value 1 makes the sort ascending and 0 does not.
    fisSetSortDescending(page, 0);
    EXPECT_FALSE(fisIsSortAscending(page));
    fisSetSortDescending(page, 1);
    EXPECT_TRUE(fisIsSortAscending(page));
    // The answer is the mode before the call, 0 at first and kFisViewMode the second time. Mode 0
    // counts as a data page.
    EXPECT_EQ(0, fisSetSavedMode(page, kFisViewMode));
    EXPECT_TRUE(fisIsViewMode(page));
    EXPECT_FALSE(fisIsDataPage(page));
    EXPECT_EQ(kFisViewMode, fisSetSavedMode(page, 0));
    EXPECT_TRUE(fisIsDataPage(page));
    fisSetKeepFile(page, true);
    EXPECT_TRUE(fisKeepFile(page));
    // Compares the whole word, so setting the keep flag must not touch another bit. The lock taken
    // inside the check is given back on the next line.
    EXPECT_EQ(kFisKeepFile, fisLock(page)->windowFlags);
    fisUnlock(page);
    fisSetRecordName(page, "a record name longer than thirty-one characters");
    // The buffer is exactly as large as the stored name may be: 31 characters and the closing
    // zero. The text expected below has 31, so the long name was cut and still ends properly.
    char name[32];
    EXPECT_TRUE(fisGetRecordName(page, name));
    EXPECT_STREQ("a record name longer than thirt", name);
    EXPECT_TRUE(fisHasRecordName(page));
    // An empty name counts as having none.
    fisSetRecordName(page, "");
    EXPECT_FALSE(fisHasRecordName(page));
    fisSetHistoryPos(page, 7);
    EXPECT_EQ(7, fisGetHistoryPos(page));
    fisSetNoTransition(page, false);
    EXPECT_FALSE(fisGetNoTransition(page));
    int32_t pos = 0;
    fisSetListStep(page, true, 5);
    EXPECT_TRUE(fisGetListStep(page, &pos));
    EXPECT_EQ(5, pos);
}

TEST_F(FisState, FrameStyleFromTheFormOrTheRuntimeOption)
{
    FisHooks h = {};
    h.optDisplayStyle = [] { return seen().style; };
    fisSetHooks(&h);
    // Either 0x04 or 0x40 in the form gives style 2 on its own. With neither bit the runtime
    // option decides, as with 0x10 and 0x80000000.
    const struct {
        uint32_t options;
        int16_t option, style;
    } cases[] = {{0, 0, 0}, {0, 2, 2}, {0x04, 0, 2}, {0x40, 0, 2}, {0x10, 0, 0}, {0x80000000u, 2, 2}};
    for (const auto& c : cases) {
        seen().style = c.option;
        // Replaces the whole option word, so no bit of the case before remains.
        fdoSetOptionWord(wsGetForm(page), c.options);
        EXPECT_EQ(c.style, fisFrameStyle(page)) << c.options << " " << c.option;
    }
}

TEST_F(FisState, CreatingWithoutMemoryLeavesNoState)
{
    MsgRecorder rec;
    // The state made in SetUp has to go first, because fisCreate on a window that has one answers
    // true without making another.
    fisFree(page);
    EXPECT_EQ(nullptr, fisGetHandle(page));
    // Makes the allocation in fisCreate fail; 0 turns this off again before the checks. The
    // failure gives one message box, which the recorder takes instead of the screen.
    gmFailAfter(1);
    EXPECT_FALSE(fisCreate(page));
    gmFailAfter(0);
    EXPECT_EQ(1u, rec.count());
    EXPECT_EQ(nullptr, fisGetHandle(page));
    EXPECT_EQ(-1, fisCurBox(page));
    EXPECT_EQ(-1, ibSetCurrent(page, 0));
    // The failed attempt leaves nothing behind that would stop a later one.
    EXPECT_TRUE(fisCreate(page));
}

TEST(FisHooks, DesignBodiesAnswerFixedValues)
{
    LeakCheck leaks;
    // This test has no fixture and relies on the design bodies being in force, so a test that
    // installs fakes must take them out again.
    const FisHooks& h = fisHooks();
    // The script text is taken and freed, nothing is run.
    EXPECT_EQ(1, h.rcmdRunScript(nullptr, -1, gmFromStr("beep")));
    EXPECT_EQ(0, h.rcmdLastResult(nullptr));
    EXPECT_FALSE(h.ibListOnly(nullptr));
    EXPECT_FALSE(h.rwsRetrieveRecord(nullptr, nullptr, true));
    EXPECT_EQ(0, h.ibListButtonWidth());
    // The two answers differ: attaching is reported as done, while opening is reported as failed.
    EXPECT_TRUE(h.rcdSetFormDb(nullptr, "x.xdb"));
    EXPECT_FALSE(h.rcdOpenFormDb(nullptr, "x.xdb"));
    EXPECT_TRUE(h.rwsDropList(nullptr, nullptr));
    EXPECT_TRUE(h.rwsDropDbList(nullptr, nullptr));
    EXPECT_EQ(1, h.rwsDrawPageValues(nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_TRUE(h.optConfirmPrograms());
    EXPECT_FALSE(h.optHighlightRequired());
    EXPECT_EQ(0, h.optDisplayStyle());
    // The failing port still writes its code, so the 9 must turn into 0.
    int16_t code = 9;
    EXPECT_FALSE(h.dbuPortDb(nullptr, nullptr, "a", "b", &code));
    EXPECT_EQ(0, code);
    EXPECT_EQ(0, h.rmwSkipDefaultDb());
    EXPECT_EQ(0, leaks.delta());
}

TEST(FisHooks, EmptySlotsKeepTheDesignBodies)
{
    FisHooks fake = {};
    fake.ibListButtonWidth = [] { return static_cast<int32_t>(240); };
    fake.rwsDrawBoxValues = [](HWND, HDC, GmHandle, int index, const PageRect*) {
        seen().calls.push_back("draw " + std::to_string(index));
    };
    fisSetHooks(&fake);
    seen().calls.clear();
    EXPECT_EQ(240, fisHooks().ibListButtonWidth());
    // This slot was null in fake, and it answers as the design body does instead of being called
    // through null.
    EXPECT_TRUE(fisHooks().rcdSetFormDb(nullptr, "x"));
    // The index reaches the fake unchanged through the drawing function, which shows that it looks
    // the hook up at the time of the call.
    fisDrawValues(nullptr, nullptr, nullptr, 3);
    EXPECT_EQ(std::vector<std::string>{"draw 3"}, seen().calls);
    // Null brings all the design bodies back. It is also needed for the tests that run after this
    // one.
    fisSetHooks(nullptr);
    EXPECT_EQ(0, fisHooks().ibListButtonWidth());
}

// A page that is not the current one is loaded for the load only.
TEST(FisPages, LoadingAnotherPageLeavesItUnloaded)
{
    MsgRecorder rec;
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "fisstate_pages.qz";
    GmHandle made = formWith(2);
    // The form goes through a file because pages are loaded from it on demand; the copy in memory
    // is freed, and the one used below is read back.
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), made, false, false));
    frmFree(made);
    pump();
    GmHandle loaded = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &loaded);
    ASSERT_TRUE(form);
    HWND host = newHost();
    HWND page = pageWindow(host, form);
    ASSERT_TRUE(page);
    GmHandle first = boxes({{3, "A", textValue("one")}});
    GmHandle second = boxes({{3, "B", nullptr}, {4, "C", nullptr}});
    gmFree(fisSwapPageTable(page, pageTable({{first, 1}, {second, 2}})));
    GmHandle dirBlock = frmGetPgd(wsGetForm(page));
    // Opening loads just the first page, so page 1 is the one that has to be fetched and put away
    // again.
    EXPECT_NE(nullptr, pgdGetPage(dirBlock, 0));
    EXPECT_EQ(nullptr, pgdGetPage(dirBlock, 1));
    // The record in bytes, low byte first: a header of 6 with the total 0x1E, the text "xyz" in
    // 10, a value of 8 holding 9, and an empty entry of 6. Together that is 30.
    const Bytes record = fromHex("1E0000002D01" "0A0000002C0178797A00" "080000005B000900" "060000000000");
    Bytes rec30 = record;
    put32(rec30, 0, static_cast<int32_t>(record.size()));
    GmHandle block = gmFromBytes(rec30.data(), static_cast<int32_t>(rec30.size()));
    // The answer is the length of the record, 30, and the test keeps ownership of the block.
    EXPECT_EQ(static_cast<int32_t>(rec30.size()), precLoadPageBlock(page, 1, block));
    gmFree(block);
    // The values have reached the boxes of the second page and stay there although the page itself
    // is unloaded again.
    EXPECT_EQ("xyz", textOf(valueOf(second, 0)));
    EXPECT_EQ("080000005B000900", hexOf(blockBytes(valueOf(second, 1))));
    EXPECT_EQ(nullptr, pgdGetPage(dirBlock, 1));
    EXPECT_NE(nullptr, pgdGetPage(dirBlock, 0));
    {
        GmLock<InputBoxRec> b(second);
        // The object of a box lies in the page that has just been unloaded, so the box must not
        // keep a handle to it.
        EXPECT_EQ(nullptr, b.get()[0].object);
    }
    // A page without boxes answers the record's length and loads nothing.
    gmFree(fisSwapPageTable(page, nullptr));
    // Freeing the table does not free the box lists it pointed to, so with the table taken out the
    // test has to free both.
    ibFreeList(first, 1);
    ibFreeList(second, 2);
    EXPECT_EQ(static_cast<int32_t>(rec30.size()), precLoadPage(page, 1, rec30.data(), static_cast<int32_t>(rec30.size())));
    DestroyWindow(host);
    // Deleted last, after the window that holds the form read from this file is gone.
    DeleteFileA(path.c_str());
    EXPECT_EQ(0u, rec.count());
}
