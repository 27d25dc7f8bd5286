// The frame window procedure shared by both programs: the design program's
// bodies here, the runtime's through its rmw* entries.
#include "designer/mwframe.h"
#include <shellapi.h>
#include <cstring>
#include "designer/app.h"
#include "foundation/appenv.h"
#include "designer/docframe.h"
#include "designer/fav.h"
#include "designer/mwarea.h"
#include "designer/mwcmd.h"
#include "foundation/mwfont.h"
#include "designer/mwhand.h"
#include "designer/mwmenudraw.h"
#include "foundation/mwrec.h"
#include "designer/mwsplit.h"
#include "designer/shellthin.h"
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "foundation/wnd.h"
#include "model/qzfhdr.h"
#include "runtime/rmwframe.h"
#include "runtime/rmwcmd.h"
#include "workspace/doc.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Routes the main window's messages to the running program: appIsRuntime picks the rmw* functions
// or the design ones. Creation makes the frame's record first, then the child windows, the
// favourites and the link into the clipboard viewer chain; closing takes this down only once the
// documents and the shutdown step have agreed. What no handler takes ends in defaultProc, whose
// choice of default procedure depends on the MDI client. Dropped files, and paths the design
// program receives through WM_COPYDATA, come back to the frame as WM_COMMAND 111 with a memory
// block holding the path.
const int kCmdOpenBlock = 111;

HWND clientOf(HWND frame) { return mwGetMDIClient(frame); }

// The runtime builds its own children; until its body makes the MDI client
// the shared one is made here.
bool runtimeCreate(HWND frame)
{
    if (!rmwOnCreate(frame)) return false;
    if (!wndGetData(frame))
        SetWindowLongPtrA(frame, kMwLongFont, reinterpret_cast<LONG_PTR>(mwCreateFont(frame, nullptr, 0)));
    if (mwGetMDIClient(frame)) return true;
    // A client that exists but was not recorded is adopted, so that the frame does not get a
    // second one.
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    if (!client) {
        CLIENTCREATESTRUCT ccs = {};
        ccs.idFirstChild = 2010;
        RECT r;
        GetClientRect(frame, &r);
        client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                 WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, r.right,
                                 r.bottom, frame, reinterpret_cast<HMENU>(3244),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), &ccs);
    }
    mwSetMDIClient(frame, client);
    return client != nullptr;
}

// Returning -1 makes CreateWindowEx destroy the window and return null, which is how a failed
// start reaches mwCreateFrame.
LRESULT onCreate(HWND frame)
{
    if (!mwCreateFrameInfo(frame)) return -1;
    // The program's one frame, however it was created.
    if (!mwGetFrame()) mwSetFrame(frame);
    const bool ok = appIsRuntime() ? runtimeCreate(frame) : mwOnCreateDesign(frame);
    if (!ok) return -1;
    // Each program keeps its own collection of favourite files.
    favOpen(frame, appIsRuntime() ? "~kzfavo.fav" : "~qzfavo.fav", kCmdOpenBlock,
            appIsRuntime() ? "~kzfavo.dat" : "~qzfavo.dat", "defaultfavo");
    // The chain is kept by its members: the window returned here must be remembered, because
    // onDrawClipboard and onChangeChain have to pass messages on to it.
    mwSetNextViewer(frame, SetClipboardViewer(frame));
    return 0;
}

// The shutdown step runs only after the documents have closed; a refusal at either point gives
// false and the program goes on. WM_QUERYENDSESSION uses the same path, where false vetoes the end
// of the session.
bool closeAll(HWND frame)
{
    if (appIsRuntime()) return rmwCloseAllDocs(frame, clientOf(frame)) && rmwShutdown(frame) != 0;
    if (!mwCloseAllDocs(frame)) return false;
    return mwShutdown(frame) != 0;
}

LRESULT onClose(HWND frame)
{
    if (!closeAll(frame)) return 0;
    // Read before mwFreeFrameInfo, since the chain still has to be repaired with it afterwards.
    // The frame leaves the chain while its window handle is still valid, so before DestroyWindow.
    HWND next = mwGetNextViewer(frame);
    mwFreeFrameInfo(frame);
    ChangeClipboardChain(frame, next);
    DestroyWindow(frame);
    return 0;
}

LRESULT onCommand(HWND frame, WPARAM wp, LPARAM lp)
{
    HWND client = clientOf(frame);
    HWND view = mwGetActiveWs();
    LRESULT rc = appIsRuntime() ? rmwCommand(frame, client, view, wp, lp) : mwCommand(frame, client, view, wp, lp);
    // A nonzero result means the command was not taken. DefFrameProc must then see it, because it
    // handles the choice of a document from the window list and the commands of a maximised
    // document's system menu.
    if (rc) return DefFrameProcA(frame, client, WM_COMMAND, wp, lp);
    return 0;
}

// wp is the window leaving the chain and lp the one after it. With the chain frame, B, C, the
// removal of B arrives as wp = B and lp = C, and C becomes the next viewer; any other removal is
// passed along.
LRESULT onChangeChain(HWND frame, WPARAM wp, LPARAM lp)
{
    HWND next = mwGetNextViewer(frame);
    if (reinterpret_cast<HWND>(wp) == next)
        mwSetNextViewer(frame, reinterpret_cast<HWND>(lp));
    else if (next)
        SendMessageA(next, WM_CHANGECBCHAIN, wp, lp);
    return 0;
}

LRESULT onDrawClipboard(HWND frame, WPARAM wp, LPARAM lp)
{
    if (HWND next = mwGetNextViewer(frame)) SendMessageA(next, WM_DRAWCLIPBOARD, wp, lp);
    return 0;
}

