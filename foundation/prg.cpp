// Progress window.
#include "foundation/prg.h"
#include <commctrl.h>
#include <string>
#include <vector>

namespace {
const int kBar = 100;
// The dialog's user word: 1 while Cancel is offered, 2 once it was pressed.
const LONG_PTR kOffersCancel = 1;
const LONG_PTR kCancelPressed = 2;
// The height the window grows by when it shows Cancel, in dialog units.
const int kCancelRowHeight = 20;

DWORD systemClock() { return GetTickCount(); }
PrgClockFn g_clock = systemClock;

// One open progress: what the window is made with once the work has run
// long enough, the window when made, and its pace (when it last took a
// position and last looked at its messages, and whether Cancel was seen
// pressed then), so that the calls between cost no window call at all.
struct Slot {
    bool open = false;
    // Set once the window was made or tried: a window closed by its own
    // commands is not made again.
    bool made = false;
    bool placed = false;
    bool withCancel = false;
    bool cancelled = false;
    uint16_t generation = 0;
    HWND owner = nullptr;
    HWND window = nullptr;
    std::string caption;
    int32_t low = 0, high = 0, pos = 0;
    DWORD opened = 0, shown = 0, pumped = 0;
};
std::vector<Slot> g_slots;

// A handle is the slot's index + 1 in its low word and the slot's
// generation (never 0) in its high word, so a closed handle matches no slot.
PrgWindow handleOf(size_t index)
{
    const uintptr_t value = (static_cast<uintptr_t>(g_slots[index].generation) << 16) | (index + 1);
    return reinterpret_cast<PrgWindow>(value);
}

// The open slot a handle names, or -1.
int slotOf(PrgWindow progress)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(progress);
    const size_t index = (value & 0xFFFF) - 1;
    if (!progress || (value & 0xFFFF) == 0 || index >= g_slots.size()) return -1;
    const Slot& s = g_slots[index];
    return s.open && s.generation == (value >> 16) ? static_cast<int>(index) : -1;
}

void forget(HWND window)
{
    for (Slot& s : g_slots)
        if (s.window == window) s.window = nullptr;
}

struct PrgInit {
    const char* caption;
    int32_t low, high;
    bool withCancel;
};

void showCancel(HWND dlg)
{
    RECT grow = {0, 0, 0, kCancelRowHeight};
    MapDialogRect(dlg, &grow);
    RECT frame;
    GetWindowRect(dlg, &frame);
    SetWindowPos(dlg, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top + grow.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(GetDlgItem(dlg, IDCANCEL), SW_SHOWNA);
    SetWindowLongPtrA(dlg, DWLP_USER, kOffersCancel);
}

INT_PTR CALLBACK prgDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const PrgInit* init = reinterpret_cast<const PrgInit*>(lp);
        SendDlgItemMessageA(dlg, kBar, PBM_SETRANGE, 0,
                            MAKELPARAM(static_cast<WORD>(init->low), static_cast<WORD>(init->high)));
        if (init->caption && *init->caption) SetWindowTextA(dlg, init->caption);
        if (init->withCancel) showCancel(dlg);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            // A loop that offers Cancel closes the window itself once it has stopped.
            if (GetWindowLongPtrA(dlg, DWLP_USER) != 0) {
                SetWindowLongPtrA(dlg, DWLP_USER, kCancelPressed);
                EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
            } else {
                DestroyWindow(dlg);
            }
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY: forget(dlg); return FALSE;
    default: return FALSE;
    }
}

