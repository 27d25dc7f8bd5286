// The form set-up tool on a runtime frame: refused while a form is open; a
// form without set-up objects closed again with the frame as before; a
// form whose third page holds a user object opened at that page in set-up
// mode and finished unchanged; the tool commands' messages; the finishing
// dialog's check.
#include "tests/runtime/rwstest_util.h"
#include <commctrl.h>
#include <string>
#include <vector>
#include "editing/uoactivate.h"
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/wszoom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "rtcommands/mtxmerge.h"
#include "runtime/fsu.h"
#include "runtime/rmwframe.h"
#include "runtime/rwsforms.h"
#include "shell/envfile.h"
#include "store/uodlg.h"
#include "store/uoobj.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"

namespace {
// Drives the form set-up tool on a real frame window with a menu and an MDI client. The fixture
// copies a sample form to the temp directory, and withSetupObjectOnPage3 turns that copy into a
// form that needs set-up by retyping one object and saving it. fsuOpenForm then returns a page
// window, which the tests feed with mouse, character and command messages. Results are read from
// the page's mode and modified flag, the frame's set-up state and menu, and the recorded message
// boxes. Queued messages are pumped between steps so that posted work is done before the checks.
LRESULT CALLBACK frameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

void registerFrame()
{
    // A window class stays registered for the whole process while SetUp runs once per test, so
    // later calls return at once.
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = frameProc;
    wc.cbWndExtra = 20;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FsuTestFrame";
    wc.lpszMenuName = "Zolt";
    RegisterClassA(&wc);
    done = true;
}

// GetMenuState answers -1 for an id that is not in the menu; by command it searches the submenus
// too.
bool hasItem(HWND frame, UINT id) { return GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) != static_cast<UINT>(-1); }

int docCount(HWND client)
{
    int n = 0;
    for (HWND d = GetWindow(client, GW_CHILD); d; d = GetWindow(d, GW_HWNDNEXT)) ++n;
    return n;
}

struct Fsu : testing::Test {
    HWND frame = nullptr;
    HWND client = nullptr;
    std::string path;
    const char* kTitle = "Zolt Test Title";
    // The order matters: the window classes must exist before the frame is created, and
    // rmwOnCreate must have run before the MDI client can be found. It is called by hand because
    // frameProc passes WM_CREATE to the default procedure.
    void SetUp() override
    {
        pump();   // messages the tests before left posted
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        registerFrame();
        mwSetAppTitle(kTitle);
        frame = CreateWindowA("FsuTestFrame", kTitle, WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                              LoadMenuA(GetModuleHandleA(nullptr), "Zolt"), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, frame);
        ASSERT_EQ(1, rmwOnCreate(frame));
        client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
        ASSERT_NE(nullptr, client);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "fsu_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
        // CopyFileA carries a read-only attribute over from the sample, which would stop the copy
        // from being saved over or deleted.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp, when there may be no frame yet.
        if (frame) {
            rmwShutdown(frame);
            DestroyWindow(frame);
        }
        pump();
        DeleteFileA(path.c_str());
        // Keeps the path up to and including the last dot, so "fsu_X.qz" gives "fsu_X.xlg".
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        mwSetAppTitle("");
        // The title and the runtime flag are process-wide and would otherwise reach the next test.
        appSetRuntime(0);
    }
    std::string frameText() const
    {
        char t[128] = "";
        GetWindowTextA(frame, t, sizeof t);
        return t;
    }
    // The copy with the first (or last) object of its third page made a
    // user object.
    bool withSetupObjectOnPage3(bool last = false)
    {
        HWND doc = rwsOpenNew(frame, path.c_str(), 0, true);
        pump();
        HWND page = doc ? docGetView(doc) : nullptr;
        // Page indexes start at 0: the third page is index 2 and needs a count of at least 3.
        if (!page || wsGetPageCount(page) < 3) return false;
        rwsTurnPageTo(page, 2, false, false);
        pump();
        GmHandle obj = pgGetFirstObj(wsGetCurPage(page));
        if (!obj) return false;
        while (last && obGetNext(obj)) obj = obGetNext(obj);
        {
            GmLock<ObjRec> r(obj);
            // Only the type changes; the object keeps its place and size, which the hovering test
            // relies on. The inner block releases the lock before the form is saved.
            r->type = kObtUserObject;
        }
        wsSetModified(page);
        const bool saved = mtxSaveForm(page, path.c_str(), false) != 0;
        // The change is on disk by now, so the document is closed as unmodified.
        wsClearModified(page);
        docClose(doc);
        pump();
        // The document must be gone as well, since an open form is a reason for the tool to
        // refuse.
        return saved && docCount(client) == 0;
    }
};

