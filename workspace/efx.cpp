// The effects record and the "bdse" dialog.
#include "workspace/efx.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/dlg.h"
#include "foundation/msg.h"

// Holds the slide-show effect list and edits an effects record through a modal dialog. efxDialog
// copies the caller's block into the shared g_rec, the dialog procedure fills the controls from it
// and stores checked input back into it, and the block is rewritten only after OK. Because g_rec
// is the one working copy, two of these dialogs must not run at once. List rows and table rows
// share their order, which is how a selection turns into an effect code.
const EfxEffect kEfxEffects[16] = {
    {0, "Normal"},        {2, "Left to right"}, {3, "Right to left"},  {4, "Top to bottom"},
    {5, "Bottom to top"}, {24, "Zoom in"},      {23, "Zoom out"},      {28, "Checker board"},
    {29, "Kaledoscope"},  {36, "Random block"}, {90, "Explode"},       {91, "Implode"},
    {94, "Slide left"},   {95, "Slide right"},  {106, "Push left"},    {107, "Push right"},
};

namespace {
EfxSettings g_rec = {};

// A whole number with nothing else but blanks around it.
bool readInt(const char* text, long* out)
{
    // " 12 " gives 12; an empty or blank text, "12a" and "1 2" all fail.
    if (!text) return false;
    while (*text == ' ') ++text;
    if (!*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // reject a good number.
    errno = 0;
    const long v = strtol(text, &end, 10);
    while (end && *end == ' ') ++end;
    if (!end || *end || errno == ERANGE || v > INT32_MAX || v < INT32_MIN) return false;
    *out = v;
    return true;
}

std::string numberText(HWND dlg, int id)
{
    char buf[64] = "";
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

void onEfxInit(HWND dlg)
{
    HWND combo = GetDlgItem(dlg, kEfxCombo);
    // A code that is not in the table shows as row 0, "Normal", and OK then stores code 0.
    int sel = 0;
    for (int i = 0; i < 16; ++i) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kEfxEffects[i].text));
        if (kEfxEffects[i].code == g_rec.effect) sel = i;
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    SetDlgItemInt(dlg, kEfxGrain, static_cast<UINT>(g_rec.grain), TRUE);
    SetDlgItemInt(dlg, kEfxDelay, static_cast<UINT>(g_rec.delay), TRUE);
    SetDlgItemInt(dlg, kEfxPasses, static_cast<UINT>(g_rec.passes), TRUE);
}

bool onEfxOk(HWND dlg)
{
    // Taken before the message box moves the focus, so the user returns to the same control after
    // an error.
    HWND focus = GetFocus();
    const std::string g = numberText(dlg, kEfxGrain), d = numberText(dlg, kEfxDelay), p = numberText(dlg, kEfxPasses);
    const char* err = efxCheck(g.c_str(), d.c_str(), p.c_str(), &g_rec);
    if (*err) {
        msgError(dlg, err);
        if (focus) SetFocus(focus);
        return false;
    }
    const LRESULT sel = SendDlgItemMessageA(dlg, kEfxCombo, CB_GETCURSEL, 0, 0);
    // With no selection the answer is CB_ERR (-1), and the effect in g_rec stays as it was.
    if (sel >= 0 && sel < 16) g_rec.effect = kEfxEffects[sel].code;
    return true;
}

INT_PTR CALLBACK efxDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: onEfxInit(dlg); return TRUE;
    case WM_VSCROLL: {
        HWND from = reinterpret_cast<HWND>(lp);
        const int code = LOWORD(wp);
        dlgSpinLong(dlg, code, from, kEfxGrainSpin, kEfxGrain, 1, 1, 200);
        dlgSpinLong(dlg, code, from, kEfxDelaySpin, kEfxDelay, 1, 1, 1000);
        dlgSpinLong(dlg, code, from, kEfxPassSpin, kEfxPasses, 1, 1, 100);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            if (onEfxOk(dlg)) EndDialog(dlg, 1);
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

void efxInit(EfxSettings* rec)
{
    if (!rec) return;
    // Clearing comes first; it also gives effect 0 ("Normal") and delay 0, which are not set
    // below.
    memset(rec, 0, sizeof *rec);
    rec->length = kEfxRecSize;
    rec->grain = 1;
    rec->passes = 1;
    rec->param38 = 1;
    rec->param50 = 1;
    rec->rop = SRCCOPY;
}

GmHandle efxDefaults()
{
    GmHandle h = gmReAlloc(nullptr, kEfxRecSize);
    if (GmLock<EfxSettings> p{h}) efxInit(p.get());
    return h;
}

int32_t efxGetCode(GmHandle effect)
{
    GmLock<unsigned char> p(effect);
    // Needs 26 bytes (22 + 4), not the full 70, so a shorter record that still reaches past the
    // code is readable.
    if (!p || gmSize(effect) < uint32_t(kEfxCodeOffset + 4)) return 0;
    int32_t code;
    memcpy(&code, p.get() + kEfxCodeOffset, 4);
    return code;
}

// Each value is stored as soon as it passes, so when passes fails, rec already has the new grain
// and delay. In the dialog that touches only g_rec, and a Cancel afterwards drops it. There is no
// upper bound beyond the int32 range.
const char* efxCheck(const char* grain, const char* delay, const char* passes, EfxSettings* rec)
{
    long v = 0;
    if (!readInt(grain, &v) || v <= 0) return "Grain size must be greater than 0.";
    if (rec) rec->grain = static_cast<int32_t>(v);
    if (!readInt(delay, &v) || v < 0) return "Time delay must be greater than 0.";
    if (rec) rec->delay = static_cast<int32_t>(v);
    if (!readInt(passes, &v) || v <= 0) return "The number of pass must be greater than 0.";
    if (rec) rec->passes = static_cast<int32_t>(v);
    return "";
}

int efxDialog(HWND owner, GmHandle effect)
{
    if (gmSize(effect) < kEfxRecSize) return 0;
    {
        // The lock lasts only for this copy, so the block is not held locked while the dialog is
        // open; it is locked again to store the result.
        GmLock<EfxSettings> p(effect);
        if (!p) return 0;
        g_rec = *p.get();
    }
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "bdse", owner, efxDlgProc, 0) != 1) return 0;
    GmLock<EfxSettings> p(effect);
    if (!p) return 0;
    *p.get() = g_rec;
    return 1;
}
