// Walking a window's descendants.
#include "foundation/wndchild.h"
#include <cstring>
#include <vector>

namespace {
// Gathers a window's descendants into a list before posting to them or destroying them, so that
// neither loop runs inside the enumeration.
BOOL CALLBACK collect(HWND w, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

std::vector<HWND> descendants(HWND w)
{
    std::vector<HWND> all;
    // A null parent would make EnumChildWindows list top-level windows, so null or a dead handle
    // gives an empty list.
    if (w && IsWindow(w)) EnumChildWindows(w, collect, reinterpret_cast<LPARAM>(&all));
    return all;
}

bool isButtonList(HWND w)
{
    char name[16];
    return GetClassNameA(w, name, sizeof name) && strcmp(name, "qz_btnlist") == 0;
}
}  // namespace

void wndPostToChildren(HWND w)
{
    for (HWND c : descendants(w))
        if (!isButtonList(c)) PostMessageA(c, 1028, 0, 0);
}

void wndDestroyChildren(HWND w)
{
    // Collected first: destroying a window also destroys its own children.
    for (HWND c : descendants(w))
        if (IsWindow(c) && !isButtonList(c)) DestroyWindow(c);
}
