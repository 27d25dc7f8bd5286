// Check boxes and radio buttons taking input.
#include "fillin/ibcheck.h"
#include <cstdio>
#include <cstring>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibgroup.h"
#include "fillin/ibrecalc.h"
#include "fillin/valnum.h"
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "foundation/map.h"
#include "foundation/valtext.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Carries presses on check boxes and radio buttons through to a changed form. The tracking
// functions hold the mouse and post a command; ibToggleCheckBox and ibSelectRadio make the change.
// Both alter the state in the locked box list and redraw on a page DC at once, then unlock the
// list before commands or recalculation run. Since those steps may end the window, it is tested
// again before later work. The state lives in the box, so drawing reads it there and not from the
// object.
const int16_t kStateType = 101;

// The size is tested before the lock, so the first byte exists when it is read. A block that
// starts with a zero byte counts as no text.
bool hasText(GmHandle h)
{
    if (!h || gmSize(h) == 0) return false;
    GmLock<char> t(h);
    return t && t.get()[0] != 0;
}

GmHandle copyTextBlock(GmHandle h)
{
    if (!hasText(h)) return nullptr;
    GmLock<char> t(h);
    // The search for the end is bounded by the block size, so a block without a terminator is not
    // read past its end; the copy gets one of its own.
    const size_t n = strnlen(t.get(), gmSize(h));
    GmHandle out = gmReAlloc(nullptr, static_cast<int32_t>(n + 1));
    if (!out) return nullptr;
    GmLock<char> o(out);
    memcpy(o.get(), t.get(), n);
    o.get()[n] = 0;
    return out;
}

