// Dialog controls by item id, edit-field texts and numbers, spin steps.
#include "foundation/dlg.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "foundation/str.h"

// Finds controls by dialog and id on every call and keeps no state of its own, so a field's text
// is the only store of its value. The number routines read that text through dlgGetTrimmedText,
// check it whole before converting, and write the result back as text. The spin wrappers that take
// a spin id first match the sending control; all of them hand typed limits by address to
// dlgSpinNumber, which parses, steps, wraps at the limits and rewrites the field.
void dlgShowItem(HWND dlg, int16_t id, bool show)
{
    ShowWindow(GetDlgItem(dlg, id), show ? SW_SHOW : SW_HIDE);
}

void dlgEnableItem(HWND dlg, int16_t id, bool enable)
{
    HWND c = GetDlgItem(dlg, id);
    if (c) EnableWindow(c, enable);
}

void dlgFocusItem(HWND dlg, int16_t id)
{
    HWND c = GetDlgItem(dlg, id);
    if (c) SetFocus(c);
}

void dlgLimitText(HWND dlg, int16_t id, int32_t n)
{
    SendDlgItemMessageA(dlg, id, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

void dlgSelectAllText(HWND dlg, int16_t id)
{
    // The range 0 to -1 is the edit control's way of saying the whole text.
    SendDlgItemMessageA(dlg, id, EM_SETSEL, 0, -1);
}

void dlgFocusSelectAll(HWND dlg, int16_t id)
{
    dlgSelectAllText(dlg, id);
    dlgFocusItem(dlg, id);
}

int16_t dlgGetCheckedRadio(HWND dlg, int16_t first, int16_t last)
{
    // The counter is wider than the ids, so a last id of 32767 still ends the loop. The ids must
    // run consecutively; 0 stands for no button checked.
    for (int32_t id = first; id <= last; ++id)
        if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) return static_cast<int16_t>(id);
    return 0;
}

void dlgSetTextBlock(HWND dlg, int16_t id, GmHandle text)
{
    GmLock<char> p(text);
    // A block that gives no pointer clears the control instead of leaving its old text.
    SetDlgItemTextA(dlg, id, p ? p.get() : "");
}

// Takes over h: it is freed when there is no window, no text or no memory, so the caller must go
// on with the returned handle only.
GmHandle wndGetTextHandle(HWND w, GmHandle h)
{
    int n = w ? GetWindowTextLengthA(w) : 0;
    if (n <= 0) {
        gmFree(h);
        return nullptr;
    }
    GmHandle grown = gmReAlloc(h, n + 1);
    if (!grown) {
        gmFree(h);
        return nullptr;
    }
    {
        GmLock<char> p(grown);
        GetWindowTextA(w, p.get(), n + 1);
        p.get()[n] = '\0';
        // The length asked for beforehand can be more than the text delivered. An empty result is
        // noted here and freed after the lock's scope has ended, so the caller gets none and not a
        // block holding "".
        if (!p.get()[0]) n = 0;
    }
    if (n == 0) {
        gmFree(grown);
        return nullptr;
    }
    return grown;
}

GmHandle dlgGetTextHandle(HWND dlg, int16_t id, GmHandle h)
{
    return wndGetTextHandle(GetDlgItem(dlg, id), h);
}

int32_t dlgGetTrimmedText(HWND dlg, int16_t id, char* buf, int32_t n)
{
    if (!buf || n <= 0) return 0;
    // Emptied first, so the buffer holds a valid string even when the control yields nothing.
    buf[0] = '\0';
    int32_t got = GetDlgItemTextA(dlg, id, buf, n);
    buf[n - 1] = '\0';
    if (got <= 0) return got;
    strTrimChar(buf, ' ');
    // Measured again because trimming may have shortened the text: " 12 " was read as 4 characters
    // and answers 2.
    return static_cast<int32_t>(strlen(buf));
}

int dlgAppendText(HWND dlg, int16_t id, const char* text)
{
    HWND e = GetDlgItem(dlg, id);
    int n = GetWindowTextLengthA(e);
    // An empty selection at the end makes the replacement below an insertion there; without it the
    // user's current selection would be overwritten.
    SendMessageA(e, EM_SETSEL, n, n);
    SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text ? text : ""));
    return 1;
}

void dlgSetLong(HWND dlg, int16_t id, int32_t value)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%-*ld", 20, static_cast<long>(value));
    strTrimRightChar(buf, ' ');
    SetDlgItemTextA(dlg, id, buf);
}

int dlgSetDouble(HWND dlg, int16_t id, double value, int16_t width, int16_t precision)
{
    // Huge values or widths are cut at the buffer, never written past it.
    char buf[256];
    // Left-justified, so the padding falls on the right where the trim removes it: 2.5 with width
    // 6 and precision 2 is "2.50" and two spaces, then "2.50".
    snprintf(buf, sizeof buf, "%-*.*f", static_cast<int>(width), static_cast<int>(precision), value);
    strTrimRightChar(buf, ' ');
    SetDlgItemTextA(dlg, id, buf);
    return 1;
}

int dlgGetDouble(HWND dlg, int16_t id, double* out)
{
    char buf[256];
    dlgGetTrimmedText(dlg, id, buf, sizeof buf);
    // Text that is not a number answers 0 and leaves *out as it was.
    if (strIsNumber(buf) == 0) return 0;
    if (out) *out = atof(buf);
    return 1;
}

