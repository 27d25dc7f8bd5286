// The text format dialog: working values while it runs, the two style
// sub-dialogs, and the checks OK makes before the settings change.
#include "editing/txfmtdlg.h"
#include "formlogic/stydlg.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"

namespace {
const int16_t kFrameRounded = 3;

// The values the dialog edits; the caller's settings change only on OK.
struct TxFmtWork {
    int32_t columns;
    int32_t borderPoints;
    int16_t frameStyle;
    uint32_t frameCorner;
    int16_t columnRule;
    bool extend;
};

void fmtDlgOnInit(HWND dlg, const TxFmtWork* w)
{
    SetDlgItemInt(dlg, kTxFmtColumns, static_cast<UINT>(w->columns), FALSE);
    SetDlgItemInt(dlg, kTxFmtBorder, static_cast<UINT>(w->borderPoints), FALSE);
    CheckDlgButton(dlg, kTxFmtExtend, BST_UNCHECKED);
}

void onFrameStyle(HWND dlg, TxFmtWork* w)
{
    int16_t style = w->frameStyle;
    uint32_t corner = w->frameCorner;
    if (!styFrameDlg(dlg, "Frame Style", &style, &corner)) return;
    w->frameStyle = style;
    w->frameCorner = (style & 0xFF) == kFrameRounded ? corner : 0;
}

void onRuleStyle(HWND dlg, TxFmtWork* w)
{
    int32_t rule = w->columnRule;
    if (!dlgLineStyle(dlg, "Border Style", &rule)) return;
    w->columnRule = static_cast<int16_t>(rule);
}

// An edit read as an unsigned number: text that is none reads as 0, and so
// does a number too large for the field (which the range check refuses).
int32_t unsignedOf(HWND dlg, int id)
{
    BOOL ok = FALSE;
    const UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
    if (ok) return v > 0x7FFFFFFFu ? -1 : static_cast<int32_t>(v);
    char text[32] = "";
    dlgGetTrimmedText(dlg, static_cast<int16_t>(id), text, sizeof text);
    // Digits that overflow are a number out of range, not "no number".
    return text[0] >= '0' && text[0] <= '9' ? -1 : 0;
}

bool fmtDlgRefuse(HWND dlg, const char* text, int id)
{
    msgError(dlg, text);
    dlgFocusSelectAll(dlg, static_cast<int16_t>(id));
    return false;
}

// Reads the edits; false (after a message) keeps the dialog open.
bool fmtDlgOnOk(HWND dlg, TxFmtWork* w)
{
    const int32_t columns = unsignedOf(dlg, kTxFmtColumns);
    if (columns < 0 || columns > kTxMaxColumns)
        return fmtDlgRefuse(dlg, "Number of text columns must be between 0 and 16.", kTxFmtColumns);
    const int32_t border = unsignedOf(dlg, kTxFmtBorder);
    if (border < 0 || border > kTxFmtMaxBorder)
        return fmtDlgRefuse(dlg, "Border offsets must be between 0 and 64 points.", kTxFmtBorder);
    w->columns = columns;
    w->borderPoints = border;
    w->extend = IsDlgButtonChecked(dlg, kTxFmtExtend) == BST_CHECKED;
    return true;
}

void fmtDlgOnSpin(HWND dlg, WPARAM wp, LPARAM lp)
{
    HWND from = reinterpret_cast<HWND>(lp);
    const int code = LOWORD(wp);
    if (!dlgSpinLong(dlg, code, from, kTxFmtColumnsSpin, kTxFmtColumns, 1, 1, kTxMaxColumns))
        dlgSpinLong(dlg, code, from, kTxFmtBorderSpin, kTxFmtBorder, 1, 1, kTxFmtMaxBorder);
}

INT_PTR CALLBACK txFmtProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    TxFmtWork* w = reinterpret_cast<TxFmtWork*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        fmtDlgOnInit(dlg, reinterpret_cast<TxFmtWork*>(lp));
        return TRUE;
    case WM_VSCROLL: fmtDlgOnSpin(dlg, wp, lp); return TRUE;
    case WM_COMMAND:
        if (!w) return FALSE;
        switch (LOWORD(wp)) {
        case kTxFmtFrame: onFrameStyle(dlg, w); return TRUE;
        case kTxFmtRule: onRuleStyle(dlg, w); return TRUE;
        case IDOK:
            if (fmtDlgOnOk(dlg, w)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int txFmtDialog(HWND owner, ColumnSettings* cs, const PageRect* page)
{
    if (!cs) return 0;
    TxFmtWork w = {cs->count, unTwipsToPoints(cs->hBorder), cs->frameStyle,
                   static_cast<uint32_t>(cs->frameCorner), cs->columnRule, false};
    if (w.columns < 0) w.columns = 0;
    if (w.borderPoints < 0) w.borderPoints = 0;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "txfmt", owner, txFmtProc,
                                      reinterpret_cast<LPARAM>(&w));
    if (r != 1) return 0;
    cs->count = static_cast<int16_t>(w.columns);
    cs->hBorder = cs->vBorder = w.borderPoints * 20;
    cs->frameStyle = w.frameStyle;
    cs->frameCorner = static_cast<int32_t>(w.frameCorner);
    cs->columnRule = w.columnRule;
    if (w.extend && page) {
        cs->left = page->left;
        cs->top = page->top;
        cs->right = page->right;
        cs->bottom = page->bottom;
    }
    return 1;
}