// A page DC in page units; released with the scope.
class PageDc {
public:
    // A null window gives a null DC, on which the drawing functions here return without drawing.
    explicit PageDc(HWND w) : w_(w), dc_(w ? dcGetPage(w) : nullptr) {}
    ~PageDc()
    {
        if (dc_) ReleaseDC(w_, dc_);
    }
    // A copy would release the same DC a second time.
    PageDc(const PageDc&) = delete;
    PageDc& operator=(const PageDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND w_;
    HDC dc_;
};

int16_t stepInGroup(const InputBoxRec* boxes, int16_t count, int16_t group, int16_t n, int step)
{
    if (!boxes || group < 0 || group >= count) return -1;
    int16_t m[512];
    const int16_t k = ibGroupMembers(&boxes[group], m, 512);
    // The reported member count can exceed the array, so the walk stays within the 512 entries
    // that were filled.
    const int16_t held = k < 512 ? k : 512;
    for (int16_t i = 0; i < held; ++i) {
        if (m[i] != n) continue;
        // Members that are group boxes are passed over.
        for (int16_t s = 1; s <= held; ++s) {
            // The remainder is made positive for backward steps: with 3 members, position 0 and
            // step -1 give (-1 + 3) % 3 = 2. At s == held the walk is back at the start, so a lone
            // control gets itself as its neighbour.
            const int16_t j = static_cast<int16_t>(((i + step * s) % held + held) % held);
            const int16_t at = m[j];
            if (at >= 0 && at < count && boxes[at].kind != kObtGroupBox) return at;
        }
        return -1;
    }
    return -1;
}

void releaseMouse(HWND w)
{
    // Capture that has meanwhile gone to another window is left with it.
    if (IsWindow(w) && GetCapture() == w) ReleaseCapture();
}

bool checkButtonHeld()
{
    // GetAsyncKeyState reports the physical buttons, so with swapped buttons the logical left one
    // is the right key.
    const int key = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Holds the mouse until the left button goes up (or the capture is taken
// away), then posts the command with the box.
int track(HWND w, int16_t n, int command)
{
    if (!w || !IsWindow(w)) return 1;
    if (fisIsDisplayOnly(w)) return 1;
    SetCapture(w);
    while (IsWindow(w) && GetCapture() == w) {
        MSG m;
        // Mouse messages for the window are consumed here, so moves during the hold do not reach
        // its window procedure.
        if (PeekMessageA(&m, w, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        // Ends the hold when the button is already up but no button-up message arrived for this
        // window.
        if (!checkButtonHeld()) break;
        // Sleeps until mouse input comes, for 100 ms at most, so the button state is looked at
        // again even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_MOUSE);
    }
    releaseMouse(w);
    // Posting lets this function return before the toggle or selection starts.
    if (IsWindow(w)) PostMessageA(w, WM_COMMAND, static_cast<WPARAM>(command), static_cast<LPARAM>(n));
    return 1;
}
}  // namespace

bool ibToggleState(InputBoxRec* box) { return box && ibSetState(box, ibGetState(box) ? 0 : 1); }

int ibStateText(GmHandle block, char* buffer)
{
    if (!buffer) return 0;
    buffer[0] = 0;
    if (!block) return 0;
    // The longest 16-bit text, "-32768", takes 7 bytes with its terminator and fits the 8.
    return snprintf(buffer, 8, "%d", valGetShort(block));
}

int ibStateTextLength(GmHandle block)
{
    char text[8];
    return ibStateText(block, text);
}

bool ibIsStateType(const InputBoxRec* box) { return box && box->dataType == kStateType; }

void ibDrawCheckBox(HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || !box->object || ibIsHidden(box)) return;
    const bool on = ibGetState(box) != 0;
    GmLock<ObjRec> r(box->object);
    if (!r) return;
    ckbDraw(dc, r.get());
    // The mark's square drawn again holds the box's state, whatever the
    // object's own.
    ckbDrawBox(dc, r.get(), nullptr, on);
}

void ibDrawRadio(HDC dc, const InputBoxRec* box)
{
    if (!dc || !box || !box->object || ibIsHidden(box)) return;
    const bool on = ibGetState(box) != 0;
    GmLock<ObjRec> r(box->object);
    if (!r) return;
    radDraw(dc, r.get());
    radDrawCircle(dc, r.get(), nullptr, on);
}

void ibDrawControlFocus(HDC dc, const InputBoxRec* box, const PageRect* clip)
{
    if (!dc || !box || !box->object) return;
    PageRect r = {0, 0, 0, 0};
    if (ctlHasLabel(box->object)) {
        ctlGetLabelRect(box->object, &r);
    } else {
        ctlGetMarkRect(box->object, &r);
        ibOutsetRect(&r);
    }
    // Edges that merely touch count as meeting here, since the comparisons include equality.
    if (clip && !(r.left <= clip->right && clip->left <= r.right && r.top <= clip->bottom && clip->top <= r.bottom))
        return;
    ibDrawFocusFrame(dc, &r);
}

bool ibRunCheckCommands(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return true;
    const bool on = ibGetState(b) != 0;
    GmHandle text = nullptr;
    if (hasText(b->entryCommands) || hasText(b->exitCommands))
        text = copyTextBlock(on ? b->entryCommands : b->exitCommands);
    GmHandle object = b->object;
    ibUnlockList(w);
    if (!text && object) {
        // The property gives a pair of command texts; the part for the present state is taken out
        // before the pair is freed.
        GmHandle pair = ctlGetCommands(object);
        text = on ? cmdPairChecked(pair) : cmdPairUnchecked(pair);
        gmFree(pair);
        if (!hasText(text)) {
            gmFree(text);
            text = nullptr;
        }
    }
    if (!text) return true;
    // The text is handed over with the call and not freed here, which is why the box's own
    // commands were copied above.
    return fisHooks().rcmdRunScript(w, n, text) == 1;
}

int ibToggleCheckBox(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return 0;
    if (b->kind != kObtCheckbox) {
        ibUnlockList(w);
        return 0;
    }
    ibToggleState(b);
    {
        // The inner scope gives the DC back before the list is unlocked and the commands run.
        PageDc dc(w);
        ibDrawCheckBox(dc.get(), b);
    }
    ibUnlockList(w);
    // The answer is not used: the page is recalculated and marked modified whatever the commands
    // returned, as long as the window still exists.
    ibRunCheckCommands(w, n);
    if (!IsWindow(w)) return 1;
    ibRecalcAll(w);
    wsSetModified(w);
    return 1;
}

int ibSelectRadio(HWND w, int16_t n)
{
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return 0;
    if (n < 0 || n >= count || b[n].kind != kObtRadioButton) {
        ibUnlockList(w);
        return 0;
    }
    bool changed = false;
    {
        PageDc dc(w);
        InputBoxRec& r = b[n];
        const int16_t g = r.group;
        // Called without an array, ibGroupMembers just counts.
        const int16_t members = g >= 0 && g < count ? ibGroupMembers(&b[g], nullptr, 0) : 0;
        // A radio button without a group or alone in it is set on and counts as changed even if it
        // was on already.
        if (members <= 1) {
            ibSetState(&r, 1);
            ibDrawRadio(dc.get(), &r);
            changed = true;
        } else if (!ibGetState(&r)) {
            int16_t m[512];
            const int16_t k = ibGroupMembers(&b[g], m, 512);
            for (int16_t i = 0; i < k && i < 512; ++i) {
                const int16_t at = m[i];
                // Check boxes and other kinds in the same group keep their state; just the radio
                // buttons that are on get cleared and redrawn.
                if (at == n || at < 0 || at >= count || b[at].kind != kObtRadioButton || !ibGetState(&b[at])) continue;
                ibToggleState(&b[at]);
                ibDrawRadio(dc.get(), &b[at]);
            }
            ibToggleState(&r);
            ibDrawRadio(dc.get(), &r);
            changed = true;
        }
    }
    ibUnlockList(w);
    if (!changed) return 0;
    ibRecalcAll(w);
    if (IsWindow(w)) wsSetModified(w);
    return 1;
}

int16_t ibNextInGroup(const InputBoxRec* boxes, int16_t count, int16_t group, int16_t n)
{
    return stepInGroup(boxes, count, group, n, 1);
}

int16_t ibPrevInGroup(const InputBoxRec* boxes, int16_t count, int16_t group, int16_t n)
{
    return stepInGroup(boxes, count, group, n, -1);
}

int ibTrackCheckBox(HWND w, int16_t n) { return track(w, n, kIbCmdToggleCheck); }
int ibTrackRadio(HWND w, int16_t n) { return track(w, n, kIbCmdSelectRadio); }
