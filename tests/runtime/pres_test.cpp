// The slide show: its strip, keys, menus and transition record read without
// a window; the wipe transition on a memory DC; and a show of the sample
// form over a host frame: opened captionless at 100 %, turned by keys,
// a transition record painted through the transition, Refresh without it,
// Escape back to the frame, and the wipe rule on closing.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdo.h"
#include "foundation/app.h"
#include "foundation/flfile.h"
#include "graphics/imgtrans.h"
#include "model/pg.h"
#include "runtime/pres.h"
#include "runtime/rwsforms.h"
#include "tests/support/msgrecorder.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"

namespace {
// Checks the slide show in two ways. The first tests call its layout, key, menu and record-reading
// functions with tables of inputs and need no window. The PresShow tests open a copy of the sample
// form in a host frame, start the show from its page and drive it with window messages, pumping
// the queue so that posted work is finished before the state is read. There is one show window at
// a time, found through presWindow(), so a show left open would leak into the next test; set-up
// and tear-down both close it. Transition calls are gathered in the list behind calls().
struct StripCase {
    int pages;
    int button;
    RECT rect;
    bool shown;
};

TEST(PresStrip, RectanglesOfA1280By1024Client)
{
    // The buttons sit on the bottom edge and are laid out from the right: Next starts at 1280 - 38
    // = 1242, Prev at 1204, then the 32-pixel Close at 1172 and Tool at 1140. With one page Prev
    // and Next are hidden but keep their rectangles, so Close and Tool do not move.
    const StripCase cases[] = {
        {3, kPresBtnPrev, {1204, 986, 1242, 1024}, true},   {3, kPresBtnNext, {1242, 986, 1280, 1024}, true},
        {3, kPresBtnClose, {1172, 992, 1204, 1024}, true},  {3, kPresBtnTool, {1140, 992, 1172, 1024}, true},
        {1, kPresBtnPrev, {1204, 986, 1242, 1024}, false},  {1, kPresBtnNext, {1242, 986, 1280, 1024}, false},
        {1, kPresBtnClose, {1172, 992, 1204, 1024}, true},  {1, kPresBtnTool, {1140, 992, 1172, 1024}, true},
    };
    for (const StripCase& c : cases) {
        const PresStrip s = presStripLayout(1280, 1024, c.pages);
        const RECT& r = s.rect[c.button];
        EXPECT_EQ(c.rect.left, r.left) << c.pages << " " << c.button;
        EXPECT_EQ(c.rect.top, r.top) << c.pages << " " << c.button;
        EXPECT_EQ(c.rect.right, r.right) << c.pages << " " << c.button;
        EXPECT_EQ(c.rect.bottom, r.bottom) << c.pages << " " << c.button;
        EXPECT_EQ(c.shown, s.shown[c.button]) << c.pages << " " << c.button;
    }
}

TEST(PresStrip, HitsOnlyShownButtons)
{
    struct Case {
        int pages;
        POINT p;
        int want;
    } cases[] = {
        {2, {1260, 1000}, kPresBtnNext}, {2, {1220, 1000}, kPresBtnPrev}, {2, {1180, 1000}, kPresBtnClose},
        {2, {1150, 1000}, kPresBtnTool}, {2, {600, 500}, -1},              {1, {1260, 1000}, -1},
        {1, {1220, 1000}, -1},           {1, {1180, 1000}, kPresBtnClose}, {1, {1139, 1000}, -1},
    };
    // The same point, 1260,1000, hits Next with two pages and nothing with one, as a hidden
    // button's rectangle must not take clicks. 1139 is one pixel left of Tool.
    for (const Case& c : cases)
        EXPECT_EQ(c.want, presStripHit(presStripLayout(1280, 1024, c.pages), c.p)) << c.p.x << "," << c.p.y;
    EXPECT_STREQ("prevpage_l", presButtonBitmap(kPresBtnPrev));
    EXPECT_STREQ("tool", presButtonBitmap(kPresBtnTool));
}

TEST(PresKeys, TurnBackAndClose)
{
    const struct {
        UINT key;
        int want;
    } cases[] = {{VK_RETURN, 618}, {VK_NEXT, 618}, {VK_PRIOR, 617}, {VK_ESCAPE, -1}, {'A', 0}, {VK_SPACE, 0}};
    // 618 turns forward and 617 back, -1 asks for closing, and 0 means the key has no action in
    // the show.
    for (const auto& c : cases) EXPECT_EQ(c.want, presKeyAction(c.key)) << c.key;
}

TEST(PresMenus, ToolAndZoomTables)
{
    int16_t n = 0;
    const MenuItemDef* t = presToolMenu(&n);
    ASSERT_EQ(16, n);
    // Positions are checked as well as ids, since an entry added or removed in the middle shifts
    // those after it. Position 2 has id 0 and no text.
    const struct {
        int pos;
        int16_t id;
        const char* text;
    } tool[] = {{0, 9231, "Pen Draw"}, {1, 9232, "Pen Color..."}, {2, 0, ""},        {3, 625, "Select Page..."},
                {6, 9191, "Go Back"},  {9, 191, "View"},          {10, 866, "&All Pages"}, {11, 9234, "Reset Page"},
                {12, 216, "Refresh"},  {13, 9233, "Close"},       {15, 802, "Help"}};
    for (const auto& c : tool) {
        EXPECT_EQ(c.id, t[c.pos].id) << c.pos;
        EXPECT_STREQ(c.text, t[c.pos].text) << c.pos;
    }
    const MenuItemDef* z = presZoomMenu(&n);
    ASSERT_EQ(9, n);
    EXPECT_EQ(182, z[0].id);
    EXPECT_STREQ("200%", z[0].text);
    EXPECT_EQ(185, z[3].id);
    EXPECT_STREQ("&Drag Zoom", z[8].text);
}

// Builds a transition record whose stated length and real size can disagree. The values start at
// byte 22 and are 4 bytes each: the code first, then 101 to 109, the last at byte 58. The loop
// stops where a value would not fit, so a 40-byte record gets four. The offsets are not multiples
// of 4, hence memcpy.
std::vector<unsigned char> effectRecord(int32_t length, int32_t code, size_t size = 70)
{
    std::vector<unsigned char> b(size, 0);
    memcpy(b.data(), &length, 4);
    for (int i = 0; i < 10 && 22 + 4 * i + 4 <= static_cast<int>(size); ++i) {
        const int32_t v = i == 0 ? code : 100 + i;
        memcpy(b.data() + 22 + 4 * i, &v, 4);
    }
    return b;
}

TEST(PresEffect, ParametersAt22To58)
{
    std::vector<unsigned char> b = effectRecord(70, 5);
    GmHandle h = gmFromBytes(b.data(), 70);
    int32_t p[10];
    ASSERT_TRUE(presEffectParams(h, p));
    const int32_t want[10] = {5, 101, 102, 103, 104, 105, 106, 107, 108, 109};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(want[i], p[i]) << i;
    gmFree(h);
    // Too short by its block, by its length, or a length beyond the block.
    const struct {
        int32_t length;
        size_t size;
    } bad[] = {{70, 40}, {40, 70}, {500, 70}, {-1, 70}};
    for (const auto& c : bad) {
        std::vector<unsigned char> d = effectRecord(c.length, 5, c.size);
        GmHandle x = gmFromBytes(d.data(), static_cast<int32_t>(d.size()));
        EXPECT_FALSE(presEffectParams(x, p)) << c.length << " " << c.size;
        // p still holds 5 from the good record when the first bad one is read, so this shows that
        // a refusal clears the output rather than leaving old values.
        EXPECT_EQ(0, p[0]);
        gmFree(x);
    }
    EXPECT_FALSE(presEffectParams(nullptr, p));
}

TEST(PresFit, InnerCutToTheClient)
{
    const struct {
        PageRect inner, client, want;
    } cases[] = {
        {{720, 720, 11520, 15120}, {0, 0, 20000, 20000}, {720, 720, 11520, 15120}},
        {{720, 720, 11520, 15120}, {100, 200, 5100, 20200}, {100, 720, 5100, 15120}},
        {{720, 720, 11520, 15120}, {100, 200, 30100, 3200}, {720, 200, 11520, 3200}},
        {{720, 720, 11520, 15120}, {0, 0, 1000, 1000}, {0, 0, 1000, 1000}},
    };
    for (const auto& c : cases) {
        const PageRect r = presFitRect(c.inner, c.client);
        EXPECT_EQ(c.want.left, r.left);
        EXPECT_EQ(c.want.top, r.top);
        EXPECT_EQ(c.want.right, r.right);
        EXPECT_EQ(c.want.bottom, r.bottom);
    }
}

// One recorded transition call. The parameters are copied, as the caller's array need not outlive
// the call.
struct TransCall {
    int32_t params[10];
    int strips;
};
std::vector<TransCall>& calls()
{
    static std::vector<TransCall> v;
    return v;
}
void recordTrans(const int32_t params[10], int strips)
{
    TransCall c;
    memcpy(c.params, params, sizeof c.params);
    c.strips = strips;
    calls().push_back(c);
}

// Installs the recording hook and empties the list of earlier calls. The destructor puts the old
// hook back even when a failed ASSERT leaves the test early.
struct HookGuard {
    ImgTransHook old;
    HookGuard() : old(imgSetTransHook(recordTrans)) { calls().clear(); }
    ~HookGuard() { imgSetTransHook(old); }
};

std::string tempCopy(const std::string& tag)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "pres_" + tag + ".qz";
    CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
    // CopyFileA carries the attributes over; a read-only sample would give a copy that could not
    // be deleted afterwards.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return path;
}

