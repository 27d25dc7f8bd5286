// A form made ready for entry: the tables of every page, values saved with
// the form, the event-script file, the counter and its log, entry
// references, the F4 walk through the missing-data list, and the message
// line's parts.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include "fillin/fiserrlist.h"
#include "fillin/fisbuild.h"
#include "fillin/flog.h"
#include "fillin/ibbuild.h"
#include "fillin/ibref.h"
#include "fillin/ibvalue.h"
#include "fillin/msgline.h"
#include "fillin/prec.h"
#include "fillin/valnum.h"
#include "formlogic/btnobj.h"
#include "formlogic/cntobj.h"
#include "model/pgbk.h"
#include "model/pgdata.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wspage.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Gives each test a fresh parent window. The check before destroying it covers a test in which the
// window is already gone, and child windows still open are destroyed along with it.
struct FisBuild : testing::Test {
    HWND host = nullptr;
    void SetUp() override { host = newHost(); }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
    }
};

// A counter of the form log starting at 100, step 1.
GmHandle logCounter(const char* name, const PageRect& r)
{
    GmHandle h = named(makeCounter(1, 0, r), name);
    CounterData* d = dataIn<CounterData>(h);
    d->counterType = 0;
    d->base = 100;
    d->increment = 1;
    return h;
}

// The name Go is what ties this button to the button.Go section of the event scripts below.
GmHandle goButton()
{
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    const PageRect r = at(720, 2160);
    return btnNew("Go", &lf, &r, 0x00FFFFFF);
}

GmHandle reference(const char* target, const PageRect& r) { return makeEntryRef(1, 0, target, r); }

// The count starts at 0, so a page for which nothing is filled in reads as having no boxes.
int16_t boxesOf(HWND v, int16_t page)
{
    int16_t n = 0;
    fisGetPageBoxes(v, page, &n);
    return n;
}

// Returns -1 both for a box that is not there and for one without a value, so neither can pass for
// a real number such as 99 or 100. The value is read before the unlock, as the box pointer holds
// only while the page is locked.
int32_t counterIn(HWND v, int16_t page, int16_t n)
{
    InputBoxRec* b = ibLockPageBox(v, page, n);
    if (!b) return -1;
    const int32_t value = b->value ? valGetLong(b->value) : -1;
    ibUnlockPageBoxes(v, page);
    return value;
}

// Windows returns this path with a closing backslash, so a file name can be added to it directly.
std::string tempDir()
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return dir;
}
}  // namespace

