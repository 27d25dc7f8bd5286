// Buttons in data entry: the action of every code, the description text,
// pressing by box, object and name, the mouse press with its repeat and the
// deferred script.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibbutton.h"
#include "formlogic/btnobj.h"
#include "foundation/map.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "model/frmpath.h"
#include "model/objtypes.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsorigin.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
using ibtest::PageBoxesTest;

// What the page window and the frame were sent, "page 619 2" or, for a
// command carrying a text block (freed as the receiver would), "frame 111
// "C:\forms\a.qz"".
struct Log {
    std::vector<std::string> lines;
    std::vector<UINT> pageMessages;
    HWND page = nullptr, frame = nullptr;
    // The window's own procedure, replaced by recordPage during a test and put back in TearDown.
    WNDPROC pageProc = nullptr;
    // Returns the commands since the last call, joined by "; ", and forgets them, so each check
    // sees only what its own step sent. Nothing sent gives an empty string.
    std::string take()
    {
        std::string out;
        for (const std::string& l : lines) out += (out.empty() ? "" : "; ") + l;
        lines.clear();
        return out;
    }
};
// A window procedure gets no pointer to the fixture, so the log of the running test is reached
// through this. It is null between tests.
Log* g_log = nullptr;

// The commands whose lParam is the handle of a text block; with any other command it is a plain
// number.
bool carriesText(WPARAM id) { return id == 111 || id == 130 || id == 680 || id == 877; }

void record(HWND w, WPARAM id, LPARAM lp)
{
    std::string arg = std::to_string(static_cast<long>(lp));
    // A text command sent with a zero lParam has no block to read or free and is recorded as "0".
    if (carriesText(id) && lp) {
        GmHandle block = reinterpret_cast<GmHandle>(lp);
        {
            GmLock<char> t(block);
            arg = t ? std::string("\"") + t.get() + "\"" : "?";
        }
        // The sender gives the block away, so it is freed here, after the lock has ended. The leak
        // checks of the tests count on this.
        gmFree(block);
    }
    g_log->lines.push_back(std::string(w == g_log->frame ? "frame " : "page ") + std::to_string(id) + " " + arg);
}

LRESULT CALLBACK recordPage(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Noted before anything else is done, so a test can also prove that a message did not arrive.
    g_log->pageMessages.push_back(msg);
    // Commands are recorded and stop here. Everything else goes on to the window's own procedure,
    // which the tracking of a press needs for its capture messages.
    if (msg == WM_COMMAND) {
        record(w, LOWORD(wp), lp);
        return 0;
    }
    return CallWindowProcA(g_log->pageProc, w, msg, wp, lp);
}

