// The "Ruler" dialog: subdivisions of the unit, rulers on or off, grid style.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "foundation/msg.h"
#include "workspace/rulpair.h"

namespace {
// Runs the modal ruler settings dialog on a private copy of the caller's values. rulShowDialog
// fills a RulDlgData and passes it to rulDlgProc, which loads the controls from it and keeps its
// address in the dialog's user data. OK goes through onRulOk, where rulCheckDivisions must accept
// the text before the copy is updated. The caller's variables are written only after the dialog
// has ended with 1.
enum { kIdDivisions = 1200, kIdSpin = 1201, kIdShown = 102, kIdGridNone = 200, kIdGridDots = 201,
       kIdGridLines = 202 };

// The grid value is 0 for none, 1 for dots and 2 for lines, in the order of the radio button ids.
struct RulDlgData {
    int16_t divisions;
    bool shown;
    int grid;
};

void stepDivisions(HWND dlg, int by)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, kIdDivisions, text, sizeof text);
    int v = atoi(text) + by;
    // Stepping wraps within 1 to 100, so 100 goes up to 1 and 1 goes down to 100. Typed values
    // above 100 still pass on OK.
    if (v > 100) v = 1;
    if (v < 1) v = 100;
    SetDlgItemInt(dlg, kIdDivisions, static_cast<UINT>(v), FALSE);
    // The focus stays where the user types.
    SetFocus(GetDlgItem(dlg, kIdDivisions));
}

bool onRulOk(HWND dlg, RulDlgData* d)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, kIdDivisions, text, sizeof text);
    int v = 0;
    // Returning false keeps the dialog open with the text as typed.
    if (const char* bad = rulCheckDivisions(text, &v)) {
        msgBoxCaption(dlg, bad, "Error", MB_OK | MB_ICONSTOP);
        SetFocus(GetDlgItem(dlg, kIdDivisions));
        return false;
    }
    d->divisions = static_cast<int16_t>(v);
    d->shown = IsDlgButtonChecked(dlg, kIdShown) == BST_CHECKED;
    d->grid = IsDlgButtonChecked(dlg, kIdGridLines) == BST_CHECKED ? 2
              : IsDlgButtonChecked(dlg, kIdGridDots) == BST_CHECKED ? 1 : 0;
    return true;
}

INT_PTR CALLBACK rulDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    RulDlgData* d = reinterpret_cast<RulDlgData*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<RulDlgData*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SetDlgItemInt(dlg, kIdDivisions, static_cast<UINT>(d->divisions), FALSE);
        CheckDlgButton(dlg, kIdShown, d->shown ? BST_CHECKED : BST_UNCHECKED);
        // A grid value outside 0 to 2 selects the "none" button.
        CheckRadioButton(dlg, kIdGridNone, kIdGridLines, kIdGridNone + (d->grid >= 0 && d->grid <= 2 ? d->grid : 0));
        return TRUE;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lp) == GetDlgItem(dlg, kIdSpin)) {
            if (LOWORD(wp) == SB_LINEUP) stepDivisions(dlg, 1);
            if (LOWORD(wp) == SB_LINEDOWN) stepDivisions(dlg, -1);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case 999:
            // The pointer is null until WM_INITDIALOG has stored it, and messages can arrive
            // before that.
            if (d && onRulOk(dlg, d)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL:
        case 998: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// Returns null on success, otherwise the message to show; the output is written only on success.
// Blanks around the number are accepted, so " 16 " passes and "16x" does not.
const char* rulCheckDivisions(const char* text, int* out)
{
    const char* bad = "Incorrect input.  Please re-enter";
    while (*text == ' ' || *text == '\t') ++text;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (end == text) return bad;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return bad;
    if (v <= 0) return "Frquency must be greater than 0";
    // The result must fit the int16_t field; strtol's clamped value for an overlong number is
    // refused here too.
    if (v > 32767) return bad;
    *out = static_cast<int>(v);
    return nullptr;
}

int rulShowDialog(HWND owner, int16_t* divisions, bool* shown, int* gridStyle)
{
    if (!divisions || !shown || !gridStyle) return 0;
    RulDlgData d = {*divisions > 0 ? *divisions : static_cast<int16_t>(16), *shown, *gridStyle};
    HINSTANCE inst = GetModuleHandleA(nullptr);
    // Cancel gives 0 and a dialog that could not be created gives 0 or -1, so only 1 counts as
    // confirmed.
    if (DialogBoxParamA(inst, "Ruler", owner, rulDlgProc, reinterpret_cast<LPARAM>(&d)) != 1) return 0;
    *divisions = d.divisions;
    *shown = d.shown;
    *gridStyle = d.grid;
    return 1;
}
