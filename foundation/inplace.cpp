// In-place combo boxes and the in-place command edit.
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/dw.h"
#include "foundation/wnd.h"

namespace {
// Creates combo boxes and a one-line edit directly over a rectangle of a parent window, and closes
// them again. cbInplaceDropDown builds on cbCreateInplace, and cbInplaceNotify takes the parent's
// combo notices, answers the choice and closes the combo. The edit is subclassed with inEditProc,
// which turns Enter and Escape into commands for the parent. Its handle, former window procedure
// and command live in one shared record, so one such edit exists at a time and inEditDestroy
// resets that record.
HINSTANCE inplaceInstanceOf(HWND w)
{
    return w ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE))
             : GetModuleHandleA(nullptr);
}
}  // namespace

// A style of 0 stands for a drop-down list with a scroll bar. The visible bit is stripped even
// from a caller's style, so the combo is filled and its selection set before show brings it up.
HWND cbCreateInplace(HWND parent, const RECT* rect, const char* text, DWORD style, int16_t id,
                     bool sorted, bool show, GmHandle list, char delim, const char* select,
                     int32_t index)
{
    if (!rect) return nullptr;
    if (style == 0) style = CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL;
    if (sorted) style |= CBS_SORT;
    style |= WS_CHILD;
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    // The id passes through uint16_t so that a negative one is not sign-extended in the menu
    // parameter: -2 arrives as 65534.
    HWND combo = CreateWindowExA(WS_EX_STATICEDGE, "COMBOBOX", text ? text : "", style, rect->left,
                                 rect->top, rect->right - rect->left, rect->bottom - rect->top, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<uint16_t>(id))),
                                 inplaceInstanceOf(parent), nullptr);
    if (!combo) return nullptr;
    HFONT font = fntGetDlgFont();
    if (font) SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (list) cbFillFromList(combo, list, delim);
    // An index of 0 or more wins over the select text. It counts positions in the filled list,
    // which for a sorted combo means after sorting.
    if (index >= 0) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else if (select && *select) cbSelectPrefix(combo, select);
    if (show) {
        ShowWindow(combo, SW_SHOWNORMAL);
        SetFocus(combo);
    }
    return combo;
}

HWND cbInplaceDropDown(HWND parent, const RECT* rect, int16_t id, bool sorted, GmHandle list,
                       char delim, const char* select, int32_t index)
{
    HWND combo = cbCreateInplace(parent, rect, nullptr, 0, id, sorted, false, list, delim, select, index);
    if (!combo) return nullptr;
    RECT closed, dropped;
    GetWindowRect(combo, &closed);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    int h = closed.bottom - closed.top;
    // The closed part sits just above the rectangle, so only the list shows
    // over it.
    MoveWindow(combo, rect->left, rect->top - h, closed.right - closed.left, dropped.bottom - dropped.top,
               FALSE);
    SetFocus(combo);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    return combo;
}

// Answers none for a cancel as well as for a notice it does not handle; only the first also closes
// the combo.
GmHandle cbInplaceNotify(WPARAM wp, HWND combo)
{
    if (!combo || !IsWindow(combo)) return nullptr;
    GmHandle chosen = nullptr;
    switch (HIWORD(wp)) {
    case CBN_SELENDOK: chosen = cbGetSelText(combo); break;
    case CBN_KILLFOCUS:
    case CBN_SELENDCANCEL: break;
    default: return nullptr;
    }
    // Posted, not sent: the combo is still inside its own notification, and closing it at once
    // would destroy it under the code that is running.
    PostMessageA(combo, WM_CLOSE, 0, 0);
    return chosen;
}

RECT* cbSizeRect(RECT* rect, int16_t columns, int16_t lines)
{
    if (!rect) return rect;
    HDC dc = GetDC(nullptr);
    HFONT font = fntGetDlgFont();
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    int line = tm.tmHeight + tm.tmExternalLeading;
    // With an average width of 6, a line of 16, 20 columns and 5 lines, the rectangle becomes 120
    // wide and 6 * 16 + 8 = 104 high.
    rect->right = rect->left + columns * tm.tmAveCharWidth;
    rect->bottom = rect->top + (lines + 1) * line + line / 2;
    return rect;
}

namespace {
struct InEdit {
    HWND w = nullptr;
    WNDPROC classProc = nullptr;
    int16_t command = 0;
};
// Shared by the three edit functions; inEditProc finds the former window procedure and the command
// here, not in the window.
InEdit g_inEdit;
}  // namespace

HWND inEditCreate(HWND parent, const RECT* rect, int16_t id, int16_t command, HFONT font)
{
    // While the edit lives, a further call answers the existing window and ignores its arguments.
    // A handle whose window is already gone does not block a new edit.
    if (g_inEdit.w && IsWindow(g_inEdit.w)) return g_inEdit.w;
    if (!rect) return nullptr;
    HWND w = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect->left, rect->top,
                             rect->right - rect->left, rect->bottom - rect->top, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<uint16_t>(id))),
                             inplaceInstanceOf(parent), nullptr);
    if (!w) return nullptr;
    g_inEdit.w = w;
    g_inEdit.command = command;
    g_inEdit.classProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(inEditProc)));
    if (font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    return w;
}

LRESULT CALLBACK inEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC base = g_inEdit.classProc;
    // Enter and Escape both send the command while the text is still in the edit, so the parent
    // can read it. The text is cleared afterwards, and Escape then sends its own command as well.
    // Neither key reaches the edit's class procedure.
    if (msg == WM_CHAR && (wp == 13 || wp == 27)) {
        HWND parent = GetParent(w);
        SendMessageA(parent, WM_COMMAND, static_cast<uint16_t>(g_inEdit.command), reinterpret_cast<LPARAM>(w));
        // The parent may have destroyed the edit while it handled the command.
        if (!IsWindow(w)) return 0;
        SetWindowTextA(w, "");
        if (wp == 27) SendMessageA(parent, WM_COMMAND, kInEditEscapeCmd, reinterpret_cast<LPARAM>(w));
        return 0;
    }
    return base ? CallWindowProcA(base, w, msg, wp, lp) : DefWindowProcA(w, msg, wp, lp);
}

void inEditDestroy()
{
    if (!g_inEdit.w) return;
    if (IsWindow(g_inEdit.w)) {
        // The class procedure goes back first, so the messages of the destruction no longer pass
        // through inEditProc. The record is cleared last because both steps read it.
        if (g_inEdit.classProc)
            SetWindowLongPtrA(g_inEdit.w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_inEdit.classProc));
        DestroyWindow(g_inEdit.w);
    }
    g_inEdit = InEdit();
}
