// The one-number and column-and-row dialogs.
#include <climits>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "foundation/valdlg.h"

namespace {
// Two modal dialogs edit one number of a given kind, or a column count and a row count. The public
// functions copy the caller's values into module state, the dialog procedures show and step them,
// and OK reads the fields back into that state. Only an end code of 1 makes the functions store
// the result in the caller's variables, so Cancel leaves them alone. A field that can't be read
// keeps its dialog open.
enum { kIdsNotInteger = 945, kIdsNoColumns = 962, kIdsNoRows = 963 };

// Only the value member that matches kind is loaded and read back. The step and limit pointers
// stay the caller's and must remain valid until the dialog closes.
struct ValueState {
    const char* caption;
    const char* label;
    int16_t kind;
    const void* step;
    const void* minimum;
    const void* maximum;
    int16_t width, precision;
    int16_t shortValue;
    int32_t longValue;
    double doubleValue;
};
ValueState g_value = {};

struct GridState {
    const char* caption;
    int32_t maxCols, maxRows;
    int32_t cols, rows;
    int32_t limit;   // the largest count the caller's variables hold
};
GridState g_grid = {};

// The spin kind that steps a value of the kind.
int16_t spinKindOf(int16_t kind)
{
    return kind == kValShort ? kSpinShort : kind == kValLong ? kSpinLong : kSpinDouble;
}

// Two ids count as OK, and two as Cancel below: the dialog manager itself sends IDOK for Enter and
// IDCANCEL for Esc, while the templates may use their own button ids.
bool isOk(WPARAM wp) { return LOWORD(wp) == IDOK || LOWORD(wp) == kValOk; }
bool isCancel(WPARAM wp) { return LOWORD(wp) == IDCANCEL || LOWORD(wp) == kValCancel; }

void valueOnInit(HWND dlg)
{
    if (g_value.caption && *g_value.caption) SetWindowTextA(dlg, g_value.caption);
    if (g_value.label) SetDlgItemTextA(dlg, kValPrompt, g_value.label);
    switch (g_value.kind) {
    // The cast to UINT keeps the bits of a negative number, and the final TRUE makes them print
    // signed: -5 shows as -5.
    case kValShort: SetDlgItemInt(dlg, kValEdit, static_cast<UINT>(g_value.shortValue), TRUE); break;
    case kValLong: SetDlgItemInt(dlg, kValEdit, static_cast<UINT>(g_value.longValue), TRUE); break;
    default:
        dlgSetDouble(dlg, kValEdit, g_value.doubleValue, g_value.width, g_value.precision);
        break;
    }
}

void valueOnScroll(HWND dlg, WPARAM wp, LPARAM lp)
{
    HWND edit = GetDlgItem(dlg, kValEdit);
    // WM_VSCROLL carries the handle of the control that sent it; messages from anything but the
    // spin bar are ignored.
    if (reinterpret_cast<HWND>(lp) != GetDlgItem(dlg, kValSpin)) return;
    dlgSpinNumber(dlg, kValEdit, LOWORD(wp), spinKindOf(g_value.kind), g_value.step,
                  g_value.minimum, g_value.maximum, g_value.width, g_value.precision);
    SetFocus(edit);
}

// Reads the field by its kind; false leaves the dialog open.
bool valueRead(HWND dlg)
{
    BOOL ok = FALSE;
    switch (g_value.kind) {
    case kValShort: {
        int v = static_cast<int>(GetDlgItemInt(dlg, kValEdit, &ok, TRUE));
        // The range is tested before narrowing, since 40000 would otherwise be stored as a
        // different int16. An empty or non-numeric field leaves ok at FALSE.
        if (!ok || v < SHRT_MIN || v > SHRT_MAX) return false;
        g_value.shortValue = static_cast<int16_t>(v);
        return true;
    }
    case kValLong: {
        int v = static_cast<int>(GetDlgItemInt(dlg, kValEdit, &ok, TRUE));
        if (!ok) return false;
        g_value.longValue = v;
        return true;
    }
    default: return dlgGetDouble(dlg, kValEdit, &g_value.doubleValue) != 0;
    }
}

INT_PTR CALLBACK valueDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: valueOnInit(dlg); return TRUE;
    case WM_VSCROLL: valueOnScroll(dlg, wp, lp); return TRUE;
    case WM_COMMAND:
        if (isOk(wp)) {
            if (valueRead(dlg)) EndDialog(dlg, 1);
            return TRUE;
        }
        if (isCancel(wp)) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// One count of the grid dialog: an integer above 0; otherwise the message
// and the focus on its edit.
bool gridRead(HWND dlg, int id, int positiveId, int32_t* out)
{
    BOOL ok = FALSE;
    int v = static_cast<int>(GetDlgItemInt(dlg, id, &ok, TRUE));
    int text = 0;
    // The limit is that of the caller's variables, not the spin maximum. With a limit of 32767,
    // 40000 gets the not-an-integer message, while 0 and -3 read well and get the positive-count
    // message.
    if (!ok || v > g_grid.limit) text = kIdsNotInteger;
    else if (v <= 0) text = positiveId;
    if (text) {
        msgErrorId(dlg, text);
        SetFocus(GetDlgItem(dlg, id));
        return false;
    }
    *out = v;
    return true;
}

INT_PTR CALLBACK gridDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_grid.caption && *g_grid.caption) SetWindowTextA(dlg, g_grid.caption);
        SetDlgItemInt(dlg, kColEdit, static_cast<UINT>(g_grid.cols), TRUE);
        SetDlgItemInt(dlg, kRowEdit, static_cast<UINT>(g_grid.rows), TRUE);
        return TRUE;
    case WM_VSCROLL: {
        HWND from = reinterpret_cast<HWND>(lp);
        // Both calls receive the message together with its sender and their own spin id; nothing
        // here tells the two bars apart.
        dlgSpinLong(dlg, LOWORD(wp), from, kColSpin, kColEdit, 1, 1, g_grid.maxCols);
        dlgSpinLong(dlg, LOWORD(wp), from, kRowSpin, kRowEdit, 1, 1, g_grid.maxRows);
        return TRUE;
    }
    case WM_COMMAND:
        if (isOk(wp)) {
            int32_t cols, rows;
            // The rows are read only once the columns are good, so one press of OK shows at most
            // one message. The state changes only when both counts pass, never by half.
            if (gridRead(dlg, kColEdit, kIdsNoColumns, &cols) &&
                gridRead(dlg, kRowEdit, kIdsNoRows, &rows)) {
                g_grid.cols = cols;
                g_grid.rows = rows;
                EndDialog(dlg, 1);
            }
            return TRUE;
        }
        if (isCancel(wp)) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

