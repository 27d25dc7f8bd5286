// The "Shuffle Items" dialog.
#include "workspace/shuf.h"
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"

std::vector<std::string> shufSplit(const char* text, size_t n, char delim)
{
    std::vector<std::string> out;
    if (!text) return out;
    std::string item;
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || !text[i] || text[i] == delim) {
            if (!item.empty()) out.push_back(item);
            item.clear();
            if (i == n || !text[i]) break;
        } else {
            item += text[i];
        }
    }
    return out;
}

std::string shufJoin(const std::vector<std::string>& items, char delim)
{
    std::string out;
    for (const std::string& s : items) {
        out += s;
        out += delim;
    }
    return out;
}

ShufButtons shufButtonStates(bool held, int selected, int count)
{
    bool sel = selected >= 0 && selected < count;
    if (held) return {false, false, false, false, sel, sel};
    return {sel, sel && selected > 0, sel && selected < count - 1, true, false, false};
}

namespace {
struct ShufArgs {
    const char* caption;
    GmHandle items;
    char delim;
};

HWND listOf(HWND dlg) { return GetDlgItem(dlg, kShufList); }
int selectedOf(HWND dlg) { return static_cast<int>(SendMessageA(listOf(dlg), LB_GETCURSEL, 0, 0)); }
int countOf(HWND dlg) { return static_cast<int>(SendMessageA(listOf(dlg), LB_GETCOUNT, 0, 0)); }
bool held(HWND dlg) { return GetWindowTextLengthA(GetDlgItem(dlg, kShufHeld)) > 0; }

void updateButtons(HWND dlg)
{
    ShufButtons b = shufButtonStates(held(dlg), selectedOf(dlg), countOf(dlg));
    EnableWindow(GetDlgItem(dlg, kShufMove), b.move);
    EnableWindow(GetDlgItem(dlg, kShufMoveUp), b.moveUp);
    EnableWindow(GetDlgItem(dlg, kShufMoveDown), b.moveDown);
    EnableWindow(GetDlgItem(dlg, IDOK), b.ok);
    EnableWindow(GetDlgItem(dlg, kShufInsertBefore), b.insertBefore);
    EnableWindow(GetDlgItem(dlg, kShufInsertAfter), b.insertAfter);
}

std::string itemText(HWND list, int i)
{
    LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(strlen(s.c_str()));
    return s;
}

bool onMove(HWND dlg)
{
    HWND list = listOf(dlg);
    int sel = selectedOf(dlg);
    if (sel < 0) {
        msgError(dlg, "Must select an item to move");
        return false;
    }
    SetDlgItemTextA(dlg, kShufHeld, itemText(list, sel).c_str());
    SendMessageA(list, LB_DELETESTRING, sel, 0);
    int n = countOf(dlg);
    SendMessageA(list, LB_SETCURSEL, sel < n ? sel : n - 1, 0);
    return true;
}

void onInsert(HWND dlg, bool after)
{
    if (!held(dlg)) return;
    HWND list = listOf(dlg);
    int sel = selectedOf(dlg);
    if (sel < 0 && countOf(dlg) > 0) return;
    HWND heldText = GetDlgItem(dlg, kShufHeld);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(heldText)) + 1, '\0');
    GetWindowTextA(heldText, &text[0], static_cast<int>(text.size()));
    int at = sel < 0 ? 0 : sel + (after ? 1 : 0);
    at = static_cast<int>(SendMessageA(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text.c_str())));
    SendMessageA(list, LB_SETCURSEL, at, 0);
    SetDlgItemTextA(dlg, kShufHeld, "");
}

void onOk(HWND dlg, const ShufArgs* a)
{
    HWND list = listOf(dlg);
    std::vector<std::string> items;
    for (int i = 0, n = countOf(dlg); i < n; ++i) items.push_back(itemText(list, i));
    std::string joined = shufJoin(items, a->delim);
    // Handles are stable: the caller's block takes the new order in place.
    if (!gmReAlloc(a->items, static_cast<int32_t>(joined.size() + 1))) return;
    GmLock<char> p(a->items);
    memset(p.get(), 0, gmSize(a->items));
    memcpy(p.get(), joined.c_str(), joined.size() + 1);
    EndDialog(dlg, 1);
}

void onInit(HWND dlg, const ShufArgs* a)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(a));
    if (a->caption) SetWindowTextA(dlg, a->caption);
    std::vector<std::string> items;
    {
        GmLock<char> p(a->items);
        if (p) items = shufSplit(p.get(), gmSize(a->items), a->delim);
    }
    for (const std::string& s : items) SendMessageA(listOf(dlg), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    SendMessageA(listOf(dlg), LB_SETCURSEL, 0, 0);
    updateButtons(dlg);
}

void onCommand(HWND dlg, int id, int code)
{
    const ShufArgs* a = reinterpret_cast<const ShufArgs*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (id) {
    case kShufList:
        if (code == LBN_SELCHANGE) updateButtons(dlg);
        return;
    case kShufMove: onMove(dlg); break;
    case kShufInsertBefore: onInsert(dlg, false); break;
    case kShufInsertAfter: onInsert(dlg, true); break;
    case kShufMoveUp: {
        int sel = selectedOf(dlg);
        if (sel <= 0) break;
        if (onMove(dlg)) {
            SendMessageA(listOf(dlg), LB_SETCURSEL, sel - 1, 0);
            onInsert(dlg, false);
        }
        break;
    }
    case kShufMoveDown:
        if (selectedOf(dlg) < 0 || selectedOf(dlg) >= countOf(dlg) - 1) break;
        if (onMove(dlg)) onInsert(dlg, true);
        break;
    case IDOK:
    case 999:
        if (a && !held(dlg)) onOk(dlg, a);
        return;
    case IDCANCEL:
    case 998: EndDialog(dlg, 0); return;
    default: return;
    }
    updateButtons(dlg);
}

INT_PTR CALLBACK shufDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onInit(dlg, reinterpret_cast<const ShufArgs*>(lp)); return TRUE;
    case WM_COMMAND: onCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int shufShowDialog(HWND owner, const char* caption, GmHandle items, char delim)
{
    if (!items) return 0;
    ShufArgs a = {caption, items, delim};
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
    INT_PTR rc = DialogBoxParamA(inst, "shuffle", owner, shufDlgProc, reinterpret_cast<LPARAM>(&a));
    return rc < 0 ? -1 : static_cast<int>(rc);
}
