// The string-list dialog: pick a text from a list or type a new one, which
// may be added to the list.
#include "foundation/sel.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlist.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

namespace {
enum { kEdit = 100, kMax = 101, kStrList = 102, kLabel = 104, kStrHelp = 105 };

// Carries the inputs from strlistPick to the dialog procedure and the result back. The three
// pointers are borrowed from the caller, which works because the modal dialog ends before
// strlistPick returns.
struct StrListState {
    const char* title = nullptr;
    const char* label = nullptr;
    const char* help = nullptr;
    GmHandle list = nullptr;   // a working copy; the caller's list changes only on OK
    char delim = '\n';
    std::string text;
    int16_t maxChars = 0;
};
StrListState g_sl;

void strlistInit(HWND dlg)
{
    if (g_sl.title && *g_sl.title) SetWindowTextA(dlg, g_sl.title);
    if (g_sl.label) SetDlgItemTextA(dlg, kLabel, g_sl.label);
    HWND list = GetDlgItem(dlg, kStrList);
    lbFillFromList(dlg, kStrList, g_sl.list, g_sl.delim);
    if (!g_sl.text.empty()) {
        SetDlgItemTextA(dlg, kEdit, g_sl.text.c_str());
        lbSelectPrefix(list, g_sl.text.c_str());
    }
    SetDlgItemInt(dlg, kMax, static_cast<UINT>(g_sl.maxChars), FALSE);
    dlgLimitText(dlg, kEdit, g_sl.maxChars);
    if (!g_sl.help || !*g_sl.help) {
        HWND help = GetDlgItem(dlg, kStrHelp);
        if (help) DestroyWindow(help);
    }
    dlgFocusItem(dlg, kEdit);
}

// True when the typed text is accepted.
bool strlistOk(HWND dlg)
{
    // One byte more than the limit, for the NUL; a limit of 0 or less leaves room for the NUL
    // alone, so the text reads as empty.
    std::vector<char> buf(static_cast<size_t>(g_sl.maxChars > 0 ? g_sl.maxChars : 0) + 1, '\0');
    GetDlgItemTextA(dlg, kEdit, buf.data(), static_cast<int>(buf.size()));
    std::string text = buf.data();
    // An empty text is accepted without a question and leaves the list as it is.
    if (text.empty()) {
        g_sl.text.clear();
        return true;
    }
    if (lbHasString(dlg, kStrList, text.c_str())) {
        // A text already listed is moved rather than added twice; the answered handle replaces the
        // working copy.
        g_sl.list = dlMoveToEnd(g_sl.list, g_sl.delim, text.c_str());
        g_sl.text = text;
        return true;
    }
    std::string ask = text + " is not in the list.  Add to list?";
    // Answering false keeps the dialog open with the typed text, both after Cancel here and when
    // the list cannot grow below.
    if (msgMessage(dlg, ask.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) return false;
    GmHandle grown = dlAppend(g_sl.list, g_sl.delim, text.c_str());
    if (!grown) return false;
    g_sl.list = grown;
    g_sl.text = text;
    return true;
}

INT_PTR CALLBACK strlistDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        strlistInit(dlg);
        return FALSE;   // the focus is set
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kEdit:
            if (HIWORD(wp) == EN_SETFOCUS) dlgSelectAllText(dlg, kEdit);
            return TRUE;
        case kStrList:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                // The choice goes through the edit field because strlistOk reads its text from
                // there, not from the list box.
                lbSelToEdit(dlg, kStrList, kEdit);
                dlgFocusSelectAll(dlg, kEdit);
                return TRUE;
            }
            if (HIWORD(wp) != LBN_DBLCLK) return TRUE;
            // A double click acts as OK.
            [[fallthrough]];
        case IDOK:
            if (strlistOk(dlg)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, 0);
            return TRUE;
        case kStrHelp:
            hlpShowKeyword(dlg, g_sl.help);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

int strlistPick(HWND owner, const char* title, const char* label, const char* helpKeyword,
                GmHandle* list, char delim, char* buffer, int16_t maxChars)
{
    if (!list || !buffer) return 0;
    g_sl = StrListState();
    g_sl.title = title;
    g_sl.label = label;
    g_sl.help = helpKeyword;
    g_sl.delim = delim;
    g_sl.maxChars = maxChars;
    g_sl.text = buffer;
    // Working on a duplicate lets Cancel drop every change. A null list is allowed: the first
    // added text then starts one.
    g_sl.list = *list ? gmDup(*list) : nullptr;
    if (*list && !g_sl.list) return 0;   // reported
    HINSTANCE inst = owner ? wndGetInstance(owner) : nullptr;
    if (!inst) inst = GetModuleHandleA(nullptr);
    // The template with a label is used only when a label is given. The result is 1 after OK and 0
    // after Cancel; a dialog that could not be created gives another value than 1 and is handled
    // like Cancel.
    INT_PTR r = DialogBoxParamA(inst, label ? "strlist2" : "strlist", owner, strlistDlgProc, 0);
    if (r == 1) {
        // Cut to maxChars, so that with the NUL at most maxChars + 1 bytes reach the buffer.
        strcpy(buffer, g_sl.text.substr(0, static_cast<size_t>(maxChars > 0 ? maxChars : 0)).c_str());
        // On OK the caller's old block is freed and the working copy becomes the caller's;
        // otherwise the copy is freed and *list stays untouched.
        gmFree(*list);
        *list = g_sl.list;
    } else {
        gmFree(g_sl.list);
    }
    // Drops the borrowed pointers and the handle, which by now is either freed or owned by the
    // caller.
    g_sl = StrListState();
    return r == 1 ? 1 : 0;
}