namespace {
// Steps, wraps and answers the new value; false when the code moves nothing
// (the value is still written back by the caller).
template <typename T>
T spinStep(T value, int code, T step, T minimum, T maximum)
{
    if (code == SB_LINEUP || code == SB_PAGEUP)
        value = static_cast<T>(value + step);
    else if (code == SB_LINEDOWN || code == SB_PAGEDOWN)
        value = static_cast<T>(value - step);
    // Passing one limit lands exactly on the other and the overshoot is dropped: in 0 to 10, 9
    // stepped up by 3 is 12 and becomes 0. The test also runs when the code moved nothing, so a
    // typed 15 becomes 0 as well.
    if (value > maximum)
        value = minimum;
    else if (value < minimum)
        value = maximum;
    return value;
}
}  // namespace

// The kind fixes what the three pointers must point at: int16_t for kSpinShort, int32_t for
// kSpinLong, float for kSpinFloat, double for kSpinDouble. The answer is 1 on every path, so it
// does not tell whether the field changed.
int dlgSpinNumber(HWND dlg, int16_t editId, int code, int16_t kind, const void* step,
                  const void* minimum, const void* maximum, int16_t width, int16_t precision)
{
    if (!step || !minimum || !maximum) return 1;
    if (kind == kSpinShort || kind == kSpinLong) {
        // The text must be an integer and nothing else: the platform's own
        // reader takes "10.5" as 10 on some systems.
        char text[256];
        dlgGetTrimmedText(dlg, editId, text, sizeof text);
        if (strIsInteger(text) != 1) return 1;
        int32_t v = strToLongN(text);
        if (kind == kSpinShort) {
            int16_t r = spinStep<int16_t>(static_cast<int16_t>(v), code,
                                          *static_cast<const int16_t*>(step),
                                          *static_cast<const int16_t*>(minimum),
                                          *static_cast<const int16_t*>(maximum));
            SetDlgItemInt(dlg, editId, static_cast<UINT>(static_cast<int32_t>(r)), TRUE);
        } else {
            // 32-bit arithmetic wraps like the platform's own integers.
            int32_t s = *static_cast<const int32_t*>(step);
            int32_t lo = *static_cast<const int32_t*>(minimum);
            int32_t hi = *static_cast<const int32_t*>(maximum);
            // Summed in 64 bits to avoid signed overflow; the casts below then keep the low 32
            // bits, so 2147483647 plus 1 is -2147483648 when the limits are tested.
            int64_t r = v;
            if (code == SB_LINEUP || code == SB_PAGEUP) r += s;
            else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) r -= s;
            int32_t w = static_cast<int32_t>(static_cast<uint32_t>(r));
            if (w > hi) w = lo;
            else if (w < lo) w = hi;
            SetDlgItemInt(dlg, editId, static_cast<UINT>(w), TRUE);
        }
        return 1;
    }
    if (kind != kSpinFloat && kind != kSpinDouble) return 1;
    double v = 0;
    if (!dlgGetDouble(dlg, editId, &v)) return 1;
    double s, lo, hi;
    // Float values are widened here so that one double step serves both real kinds.
    if (kind == kSpinFloat) {
        s = *static_cast<const float*>(step);
        lo = *static_cast<const float*>(minimum);
        hi = *static_cast<const float*>(maximum);
    } else {
        s = *static_cast<const double*>(step);
        lo = *static_cast<const double*>(minimum);
        hi = *static_cast<const double*>(maximum);
    }
    dlgSetDouble(dlg, editId, spinStep<double>(v, code, s, lo, hi), width, precision);
    return 1;
}

int dlgSpinNumberDefault(HWND dlg, int16_t editId, int code, int16_t kind, const void* step,
                         const void* minimum, const void* maximum)
{
    // Width 6 and precision 2 matter only to the real kinds; the integer kinds are written by
    // SetDlgItemInt.
    return dlgSpinNumber(dlg, editId, code, kind, step, minimum, maximum, 6, 2);
}

int dlgSpinInt(HWND dlg, int16_t editId, int code, int16_t step, int16_t minimum, int16_t maximum)
{
    // The addresses of these parameters are good only during the call, which is enough because
    // dlgSpinNumber reads the values and keeps no pointer.
    return dlgSpinNumberDefault(dlg, editId, code, kSpinShort, &step, &minimum, &maximum);
}

static bool isSpin(HWND from, int16_t spinId)
{
    return from && GetDlgCtrlID(from) == spinId;
}

int dlgSpinShort(HWND dlg, int code, HWND from, int16_t spinId, int16_t editId, int16_t step,
                 int16_t minimum, int16_t maximum)
{
    // 0 means the message came from another control, so a caller can try several spins in turn.
    if (!isSpin(from, spinId)) return 0;
    return dlgSpinNumberDefault(dlg, editId, code, kSpinShort, &step, &minimum, &maximum);
}

int dlgSpinLong(HWND dlg, int code, HWND from, int16_t spinId, int16_t editId, int32_t step,
                int32_t minimum, int32_t maximum)
{
    if (!isSpin(from, spinId)) return 0;
    return dlgSpinNumberDefault(dlg, editId, code, kSpinLong, &step, &minimum, &maximum);
}

int dlgSpinReal(HWND dlg, int code, HWND from, int16_t spinId, int16_t editId, double step,
                double minimum, double maximum)
{
    if (!isSpin(from, spinId)) return 0;
    // The next step starts from the two decimals written to the field: 1.00 stepped by 0.25 is
    // stored as "1.25".
    return dlgSpinNumberDefault(dlg, editId, code, kSpinDouble, &step, &minimum, &maximum);
}
