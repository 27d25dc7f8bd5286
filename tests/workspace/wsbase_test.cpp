// Base-page commands over the workspace record and the "B&ase Page" menu.
#include "tests/workspace/wstest_util.h"
#include "foundation/flfile.h"
#include "model/pgs.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ws.h"
#include "workspace/wsbase.h"
#include "tests/workspace/wstesthelp.h"

namespace {
// Each test gets its own workspace over a form of three pages, with the middle page (index 1)
// current. That leaves a page on either side and makes a return to index 1 distinguishable from a
// fall back to 0.
struct BasePage : testing::Test {
    GmHandle ws = nullptr;
    void SetUp() override
    {
        ws = wsNew(formWith(3));
        ASSERT_TRUE(ws);
        wsSetCurPageIndex(ws, 1);
        ASSERT_TRUE(wsGetCurPage(ws));
        // The setup may have marked the workspace, so the mark is cleared to let a test attribute
        // a later one to its own command.
        wsClearModified(ws);
    }
    void TearDown() override { wsFree(ws); }
    GmHandle form() const { return wsGetForm(ws); }
};

}  // namespace

TEST_F(BasePage, CreateShowsItAndReturnGoesBack)
{
    EXPECT_EQ(frmGetBasePage(form()), nullptr);
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseCreate));
    GmHandle base = frmGetBasePage(form());
    ASSERT_TRUE(base);
    // Index -1 stands for the base page being shown. The page left behind is remembered as the
    // return page, here 1, and kCmdBaseReturn uses it up.
    EXPECT_EQ(wsGetCurPageIndex(ws), -1);
    EXPECT_EQ(wsGetCurPage(ws), base);
    EXPECT_EQ(wsGetReturnPageOf(ws), 1);
    EXPECT_TRUE(wsIsModified(ws));
    // "Edit" on an existing base page keeps it.
    wsClearModified(ws);
    // The command returns true although it creates nothing: the same handle stays in the form and
    // no modification is recorded.
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseCreate));
    EXPECT_EQ(frmGetBasePage(form()), base);
    EXPECT_FALSE(wsIsModified(ws));
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseReturn));
    EXPECT_EQ(wsGetCurPageIndex(ws), 1);
    EXPECT_FALSE(wsBaseCommand(nullptr, ws, kCmdBaseReturn));   // nothing remembered
    EXPECT_FALSE(wsBaseCommand(nullptr, ws, kCmdBaseNothing));
}

TEST_F(BasePage, RemoveAsksFirst)
{
    MsgRecorder boxes;
    wsBaseCreate(ws);
    // The answer serves the first box only. The second removal gets the recorder's default answer,
    // which lets it go ahead.
    boxes.answer(IDCANCEL);
    EXPECT_FALSE(wsBaseRemove(nullptr, ws));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Are you sure that you want to remove the base page?");
    // The mask keeps just the button set, so icon or default-button bits in the type do not
    // disturb the comparison.
    EXPECT_EQ(boxes.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_TRUE(frmGetBasePage(form()));
    EXPECT_TRUE(wsBaseRemove(nullptr, ws));
    EXPECT_EQ(frmGetBasePage(form()), nullptr);
    EXPECT_EQ(wsGetCurPageIndex(ws), 1);   // back on the main page first
    // Without a base page the command fails before it asks, so the count stays at the two boxes
    // shown earlier.
    EXPECT_FALSE(wsBaseRemove(nullptr, ws));
    EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(BasePage, CurrentPageUseAndDrawInAll)
{
    GmHandle page = wsGetCurPage(ws);
    EXPECT_TRUE(pgUsesBasePage(page));
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseToggleCurrent));
    EXPECT_FALSE(pgUsesBasePage(page));
    // The flag is already off after the toggle, so switching it off again changes nothing and
    // returns false.
    EXPECT_FALSE(wsBaseCommand(nullptr, ws, kCmdBaseCurrentOff));
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseCurrentOn));
    EXPECT_TRUE(pgUsesBasePage(page));
    // Every page already uses it: nothing changes, nothing is marked, and the
    // author is told why.
    wsClearModified(ws);
    {
        MsgRecorder boxes;
        EXPECT_FALSE(wsBaseCommand(nullptr, ws, kCmdBaseDrawInAll));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, "Every page already draws the base page.");
    }
    EXPECT_FALSE(wsIsModified(ws));
    // Two pages are switched off, one current and one not, because they are treated differently:
    // page 0 is changed, stored and unloaded, while the current page stays in use.
    pgSetUseBasePage(wsGetPage(ws, 0), false);
    pgSetUseBasePage(page, false);
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseDrawInAll));
    EXPECT_TRUE(wsIsModified(ws));
    EXPECT_EQ(pgdGetPage(frmGetPgd(form()), 0), nullptr);   // stored and unloaded
    // wsGetPage loads page 0 again from its stored form, so this check shows that the flag was
    // written out and not merely set in memory. pgdGetPage above only looks and does not load.
    EXPECT_TRUE(pgUsesBasePage(wsGetPage(ws, 0)));
    EXPECT_TRUE(pgUsesBasePage(wsGetCurPage(ws)));
}