TEST_F(Fsu, RefusedWhileAFormIsOpen)
{
    MsgRecorder rec;
    ASSERT_NE(nullptr, rwsOpenNew(frame, path.c_str(), 0, true));
    pump();
    EXPECT_EQ(0, fsuOpen(frame));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Please close all the opened forms first, then reselect the command to setup a form.", rec.last().text);
    EXPECT_EQ(0, fsuToolCommand(frame, 9322));
    EXPECT_EQ("Please close all the opened forms first, then reselect the command to setup text merge.",
              rec.last().text);
    // This command gives its own answer even though a form is open.
    EXPECT_EQ(0, fsuToolCommand(frame, 9321));
    EXPECT_EQ("Not implemented yet.", rec.last().text);
    // The refusals leave the open form alone.
    EXPECT_EQ(1, docCount(client));
}

TEST_F(Fsu, FormWithoutSetupObjectsIsClosedAgain)
{
    MsgRecorder rec;
    // Here the null result is the expected outcome: the form was opened, found to have no set-up
    // objects and closed again.
    EXPECT_EQ(nullptr, fsuOpenForm(frame, path.c_str()));
    pump();
    ASSERT_GE(rec.count(), 1u);
    EXPECT_EQ("This form does not require user setup.  Will be closed.", rec.last().text);
    EXPECT_EQ(0, docCount(client));
    EXPECT_EQ(kTitle, frameText());
    char title[64] = "";
    mwGetAppTitle(title, sizeof title);
    EXPECT_STREQ(kTitle, title);
    // Item 9097 marks the ordinary menu and item 9420 the set-up menu; the next test sees the pair
    // swap and swap back.
    EXPECT_TRUE(hasItem(frame, 9097));
    EXPECT_FALSE(hasItem(frame, 9420));
    EXPECT_FALSE(rmwIsSetupState(frame));
}

TEST_F(Fsu, SetupObjectOnPageThreeOpensThereAndFinishesUnchanged)
{
    ASSERT_TRUE(withSetupObjectOnPage3());
    // Created after the form is prepared, so the counts below cover the set-up alone.
    MsgRecorder rec;
    HWND page = fsuOpenForm(frame, path.c_str());
    ASSERT_NE(nullptr, page) << (rec.count() ? rec.last().text : "");
    pump();
    EXPECT_EQ(2, wsGetCurPageIndex(page));
    EXPECT_EQ(kFsuMode, wsGetMode(page));
    EXPECT_TRUE(rmwIsSetupState(frame));
    // The frame's caption is the program title (this test frame's MDI
    // client shows the maximised document beside it).
    char title[64] = "";
    mwGetAppTitle(title, sizeof title);
    EXPECT_STREQ("Setup Zolt Form", title);
    EXPECT_TRUE(hasItem(frame, 9420));
    EXPECT_FALSE(hasItem(frame, 9097));
    EXPECT_EQ(0u, rec.count());

    // The form was not modified, so finishing tells the user so and closes it. The page window is
    // gone afterwards and only the frame is looked at.
    EXPECT_TRUE(fsuFinish(page));
    pump();
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Nothing changed.  Setup is closing.", rec.last().text);
    EXPECT_FALSE(rmwIsSetupState(frame));
    mwGetAppTitle(title, sizeof title);
    EXPECT_STREQ(kTitle, title);
    EXPECT_TRUE(hasItem(frame, 9097));
    EXPECT_EQ(0, docCount(client));
}

