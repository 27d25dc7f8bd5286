// Small helpers the workspace sources share: the locked state of a view, its
// client area in page units, dialog items, and a command posted to the parent.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "foundation/map.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

// Internal to each source that includes it.
namespace {

// Runs f on the locked state; false without one.
template <class F>
bool withState(HWND view, F&& f)
{
    WsLock s(wsGetState(view));
    if (!s) return false;
    f(s.get());
    return true;
}

inline void clientPage(HWND view, PageRect* w)
{
    wsSelectMapping(view);
    wndGetClientPage(view, w);
}

inline void postToParent(HWND w, int id, LPARAM lp)
{
    if (HWND parent = GetParent(w)) PostMessageA(parent, WM_COMMAND, static_cast<WPARAM>(id), lp);
}

// A drawing callback that draws nothing.
inline void noPaint(HWND, HDC, GmHandle) {}

inline void check(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
inline bool isChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// The whole text of a dialog item; empty when the item is missing.
inline std::string itemText(HWND dlg, int id)
{
    HWND item = GetDlgItem(dlg, id);
    const int n = item ? GetWindowTextLengthA(item) : 0;
    std::string s(static_cast<size_t>(n) + 1, '\0');
    if (n > 0) GetWindowTextA(item, &s[0], n + 1);
    s.resize(strlen(s.c_str()));
    return s;
}

}  // namespace
