// The list-box side of the dialogs built on the "shuffle" controls.
#include <cstring>
#include "foundation/msg.h"
#include "workspace/shuf.h"

// Treats the dialog's own controls as the only state: the order lives in list box 100 and the
// moved item in static 99, so nothing has to be kept in step with them. shufFillList loads the
// list, shufHoldSelected and shufInsertHeld carry an item out and back in, and shufStoreList
// writes the result to the block. None of these refreshes the buttons, so a caller runs
// shufUpdateButtons after a change.
HWND shufList(HWND dlg) { return GetDlgItem(dlg, kShufList); }
int shufSelected(HWND dlg) { return static_cast<int>(SendMessageA(shufList(dlg), LB_GETCURSEL, 0, 0)); }
int shufCount(HWND dlg) { return static_cast<int>(SendMessageA(shufList(dlg), LB_GETCOUNT, 0, 0)); }
// Non-empty text in the static is the only mark of a held item.
bool shufHolding(HWND dlg) { return GetWindowTextLengthA(GetDlgItem(dlg, kShufHeld)) > 0; }

void shufUpdateButtons(HWND dlg)
{
    const ShufButtons b = shufButtonStates(shufHolding(dlg), shufSelected(dlg), shufCount(dlg));
    EnableWindow(GetDlgItem(dlg, kShufMove), b.move);
    EnableWindow(GetDlgItem(dlg, kShufMoveUp), b.moveUp);
    EnableWindow(GetDlgItem(dlg, kShufMoveDown), b.moveDown);
    EnableWindow(GetDlgItem(dlg, IDOK), b.ok);
    EnableWindow(GetDlgItem(dlg, kShufInsertBefore), b.insertBefore);
    EnableWindow(GetDlgItem(dlg, kShufInsertAfter), b.insertAfter);
}

std::string shufItemText(HWND dlg, int i)
{
    HWND list = shufList(dlg);
    const LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    // Covers LB_ERR (-1) for a bad index as well as an empty entry.
    if (n <= 0) return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&s[0]));
    // LB_GETTEXTLEN may report more than the real length, so the string is cut at its terminator.
    s.resize(strlen(s.c_str()));
    return s;
}

void shufFillList(HWND dlg, const char* text, size_t n, char delim)
{
    HWND list = shufList(dlg);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& s : shufSplit(text, n, delim))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
}

bool shufHoldSelected(HWND dlg, int reselect)
{
    HWND list = shufList(dlg);
    const int sel = shufSelected(dlg);
    if (sel < 0) {
        msgError(dlg, "Must select an item to move");
        return false;
    }
    SetDlgItemTextA(dlg, kShufHeld, shufItemText(dlg, sel).c_str());
    SendMessageA(list, LB_DELETESTRING, sel, 0);
    const int n = shufCount(dlg);
    // Deleting can leave no selection. With three entries, taking out index 2 and asking for 2
    // again selects 1; an emptied list gets -1, which clears the selection.
    SendMessageA(list, LB_SETCURSEL, reselect < n ? reselect : n - 1, 0);
    return true;
}

void shufInsertHeld(HWND dlg, bool after)
{
    if (!shufHolding(dlg)) return;
    HWND list = shufList(dlg);
    const int sel = shufSelected(dlg);
    // Without a selection there is no reference point, so the item stays held; only an empty list
    // takes it at index 0.
    if (sel < 0 && shufCount(dlg) > 0) return;
    HWND heldText = GetDlgItem(dlg, kShufHeld);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(heldText)) + 1, '\0');
    GetWindowTextA(heldText, &text[0], static_cast<int>(text.size()));
    text.resize(strlen(text.c_str()));
    int at = sel < 0 ? 0 : sel + (after ? 1 : 0);
    at = static_cast<int>(SendMessageA(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text.c_str())));
    SendMessageA(list, LB_SETCURSEL, at, 0);
    // Clearing the static ends the hold; otherwise the same item could be inserted twice.
    SetDlgItemTextA(dlg, kShufHeld, "");
}

bool shufStoreList(HWND dlg, GmHandle block, char delim)
{
    std::vector<std::string> items;
    for (int i = 0, n = shufCount(dlg); i < n; ++i) items.push_back(shufItemText(dlg, i));
    const std::string joined = shufJoin(items, delim);
    // Handles are stable: the caller's block takes the new order in place.
    if (!gmReAlloc(block, static_cast<int32_t>(joined.size() + 1))) return false;
    GmLock<char> p(block);
    // The block can be larger than the new text, so old bytes behind it are cleared.
    memset(p.get(), 0, gmSize(block));
    memcpy(p.get(), joined.c_str(), joined.size() + 1);
    return true;
}