// A set-up object that is not the first object of its page is found too.
TEST_F(Fsu, SetupObjectLastOnItsPageIsFound)
{
    ASSERT_TRUE(withSetupObjectOnPage3(true));
    MsgRecorder rec;
    HWND page = fsuOpenForm(frame, path.c_str());
    ASSERT_NE(nullptr, page) << (rec.count() ? rec.last().text : "");
    pump();
    EXPECT_EQ(2, wsGetCurPageIndex(page));
    const std::vector<GmHandle> found = fsuUserObjects(wsGetCurPage(page));
    ASSERT_EQ(1u, found.size());
    // Being different from the first object proves that the page holds at least two; with a single
    // object this would only repeat the test above.
    EXPECT_NE(pgGetFirstObj(wsGetCurPage(page)), found[0]);
    EXPECT_EQ(nullptr, obGetNext(found[0]));
    // Ends the set-up directly, without the finishing step and its messages.
    fsuEnd(page, false);
    pump();
}

TEST_F(Fsu, HoveringFramesTheSetupObjectInRedLeavingRemovesIt)
{
    ASSERT_TRUE(withSetupObjectOnPage3());
    MsgRecorder rec;
    // GetPixel reads what is on the screen, so the window has to be visible and painted before
    // colours can be compared.
    ShowWindow(frame, SW_SHOW);
    rmwLayout(frame);
    HWND page = fsuOpenForm(frame, path.c_str());
    ASSERT_NE(nullptr, page);
    pump();
    // Paints now what is still pending, so that the first pixel read belongs to the finished page.
    UpdateWindow(page);
    GmHandle obj = pgGetFirstObj(wsGetCurPage(page));
    ASSERT_NE(nullptr, obj);
    PageRect r;
    obGetRect(obj, &r);
    HDC dc = GetDC(page);
    RECT d;
    wsPageRectToDev(page, dc, &r, &d);
    RECT client;
    GetClientRect(page, &client);
    // The sample point is on the left edge at half height, where the frame line runs; the mouse
    // goes to the middle of the object.
    const int y = (d.top + d.bottom) / 2;
    // Outside the client area GetPixel returns CLR_INVALID each time, and the comparisons would
    // mean nothing.
    ASSERT_TRUE(d.left >= 0 && d.left < client.right && y >= 0 && y < client.bottom)
        << d.left << "," << y << " in " << client.right << " x " << client.bottom;
    const COLORREF before = GetPixel(dc, d.left, y);
    SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM((d.left + d.right) / 2, y));
    EXPECT_EQ(obj, fsuHighlighted());
    const COLORREF framed = GetPixel(dc, d.left, y);
    EXPECT_NE(before, framed);
    // Pure red is asked for only over white; over another colour a change is enough.
    if (before == RGB(255, 255, 255)) EXPECT_EQ(RGB(255, 0, 0), framed);
    SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 1, client.bottom - 1));
    EXPECT_EQ(nullptr, fsuHighlighted());
    // Removing the frame must bring back the exact colour that was there before.
    EXPECT_EQ(before, GetPixel(dc, d.left, y));
    ReleaseDC(page, dc);
    fsuEnd(page, false);
    pump();
    EXPECT_FALSE(rmwIsSetupState(frame));
}

FsuFinishChoice gAnswers[2];
int gAsked = 0;
// Stands in for the finishing dialog. The first call gets gAnswers[0] and later ones gAnswers[1],
// so an extra question can't read past the array but still shows in gAsked. A negative choice
// returns false.
bool answerDialog(HWND, FsuFinishChoice* c)
{
    *c = gAnswers[gAsked < 2 ? gAsked : 1];
    ++gAsked;
    return c->choice >= 0;
}

TEST_F(Fsu, SaveAsWithoutANameAsksAgain)
{
    ASSERT_TRUE(withSetupObjectOnPage3());
    MsgRecorder rec;
    HWND page = fsuOpenForm(frame, path.c_str());
    ASSERT_NE(nullptr, page);
    pump();
    // Without this the form would finish as unchanged and no dialog would be asked.
    wsSetModified(page);
    gAnswers[0] = FsuFinishChoice{1, ""};
    gAnswers[1] = FsuFinishChoice{-1, ""};
    gAsked = 0;
    FsuFinishDialogFn old = fsuSetFinishDialog(answerDialog);
    EXPECT_FALSE(fsuFinish(page));
    // Put back before the next ASSERT, which would leave the test at once and keep the replacement
    // installed.
    fsuSetFinishDialog(old);
    // The first answer, choice 1 with an empty name, brings the message and a second question; the
    // second answer, -1, ends the asking.
    EXPECT_EQ(2, gAsked);
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Please specify a file name to save to.", rec.last().text);
    // "Don't finish yet": the set-up goes on.
    EXPECT_TRUE(rmwIsSetupState(frame));
    EXPECT_EQ(kFsuMode, wsGetMode(page));
}

