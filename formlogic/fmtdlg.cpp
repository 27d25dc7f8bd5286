// "Fmt": the numeric display format of a field or table cell, with the
// sample of 1234.0 in the code being composed.
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "formlogic/numfmt.h"
#include "formlogic/stydlg.h"

namespace {
// Lets the user compose a packed number format in a modal dialog and shows a sample number in it.
// fmtNumberDlg copies the caller's code into a FmtDlg, whose address the dialog keeps in
// DWLP_USER. initFmtDlg unpacks that code into the controls; from then on recompute goes the other
// way, reading the controls, packing them with fmtComposeCode and refreshing the sample. The
// caller's code is written only after OK, and OK closes the dialog only when recompute succeeds.
const IdTextItem kKinds[] = {
    {1, "Integer"}, {6, "#,###,###"}, {3, "m.n"}, {5, "#,###.00"},
    {11, "#,###.00 RN"}, {12, "#,###.00 PN"}, {10, "#.###,00"}, {4, "E+00"},
};
const IdTextItem kSymbols[] = {{0, "None"}, {1, "$"}, {2, "#"}, {3, "*"}, {4, "~"}, {5, "%"}};
const int16_t kKindCount = sizeof kKinds / sizeof kKinds[0];
const int16_t kSymbolCount = sizeof kSymbols / sizeof kSymbols[0];
const double kSampleValue = 1234.0;

struct FmtDlg {
    int32_t code;
    int32_t kind;   // the code's kind while no row of the list is chosen
};

// The id of the selected row, or fallback when none is selected.
int32_t selectedId(HWND dlg, int16_t id, const IdTextItem* table, int16_t count, int32_t fallback)
{
    // The row index is used as the table index, so the list box must keep the order fillList gave
    // it. In kKinds, for example, row 3 answers id 5.
    const int32_t index = lbGetSelIndex(GetDlgItem(dlg, id));
    if (index < 0 || index >= count) return fallback;
    return table[index].id;
}

void selectRow(HWND dlg, int16_t id, const IdTextItem* table, int16_t count, int32_t value)
{
    const int16_t index = idIndexOf(table, count, value);
    // A value without a row selects none rather than reading past the table.
    SendDlgItemMessageA(dlg, id, LB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

void fillList(HWND dlg, int16_t id, const IdTextItem* table, int16_t count)
{
    HWND list = GetDlgItem(dlg, id);
    lbReset(list);
    for (int16_t i = 0; i < count; ++i) lbAddString(list, table[i].text);
}

// Reads the controls into d->code; false when the decimals are refused.
bool recompute(HWND dlg, FmtDlg* d)
{
    // With no kind row selected, the kind loaded from the code is used, so a kind missing from
    // kKinds survives an OK. The symbol lists fall back to 0 instead, so an unknown prefix or
    // suffix is dropped.
    const int32_t kind = selectedId(dlg, kFmtKindList, kKinds, kKindCount, d->kind);
    int32_t decimals = 0;
    if (kind == kFmtFixed || kind == kFmtScientific || kind == kFmtGrouped) {
        dlgEnableItem(dlg, kFmtDecimals, true);
        dlgEnableItem(dlg, kFmtSpin, true);
        char text[32];
        GetDlgItemTextA(dlg, kFmtDecimals, text, sizeof text);
        strTrimBlanks(text);
        // An empty or non-numeric box stops here without a message; d->code and the sample keep
        // their last values.
        if (!text[0] || !strIsInteger(text)) return false;
        decimals = strtol(text, nullptr, 10);
        if (decimals > kFmtMaxDecimals) {
            char message[128];
            wsprintfA(message, "The decimal digits mut not exceed %d.", kFmtMaxDecimals);
            msgError(dlg, message);
            dlgFocusSelectAll(dlg, kFmtDecimals);
            return false;
        }
        // A negative count would spill into the suffix byte of the code.
        if (decimals < 0) {
            dlgFocusSelectAll(dlg, kFmtDecimals);
            return false;
        }
    } else {
        // The other kinds have a fixed count, which overwrites the box before it is locked. A
        // later switch to a kind with free decimals starts from that number.
        decimals = kind == kFmtInteger || kind == kFmtHex ? 0 : 2;
        dlgSetLong(dlg, kFmtDecimals, decimals);
        dlgEnableItem(dlg, kFmtDecimals, false);
        dlgEnableItem(dlg, kFmtSpin, false);
    }
    const int32_t suffix = selectedId(dlg, kFmtSuffixList, kSymbols, kSymbolCount, 0);
    const int32_t prefix = selectedId(dlg, kFmtPrefixList, kSymbols, kSymbolCount, 0);
    d->code = fmtComposeCode(kind, decimals, suffix, prefix);
    char sample[kFmtTextMax];
    fmtFormatNumber(sample, kSampleValue, d->code);
    SetDlgItemTextA(dlg, kFmtSample, sample);
    return true;
}

void initFmtDlg(HWND dlg, FmtDlg* d)
{
    const int32_t code = d->code;
    d->kind = code & 0xFF;
    // Stored counts above the largest are shown as the largest, the count
    // the formatter uses for them.
    int32_t decimals = (code >> 8) & 0xFF;
    if (d->kind == 0) decimals = 2;
    if (decimals > kFmtMaxDecimals) decimals = kFmtMaxDecimals;
    dlgSetLong(dlg, kFmtDecimals, decimals);
    fillList(dlg, kFmtKindList, kKinds, kKindCount);
    fillList(dlg, kFmtPrefixList, kSymbols, kSymbolCount);
    fillList(dlg, kFmtSuffixList, kSymbols, kSymbolCount);
    selectRow(dlg, kFmtKindList, kKinds, kKindCount, d->kind);
    // The code is signed, so shifting a negative one right brings in copies of the sign bit; the
    // mask leaves just the byte, 0 to 255.
    selectRow(dlg, kFmtPrefixList, kSymbols, kSymbolCount, (code >> 24) & 0xFF);
    selectRow(dlg, kFmtSuffixList, kSymbols, kSymbolCount, (code >> 16) & 0xFF);
    // Must come last: it reads back the controls filled above to set the enabled state and draw
    // the first sample.
    recompute(dlg, d);
}

void onSpin(HWND dlg, FmtDlg* d, int code, HWND from)
{
    if (!from || GetDlgCtrlID(from) != kFmtSpin) return;
    // SB_LINEUP to SB_PAGEDOWN are 0 to 3, the line and page steps. Thumb moves and SB_ENDSCROLL
    // have higher codes and are ignored, so the end of a click is not taken for another step.
    if (code < SB_LINEUP || code > SB_PAGEDOWN) return;
    dlgSpinInt(dlg, kFmtDecimals, code, 1, 0, kFmtMaxDecimals);
    recompute(dlg, d);
}

INT_PTR CALLBACK fmtProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG stores the pointer; Windows sends some messages before that, hence
    // the tests of d below.
    FmtDlg* d = reinterpret_cast<FmtDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        initFmtDlg(dlg, reinterpret_cast<FmtDlg*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (d) onSpin(dlg, d, LOWORD(wp), reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_COMMAND:
        if (!d) break;
        switch (LOWORD(wp)) {
        case IDOK:
            // Typing in the decimals box does not run recompute, so OK runs it once more to pick
            // up typed digits.
            if (recompute(dlg, d)) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case kFmtHelp: hlpShowKeyword(dlg, "Numeric Format Dialog Box"); return TRUE;
        case kFmtKindList:
        case kFmtPrefixList:
        case kFmtSuffixList:
            if (HIWORD(wp) == LBN_SELCHANGE) recompute(dlg, d);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
}  // namespace

int32_t fmtComposeCode(int32_t kind, int32_t decimals, int32_t suffix, int32_t prefix)
{
    // One byte each, from the lowest: kind, decimals, suffix, prefix. Kind 3 with 2 decimals and
    // no symbols gives 3 + 2 * 256 = 515. The shifts are unsigned because a prefix above 127
    // reaches the sign bit.
    const uint32_t code = (static_cast<uint32_t>(kind) & 0xFF) | (static_cast<uint32_t>(decimals) & 0xFF) << 8 |
                          (static_cast<uint32_t>(suffix) & 0xFF) << 16 | (static_cast<uint32_t>(prefix) & 0xFF) << 24;
    return static_cast<int32_t>(code);
}

bool fmtNumberDlg(HWND owner, int32_t* code)
{
    if (!code) return false;
    FmtDlg d = {*code, 0};
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "Fmt", owner, fmtProc,
                                      reinterpret_cast<LPARAM>(&d));
    if (r != IDOK) return false;
    *code = d.code;
    return true;
}
