// Pages of the page view: opening, switching, writing back, packing the
// form record, and the object list of the current page.
#include "tests/workspace/wstest_util.h"
#include "foundation/flfile.h"
#include "model/pgs.h"
#include "tests/support/msgrecorder.h"

namespace {
// Each test starts on page 0 of a two-page form, whose first object is R0; page 1 starts with R1.
// The host's log is cleared last, so it holds only notices caused by the test itself.
struct Pages : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle form = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        form = formWith(2);
        ASSERT_TRUE(wsAttachForm(view, form, 0));
        hostLog().clear();
    }
    void TearDown() override
    {
        DestroyWindow(host);
        appSetRuntime(0);
    }
};

// This stands in for WriteFile on a full disk: no bytes written, the error set and FALSE returned.
// The count is cleared too, so a caller that looks only at it also sees the failure.
BOOL WINAPI failingWsWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED)
{
    if (written) *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
}  // namespace

TEST_F(Pages, OpenPageTellsTheParent)
{
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // Index -2 opens no page: the call succeeds and the current page becomes null.
    EXPECT_EQ(wsOpenPage(view, -2), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), -2);
    ASSERT_FALSE(hostLog().empty());
    const Posted& p = hostLog().back();
    EXPECT_EQ(LOWORD(p.wp), kWsCmdPageShown);
    // The notice packs two 16-bit values: the index, where -2 becomes 0xFFFE, and above it the
    // page count 2.
    EXPECT_EQ(LOWORD(p.lp), 0xFFFE);
    EXPECT_EQ(HIWORD(p.lp), 2);
    EXPECT_EQ(wsGetCurPage(view), nullptr);
}

TEST_F(Pages, GetPageBounds)
{
    // Valid indexes here are 0 and 1, with -1 standing for the base page once there is one. The
    // neighbours 2 and -3 on either side must answer null.
    EXPECT_EQ(wsGetPage(view, 2), nullptr);
    EXPECT_EQ(wsGetPage(view, -3), nullptr);
    EXPECT_EQ(wsGetPage(view, -1), nullptr);   // no base page yet
    GmHandle base = pageWith({});
    frmSetBasePage(form, base);
    EXPECT_EQ(wsGetPage(view, -1), base);
    EXPECT_EQ(wsGetBasePage(view), base);
    EXPECT_NE(wsGetPage(view, 1), nullptr);
    EXPECT_EQ(wsGetPageCount(view), 2);
}

TEST_F(Pages, UnloadablePageIsReportedAndViewKept)
{
    MsgRecorder rec;
    // Page 1 lives in a temporary file that disappears.
    ASSERT_EQ(wsSwitchPage(view, 1), 1);
    // Leaving page 1 again is what puts it into a temporary file; the state check below makes sure
    // of that before the file is deleted.
    ASSERT_EQ(wsSwitchPage(view, 0), 1);
    PageEntry e = entryOf(form, 1);
    ASSERT_EQ(e.state, kPgdInTemp);
    char path[kFlPathMax];
    ASSERT_TRUE(tmpPath(path, e.tempName));
    ASSERT_TRUE(DeleteFileA(path));
    rec.clear();
    EXPECT_EQ(wsOpenPage(view, 1), 0);
    bool reported = false;
    // Other boxes may appear for the same failure, so all of them are searched. The message counts
    // pages from 1, hence "page 2" for index 1.
    for (const RecordedBox& b : rec.boxes()) reported |= b.text == "Can not open page 2";
    EXPECT_TRUE(reported);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // A switch to it changes nothing either.
    EXPECT_EQ(wsSwitchPage(view, 1), 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // The index alone would not prove much; the object list must still be that of page 0 after
    // both failed attempts.
    EXPECT_EQ(nameOf(wsGetFirstObj(view)), "R0");
}

TEST_F(Pages, SwitchKeepsThePageWhenItCannotBeWrittenBack)
{
    MsgRecorder rec;
    FlOsHooks hooks = flGetOsHooks();
    // Only writing is replaced; the other hooks stay as they were, so the failure comes from the
    // write-back alone.
    hooks.writeFile = failingWsWrite;
    FlOsHooks old = flSetOsHooks(&hooks);
    int r = wsSwitchPage(view, 1);
    // The old hooks return before anything is checked, so neither the retry below nor a later test
    // runs with failing writes.
    flSetOsHooks(&old);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    EXPECT_NE(wsGetCurPage(view), nullptr);
    EXPECT_EQ(nameOf(wsGetFirstObj(view)), "R0");
    // Afterwards the switch works.
    EXPECT_EQ(wsSwitchPage(view, 1), 1);
    EXPECT_EQ(nameOf(wsGetFirstObj(view)), "R1");
    // Switching to the page already shown answers 0, the same as a failed switch, so 0 means only
    // that nothing changed.
    EXPECT_EQ(wsSwitchPage(view, 1), 0);
}

TEST_F(Pages, PackFormHeader)
{
    {
        GmLock<FormRec> f(form);
        // Each field gets a value that packing must replace or clear: the 0x0200 bit, a
        // recognisable time of 5, a wrong type and a name index. The inner block ends the lock
        // before packing starts.
        f->options |= 0x0200;
        f->updateTime = 5;
        f->type = 0;
        f->nameIndex = gmFromStr("stale index");
    }
    GmHandle packed = wsPackFormHeader(view);
    ASSERT_EQ(packed, form);
    {
        GmLock<FormRec> f(form);
        EXPECT_EQ(f->type, 1002);
        // The length is the fixed 80 bytes plus whatever the form's resources take.
        EXPECT_EQ(f->length, 80 + f->res.bytes);
        EXPECT_EQ(f->options & 0x0200, 0);
        EXPECT_EQ(f->nameIndex, nullptr);
        EXPECT_NE(f->updateTime, 5);
        // The time is set to 5 again so that the next packing, done with the runtime flag at 1,
        // can be seen to leave it alone.
        f->updateTime = 5;
    }
    appSetRuntime(1);
    wsPackFormHeader(view);
    {
        GmLock<FormRec> f(form);
        EXPECT_EQ(f->updateTime, 5);
    }
    // The page was stamped with its index and object count.
    GmHandle page = wsGetCurPage(view);
    GmLock<unsigned char> p(page);
    const ObjRec* r = reinterpret_cast<const ObjRec*>(p.get());
    // The page's own data follows the object header and the name, so its offset depends on the
    // name's length.
    const PageData* d = reinterpret_cast<const PageData*>(p.get() + kObHeaderSize + r->nameLen);
    EXPECT_EQ(d->index, 0);
    EXPECT_EQ(d->objCount, 1);
    wsOpenPage(view, -2);
    // With no page open there is nothing to pack, and the answer is null rather than the form.
    EXPECT_EQ(wsPackFormHeader(view), nullptr);
}

namespace {
// Whether the object was still listed when its removal notice arrived.
GmHandle g_removed = nullptr;
bool g_listedAtNotice = false;
WNDPROC g_base = nullptr;
// The list is queried while the notice is being handled, since a look after wsRemoveObj returns
// could not tell the order. Messages all go on to the procedure that was installed before.
LRESULT CALLBACK noticeProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == kWsCmdObjRemoved) {
        g_removed = reinterpret_cast<GmHandle>(lp);
        g_listedAtNotice = wsHasObj(w, g_removed);
    }
    return CallWindowProcA(g_base, w, msg, wp, lp);
}
}  // namespace

