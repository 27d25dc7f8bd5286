// Page commands: turning, new pages, deletion, reordering, reverting,
// Select Page, and finding and listing objects by name.
#include "tests/workspace/wstest_util.h"
#include "foundation/dlist.h"
#include "foundation/flfile.h"
#include "model/objtree.h"
#include "model/pgs.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/pgcmd.h"
#include "workspace/pgplan.h"
#include "workspace/wsnames.h"

namespace {
// The buffer starts empty, and a page without objects gives "", which the insertion test relies on
// to recognise new pages.
std::string firstName(HWND view)
{
    char n[32] = "";
    obGetName(wsGetFirstObj(view), n);
    return n;
}

// Each test calls open() itself because the page count and starting page differ. The first object
// of page i is named "R" and i, so a page can still be recognised after its index has changed.
struct PageCmds : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    void open(int n, int cur = 0)
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        form = formWith(n);
        ASSERT_TRUE(wsAttachForm(view, form, static_cast<int16_t>(cur)));
    }
    void TearDown() override
    {
        if (host) DestroyWindow(host);
    }
    // Names of the first object of every page, in page order.
    std::vector<std::string> order()
    {
        std::vector<std::string> out;
        const int cur = wsGetCurPageIndex(view);
        for (int i = 0; i < wsGetPageCount(view); ++i) {
            GmHandle dir = frmGetPgd(wsGetForm(view));
            // Must be asked before wsGetPage, which loads the page and would make the answer true
            // for every page.
            const bool loaded = pgdGetPage(dir, i) != nullptr;
            GmHandle page = wsGetPage(view, static_cast<int16_t>(i));
            char n[32] = "";
            obGetName(pgGetFirstObj(page), n);
            out.push_back(n);
            // Only pages this walk brought in are unloaded, so looking at the order does not
            // change which pages are in memory. The current page stays because the view is showing
            // it.
            if (!loaded && i != cur) frmUnloadPage(wsGetState(view), i);
        }
        return out;
    }
};

// Behaves like WriteFile on a full disk: no bytes written, the error code set, FALSE returned.
BOOL WINAPI failingPageWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
}  // namespace

TEST(PgPlan, Deletions)
{
    // newCur counts in the pages that remain. With 5 pages and page 1 current, deleting 1 and 2
    // leaves 0, 3 and 4; the first survivor after the old place is 3, now at index 1. In the row
    // with 0x10001, the low 16 bits give page 1, while 7 and -1 are skipped, so 2 of 3 pages
    // remain.
    struct Row {
        int count, cur;
        std::vector<int32_t> list;
        int left, newCur;
        bool curDeleted;
    } rows[] = {
        {5, 1, {1, 2}, 3, 1, true},          // the old page 3 is current
        {4, 3, {2, 3}, 2, 1, true},          // the last remaining one
        {4, 0, {2, 3}, 2, 0, false},
        {5, 3, {0, 1}, 3, 1, false},         // current page moves down
        {3, 0, {0, 1, 2}, 0, 0, true},       // nothing remains
        {3, 1, {7, -1, 0x10001}, 2, 1, true},   // out of range skipped; low 16 bits count
        {3, 1, {}, 3, 1, false},
    };
    for (const Row& r : rows) {
        std::vector<uint8_t> del;
        // No row expects -9, so an output that was never written shows up.
        int newCur = -9;
        bool cd = false;
        EXPECT_EQ(pgPlanDeletion(r.count, r.cur, r.list.data(), static_cast<int>(r.list.size()), &del, &newCur, &cd),
                  r.left);
        EXPECT_EQ(newCur, r.newCur);
        EXPECT_EQ(cd, r.curDeleted);
    }
}

TEST(PgPlan, Permutations)
{
    // Each bad list breaks one rule: a page named twice, a negative index, an index equal to the
    // page count. The good list also fails below when its length is not the number of pages.
    const int16_t good[] = {2, 0, 1}, dup[] = {0, 0, 1}, neg[] = {0, -1, 1}, big[] = {0, 1, 3};
    EXPECT_TRUE(pgIsPermutation(good, 3, 3));
    EXPECT_FALSE(pgIsPermutation(dup, 3, 3));
    EXPECT_FALSE(pgIsPermutation(neg, 3, 3));
    EXPECT_FALSE(pgIsPermutation(big, 3, 3));
    EXPECT_FALSE(pgIsPermutation(good, 2, 3));
    // The list holds old indexes by new place. Old page 0 stands at good[1], so its new index is
    // 1; page 5 is not in the list and gives -1.
    EXPECT_EQ(pgNewIndexOf(good, 3, 0), 1);
    EXPECT_EQ(pgNewIndexOf(good, 3, 5), -1);
}

