// The frame window procedure shared by both programs: the messages every
// frame handles alike here, the program's own bodies through its hooks.
#include "shell/mwproc.h"
#include <cstring>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "model/qzfhdr.h"
#include "shell/fav.h"
#include "shell/mwarea.h"
#include "shell/mwhand.h"
#include "shell/mwsilent.h"
#include "shell/mwsplit.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
const int kCmdOpenBlock = 111;

// Starts with null entries, and mwSetProgramHooks can empty it again, so each use below tests its
// entry before calling it.
MwProgramHooks g_hooks = {};

HWND clientOf(HWND frame) { return mwGetMDIClient(frame); }

LRESULT onCreate(HWND frame)
{
    // The record comes first because later steps store into it, such as the next clipboard viewer
    // below. Answering -1 to WM_CREATE makes the window's creation fail.
    if (!mwCreateFrameInfo(frame)) return -1;
    // The program's one frame, however it was created.
    if (!mwGetFrame()) mwSetFrame(frame);
    if (g_hooks.onCreate && !g_hooks.onCreate(frame)) return -1;
    // Each program keeps its own collection of favourite files.
    favOpen(frame, appIsRuntime() ? "~kzfavo.fav" : "~qzfavo.fav", kCmdOpenBlock,
            appIsRuntime() ? "~kzfavo.dat" : "~qzfavo.dat", "defaultfavo");
    // Windows only notifies the first viewer of the chain; each viewer must remember the one after
    // it and pass the messages on.
    mwSetNextViewer(frame, SetClipboardViewer(frame));
    return 0;
}

// Without a hook closing is allowed. Used for WM_CLOSE and for the end of the session alike.
bool closeAll(HWND frame) { return !g_hooks.closeAll || g_hooks.closeAll(frame); }

LRESULT onClose(HWND frame)
{
    if (!closeAll(frame)) return 0;
    // The next viewer is kept in the frame's record, so it is read before the record is freed and
    // then used to leave the chain.
    HWND next = mwGetNextViewer(frame);
    mwFreeFrameInfo(frame);
    ChangeClipboardChain(frame, next);
    DestroyWindow(frame);
    return 0;
}

LRESULT onFrameCommand(HWND frame, WPARAM wp, LPARAM lp)
{
    HWND client = clientOf(frame);
    HWND view = mwGetActiveWs();
    // A nonzero answer, or no hook, goes on to DefFrameProcA, which carries out the MDI commands
    // such as choosing a child from the window list. A hook that answers 0 for those would stop
    // them from working.
    LRESULT rc = g_hooks.command ? g_hooks.command(frame, client, view, wp, lp) : 1;
    if (rc) return DefFrameProcA(frame, client, WM_COMMAND, wp, lp);
    return 0;
}

LRESULT onChangeChain(HWND frame, WPARAM wp, LPARAM lp)
{
    HWND next = mwGetNextViewer(frame);
    // wp is the viewer leaving the chain and lp the one after it. If our own neighbour leaves, the
    // link skips over it; otherwise the message travels on until it reaches the viewer concerned.
    if (reinterpret_cast<HWND>(wp) == next)
        mwSetNextViewer(frame, reinterpret_cast<HWND>(lp));
    else if (next)
        SendMessageA(next, WM_CHANGECBCHAIN, wp, lp);
    return 0;
}

LRESULT onDrawClipboard(HWND frame, WPARAM wp, LPARAM lp)
{
    // The hook replaces the forwarding below, so it has to pass the message on itself or the later
    // viewers miss the change.
    if (g_hooks.drawClipboard) return g_hooks.drawClipboard(frame, WM_DRAWCLIPBOARD, wp, lp);
    if (HWND next = mwGetNextViewer(frame)) SendMessageA(next, WM_DRAWCLIPBOARD, wp, lp);
    return 0;
}

LRESULT defaultProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND client = clientOf(frame);
    // DefFrameProcA needs the MDI client. Until there is one, plain window processing applies,
    // except that focus is handed to the active document if one exists.
    if (client) return DefFrameProcA(frame, client, msg, wp, lp);
    if (msg == WM_SETFOCUS) {
        if (HWND doc = mwGetActiveDoc(frame)) SetFocus(doc);
        return 0;
    }
    return DefWindowProcA(frame, msg, wp, lp);
}
}  // namespace

void mwSetProgramHooks(const MwProgramHooks* hooks) { g_hooks = hooks ? *hooks : MwProgramHooks{}; }

const MwProgramHooks& mwGetProgramHooks() { return g_hooks; }

LRESULT mwOpenCopyData(HWND frame, const COPYDATASTRUCT* cds)
{
    char line[kFlPathMax];
    // Data with another tag, or a line that does not fit kFlPathMax bytes with its terminator,
    // answers 0 and leaves the frame as it is.
    if (!mwReadCopyData(cds, line, sizeof line)) return 0;
    // A hand-over too long for an atom: opened like one sent through an atom.
    if (!mwTooManyDocs(clientOf(frame))) {
        // The quotes must go before the existence test, since they are not part of the file name.
        // The path is then posted rather than sent, so the starting program, waiting in
        // SendMessage, is not held up while the file opens.
        appStripQuotes(line);
        if (flExists(line)) mwPostOpenFile(frame, line);
    }
    // The frame comes forward and answers 1 even if there were too many documents or the file does
    // not exist.
    wndActivateApp(frame);
    return 1;
}