LRESULT CALLBACK recordFrame(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // The frame's procedure also runs while the window is being created, before a log is set.
    if (msg == WM_COMMAND && g_log) {
        record(w, LOWORD(wp), lp);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

std::vector<std::string>& scripts()
{
    static std::vector<std::string> s;
    return s;
}

// Takes the place of the script runner. It owns the text and frees it, and it notes the box number
// in front, with -1 for no box.
int16_t recordScript(HWND, int16_t box, GmHandle text)
{
    std::string s;
    {
        GmLock<char> t(text);
        if (t) s = t.get();
    }
    gmFree(text);
    scripts().push_back(std::to_string(box) + ":" + s);
    return 1;
}

std::vector<std::string>& launches()
{
    static std::vector<std::string> l;
    return l;
}

// Notes the command line and starts no process.
intptr_t fakeLauncher(const WndLaunch& what)
{
    launches().push_back(what.commandLine ? what.commandLine : "");
    return 42;
}

// Installed as the hook that decides whether starting a program asks first; with it the question
// is asked every time.
bool confirmAlways() { return true; }

std::string takenText(GmHandle h)
{
    std::string s = "<none>";
    if (h) {
        GmLock<char> t(h);
        s = t ? t.get() : "?";
    }
    gmFree(h);
    return s;
}

struct Buttons : PageBoxesTest {
    Log log;
    HWND previousFrame = nullptr;
    WndLauncherFn previousLauncher = nullptr;
    MsgRecorder boxes;

    void SetUp() override
    {
        PageBoxesTest::SetUp();
        // A window class can be registered once per process under a name, while SetUp runs for
        // every test.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA c = {};
            c.lpfnWndProc = recordFrame;
            c.hInstance = GetModuleHandleA(nullptr);
            c.lpszClassName = "ibbutton_frame";
            registered = RegisterClassA(&c) != 0;
        }
        log.frame = CreateWindowA("ibbutton_frame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        // The page window is subclassed after the base SetUp has made it; its former procedure is
        // kept so that recordPage can pass messages on.
        log.page = view;
        log.pageProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordPage)));
        g_log = &log;
        previousFrame = mwGetFrame();
        mwSetFrame(log.frame);
        // Links without a folder are completed from the form's own: "a.qz" becomes
        // "C:\forms\a.qz", while a full path such as "D:\other\f.qz" stays.
        wsSetFileName(view, "C:\\forms\\order.qz");
        frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
        FisHooks h = fisDesignHooks();
        // The two replaced hooks let tests see scripts without running them and make every program
        // start ask first.
        h.rcmdRunScript = recordScript;
        h.optConfirmPrograms = confirmAlways;
        fisSetHooks(&h);
        scripts().clear();
        launches().clear();
        previousLauncher = wndSetLauncher(fakeLauncher);
    }
    void TearDown() override
    {
        wndSetLauncher(previousLauncher);
        frmSetFormOfView(nullptr);
        mwSetFrame(previousFrame);
        // The old procedure goes back before g_log is cleared, because recordPage uses the log
        // without testing it. The window may be gone by now, hence the check.
        if (IsWindow(view))
            SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(log.pageProc));
        DestroyWindow(log.frame);
        g_log = nullptr;
        PageBoxesTest::TearDown();
    }

    // A button of the action code with the link (none for null), on the
    // current page unless told otherwise.
    GmHandle button(int16_t code, const char* link, bool onPage = true, int16_t repeat = 0,
                    const PageRect& at = ibtest::at(720, 720))
    {
        LOGFONTA font = {};
        font.lfHeight = -240;
        strcpy(font.lfFaceName, "Arial");
        GmHandle h = btnNew("B", &font, &at, 0x00C0C0C0);
        // The handle is taken anew from btnSetProp, as adding the link may give back another one.
        // The length includes the terminating zero.
        if (link) h = btnSetProp(h, kBtnCommandTag, link, static_cast<int32_t>(strlen(link)) + 1);
        {
            GmLock<ObjRec> r(h);
            ButtonData* d = r ? btnDataOf(r.get()) : nullptr;
            if (!d) {
                ADD_FAILURE() << "no button data";
                return h;
            }
            d->action = code;
            d->repeat = repeat;
        }
        // A button on the page goes away with the page. One kept off it belongs to the test and is
        // freed through freeLoose.
        if (onPage) pgAppendObj(wsGetCurPage(view), h);
        else loose.push_back(h);
        return h;
    }
    std::vector<GmHandle> loose;
    // Has to run before a leak check reads its number, or the test's own buttons would count as
    // leaked.
    void freeLoose()
    {
        for (GmHandle h : loose) obFreeTree(h);
        loose.clear();
    }

    // The client point of a page point.
    POINT client(int32_t x, int32_t y)
    {
        // The conversion to device units needs the view's mapping in force, so it is switched on
        // for the two calls and off again.
        wsUseMapping(view, 1);
        const POINT p = {dcPageToDevX(x), dcPageToDevY(y)};
        wsUseMapping(view, 0);
        return p;
    }
    // Posted, not sent: the message waits in the queue until the loop inside ibTrackButton fetches
    // it. A test can therefore line up a whole press before it begins.
    void post(UINT msg, POINT p, WPARAM keys = 0) { PostMessageA(view, msg, keys, MAKELPARAM(p.x, p.y)); }
    // Shown without being activated, then painted at once, so that pixels can be read from the
    // screen.
    void show()
    {
        ShowWindow(host, SW_SHOWNOACTIVATE);
        ShowWindow(view, SW_SHOWNOACTIVATE);
        UpdateWindow(host);
        UpdateWindow(view);
    }
    // Keeps the real pointer off the button, so that only posted messages count.
    void pointerAway() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }
};