struct PresShow : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    void SetUp() override
    {
        // The queue is emptied before and after closing a leftover show, so that no late message
        // reaches the windows made below.
        pump();   // messages the tests before left posted
        // A show another suite started (every page command, 877 included).
        if (HWND w = presWindow()) SendMessageA(w, WM_CLOSE, 0, 0);
        pump();
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetFlags(0);
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        // The frame must be visible to begin with, or the tests' checks that the show hides it and
        // brings it back would prove nothing.
        ShowWindow(host, SW_SHOW);
        // The test's own name goes into the file name, so the tests do not share a copy.
        path = tempCopy(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        // The show is closed before the frame it came from, and both before the files are deleted.
        // A test that already closed its show finds none here.
        if (HWND w = presWindow()) SendMessageA(w, WM_CLOSE, 0, 0);
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // Also removes a file of the same base name with the extension xlg: for pres_X.qz that is
        // pres_X.xlg. If there is none, the call just fails.
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
    }
    // Opens the copy as a document in the frame and returns its page window, or null if the
    // document did not open.
    HWND openPage()
    {
        HWND doc = rwsOpenNew(host, path.c_str(), 0, true);
        pump();
        return doc ? docGetView(doc) : nullptr;
    }
};

TEST_F(PresShow, OpensCaptionlessTurnsAndEscapeReturns)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(page, nullptr);
    // The texts of any message boxes are collected so that a failed opening says why.
    std::string boxes;
    for (const RecordedBox& b : rec.boxes()) boxes += "[" + b.text + "]";
    ASSERT_TRUE(IsWindow(page) && wsGetForm(page)) << boxes;
    ASSERT_EQ(1, presShow(page, 0));
    pump();
    HWND show = presWindow();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(0, GetWindowLongA(show, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(nullptr, GetParent(show));
    EXPECT_TRUE(wsIsFullScreen(show));
    EXPECT_FALSE(wsIsPenMode(show));
    EXPECT_EQ(kPresMode, wsGetMode(show));
    EXPECT_FALSE(IsWindowVisible(host));
    EXPECT_EQ(0, wsGetCurPageIndex(show));
    // With 0 as its second argument the show takes the file of the page it was started from.
    char name[kFlPathMax] = {0};
    ASSERT_TRUE(wsGetFileName(show, name));
    EXPECT_STREQ(path.c_str(), name);

    // A second show only shows the first again.
    EXPECT_EQ(1, presShow(page, 0));
    EXPECT_EQ(show, presWindow());

    // The page index runs 0, 1, 2 and back to 1, so both forward keys and the backward key are
    // seen to move by one page.
    SendMessageA(show, WM_KEYDOWN, VK_NEXT, 0);
    pump();
    EXPECT_EQ(1, wsGetCurPageIndex(show));
    SendMessageA(show, WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_EQ(2, wsGetCurPageIndex(show));
    SendMessageA(show, WM_KEYDOWN, VK_PRIOR, 0);
    pump();
    EXPECT_EQ(1, wsGetCurPageIndex(show));

    // Pen mode: a double click away from the strip, and back.
    SendMessageA(show, WM_LBUTTONDBLCLK, 0, MAKELPARAM(300, 300));
    EXPECT_TRUE(wsIsPenMode(show));
    // The pen command toggles: pen mode is on from the double click, so this turns it off.
    SendMessageA(show, WM_COMMAND, kPresCmdPenDraw, 0);
    EXPECT_FALSE(wsIsPenMode(show));

    SendMessageA(show, WM_KEYDOWN, VK_ESCAPE, 0);
    pump();
    EXPECT_EQ(nullptr, presWindow());
    EXPECT_FALSE(IsWindow(show));
    EXPECT_TRUE(IsWindowVisible(host));
    EXPECT_EQ(0u, rec.count());
}

TEST_F(PresShow, TransitionRecordPaintsThroughTheTransitionRefreshDoesNot)
{
    HookGuard guard;
    HWND page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(1, presShow(page, 0));
    pump();
    HWND show = presWindow();
    ASSERT_NE(show, nullptr);
    // UpdateWindow paints at once, so the count can be read without waiting for the queue.
    UpdateWindow(show);
    EXPECT_TRUE(calls().empty());   // the sample's first page has no transition record

    std::vector<unsigned char> rec = effectRecord(70, 4);
    GmHandle effect = gmFromBytes(rec.data(), 70);
    pgSetEffect(wsGetCurPage(show), effect);
    // The page does not depend on this handle: it is freed here, and the paint below still gets 4
    // and 109.
    gmFree(effect);
    InvalidateRect(show, nullptr, TRUE);
    UpdateWindow(show);
    // One paint makes one transition call. Its last parameter is 109, the 100 + 9 that
    // effectRecord put at byte 58.
    ASSERT_EQ(1u, calls().size());
    EXPECT_EQ(8, calls()[0].strips);
    EXPECT_EQ(4, calls()[0].params[0]);
    EXPECT_EQ(109, calls()[0].params[9]);

    SendMessageA(show, WM_COMMAND, kPresCmdRefresh, 0);
    EXPECT_EQ(1u, calls().size());
    // Refresh suppresses the transition for its own painting alone. The flag must be down again
    // afterwards, or the next ordinary paint, which brings the count to 2, would go without it
    // too.
    EXPECT_FALSE(fisGetNoTransition(show));
    InvalidateRect(show, nullptr, TRUE);
    UpdateWindow(show);
    EXPECT_EQ(2u, calls().size());
}

TEST_F(PresShow, ClosingNeverWipesAFileTheDocumentStillShows)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(page, nullptr);
    FormDataOptions o;
    fdoNew(&o);
    o.flags |= kFdoWipeAfterView;
    GmHandle r = gmFromBytes(&o, sizeof o);
    ASSERT_EQ(1, presShow(page, 0));
    pump();
    HWND show = presWindow();
    ASSERT_NE(show, nullptr);
    // The show and the document hold separate forms of the same file, so the wipe option is set in
    // both; either one closing could then trigger the wipe.
    fdoSet(wsGetForm(show), r);
    fdoSet(wsGetForm(page), r);
    gmFree(r);
    SendMessageA(show, WM_CLOSE, 0, 0);
    pump();
    // The show is gone, but the document still has the file open, so it must exist.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    EXPECT_EQ(0u, rec.count());
    // The document, the last to show it, wipes it.
    rwsCloseFile(page);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
}

TEST_F(PresShow, AFileThatCannotBeOpenedLeavesAnEmptyShowEscapeCloses)
{
    MsgRecorder rec;
    HWND page = openPage();
    ASSERT_NE(page, nullptr);
    const std::string missing = path + ".gone.qz";
    // The size includes the terminating null, as the show reads the handle's bytes as a path.
    GmHandle name = gmFromBytes(missing.c_str(), static_cast<int32_t>(missing.size() + 1));
    // The show reports success although the file is missing: the window opens without a form, and
    // the user needs Escape to get back to the frame. The name handle stays the caller's and is
    // freed right after the call.
    ASSERT_EQ(1, presShow(page, reinterpret_cast<LPARAM>(name)));
    gmFree(name);
    pump();
    HWND show = presWindow();
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(nullptr, wsGetForm(show));
    SendMessageA(show, WM_KEYDOWN, VK_ESCAPE, 0);
    pump();
    EXPECT_EQ(nullptr, presWindow());
    EXPECT_TRUE(IsWindowVisible(host));
}
}  // namespace
