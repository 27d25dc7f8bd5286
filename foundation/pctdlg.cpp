// The "Percent" dialog and its check.
#include "foundation/pctdlg.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"

// Asks for a percentage in a modal dialog and checks the typed text. dlgPercent puts the caption
// and start value in g_pct, pctDlgProc shows them and stores the new value there on OK, and
// dlgPercent hands it back. That shared state serves one dialog at a time.
const char kPctTooLargeText[] = "Must not be greater than 800";

namespace {
struct PctState {
    const char* caption;
    int16_t value;
};
PctState g_pct = {};

INT_PTR CALLBACK pctDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_pct.caption && *g_pct.caption) SetWindowTextA(dlg, g_pct.caption);
        // The cast extends the sign and TRUE shows the number as signed, so a negative start value
        // reads correctly.
        SetDlgItemInt(dlg, kPctEdit, static_cast<UINT>(g_pct.value), TRUE);
        return TRUE;
    case WM_VSCROLL:
        dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kPctSpin, kPctEdit, 5, 0, 400);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            char text[64] = "";
            GetDlgItemTextA(dlg, kPctEdit, text, sizeof text);
            int16_t v = 0;
            const int r = dlgPercentCheck(text, &v);
            // The other failure codes double as message ids for msgWarningId.
            if (r == kPctTooLarge) msgWarning(dlg, kPctTooLargeText);
            else if (r != kPctOk) msgWarningId(dlg, r);
            if (r != kPctOk) {
                SetFocus(GetDlgItem(dlg, kPctEdit));
                return TRUE;
            }
            // Stored only after the check passes, so a cancelled dialog changes nothing.
            g_pct.value = v;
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
}  // namespace

int dlgPercentCheck(const char* text, int16_t* value)
{
    if (!text) return kPctNotInteger;
    while (*text == ' ' || *text == '\t') ++text;
    // Without this, strtol would give 0 for blank text and the answer would be kPctNotPositive.
    if (!*text) return kPctNotInteger;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it.
    errno = 0;
    const long v = strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Text left after the number is refused, so "50%" and "12.5" fail while " 75 " passes.
    if (!end || *end || errno == ERANGE) return kPctNotInteger;
    if (v <= 0) return kPctNotPositive;
    if (v > kPctMax) return kPctTooLarge;
    if (value) *value = static_cast<int16_t>(v);
    return kPctOk;
}

int dlgPercent(HWND owner, int16_t* percent, const char* caption)
{
    if (!percent) return 0;
    g_pct = PctState{caption, *percent};
    // Cancel gives 0 and a dialog that cannot open gives -1; both leave the caller's value alone.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "percent", owner, pctDlgProc, 0) != 1) return 0;
    *percent = g_pct.value;
    return 1;
}