TEST_F(Buttons, EveryActionCodeSendsItsCommand)
{
    struct Case {
        int16_t code;
        const char* link;
        const char* expected;
    };
    // Page numbers in links count from 1 and in the command from 0, so the link "3" sends 2. Codes
    // that need a link send nothing without one. Codes 20 and 40 send the same command, one to the
    // frame and the other to the page window.
    const Case cases[] = {
        {20, "a.qz", "frame 111 \"C:\\forms\\a.qz\""},
        {20, nullptr, ""},
        {21, nullptr, "frame 9110 0"},
        {40, "b.qz", "page 111 \"C:\\forms\\b.qz\""},
        {46, nullptr, "frame 9101 0"},
        {61, "3", "page 619 2"},
        {61, nullptr, ""},
        {62, "Totals", "page 680 \"Totals\""},
        {63, nullptr, "page 618 0"},
        {64, nullptr, "page 617 0"},
        {65, nullptr, "page 619 0"},
        {66, nullptr, "page 619 2"},
        {70, "c.qz", "page 130 \"C:\\forms\\c.qz\""},
        {71, "d.qz", "page 111 \"C:\\forms\\d.qz\""},
        {73, "e.qz", "frame 130 \"C:\\forms\\e.qz\""},
        {74, "D:\\other\\f.qz", "frame 111 \"D:\\other\\f.qz\""},
        {102, "show", "page 877 \"C:\\forms\\show\""},
        {45, nullptr, ""},
        {101, "nosuch.wav", ""},
        {0, "x", ""},
        {999, "x", ""},
        {2005, nullptr, ""},
    };
    LeakCheck leaks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GmHandle b = button(c.code, c.link, false);
        // The result is 1 even for codes that send nothing, so what happened shows only in the
        // log.
        EXPECT_EQ(1, ibRunButton(view, b, -1));
        EXPECT_EQ(c.expected, log.take());
    }
    EXPECT_TRUE(scripts().empty());
    EXPECT_EQ(1, ibRunButton(view, nullptr, -1));
    freeLoose();
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Buttons, OwnCommandListRunsAsAScriptForNoBox)
{
    LeakCheck leaks;
    // The press is made for box 4, yet the script gets -1: a button's own commands do not run on
    // behalf of a box.
    ibRunButton(view, button(22, "put A 1\r\nnextpage", false), 4);
    EXPECT_EQ(std::vector<std::string>{"-1:put A 1\r\nnextpage"}, scripts());
    EXPECT_EQ("", log.take());
    ibRunButton(view, button(22, nullptr, false), -1);   // nothing to run
    EXPECT_EQ(1u, scripts().size());
    freeLoose();
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Buttons, ProgramsStartOnlyAfterTheQuestion)
{
    GmHandle b = button(100, "prog.exe /x", false);
    // The first answer is No: the question is shown and the launcher is not reached. The same
    // button answered with Yes starts the program.
    boxes.answer(IDNO);
    ibRunButton(view, b, -1);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Warning!!  Are you sure you want to execute the command:\r\n  prog.exe /x?", boxes.last().text);
    EXPECT_TRUE(launches().empty());
    boxes.answer(IDYES);
    ibRunButton(view, b, -1);
    EXPECT_EQ(std::vector<std::string>{"prog.exe /x"}, launches());
    freeLoose();
}

