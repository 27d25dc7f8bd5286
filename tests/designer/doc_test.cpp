// Document windows: new and opened forms, reuse of the first untitled one,
// layout, cascade, activation notices, closing and the Panoramic filter.
#include "tests/workspace/wstest_util.h"
#include "model/layer.h"
#include <algorithm>
#include "foundation/wnd.h"
#include "tests/support/msgrecorder.h"

namespace {
// The base fixture supplies the frame, the MDI client and the directory. Documents opened through
// openNew() and open() share the state in first, which docOpen updates through its pointer, so
// their order within a test matters.
struct Docs : MdiHostTest {
    // Goes from none to untitled when the first new document opens, and to done once that window
    // has been reused for a file.
    int first = kDocFirstNone;
    void SetUp() override
    {
        MdiHostTest::SetUp();
        hostLog().clear();
    }

    // A saved form of n pages; answers its path.
    std::string savedForm(const char* name, int n, const char* password = nullptr)
    {
        std::string path = dir + name;
        DeleteFileA(path.c_str());
        GmHandle form = formWith(n);
        // frmSetPassword returns the handle to go on with, and it has to run before the save for
        // the file to be protected.
        if (password) form = frmSetPassword(form, password);
        EXPECT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        // Only the file is left after this. The test that asked for it deletes it.
        frmFree(form);
        return path;
    }
    HWND openNew() { return docOpen(frame, "vxqz_ws", "", nullptr, 0, &first, false, 0); }
    HWND open(const std::string& path, const char* password = nullptr)
    {
        return docOpen(frame, "vxqz_ws", path.c_str(), password, 0, &first, false, 0);
    }
};

// A window procedure gets no context of its own, so the recorded commands and the procedure to
// pass on to are kept in these two globals.
std::vector<WPARAM> g_sent;
WNDPROC g_prev = nullptr;
// Notes the id of each command and hands every message on, so the view behaves as before while it
// is being watched.
LRESULT CALLBACK recordCommands(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) g_sent.push_back(LOWORD(wp));
    return CallWindowProcA(g_prev, w, msg, wp, lp);
}
}  // namespace

// The untitled window is still empty, so opening a file loads into it: the handle stays the same,
// the title and page count change, and there is still one document.
TEST_F(Docs, FirstNewIsMaximisedUntitledAndReusedByOpen)
{
    HWND doc = openNew();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(windowText(doc), "Untitled - Page 1 of 1 ");
    EXPECT_TRUE(IsZoomed(doc));
    EXPECT_EQ(first, kDocFirstUntitled);
    EXPECT_EQ(docGetFirstUntitled(), doc);
    HWND view = docGetView(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(wsGetDocWnd(view), doc);
    EXPECT_EQ(wsGetPageCount(view), 1);

    std::string path = savedForm("wsdoc_reuse.qz", 2);
    HWND opened = open(path);
    EXPECT_EQ(opened, doc);
    EXPECT_EQ(windowText(doc), path + " - Page 1 of 2 Page 0");
    EXPECT_EQ(wsGetPageCount(view), 2);
    EXPECT_EQ(first, kDocFirstDone);
    EXPECT_EQ(mwCountDocs(client), 1);
    DeleteFileA(path.c_str());
}

TEST_F(Docs, UntitledWithAnObjectIsNotReused)
{
    HWND doc = openNew();
    // One object is enough to make the untitled document worth keeping, so the file gets a window
    // of its own.
    wsAppendObj(docGetView(doc), newRect("X", 100));
    std::string path = savedForm("wsdoc_second.qz", 1);
    HWND opened = open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, doc);
    EXPECT_EQ(mwCountDocs(client), 2);
    DeleteFileA(path.c_str());
}

TEST_F(Docs, BadFileOrPasswordOpensNothing)
{
    MsgRecorder rec;
    std::string path = savedForm("wsdoc_pw.qz", 1, "Secret");
    EXPECT_EQ(open(path, "wrong"), nullptr);   // fills the module caches
    // Counts from here, after the caches are filled, so that the two failing opens that follow
    // must give back all they took.
    LeakCheck leaks;
    EXPECT_EQ(open(dir + "wsdoc_missing.qz"), nullptr);
    EXPECT_GE(rec.count(), 1u);
    EXPECT_EQ(open(path, "wrong"), nullptr);
    EXPECT_EQ(mwCountDocs(client), 0);
    EXPECT_EQ(leaks.delta(), 0);
    // The password is checked case-blind against the form's verifier.
    HWND doc = open(path, "sECRET");
    EXPECT_NE(doc, nullptr);
    DeleteFileA(path.c_str());
}