int runGrid(HWND owner)
{
    return static_cast<int>(DialogBoxParamA(GetModuleHandleA(nullptr), "colrow", owner, gridDlgProc, 0));
}
}  // namespace

// Runs the number dialog on a copy of the value. The kind decides how the untyped pointers are
// read, so value must point at an int16, int32 or double to match; an unknown kind or a null
// pointer other than the caption or label answers 0.
int dlgValue(HWND owner, const char* caption, const char* label, int16_t kind, const void* step,
             const void* minimum, const void* maximum, void* value, int16_t width,
             int16_t precision)
{
    if (!value || !step || !minimum || !maximum) return 0;
    if (kind != kValShort && kind != kValLong && kind != kValDouble) return 0;
    g_value = ValueState{caption, label, kind, step, minimum, maximum, width, precision, 0, 0, 0.0};
    if (kind == kValShort) g_value.shortValue = *static_cast<int16_t*>(value);
    else if (kind == kValLong) g_value.longValue = *static_cast<int32_t*>(value);
    else g_value.doubleValue = *static_cast<double*>(value);
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "value", owner, valueDlgProc, 0);
    // DialogBoxParamA answers -1 when the dialog can't be created, which counts as no result just
    // like Cancel.
    if (r != 1) return 0;
    if (kind == kValShort) *static_cast<int16_t*>(value) = g_value.shortValue;
    else if (kind == kValLong) *static_cast<int32_t*>(value) = g_value.longValue;
    else *static_cast<double*>(value) = g_value.doubleValue;
    return 1;
}

// The number dialog with a fixed width of 6 and precision of 2, which on opening affect only the
// display of doubles.
int dlgEditValue(HWND owner, const char* caption, const char* label, int16_t kind,
                 const void* step, const void* minimum, const void* maximum, void* value)
{
    return dlgValue(owner, caption, label, kind, step, minimum, maximum, value, 6, 2);
}

int dlgColRowInt(HWND owner, const char* caption, int32_t maxCols, int32_t* cols,
                 int32_t maxRows, int32_t* rows)
{
    if (!cols || !rows) return 0;
    // The fields are read as int, so INT_MAX as the limit refuses nothing beyond what the reading
    // itself rejects.
    g_grid = GridState{caption, maxCols, maxRows, *cols, *rows, INT_MAX};
    if (runGrid(owner) != 1) return 0;
    *cols = g_grid.cols;
    *rows = g_grid.rows;
    return 1;
}

int dlgColRow(HWND owner, const char* caption, int16_t maxCols, int16_t* cols, int16_t maxRows,
              int16_t* rows)
{
    if (!cols || !rows) return 0;
    // SHRT_MAX makes the dialog refuse counts above 32767, so the narrowing casts after it lose
    // nothing.
    g_grid = GridState{caption, maxCols, maxRows, *cols, *rows, SHRT_MAX};
    if (runGrid(owner) != 1) return 0;
    *cols = static_cast<int16_t>(g_grid.cols);
    *rows = static_cast<int16_t>(g_grid.rows);
    return 1;
}
