// Entering, leaving and nesting edit modes, and their cursors.
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Switches a page view between edit modes by changing its window procedure and mode word together,
// then its cursor, and posting notices. wsEnterMode keeps the replaced procedure and mode with the
// window, and wsExitMode uses them up; wsNestMode keeps a separate pair in the workspace state, so
// nesting leaves the first pair alone. Each pair holds one level, and a further entry overwrites
// it. The mode word must be set before wsSetModeCursor, which reads it.
WNDPROC installedProc(HWND view) { return reinterpret_cast<WNDPROC>(GetWindowLongA(view, GWL_WNDPROC)); }

// A null procedure leaves the installed one in place, so a mode can be entered by its number
// alone.
void install(HWND view, WNDPROC proc)
{
    if (proc) SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(proc));
}

HCURSOR named(const char* name)
{
    HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), name);
    return c ? c : LoadCursor(nullptr, IDC_ARROW);
}
}  // namespace

HCURSOR wsModeCursor(int16_t mode, int16_t selType)
{
    switch (mode) {
    case 3: return LoadCursor(nullptr, IDC_SIZEALL);
    case 4: return named("multisel");
    case 5:
        switch (selType) {
        case 2: case 3: case 4: case 5: case 14: case 15: case 17: case 18: case 22:
            return named("pen");
        default: return LoadCursor(nullptr, IDC_CROSS);
        }
    case 6: return named("paste");
    case 8: case 43: return LoadCursor(nullptr, IDC_CROSS);
    case 9: return named("scaling");
    case 20: return LoadCursor(nullptr, IDC_IBEAM);
    case 30: case 32: case 42: return named("rotate");
    case 31: case 33: case 40: return named("edit");
    case 41: return named("ins_pts");
    case 47: return named("brush");
    default: return LoadCursor(nullptr, IDC_ARROW);
    }
}

HCURSOR wsSetModeCursor(HWND view)
{
    if (!wsIsPageView(view)) return nullptr;
    HCURSOR c = wsModeCursor(wsGetMode(view), wsGetSelType(view));
    ShowCursor(FALSE);
    // The class cursor is shared by all windows of the view's class. It makes the shape last over
    // later mouse moves, while SetCursor shows it at once.
    HCURSOR old = reinterpret_cast<HCURSOR>(SetClassLongA(view, GCL_HCURSOR, reinterpret_cast<LONG>(c)));
    SetCursor(c);
    ShowCursor(TRUE);
    return old;
}

int16_t wsEnterMode(HWND view, int16_t mode, WNDPROC proc, WPARAM wp, LPARAM lp)
{
    if (!wsIsPageView(view)) return 0;
    // Entering the same mode again would save the tool's own procedure as the one to return to.
    if (wsGetMode(view) == mode) return 1;
    // Has to come before install, or the new procedure would be saved instead of the old.
    SetWindowLongA(view, kWsLongSavedProc, reinterpret_cast<LONG>(installedProc(view)));
    wsSetPrevMode(view, wsGetMode(view));
    install(view, proc);
    wsSetModeWord(view, mode);
    wsSetModeCursor(view);
    // Posted, so it is handled after this function has returned. Only the low words travel: an lp
    // of 0x00640032 arrives as 0x32.
    PostMessageA(view, kWsMsgModeEntered, LOWORD(wp), LOWORD(lp));
    PostMessageA(view, WM_COMMAND, kWsCmdModeChanged, 0);
    return mode;
}

int16_t wsExitMode(HWND view, bool back)
{
    if (!wsIsPageView(view)) return 0;
    int16_t mode = 0;
    WNDPROC saved = reinterpret_cast<WNDPROC>(GetWindowLongA(view, kWsLongSavedProc));
    // Leaving back is meant for a mode entered with a saved procedure;
    // without one the base procedure and mode 0 are the only sound choice.
    if (back && saved) {
        mode = wsGetPrevMode(view);
        install(view, saved);
    } else {
        install(view, wsGetBaseProc(view));
    }
    SetWindowLongA(view, kWsLongSavedProc, 0);
    wsSetPasteKind(view, 0);
    wsSetPrevMode(view, 0);
    wsSetModeWord(view, mode);
    wsSetModeCursor(view);
    PostMessageA(view, WM_COMMAND, kWsCmdModeChanged, 0);
    return mode;
}

int16_t wsNestMode(HWND view, int16_t mode, WNDPROC proc, bool enter)
{
    GmHandle ws = wsGetState(view);
    if (!ws) return 0;
    if (enter) {
        int16_t cur = wsGetMode(view);
        WNDPROC keep = nullptr;
        // Nesting into the current mode changes no procedure and keeps none; only the mode number
        // is noted.
        if (mode != cur) {
            keep = installedProc(view);
            install(view, proc);
            wsSetModeWord(view, mode);
        }
        WsLock s(ws);
        s->nestedMode = cur;
        if (keep) s->nestedProc = keep;
    } else {
        WNDPROC kept = nullptr;
        int16_t nested = 0;
        {
            // The pair is taken and cleared under one short lock, which is released before the
            // window calls below.
            WsLock s(ws);
            kept = s->nestedProc;
            nested = s->nestedMode;
            s->nestedProc = nullptr;
            s->nestedMode = 0;
        }
        // A nesting entered from no mode goes back to the selection tool.
        if (kept && nested != 0) {
            install(view, kept);
            wsSetModeWord(view, nested);
        } else {
            install(view, wsGetBaseProc(view));
            wsSetModeWord(view, 0);
            PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
        }
    }
    wsSetModeCursor(view);
    PostMessageA(view, kWsMsgModeEntered, 0, 0);
    PostMessageA(view, WM_COMMAND, kWsCmdModeChanged, 0);
    return mode;
}

LRESULT wsEndMode(HWND view, int16_t code)
{
    if (!wsIsPageView(view)) return 0;
    // The cast stops sign extension: a code of -1 arrives as 65535 in lParam. The message is sent,
    // so the mode's procedure has answered before this returns.
    return SendMessageA(view, kWsMsgEndMode, 0, static_cast<uint16_t>(code));
}

LRESULT wsCommitEdits(HWND view)
{
    if (!wsIsPageView(view)) return 0;
    return SendMessageA(view, kWsMsgCommit, 0, 0);
}

LRESULT wsCallBaseProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC base = wsGetBaseProc(view);
    if (!base) return DefWindowProcA(view, msg, wp, lp);
    return CallWindowProcA(base, view, msg, wp, lp);
}

bool wsIsWholePage(HWND view) { return wsGetMode(view) == 7; }
