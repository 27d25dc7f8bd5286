// The page preview mode: its window procedure and entering and leaving.
#include "workspace/wspreview.h"
#include <cstring>
#include "foundation/app.h"
#include "model/pgdraw.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

bool previewAllowsCmd(int command)
{
    return command == 176 || (command >= 179 && command <= 189) || command == 2250 || command == 2251;
}

// previewModeProc swallows a WM_COMMAND that fails this test, so a command that should work during
// the preview has to be listed here or in previewAllowsCmd.
bool previewPassesCmd(int command)
{
    switch (command) {
    case 92: case 106: case 114: case 135: case 1201: case 1202: case kWsCmdModeChanged: return true;
    default: return previewAllowsCmd(command);
    }
}

// The snapshot is taken before wsSetZoom, which replaces the values it holds. When the block can't
// be had or locked, the preview still starts, but previewLeave then has no view to put back.
void previewEnter(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return;
    GmHandle save = gmReAlloc(nullptr, kPreviewSaveSize);
    if (save) {
        WsLock s(ws);
        GmLock<PreviewSave> p(save);
        if (s && p) {
            p->length = kPreviewSaveSize;
            p->view = s->view;
            p->viewOriginX = s->viewOriginX;
            p->viewOriginY = s->viewOriginY;
            p->zoomCode = s->zoomCode;
            p->viewFlags = s->viewFlags;
            // A snapshot left from an earlier entry is released first. The state owns the new
            // block from here on, and clearing save keeps the gmFree below from releasing it.
            gmFree(s->previewSave);
            s->previewSave = save;
            save = nullptr;
        }
    }
    gmFree(save);
    PageRect page = {0, 0, 0, 0};
    GmHandle cur = wsGetCurPage(view);
    if (cur) pgGetPageRect(cur, &page);
    // Code -100 fits the whole page into the window; without a current page there is no rectangle
    // to fit and null is passed.
    wsSetZoom(view, -100, 100, cur ? &page : nullptr, nullptr, 1);
    rulInvalidateAll(view);
    tboxEnableAll(false);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
}

// Takes the snapshot out of the state, copies its fields back and keeps zoom and scroll origin in
// locals, so that both locks are released before wsSetZoom and the scrolling run.
void previewLeave(HWND view)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return;
    int16_t code = 0;
    int16_t percent = 0;
    int32_t sx = 0, sy = 0;
    bool had = false;
    {
        WsLock s(ws);
        if (!s) return;
        GmHandle save = s->previewSave;
        // Detached at once, so a second leave finds no snapshot and restores nothing.
        s->previewSave = nullptr;
        {
            GmLock<PreviewSave> p(save);
            // A block that is too short, or whose length field is not 92, is freed without being
            // copied.
            if (p && gmSize(save) >= kPreviewSaveSize && p->length == kPreviewSaveSize) {
                s->view = p->view;
                s->viewOriginX = p->viewOriginX;
                s->viewOriginY = p->viewOriginY;
                s->zoomCode = p->zoomCode;
                s->viewFlags = p->viewFlags;
                code = p->zoomCode;
                // The saved record's percent: the menu codes' own, and the one a
                // custom or fitted code stood for.
                percent = p->view.zoom;
                sx = p->view.scrollOrgX;
                sy = p->view.scrollOrgY;
                had = true;
            }
        }
        gmFree(save);
    }
    if (had) {
        // A saved code -300 with percent 130 comes back as 130; a saved percent of 0 or less falls
        // back to the one the code stands for.
        wsSetZoom(view, code, percent > 0 ? percent : dcZoomFromCode(code), nullptr, nullptr, 1);
        // The zoom keeps a page point in view; the scroll origin itself is
        // what the user left, to the pixel.
        wsScrollToOriginRepaint(view, sx, sy);
    }
    tboxEnableAll(true);
    InvalidateRect(view, nullptr, TRUE);
}

LRESULT CALLBACK previewModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered: previewEnter(view); return 0;
    case kWsMsgEndMode:
    case WM_LBUTTONDBLCLK:
        // The saved view goes back into the state before the mode itself is ended.
        previewLeave(view);
        wsExitMode(view, false);
        if (!appIsRuntime()) PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
        return 0;
    case WM_CHAR:
        // Esc (27) posts the end message instead of leaving here, so the mode ends after this
        // message has returned.
        if (wp == 27) PostMessageA(view, kWsMsgEndMode, 0, 0);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == 91) {
            PostMessageA(view, kWsMsgEndMode, 0, 0);
            return 0;
        }
        if (previewPassesCmd(LOWORD(wp))) return wsCallBaseProc(view, msg, wp, lp);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_SETFOCUS:
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_DESTROY:
    case WM_CLOSE:
    case kWsMsgCommit: return wsCallBaseProc(view, msg, wp, lp);
    case WM_MOUSEMOVE:
        // The ruler marks follow the mouse only while the view has the focus.
        if (GetFocus() == view) rulSetPositions(view, lp);
        return DefWindowProcA(view, msg, wp, lp);
    case WM_INITMENUPOPUP: return 0;
    // Messages not listed above bypass the page view's own procedure, which keeps its editing
    // reactions to clicks and keys out of the preview.
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}

int16_t wsEnterWholePage(HWND view)
{
    wsEndMode(view, 1);
    return wsEnterMode(view, kWsModePreview, previewModeProc, 0, 0);
}
