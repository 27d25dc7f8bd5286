// The "Shuffle Items" dialog.
#include "workspace/shuf.h"
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"

// Lets the user reorder the items of a delimited text held in a memory block. shufShowDialog
// passes its arguments to the dialog, onShufInit fills the list from the block, and onShufCommand
// moves items by holding one and inserting it elsewhere. Only OK hands the list to shufStoreList.
// The splitting here stops at n bytes or at the first zero and drops empty items, so "A;;B" with
// ';' gives A and B.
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

// The delimiter also follows the last item: A and B give "A;B;". shufSplit drops the empty tail,
// so such a text splits back into the same items.
std::string shufJoin(const std::vector<std::string>& items, char delim)
{
    std::string out;
    for (const std::string& s : items) {
        out += s;
        out += delim;
    }
    return out;
}

// While an item is held, only the last two states can be on, and they need a selection. Otherwise,
// with 3 items and row 0 selected, the result is true, false, true, true, false, false.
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

void onShufOk(HWND dlg, const ShufArgs* a)
{
    // The dialog stays open when the list could not be stored.
    if (shufStoreList(dlg, a->items, a->delim)) EndDialog(dlg, 1);
}

void onShufInit(HWND dlg, const ShufArgs* a)
{
    SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(a));
    if (a->caption) SetWindowTextA(dlg, a->caption);
    {
        GmLock<char> p(a->items);
        if (p) shufFillList(dlg, p.get(), gmSize(a->items), a->delim);
    }
    shufUpdateButtons(dlg);
}

void onShufCommand(HWND dlg, int id, int code)
{
    const ShufArgs* a = reinterpret_cast<const ShufArgs*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (id) {
    case kShufList:
        if (code == LBN_SELCHANGE) shufUpdateButtons(dlg);
        return;
    case kShufMove: shufHoldSelected(dlg, shufSelected(dlg)); break;
    case kShufInsertBefore: shufInsertHeld(dlg, false); break;
    case kShufInsertAfter: shufInsertHeld(dlg, true); break;
    case kShufMoveUp: {
        const int sel = shufSelected(dlg);
        if (sel <= 0) break;
        if (shufHoldSelected(dlg, sel)) {
            // With C selected in A B C, row 1 is selected after the hold and C goes in before B,
            // giving A C B.
            SendMessageA(shufList(dlg), LB_SETCURSEL, sel - 1, 0);
            shufInsertHeld(dlg, false);
        }
        break;
    }
    case kShufMoveDown:
        if (shufSelected(dlg) < 0 || shufSelected(dlg) >= shufCount(dlg) - 1) break;
        // No row is selected here, unlike moving up: the item goes in after whichever row
        // shufHoldSelected leaves selected.
        if (shufHoldSelected(dlg, shufSelected(dlg))) shufInsertHeld(dlg, true);
        break;
    case IDOK:
    case 999:
        // Ignored while an item is held, so the list cannot be stored between a hold and its
        // insertion.
        if (a && !shufHolding(dlg)) onShufOk(dlg, a);
        return;
    case IDCANCEL:
    case 998: EndDialog(dlg, 0); return;
    default: return;
    }
    shufUpdateButtons(dlg);
}

INT_PTR CALLBACK shufDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onShufInit(dlg, reinterpret_cast<const ShufArgs*>(lp)); return TRUE;
    case WM_COMMAND: onShufCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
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
    // Answers 1 after OK, 0 after Cancel or without items, and -1 when the dialog fails to open.
    return rc < 0 ? -1 : static_cast<int>(rc);
}
