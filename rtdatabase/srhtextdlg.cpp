// The text-search and number-range dialogs.
#include "rtdatabase/srhtextdlg.h"
#include <cstring>
#include <string>
#include "foundation/msg.h"
#include "rtdatabase/fms.h"

namespace {
const char kEmptyText[] = "Please enter text to search or click Cancel.";
const char kDlgNotNumber[] = "Must enter a number.";

// The dialog's working copy, owned by srhTextDialog. Only an accepted OK changes it.
struct TextState {
    std::string text;
    int caseFlag;
    int allWords;
};

// The buffer starts empty, so an item that is missing or cannot be read gives an empty string.
std::string searchItemText(HWND dlg, int id)
{
    char buf[1024] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

bool readBox(HWND dlg, int id, int* out)
{
    // The smaller template may lack the box. IsDlgButtonChecked would answer "unchecked" for it
    // and wipe the caller's flag, so *out is left alone.
    if (!GetDlgItem(dlg, id)) return false;
    *out = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
    return true;
}

// The state pointer arrives with WM_INITDIALOG and is kept in DWLP_USER. Some messages come before
// that, while s is still null, so only the command branch may use it.
INT_PTR CALLBACK textProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    TextState* s = reinterpret_cast<TextState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        s = reinterpret_cast<TextState*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SendDlgItemMessageA(dlg, kSrhTextEdit, EM_LIMITTEXT, 255, 0);
        SetDlgItemTextA(dlg, kSrhTextEdit, s->text.c_str());
        CheckDlgButton(dlg, kSrhTextCase, s->caseFlag ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, kSrhTextAllWords, s->allWords ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const std::string t = searchItemText(dlg, kSrhTextEdit);
            // Returning without EndDialog keeps the dialog open, and nothing has been written to
            // the state yet.
            if (t.empty()) {
                msgMessage(dlg, kEmptyText, MB_OK | MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dlg, kSrhTextEdit));
                return TRUE;
            }
            s->text = t;
            readBox(dlg, kSrhTextCase, &s->caseFlag);
            readBox(dlg, kSrhTextAllWords, &s->allWords);
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// Filled only once both numbers have been read, so it never holds half an answer.
struct NumState {
    double minimum;
    double maximum;
};

// Reports a bad entry and selects it for retyping; the caller then leaves the dialog open.
bool readDlgNumber(HWND dlg, int id, double* out)
{
    if (fmsReadNumber(searchItemText(dlg, id).c_str(), out)) return true;
    msgMessage(dlg, kDlgNotNumber, MB_OK | MB_ICONEXCLAMATION);
    SendDlgItemMessageA(dlg, id, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dlg, id));
    return false;
}

INT_PTR CALLBACK numbersProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    NumState* s = reinterpret_cast<NumState*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            double lo = 0, hi = 0;
            // The maximum is not looked at until the minimum is valid, so only one message
            // appears.
            if (!readDlgNumber(dlg, kSrhNumMin, &lo) || !readDlgNumber(dlg, kSrhNumMax, &hi)) return TRUE;
            s->minimum = lo;
            s->maximum = hi;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

// On OK the block in *text is freed and replaced by a new one, so the caller must keep no other
// copy of the old handle. On every other way out, *text and both flags stay as they were.
bool srhTextDialog(HWND owner, GmHandle* text, int* caseFlag, int* allWords)
{
    if (!text) return false;
    TextState s;
    if (*text) {
        GmLock<char> p(*text);
        if (p) s.text.assign(p.get(), strnlen(p.get(), gmSize(*text)));
    }
    s.caseFlag = caseFlag ? *caseFlag : 0;
    s.allWords = allWords ? *allWords : 0;
    // A caller that wants either flag gets the full template; "srhtext_0" is for callers that pass
    // neither.
    const char* name = caseFlag || allWords ? "srhtext" : "srhtext_0";
    // Anything but IDOK counts as cancelled, including the -1 for a dialog that could not be
    // created.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, textProc, reinterpret_cast<LPARAM>(&s)) != IDOK)
        return false;
    // The new block is made before the old one is freed, so if memory runs out the caller still
    // has its text.
    GmHandle t = gmFromStr(s.text.c_str());
    if (!t) return false;
    gmFree(*text);
    *text = t;
    if (caseFlag) *caseFlag = s.caseFlag;
    if (allWords) *allWords = s.allWords;
    return true;
}

// The values passed in are not shown. Either pointer may be null, and both targets are written
// only after OK.
bool srhNumbersDialog(HWND owner, double* minimum, double* maximum, int16_t* sort)
{
    (void)sort;   // the template has no sort buttons
    NumState s = {0, 0};
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "srhnumbers", owner, numbersProc, reinterpret_cast<LPARAM>(&s)) !=
        IDOK)
        return false;
    if (minimum) *minimum = s.minimum;
    if (maximum) *maximum = s.maximum;
    return true;
}
