// The modeless "splchk" dialog of the spell check: the unknown word, the
// proposed replacement and the suggestions, and the six answers.
#include <windows.h>
#include <string>
#include <vector>
#include "editor/lexapi.h"
#include "editor/spcheck.h"
#include "editor/spdict.h"
#include "editor/spstate.h"
#include "foundation/app.h"
#include "foundation/msg.h"

namespace {
// Runs the window that asks the user about one word at a time. The check loop opens it with
// spOpenDialog and fills it with spShowWord; between words it stays open, emptied and with its
// answers disabled. An answer does its work and ends in answered, which clears g_sp.waiting and so
// lets the loop walk on. Cancel leaves waiting alone and destroys the window, which the loop
// notices. The owner frame is disabled meanwhile, so the user cannot change the text under the
// running check.
const int kReplaceMax = 127;

HWND ownerFrame()
{
    HWND frame = mwGetFrame();
    if (!frame && g_sp.edit) frame = GetAncestor(g_sp.edit, GA_ROOT);
    return frame;
}

std::string itemText(HWND dlg, int id, int max)
{
    char text[kReplaceMax + 2] = "";
    // The size given to GetDlgItemTextA includes the NUL, hence max + 1; max may not exceed
    // kReplaceMax, for which the buffer is made.
    GetDlgItemTextA(dlg, id, text, max + 1);
    return text;
}

void enableAnswers(HWND dlg, bool on)
{
    // Relies on the answer buttons having consecutive ids, 103 to 107. Cancel stays enabled so
    // that the check can also be ended between words.
    for (int id = kSpDlgReplace; id <= kSpDlgAdd; ++id) EnableWindow(GetDlgItem(dlg, id), on);
    EnableWindow(GetDlgItem(dlg, kSpDlgCancel), TRUE);
}

// Static, edit and list emptied, answers but Cancel disabled.
void emptyDialog(HWND dlg)
{
    SetDlgItemTextA(dlg, kSpDlgWord, "");
    SetDlgItemTextA(dlg, kSpDlgReplaceWith, "");
    SendDlgItemMessageA(dlg, kSpDlgSuggestions, LB_RESETCONTENT, 0, 0);
    // Comes after the texts are cleared, because clearing the edit can raise EN_CHANGE, which may
    // enable the two Replace buttons again.
    enableAnswers(dlg, false);
}

void place(HWND dlg)
{
    RECT own;
    GetWindowRect(dlg, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    RECT kept;
    if (spGetDlgRect(&kept)) {
        SetWindowPos(dlg, nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT edit = {}, work = {};
    if (g_sp.edit) GetWindowRect(g_sp.edit, &edit);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int top = edit.bottom;
    // Placed just below the edit, but moved up if it would leave the work area: with the edit
    // ending at 900, the work area at 1040 and a height of 200, top becomes 840.
    if (top > work.bottom - h) top = work.bottom - h;
    SetWindowPos(dlg, nullptr, own.left, top, w, h, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void answered(HWND dlg)
{
    spUnhighlightWord();
    emptyDialog(dlg);
    g_sp.waiting = false;
}

// A replacement the lexicons do not know is confirmed first; false when
// the user keeps waiting.
bool replacementAccepted(HWND dlg, const std::string& text)
{
    // An empty text means the word is to be deleted, which needs no question.
    if (text.empty()) return true;
    bool unknown = text.size() > 63;
    if (!unknown) {
        char repl[64];
        const int16_t r = lexCheckWord(g_sp.session, kLexCheckOptions, text.c_str(), repl, sizeof repl);
        // An engine failure, being negative, does not raise the question, nor does a text the
        // engine would change automatically.
        unknown = r > 0 && !(r & kLexAutoChange);
    }
    if (!unknown) return true;
    if (msgMessageId(dlg, kSpMsgUseAnyway, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) return true;
    HWND edit = GetDlgItem(dlg, kSpDlgReplaceWith);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    return false;
}

void onReplace(HWND dlg, bool all)
{
    spUnhighlightWord();
    const std::string text = itemText(dlg, kSpDlgReplaceWith, kReplaceMax);
    if (!replacementAccepted(dlg, text)) return;
    const std::string word = itemText(dlg, kSpDlgWord, 63);
    spReplaceWord(text);
    // From now on the engine can answer this word with an automatic change, so later occurrences
    // are replaced without the dialog; those already passed are not revisited.
    if (all) lexAddToLex(g_sp.session, g_sp.lex[kSpReplace], word.c_str(), text.substr(0, 63).c_str());
    answered(dlg);
}

void onIgnoreAll(HWND dlg)
{
    const std::string word = itemText(dlg, kSpDlgWord, 63);
    if (word.empty()) return;
    lexAddToLex(g_sp.session, g_sp.lex[kSpIgnore], word.c_str(), "");
    answered(dlg);
}

void onAdd(HWND dlg)
{
    const std::string word = itemText(dlg, kSpDlgWord, 63);
    if (!word.empty() && lexAddToLex(g_sp.session, g_sp.lex[kSpPersonal], word.c_str(), "") < 0)
        msgErrorId(dlg, kSpMsgPersonalLex);
    answered(dlg);
}

void onCancel(HWND dlg)
{
    // The frame is enabled before the dialog is destroyed; while it is disabled Windows cannot
    // activate it and may bring another application's window to the front.
    if (HWND frame = ownerFrame()) EnableWindow(frame, TRUE);
    if (g_sp.edit) SetFocus(g_sp.edit);
    DestroyWindow(dlg);
}

void onSuggestion(HWND dlg)
{
    const LRESULT i = SendDlgItemMessageA(dlg, kSpDlgSuggestions, LB_GETCURSEL, 0, 0);
    if (i == LB_ERR) return;
    char text[256] = "";
    // LB_GETTEXT takes no buffer size, so the length is tested first: 255 bytes and the NUL just
    // fit, and a longer entry leaves the text empty.
    if (SendDlgItemMessageA(dlg, kSpDlgSuggestions, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
        SendDlgItemMessageA(dlg, kSpDlgSuggestions, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    SetDlgItemTextA(dlg, kSpDlgReplaceWith, text);
}

void onCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case kSpDlgReplaceWith:
        // The focus test lets typing enable the buttons, but not a text set by the program while
        // the focus is elsewhere.
        if (code == EN_CHANGE && GetFocus() == GetDlgItem(dlg, kSpDlgReplaceWith)) {
            EnableWindow(GetDlgItem(dlg, kSpDlgReplace), TRUE);
            EnableWindow(GetDlgItem(dlg, kSpDlgReplaceAll), TRUE);
        }
        break;
    case kSpDlgSuggestions:
        if (code == LBN_SELCHANGE) onSuggestion(dlg);
        break;
    case kSpDlgReplace: onReplace(dlg, false); break;
    case kSpDlgReplaceAll: onReplace(dlg, true); break;
    // Neither the text nor a lexicon is changed, so the same word is shown again at its next
    // occurrence.
    case kSpDlgIgnore: answered(dlg); break;
    case kSpDlgIgnoreAll: onIgnoreAll(dlg); break;
    case kSpDlgAdd: onAdd(dlg); break;
    case IDCANCEL:
    case kSpDlgCancel: onCancel(dlg); break;
    }
}

void onDestroy(HWND dlg)
{
    RECT r;
    // Runs both for Cancel and for spCloseDialog, so place finds the last position when the next
    // dialog opens.
    if (GetWindowRect(dlg, &r)) spSetDlgRect(&r);
}

INT_PTR CALLBACK spDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        place(dlg);
        emptyDialog(dlg);
        return TRUE;
    case WM_COMMAND: onCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_CLOSE: onCancel(dlg); return TRUE;
    case WM_DESTROY: onDestroy(dlg); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

bool spOpenDialog()
{
    if (g_sp.dialog && IsWindow(g_sp.dialog)) return true;
    HWND frame = ownerFrame();
    g_sp.dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "splchk", frame, spDlgProc, 0);
    if (!g_sp.dialog) {
        msgErrorId(g_sp.edit, kSpMsgDialogFailed);
        return false;
    }
    if (frame) EnableWindow(frame, FALSE);
    ShowWindow(g_sp.dialog, SW_SHOW);
    return true;
}

void spCloseDialog()
{
    HWND dlg = g_sp.dialog;
    g_sp.dialog = nullptr;
    if (!dlg || !IsWindow(dlg)) return;
    if (HWND frame = ownerFrame()) EnableWindow(frame, TRUE);
    DestroyWindow(dlg);
}

void spShowWord(const std::string& word, const std::vector<std::string>& suggestions)
{
    HWND dlg = g_sp.dialog;
    if (!dlg) return;
    SetDlgItemTextA(dlg, kSpDlgWord, word.c_str());
    // Entries are only added here; the list was emptied by WM_INITDIALOG or by the previous
    // answer.
    for (const std::string& s : suggestions)
        SendDlgItemMessageA(dlg, kSpDlgSuggestions, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    if (!suggestions.empty()) {
        SendDlgItemMessageA(dlg, kSpDlgSuggestions, LB_SETCURSEL, 0, 0);
        SetDlgItemTextA(dlg, kSpDlgReplaceWith, suggestions[0].c_str());
    }
    enableAnswers(dlg, true);
    // Without a suggestion the edit is empty, so both buttons stay off until the user types and
    // onCommand enables them.
    if (suggestions.empty()) {
        EnableWindow(GetDlgItem(dlg, kSpDlgReplace), FALSE);
        EnableWindow(GetDlgItem(dlg, kSpDlgReplaceAll), FALSE);
    }
    HWND edit = GetDlgItem(dlg, kSpDlgReplaceWith);
    SetFocus(edit);
    // Selects the whole proposal, so that typing replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
}