TEST_F(BasePage, DrawInAllKeepsAPageThatCannotBeStored)
{
    MsgRecorder boxes;
    pgSetUseBasePage(wsGetPage(ws, 2), false);
    FlOsHooks hooks = flGetOsHooks();
    // Writing is made to fail, so page 2 cannot be stored after its flag has changed. Unloading it
    // then would lose the change, hence the page has to remain in memory.
    hooks.writeFile = failingWrite;
    FlOsHooks old = flSetOsHooks(&hooks);
    EXPECT_TRUE(wsBaseDrawInAll(ws));
    // The old hooks go back before any ASSERT can leave the test, otherwise later tests would
    // inherit the failing write.
    flSetOsHooks(&old);
    GmHandle kept = pgdGetPage(frmGetPgd(form()), 2);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(pgUsesBasePage(kept));
    ASSERT_EQ(boxes.count(), 1u);
    // The message counts pages from 1, so index 2 is reported as page 3.
    EXPECT_EQ(boxes.last().text, "Page 3 could not be stored; it stays in memory.");
}

TEST_F(BasePage, MirrorFlags)
{
    wsBaseCreate(ws);
    GmHandle base = frmGetBasePage(form());
    pgAppendObj(base, newRect("M1", 500));
    pgAppendObj(base, newRect("M2", 800));
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseMirrorAllOn));
    for (GmHandle h = pgGetFirstObj(base); h; h = obGetNext(h)) {
        // The lock lasts for one pass of the loop and is released before the next object is
        // fetched.
        GmLock<ObjRec> r(h);
        EXPECT_TRUE(r->flags & kObMirrorOnAlternate);
    }
    EXPECT_TRUE(wsBaseCommand(nullptr, ws, kCmdBaseMirrorAllOff));
    // With nothing selected the command returns false and leaves the flags alone; the check on the
    // first object confirms that they are still off.
    EXPECT_FALSE(wsBaseCommand(nullptr, ws, kCmdBaseMirrorSelOn));   // nothing selected
    {
        GmLock<ObjRec> r(pgGetFirstObj(base));
        EXPECT_FALSE(r->flags & kObMirrorOnAlternate);
    }
    // The name search ignores case and looks on the page being shown, which is the base page after
    // wsBaseCreate.
    EXPECT_EQ(wsFindObjByNameOf(ws, "m2"), pgGetLastObj(base));
}

TEST_F(BasePage, MenuState)
{
    // The popup as the design program's menu holds it.
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 594, "Create");
    AppendMenuA(popup, MF_STRING, 1191, "Select from Templates...");
    AppendMenuA(popup, MF_STRING, 1192, "Draw in &All Pages");
    AppendMenuA(popup, MF_STRING, 1193, "Check to Draw in &Current Page");
    AppendMenuA(popup, MF_STRING, 1198, "Remove...");
    AppendMenuA(popup, MF_STRING, 1199, "&Return to Main Page");
    // The rows depend on their order. The first runs before a base page exists; the second creates
    // one and goes back, so both look at the menu from a main page.
    struct Case {
        bool base;
        const char* first;
        UINT needsBase;   // MF_GRAYED for Remove and the page's check without a base page
    } cases[] = {{false, "&Create", MF_GRAYED}, {true, "&Edit", 0}};
    for (const Case& c : cases) {
        if (c.base) {
            wsBaseCreate(ws);
            wsBaseReturn(ws);
        }
        wsBaseMenuState(ws, popup);
        char text[64];
        // The text is read by position because the first item's wording changes between rows. Its
        // id must stay 594, since commands are routed by id.
        GetMenuStringA(popup, 0, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, c.first);
        EXPECT_EQ(GetMenuItemID(popup, 0), 594u);
        EXPECT_EQ(GetMenuState(popup, 594, MF_BYCOMMAND) & MF_GRAYED, 0u);
        EXPECT_EQ(GetMenuState(popup, 1191, MF_BYCOMMAND) & MF_GRAYED, 0u);
        EXPECT_EQ(GetMenuState(popup, 1192, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
        EXPECT_EQ(GetMenuState(popup, 1193, MF_BYCOMMAND) & MF_GRAYED, c.needsBase);
        EXPECT_EQ(GetMenuState(popup, 1198, MF_BYCOMMAND) & MF_GRAYED, c.needsBase);
        EXPECT_EQ(GetMenuState(popup, 1193, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));   // pages use it by default
        EXPECT_EQ(GetMenuState(popup, 1199, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));   // on a main page
    }
    // The base page exists already, so this call only shows it again and remembers the page to
    // return to.
    wsBaseCreate(ws);
    wsBaseMenuState(ws, popup);
    EXPECT_EQ(GetMenuState(popup, 1199, MF_BYCOMMAND) & MF_GRAYED, 0u);   // on the base page, a page to go back to
    wsBaseReturn(ws);
    pgSetUseBasePage(wsGetCurPage(ws), false);
    wsBaseMenuState(ws, popup);
    EXPECT_EQ(GetMenuState(popup, 1193, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // The popup belongs to no window, so nothing else would destroy it.
    DestroyMenu(popup);
}
