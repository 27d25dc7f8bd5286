// The mouse held down on a button: the pressed look follows the pointer,
// a repeating button acts on every tick of its timer, and the action runs
// once more when the button is released on it.
#include <windowsx.h>
#include "fillin/ibbutton.h"
#include "formlogic/btnobj.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
PagePoint pageOf(HWND w, LPARAM client)
{
    PagePoint p = {0, 0};
    dcPushMapping();
    wsSelectMapping(w);
    dcDevToPagePt(client, &p);
    dcPopMapping();
    return p;
}

// The primary button as the hand holds it, swapped buttons included.
bool buttonHeld()
{
    const int key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

LPARAM cursorIn(HWND w)
{
    POINT c = {0, 0};
    GetCursorPos(&c);
    ScreenToClient(w, &c);
    return MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
}

bool isInput(UINT msg)
{
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_KEYFIRST && msg <= WM_KEYLAST);
}

// The press of one button: its rectangle and whether it looks pressed.
class Press {
public:
    Press(HWND w, GmHandle button) : w_(w), button_(button) { obGetRect(button, &rect_); }
    bool contains(LPARAM client) const
    {
        const PagePoint p = pageOf(w_, client);
        return p.x >= rect_.left && p.x <= rect_.right && p.y >= rect_.top && p.y <= rect_.bottom;
    }
    void look(bool pressed)
    {
        if (pressed == shown_ || !IsWindow(w_)) return;
        ibInvertObjectRect(w_, button_);
        shown_ = pressed;
    }
    bool shown() const { return shown_; }
    // Paints with the normal look underneath, then shows the press again.
    void paint(const MSG& m)
    {
        const bool was = shown_;
        look(false);
        DispatchMessageA(&m);
        look(was);
    }

private:
    HWND w_;
    GmHandle button_;
    PageRect rect_ = {0, 0, 0, 0};
    bool shown_ = false;
};
}  // namespace

int ibTrackButton(HWND w, GmHandle button, int16_t box)
{
    if (!w || !IsWindow(w) || !button || obGetType(button) != kObtButton) return 1;
    const bool repeats = btnCanRepeat(button);
    if (repeats) SetTimer(w, kIbRepeatTimer, kIbRepeatPeriod, nullptr);
    SetCapture(w);
    Press press(w, button);
    bool inside = true, released = false;
    press.look(true);
    // The press ends with the button's release, or as a release elsewhere
    // when the capture goes (another window took it, the system cancelled
    // the mode) or the window is gone. The queued messages come first: a
    // release already on its way counts where it happened.
    while (IsWindow(w) && GetCapture() == w) {
        MSG m;
        if (!PeekMessageA(&m, w, 0, 0, PM_REMOVE)) {
            if (!buttonHeld()) {
                // Released without a message reaching us: where the pointer is now.
                inside = press.contains(cursorIn(w));
                released = true;
                break;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        if (m.message == WM_LBUTTONUP) {
            inside = press.contains(m.lParam);
            released = true;
            break;
        }
        if (m.message == WM_MOUSEMOVE) {
            inside = press.contains(m.lParam);
            press.look(inside);
        } else if (m.message == WM_TIMER && m.wParam == kIbRepeatTimer && repeats) {
            if (!inside) continue;
            press.look(false);
            ibRunButton(w, button, box);
            if (!IsWindow(w) || !ibIsPageObject(w, button)) break;   // the action took the button away
            UpdateWindow(w);
            press.look(true);
        } else if (m.message == WM_PAINT) {
            press.paint(m);
        } else if (!isInput(m.message)) {
            DispatchMessageA(&m);
        }
        // Keys and other mouse input meanwhile are dropped.
    }
    press.look(false);
    if (IsWindow(w) && GetCapture() == w) ReleaseCapture();
    if (repeats && IsWindow(w)) KillTimer(w, kIbRepeatTimer);
    if (released && inside && IsWindow(w) && ibIsPageObject(w, button)) ibRunButton(w, button, box);
    return 1;
}
