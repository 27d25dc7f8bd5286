// The design page view's base window procedure and its keyboard: every key
// becomes a command posted to the view itself.
#include "designer/wsproc.h"
#include "designer/sbar.h"
#include "workspace/docframe.h"
#include "designer/mwframe.h"
#include "editing/selcur.h"
#include "editing/selmode.h"
#include "formlogic/fldpropwnd.h"
#include "model/obj.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Sorts the window messages of a page view to their handlers. Apart from create and destroy, a
// message reaches a handler only once wsGetState has a state; until then DefWindowProcA takes it.
// Most keys, and a click in paste mode, are posted as WM_COMMAND, so they return through wsWndProc
// to wsCommand after the current message is done. Button messages outside paste mode go to
// selection mode, and only from mode 0.
const int16_t kZoomFitWindow = -100;
const LPARAM kDeleteFromKey = 0x10000000;

// GetKeyState sets the top bit while a key is down, which makes the SHORT negative.
bool held(int key) { return GetKeyState(key) < 0; }

const int16_t kModePaste = 6;

// The pointer's buttons reach the page view's procedure only while no tool
// has taken the view over: selection mode takes them then.
LRESULT toSelectionMode(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (wsGetMode(view) != 0) return 0;
    selSelectObj(view, wsGetSelObj(view));
    // Selecting may leave the view in some other mode, so the mode is read again; only then does
    // the same click go on to selModeProc.
    if (wsGetMode(view) != kSelMode) return 0;
    return selModeProc(view, msg, wp, lp);
}

void post(HWND view, int id, LPARAM lp = 0) { PostMessageA(view, WM_COMMAND, static_cast<WPARAM>(id), lp); }

// Arrow and Home/End keys: no modifier, Ctrl, Shift, Shift+Ctrl.
struct KeyRow {
    int key;
    int ids[4];
};
const KeyRow kKeys[] = {
    {VK_HOME, {431, 1220, 431, 1220}}, {VK_END, {432, 1221, 432, 1221}}, {VK_LEFT, {761, 772, 831, 773}},
    {VK_UP, {762, 776, 832, 777}},     {VK_RIGHT, {760, 771, 830, 774}}, {VK_DOWN, {763, 775, 833, 778}},
};
}  // namespace

void wsOnKeyDown(HWND view, int key)
{
    const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        const int turn = key == VK_PRIOR ? 617 : 618;
        // With Ctrl, or at the fit-window zoom code, the keys post 617 or 618 instead of
        // scrolling.
        if (ctrl || wsGetZoomCode(view) == kZoomFitWindow)
            post(view, turn);
        else
            PostMessageA(view, WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return;
    }
    // The flag travels in lParam through to wsCommand and marks this 205 as coming from the key.
    case VK_DELETE: post(view, 205, kDeleteFromKey); return;
    default: break;
    }
    for (const KeyRow& r : kKeys)
        if (r.key == key) {
            // Ctrl counts 1 and Shift 2, so Shift+Ctrl+Left takes ids[3], which is 773.
            post(view, r.ids[(ctrl ? 1 : 0) + (shift ? 2 : 0)]);
            return;
        }
}

void wsOnChar(HWND view, int ch)
{
    const int16_t mode = wsGetMode(view);
    switch (ch) {
    case '\t': post(view, held(VK_SHIFT) ? 408 : 409); return;
    case '\r': {
        if (mode != 2) return;
        const int16_t type = obGetType(wsGetSelObj(view));
        // Shift matters only for types 80 and 84; with any other type Enter posts 401 either way.
        post(view, (type == 80 || type == 84) && held(VK_SHIFT) ? 240 : 401);
        return;
    }
    case 27:
        if (mode != 2) post(view, 400);
        return;
    case ' ': mwFocusCommandLine(mwGetFrameOf(view)); return;
    default: return;
    }
}

LRESULT CALLBACK wsWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: wsOnCreate(view); return 0;
    case WM_DESTROY: wsOnDestroy(view); return 0;
    default: break;
    }
    if (!wsGetState(view)) return DefWindowProcA(view, msg, wp, lp);
    switch (msg) {
    case WM_CLOSE:
        fldPropClose();
        wsOnDestroy(view);
        // Returning 0 without DefWindowProcA matters, as its default for WM_CLOSE destroys the
        // window.
        return 0;
    case WM_SETFOCUS:
        wsOnFocus(view);
        wsSelectMapping(view);
        return DefWindowProcA(view, msg, wp, lp);
    case WM_PAINT: wsPaint(view); return 0;
    // The 1 tells Windows that the background is done, so BeginPaint leaves it alone.
    case WM_ERASEBKGND: wsEraseBkgnd(view, reinterpret_cast<HDC>(wp)); return 1;
    case WM_KEYDOWN: wsOnKeyDown(view, static_cast<int>(wp)); return 0;
    case WM_CHAR: wsOnChar(view, static_cast<int>(wp)); return 0;
    case WM_COMMAND:
        // The page list's own notices carry their code in the high word.
        if (LOWORD(wp) == kWsPageListId && lp) {
            wsPageDropDownNotify(view, HIWORD(wp), reinterpret_cast<HWND>(lp));
            return 0;
        }
        return wsCommand(view, LOWORD(wp), lp);
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(view, msg, LOWORD(wp), lp); return 0;
    case WM_INITMENUPOPUP: wsOnInitMenu(view, reinterpret_cast<HMENU>(wp)); return 0;
    case WM_MOUSEMOVE:
        if (GetFocus() == view) rulSetPositions(view, lp);
        // The status window reads out where the pointer is on the active page.
        if (view == mwGetActiveWs()) {
            // The mapping is selected before sbarShowPos gets the client position.
            wsSelectMapping(view);
            sbarShowPos(lp);
        }
        return DefWindowProcA(view, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != view) SetFocus(view);
        if (wsGetMode(view) == kModePaste) {
            // A double click arrives as a button-down first, so posting on that message alone
            // pastes once. The click position goes along in lParam.
            if (msg == WM_LBUTTONDOWN) post(view, 204, lp);
            return 0;
        }
        return toSelectionMode(view, msg, wp, lp);
    case WM_RBUTTONUP: return toSelectionMode(view, msg, wp, lp);
    case WM_MOUSEWHEEL: return wsOnMouseWheel(view, wp, lp) ? 0 : DefWindowProcA(view, msg, wp, lp);
    case WM_DROPFILES: wsOnDropFiles(view, reinterpret_cast<HDROP>(wp)); return 0;
    case kWsMsgEndMode:
    case kWsMsgCommit:
    case kWsMsgModeEntered: return 0;
    default: return DefWindowProcA(view, msg, wp, lp);
    }
}
