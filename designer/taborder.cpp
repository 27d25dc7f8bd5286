// The tab-order dialog.
#include "designer/taborder.h"
#include <cstring>
#include <string>
#include <vector>
#include "foundation/msg.h"
#include "workspace/shuf.h"

namespace {
struct TabArgs {
    const char* title;
    GmHandle names;
    char delim;
    const char* defaults;
    int* useDefault;
    int opened;   // entries when the dialog opened
};

HWND listOf(HWND dlg) { return GetDlgItem(dlg, kShufList); }
int selectedOf(HWND dlg) { return static_cast<int>(SendMessageA(listOf(dlg), LB_GETCURSEL, 0, 0)); }
int countOf(HWND dlg) { return static_cast<int>(SendMessageA(listOf(dlg), LB_GETCOUNT, 0, 0)); }
bool held(HWND dlg) { return GetWindowTextLengthA(GetDlgItem(dlg, kShufHeld)) > 0; }
TabArgs* argsOf(HWND dlg) { return reinterpret_cast<TabArgs*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

void updateButtons(HWND dlg)
{
    const ShufButtons b = shufButtonStates(held(dlg), selectedOf(dlg), countOf(dlg));
    EnableWindow(GetDlgItem(dlg, kShufMove), b.move);
    EnableWindow(GetDlgItem(dlg, kShufMoveUp), b.moveUp);
    EnableWindow(GetDlgItem(dlg, kShufMoveDown), b.moveDown);
    EnableWindow(GetDlgItem(dlg, IDOK), b.ok);
    EnableWindow(GetDlgItem(dlg, kShufInsertBefore), b.insertBefore);
    EnableWindow(GetDlgItem(dlg, kShufInsertAfter), b.insertAfter);
}

std::string itemText(HWND list, int i)
{
    const LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(strlen(s.c_str()));
    return s;
}

void fill(HWND dlg, const char* text, size_t n, char delim)
{
    HWND list = listOf(dlg);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& s : shufSplit(text, n, delim))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
}

bool onMove(HWND dlg)
{
    HWND list = listOf(dlg);
    const int sel = selectedOf(dlg);
    if (sel < 0) {
        msgError(dlg, "Must select an item to move");
        return false;
    }
    SetDlgItemTextA(dlg, kShufHeld, itemText(list, sel).c_str());
    SendMessageA(list, LB_DELETESTRING, sel, 0);
    // The selection stays at its index; the last entry of the list as it
    // was opened moves it to the new last entry.
    const TabArgs* a = argsOf(dlg);
    const int n = countOf(dlg);
    int to = sel;
    if ((a && sel == a->opened - 1) || sel >= n) to = n - 1;
    SendMessageA(list, LB_SETCURSEL, to, 0);
    return true;
}

void onInsert(HWND dlg, bool after)
{
    if (!held(dlg)) return;
    HWND list = listOf(dlg);
    const int sel = selectedOf(dlg);
    if (sel < 0 && countOf(dlg) > 0) return;
    HWND heldText = GetDlgItem(dlg, kShufHeld);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(heldText)) + 1, '\0');
    GetWindowTextA(heldText, &text[0], static_cast<int>(text.size()));
    text.resize(strlen(text.c_str()));
    int at = sel < 0 ? 0 : sel + (after ? 1 : 0);
    at = static_cast<int>(SendMessageA(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text.c_str())));
    SendMessageA(list, LB_SETCURSEL, at, 0);
    SetDlgItemTextA(dlg, kShufHeld, "");
}

void onOk(HWND dlg, const TabArgs* a)
{
    HWND list = listOf(dlg);
    std::vector<std::string> items;
    for (int i = 0, n = countOf(dlg); i < n; ++i) items.push_back(itemText(list, i));
    const std::string joined = shufJoin(items, a->delim);
    if (!gmReAlloc(a->names, static_cast<int32_t>(joined.size() + 1))) return;
    GmLock<char> p(a->names);
    memset(p.get(), 0, gmSize(a->names));
    memcpy(p.get(), joined.c_str(), joined.size() + 1);
    EndDialog(dlg, 1);
}

void onInit(HWND dlg, TabArgs* a)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(a));
    if (a->title) SetWindowTextA(dlg, a->title);
    {
        GmLock<char> p(a->names);
        if (p) fill(dlg, p.get(), gmSize(a->names), a->delim);
    }
    a->opened = countOf(dlg);
    EnableWindow(GetDlgItem(dlg, kTabLoadDefault), a->defaults != nullptr);
    updateButtons(dlg);
}

void onCommand(HWND dlg, int id, int code)
{
    TabArgs* a = argsOf(dlg);
    switch (id) {
    case kShufList:
        if (code == LBN_SELCHANGE) updateButtons(dlg);
        return;
    case kShufMove: onMove(dlg); break;
    case kShufInsertBefore: onInsert(dlg, false); break;
    case kShufInsertAfter: onInsert(dlg, true); break;
    case kShufMoveUp: {
        const int sel = selectedOf(dlg);
        if (sel <= 0) break;
        if (onMove(dlg)) {
            SendMessageA(listOf(dlg), LB_SETCURSEL, sel - 1, 0);
            onInsert(dlg, false);
        }
        break;
    }
    case kShufMoveDown: {
        const int sel = selectedOf(dlg);
        if (sel < 0 || sel >= countOf(dlg) - 1) break;
        if (onMove(dlg)) {
            SendMessageA(listOf(dlg), LB_SETCURSEL, sel, 0);
            onInsert(dlg, true);
        }
        break;
    }
    case kTabLoadDefault:
        if (a && a->defaults) {
            fill(dlg, a->defaults, strlen(a->defaults), a->delim);
            SetDlgItemTextA(dlg, kShufHeld, "");
        }
        break;
    case kTabUseDefault:
        if (msgMessage(dlg, "Use default tab order (by position)?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            if (a && a->useDefault) *a->useDefault = 1;
            EndDialog(dlg, 1);
            return;
        }
        break;
    case IDOK:
        if (a && !held(dlg)) onOk(dlg, a);
        return;
    case IDCANCEL: EndDialog(dlg, 0); return;
    default: return;
    }
    updateButtons(dlg);
}

INT_PTR CALLBACK tabDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onInit(dlg, reinterpret_cast<TabArgs*>(lp)); return TRUE;
    case WM_COMMAND: onCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int tabOrderDialog(HWND owner, const char* title, GmHandle names, char delim, const char* defaults,
                   int* useDefault)
{
    if (useDefault) *useDefault = 0;
    if (!names) return 0;
    {
        GmLock<char> p(names);
        if (!p || shufSplit(p.get(), gmSize(names), delim).empty()) return 0;
    }
    TabArgs a = {title, names, delim, defaults, useDefault, 0};
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
    const INT_PTR rc = DialogBoxParamA(inst, "shuffle_flds", owner, tabDlgProc, reinterpret_cast<LPARAM>(&a));
    return rc < 0 ? -1 : static_cast<int>(rc);
}