LRESULT onCopyData(HWND frame, const COPYDATASTRUCT* cds)
{
    if (appIsRuntime()) return rmwOnCopyData(frame, cds);
    char line[kFlPathMax];
    if (!mwReadCopyData(cds, line, sizeof line)) return 0;
    // A hand-over too long for an atom: opened like one sent through an atom.
    if (!mwTooManyDocs(clientOf(frame))) {
        // Quotes go first, as flExists would look for a file with the quotes in its name.
        // mwPostOpenFile copies the path into a block and posts it, so the local buffer may end
        // here and the sender is not kept waiting while the document opens.
        appStripQuotes(line);
        if (flExists(line)) mwPostOpenFile(frame, line);
    }
    wndActivateApp(frame);
    return 1;
}

LRESULT defaultProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND client = clientOf(frame);
    // DefFrameProc works with the MDI client, which does not exist yet for the first messages of
    // window creation; those go to DefWindowProc.
    if (client) return DefFrameProcA(frame, client, msg, wp, lp);
    if (msg == WM_SETFOCUS) {
        if (HWND doc = mwGetActiveDoc(frame)) SetFocus(doc);
        return 0;
    }
    return DefWindowProcA(frame, msg, wp, lp);
}
}  // namespace

LRESULT CALLBACK mwWndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: return onCreate(frame);
    // Ends here without the default processing, since DefFrameProc would stretch the MDI client
    // over the whole client area and undo the layout.
    case WM_SIZE:
        if (appIsRuntime())
            rmwLayout(frame);
        else
            mwLayout(frame);
        return 0;
    case WM_CLOSE: return onClose(frame);
    case WM_QUERYENDSESSION: return closeAll(frame) ? 1 : 0;
    case WM_DESTROY:
        favClose();
        if (mwGetFrame() == frame) mwSetFrame(nullptr);
        PostQuitMessage(0);
        return 0;
    case WM_NOTIFY:
        if (appIsRuntime()) rmwToolTip(frame, reinterpret_cast<NMHDR*>(lp));
        return 0;
    case WM_COMMAND: return onCommand(frame, wp, lp);
    case WM_COPYDATA: return onCopyData(frame, reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_INITMENUPOPUP:
        // A nonzero high word marks the window's system menu, which is left to the default
        // processing.
        if (HIWORD(lp)) break;
        if (appIsRuntime())
            rmwInitMenu(frame, reinterpret_cast<HMENU>(wp));
        else
            menuOnInitPopup(reinterpret_cast<HMENU>(wp));
        return 0;
    case WM_DROPFILES: mwOnDropFiles(frame, reinterpret_cast<HDROP>(wp)); return 0;
    case WM_DRAWCLIPBOARD: return onDrawClipboard(frame, wp, lp);
    case WM_CHANGECBCHAIN: return onChangeChain(frame, wp, lp);
    case WM_DRAWITEM:
        if (mwOnDrawItem(frame, reinterpret_cast<const DRAWITEMSTRUCT*>(lp))) return TRUE;
        break;
    case WM_MEASUREITEM:
        if (mwOnMeasureItem(frame, reinterpret_cast<MEASUREITEMSTRUCT*>(lp))) return TRUE;
        break;
    case WM_MOUSEMOVE: mwSplitOnMouseMove(frame, mwPointOf(lp)); return 0;
    case WM_LBUTTONDOWN: mwSplitOnLButtonDown(frame, mwPointOf(lp)); return 0;
    case WM_RBUTTONDOWN: mwSplitOnRButtonDown(frame); break;
    case WM_MOUSEWHEEL:
        // Wheel coordinates are screen positions and may be negative on a monitor left of or above
        // the primary one: 0xFF38 must be read as -200, not 65336.
        mwOnWheel(frame, static_cast<int16_t>(HIWORD(wp)), POINT{static_cast<int16_t>(LOWORD(lp)),
                                                                 static_cast<int16_t>(HIWORD(lp))});
        return 0;
    default:
        if (msg != 0 && whlIsRollMsg(msg)) {
            // The roll message gives no position that is used here, so the pointer is asked for;
            // the delta is the low word of wp, not the high word as in WM_MOUSEWHEEL.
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
    HWND frame = mwGetFrame() ? mwGetFrame() : window;
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        char path[kFlPathMax];
        if (DragQueryFileA(drop, i, path, sizeof path) == 0) continue;
        if (!isPageFile(path)) continue;
        GmHandle block = gmFromStr(path);
        // Sent, not posted, so the files are handled one after another in drop order. The receiver
        // of the command frees the block.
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
    if (!PtInRect(&docs, p)) {
        // Every way out with a drop handle must release it once: here for a drop outside the
        // document area, otherwise in mwOpenDroppedFiles.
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
    // With Ctrl held the wheel zooms one step about the pointer, wherever the pointer is; plain
    // scrolling needs it over the view.
    if (GetKeyState(VK_CONTROL) < 0) {
        POINT p = screen;
        ScreenToClient(view, &p);
        wsZoomStep(view, delta > 0 ? 1 : -1, p);
        return;
    }
    RECT r;
    GetWindowRect(view, &r);
    if (!PtInRect(&r, screen)) return;
    // Only the sign of delta counts, not its size. Each line is 360 page units, so a setting of 3
    // lines scrolls 1080; a negative delta moves down the page.
    const int32_t distance = whlGetScrollLines() * 1440 / 4;
    wsScrollV(view, delta < 0 ? distance : -distance);
    rulInvalidateAll(view);
}