// A text user object over (1440, 1440)-(4320, 2880), reusable or not, put
// on the page window's current page; with content, a rectangle held in it.
GmHandle addUserObject(HWND page, bool reusable, bool withContent)
{
    GmHandle h = gmNewCounted(kObHeaderSize + 8);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtUserObject;
        r->layer = 1;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
    }
    // Page units are 1440 to an inch, so the object is 2 inches wide and 1 inch high, starting 1
    // inch from the left and top.
    const PageRect rc = {1440, 1440, 4320, 2880};
    obSetRect(h, &rc);
    LOGFONTA lf = {};
    lf.lfHeight = -200;
    strcpy(lf.lfFaceName, "Arial");
    // The same handle must come back, because the rest of this helper goes on using h.
    if (uoCreate(h, &lf, 8, 0, 0) != h) return nullptr;
    // Read, changed and written back, so the other fields keep what uoCreate gave them.
    UoFields f;
    if (!uoReadFields(h, &f)) return nullptr;
    f.options = reusable ? kUoOptReusable : 0;
    f.activated = 1;
    if (uoWriteFields(h, &f) != h) return nullptr;
    if (withContent) {
        GmHandle box = gmNewCounted(kObHeaderSize + 8);
        {
            GmLock<ObjRec> r(box);
            r->type = kObtRectangle;
            r->layer = 1;
            r->xScale = kObScaleOne;
            r->yScale = kObScaleOne;
        }
        const PageRect in = {1800, 1800, 3600, 2520};
        obSetRect(box, &in);
        // The outcome is kept in a variable so that the box is freed on success and failure alike.
        const bool held = uoSetContent(h, box) == h;
        obFreeTree(box);
        if (!held) return nullptr;
    }
    // Comes last, so only a finished object reaches the page.
    wsAppendObj(page, h);
    return h;
}

// Reset All empties the filled set-up objects of the current page and marks
// the form modified only when one was filled.
TEST_F(Fsu, ResetAllEmptiesFilledSetupObjects)
{
    ASSERT_TRUE(withSetupObjectOnPage3());
    MsgRecorder rec;
    HWND page = fsuOpenForm(frame, path.c_str());
    ASSERT_NE(nullptr, page);
    pump();
    GmHandle empty = addUserObject(page, true, false);
    ASSERT_NE(nullptr, empty);
    // Adding an object is not what is tested; the flag is cleared so that only Reset All can set
    // it.
    wsClearModified(page);
    SendMessageA(page, WM_COMMAND, kFsuCmdResetAll, 0);
    EXPECT_FALSE(wsIsModified(page));
    // Called directly, it returns 0 when there was nothing to empty.
    EXPECT_EQ(0, fsuResetAll(page));

    // Two filled objects show that the command doesn't stop after the first.
    GmHandle a = addUserObject(page, true, true);
    GmHandle b = addUserObject(page, true, true);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(uoHasContent(a) && uoHasContent(b));
    wsClearModified(page);
    SendMessageA(page, WM_COMMAND, kFsuCmdResetAll, 0);
    EXPECT_FALSE(uoHasContent(a));
    EXPECT_FALSE(uoHasContent(b));
    EXPECT_TRUE(wsIsModified(page));
    // Emptied, they show their message again.
    GmLock<ObjRec> r(a);
    int32_t held = 0;
    // The data lies inside the locked block, so d may be used only while the lock above is held.
    const UoData* d = uoDataOf(r.get(), &held);
    ASSERT_NE(nullptr, d);
    EXPECT_STREQ("Click to enter text", uoMessage(d, held));
    EXPECT_EQ(2u, d->keyMask);   // the message key alone
    EXPECT_EQ(kFsuMode, wsGetMode(page));
    EXPECT_EQ(0u, rec.count());
    wsClearModified(page);
    fsuEnd(page, false);
    pump();
}

