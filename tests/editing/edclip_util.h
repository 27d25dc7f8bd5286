// Helpers of the undo and clipboard tests: the active page view of
// edtest_util.h with the page mapping, the clipboard formats and a shell
// table that notes what becomes of the Undo button.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "editing/clipfmt.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "model/layer.h"
#include "model/objtree.h"
#include "tests/editing/edtest_util.h"
#include "workspace/wshooks.h"

// The Undo button's state as the page views last set it: -1 never set.
inline int& undoButton()
{
    static int state = -1;
    return state;
}
inline void noteUndoButton(bool on) { undoButton() = on ? 1 : 0; }

struct EdClipView : ActiveView {
    WsShellHooks savedHooks = {};
    void SetUp() override
    {
        ActiveView::SetUp();
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        lyrResetState();
        clipInit(nullptr);
        savedHooks = wsGetShellHooks();
        WsShellHooks h = savedHooks;
        h.enableUndo = noteUndoButton;
        wsSetShellHooks(&h);
        undoButton() = -1;
    }
    void TearDown() override
    {
        udClear(view);
        wsSetShellHooks(&savedHooks);
        lyrResetState();
        dcExitMapping();
        ActiveView::TearDown();
    }
    // A named rectangle with a solid fill, appended to the current page.
    GmHandle addRect(const char* name, int32_t cx, int32_t cy, int32_t w = 1440, int32_t h = 720,
                     int32_t fill = 0x0000FF)
    {
        GmHandle o = boxObj(kObtRectangle, cx, cy, w, h, 0, kFillSolid);
        {
            GmLock<ObjRec> r(o);
            r->fillColor = fill;
            r->lineWidth = 15;
        }
        char buf[32];
        strncpy(buf, name, sizeof buf - 1);
        buf[sizeof buf - 1] = 0;
        o = obSetName(o, buf);
        wsAppendObj(view, o);
        return o;
    }
    // The names of the current page's objects in list order.
    std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (GmHandle h = wsGetFirstObj(view); h; h = obGetNext(h)) {
            char n[32];
            obGetName(h, n);
            out.push_back(n);
        }
        return out;
    }
};
