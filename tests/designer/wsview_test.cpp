// The page-view window: class, state record, accessors, modified flag and
// title, auto save, view options and the small state fields.
#include "model/envsetup.h"
#include "designer/sbar.h"
#include "designer/wsproc.h"
#include "tests/workspace/wstest_util.h"
#include "model/layer.h"
#include <cstring>
#include "model/envdefaults.h"
#include "workspace/envview.h"
#include "workspace/wshooks.h"
#include "tests/support/msgrecorder.h"

namespace {
// Exercises the page view window and the accessors that work on its state record, a block the
// window holds and callers lock to read. View loads the set-up records first and then sets the
// zoom a new view starts from. Tests attach forms to reach the options, the modified flag, the
// backup and the page functions. The runtime flag, shell hooks and set-up records are shared by
// the whole program, so they are put back or freed when a test ends.
struct View : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        envLoadRecords(nullptr);   // the set-up records with their defaults
        envSetZoomCode(-1);
        envSetZoom(100);
        host = newHost();
        ASSERT_NE(host, nullptr);
        view = newView(host);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        appSetRuntime(0);
        // The other tests of the program start without set-up records.
        envFreeRecords();
    }
};
}  // namespace

TEST_F(View, ClassAndWindowAsRegistered)
{
    EXPECT_EQ(GetClassLongA(view, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
    // The extra bytes hold the view's own window longs, such as the one read at kWsLongBaseProc
    // below, so the count must cover every offset in use.
    EXPECT_EQ(GetClassLongA(view, GCL_CBWNDEXTRA), 36u);
    EXPECT_TRUE(GetWindowLongA(view, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(windowText(view), "");
    EXPECT_EQ(GetWindowLongA(view, kWsLongBaseProc), reinterpret_cast<LONG>(wsWndProc));
    EXPECT_EQ(wsGetMode(view), 0);
    GmHandle ws = wsGetState(view);
    ASSERT_NE(ws, nullptr);
    GmLock<WsState> s(ws);
    // The record states its own size and type, and the size must agree with that of the block that
    // holds it.
    EXPECT_EQ(s->length, 288);
    EXPECT_EQ(s->type, 1020);
    // The record keeps whatever parent the view was given, while wsGetDocWnd answers only for a
    // document window; hence the host here and null below.
    EXPECT_EQ(s->docWnd, host);
    EXPECT_EQ(gmSize(ws), 288u);
    // The parent is not a document window.
    EXPECT_EQ(wsGetDocWnd(view), nullptr);
}

TEST_F(View, UnknownZoomCodeBecomesHundredPercent)
{
    // Code 77 is unknown, so the view and the environment both change to -1 and 100. A known code
    // decides the percent itself: -4 gives 50 although the environment says 100, and 150 stands
    // for its own percent.
    struct Case {
        int16_t envCode;
        int16_t viewCode, percent, envAfter;
    } cases[] = {{77, -1, 100, -1}, {-4, -4, 50, -4}, {150, 150, 150, 150}, {-100, -100, 100, -100}};
    for (const Case& c : cases) {
        envSetZoomCode(c.envCode);
        envSetZoom(c.envCode == 77 ? 77 : 100);
        HWND v = newView(host);
        EXPECT_EQ(wsGetZoomCodeWord(v), c.viewCode) << c.envCode;
        EXPECT_EQ(wsGetZoomPercent(v), c.percent) << c.envCode;
        EXPECT_EQ(envGetZoomCode(), c.envAfter) << c.envCode;
        if (c.envCode == 77) {
            EXPECT_EQ(envGetZoom(), 100);
        }
        DestroyWindow(v);
    }
}

TEST_F(View, OtherWindowsAndMissingStateAnswerNothing)
{
    EXPECT_EQ(wsGetState(nullptr), nullptr);
    EXPECT_EQ(wsGetState(host), nullptr);
    EXPECT_EQ(wsGetForm(host), nullptr);
    EXPECT_EQ(wsGetMode(host), 0);
    // No return page is -1, because 0 is a valid page index.
    EXPECT_EQ(wsGetReturnPage(host), -1);
    EXPECT_EQ(wsNestMode(host, 32, nullptr, true), 0);
    // The forced failure hits the allocation of the state record, so the window exists without
    // one. It is switched off right after, or later allocations would fail too. On such a view
    // setters have no effect and getters give 0 or false.
    gmFailAfter(1);
    HWND bare = newView(host);
    gmFailAfter(0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(wsGetState(bare), nullptr);
    wsSetSelType(bare, 7);
    EXPECT_EQ(wsGetSelType(bare), 0);
    EXPECT_FALSE(wsGetRulersShown(bare));
    EXPECT_EQ(wsNestMode(bare, 32, nullptr, true), 0);
    EXPECT_EQ(wsAutoSaveTick(bare), 0);
    DestroyWindow(bare);
}

TEST_F(View, CreationFailureIsReported)
{
    MsgRecorder rec;
    RECT r = {0, 0, 10, 10};
    // An unregistered class name makes the creation fail. The parent owns the message box, since
    // there is no view to own it.
    EXPECT_EQ(wsCreateWindow(host, "no_such_class", &r, WS_CHILD), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Can not create workspace window");
    EXPECT_EQ(rec.last().owner, host);
}

TEST_F(View, ViewOptionsOfFormAndDefaultRecord)
{
    // Without a form the default form record is read and written.
    EXPECT_TRUE(wsGetRulersShown(view));
    EXPECT_TRUE(wsIsSnapOn(view));
    wsSetRulersShown(view, false);
    EXPECT_FALSE(wsGetRulersShown(view));
    FormRec stored;
    envGetDefFormHdr(&stored);
    // Bit 0x4 of viewOptions is the rulers switch; reading the default header back shows that the
    // setter reached the stored record.
    EXPECT_EQ(stored.viewOptions & 0x4, 0);
    wsSetRulersShown(view, true);

    GmHandle form = formWith(1);
    wsAttachForm(view, form, 0);
    wsSetSnapGrid(view, true, 0);
    wsSetFormUnit(view, 0);
    GmLock<FormRec> f(form);
    EXPECT_EQ(f->view22, 16);
    EXPECT_EQ(f->view24, 3);
    EXPECT_TRUE(f->viewOptions & 0x2);
    // The two grid styles use separate bits, 0x1 and 0x8. Going from style 1 to 2 must clear 0x1
    // as well as set 0x8, and style 0 clears both, which the mask 0x9 shows.
    struct Case {
        int style;
        uint16_t bits;
    } cases[] = {{1, 0x1}, {2, 0x8}, {0, 0}};
    for (const Case& c : cases) {
        wsSetGridStyle(view, c.style);
        EXPECT_EQ(f->viewOptions & 0x9, c.bits) << c.style;
        EXPECT_EQ(wsGetGridStyle(view), c.style);
    }
}

TEST_F(View, SetModifiedRetitlesOnceAndClearDeletesBackup)
{
    HWND client = nullptr;
    // There is no window menu, and the MDI children are numbered from 0x7F00.
    CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
    client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, host,
                             nullptr, GetModuleHandleA(nullptr), &ccs);
    HWND doc = docCreateWindow(host, client, "vxqz_ws", "C:\\forms\\a.qz", nullptr);
    ASSERT_NE(doc, nullptr);
    HWND v = docGetView(doc);
    GmHandle form = formWith(1);
    frmSetFileName(form, "C:\\forms\\a.qz");
    docSetForm(doc, form);
    // The caption names the page: its number, the count and its title.
    EXPECT_EQ(windowText(doc), "C:\\forms\\a.qz - Page 1 of 1 Page 0");
    EXPECT_EQ(wsGetDocWnd(v), doc);
    wsSetModified(v);
    EXPECT_EQ(windowText(doc), "C:\\forms\\a.qz - Page 1 of 1 Page 0 *");
    // The text is a marker: any further retitling would overwrite it.
    SetWindowTextA(doc, "changed by hand");
    wsSetModified(v);   // already modified: no second retitle
    EXPECT_EQ(windowText(doc), "changed by hand");

    char temp[MAX_PATH], backup[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // Only a backup by construction ("~qz*.tmp" in the temporary folder)
    // is deleted when the view lets go of it.
    char other[MAX_PATH];
    // With 0 as the third argument GetTempFileNameA also creates the file, so there is something
    // to delete. The prefix bk does not fit the backup pattern, so the file must survive and the
    // test removes it itself.
    GetTempFileNameA(temp, "bk", 0, other);
    wsSetBackupName(v, other);
    wsSetModified(v);
    wsClearModified(v);
    EXPECT_TRUE(flExists(other));
    DeleteFileA(other);
    SetWindowTextA(doc, "changed by hand");
    wsSetModified(v);
    GetTempFileNameA(temp, "~qz", 0, backup);
    ASSERT_TRUE(flExists(backup));
    wsSetBackupName(v, backup);
    char back[kFlPathMax];
    wsGetBackupName(v, back);
    EXPECT_STREQ(back, backup);
    wsClearModified(v);
    EXPECT_FALSE(flExists(backup));
    // The name is dropped together with the file, so a later clear has nothing left to delete.
    wsGetBackupName(v, back);
    EXPECT_STREQ(back, "");
    EXPECT_EQ(windowText(doc), "C:\\forms\\a.qz - Page 1 of 1 Page 0");
}

namespace {
// Records the commands sent to the page view, with whether 891 was already
// waiting in the queue when 894 arrived.
std::vector<WPARAM> g_viewSent;
bool g_firstChangeQueued = false;
WNDPROC g_oldViewProc = nullptr;
// The peek leaves the message in the queue, so drainPosted can still find it afterwards.
// Everything goes on to the old procedure, and the view behaves as usual while it is watched.
LRESULT CALLBACK recordSent(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        g_viewSent.push_back(LOWORD(wp));
        if (LOWORD(wp) == kWsCmdRtRetitled) {
            MSG m;
            g_firstChangeQueued = PeekMessageA(&m, w, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
                                  LOWORD(m.wParam) == kWsCmdRtFirstChange;
        }
    }
    return CallWindowProcA(g_oldViewProc, w, msg, wp, lp);
}
}  // namespace

TEST_F(View, RuntimePostsFirstChangeThenSendsRetitle)
{
    appSetRuntime(1);
    wsAttachForm(view, formWith(1), 0);
    // Empties the queue of what attaching the form posted, so that only messages from the first
    // change are examined.
    drainPosted(view);
    g_oldViewProc = reinterpret_cast<WNDPROC>(SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(recordSent)));
    g_viewSent.clear();
    wsSetModified(view);
    EXPECT_EQ(g_viewSent, std::vector<WPARAM>{kWsCmdRtRetitled});
    EXPECT_TRUE(g_firstChangeQueued);
    std::vector<Posted> posted = drainPosted(view);
    EXPECT_TRUE(hasCommand(posted, kWsCmdRtFirstChange));
    g_viewSent.clear();
    wsSetModified(view);
    EXPECT_TRUE(g_viewSent.empty());
    EXPECT_FALSE(hasCommand(drainPosted(view), kWsCmdRtFirstChange));
    SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(g_oldViewProc));
}

namespace {
int g_backups = 0;
// Both hooks count the call and return a fixed outcome. From 0, the first call makes g_backups 1,
// so 1 > 0 reports success here and 1 < 0 reports failure in failBackup.
bool countBackup(HWND) { return ++g_backups > 0; }
bool failBackup(HWND) { return ++g_backups < 0; }
}  // namespace

TEST_F(View, AutoSaveTicks)
{
    // The program's backup counted: written on every call.
    WsShellHooks hooks = wsGetShellHooks(), saved = hooks;
    hooks.autoSaveBackup = countBackup;
    hooks.autoSaveInterval = nullptr;   // 20 minutes
    wsSetShellHooks(&hooks);
    g_backups = 0;
    wsAttachForm(view, formWith(1), 0);
    wsSetModified(view);
    // The count has to pass the interval of 20, not just reach it, so ticks 1 to 20 return 0 and
    // the next one writes.
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(wsAutoSaveTick(view), 0) << i;
    EXPECT_EQ(wsAutoSaveTick(view), 1);   // tick 21
    {
        GmLock<WsState> s(wsGetState(view));
        // A backup is not a save: the minutes and the changed-since-backup flag are reset, but the
        // form itself stays modified.
        EXPECT_EQ(s->autoSaveMinutes, 0);
        EXPECT_EQ(s->modifiedSinceBackup, 0);
        EXPECT_EQ(s->modified, 1);
    }
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(wsAutoSaveTick(view), 0) << i;
    // This overload takes the state record. The 40 idle ticks have already passed the interval, so
    // the next tick writes at once, and the one after it finds nothing new.
    wsSetModified(wsGetState(view));
    EXPECT_EQ(wsAutoSaveTick(view), 1);
    EXPECT_EQ(wsAutoSaveTick(view), 0);
    EXPECT_EQ(g_backups, 2);
    wsSetShellHooks(&saved);
}

TEST_F(View, AutoSaveTickResetsAfterABackupThatFailed)
{
    // A backup that cannot be written is tried once, not every minute after.
    WsShellHooks hooks = wsGetShellHooks(), saved = hooks;
    hooks.autoSaveBackup = failBackup;
    hooks.autoSaveInterval = nullptr;   // 20 minutes
    wsSetShellHooks(&hooks);
    g_backups = 0;
    wsAttachForm(view, formWith(1), 0);
    wsSetModified(view);
    // A failed backup returns 0, just like a tick with nothing to do, so only g_backups shows that
    // tick 21 made the attempt.
    for (int i = 1; i <= 21; ++i) EXPECT_EQ(wsAutoSaveTick(view), 0) << i;
    EXPECT_EQ(g_backups, 1);
    {
        GmLock<WsState> s(wsGetState(view));
        EXPECT_EQ(s->autoSaveMinutes, 0);
        EXPECT_EQ(s->modifiedSinceBackup, 0);
        EXPECT_EQ(s->modified, 1);
    }
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(wsAutoSaveTick(view), 0) << i;
    EXPECT_EQ(g_backups, 1);
    // The next change: tried again after the next interval.
    wsSetModified(wsGetState(view));
    for (int i = 1; i <= 21; ++i) wsAutoSaveTick(view);
    EXPECT_EQ(g_backups, 2);
    wsSetShellHooks(&saved);
}

TEST_F(View, SmallFieldsAndHiddenTypes)
{
    wsSetReturnPage(view, 3);
    EXPECT_EQ(wsGetReturnPage(view), 3);
    wsSetPenMode(view, true);
    wsSetRepaintOwed(view, true);
    EXPECT_TRUE(wsIsPenMode(view));
    EXPECT_TRUE(wsIsRepaintOwed(view));
    EXPECT_FALSE(wsIsFullScreen(view));
    {
        GmLock<WsState> s(wsGetState(view));
        // Pen mode and the owed repaint are separate bits that add up to 0x8002; the full screen
        // flag shares the field and must stay clear.
        EXPECT_EQ(s->viewFlags, 0x8002);
    }
    PageRect crop = {10, 20, 30, 40};
    wsSetCropRect(view, &crop);
    wsSetCropShape(view, 1);
    PageRect out;
    int16_t shape = 0;
    EXPECT_TRUE(wsGetCropRegion(view, &out, &shape));
    EXPECT_EQ(out.bottom, 40);
    EXPECT_EQ(shape, 1);
    wsClearCropRect(view);
    EXPECT_FALSE(wsHasCropRect(view));

    // The result is 1 only when the list changes. Adding 7 a second time gives 0 and no second
    // entry, so 7 and 9 remain, in the order they were added.
    EXPECT_EQ(wsToggleHiddenType(view, 7, true), 1);
    EXPECT_EQ(wsToggleHiddenType(view, 7, true), 0);
    EXPECT_EQ(wsToggleHiddenType(view, 9, true), 1);
    int32_t n = 0;
    const int16_t* types = wsLockHiddenTypes(view, &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(types[0], 7);
    EXPECT_EQ(types[1], 9);
    // The list is unlocked before the next toggles, which change it; types must not be used after
    // this.
    wsUnlockHiddenTypes(view);
    EXPECT_EQ(wsToggleHiddenType(view, 7, false), 1);
    EXPECT_EQ(wsToggleHiddenType(view, 9, false), 1);
    EXPECT_EQ(wsLockHiddenTypes(view, &n), nullptr);
    EXPECT_EQ(n, 0);
    GmLock<WsState> s(wsGetState(view));
    // Removing the last type drops the list altogether, leaving a null handle instead of an empty
    // block.
    EXPECT_EQ(s->hiddenTypes, nullptr);
    EXPECT_EQ(s->hiddenCount, 0);
}

TEST_F(View, DestroyingFreesEverything)
{
    // Module caches (default page, reset layer lists) live for the run:
    // one round first fills them.
    for (int round = 0; round < 2; ++round) {
        // The test frees neither the form nor the two strings, because the view owns them once
        // they are handed over. Destroying the view must release them along with the hidden types
        // and the state record.
        LeakCheck leaks;
        HWND v = newView(host);
        wsAttachForm(v, formWith(2), 0);
        wsSwitchPage(v, 1);
        wsToggleHiddenType(v, 7, true);
        wsSetTextEditState(v, gmFromStr("edit"));
        wsSetDbLinkText(v, gmFromStr("link"));
        wsSetBackupName(v, "C:\\nowhere\\backup.qz");
        DestroyWindow(v);
        if (round == 1) {
            EXPECT_EQ(leaks.delta(), 0);
        }
    }
}

TEST_F(View, MappingIsTheViewsOwn)
{
    // wsGetDC also selects the view's mapping, which is why dcGetZoom can answer without being
    // given a window.
    HDC dc = wsGetDC(view);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dcGetZoom(), 100);
    ReleaseDC(view, dc);
    MappingState* m = wsLockView(view);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->mapMode, 0);
    EXPECT_EQ(m->zoom, 100);
    // A change to the stored mapping reaches the dc helpers only through wsSelectMapping, and a
    // change made there, such as 45 below, returns to the view only through wsStoreMapping.
    m->scrollOrgX = 30;
    wsUnlockView(view);
    wsSelectMapping(view);
    int32_t x = 0, y = 0;
    dcGetScrollOrg(&x, &y);
    EXPECT_EQ(x, 30);
    dcSetScrollOrg(45, 5);
    wsStoreMapping(view);
    m = wsLockView(view);
    EXPECT_EQ(m->scrollOrgX, 45);
    wsUnlockView(view);
    EXPECT_EQ(wsLockView(host), nullptr);
}

TEST(DesignViewHooks, DragReadOutsGoToTheStatusWindow)
{
    // As the design program's start-up installs them (tests/designer/wsviewsetup.cpp).
    const WsShellHooks& hooks = wsGetShellHooks();
    // Compares function addresses only, so no window is needed. The test relies on earlier ones
    // having put back any hooks they replaced.
    EXPECT_EQ(hooks.command, wsCommand);
    EXPECT_EQ(hooks.setSizeOrigin, sbarBeginDrag);
    EXPECT_EQ(hooks.clearSizeOrigin, sbarEndDrag);
    EXPECT_EQ(hooks.showPos, sbarShowPos);
    EXPECT_EQ(hooks.clearPos, sbarClearPos);
}
