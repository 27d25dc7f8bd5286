// The design page view's command table, its report-layout filter and the
// keys and characters it turns into posted commands.
#include "tests/designer/dview_util.h"
#include "designer/wsproc.h"
#include <map>
#include "tests/support/msgrecorder.h"
#include "workspace/wszoom.h"
#include "workspace/wsstate.h"
#include "editing/udstep.h"
#include "graphics/bmpmake.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "model/frm.h"
#include "model/pg.h"
#include "tables/tbops.h"
#include "tests/tables/tbtest_util.h"

namespace {
// Sends command ids, keys and characters to a page view and checks what comes out: the table row
// an id belongs to, the change in the form, page, selection or picture, the text of a message box,
// or the message posted back to the view. Each test gets its own host window and a view holding a
// three-page form, and the queue is drained before the test body runs, so that a later drainPosted
// returns what the test itself caused. service() answers an empty string for an id without a row,
// which lets unknown ids be compared like known ones. Destroying the host ends the test's windows.
struct WsCmd : testing::Test {
    HWND host = nullptr, view = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(3), 0));
        drainPosted(view);
    }
    void TearDown() override { DestroyWindow(host); }
    std::string service(int id)
    {
        const WsCmdRow* r = wsCmdFind(id);
        return r ? r->service : "";
    }
};

// The flag is set straight in the locked state, with no report file loaded. A failing ASSERT in a
// helper leaves just the helper, so the calling test has to check wsIsReport itself before it goes
// on.
void setReport(HWND view)
{
    WsState* s = wsLockState(view);
    ASSERT_NE(s, nullptr);
    s->viewFlags |= kWsViewReport;
    wsUnlockState(view);
}

BYTE g_keys[256];
// The current key table is read first so that keys other than Ctrl and Shift keep their state.
// 0x80 is the high bit, which marks a key as down. The setting outlives the call, so a test that
// presses a modifier must release it again.
void setModifiers(bool ctrl, bool shift)
{
    GetKeyboardState(g_keys);
    g_keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    g_keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(g_keys);
}
}  // namespace

TEST_F(WsCmd, EveryIdGoesToItsService)
{
    const std::map<int, std::string> expect = {
        {20, "wsStorePagePalette"}, {21, "edCommand"},       {25, "clrSwitchStyle"},  {30, "wsScrollBarCmd"},
        {39, "wsScrollBarCmd"},     {97, "saveAndClose"},    {102, "docSave"},        {103, "docSaveAs"},
        {134, "docMerge"},          {104, "imgCommand"},     {1101, "imgCommand"},    {106, "prnOutputPages"},
        {1201, "prnOutputPages"},   {114, "faxSendPages"},   {1202, "faxSendPages"},  {132, "imgCommand"},
        {143, "wsReload"},          {176, "wsCmdZoom"},      {188, "wsCmdZoom"},      {2251, "wsCmdZoom"},
        {192, "wsZoomStep"},        {193, "wsZoomStep"},     {201, "edCommand"},      {216, "wndRepaint"},
        {712, "fpmToggle"},         {713, "fpmRecompute"},   {301, "edCommand"},      {1397, "edCommand"},
        {396, "wsScrollToObj"},     {399, "selSetCurrent"},  {400, "edSelectTool"},   {931, "edSelectTool"},
        {439, "wsScrollToPageEnd"}, {440, "wsScrollStyleCmd"}, {443, "hlpShowKeyword"}, {486, "txSetTraceFlag"},
        {525, "tbEditCorner"},      {631, "tbCommand"},      {652, "tableDefaultInfo"}, {574, "imgMenuCommand"},
        {2241, "imgLinkMgrDlg"},       {594, "bpCommand"},      {1199, "bpCommand"},     {612, "wsPageCommand"},
        {617, "wsPageCommand"},     {618, "wsPageCommand"},  {619, "pgGoToMode"},     {684, "pgGoToMode"},
        {1220, "pgCmdHome"},        {1250, "pgGoToMode"},    {625, "wsPageDropDown"}, {960, "wsPageDropDownNotify"},
        {808, "hlpCommand"},        {812, "none"},           {2050, "tbCommand"},     {910, "sbarRefresh"},
        {911, "rulInvalidate"},     {918, "SetFocus"},       {921, "wsAutoSaveTick"}, {942, "wsSetToolWnd"},
        {1100, "wsRemoveObj"},      {2105, "wsPageCommand"}, {1225, "wsScrollStyleMenu"}, {760, "edCommand"},
        {694, "tbCommand"},         {698, "tbCommand"},      {118, "edSaveToLibrary"}, {150, "edCommand"},
        {156, "edCommand"},
    };
    for (const auto& e : expect) EXPECT_EQ(service(e.first), e.second) << e.first;
    // Every row's ids run forwards and no id is in two rows.
    int n = 0;
    // The map above samples single ids, while this pass walks the whole table and so also catches
    // a new row that overlaps an old one.
    const WsCmdRow* rows = wsCmdRows(&n);
    ASSERT_GT(n, 100);
    std::map<int, int> seen;
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(rows[i].first, rows[i].last) << rows[i].first;
        // A new map entry starts at 0, so the first row to hold an id passes and leaves 1 behind.
        // With rows 20 to 25 and 25 to 30, id 25 would read 1 the second time and fail.
        for (int id = rows[i].first; id <= rows[i].last; ++id) EXPECT_EQ(seen[id]++, 0) << id;
    }
    for (int unknown : {0, 1, 33, 38, 99, 107, 5002, 9999}) EXPECT_EQ(service(unknown), "") << unknown;
}

