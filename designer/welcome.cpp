// The welcome dialog.
#include "designer/welcome.h"
#include <string>
#include "foundation/msg.h"

namespace {
// Shows a modal welcome dialog and returns the choice as a small code. welcomeShow keeps the state
// on its stack, welcomeProc reaches it through DWLP_USER, and welcomeCodeOf turns command ids into
// codes. Buttons and clicks on the labels beside them end in the same WM_COMMAND path, which
// finish closes after reading the check box.
const char kNotAgain[] =
    "You have chosen to not to show this welcome dialog in the future.  You can restore this dialog window in the "
    "future by selecting the Environment command in the Preference menu.";

// Both input and result: title and showAgain are read at the start, code and showAgain are written
// by finish.
struct WelcomeState {
    const char* title;
    int16_t code;
    int showAgain;
    bool buttonDown;
};

WelcomeState* stateOf(HWND dlg) { return reinterpret_cast<WelcomeState*>(GetWindowLongPtrA(dlg, DWLP_USER)); }

void onWelcomeInit(HWND dlg, WelcomeState& s)
{
    // The box asks the opposite of the field, so it starts ticked when showAgain is 0.
    CheckDlgButton(dlg, kWelcomeDontShow, s.showAgain ? BST_UNCHECKED : BST_CHECKED);
    char caption[128] = "";
    GetWindowTextA(dlg, caption, sizeof caption);
    // The template's caption serves as the prefix, and a null title adds nothing to it.
    const std::string text = std::string(caption) + (s.title ? s.title : "");
    SetWindowTextA(dlg, text.c_str());
}

// A code was chosen: the box's state is read, told about once, and the
// dialog ends.
void finish(HWND dlg, WelcomeState& s, int16_t code)
{
    s.code = code;
    // Cancel passes through here too, so the tick counts whichever way the user leaves.
    s.showAgain = IsDlgButtonChecked(dlg, kWelcomeDontShow) == BST_CHECKED ? 0 : 1;
    if (!s.showAgain) msgMessage(dlg, kNotAgain, MB_OK | MB_ICONINFORMATION);
    EndDialog(dlg, code);
}

// A release over a label after a press in the dialog acts as the label's
// button.
void onButtonUp(HWND dlg, WelcomeState& s, LPARAM lp)
{
    // A release whose press began outside the dialog is ignored.
    if (!s.buttonDown) return;
    s.buttonDown = false;
    // The cast to short keeps the sign, so a coordinate word of 0xFFFF is -1 and not 65535.
    POINT pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    HWND child = ChildWindowFromPointEx(dlg, pt, CWP_SKIPINVISIBLE);
    // A point over bare dialog surface yields the dialog itself rather than null.
    if (!child || child == dlg) return;
    const int id = GetDlgCtrlID(child);
    // Label 1103 becomes command 103, which welcomeCodeOf turns into code 3, just as if the button
    // had been pressed.
    if (id >= kWelcomeLabelBase && id <= kWelcomeLabelBase + 5)
        PostMessageA(dlg, WM_COMMAND, static_cast<WPARAM>(id - kWelcomeLabelBase + kWelcomeTemplate), 0);
}

INT_PTR CALLBACK welcomeProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onWelcomeInit(dlg, *reinterpret_cast<WelcomeState*>(lp));
        return TRUE;
    }
    WelcomeState* s = stateOf(dlg);
    // Windows sends some messages before WM_INITDIALOG, when no state has been stored yet.
    if (!s) return FALSE;
    switch (msg) {
    case WM_LBUTTONDOWN: s->buttonDown = true; return TRUE;
    case WM_LBUTTONUP: onButtonUp(dlg, *s, lp); return TRUE;
    case WM_COMMAND: {
        const int code = welcomeCodeOf(LOWORD(wp));
        // Ids that are no choice, such as the check box 110, leave the dialog open.
        if (code == -2) return FALSE;
        finish(dlg, *s, static_cast<int16_t>(code));
        return TRUE;
    }
    default: return FALSE;
    }
}
}  // namespace

// Cancel gives -1 and a foreign id -2; the two must stay apart, because -1 ends the dialog and -2
// does not.
int welcomeCodeOf(int id)
{
    if (id == IDCANCEL) return -1;
    if (id >= kWelcomeTemplate && id <= kWelcomeTemplate + 5) return id - kWelcomeTemplate;
    return -2;
}

int16_t welcomeShow(HWND frame, const char* title, int* showAgain)
{
    // If the dialog cannot be shown, these values are the answer: no choice, and show it again.
    WelcomeState s = {title, -1, 1, false};
    DialogBoxParamA(GetModuleHandleA(nullptr), "hello", frame, welcomeProc, reinterpret_cast<LPARAM>(&s));
    if (showAgain) *showAgain = s.showAgain;
    return s.code;
}
