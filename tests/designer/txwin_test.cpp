// The child edit window over a text object of a real page view: the typed
// word "txwin" opens it at the object's text area, closing it puts the
// object back at its corner, and the page view, told by the posted end
// record, selects it in place and marks the page modified when its text
// changed.
#include "tests/designer/dview_util.h"
#include "tests/designer/textsample.h"
#include <cstring>
#include "editing/selcur.h"
#include "editor/txanywnd.h"
#include "editor/txeditstate.h"
#include "editor/txtype.h"
#include "editor/txwin.h"
#include "model/objgeom.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "workspace/doc.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "tests/support/msgrecorder.h"

namespace {
struct TextWindow : DocFrame {
    HWND view = nullptr;
    HWND line = nullptr;
    GmHandle text = nullptr;
    PageRect inner = {};

    void open()
    {
        HWND doc = docOpenPath(frame, textSample().c_str());
        ASSERT_NE(nullptr, doc);
        view = docGetView(doc);
        pump();
        text = objNamed(view, "Wrapped");
        ASSERT_NE(nullptr, text);
        ASSERT_TRUE(txGetInnerRect(text, &inner));
        selSelectObj(view, text);
        pump();
        ASSERT_EQ(2, wsGetMode(view));
        wsClearModified(view);
        line = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 100, 20, frame, nullptr, nullptr, nullptr);
    }
    // The word typed into the command line reaches the page view as 920.
    void typed(const char* word)
    {
        SetWindowTextA(line, word);
        SendMessageA(view, WM_COMMAND, 920, reinterpret_cast<LPARAM>(line));
    }
    HWND child() { return FindWindowExA(view, nullptr, "qz_txedit", nullptr); }
    PagePoint corner()
    {
        PageRect r = {};
        txGetInnerRect(text, &r);
        return PagePoint{r.left, r.top};
    }
    // The end record the closed window posted to the view, read before the
    // view takes it.
    TxEditEndRec postedEnd(WPARAM* id)
    {
        TxEditEndRec rec = {};
        MSG m;
        *id = 0;
        if (!PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) return rec;
        *id = m.wParam;
        GmHandle h = reinterpret_cast<GmHandle>(m.lParam);
        if (h && gmSize(h) >= sizeof(TxEditEndRec)) rec = *GmLock<TxEditEndRec>(h).get();
        return rec;
    }
};
}  // namespace

TEST_F(TextWindow, TxwinOpensTheWindowAtTheTextArea)
{
    open();
    typed("txwin");
    HWND win = child();
    ASSERT_NE(nullptr, win);
    EXPECT_TRUE(IsWindowVisible(win));
    EXPECT_EQ(WS_CHILD, GetWindowLongA(win, GWL_STYLE) & (WS_CHILD | WS_POPUP));
    char cls[32] = "";
    GetClassNameA(win, cls, sizeof cls);
    EXPECT_STREQ("qz_txedit", cls);
    EXPECT_EQ(static_cast<LONG>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), GetClassLongA(win, GCL_STYLE));
    RECT r;
    GetWindowRect(win, &r);
    MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
    // The text area of 4320, 720 - 7320, 2340 twips at 100 %, the page
    // 24 pixels left of the view's edge.
    EXPECT_EQ(264, r.left);
    EXPECT_EQ(24, r.top);
    EXPECT_EQ(464, r.right);
    EXPECT_EQ(132, r.bottom);
    // The text area starts at the window's origin while it is open; the
    // object is the window's, out of the page.
    EXPECT_EQ(0, corner().x);
    EXPECT_EQ(0, corner().y);
    EXPECT_FALSE(wsHasObj(view, text));
    EXPECT_EQ(text, txGetEditObj());
    EXPECT_EQ(win, txGetEditWnd());
    EXPECT_EQ(inner.left, GetWindowLongA(win, kTxwLongCornerX));
    EXPECT_EQ(inner.top, GetWindowLongA(win, kTxwLongCornerY));
    // The text shows in the window: dark glyph pixels on its background.
    InvalidateRect(win, nullptr, TRUE);
    UpdateWindow(win);
    HDC dc = GetDC(win);
    int dark = 0;
    for (int y = 0; y < 108; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF p = GetPixel(dc, x, y);
            if (GetRValue(p) < 100 && GetGValue(p) < 100 && GetBValue(p) < 100) ++dark;
        }
    const COLORREF corner = GetPixel(dc, 199, 107);
    ReleaseDC(win, dc);
    EXPECT_GT(dark, 100);
    EXPECT_EQ(RGB(255, 255, 255), corner);
    SendMessageA(win, WM_CLOSE, 0, 0);
    pump();
}

TEST_F(TextWindow, ClosingPutsTheObjectBackAndTheViewSelectsIt)
{
    struct Case {
        bool type;
        int32_t modified;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        open();
        typed("txwin");
        HWND win = child();
        ASSERT_NE(nullptr, win);
        if (c.type) ASSERT_EQ(1, txTypeChar(win, 'Q'));
        SendMessageA(win, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(win));
        EXPECT_EQ(nullptr, txGetEditObj());
        EXPECT_EQ(inner.left, corner().x);
        EXPECT_EQ(inner.top, corner().y);
        WPARAM id = 0;
        const TxEditEndRec end = postedEnd(&id);
        EXPECT_EQ(701u, id);
        EXPECT_EQ(30, end.size);
        EXPECT_EQ(text, end.obj);
        EXPECT_EQ(0, end.command);
        EXPECT_EQ(0, end.refused);
        EXPECT_EQ(c.modified, end.modified);
        pump();
        EXPECT_TRUE(wsHasObj(view, text));
        EXPECT_EQ(text, wsGetSelObj(view));
        EXPECT_EQ(2, wsGetMode(view));
        EXPECT_EQ(c.modified != 0, wsIsModified(view));
    }
}

TEST_F(TextWindow, TxwinOverAnotherTypeOpensNothing)
{
    open();
    LOGFONTA lf = {};
    lf.lfHeight = -240;
    strcpy(lf.lfFaceName, "Arial");
    GmHandle label = txNewSimpleTextWith(nullptr, &lf, 4, 0, 0, "Label");
    ASSERT_NE(nullptr, label);
    const PageRect rc = {1440, 1440, 4320, 2160};
    obSetRect(label, &rc);
    wsAppendObj(view, label);
    selSelectObj(view, label);
    pump();
    typed("TXWIN");
    EXPECT_EQ(nullptr, child());
    EXPECT_TRUE(wsHasObj(view, label));
    EXPECT_EQ(nullptr, txGetEditObj());
}

TEST_F(TextWindow, TxwinOutsideTheSelectionModeSaysSo)
{
    open();
    // The text edited in place: mode 20.
    SendMessageA(view, WM_COMMAND, 700, 0);
    pump();
    ASSERT_EQ(kTxEditMode, wsGetMode(view));
    MsgRecorder rec;
    typed("txwin");
    EXPECT_EQ(nullptr, child());
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("The command is effective only in select mode", rec.last().text);
    EXPECT_EQ(text, txGetEditObj());
    SendMessageA(view, 1025, 0, 0);
    pump();
}

TEST_F(TextWindow, DestroyedWithoutACloseTheObjectStillComesBack)
{
    open();
    typed("txwin");
    HWND win = child();
    ASSERT_NE(nullptr, win);
    DestroyWindow(win);
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(inner.left, corner().x);
    EXPECT_EQ(inner.top, corner().y);
    pump();
    EXPECT_TRUE(wsHasObj(view, text));
    EXPECT_EQ(text, wsGetSelObj(view));
}