TEST_F(Buttons, FullScreenWindowsOpenFormsThemselves)
{
    wsSetFullScreen(view, true);
    // Codes 20, 73 and 74 go to the frame in an ordinary window, as the table of all codes shows.
    // In full screen the page window gets the same command instead; code 21 still goes to the
    // frame.
    const std::pair<int16_t, const char*> cases[] = {
        {20, "page 111 \"C:\\forms\\a.qz\""},
        {73, "page 130 \"C:\\forms\\a.qz\""},
        {74, "page 111 \"C:\\forms\\a.qz\""},
        {21, "frame 9110 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ibRunButton(view, button(c.first, "a.qz", false), -1);
        EXPECT_EQ(c.second, log.take());
    }
    // The state belongs to the view, so it is put back before the fixture takes the view down.
    wsSetFullScreen(view, false);
    freeLoose();
}

TEST_F(Buttons, DescriptionTexts)
{
    // The text shows the page number as it stands in the link, "3", although the command carries
    // 2. Code 20 without a link still gives its label, with nothing after it; codes without a text
    // give no block at all.
    const struct {
        int16_t code;
        const char* link;
        const char* text;
    } cases[] = {
        {21, nullptr, "Exit"},
        {20, "a.qz", "Open: C:\\forms\\a.qz"},
        {20, nullptr, "Open: "},
        {22, "beep\r\nnextpage", "beep\r\nnextpage"},
        {61, "3", "Goto Page:3"},
        {62, "Totals", "Goto: Totals"},
        {66, nullptr, "Goto Last Page"},
        {100, "prog.exe", "sys prog.exe"},
        {101, "ding.wav", "Play: C:\\forms\\ding.wav"},
        {102, nullptr, "slideshow"},
        {999, "x", "<none>"},
        {2005, nullptr, "<none>"},
    };
    LeakCheck leaks;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.text, takenText(ibButtonText(view, button(c.code, c.link, false))));
    }
    EXPECT_EQ("<none>", takenText(ibButtonText(view, nullptr)));
    // Despite the variable's name this is a data field, an object that is no button, and it has no
    // description.
    GmHandle rect = ibtest::field("F", 3, ibtest::at(0, 0));
    EXPECT_EQ("<none>", takenText(ibButtonText(view, rect)));
    obFreeTree(rect);
    freeLoose();
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(Buttons, PressingByBoxObjectAndName)
{
    // The name is qualified because the fixture's member "boxes", the message recorder, would hide
    // the function.
    installPages({{fistest::boxes({{0, "B", nullptr, kObtButton}}), 1}});
    GmHandle b = button(63, nullptr);
    InputBoxRec* list = ibLockList(view);
    ASSERT_NE(nullptr, list);
    // The box was made by hand and knows no object, so it is pointed at the button on the page.
    // The list is unlocked before pressing, which looks the box up itself.
    list[0].object = b;
    ibUnlockList(view);
    EXPECT_EQ(1, ibPressBox(view, 0));
    EXPECT_EQ("page 618 0", log.take());
    EXPECT_EQ(1, ibRunLink(view, 0));
    EXPECT_EQ("page 618 0", log.take());
    // A number outside the list still gives 1, but no command is sent.
    EXPECT_EQ(1, ibRunLink(view, 5));   // no such box
    EXPECT_EQ("", log.take());
    EXPECT_EQ(1, ibPressButtonObject(view, b));
    EXPECT_EQ("page 618 0", log.take());
    // The button is called "B": names are compared without regard to case.
    EXPECT_TRUE(ibPressNamedButton(view, "b"));
    EXPECT_EQ("page 618 0", log.take());
    EXPECT_FALSE(ibPressNamedButton(view, "nosuch"));
    EXPECT_FALSE(ibPressNamedButton(view, ""));
    // The name exists on the page but belongs to a field, so finding the name is not enough to
    // press.
    pgAppendObj(wsGetCurPage(view), ibtest::field("F", 3, ibtest::at(0, 2000)));
    EXPECT_FALSE(ibPressNamedButton(view, "F"));   // no button
    EXPECT_EQ("", log.take());
}

TEST_F(Buttons, OnlyObjectsOfTheCurrentPageCount)
{
    GmHandle b = button(63, nullptr);

    GmHandle elsewhere = button(63, nullptr, false);
    EXPECT_TRUE(ibIsPageObject(view, b));
    EXPECT_FALSE(ibIsPageObject(view, elsewhere));
    EXPECT_FALSE(ibIsPageObject(view, nullptr));
    // A value that is no handle at all is answered like any other object the page does not hold.
    EXPECT_FALSE(ibIsPageObject(view, reinterpret_cast<GmHandle>(static_cast<uintptr_t>(0x1234))));
    EXPECT_FALSE(ibIsPageObject(nullptr, b));
    freeLoose();

}

TEST_F(Buttons, ReleasedOnTheButtonItActsOnceElsewhereNever)
{
    pointerAway();
    GmHandle b = button(63, nullptr);   // 720..2160 x 720..1080
    // The edge point is the button's lower right corner, which still counts as on it.
    const POINT on = client(1440, 900), off = client(4000, 4000), edge = client(2160, 1080);
    struct Case {
        std::vector<std::pair<UINT, POINT>> input;
        const char* expected;
    };
    const Case cases[] = {
        {{{WM_LBUTTONUP, on}}, "page 618 0"},
        {{{WM_LBUTTONUP, edge}}, "page 618 0"},
        {{{WM_LBUTTONUP, off}}, ""},
        {{{WM_MOUSEMOVE, off}, {WM_LBUTTONUP, off}}, ""},
        {{{WM_MOUSEMOVE, off}, {WM_MOUSEMOVE, on}, {WM_LBUTTONUP, on}}, "page 618 0"},
        // Released unseen: the pointer is far away.
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The whole input is queued first, as ibTrackButton does not return until the press is
        // over. Moves carry the held left button in their key flags, as real ones do during a
        // drag.
        for (const auto& m : c.input) post(m.first, m.second, m.first == WM_MOUSEMOVE ? MK_LBUTTON : 0);
        // The result is 1 whether or not the button acted. The last case has no release in the
        // queue at all, and the press must end by itself without acting.
        EXPECT_EQ(1, ibTrackButton(view, b, -1));
        EXPECT_EQ(c.expected, log.take());
        // However the press ends, the window must not keep the mouse.
        EXPECT_NE(view, GetCapture());
    }
}

