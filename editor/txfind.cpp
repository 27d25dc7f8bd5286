// The Find dialog of the open edit and the find state it keeps. One dialog
// at a time; destroying it clears the state, so each opening starts empty.
#include "editor/txfind.h"
#include "editor/txcaret.h"
#include "editor/txcaretmove.h"
#include "editor/txeditstate.h"
#include "editor/txsel.h"
#include "foundation/geo.h"
#include "foundation/msg.h"
#include <cstring>
#include <string>

const char kTxEndOfText[] = "End of text reached";

namespace {

TxFindState g_findState;
HWND g_editWnd;
HWND g_dlg;

void clearState()
{
    // This forgets the text handle without freeing it, so a caller that may hold a text frees it
    // first, as txFindReset does.
    memset(&g_findState, 0, sizeof(g_findState));
    g_findState.size = sizeof(TxFindState);
}

std::string searchText()
{
    if (!g_findState.text) return std::string();
    GmLock<char> t(g_findState.text);
    // The scan is bounded by the block's size, so a block without a NUL is not read past its end.
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(g_findState.text))) : std::string();
}

// The edit field's text and the case box into the state; an empty field
// frees the text.
void takeFields(HWND dlg)
{
    const int n = GetWindowTextLengthA(GetDlgItem(dlg, kTxFindText));
    gmFree(g_findState.text);
    // Cleared at once, so that an empty field does not leave a freed handle in the state.
    g_findState.text = nullptr;
    if (n > 0) {
        std::string s(static_cast<size_t>(n) + 1, '\0');
        GetDlgItemTextA(dlg, kTxFindText, &s[0], n + 1);
        // GetWindowTextLength may answer more than the field really holds, so the string is cut at
        // its first NUL.
        s.resize(strlen(s.c_str()));
        if (!s.empty()) g_findState.text = gmFromStr(s.c_str());
    }
    g_findState.matchCase = IsDlgButtonChecked(dlg, kTxFindCase) == BST_CHECKED ? 1 : 0;
}

void showMatch(HWND dlg, TxPos start, TxPos end)
{
    HWND window = g_editWnd;
    // The edit state is parked when the edit window loses the focus and copied back when it
    // regains it, so the focus moves before the caret and selection are set; otherwise the copy
    // could replace them.
    SetFocus(window);
    txHideSel(window);
    txSetCaret(end.line, end.offset);
    txSetSel(start, end);
    txSetCaretAtSelStart(0);
    txInvertSel(window, nullptr);
    txPlaceCaret(window);
    if (txShowRange(window, dlg, end)) UpdateWindow(window);
}

void findNext(HWND dlg)
{
    if (!txGetEditObj() || !g_editWnd) return;
    takeFields(dlg);
    const bool fromStart = IsDlgButtonChecked(dlg, kTxFindFromStart) == BST_CHECKED;
    // Moves the caret itself, so it has to come before the caret is read as the starting point.
    if (fromStart) txCaretTextStart(g_editWnd);
    TxPos caret;
    txGetCaretPos(&caret);
    // The search starts at the caret and not at the position stored by the last match, so a caret
    // moved between two searches moves the start with it.
    g_findState.searchPos = caret;
    const std::string text = searchText();
    if (text.empty()) return;
    TxPos start, end;
    if (txFindFrom(g_findState.searchPos, text.c_str(), g_findState.matchCase != 0, &start, &end)) {
        g_findState.matchStart = start;
        g_findState.searchPos = end;
        showMatch(dlg, start, end);
    } else {
        msgMessage(dlg, kTxEndOfText, MB_OK | MB_ICONINFORMATION);
    }
    // Cleared after a hit and after a miss; left checked, each press would begin at the top and
    // find the first match again.
    CheckDlgButton(dlg, kTxFindFromStart, BST_UNCHECKED);
}

// Within the main frame's rectangle: centred under it, pushed up over it
// where the screen ends.
void findPlace(HWND dlg)
{
    HWND frame = g_editWnd ? GetAncestor(g_editWnd, GA_ROOT) : nullptr;
    RECT fr, dr;
    if (!frame || !GetWindowRect(frame, &fr) || !GetWindowRect(dlg, &dr)) return;
    PageRect r = {dr.left, dr.top, dr.right, dr.bottom};
    const PageRect ref = {fr.left, fr.top, fr.right, fr.bottom};
    rcAlignWithin(&r, &ref, 17);
    SetWindowPos(dlg, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK findProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    // Arrives while CreateDialogParamA is still running and g_dlg is not yet set; findPlace relies
    // on txFindOpen having set g_editWnd beforehand.
    case WM_INITDIALOG:
        SetDlgItemTextA(dlg, kTxFindText, searchText().c_str());
        CheckDlgButton(dlg, kTxFindCase, g_findState.matchCase ? BST_CHECKED : BST_UNCHECKED);
        findPlace(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kTxFindNextBtn: case IDOK: findNext(dlg); return TRUE;
        // The dialog is modeless, so it is destroyed directly; EndDialog serves modal dialogs
        // only.
        case IDCANCEL: DestroyWindow(dlg); return TRUE;
        default: return FALSE;
        }
    // The button, txFindClose and the destruction of the owner window all lead here, so the
    // handles and the search text are released in this one place.
    case WM_DESTROY:
        g_dlg = nullptr;
        g_editWnd = nullptr;
        txFindReset();
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

void txFindInit() { clearState(); }

void txFindReset()
{
    gmFree(g_findState.text);
    clearState();
}

HWND txFindOpen(HWND window)
{
    if (g_dlg) return g_dlg;
    if (!window || !txGetEditObj()) return nullptr;
    g_editWnd = window;
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    g_dlg = CreateDialogParamA(inst ? inst : GetModuleHandleA(nullptr), "tef", window, findProc, 0);
    if (!g_dlg) g_editWnd = nullptr;
    else ShowWindow(g_dlg, SW_SHOW);
    return g_dlg;
}

int txFindNext(HWND window)
{
    if (!g_dlg) {
        txFindOpen(window);
        return 1;
    }
    // Sent and not posted, so the search is over when this function returns.
    SendMessageA(g_dlg, WM_COMMAND, MAKEWPARAM(kTxFindNextBtn, BN_CLICKED), 0);
    return 0;
}

void txFindClose()
{
    if (g_dlg) DestroyWindow(g_dlg);
}

HWND txFindGetDlg() { return g_dlg; }

const TxFindState& txFindStateRec() { return g_findState; }
