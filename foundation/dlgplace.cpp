// Placing dialogs over their owners (foundation/dlgplace.h) through a
// computer-based-training hook of the thread, which notes where each dialog
// is made and sees it first come forward, and a hook on the replies to
// messages, which sees each dialog's set-up end.
#include "foundation/dlgplace.h"
#include <cstdlib>
#include "foundation/wnd.h"

namespace {
// The dialog's place when it was made (x in the low word, y in the high),
// then "done" once it has been placed or left alone.
const char kMadeAtProp[] = "qz_dlgmadeat";
const char kDoneProp[] = "qz_dlgplaced";
const int kCornerSlack = 24;   // pixels from the work area's corner
HHOOK g_cbt = nullptr;
HHOOK g_ret = nullptr;

bool isDialogClass(LPCSTR cls)
{
    if (!cls) return false;
    if (IS_INTRESOURCE(cls)) return LOWORD(reinterpret_cast<ULONG_PTR>(cls)) == 32770;
    return lstrcmpiA(cls, "#32770") == 0;
}

bool isDialog(HWND w)
{
    char cls[16] = "";
    return GetClassNameA(w, cls, sizeof cls) > 0 && lstrcmpiA(cls, "#32770") == 0;
}

// The owner's top window when it is shown and not minimised.
HWND ownerTop(HWND owner)
{
    if (!owner) return nullptr;
    HWND top = GetAncestor(owner, GA_ROOT);
    if (!top || !IsWindowVisible(top) || IsIconic(top)) return nullptr;
    return top;
}

void centreOverOwner(HWND w, HWND top)
{
    RECT r, owner, work;
    GetWindowRect(w, &r);
    GetWindowRect(top, &owner);
    wndGetWorkArea(&work);
    const POINT at = dlgCentredOver(owner, SIZE{r.right - r.left, r.bottom - r.top}, work);
    SetWindowPos(w, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LPARAM packed(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// A dialog being made: where the system put it is noted.
void onCreate(HWND w, const CBT_CREATEWNDA* c)
{
    const CREATESTRUCTA* cs = c->lpcs;
    if (!cs || (cs->style & WS_CHILD) || !isDialogClass(cs->lpszClass)) return;
    SetPropA(w, kMadeAtProp, reinterpret_cast<HANDLE>(packed(cs->x, cs->y)));
    SetPropA(w, kDoneProp, reinterpret_cast<HANDLE>(1));   // 1: made, not yet placed
}

// Whether the dialog's procedure lives in the common dialogs' library: those
// place themselves by the system's rule, never by this program's.
bool isCommonDialog(HWND w)
{
    const void* proc = reinterpret_cast<const void*>(GetWindowLongPtrA(w, DWLP_DLGPROC));
    HMODULE common = GetModuleHandleA("comdlg32.dll");
    HMODULE owner = nullptr;
    if (!proc || !common) return false;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(proc), &owner))
        return false;
    return owner == common;
}

// Once the dialog has set itself up: one still where it was made, and any
// common dialog, goes over its owner; one that placed itself stays.
void afterInit(HWND w)
{
    if (GetPropA(w, kDoneProp) != reinterpret_cast<HANDLE>(1)) return;
    SetPropA(w, kDoneProp, reinterpret_cast<HANDLE>(2));
    HWND top = ownerTop(GetWindow(w, GW_OWNER));
    if (!top) return;
    RECT r;
    GetWindowRect(w, &r);
    const LPARAM madeAt = reinterpret_cast<LPARAM>(GetPropA(w, kMadeAtProp));
    if (packed(r.left, r.top) == madeAt || isCommonDialog(w)) centreOverOwner(w, top);
}

// First activation: a dialog the system moved to its own place (a message
// box sized to its text) goes over its owner; so does a common dialog, which
// takes its final size only after it has set itself up (the file dialogs
// grow around their list).
void onActivate(HWND w)
{
    if (!isDialog(w) || GetPropA(w, kDoneProp) == reinterpret_cast<HANDLE>(3)) return;
    SetPropA(w, kDoneProp, reinterpret_cast<HANDLE>(3));
    HWND top = ownerTop(GetWindow(w, GW_OWNER));
    if (!top) return;
    RECT r, work;
    GetWindowRect(w, &r);
    wndGetWorkArea(&work);
    if (dlgAtSystemPlace(r, work) || isCommonDialog(w)) centreOverOwner(w, top);
}

LRESULT CALLBACK cbtProc(int code, WPARAM wp, LPARAM lp)
{
    HWND w = reinterpret_cast<HWND>(wp);
    if (code == HCBT_CREATEWND) onCreate(w, reinterpret_cast<CBT_CREATEWNDA*>(lp));
    else if (code == HCBT_ACTIVATE) onActivate(w);
    else if (code == HCBT_DESTROYWND) {
        RemovePropA(w, kMadeAtProp);
        RemovePropA(w, kDoneProp);
    }
    return CallNextHookEx(g_cbt, code, wp, lp);
}

LRESULT CALLBACK returnProc(int code, WPARAM wp, LPARAM lp)
{
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && m && m->message == WM_INITDIALOG) afterInit(m->hwnd);
    return CallNextHookEx(g_ret, code, wp, lp);
}
}  // namespace

POINT dlgCentredOver(const RECT& owner, SIZE size, const RECT& work)
{
    RECT r = {0, 0, size.cx, size.cy};
    OffsetRect(&r, (owner.left + owner.right - size.cx) / 2, (owner.top + owner.bottom - size.cy) / 2);
    if (r.right > work.right) OffsetRect(&r, work.right - r.right, 0);
    if (r.bottom > work.bottom) OffsetRect(&r, 0, work.bottom - r.bottom);
    if (r.left < work.left) OffsetRect(&r, work.left - r.left, 0);
    if (r.top < work.top) OffsetRect(&r, 0, work.top - r.top);
    return POINT{r.left, r.top};
}

bool dlgAtSystemPlace(const RECT& r, const RECT& work)
{
    const int dx = (r.left + r.right) - (work.left + work.right);
    const int dy = (r.top + r.bottom) - (work.top + work.bottom);
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return true;
    return r.left - work.left < kCornerSlack && r.top - work.top < kCornerSlack && r.left >= work.left - kCornerSlack &&
           r.top >= work.top - kCornerSlack;
}

bool dlgPlaceOverOwners(bool on)
{
    const DWORD thread = GetCurrentThreadId();
    if (on) {
        if (!g_cbt) g_cbt = SetWindowsHookExA(WH_CBT, cbtProc, nullptr, thread);
        if (!g_ret) g_ret = SetWindowsHookExA(WH_CALLWNDPROCRET, returnProc, nullptr, thread);
        return g_cbt && g_ret;
    }
    if (g_cbt) UnhookWindowsHookEx(g_cbt);
    if (g_ret) UnhookWindowsHookEx(g_ret);
    g_cbt = g_ret = nullptr;
    return true;
}