TEST_F(PageCmds, NextAndPreviousWrap)
{
    open(3, 2);
    EXPECT_EQ(pgNextPage(view), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    EXPECT_EQ(pgPrevPage(view), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    EXPECT_EQ(firstName(view), "R2");
}

TEST_F(PageCmds, DeletingPagesOneAndTwoOfFive)
{
    // The current page is among those deleted, so the call reports that through cd and leaves in
    // cur the index to open. The caller has to open it, as wsOpenPage does here.
    open(5, 1);
    const int32_t list[] = {1, 2};
    int16_t cur = 1;
    bool cd = false;
    EXPECT_EQ(pgDeleteEntries(view, list, 2, &cur, &cd), 3);
    EXPECT_TRUE(cd);
    EXPECT_EQ(cur, 1);
    ASSERT_EQ(wsOpenPage(view, cur), 1);
    EXPECT_EQ(firstName(view), "R3");
    EXPECT_EQ(wsGetPageCount(view), 3);
    EXPECT_EQ(order(), (std::vector<std::string>{"R0", "R3", "R4"}));
}

TEST_F(PageCmds, DeletingOtherPagesKeepsTheCurrentOne)
{
    open(5, 3);
    const int32_t list[] = {0, 1};
    int16_t cur = 3;
    // Starts as true, so the check below proves that the call writes the flag. Here the view keeps
    // its page and only the index moves, 3 - 2 = 1.
    bool cd = true;
    EXPECT_EQ(pgDeleteEntries(view, list, 2, &cur, &cd), 3);
    EXPECT_FALSE(cd);
    EXPECT_EQ(cur, 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(firstName(view), "R3");
}

TEST_F(PageCmds, NothingIsDeletedWhenTheCurrentPageCannotBeWritten)
{
    open(3, 1);
    MsgRecorder rec;
    // Starts from the hooks in use and replaces only the write, so other file operations work as
    // usual.
    FlOsHooks hooks = flGetOsHooks();
    hooks.writeFile = failingPageWrite;
    FlOsHooks old = flSetOsHooks(&hooks);
    const int32_t list[] = {1};
    int16_t cur = 1;
    bool cd = false;
    const int left = pgDeleteEntries(view, list, 1, &cur, &cd);
    // Put back before the checks, because order() may load and unload pages and needs working file
    // access.
    flSetOsHooks(&old);
    EXPECT_EQ(left, 3);
    EXPECT_EQ(wsGetPageCount(view), 3);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(firstName(view), "R1");
    EXPECT_EQ(order(), (std::vector<std::string>{"R0", "R1", "R2"}));
}

TEST_F(PageCmds, DeleteCurrentAsksAndOpensTheNext)
{
    open(3, 0);
    MsgRecorder rec;
    // The same command is run twice, first cancelled and then confirmed, so two boxes are recorded
    // and only the second call removes a page.
    rec.answer(IDCANCEL);
    EXPECT_EQ(pgDeleteCurrent(view), 0);
    EXPECT_EQ(wsGetPageCount(view), 3);
    rec.answer(IDOK);
    EXPECT_EQ(pgDeleteCurrent(view), 1);
    ASSERT_EQ(rec.boxes().size(), 2u);
    EXPECT_EQ(rec.boxes()[1].text,
              "Quillvane is ready to delete the current page. Once deleted, it can not be undone.");
    EXPECT_EQ(wsGetPageCount(view), 2);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    EXPECT_EQ(firstName(view), "R1");
}

TEST_F(PageCmds, OnlyPageIsNotDeleted)
{
    open(1, 0);
    MsgRecorder rec;
    EXPECT_EQ(pgDeleteCurrent(view), 0);
    // The refusal comes before the question: with one page the user is not asked at all.
    EXPECT_TRUE(rec.boxes().empty());
}

TEST_F(PageCmds, InsertAfterBeforeAndAppend)
{
    open(3, 0);
    // true puts the new page after the current one, false before it. The second call therefore
    // takes index 1 itself and pushes the first new page to 2. After the append there are 3 + 3 =
    // 6 pages, the last at index 5.
    EXPECT_EQ(pgInsertNew(view, true), 1);
    EXPECT_EQ(wsGetPageCount(view), 4);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(wsGetFirstObj(view), nullptr);
    EXPECT_EQ(pgInsertNew(view, false), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(pgAppendNew(view), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 5);
    EXPECT_EQ(order(), (std::vector<std::string>{"R0", "", "", "R1", "R2", ""}));
}

TEST_F(PageCmds, ReorderNeedsAWholeOrder)
{
    open(3, 0);
    MsgRecorder rec;
    const int16_t dup[] = {0, 0, 1};
    EXPECT_EQ(pgReorder(view, dup, 3), 0);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "Shuffle page error");
    EXPECT_EQ(order(), (std::vector<std::string>{"R0", "R1", "R2"}));
    const int16_t shortList[] = {1, 0};
    EXPECT_EQ(pgReorder(view, shortList, 2), 0);
    EXPECT_EQ(wsGetPageCount(view), 3);
    // Entry i names the old page that goes to place i, so {2, 0, 1} gives R2, R0, R1. Old page 0
    // was current and lands at index 1.
    const int16_t good[] = {2, 0, 1};
    EXPECT_EQ(pgReorder(view, good, 3), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);   // the current page moved along
    EXPECT_EQ(firstName(view), "R0");
    EXPECT_EQ(order(), (std::vector<std::string>{"R2", "R0", "R1"}));
}

TEST_F(PageCmds, ShuffleApplyReadsTheTitleNumbers)
{
    open(3, 0);
    MsgRecorder rec;
    // Titles count from 1, so "3. Page 2" stands for index 2; each item ends with the byte 0x1b.
    // The literals are split because a digit directly after \x1b would be read as part of the hex
    // escape.
    GmHandle t = gmFromStr("3. Page 2\x1b" "1. Page 0\x1b" "2. Page 1\x1b");
    EXPECT_EQ(pgShuffleApply(view, t), 1);
    gmFree(t);
    EXPECT_EQ(order(), (std::vector<std::string>{"R2", "R0", "R1"}));
    // The second item has no number, so the whole list is refused and the order from the first
    // call stays.
    GmHandle bad = gmFromStr("1. a\x1bno number\x1b");
    EXPECT_EQ(pgShuffleApply(view, bad), 0);
    gmFree(bad);
    EXPECT_EQ(rec.boxes().back().text, "Shuffle page error");
    EXPECT_EQ(order(), (std::vector<std::string>{"R2", "R0", "R1"}));
}

TEST_F(PageCmds, RevertingANeverStoredPageEmptiesIt)
{
    open(2, 0);
    ASSERT_NE(wsGetFirstObj(view), nullptr);
    // The page exists only in memory and has no stored copy to read back, which is why reverting
    // leaves it empty.
    PageEntry e = entryOf(wsGetForm(view), 0);
    ASSERT_EQ(e.state, kPgdInMemory);
    EXPECT_EQ(pgRevertPage(view), 1);
    EXPECT_EQ(wsGetFirstObj(view), nullptr);
}

TEST_F(PageCmds, RevertingAStoredPageReadsItBack)
{
    open(2, 0);
    ASSERT_EQ(wsSwitchPage(view, 1), 1);
    ASSERT_EQ(wsSwitchPage(view, 0), 1);   // page 0 now lives in its temporary file
    // The new name is only in memory; reverting discards it and reads R0 back from the file.
    obSetName(wsGetFirstObj(view), const_cast<char*>("Changed"));
    EXPECT_EQ(pgRevertPage(view), 1);
    EXPECT_EQ(firstName(view), "R0");
}

TEST_F(PageCmds, SelectPageByTitle)
{
    open(3, 0);
    DialogDriver d({DlgStep().select(102, 2).press(IDOK)});
    EXPECT_EQ(pgSelectPage(view), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Select Page");
    EXPECT_EQ(d.seen(0).before.items(102).size(), 3u);
    EXPECT_EQ(d.seen(0).before.items(102)[2], "3. Page 2");
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
}

TEST(SelectPage, ItemWithoutANumberKeepsItOpen)
{
    // The first step picks "plain", and OK does not close the dialog. The second picks "3. Name":
    // the index comes from the number, 3 - 1 = 2, not from the place in the list, which is 0.
    DialogDriver d({DlgStep().select(102, 1).press(IDOK), DlgStep().select(102, 0).press(IDOK)});
    int index = 0;
    EXPECT_EQ(dlgSelectPage(nullptr, "", "3. Name\x1bplain\x1b", &index), 1);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ(index, 2);
}

TEST_F(PageCmds, FindByNameSkipsGroupMembers)
{
    open(1, 0);
    GmHandle page = pageWith({newRect("Box", 10), newRect("Group", 20)});
    GmHandle first = pgGetFirstObj(page);
    EXPECT_EQ(obFindByName(first, "box"), first);
    GmHandle group = obGetNext(first);
    GmHandle member = newRect("inner", 30);
    // Hangs the rectangle below the group. The search compares the group's own name but does not
    // find what is inside it; case does not matter.
    obSetFirstChild(group, member);
    EXPECT_EQ(obFindByName(first, "INNER"), nullptr);
    EXPECT_EQ(obFindByName(first, "group"), group);
    EXPECT_EQ(obFindByName(first, ""), nullptr);
    EXPECT_EQ(obFindByName(nullptr, "box"), nullptr);
    EXPECT_EQ(wsFindObjByName(view, "r0"), wsGetFirstObj(view));
    pgFree(page);
}

TEST_F(PageCmds, CollectNamesOverPages)
{
    open(3, 1);
    // Each name is followed by the separator, the last one too. The caller owns the handle and
    // frees it.
    GmHandle all = wsCollectNames(view, '|', 0);
    ASSERT_NE(all, nullptr);
    {
        // The inner block ends the lock before gmFree.
        GmLock<char> p(all);
        EXPECT_STREQ(p.get(), "R0|R1|R2|");
    }
    gmFree(all);
    // The page index is inclusive: 1 takes in pages 0 and 1.
    GmHandle upTo = wsCollectNamesUpTo(view, 1, '|', 0);
    {
        GmLock<char> p(upTo);
        EXPECT_STREQ(p.get(), "R0|R1|");
    }
    gmFree(upTo);
    // Rectangles are neither fields nor tables.
    EXPECT_EQ(wsCollectNames(view, '|', kPgFilterNumericTable), nullptr);
    EXPECT_EQ(wsCollectNames(view, '|', kPgFilterEntry), nullptr);
    EXPECT_EQ(obCollectNames(nullptr, '|', 0), nullptr);
    // Pages that were not loaded are unloaded again.
    EXPECT_EQ(pgdGetPage(frmGetPgd(wsGetForm(view)), 0) != nullptr, entryOf(wsGetForm(view), 0).state == kPgdInMemory);
}

TEST_F(PageCmds, ChoosingEveryPageIsRefusedAndOfferedAgain)
{
    open(3, 0);
    MsgRecorder rec;
    // Dialogs and boxes alternate: choosing all three pages brings the first box, IDYES reopens
    // the list, choosing page 1 brings the confirmation, and IDOK deletes it.
    rec.answer(IDYES);   // choose again
    rec.answer(IDOK);    // then delete
    DialogDriver d({DlgStep().multiSelect(102, {0, 1, 2}).press(IDOK), DlgStep().multiSelect(102, {1}).press(IDOK)});
    EXPECT_EQ(pgDeleteSelected(view), 1);
    ASSERT_EQ(rec.boxes().size(), 2u);
    EXPECT_EQ(rec.boxes()[0].text,
              "You have selected to delete all the pages, which is not allowed.You must leave at least one page in "
              "file.  Want to reselect pages to delete?");
    EXPECT_EQ(rec.boxes()[1].text,
              "Quillvane is ready to delete the selected pages. Once deleted, it can not be undone.");
    EXPECT_EQ(d.seen(0).before.caption, "Select Pages To Delete");
    EXPECT_EQ(order(), (std::vector<std::string>{"R0", "R2"}));
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
}