TEST_F(Buttons, RepeatingButtonActsOnEveryTickWhileThePointerIsOnIt)
{
    pointerAway();
    GmHandle b = button(kBtnOwnList, "move R 1 0", true, 1);
    // If the button could not repeat, the ticks below would be ignored and the counts would say
    // nothing.
    ASSERT_TRUE(btnCanRepeat(b));
    const POINT on = client(1440, 900), off = client(4000, 4000);
    // A press begins on the button, so ticks that come before any move count as on it.
    PostMessageA(view, WM_TIMER, kIbRepeatTimer, 0);
    PostMessageA(view, WM_TIMER, kIbRepeatTimer, 0);
    post(WM_MOUSEMOVE, off, MK_LBUTTON);
    PostMessageA(view, WM_TIMER, kIbRepeatTimer, 0);   // off the button: nothing
    post(WM_MOUSEMOVE, on, MK_LBUTTON);
    PostMessageA(view, WM_TIMER, kIbRepeatTimer, 0);
    post(WM_LBUTTONUP, on);
    // Two ticks act at once, the third falls while the pointer is away, the fourth acts after it
    // returns, and the release acts once more: 2 + 1 + 1 = 4. The scripts get -1 although box 3
    // was pressed.
    ibTrackButton(view, b, 3);
    EXPECT_EQ(4u, scripts().size());   // three ticks on it and the release
    for (const std::string& s : scripts()) EXPECT_EQ("-1:move R 1 0", s);
    // Released elsewhere: only the ticks acted.
    scripts().clear();
    PostMessageA(view, WM_TIMER, kIbRepeatTimer, 0);
    post(WM_LBUTTONUP, off);
    ibTrackButton(view, b, 3);
    EXPECT_EQ(1u, scripts().size());
    // A button that does not repeat ignores ticks.
    scripts().clear();
    // Placed below the first button, which is still on the page, so the point used here hits only
    // this one.
    GmHandle once = button(kBtnOwnList, "beep", true, 0, ibtest::at(720, 2160));
    const POINT onOnce = client(1440, 2300);
    PostMessageA(view, WM_TIMER, kIbRepeatTimer, 0);
    post(WM_LBUTTONUP, onOnce);
    ibTrackButton(view, once, -1);
    EXPECT_EQ(std::vector<std::string>{"-1:beep"}, scripts());
}

TEST_F(Buttons, LostCaptureEndsThePressAsAReleaseElsewhere)
{
    pointerAway();
    GmHandle b = button(63, nullptr);
    const POINT on = client(1440, 900);
    // The system cancels the mode; the release that follows is no longer the press's.
    PostMessageA(view, WM_CANCELMODE, 0, 0);
    post(WM_LBUTTONUP, on);
    ibTrackButton(view, b, -1);
    EXPECT_EQ("", log.take());
    MSG m;
    // The release was left in the queue when the press ended early. Unless it is removed, the next
    // press would fetch it first and act on it.
    while (PeekMessageA(&m, view, 0, 0, PM_REMOVE)) {}
    // Another window takes the capture.
    PostMessageA(view, WM_APP + 7, 0, 0);
    post(WM_LBUTTONUP, on);
    // Takes the mouse away in the middle of a press: the posted message is handled inside the loop
    // of ibTrackButton, and the capture goes to the frame. All other messages still pass through
    // recordPage.
    struct Thief {
        static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
        {
            if (msg == WM_APP + 7) {
                SetCapture(g_log->frame);
                return 0;
            }
            return recordPage(w, msg, wp, lp);
        }
    };
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Thief::proc));
    ibTrackButton(view, b, -1);
    // The recording procedure goes back before the capture is released, which the frame still
    // holds at this point.
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordPage));
    ReleaseCapture();
    EXPECT_EQ("", log.take());
    while (PeekMessageA(&m, view, 0, 0, PM_REMOVE)) {}
}