// Makes the slot's window, at the last position given. Creating runs
// messages (and hooks) that may open or close progress windows, so the slot
// is looked up again by its handle afterwards.
void makeWindow(PrgWindow progress, DWORD now)
{
    int i = slotOf(progress);
    g_slots[static_cast<size_t>(i)].made = true;
    const Slot init = g_slots[static_cast<size_t>(i)];
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    PrgInit with = {init.caption.empty() ? nullptr : init.caption.c_str(), init.low, init.high, init.withCancel};
    HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), "progress", init.owner, prgDlgProc,
                                     reinterpret_cast<LPARAM>(&with));
    i = slotOf(progress);
    if (i < 0) {
        if (window) DestroyWindow(window);
        return;
    }
    Slot& s = g_slots[static_cast<size_t>(i)];
    s.window = window;
    s.shown = s.pumped = now;
    if (window && s.placed) SendDlgItemMessageA(window, kBar, PBM_SETPOS, static_cast<WPARAM>(s.pos), 0);
}

// Makes the window when the work has run long enough and it was not made
// yet; answers whether it was made (or tried) just now.
bool makeWhenDue(PrgWindow progress, DWORD now)
{
    const Slot& s = g_slots[static_cast<size_t>(slotOf(progress))];
    if (s.made || now - s.opened < kPrgDelay) return false;
    makeWindow(progress, now);
    return true;
}
}  // namespace

PrgWindow prgOpen(HWND owner, const char* caption, int32_t low, int32_t high, bool withCancel)
{
    size_t i = 0;
    while (i < g_slots.size() && g_slots[i].open) ++i;
    if (i >= 0xFFFF) return nullptr;
    if (i == g_slots.size()) g_slots.emplace_back();
    Slot& s = g_slots[i];
    uint16_t generation = static_cast<uint16_t>(s.generation + 1);
    if (generation == 0) generation = 1;
    s = Slot{};
    s.open = true;
    s.generation = generation;
    s.owner = owner;
    if (caption) s.caption = caption;
    s.low = low;
    s.high = high;
    s.withCancel = withCancel;
    s.opened = g_clock();
    return handleOf(i);
}

PrgClockFn prgSetClock(PrgClockFn fn)
{
    PrgClockFn old = g_clock;
    g_clock = fn ? fn : systemClock;
    return old;
}

void prgSetPos(PrgWindow progress, int32_t position)
{
    int i = slotOf(progress);
    if (i < 0) return;
    g_slots[static_cast<size_t>(i)].pos = position;
    g_slots[static_cast<size_t>(i)].placed = true;
    const DWORD now = g_clock();
    // A window made now already shows this position.
    if (makeWhenDue(progress, now) || (i = slotOf(progress)) < 0) return;
    Slot& s = g_slots[static_cast<size_t>(i)];
    if (!s.window || now - s.shown < kPrgInterval) return;
    s.shown = now;
    SendDlgItemMessageA(s.window, kBar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

bool prgCancelled(PrgWindow progress)
{
    int i = slotOf(progress);
    if (i < 0) return false;
    const DWORD now = g_clock();
    // A window made now looks at its messages at once: the clicks that came
    // with its showing are seen.
    if (!makeWhenDue(progress, now)) {
        const Slot& s = g_slots[static_cast<size_t>(i)];
        if (!s.window) return false;
        if (now - s.pumped < kPrgInterval) return s.cancelled;
    }
    if ((i = slotOf(progress)) < 0) return false;
    g_slots[static_cast<size_t>(i)].pumped = now;
    const HWND window = g_slots[static_cast<size_t>(i)].window;
    if (!IsWindow(window)) return false;
    MSG m;
    while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(window, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    const bool cancelled = IsWindow(window) && GetWindowLongPtrA(window, DWLP_USER) == kCancelPressed;
    // The window may have gone, or the progress been closed, while its messages ran.
    if ((i = slotOf(progress)) >= 0) g_slots[static_cast<size_t>(i)].cancelled = cancelled;
    return cancelled;
}

void prgClose(PrgWindow progress)
{
    const int i = slotOf(progress);
    if (i < 0) return;
    Slot& s = g_slots[static_cast<size_t>(i)];
    const HWND window = s.window;
    const uint16_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    if (IsWindow(window)) DestroyWindow(window);
}

HWND prgWindowOf(PrgWindow progress)
{
    const int i = slotOf(progress);
    return i < 0 ? nullptr : g_slots[static_cast<size_t>(i)].window;
}