TEST_F(FisBuild, EveryPageGetsItsTableAndOnlyTheCurrentPageKeepsObjects)
{
    HWND v = pageWindow(host, formOf({{field("A", 3, at(720, 720)), field("B", 3, at(720, 1440))},
                                       {field("C", 3, at(720, 720))},
                                       {}}));
    fisBuildPage(v, 0, false);
    ASSERT_EQ(3, fisTableCount(fisGetPageTable(v)));
    EXPECT_EQ(2, boxesOf(v, 0));
    EXPECT_EQ(1, boxesOf(v, 1));
    EXPECT_EQ(0, boxesOf(v, 2));
    // The total runs over all pages, 2 + 1 + 0, and not just over the page that is shown.
    EXPECT_EQ(3, fisGetBoxTotal(v));
    // Boxes of other pages hold no objects until their page is entered.
    InputBoxRec* c = ibLockPageBox(v, 1, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(nullptr, c->object);
    ibUnlockPageBoxes(v, 1);
    InputBoxRec* a = ibLockPageBox(v, 0, 0);
    ASSERT_TRUE(a);
    EXPECT_NE(nullptr, a->object);
    ibUnlockPageBoxes(v, 0);
    // A display-only form builds none.
    setDataFlags(wsGetForm(v), kFdoDisplayCopy);
    // Building again on the same window must also remove the tables from the first build, not
    // merely skip making new ones.
    fisBuildPage(v, 0, false);
    EXPECT_EQ(nullptr, fisGetPageTable(v));
    EXPECT_EQ(0, ibCount(v));
    DestroyWindow(v);
}

TEST_F(FisBuild, AStoredPageRecordIsLoadedThenDropped)
{
    HWND v = pageWindow(host, formOf({{field("A", 3, at(720, 720))}}));
    // The record {6 + 8, 301} + text "xy" kept with the page.
    GmHandle boxes = fistest::boxes({{3, "A", textValue("xy")}});
    GmHandle rec = precBuild(boxes, 1);
    ibFreeList(boxes, 1);
    ASSERT_TRUE(rec);
    {
        // The page takes over the record here, so the test does not free it. The flag marks that
        // the page carries one, and the inner scope ends the lock before the page is built.
        PgLock p(wsGetCurPage(v));
        p.data()->extraBlock = rec;
        p.data()->blockFlags |= kPgStoresExtra;
    }
    fisBuildPage(v, 0, false);
    EXPECT_EQ("xy", textOf(ibGetValue(v, 0)));
    // After loading, both the pointer and its flag have to be cleared, so that neither is left
    // claiming a record that has been used up.
    PgLock p(wsGetCurPage(v));
    EXPECT_EQ(nullptr, p.data()->extraBlock);
    EXPECT_EQ(0u, p.data()->blockFlags & kPgStoresExtra);
}

TEST_F(FisBuild, CounterKeptInTheLogShowsItsStartThenTheNextNumber)
{
    // The two counters stand on different pages but share the one form log, so they have to show
    // the same number throughout.
    HWND v = pageWindow(host, formOf({{field("A", 3, at(720, 720)), logCounter("No", at(720, 1440))},
                                       {logCounter("No2", at(720, 720))}}));
    fisBuildPage(v, 0, false);
    // Seeded with start - step.
    ASSERT_TRUE(flogHeadOk(fisGetFormLog(v)));
    // The log holds the last number used. With start 100 and step 1 it begins at 99, which makes
    // 100 the first number shown.
    EXPECT_EQ(99, flogGetCount(fisGetFormLog(v)));
    EXPECT_EQ(1, flogGetStep(fisGetFormLog(v)));
    EXPECT_EQ(100, counterIn(v, 0, 1));
    EXPECT_EQ(100, counterIn(v, 1, 0));
    int32_t start = 0, step = 0;
    EXPECT_TRUE(fisGetLogCounter(v, &start, &step));
    EXPECT_EQ(100, start);
    EXPECT_EQ(1, step);
    EXPECT_FALSE(fisGetDbCounter(v, &start, &step));
    // After a save the next number shows once a box is left.
    EXPECT_TRUE(fisAdvanceCounter(v));
    // Advancing changes the log but not the boxes, which go on showing 100. The refresh then
    // brings 101 to the counters on both pages, not just the current one.
    EXPECT_EQ(100, counterIn(v, 0, 1));
    fisRefreshCountersIfStale(v);
    EXPECT_EQ(101, counterIn(v, 0, 1));
    EXPECT_EQ(101, counterIn(v, 1, 0));
    DestroyWindow(v);
}

TEST_F(FisBuild, ReferencesBindToTheFirstPageThatNamesTheField)
{
    // Page 1 asks for notes, Nowhere and Notes. The first and the last both find the box on page
    // 0, since case does not matter, and Nowhere matches no field.
    HWND v = pageWindow(host, formOf({{field("Notes", 3, at(720, 720)), reference("Later", at(720, 2160))},
                                       {field("Later", 3, at(720, 720)), reference("notes", at(720, 1440)),
                                        reference("Nowhere", at(720, 2160)), reference("Notes", at(720, 2880))}}));
    fisBuildPage(v, 0, false);
    int16_t count = 0;
    // Page 0 names a field only page 1 has: unbound.
    EXPECT_EQ(nullptr, fisGetPageRefs(v, 0, &count));
    EXPECT_EQ(0, count);
    GmHandle refs = fisGetPageRefs(v, 1, &count);
    // Nowhere leaves no gap in the list: two entries remain, in the order of the objects, told
    // apart by their top edges 1440 and 2880.
    ASSERT_EQ(2, count);
    GmLock<RefEntry> r(refs);
    EXPECT_EQ(0, r.get()[0].page);
    EXPECT_EQ(0, r.get()[0].box);
    EXPECT_EQ(1440, r.get()[0].rect[1]);
    EXPECT_EQ(0, r.get()[1].page);
    EXPECT_EQ(2880, r.get()[1].rect[1]);
    InputBoxRec* notes = ibLockPageBox(v, 0, 0);
    ASSERT_TRUE(notes);
    // The field that is referred to is marked as well, so the link can be seen from its side too.
    EXPECT_TRUE(notes->flags & kIbfShownByRefs);
    ibUnlockPageBoxes(v, 0);
    DestroyWindow(v);
}

TEST_F(FisBuild, EventScriptFillsBoxesButtonsPagesAndRecordCommands)
{
    // The script lies beside the form under the same name with a c added, and its first section
    // has to name the form, here i64evt.
    const std::string form = tempDir() + "i64evt.qz";
    const std::string script = tempDir() + "i64evt.qzc";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the page is built.
    std::ofstream(script) << "[form.i64evt]\r\n"
                          << "[form.AfterNewRcd]\r\nbeep\r\n"
                          << "[field.Name.Entry]\r\nsay hello\r\n"
                          << "[field.Name]\r\nsay bye\r\n"
                          << "[checkbox.Gift.OnChecked]\r\ngift on\r\n"
                          << "[button.Go]\r\ngo there\r\n"
                          << "[page.1]\r\nwelcome\r\n";
    HWND v = pageWindow(host, formOf({{field("Name", 3, at(720, 720)), control(kObtCheckbox, "Gift", at(720, 1440)),
                                       goButton()}}));
    ASSERT_TRUE(wsSetFileName(v, form.c_str()));
    fisBuildPage(v, 0, false);
    InputBoxRec* name = ibLockBox(v, 0);
    ASSERT_TRUE(name);
    // The tenth character shows that a carriage return ends the stored line. The section with
    // .Entry fills the entry commands, while the plain field section fills the exit commands.
    EXPECT_EQ("say hello\r", std::string(static_cast<char*>(gmLock(name->entryCommands))).substr(0, 10));
    gmUnlock(name->entryCommands);
    EXPECT_NE(nullptr, name->exitCommands);
    ibUnlockList(v);
    ASSERT_EQ(Names({"Name", "Gift"}), shownNames(v));
    InputBoxRec* gift = ibLockBox(v, 1);
    ASSERT_TRUE(gift);
    // The commands for checking go with the check box's entry slot.
    EXPECT_EQ(nullptr, gift->clickCommands);
    EXPECT_NE(nullptr, gift->entryCommands);
    ibUnlockList(v);
    // The property comes back as a copy, which is why it is unlocked and freed here while the
    // button keeps its own.
    GmHandle own = btnGetPropDup(pgFindObjByName(wsGetCurPage(v), "Go"), kBtnCommandTag);
    ASSERT_TRUE(own);
    EXPECT_EQ(0, strncmp(static_cast<char*>(gmLock(own)), "go there", 8));
    gmUnlock(own);
    gmFree(own);
    // Pages are numbered from 1 in the script, so page.1 is the page built as number 0.
    EXPECT_GT(pgGetResLen(wsGetCurPage(v), kPgResEntryCmds), 0);
    GmHandle after = fdoGetAfterNewRcdCmds(wsGetForm(v));
    ASSERT_TRUE(after);
    gmFree(after);
    DestroyWindow(v);
    // Another form's file is ignored.
    std::ofstream(script) << "[form.other]\r\n[field.Name]\r\nsay bye\r\n";
    v = pageWindow(host, formOf({{field("Name", 3, at(720, 720))}}));
    ASSERT_TRUE(wsSetFileName(v, form.c_str()));
    fisBuildPage(v, 0, false);
    name = ibLockBox(v, 0);
    ASSERT_TRUE(name);
    EXPECT_EQ(nullptr, name->exitCommands);
    ibUnlockList(v);
    DestroyWindow(v);
    DeleteFileA(script.c_str());
}

TEST_F(FisBuild, F4WalksTheErrorListWithItsResults)
{
    MsgRecorder boxes;
    HWND v = pageWindow(host, formOf({{field("A", 3, at(720, 720)), field("B", 3, at(720, 1440))}}));
    fisBuildPage(v, 0, false);
    // With no list at all the walk returns 2. The other results below are 0 when a box was
    // entered, -1 when it could not be, and 1 at the end of the list.
    EXPECT_EQ(2, fisNextError(v));
    ASSERT_TRUE(fisAddErrorEntry(v, 1, "B is required"));
    ASSERT_TRUE(fisAddErrorEntry(v, 99, "gone"));
    char text[32];
    EXPECT_TRUE(fisGetErrorText(v, 1, text, sizeof text));
    EXPECT_STREQ("B is required", text);
    EXPECT_EQ(0, fisNextError(v));
    EXPECT_EQ(1, fisCurBox(v));
    // Box 99 cannot be activated: the walk stops there.
    EXPECT_EQ(-1, fisNextError(v));
    // The failed entry is not skipped: a second call meets box 99 again and fails in the same way.
    EXPECT_EQ(-1, fisNextError(v));
    // Freeing the list also resets the walk, so the entry added next is reached first.
    fisFreeErrorList(v);
    ASSERT_TRUE(fisAddErrorEntry(v, 0, "A is required"));
    EXPECT_EQ(0, fisNextError(v));
    boxes.clear();
    EXPECT_EQ(1, fisNextError(v));
    EXPECT_EQ(1, fisNextError(v));
    // Each call past the end shows the message again, so two calls give two boxes. The recorder
    // was emptied just before to keep the count exact.
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("You have gone through all the error or missning fields.", boxes.last().text);
    fisFreeErrorList(v);
    EXPECT_EQ(nullptr, fisGetErrorList(v));
    DestroyWindow(v);
}

TEST_F(FisBuild, MessageLineWithOnlyItsTextPartAndItsCommands)
{
    const RECT r = {0, 400, 600, 424};
    // The three flags leave out parts 0 to 2, so only the text part, number 3, is made.
    HWND line = msgwCreate(host, nullptr, &r, kMsgwNoDb | kMsgwNoName | kMsgwNoType);
    ASSERT_TRUE(line);
    EXPECT_EQ(nullptr, msgwPart(0));
    EXPECT_EQ(nullptr, msgwPart(1));
    EXPECT_EQ(nullptr, msgwPart(2));
    HWND text = msgwPart(3);
    ASSERT_TRUE(text);
    EXPECT_EQ(text, GetDlgItem(line, kMsgwTextId));
    RECT t;
    GetWindowRect(text, &t);
    // Turns both corners of the rectangle from screen coordinates into those of the line, so that
    // the edges can be compared below.
    MapWindowPoints(nullptr, line, reinterpret_cast<POINT*>(&t), 2);
    HDC dc = GetDC(host);
    const int screen = GetDeviceCaps(dc, HORZRES);
    ReleaseDC(host, dc);
    EXPECT_EQ(-1, t.left);
    // The right edge comes from the screen width and not from the 600 units the line was given,
    // and the left edge lies one pixel outside the line.
    EXPECT_EQ(screen, t.right);
    EXPECT_EQ(1, msgwSetText("Customer"));
    char shown[32];
    GetWindowTextA(text, shown, sizeof shown);
    EXPECT_STREQ("Customer", shown);
    // The name part was left out, so there is nothing to set and the call returns 0, whereas
    // setting the text above returned 1.
    EXPECT_EQ(0, msgwSetName("none"));
    // Commands go on to the parent, but not the text part's own.
    MSG m;
    // Empties the queue of older commands first. PeekMessage returns only posted messages, so what
    // it finds later was posted to the parent by the line.
    while (PeekMessageA(&m, host, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    SendMessageA(line, WM_COMMAND, kMsgwTextId, 0);
    EXPECT_FALSE(PeekMessageA(&m, host, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    SendMessageA(line, WM_COMMAND, 9179, 0);
    ASSERT_TRUE(PeekMessageA(&m, host, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(9179u, LOWORD(m.wParam));
    DestroyWindow(line);
    // Once the line is destroyed its text part no longer counts as present, and the call reports
    // 0.
    EXPECT_EQ(0, msgwSetText("gone"));
}

TEST_F(FisBuild, DamagedEventScriptsGiveBoxesOrNothingWithoutHarm)
{
    const std::string form = tempDir() + "i64fz.qz";
    const std::string script = tempDir() + "i64fz.qzc";
    const std::string clean = "[form.i64fz]\r\n[form.AfterNewRcd]\r\nbeep\r\n[field.Name.Entry]\r\nsay hello\r\n"
                              "[field.Name]\r\nsay bye\r\n[button.Go]\r\ngo\r\n[page.1]\r\nwelcome\r\n";
    // A fixed seed repeats the same 60 damaged scripts on every run.
    Rng rng(6402);
    MsgRecorder boxes;
    for (int i = 0; i < 60; ++i) {
        std::string text = clean;
        const int n = 1 + static_cast<int>(rng.below(4));
        // One to four edits per script. The loop ends early once a cut has left nothing, as there
        // is no position left to pick.
        for (int j = 0; j < n && !text.empty(); ++j) {
            const size_t at = rng.below(static_cast<uint32_t>(text.size()));
            // The bytes that give a script its structure, brackets, dots and line ends, along with
            // a zero byte, a plain letter and 0xFF. One edit in four on average cuts the text
            // short instead.
            static const char kBytes[] = {'[', ']', '.', '\r', '\n', 0, 'x', '\xFF'};
            if (rng.below(4) == 0) text.resize(at);
            else text[at] = kBytes[rng.below(sizeof kBytes)];
        }
        // Binary mode writes the damaged bytes exactly as they are, without changing line ends.
        std::ofstream(script, std::ios::binary) << text;
        HWND v = pageWindow(host, formOf({{field("Name", 3, at(720, 720)), goButton()}}));
        ASSERT_TRUE(wsSetFileName(v, form.c_str()));
        fisBuildPage(v, 0, false);
        // The form has one field and one button, and a button is not an input box. So whatever the
        // script says, the count stays 1: a script may fill commands but not add or remove boxes.
        EXPECT_EQ(1, ibCount(v)) << i;
        DestroyWindow(v);
    }
    DeleteFileA(script.c_str());
}