// While pressed, the button's area is inverted on the screen; paints go on
// and keys are dropped; afterwards the area looks as before.
struct Painting {
    static int& paints()
    {
        static int n = 0;
        return n;
    }
    // The client point whose colour is read; the release is posted at the same place, so it has to
    // lie on the button.
    static POINT& probe()
    {
        static POINT p;
        return p;
    }
    // Set only around the press, so that paints from showing the window do not start the look and
    // the release.
    static bool& armed()
    {
        static bool on = false;
        return on;
    }
    static COLORREF& seen()
    {
        static COLORREF c;
        return c;
    }
    static LRESULT CALLBACK proc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_PAINT) {
            // BeginPaint also marks the window as painted; without it the system would go on
            // asking for a paint.
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            EndPaint(w, &ps);
            // Once the queue is empty the paint comes; then look and let go.
            if (++paints() == 1 && armed()) PostMessageA(w, WM_APP + 8, 0, 0);
            return 0;
        }
        // Runs while the button is held: it reads the pixel first and only then posts the release,
        // because the inversion is gone once the press ends.
        if (msg == WM_APP + 8) {
            HDC dc = GetDC(w);
            seen() = GetPixel(dc, probe().x, probe().y);
            ReleaseDC(w, dc);
            PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(probe().x, probe().y));
            return 0;
        }
        return recordPage(w, msg, wp, lp);
    }
};

TEST_F(Buttons, PaintsGoOnAndKeysAreDroppedWhilePressed)
{
    pointerAway();
    // Installed before the window is shown, so that the first paint already fills it with white.
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Painting::proc));
    show();
    GmHandle b = button(63, nullptr);
    Painting::probe() = client(1440, 900);
    auto pixel = [&] {
        HDC dc = GetDC(view);
        const COLORREF c = GetPixel(dc, Painting::probe().x, Painting::probe().y);
        ReleaseDC(view, dc);
        return c;
    };
    const COLORREF before = pixel();
    EXPECT_EQ(RGB(255, 255, 255), before);
    // The paint stays pending until the queue holds nothing else, so it is the loop of the press
    // that delivers it, after the two keys.
    InvalidateRect(view, nullptr, FALSE);
    // The count starts again because showing the window painted it too, and only paint number 1
    // triggers the look.
    Painting::paints() = 0;
    Painting::armed() = true;
    // A colour that is neither white nor black: if the look did not happen, the check for black
    // fails.
    Painting::seen() = RGB(1, 2, 3);
    // Forgets what came in while the window was shown, so the search for keys below covers the
    // press alone.
    log.pageMessages.clear();
    PostMessageA(view, WM_KEYDOWN, 'A', 0);
    PostMessageA(view, WM_CHAR, 'a', 0);
    ibTrackButton(view, b, -1);
    EXPECT_EQ(RGB(0, 0, 0), Painting::seen());   // pressed: inverted
    // Inverting a second time has to bring back exactly the colour from before.
    EXPECT_EQ(before, pixel());
    EXPECT_EQ("page 618 0", log.take());
    for (UINT m : log.pageMessages) {
        EXPECT_NE(static_cast<UINT>(WM_KEYDOWN), m);
        EXPECT_NE(static_cast<UINT>(WM_CHAR), m);
    }
    // The paint asked for before the press was done during it.
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, view, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // One paint in all: inverting the area and undoing it ask for no further paint.
    EXPECT_EQ(1, Painting::paints());
    Painting::armed() = false;
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordPage));
}

TEST_F(Buttons, SoundsNeedAPathAndFreeIt)
{
    LeakCheck leaks;
    EXPECT_EQ(0, ibPlaySoundAsync(view, nullptr));
    EXPECT_EQ(0, ibPlaySound(view, nullptr));
    // The result 0 comes back after the attempt, and the path block is freed although nothing was
    // played; the leak check at the end proves it.
    EXPECT_EQ(0, ibPlaySound(view, gmFromStr("C:\\no\\such.wav")));   // waited for: nothing played
    EXPECT_EQ(0, ibPlaySoundAsync(view, gmFromStr("")));
    // A block without its terminating zero is never read past its end.
    GmHandle unterminated = gmReAlloc(nullptr, 4);
    ASSERT_NE(nullptr, unterminated);
    {
        GmLock<char> t(unterminated);
        memcpy(t.get(), "abcd", 4);
    }
    // The block must be exactly four bytes long. Were it rounded up, a zero after the text could
    // end it and the case would not be tested.
    ASSERT_EQ(4u, gmSize(unterminated));
    EXPECT_EQ(0, ibPlaySoundAsync(view, unterminated));
    // The result is left open; what counts is that the block does not outlive the call.
    ibPlaySoundAsync(view, gmFromStr("C:\\no\\such.wav"));   // queued, freed at once
    EXPECT_EQ(0, leaks.delta());
}
}  // namespace