// A click on a set-up object opens its text in place; ended by a double
// click, the text fill comes back to the set-up window: the object holds
// the text, the form is modified, the window is still in set-up with its
// own procedure, and the ordinary page window's answer to 1130 ("Got user
// object completed.") never shows. Ending the set-up puts the page
// window's own base procedure back.
TEST_F(Fsu, ATextFillEndsBackInTheSetupWindow)
{
    ASSERT_TRUE(withSetupObjectOnPage3());
    MsgRecorder rec;
    ShowWindow(frame, SW_SHOW);
    rmwLayout(frame);
    HWND page = fsuOpenForm(frame, path.c_str());
    ASSERT_NE(nullptr, page);
    pump();
    // The set-up hooks in through the base procedure kept in the page window's own extra bytes,
    // while GWL_WNDPROC is followed separately through setupProc.
    const WNDPROC base = reinterpret_cast<WNDPROC>(GetWindowLongA(page, kWsLongBaseProc));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(fsuWndProc), base);
    // The procedure as the system hands it out (it may wrap it).
    const LONG setupProc = GetWindowLongA(page, GWL_WNDPROC);
    GmHandle uo = addUserObject(page, true, false);
    ASSERT_NE(nullptr, uo);
    wsClearModified(page);
    PageRect r;
    obGetRect(uo, &r);
    HDC dc = GetDC(page);
    RECT d;
    wsPageRectToDev(page, dc, &r, &d);
    ReleaseDC(page, dc);
    // The object's rectangle is in page units and mouse messages carry client pixels, hence the
    // conversion; the middle is well inside the object.
    const LPARAM mid = MAKELPARAM((d.left + d.right) / 2, (d.top + d.bottom) / 2);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, mid);
    SendMessageA(page, WM_LBUTTONUP, 0, mid);
    pump();
    // If no fill had started, the characters below would go to the set-up window itself, so the
    // test stops here.
    ASSERT_EQ(uo, uoFillingObj());
    for (const char* c = "Hi"; *c; ++c) SendMessageA(page, WM_CHAR, static_cast<WPARAM>(*c), 1);
    SendMessageA(page, WM_LBUTTONDBLCLK, 0, mid);
    pump();
    EXPECT_EQ(nullptr, uoFillingObj());
    EXPECT_TRUE(uoHasContent(uo));
    EXPECT_TRUE(wsIsModified(page));
    EXPECT_EQ(kFsuMode, wsGetMode(page));
    // Neither opening nor ending the text may change the window's procedure, so it must equal the
    // value read before the click.
    EXPECT_EQ(setupProc, GetWindowLongA(page, GWL_WNDPROC));
    EXPECT_TRUE(rmwIsSetupState(frame));
    for (const RecordedBox& b : rec.boxes()) EXPECT_NE("Got user object completed.", b.text);
    // The page window's own base procedure put back (as ending does).
    wsClearModified(page);
    fsuRestoreBase(page);
    EXPECT_NE(reinterpret_cast<LONG>(fsuWndProc), GetWindowLongA(page, kWsLongBaseProc));
    // A zero here would leave the page window without a base procedure to pass messages to.
    EXPECT_NE(0, GetWindowLongA(page, kWsLongBaseProc));
    // Ending must also work when the base procedure has already been put back.
    fsuEnd(page, false);
    EXPECT_FALSE(rmwIsSetupState(frame));
    pump();
}

TEST(FsuChoice, OnlySaveAsNeedsAName)
{
    // Choice 1 is the only one checked for a name; 0 and 2 pass with an empty path. A null result
    // means accepted, and otherwise the result is the message to show.
    const struct {
        int choice;
        const char* path;
        bool refused;
    } cases[] = {{0, "", false}, {1, "", true}, {1, "x.qz", false}, {2, "", false}};
    for (const auto& c : cases) {
        FsuFinishChoice f = {c.choice, ""};
        strcpy(f.path, c.path);
        EXPECT_EQ(c.refused, fsuCheckChoice(f) != nullptr) << c.choice;
    }
    FsuFinishChoice f = {1, ""};
    EXPECT_STREQ("Please specify a file name to save to.", fsuCheckChoice(f));
}
}  // namespace
