// Windows by class and title, and bringing the program to the front.
#include "foundation/wnd.h"

namespace {
// Matches windows by class and, if given, title, without regard to case, and brings a frame to the
// front with its last active popup. The child search hands its criteria to the enumeration
// callback through one shared slot, so two searches must not overlap.
struct ChildSearch {
    const char* className;
    const char* title;
    HWND found;
};
// The result slot of the child search, reset at each call.
ChildSearch g_search = {};

BOOL CALLBACK matchChild(HWND w, LPARAM)
{
    if (!wndIsClass(w, g_search.className, g_search.title)) return TRUE;
    g_search.found = w;
    return FALSE;
}
}  // namespace

bool wndIsClass(HWND w, const char* className, const char* title)
{
    if (!w || !IsWindow(w) || !className) return false;
    char cls[32];
    if (!GetClassNameA(w, cls, sizeof cls)) return false;
    if (lstrcmpiA(cls, className) != 0) return false;
    if (!title) return true;
    char text[128];
    text[0] = 0;
    GetWindowTextA(w, text, sizeof text);
    return lstrcmpiA(text, title) == 0;
}

HWND wndFindChild(HWND parent, const char* className, const char* title)
{
    g_search = {className, title, nullptr};
    EnumChildWindows(parent, matchChild, 0);
    return g_search.found;
}

HWND wndFindEditChild(HWND w)
{
    // Looks at direct children only, whereas wndFindChild also reaches deeper descendants.
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (wndIsClass(c, "edit", nullptr)) return c;
    return nullptr;
}

HWND wndActivateApp(HWND frame)
{
    // Without an active popup this is the frame itself, which the test below keeps from being
    // raised twice.
    HWND popup = GetLastActivePopup(frame);
    BringWindowToTop(frame);
    if (IsIconic(frame)) ShowWindow(frame, SW_RESTORE);
    if (popup && popup != frame) BringWindowToTop(popup);
    SetForegroundWindow(popup);
    return popup;
}
