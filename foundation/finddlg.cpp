// The Find dialogs.
#include "foundation/finddlg.h"
#include <cstring>
#include <string>
#include "foundation/dlg.h"

namespace {
// Runs two search dialogs, each on its own global state. The modal one copies the caller's values
// into g_modal, edits them there and hands them back only on OK. The modeless one returns no
// result: its buttons send commands to the owner, whose handler can fetch the text and case flag
// from the open window. Closing it stores both in g_find, and the next opening shows them again.
enum { kText = 100, kCase = 102, kFindNext = 107, kMode = 108, kModelessNext = 110, kModelessFirst = 111 };
const IdTextItem kModes[] = {{1, "All"}, {2, "Find Next"}};

HINSTANCE findInstanceOf(HWND w)
{
    return w ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE))
             : GetModuleHandleA(nullptr);
}

std::string editText(HWND dlg, int id)
{
    HWND e = GetDlgItem(dlg, id);
    int n = e ? GetWindowTextLengthA(e) : 0;
    if (n <= 0) return std::string();
    // One byte more for the terminator GetWindowTextA writes: "abc" has n = 3, takes 4 bytes and
    // is cut back to 3.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowTextA(e, &s[0], n + 1);
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return s;
}

struct ModalState {
    GmHandle text = nullptr;
    int32_t caseFlag = 0;
    int16_t mode = 1;
};
ModalState g_modal;

void modalInit(HWND dlg)
{
    GmLock<char> p(g_modal.text);
    // The length is bounded by the block's size in case the text has no terminator.
    SetDlgItemTextA(dlg, kText, p ? std::string(p.get(), strnlen(p.get(), gmSize(g_modal.text))).c_str() : "");
    CheckDlgButton(dlg, kCase, g_modal.caseFlag ? BST_CHECKED : BST_UNCHECKED);
    cbFillSelect(dlg, kMode, kModes, 2, g_modal.mode == 0 ? 1 : g_modal.mode);
}

void modalOk(HWND dlg)
{
    std::string text = editText(dlg, kText);
    // The old handle is dropped here, not freed: it is still the caller's, and findDialog frees it
    // after OK.
    g_modal.text = text.empty() ? nullptr : gmFromStr(text.c_str());
    g_modal.caseFlag = IsDlgButtonChecked(dlg, kCase) == BST_CHECKED ? 1 : 0;
    int32_t mode = cbGetSelId(dlg, kMode, kModes, 2);
    g_modal.mode = static_cast<int16_t>(mode ? mode : 1);
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK modalProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: modalInit(dlg); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: case kFindNext: modalOk(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

struct ModelessState {
    HWND w = nullptr;
    HWND owner = nullptr;
    int16_t nextCmd = 0;
    std::string saved;
    bool savedCase = false;
};
ModelessState g_find;

void modelessInit(HWND dlg)
{
    SetDlgItemTextA(dlg, kText, g_find.saved.c_str());
    CheckDlgButton(dlg, kCase, g_find.savedCase ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dlg, kModelessNext), FALSE);
}

void modelessDestroyed(HWND dlg)
{
    // The controls still exist during WM_DESTROY, so this is the last moment to read them.
    g_find.saved = editText(dlg, kText);
    g_find.savedCase = IsDlgButtonChecked(dlg, kCase) == BST_CHECKED;
    // Posted rather than sent, so the owner's handler does not run in the middle of the
    // destruction. It must go out before the owner is cleared below.
    if (g_find.owner) PostMessageA(g_find.owner, WM_COMMAND, kFindClosedCmd, 0);
    g_find.w = nullptr;
    g_find.owner = nullptr;
}

INT_PTR CALLBACK modelessProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: modelessInit(dlg); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kModelessFirst:
            EnableWindow(GetDlgItem(dlg, kModelessNext), TRUE);
            SendMessageA(g_find.owner, WM_COMMAND, kFindFirstCmd, reinterpret_cast<LPARAM>(dlg));
            return TRUE;
        case kModelessNext: case IDOK:
            // IDOK can arrive without a click on this button, so its state is tested here: no Find
            // Next before a first search.
            if (IsWindowEnabled(GetDlgItem(dlg, kModelessNext)))
                SendMessageA(g_find.owner, WM_COMMAND, static_cast<uint16_t>(g_find.nextCmd),
                             reinterpret_cast<LPARAM>(dlg));
            return TRUE;
        case IDCANCEL: DestroyWindow(dlg); return TRUE;
        }
        return FALSE;
    case WM_DESTROY: modelessDestroyed(dlg); return FALSE;
    }
    return FALSE;
}
}  // namespace

bool findDialog(HWND owner, GmHandle* text, int32_t* caseFlag, int16_t* mode)
{
    if (!text || !caseFlag || !mode) return false;
    g_modal = ModalState();
    g_modal.text = *text;
    g_modal.caseFlag = *caseFlag;
    g_modal.mode = *mode;
    INT_PTR r = DialogBoxParamA(findInstanceOf(owner), "txfind", owner, modalProc, 0);
    // Cancel gives 0 and a dialog that could not be made 0 or -1; both leave the caller's values
    // untouched.
    if (r == 1) {
        gmFree(*text);
        *text = g_modal.text;
        *caseFlag = g_modal.caseFlag;
        *mode = g_modal.mode;
    }
    g_modal = ModalState();
    return r == 1;
}

HWND findOpenModeless(HWND owner, int16_t findNextCmd)
{
    // An open window keeps its first owner and command; the arguments are then ignored.
    if (g_find.w && IsWindow(g_find.w)) return g_find.w;
    g_find.owner = owner;
    g_find.nextCmd = findNextCmd;
    g_find.w = CreateDialogParamA(findInstanceOf(owner), "nonmodalfind", owner, modelessProc, 0);
    if (!g_find.w) g_find.owner = nullptr;
    return g_find.w;
}

GmHandle findDlgGetText()
{
    if (!g_find.w) return nullptr;
    std::string s = editText(g_find.w, kText);
    return s.empty() ? nullptr : gmFromStr(s.c_str());
}

bool findDlgGetCase() { return g_find.w && IsDlgButtonChecked(g_find.w, kCase) == BST_CHECKED; }

void findCloseDlg()
{
    if (g_find.w && IsWindow(g_find.w)) DestroyWindow(g_find.w);
}

void findFreeDlgState()
{
    findCloseDlg();
    // The reset follows the closing, since the destruction has just saved the text and case flag
    // again.
    g_find = ModelessState();
}
