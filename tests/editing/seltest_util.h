// A real page view in selection mode for the tests of picking, dragging,
// resizing, rotating and multiple selection: the view of trackview.h (100 %,
// the page's corner at the client's corner, so a pixel is 15 page units),
// objects put on its page by hand, and the pointer's messages posted to it
// as a user makes them (a move to the point first, which sets the hover
// code, then the press). Message boxes and beeps are recorded.
#pragma once
#include "tests/editing/trackview.h"
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/selhit.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/selmode.h"
#include "editing/udstep.h"
#include "model/layer.h"
#include "model/objtree.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"

// The base procedure under the edit modes: the view of trackview.h, whose
// commands go to the object editing commands as the design page view's
// dispatcher sends them.
inline LRESULT CALLBACK selTestBaseProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && wsGetState(view)) {
        edCommand(view, wsGetSelObj(view), LOWORD(wp), lp);
        return 0;
    }
    return trackViewProc(view, msg, wp, lp);
}

struct SelView : TrackView {
    MsgRecorder boxes;

    void SetUp() override
    {
        TrackView::SetUp();
        SetWindowLongA(view, kWsLongBaseProc, reinterpret_cast<LONG>(selTestBaseProc));
        SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(selTestBaseProc));
        lyrResetState();
        selSelectObj(view, nullptr);
        settle();
        ASSERT_EQ(wsGetMode(view), 2);
    }
    void TearDown() override
    {
        msClear();
        udClear(view);
        selClearCurrent(view);
        wsExitMode(view, false);
        TrackView::TearDown();
    }

    // A solid rectangle (or another box kind) by its left, top, width and
    // height, put on top of the page.
    GmHandle add(int32_t left, int32_t top, int32_t w, int32_t h, int16_t type = kObtRectangle,
                 int16_t rotation = 0)
    {
        GmHandle o = boxObj(type, left + w / 2, top + h / 2, w, h, rotation, kFillSolid);
        {
            GmLock<ObjRec> r(o);
            r->lineWidth = 15;
        }
        wsAppendObj(view, o);
        return o;
    }
    GmHandle addLine(int16_t type, PagePoint a, PagePoint b)
    {
        GmHandle o = pointObj(type, {a, b});
        {
            GmLock<ObjRec> r(o);
            r->lineWidth = 15;
        }
        wsAppendObj(view, o);
        return o;
    }

    POINT px(int32_t x, int32_t y) { return client(x, y); }
    POINT shifted(POINT p, int dx, int dy) { return POINT{p.x + dx, p.y + dy}; }

    void moveTo(POINT p, WPARAM keys = 0)
    {
        PostMessageA(view, WM_MOUSEMOVE, keys, progtest::packedPoint(p));
        settle();
    }
    int16_t hover(POINT p)
    {
        moveTo(p);
        return selGetHover(view);
    }
    void click(POINT p, WPARAM keys = 0)
    {
        moveTo(p);
        progtest::postClick(view, p, progtest::Button::Left, keys);
        settle();
    }
    void doubleClick(POINT p, WPARAM keys = 0)
    {
        moveTo(p);
        progtest::postDoubleClick(view, p, progtest::Button::Left, keys);
        settle();
    }
    void drag(POINT from, POINT to, WPARAM keys = 0)
    {
        moveTo(from);
        progtest::postDrag(view, from, to, progtest::Button::Left, keys);
        settle();
    }
    // Away and back to where the press was: a drag that ends at its start.
    void dragBack(POINT from, POINT away, WPARAM keys = 0)
    {
        moveTo(from);
        progtest::postPress(view, from, progtest::Button::Left, keys);
        progtest::postMoves(view, from, away, progtest::Button::Left, keys);
        progtest::postDragRest(view, away, from, progtest::Button::Left, keys);
        settle();
    }

    GmHandle current() { return wsGetSelObj(view); }
    int16_t undoKind()
    {
        UndoStep s = {};
        return wsGetUndoStep(view, &s) ? s.kind : 0;
    }
    // Undo as the user chooses it: the command with the current selection.
    GmHandle undo()
    {
        edCommand(view, wsGetSelObj(view), 200, 0);
        settle();
        return current();
    }
    void command(int id, LPARAM lp = 0)
    {
        edCommand(view, wsGetSelObj(view), id, lp);
        settle();
    }
    std::vector<GmHandle> top()
    {
        std::vector<GmHandle> out;
        for (GmHandle h = wsGetFirstObj(view); h; h = obGetNext(h)) out.push_back(h);
        return out;
    }
    PageRect rect(GmHandle h)
    {
        PageRect r = {};
        obGetRect(h, &r);
        return r;
    }
};

inline std::string str(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
