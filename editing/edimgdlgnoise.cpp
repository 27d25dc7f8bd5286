// "Add Noise" ("imgaddnoise") and "Oil Paint Effect" ("imgoilify"): one
// slider each, tried on a working copy of the object shown in the preview
// button; OK puts the copy in the object's place.
#include "editing/edimgdlgs.h"
#include "foundation/dlg.h"
#include "graphics/imgeffect.h"

namespace {
enum { kNoiseIdPreview = 150, kIdChannel = 214 };

// The state of one open dialog. It lives on the stack of runWork and the dialog reaches it through
// DWLP_USER; until OK, obj serves as the source of fresh copies and is not written.
struct WorkDlg {
    HWND ws;
    GmHandle obj;
    GmHandle work;
    const ImgSlider* slider;
    // Checks the fields and runs the effect on the refreshed working copy;
    // false when a field does not allow it.
    bool (*apply)(HWND dlg, WorkDlg* d);
    // Set while apply runs: its error box takes the focus from the edit, and that EN_KILLFOCUS
    // would otherwise start a second try and a second box.
    bool busy;
    bool closing;   // ended: the edit losing the focus starts nothing
};

const IdTextItem kChannels[4] = {{0, "All Colors"}, {1, "Red"}, {2, "Green"}, {3, "Blue"}};

// A fresh copy of the object with the effect on it, shown in the preview.
bool tryEffect(HWND dlg, WorkDlg* d, int16_t code, int16_t a, int16_t b)
{
    // Starting from the object each time keeps trials from piling up: level 20 tried after level
    // 50 gives 20 on the original picture. No view is passed, since the copy has no place on the
    // page to re-link.
    if (!imgRestoreCopy(nullptr, d->work, d->obj)) return false;
    GmHandle h = imgApplyEffect(d->work, code, a, b, nullptr);
    // The effect may answer another handle. The preview, the copying on OK and the final gmFree go
    // through d->work, so it must follow.
    if (h) d->work = h;
    InvalidateRect(GetDlgItem(dlg, kNoiseIdPreview), nullptr, TRUE);
    return true;
}

// Text that is no whole number ends the try without a box; a number outside 0..100 gets one. Both
// answer false, which keeps OK from closing the dialog.
bool noiseApply(HWND dlg, WorkDlg* d)
{
    const int32_t channel = cbGetSelId(dlg, kIdChannel, kChannels, 4);
    int32_t level = 0;
    if (!imgReadInt(dlg, d->slider->edit, &level)) return false;
    if (level < 0 || level > 100) {
        imgFieldError(dlg, d->slider->edit, "Noise level must be between 0 and 100.");
        return false;
    }
    // The range check makes the narrowing to 16 bits lossless; a negative channel id counts as 0,
    // all colours.
    return tryEffect(dlg, d, 20, static_cast<int16_t>(level), static_cast<int16_t>(channel < 0 ? 0 : channel));
}

bool oilApply(HWND dlg, WorkDlg* d)
{
    int32_t size = 0;
    if (!imgReadInt(dlg, d->slider->edit, &size)) return false;
    if (size < 1 || size > 64) {
        imgFieldError(dlg, d->slider->edit, "Block size must be between 1 and 64.");
        return false;
    }
    return tryEffect(dlg, d, 21, static_cast<int16_t>(size), 0);
}

bool guardedApply(HWND dlg, WorkDlg* d)
{
    if (d->busy) return false;
    d->busy = true;
    const bool ok = d->apply(dlg, d);
    d->busy = false;
    return ok;
}

void noiseOnInit(HWND dlg, WorkDlg* d)
{
    imgSliderInit(dlg, d->slider, 1, nullptr);
    // Both dialogs run through here, so one without a channel list skips this part.
    if (HWND combo = GetDlgItem(dlg, kIdChannel)) {
        cbFillFromTable(combo, kChannels, 4, 0);
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
    }
}

void noiseOnCommand(HWND dlg, WorkDlg* d, int id, int code)
{
    if (id == d->slider->edit && code == EN_KILLFOCUS) {
        if (!d->closing && imgKillFocusActs(dlg)) guardedApply(dlg, d);
        return;
    }
    if (id == kIdChannel && code == CBN_SELCHANGE) {
        guardedApply(dlg, d);
        return;
    }
    // OK runs the effect once more, so that a value typed but not yet tried gets into the copy; a
    // refused value leaves the dialog open.
    if ((id == IDOK && guardedApply(dlg, d)) || id == IDCANCEL) {
        d->closing = true;
        EndDialog(dlg, id == IDOK ? 1 : 0);
    }
}

INT_PTR CALLBACK workDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        noiseOnInit(dlg, reinterpret_cast<WorkDlg*>(lp));
        return TRUE;
    }
    WorkDlg* d = reinterpret_cast<WorkDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (!d) return FALSE;
    switch (msg) {
    case WM_HSCROLL:
        // With 95 in the noise field, a page click to the right gives 105, held to 100, and the
        // effect runs with 100. Dragging the thumb runs nothing until it is released.
        if (imgSliderScroll(dlg, wp, reinterpret_cast<HWND>(lp), d->slider, 1)) guardedApply(dlg, d);
        return TRUE;
    case WM_COMMAND: noiseOnCommand(dlg, d, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (wp != kNoiseIdPreview || !(di->itemAction & ODA_DRAWENTIRE)) return FALSE;
        imgDrawSample(dlg, di->hDC, d->work);
        return TRUE;
    }
    default: return FALSE;
    }
}

int runWork(const char* name, HWND ws, GmHandle obj, const ImgSlider* slider,
            bool (*apply)(HWND, WorkDlg*))
{
    if (!obj) return 0;
    WorkDlg d = {ws, obj, gmPrefixDup(obj), slider, apply, false, false};
    if (!d.work) return 0;
    const INT_PTR rc = DialogBoxParamA(GetModuleHandleA(nullptr), name, ws, workDlgProc,
                                       reinterpret_cast<LPARAM>(&d));
    // A dialog that could not be created gives -1 and counts as Cancel. On OK the bytes go into
    // the object's own block, so the caller's handle stays valid.
    const bool ok = rc == 1 && imgRestoreCopy(ws, obj, d.work);
    gmFree(d.work);
    return ok ? 1 : 0;
}
}  // namespace

int imgNoiseDlg(HWND ws, GmHandle obj) { return runWork("imgaddnoise", ws, obj, &kImgNoiseSlider, noiseApply); }

int imgOilDlg(HWND ws, GmHandle obj) { return runWork("imgoilify", ws, obj, &kImgOilSlider, oilApply); }
