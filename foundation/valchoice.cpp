// The choice and line-spacing dialogs.
#include <cstdio>
#include "foundation/valdlg.h"

namespace {
// Two modal dialogs ask for a choice among radio buttons and for a line spacing from a combo box.
// The public functions load module state and run the dialog; its procedure fills the controls from
// that state and on OK writes the result back there. The functions pass the result on only when
// the dialog ended with 1. A second dialog of the same sort must not start meanwhile, as it would
// overwrite the state.
struct ChoiceState {
    const char* prompt;
    const char* const* texts;
    const int32_t* values;
    int16_t n;
};
ChoiceState g_choice = {};
int32_t g_chosen = 0;

const int kRadioCount = 4;
const int kSpacingEntries = 17;   // 1.00 to 5.00 by quarters
uint8_t g_choiceSpacing = 0;

INT_PTR CALLBACK choiceDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_choice.prompt) SetDlgItemTextA(dlg, kValPrompt, g_choice.prompt);
        for (int i = 0; i < kRadioCount; ++i) {
            if (i < g_choice.n) SetDlgItemTextA(dlg, kValFirstRadio + i, g_choice.texts[i]);
            else ShowWindow(GetDlgItem(dlg, kValFirstRadio + i), SW_HIDE);
        }
        // The first answer starts checked, so OK has a choice even when the user touches nothing.
        CheckRadioButton(dlg, kValFirstRadio, kValFirstRadio + kRadioCount - 1, kValFirstRadio);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            g_chosen = 0;
            // Only the first n buttons are asked, which keeps i within the caller's values.
            for (int i = 0; i < g_choice.n; ++i)
                if (IsDlgButtonChecked(dlg, kValFirstRadio + i) == BST_CHECKED) g_chosen = g_choice.values[i];
            EndDialog(dlg, 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK spacingDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        HWND combo = GetDlgItem(dlg, kValCombo);
        for (int i = 0; i < kSpacingEntries; ++i) {
            char text[16];
            snprintf(text, sizeof text, "%-4.2lf", 1.0 + i * 0.25);
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        // 0 means "not set": the first entry. Other values below single
        // spacing select nothing.
        int index = g_choiceSpacing == 0 ? 0 : g_choiceSpacing - 4;
        // A spacing of 6 quarters gives index 2, the entry 1.50; 21 or more falls past the list
        // and selects nothing.
        if (index >= 0 && index < kSpacingEntries) SendMessageA(combo, CB_SETCURSEL, index, 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case kValOk: {
            LRESULT i = SendDlgItemMessageA(dlg, kValCombo, CB_GETCURSEL, 0, 0);
            if (i == CB_ERR) return TRUE;   // nothing chosen: the dialog stays
            // Entries start at 4 quarters, so entry 2 (1.50) is stored as 6.
            g_choiceSpacing = static_cast<uint8_t>(i + 4);
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL:
        case kValCancel: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int32_t dlgChoice(HWND owner, const char* prompt, const char* const* texts, const int32_t* values,
                  int16_t n)
{
    if (!texts || !values || n < 1) return 0;
    if (n > kRadioCount) n = kRadioCount;
    g_choice = {prompt, texts, values, n};
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "choice", owner, choiceDlgProc, 0);
    g_choice = {};
    // An answer whose value is 0 looks the same to the caller as Cancel.
    return r == 1 ? g_chosen : 0;
}

int dlgLineSpacing(HWND owner, uint8_t* spacing)
{
    if (!spacing) return 0;
    g_choiceSpacing = *spacing;
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "txspacing", owner, spacingDlgProc, 0);
    if (r != 1) return 0;
    *spacing = g_choiceSpacing;
    return 1;
}
