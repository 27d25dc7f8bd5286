#include "foundation/valdlg.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The one dialog that runs at a time keeps its values here.
struct ValueState {
    const char* caption;
    const char* label;
    int16_t kind;
    double step, minimum, maximum, value;
    int16_t width, precision;
};
ValueState g_val;

double readKind(int16_t kind, const void* p)
{
    switch (kind) {
    case kValShort: return *static_cast<const int16_t*>(p);
    case kValLong: return *static_cast<const int32_t*>(p);
    default: return *static_cast<const double*>(p);
    }
}

void writeKind(int16_t kind, void* p, double v)
{
    switch (kind) {
    case kValShort: *static_cast<int16_t*>(p) = static_cast<int16_t>(v); break;
    case kValLong: *static_cast<int32_t*>(p) = static_cast<int32_t>(v); break;
    default: *static_cast<double*>(p) = v; break;
    }
}

// Doubles show with the precision, trailing zeros left off.
void showValue(HWND dlg)
{
    char text[64];
    if (g_val.kind == kValDouble) {
        snprintf(text, sizeof text, "%*.*f", g_val.width, g_val.precision, g_val.value);
        char* dot = strchr(text, '.');
        if (dot) {
            char* end = text + strlen(text) - 1;
            while (end > dot && *end == '0') *end-- = 0;
            if (end == dot) *end = 0;
        }
        const char* start = text;
        while (*start == ' ') ++start;
        SetDlgItemTextA(dlg, kValEdit, start);
    } else {
        snprintf(text, sizeof text, "%ld", static_cast<long>(g_val.value));
        SetDlgItemTextA(dlg, kValEdit, text);
    }
}

bool readValue(HWND dlg, double* out)
{
    char text[64];
    GetDlgItemTextA(dlg, kValEdit, text, sizeof text);
    char* end = nullptr;
    double v = g_val.kind == kValDouble ? strtod(text, &end) : static_cast<double>(strtol(text, &end, 10));
    while (end && *end == ' ') ++end;
    if (end == text || (end && *end)) return false;
    *out = v;
    return true;
}

void spin(HWND dlg, int dir)
{
    double v;
    if (!readValue(dlg, &v)) v = g_val.value;
    v += dir * g_val.step;
    if (v > g_val.maximum + 1e-9) v = g_val.minimum;
    if (v < g_val.minimum - 1e-9) v = g_val.maximum;
    g_val.value = v;
    showValue(dlg);
    SetFocus(GetDlgItem(dlg, kValEdit));
}

INT_PTR CALLBACK valueProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_val.caption && *g_val.caption) SetWindowTextA(dlg, g_val.caption);
        SetDlgItemTextA(dlg, kValPrompt, g_val.label ? g_val.label : "");
        showValue(dlg);
        return TRUE;
    case WM_VSCROLL:
        if (LOWORD(wp) == SB_LINEUP) spin(dlg, 1);
        else if (LOWORD(wp) == SB_LINEDOWN) spin(dlg, -1);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: case kValOk: {
            double v;
            if (readValue(dlg, &v)) {
                g_val.value = v;
                EndDialog(dlg, 1);
            }
            return TRUE;
        }
        case IDCANCEL: case kValCancel:
            EndDialog(dlg, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

} // namespace

int dlgValue(HWND owner, const char* caption, const char* label, int16_t kind, const void* step,
             const void* minimum, const void* maximum, void* value, int16_t width, int16_t precision)
{
    g_val = ValueState{caption, label, kind, readKind(kind, step), readKind(kind, minimum),
                       readKind(kind, maximum), readKind(kind, value), width, precision};
    INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "value", owner, valueProc, 0);
    if (r != 1) return 0;
    writeKind(kind, value, g_val.value);
    return 1;
}

int dlgEditValue(HWND owner, const char* caption, const char* label, int16_t kind, const void* step,
                 const void* minimum, const void* maximum, void* value)
{
    return dlgValue(owner, caption, label, kind, step, minimum, maximum, value, 6, 2);
}