TEST_F(WsCmd, UnknownIdsAnswerOneAndKnownOnesZero)
{
    MsgRecorder rec;
    EXPECT_EQ(wsCommand(view, 9999, 0), 1);
    EXPECT_EQ(wsCommand(view, 33, 0), 1);
    // Id 812 has a row whose service is "none", so it counts as known and answers 0 without doing
    // anything visible. Id 33 has no row and answers 1.
    EXPECT_EQ(wsCommand(view, 812, 0), 0);
    EXPECT_EQ(SendMessageA(view, WM_COMMAND, 812, 0), 0);
    EXPECT_EQ(wsCommand(view, 20, 0), 0);
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(WsCmd, FormOptionCommandsSetAndClearTheOptionAndChangeTheDocument)
{
    GmHandle form = wsGetForm(view);
    ASSERT_NE(form, nullptr);
    // Starting with other bits set shows that they survive: 0x2040 with 0x400 added is 0x2440, and
    // 874 takes the same bit away again. Setting options directly on the form leaves the view
    // unmodified, as the check before the first command confirms.
    frmSetOptions(form, 0x2040);
    EXPECT_EQ(service(873), "frmSetOptions");
    EXPECT_EQ(service(874), "frmSetOptions");
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(wsCommand(view, 873, 0), 0);
    EXPECT_EQ(frmGetOptions(wsGetForm(view)), 0x2440);
    EXPECT_TRUE(wsIsModified(view));
    // The mark left by the first 873 is cleared here, otherwise the repeat below could not be seen
    // to leave the document alone.
    wsClearModified(view);
    // Set again: nothing changes.
    EXPECT_EQ(wsCommand(view, 873, 0), 0);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(wsCommand(view, 874, 0), 0);
    EXPECT_EQ(frmGetOptions(wsGetForm(view)), 0x2040);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(WsCmd, PageServicesTurnPages)
{
    MsgRecorder rec;
    // Page indexes count from 0, so 2 is the last of the three pages. Each step starts from the
    // page the previous one left, and the order matters: 1220 is checked from the last page and
    // 1221 from the first, so that both have to move.
    wsCommand(view, 685, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    wsCommand(view, 1220, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    wsCommand(view, 1221, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    wsCommand(view, 684, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // For 619 the low word of lParam is the page index and the high word is the mode, here page 1
    // with mode 0.
    wsCommand(view, 619, MAKELPARAM(1, 0));
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    wsCommand(view, 1250, 2);   // mode -2: the undo step goes, the page stays
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    // 0xFFFE read as a signed word is -2, the mode that 1250 uses. The low word names page 2, yet
    // the view stays on page 1, and the count below shows that no page was lost.
    wsCommand(view, 619, MAKELPARAM(2, 0xFFFE));
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(wsGetPageCount(view), 3);
}

TEST_F(WsCmd, ReloadOfAnUnnamedFormSaysSo)
{
    MsgRecorder rec;
    EXPECT_EQ(wsCommand(view, 143, 0), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "File not saved.  Can not reload.");
    EXPECT_EQ(wsGetPageCount(view), 3);
}

TEST_F(WsCmd, SetSelectionFromLParam)
{
    GmHandle obj = pgGetFirstObj(wsGetCurPage(view));
    ASSERT_NE(obj, nullptr);
    // The object handle itself travels in lParam, so the command needs no earlier selection.
    wsCommand(view, 399, reinterpret_cast<LPARAM>(obj));
    EXPECT_EQ(wsGetSelObj(view), obj);
}

TEST_F(WsCmd, NudgesBeepWithoutASelectionAndAreTaken)
{
    MsgRecorder rec;
    // A command that finds nothing to move still answers 0, since 1 is kept for ids without a row.
    // Five ids give the five beeps counted below.
    for (int id : {760, 763, 830, 751, 778}) EXPECT_EQ(wsCommand(view, id, 0), 0) << id;
    // The beeps reach the message-box sink; no box opens.
    EXPECT_EQ(rec.beeps(), 5u);
    EXPECT_EQ(rec.realBoxes(), 0u);
}

TEST_F(WsCmd, TableDefaultsNeedTheTableEditor)
{
    MsgRecorder rec;
    wsCommand(view, 652, 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "You can change default value only when you are editing the table.");
}

// On a table selected as an object the default sizes still need the table
// editor; the tab sequence reaches the table.
TEST_F(WsCmd, TableCommandsOnASelectedTable)
{
    GmHandle table = tbMakeTable(TbSpec{});
    pgAppendObj(wsGetCurPage(view), table);
    wsCommand(view, 399, reinterpret_cast<LPARAM>(table));
    ASSERT_EQ(wsGetSelObj(view), table);
    for (int id : {652, 653}) {
        // A recorder for each id starts its count at zero, so the check for one box holds on the
        // second round too.
        MsgRecorder rec;
        EXPECT_EQ(wsCommand(view, id, 0), 0) << id;
        ASSERT_EQ(rec.count(), 1u) << id;
        EXPECT_EQ(rec.last().text, "You can change default value only when you are editing the table.") << id;
        EXPECT_EQ(rec.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION)) << id;
    }
    // a.head points into the locked record, so the lock is held to the end of the test while both
    // commands change tabSeq in place.
    GmLock<ObjRec> r(table);
    TbAreas a;
    ASSERT_TRUE(tbAreasOf(r.get(), &a));
    // A new table starts with 1, so 666 is run first to bring a visible change to 0, and 665 then
    // puts the 1 back.
    EXPECT_EQ(a.head->tabSeq, 1);
    wsCommand(view, 666, 0);
    EXPECT_EQ(a.head->tabSeq, 0);
    wsCommand(view, 665, 0);
    EXPECT_EQ(a.head->tabSeq, 1);
}

TEST_F(WsCmd, ReportLayoutAcceptsCopyAndSelectAllButNotCut)
{
    // The view is not in report layout here: the filter judges the id alone, and wsCommand's use
    // of it is tested separately below.
    EXPECT_TRUE(wsReportAllows(view, 202));
    EXPECT_TRUE(wsReportAllows(view, 215));
    EXPECT_FALSE(wsReportAllows(view, 201));
    for (int id : {103, 105, 106, 114, 135, 143, 176, 179, 190, 192, 194, 216, 396, 398, 400, 408, 409, 440, 443,
                   560, 561, 808, 812, 813, 869, 910, 931, 932, 942, 1101, 1201, 1202, 2027, 2250, 2251, 5000,
                   5001, 5003})
        EXPECT_TRUE(wsReportAllows(view, id)) << id;
    // Neighbouring ids can differ: 102 (docSave) is refused while 103 (docSaveAs) is allowed, so a
    // row or range added to the filter must not swallow the ids beside it.
    for (int id : {102, 134, 201, 203, 204, 205, 612, 780, 104, 141, 20})
        EXPECT_FALSE(wsReportAllows(view, id)) << id;
}

TEST_F(WsCmd, ReportLayoutRefusesEditsWithItsText)
{
    setReport(view);
    ASSERT_TRUE(wsIsReport(view));
    MsgRecorder rec;
    // A refused command answers 0 like one that was carried out, so the caller can't tell them
    // apart by the result; the message box is the sign of the refusal.
    EXPECT_EQ(wsCommand(view, 201, 0), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "The current file is a report file and can not be edited.");
    EXPECT_EQ(wsCommand(view, 202, 0), 0);
    EXPECT_EQ(wsCommand(view, 215, 0), 0);
    EXPECT_EQ(wsCommand(view, 921, 0), 0);
    // Copy goes through (with nothing selected it only beeps); no further box.
    EXPECT_EQ(rec.realBoxes(), 1u);
    EXPECT_EQ(rec.beeps(), 1u);
}

// One key press with its modifiers and the message it must post. wp is compared with the low word
// of the posted wParam, so a code in the high word goes unchecked, while lp must match in full.
struct KeyCase {
    int key;
    bool ctrl, shift;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

TEST_F(WsCmd, KeysPostTheirCommands)
{
    const KeyCase cases[] = {
        {VK_NEXT, false, false, WM_VSCROLL, SB_PAGEDOWN, 0},
        {VK_PRIOR, false, false, WM_VSCROLL, SB_PAGEUP, 0},
        {VK_NEXT, true, false, WM_COMMAND, 618, 0},
        {VK_PRIOR, true, true, WM_COMMAND, 617, 0},
        {VK_NEXT, false, true, WM_VSCROLL, SB_PAGEDOWN, 0},
        {VK_HOME, false, false, WM_COMMAND, 431, 0},
        {VK_HOME, true, false, WM_COMMAND, 1220, 0},
        {VK_END, true, true, WM_COMMAND, 1221, 0},
        {VK_LEFT, false, false, WM_COMMAND, 761, 0},
        {VK_LEFT, true, false, WM_COMMAND, 772, 0},
        {VK_LEFT, false, true, WM_COMMAND, 831, 0},
        {VK_LEFT, true, true, WM_COMMAND, 773, 0},
        {VK_UP, true, true, WM_COMMAND, 777, 0},
        {VK_RIGHT, false, true, WM_COMMAND, 830, 0},
        {VK_DOWN, true, false, WM_COMMAND, 775, 0},
        {VK_DELETE, false, false, WM_COMMAND, 205, 0x10000000},
        {VK_DELETE, true, true, WM_COMMAND, 205, 0x10000000},
    };
    for (const KeyCase& k : cases) {
        setModifiers(k.ctrl, k.shift);
        // SendMessageA returns after the view has handled the key, so the posted command is
        // already in the queue when it is drained.
        SendMessageA(view, WM_KEYDOWN, k.key, 0);
        std::vector<Posted> got = drainPosted(view);
        ASSERT_EQ(got.size(), 1u) << k.key;
        EXPECT_EQ(got[0].msg, k.msg) << k.key;
        EXPECT_EQ(LOWORD(got[0].wp), k.wp) << k.key;
        EXPECT_EQ(got[0].lp, k.lp) << k.key;
    }
    setModifiers(false, false);
}

TEST_F(WsCmd, PageDownAtFitWindowTurnsThePage)
{
    // At zoom code -100 a plain Page Down posts 618, the command that Ctrl+Page Down gives in the
    // table above, in place of WM_VSCROLL.
    wsSetZoomCodeWord(view, -100);
    ASSERT_EQ(wsGetZoomCode(view), -100);
    setModifiers(false, false);
    SendMessageA(view, WM_KEYDOWN, VK_NEXT, 0);
    std::vector<Posted> got = drainPosted(view);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(got[0].wp), 618u);
}

TEST_F(WsCmd, CharactersPostTabEnterAndEscape)
{
    setModifiers(false, false);
    SendMessageA(view, WM_CHAR, '\t', 0);
    setModifiers(false, true);
    SendMessageA(view, WM_CHAR, '\t', 0);
    setModifiers(false, false);
    // The mode word is written directly, without entering the mode, because the character handling
    // is what is under test.
    wsSetModeWord(view, 5);
    SendMessageA(view, WM_CHAR, 27, 0);
    SendMessageA(view, WM_CHAR, '\r', 0);   // nothing outside mode 2
    SendMessageA(view, WM_CHAR, 'x', 0);
    wsSetModeWord(view, 2);
    SendMessageA(view, WM_CHAR, 27, 0);     // nothing in mode 2
    SendMessageA(view, WM_CHAR, '\r', 0);
    // Draining once at the end checks the order and the silent cases together: seven characters go
    // in and four commands come out, namely Tab 409, Shift+Tab 408, Escape in mode 5 400 and Enter
    // in mode 2 401.
    std::vector<Posted> got = drainPosted(view);
    std::vector<WPARAM> ids;
    for (const Posted& p : got) ids.push_back(LOWORD(p.wp));
    EXPECT_EQ(ids, (std::vector<WPARAM>{409, 408, 400, 401}));
}

TEST_F(WsCmd, SaveAndClosePostsSaveThenClose)
{
    MsgRecorder rec;
    // The script is shared between tests, so its run count and title are reset first. The runner
    // is put back right after the command so that later tests don't get the scripted dialog.
    FileDialogScript::get() = FileDialogScript();
    FlDialogRunFn old = flSetDialogRunner(&FileDialogScript::run);
    hostLog().clear();
    wsCommand(view, 97, 0);
    flSetDialogRunner(old);
    // The unnamed form goes to Save As (cancelled here), then the frame closes.
    EXPECT_EQ(FileDialogScript::get().runs, 1);
    EXPECT_EQ(FileDialogScript::get().title, "Save As");
    EXPECT_TRUE(hasCommand(hostLog(), 110));
}

TEST_F(WsCmd, TheBitmapMenuTurnsTheSelectedPictureGrayAsOneStep)
{
    MsgRecorder rec;
    for (int id : {574, 575, 577, 585, 587, 589, 590, 593, 745, 746, 747}) EXPECT_EQ(service(id), "imgMenuCommand") << id;
    for (int id : {586, 749, 1104}) EXPECT_EQ(service(id), "imgCommand") << id;
    EXPECT_EQ(service(2241), "imgLinkMgrDlg");
    // A 40-byte header plus one row: a 24-bit pixel takes 3 bytes, and DIB rows are padded to a
    // multiple of 4.
    GmHandle dib = gmReAlloc(nullptr, 40 + 4);
    {
        GmLock<BITMAPINFOHEADER> h(dib);
        h->biSize = 40;
        h->biWidth = 1;
        h->biHeight = 1;
        h->biPlanes = 1;
        h->biBitCount = 24;
        h->biSizeImage = 4;
        // At 24 bits there is no colour table, so the pixels follow the header directly, in blue,
        // green, red order.
        unsigned char* px = reinterpret_cast<unsigned char*>(h.get()) + 40;
        px[0] = 0x00;   // blue
        px[1] = 0x00;
        px[2] = 0xFF;   // red
    }
    GmHandle obj = bmpNewFromDibH(dib, PagePoint{1440, 1440}, 1);
    // The test gives up its own block before the command runs, so the object's picture must not
    // depend on it.
    gmFree(dib);
    ASSERT_NE(obj, nullptr);
    wsAppendObj(view, obj);
    wsSetSelObj(view, obj);
    EXPECT_EQ(wsCommand(view, 574, 0), 0);
    GmHandle copy = bmpGetDibCopy(obj);
    ASSERT_NE(copy, nullptr);
    {
        GmLock<unsigned char> p(copy);
        const unsigned char* px = p.get() + 40;
        // 0x4D is 77, about 30 percent of the red value 255, and gray means the same value in all
        // three bytes.
        EXPECT_EQ(px[0], 0x4D);
        EXPECT_EQ(px[1], 0x4D);
        EXPECT_EQ(px[2], 0x4D);
    }
    gmFree(copy);
    // The saved undo step is what makes the change reversible. It is cleared at the end so that it
    // does not outlast the test.
    EXPECT_NE(udGetSaved(view), nullptr);
    EXPECT_EQ(rec.count(), 0u);
    udClear(view);
}
