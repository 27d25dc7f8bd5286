// The number dialogs.
#include "formlogic/numdlg.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"

namespace {
// The caption, its NUL and the prompt travel in one buffer.
const int kTitleBuffer = 256;

struct NumberState {
    char titles[kTitleBuffer];
    int32_t minimum, maximum;
    int32_t lineStep, pageStep;
    int32_t value;
    bool spin;
};
NumberState* g_number = nullptr;

void packTitles(NumberState* s, const char* caption, const char* prompt)
{
    memset(s->titles, 0, sizeof s->titles);
    const size_t c = caption ? strnlen(caption, kTitleBuffer / 2 - 1) : 0;
    if (c) memcpy(s->titles, caption, c);
    const size_t room = kTitleBuffer - c - 2;
    const size_t p = prompt ? strnlen(prompt, room) : 0;
    if (p) memcpy(s->titles + c + 1, prompt, p);
}
const char* captionOf(const NumberState* s) { return s->titles; }
const char* promptOf(const NumberState* s) { return s->titles + strlen(s->titles) + 1; }

int32_t clamp(int64_t v, int32_t minimum, int32_t maximum)
{
    if (v < minimum) return minimum;
    if (v > maximum) return maximum;
    return static_cast<int32_t>(v);
}

void showValue(HWND dlg, int32_t v)
{
    SetDlgItemInt(dlg, kNumValue, static_cast<UINT>(v), TRUE);
}

void initNumberDlg(HWND dlg, NumberState* s)
{
    if (captionOf(s)[0]) SetWindowTextA(dlg, captionOf(s));
    if (promptOf(s)[0] || !s->spin) SetDlgItemTextA(dlg, kNumPrompt, promptOf(s));
    showValue(dlg, s->value);
    if (!s->spin) {
        HWND bar = GetDlgItem(dlg, kNumBar);
        SetScrollRange(bar, SB_CTL, s->minimum, s->maximum, FALSE);
        SetScrollPos(bar, SB_CTL, clamp(s->value, s->minimum, s->maximum), TRUE);
    }
    SendDlgItemMessageA(dlg, kNumValue, EM_SETSEL, 0, -1);
}

void onBar(HWND dlg, NumberState* s, int code, int thumb)
{
    HWND bar = GetDlgItem(dlg, kNumBar);
    int64_t v = GetScrollPos(bar, SB_CTL);
    switch (code) {
    case SB_LINELEFT: v -= s->lineStep; break;
    case SB_LINERIGHT: v += s->lineStep; break;
    case SB_PAGELEFT: v -= s->pageStep; break;
    case SB_PAGERIGHT: v += s->pageStep; break;
    case SB_THUMBPOSITION: v = thumb; break;
    default: return;
    }
    const int32_t now = clamp(v, s->minimum, s->maximum);
    SetScrollPos(bar, SB_CTL, now, TRUE);
    showValue(dlg, now);
}

void acceptNumberDlg(HWND dlg, NumberState* s)
{
    char text[64] = "";
    GetDlgItemTextA(dlg, kNumValue, text, sizeof text);
    s->value = dlgNumberRead(text, s->minimum, s->maximum);
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK numberProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    NumberState* s = g_number;
    if (!s) return FALSE;
    switch (msg) {
    case WM_INITDIALOG: initNumberDlg(dlg, s); return TRUE;
    case WM_HSCROLL:
        if (!s->spin && reinterpret_cast<HWND>(lp) == GetDlgItem(dlg, kNumBar))
            onBar(dlg, s, LOWORD(wp), static_cast<int16_t>(HIWORD(wp)));
        return TRUE;
    case WM_VSCROLL:
        if (s->spin)
            dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kNumBar, kNumValue,
                         static_cast<int16_t>(s->lineStep), static_cast<int16_t>(s->minimum),
                         static_cast<int16_t>(s->maximum));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: acceptNumberDlg(dlg, s); return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

bool run(HWND owner, const char* name, NumberState* s, int32_t* value)
{
    NumberState* outer = g_number;
    g_number = s;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, numberProc, 0);
    g_number = outer;
    if (r != 1) return false;
    *value = s->value;
    return true;
}
}  // namespace

int32_t dlgNumberRead(const char* text, int32_t minimum, int32_t maximum)
{
    int64_t v = 0;
    if (text) {
        while (*text == ' ' || *text == '\t') ++text;
        char* end = nullptr;
        errno = 0;
        const long long n = strtoll(text, &end, 10);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (end != text && end && *end == 0) v = errno == ERANGE ? (n < 0 ? INT64_MIN : INT64_MAX) : n;
    }
    return clamp(v, minimum, maximum);
}

bool dlgNumberScroll(HWND owner, const char* caption, const char* prompt, int32_t minimum, int32_t maximum,
                     int32_t lineStep, int32_t pageStep, int32_t* value)
{
    if (!value || minimum > maximum) return false;
    NumberState s = {};
    packTitles(&s, caption, prompt);
    s.minimum = minimum;
    s.maximum = maximum;
    s.lineStep = lineStep;
    s.pageStep = pageStep;
    s.value = *value;
    return run(owner, "number", &s, value);
}

bool dlgNumberSpin(HWND owner, const char* caption, const char* prompt, int16_t minimum, int16_t maximum,
                   int16_t step, int32_t* value)
{
    if (!value || minimum > maximum) return false;
    NumberState s = {};
    packTitles(&s, caption, prompt);
    s.minimum = minimum;
    s.maximum = maximum;
    s.lineStep = step;
    s.value = *value;
    s.spin = true;
    return run(owner, "number_1", &s, value);
}