TEST_F(Pages, ObjectList)
{
    GmHandle r0 = wsGetFirstObj(view);
    GmHandle a = newRect("A", 100), b = newRect("B", 200);
    // A null predecessor means the head of the list, so A comes before R0; B then goes between
    // them.
    wsInsertObjAfter(view, nullptr, a);
    EXPECT_EQ(wsGetFirstObj(view), a);
    EXPECT_EQ(obGetNext(a), r0);
    wsInsertObjAfter(view, a, b);
    EXPECT_EQ(listOf(wsGetFirstObj(view)), (std::vector<GmHandle>{a, b, r0}));
    EXPECT_EQ(wsGetLastObj(view), r0);

    // The head set to itself marks nothing.
    wsClearModified(view);
    wsSetFirstObj(view, a);
    EXPECT_FALSE(wsIsModified(view));

    g_base = reinterpret_cast<WNDPROC>(SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(noticeProc)));
    EXPECT_EQ(wsRemoveObj(view, a), 1);
    // The view's own procedure is put back at once, so later removals do not overwrite the two
    // recorded values.
    SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(g_base));
    EXPECT_EQ(g_removed, a);
    EXPECT_TRUE(g_listedAtNotice);
    EXPECT_EQ(wsGetFirstObj(view), b);
    EXPECT_EQ(obGetPrev(a), nullptr);
    EXPECT_EQ(wsRemoveObj(view, nullptr), 0);
    // Removal only unlinks the object, so the test still has to free it.
    obFreeTree(a);

    GmHandle c = newRect("C", 300);
    wsReplaceObj(view, b, c);
    EXPECT_EQ(listOf(wsGetFirstObj(view)), (std::vector<GmHandle>{c, r0}));
    wsAppendObj(view, newRect("D", 400));
    EXPECT_EQ(nameOf(wsGetLastObj(view)), "D");
    wsFreeObjList(view, wsGetFirstObj(view));
    EXPECT_EQ(wsGetFirstObj(view), nullptr);
}

TEST_F(Pages, FileNames)
{
    char buf[kFlPathMax];
    EXPECT_FALSE(wsHasFileName(view));
    EXPECT_FALSE(wsGetFileTitle(view, buf));
    EXPECT_TRUE(wsSetFileName(view, "C:\\forms\\sub\\a.qz"));
    EXPECT_TRUE(wsGetFileTitle(view, buf));
    // The title is the last part of the path and keeps its extension.
    EXPECT_STREQ(buf, "a.qz");
    GmHandle folder = wsDupFolder(view);
    ASSERT_NE(folder, nullptr);
    {
        GmLock<char> f(folder);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and accepts the folder with or without a closing backslash.
        EXPECT_EQ(std::string(f.get()).rfind("C:\\forms\\sub", 0), 0u);
    }
    // The duplicates belong to the caller. The lock's block has ended by now, so the handle is
    // unlocked when it is freed.
    gmFree(folder);
    GmHandle name = wsDupFileName(view);
    {
        GmLock<char> n(name);
        EXPECT_STREQ(n.get(), "C:\\forms\\sub\\a.qz");
    }
    gmFree(name);
}

TEST(PageList, IndexOfTitle)
{
    struct Case {
        const char* line;
        int index;
    } cases[] = {{"1. Cover", 0}, {"2. Details", 1}, {"12. x", 11}, {"Cover", -1}, {"", -1}, {"0. x", -1}};
    // The index is the number before the dot less one, so "12. x" gives 11. A line without a
    // number and one numbered 0 both give -1.
    for (const Case& c : cases) EXPECT_EQ(wsPageIndexOfTitle(c.line), c.index) << c.line;
}