TEST_F(Docs, PageViewLeavesRoomForRulers)
{
    HWND doc = openNew();
    HWND view = docGetView(doc);
    RECT r;
    wndGetRectInParent(doc, view, &r);
    // The rulers take a strip of 16 pixels along the left and the top.
    EXPECT_EQ(r.left, 16);
    EXPECT_EQ(r.top, 16);
    wsSetRulersShown(view, false);
    // The layout is asked for here after the rulers are switched off, and the view then fills the
    // strip.
    docLayoutWsRulers(doc);
    wndGetRectInParent(doc, view, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

// Each document moves the next position by 16 to the right and down, so six give 96. The right and
// bottom edges stay 16 inside the client, so the rectangle shrinks as documents are added.
TEST_F(Docs, SixDocumentsCascade)
{
    for (int i = 0; i < 6; ++i) ASSERT_NE(docCreateWindow(frame, client, "vxqz_ws", nullptr, nullptr), nullptr);
    EXPECT_EQ(mwCountDocs(client), 6);
    RECT cr, r;
    GetClientRect(client, &cr);
    ASSERT_EQ(docCascadeRect(client, &r), 1);
    EXPECT_EQ(r.left, 96);
    EXPECT_EQ(r.top, 96);
    EXPECT_EQ(r.right, cr.right - 16);
    EXPECT_EQ(r.bottom, cr.bottom - 16);
    // Too little room left: no cascade position.
    MoveWindow(client, 0, 0, 250, 250, TRUE);
    EXPECT_EQ(docCascadeRect(client, &r), 0);
}

// The two notices travel differently: the one for the view left behind is sent and has to be
// caught in its procedure, while the one for the view coming forward is posted and is found in its
// queue.
TEST_F(Docs, ActivationAndClosingNotices)
{
    HWND a = openNew();
    HWND b = docOpen(frame, "vxqz_ws", "", nullptr, 0, &first, false, 0);
    ASSERT_NE(b, nullptr);
    HWND va = docGetView(a), vb = docGetView(b);
    pump();
    // Out of its edit mode, so that the procedure noting the commands stays
    // the view's through the notices.
    wsEndMode(vb, 1);
    pump();
    // Empties the queue, so an activation notice from opening the documents cannot pass for the
    // one tested.
    drainPosted(va);
    g_prev = reinterpret_cast<WNDPROC>(SetWindowLongA(vb, GWL_WNDPROC, reinterpret_cast<LONG>(recordCommands)));
    g_sent.clear();
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    // The view's own procedure has to be back before the document is closed below.
    SetWindowLongA(vb, GWL_WNDPROC, reinterpret_cast<LONG>(g_prev));
    EXPECT_NE(std::find(g_sent.begin(), g_sent.end(), static_cast<WPARAM>(kWsCmdDeactivated)), g_sent.end());
    EXPECT_TRUE(hasCommand(drainPosted(va), kWsCmdActivated));

    hostLog().clear();
    EXPECT_EQ(docClose(b), 1);
    EXPECT_FALSE(IsWindow(b));
    pump();
    EXPECT_TRUE(hasCommand(hostLog(), kWsCmdDocClosed));
}

// While a Panoramic window is set, the document holds back the command to show a page. Once 5001
// has made the view forget that window, the same command works.
TEST_F(Docs, PanoramicWindowLetsOnlyItsNoticesThrough)
{
    WNDCLASSA wc = {};
    // A plain window is enough here, since only the class name and the handle matter.
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "qzgridwin";
    RegisterClassA(&wc);
    std::string path = savedForm("wsdoc_grid.qz", 2);
    HWND doc = open(path);
    HWND view = docGetView(doc);
    HWND grid = CreateWindowExA(0, "qzgridwin", "", WS_CHILD, 0, 0, 10, 10, doc, nullptr, wc.hInstance, nullptr);
    wsSetPanoramicWnd(view, grid);
    struct Case {
        WPARAM id;
        LRESULT result;
    // The page view's dispatcher answers 0 for the ids it takes; the
    // Panoramic filter answers 0 for what it holds back.
    // 5001 (closed) comes last: the view then forgets its Panoramic View.
    } cases[] = {{kWsCmdShowPage, 0}, {400, 0}, {5000, 0}, {5003, 0}, {5002, 0}, {5001, 0}};
    // With 1 as its parameter kWsCmdShowPage asks for the second page, so an index still at 0
    // below proves that it was held back.
    for (const Case& c : cases) EXPECT_EQ(docOnCommand(doc, c.id, 1), c.result) << c.id;
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // Forgotten because of 5001, while the window itself still exists.
    EXPECT_EQ(wsGetPanoramicWnd(view), nullptr);
    DestroyWindow(grid);
    EXPECT_EQ(wsGetPanoramicWnd(view), nullptr);
    docOnCommand(doc, kWsCmdShowPage, 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    DeleteFileA(path.c_str());
    // A class can be unregistered only when it has no windows left; the grid was destroyed above.
    UnregisterClassA("qzgridwin", wc.hInstance);
}

// The list shows a one-based number and the page title, while the command it leads to carries the
// zero-based index.
TEST_F(Docs, PageListChoosesPage)
{
    std::string path = savedForm("wsdoc_list.qz", 2);
    HWND doc = open(path);
    HWND view = docGetView(doc);
    POINT at = {20, 20};
    // wsPageDropDown is given the point in screen coordinates.
    ClientToScreen(view, &at);
    HWND combo = wsPageDropDown(view, at);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(GetDlgCtrlID(combo), 960);
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    char line[64];
    SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "1. Page 0");
    SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "2. Page 1");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // Setting the selection by message sends no notification, so the test calls the notify
    // function itself.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    // Drops what opening the list has posted, leaving only the outcome of the choice.
    drainPosted(view);
    wsPageDropDownNotify(view, CBN_SELENDOK, combo);
    std::vector<Posted> posted = drainPosted(view);
    bool found = false;
    for (const Posted& p : posted) found |= p.msg == WM_COMMAND && LOWORD(p.wp) == kWsCmdShowPage && p.lp == 1;
    EXPECT_TRUE(found);
    DeleteFileA(path.c_str());
}