LRESULT CALLBACK mwWndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: return onCreate(frame);
    case WM_SIZE:
        if (g_hooks.layout) g_hooks.layout(frame);
        return 0;
    case WM_CLOSE: return onClose(frame);
    // Answering 0 vetoes the end of the session. The documents are closed here, but the frame
    // itself is not destroyed.
    case WM_QUERYENDSESSION: return closeAll(frame) ? 1 : 0;
    case WM_DESTROY:
        favClose();
        // Only the registered frame clears the entry; destroying another window with this
        // procedure leaves it alone.
        if (mwGetFrame() == frame) mwSetFrame(nullptr);
        PostQuitMessage(0);
        return 0;
    case WM_NOTIFY:
        if (g_hooks.notify) g_hooks.notify(frame, reinterpret_cast<NMHDR*>(lp));
        return 0;
    case WM_COMMAND: return onFrameCommand(frame, wp, lp);
    case WM_COPYDATA:
        return g_hooks.copyData ? g_hooks.copyData(frame, reinterpret_cast<const COPYDATASTRUCT*>(lp)) : 0;
    case WM_INITMENUPOPUP:
        // A nonzero high word marks the window's system menu, which is left to the default
        // processing.
        if (HIWORD(lp)) break;
        if (g_hooks.initMenu) g_hooks.initMenu(frame, reinterpret_cast<HMENU>(wp));
        // Whatever the program's menu state left enabled, a command that
        // would do nothing is greyed.
        mwGreySilent(frame, mwGetActiveWs(), reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_DROPFILES: mwOnDropFiles(frame, reinterpret_cast<HDROP>(wp)); return 0;
    case WM_DRAWCLIPBOARD: return onDrawClipboard(frame, wp, lp);
    case WM_CHANGECBCHAIN: return onChangeChain(frame, wp, lp);
    case WM_DRAWITEM:
        if (lp && g_hooks.drawItem && g_hooks.drawItem(frame, reinterpret_cast<const DRAWITEMSTRUCT*>(lp)))
            return TRUE;
        break;
    case WM_MEASUREITEM:
        if (lp && g_hooks.measureItem && g_hooks.measureItem(frame, reinterpret_cast<MEASUREITEMSTRUCT*>(lp)))
            return TRUE;
        break;
    case WM_MOUSEMOVE: mwSplitOnMouseMove(frame, mwPointOf(lp)); return 0;
    case WM_LBUTTONDOWN: mwSplitOnLButtonDown(frame, mwPointOf(lp)); return 0;
    // Unlike the left button, this goes on to the default processing after the tracking has ended.
    case WM_RBUTTONDOWN: mwSplitOnRButtonDown(frame); break;
    case WM_MOUSEWHEEL:
        // The wheel message carries screen coordinates. They are read as signed because a monitor
        // left of or above the primary one has negative ones: 0xFF9C is -100, not 65436.
        mwOnWheel(frame, static_cast<int16_t>(HIWORD(wp)), POINT{static_cast<int16_t>(LOWORD(lp)),
                                                                 static_cast<int16_t>(HIWORD(lp))});
        return 0;
    default:
        // A roll message carries its delta in the whole of wp, not in the high word, and the
        // pointer is asked from the system. The test for 0 keeps WM_NULL out of the comparison.
        if (msg != 0 && whlIsRollMsg(msg)) {
            POINT p;
            GetCursorPos(&p);
            mwOnWheel(frame, static_cast<int16_t>(wp), p);
            return 0;
        }
        break;
    }
    return defaultProc(frame, msg, wp, lp);
}

namespace {
bool isPageFile(const char* path) { return qzfFileKind(path, false) == kQzfKindForm; }
}  // namespace

void mwOpenDroppedFiles(HWND window, HDROP drop)
{
    if (!drop) return;
    // The drop may have landed on another window, but the open command goes to the registered
    // frame when there is one.
    HWND frame = mwGetFrame() ? mwGetFrame() : window;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        char path[kFlPathMax];
        if (DragQueryFileA(drop, i, path, sizeof path) == 0) continue;
        if (!isPageFile(path)) continue;
        GmHandle block = gmFromStr(path);
        // Sent, not posted, so each file's command has been handled before the next file is looked
        // at. Each command gets its own block.
        if (block) SendMessageA(frame, WM_COMMAND, kCmdOpenBlock, reinterpret_cast<LPARAM>(block));
    }
    DragFinish(drop);
    SetFocus(frame);
}

void mwOnDropFiles(HWND frame, HDROP drop)
{
    POINT p = {};
    DragQueryPoint(drop, &p);
    RECT docs;
    mwGetAreaRect(frame, kMwAreaDocs, &docs);
    // The drop point and the area are both in client coordinates. A refused drop must still
    // release its handle; an accepted one is released by mwOpenDroppedFiles.
    if (!PtInRect(&docs, p)) {
        DragFinish(drop);
        return;
    }
    mwOpenDroppedFiles(frame, drop);
}

void mwOnWheel(HWND frame, int delta, POINT screen)
{
    (void)frame;
    HWND view = mwGetActiveWs();
    if (!view || delta == 0) return;
    // A negative key state means the key is down. Each message zooms by one step, however large
    // its delta.
    if (GetKeyState(VK_CONTROL) < 0) {
        POINT p = screen;
        ScreenToClient(view, &p);
        wsZoomStep(view, delta > 0 ? 1 : -1, p);
        return;
    }
    RECT r;
    GetWindowRect(view, &r);
    if (!PtInRect(&r, screen)) return;
    // Only the sign of delta counts, not its size: with three scroll lines each message moves 3 *
    // 1440 / 4 = 1080, and a positive delta scrolls by -1080.
    const int32_t distance = whlGetScrollLines() * 1440 / 4;
    wsScrollV(view, delta < 0 ? distance : -distance);
    rulInvalidateAll(view);
}
