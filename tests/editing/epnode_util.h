// A page view of seltest_util.h with node editing: objects put on the page,
// node editing started by the Edit command, the nodes read back.
#pragma once
#include "tests/editing/seltest_util.h"
#include <string>
#include <vector>
#include "editing/edlinedraw.h"
#include "editing/epmode.h"
#include "editing/epnodes.h"
#include "editing/epprefs.h"
#include "editing/epstate.h"
#include "editing/pen.h"

struct NodeView : SelView {
    void TearDown() override
    {
        if (wsGetMode(view) >= kEpModeReshape && wsGetMode(view) <= kEpModeAppend) {
            SendMessageA(view, kWsMsgEndMode, 0, 0);
            settle();
        }
        epClearState();
        epResetPrefs();
        penFreeList();
        penFreeCurve();
        wsSetSnapGrid(view, false, 16);
        SelView::TearDown();
    }
    GmHandle addPoints(int16_t type, const std::vector<PagePoint>& pts, uint8_t fill = 0, int32_t extra = 0)
    {
        GmHandle o = pointObj(type, pts, 0, fill, extra);
        wsAppendObj(view, o);
        return o;
    }
    // The Edit command on the object, as the user gives it.
    void edit(GmHandle obj)
    {
        selSelectObj(view, obj);
        settle();
        command(401);
        settle();
    }
    // A command as the menus send it to the page view (and so to the mode).
    void nodeCommand(int id)
    {
        SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(id), 0);
        settle();
    }
    void end()
    {
        PostMessageA(view, kWsMsgEndMode, 0, 0);
        settle();
    }
    std::string nodes()
    {
        std::string s;
        for (int i = 0; i < epNodeCount(); ++i) {
            PagePoint q;
            epGetNode(i, &q);
            s += (i ? " " : "") + std::to_string(q.x) + "," + std::to_string(q.y);
        }
        return s;
    }
    std::string selected()
    {
        std::string s;
        for (int i = 0; i < epSelectedCount(); ++i) s += (i ? " " : "") + std::to_string(epSelectedAt(i));
        return s;
    }
    // The stored points in page units.
    std::string stored(GmHandle h)
    {
        std::string s;
        GmLock<ObjRec> r(h);
        int16_t n = 0;
        PagePoint* p = r ? obPointList(r.get(), &n) : nullptr;
        for (int i = 0; p && i < n; ++i)
            s += (i ? " " : "") + std::to_string(p[i].x + r->cx) + "," + std::to_string(p[i].y + r->cy);
        return s;
    }
    int32_t dataI32(GmHandle h, int32_t off)
    {
        GmLock<ObjRec> r(h);
        return obDataI32(r.get(), off, -12345);
    }
    void rightDrag(POINT from, POINT to)
    {
        moveTo(from);
        progtest::postDrag(view, from, to, progtest::Button::Right, 0);
        settle();
    }
};
