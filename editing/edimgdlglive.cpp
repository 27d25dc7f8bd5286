// "Adjust Color" ("imgcolor") and "Special Effects" ("imgsef"): sliders
// whose values change the page object itself while Instant Preview (200) is
// checked. Every trial starts from the record saved when the dialog opened;
// Reset (300) and Cancel put that record back.
#include "editing/edimgdlgs.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/imgeffect.h"
#include "model/obdraw.h"
#include "model/objtypes.h"

namespace {
enum { kIdPreview = 200, kIdReset = 300, kAlignFlags = 6 };

struct LiveDlg {
    HWND ws;
    GmHandle obj;
    GmHandle saved;
    const ImgSlider* sliders;
    int count;
    int16_t values[5];
    // The values on the object, starting from the saved record.
    GmHandle (*apply)(HWND ws, GmHandle obj, const int16_t* values);
    bool previewed;
    bool busy;     // an error box of a check is up: its focus changes start nothing
    bool closing;  // ended: the edits losing the focus start nothing
};

// Every edit must hold a whole number from -100 to 100; the first that does
// not gets its message and the focus.
bool readValues(HWND dlg, LiveDlg* d)
{
    int16_t values[5] = {};
    for (int i = 0; i < d->count; ++i) {
        int32_t v = 0;
        const int16_t id = d->sliders[i].edit;
        if (!imgReadInt(dlg, id, &v)) {
            imgFieldError(dlg, id, "Must be an integer");
            return false;
        }
        if (v < -100 || v > 100) {
            imgFieldError(dlg, id, "Value must be between -100 and 100");
            return false;
        }
        values[i] = static_cast<int16_t>(v);
    }
    for (int i = 0; i < d->count; ++i) d->values[i] = values[i];
    return true;
}

void restore(LiveDlg* d) { imgRestoreCopy(d->ws, d->obj, d->saved); }

// The saved record, then the values on it, then a repaint. The repaint
// follows even when an effect fails, so that an earlier trial never stays
// on the screen over the restored picture.
void tryValues(LiveDlg* d)
{
    restore(d);
    d->obj = d->apply(d->ws, d->obj, d->values);
    obInvalidate(d->ws, d->obj);
}

void livePreview(HWND dlg, LiveDlg* d)
{
    if (d->busy || IsDlgButtonChecked(dlg, kIdPreview) != BST_CHECKED) return;
    d->busy = true;
    if (readValues(dlg, d)) {
        tryValues(d);
        d->previewed = true;
    }
    d->busy = false;
}

void onReset(HWND dlg, LiveDlg* d)
{
    restore(d);
    imgSliderInit(dlg, d->sliders, d->count, nullptr);
    for (int i = 0; i < d->count; ++i) d->values[i] = d->sliders[i].start;
    obInvalidate(d->ws, d->obj);
    d->previewed = false;
}

void onInit(HWND dlg, LiveDlg* d)
{
    wndAlignToWindow(dlg, d->ws, kAlignFlags);
    imgSliderInit(dlg, d->sliders, d->count, d->values);
    CheckDlgButton(dlg, kIdPreview, BST_CHECKED);
}

bool isSliderEdit(const LiveDlg* d, int id)
{
    for (int i = 0; i < d->count; ++i)
        if (d->sliders[i].edit == id) return true;
    return false;
}

void liveOnCommand(HWND dlg, LiveDlg* d, int id, int code)
{
    if (code == EN_KILLFOCUS && isSliderEdit(d, id)) {
        if (!d->closing && imgKillFocusActs(dlg)) livePreview(dlg, d);
        return;
    }
    switch (id) {
    case kIdReset: onReset(dlg, d); break;
    case IDOK: {
        if (d->busy) break;
        // The error box moves the focus: the edit it leaves starts no trial.
        d->busy = true;
        const bool ok = readValues(dlg, d);
        d->busy = false;
        if (ok) {
            d->closing = true;
            EndDialog(dlg, 1);
        }
        break;
    }
    case IDCANCEL:
        d->closing = true;
        EndDialog(dlg, 0);
        break;
    default: break;
    }
}

INT_PTR CALLBACK liveDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        onInit(dlg, reinterpret_cast<LiveDlg*>(lp));
        return TRUE;
    }
    LiveDlg* d = reinterpret_cast<LiveDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (!d) return FALSE;
    switch (msg) {
    case WM_HSCROLL:
        if (imgSliderScroll(dlg, wp, reinterpret_cast<HWND>(lp), d->sliders, d->count)) livePreview(dlg, d);
        return TRUE;
    case WM_COMMAND: liveOnCommand(dlg, d, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}

// Runs the dialog on a copy saved from the page object. After OK the values
// go on the saved record once more; after Cancel the saved record is put
// back (and shown, when a trial had changed the screen).
int runLive(const char* name, LiveDlg* d)
{
    d->saved = gmPrefixDup(d->obj);
    if (!d->saved) return 0;
    const INT_PTR rc = DialogBoxParamA(GetModuleHandleA(nullptr), name, d->ws, liveDlgProc,
                                       reinterpret_cast<LPARAM>(d));
    if (rc == 1) {
        tryValues(d);
    } else {
        restore(d);
        if (d->previewed) obInvalidate(d->ws, d->obj);
    }
    gmFree(d->saved);
    d->saved = nullptr;
    return rc == 1 ? 1 : 0;
}

// Brightness and contrast, then (when that step did its work) hue and
// saturation. Both steps run even at 0: the effects themselves know their
// no-change values.
GmHandle colorApply(HWND ws, GmHandle obj, const int16_t* v)
{
    int16_t changed = 0;
    obj = imgApplyToPage(ws, obj, 17, v[0], v[1], &changed);
    const bool asked = v[0] != 0 || v[1] != 0;
    if (changed || !asked) obj = imgApplyToPage(ws, obj, 18, v[2], v[3], &changed);
    return obj;
}

GmHandle sefApply(HWND ws, GmHandle obj, const int16_t* v)
{
    return imgAdoptOnPage(ws, obj, imgSefApply(obj, v));
}
}  // namespace

GmHandle imgSefApply(GmHandle obj, const int16_t values[5])
{
    const int16_t sharpen = values[0], filter = values[1], levels = values[2], tile = values[3],
                  solar = values[4];
    if (sharpen != 0) obj = imgApplyEffect(obj, 2, sharpen, 0, nullptr);
    if (filter > 1 && filter <= 100) obj = imgApplyEffect(obj, 10, filter, 0, nullptr);
    if (levels >= 2 && levels <= 63) obj = imgApplyEffect(obj, 9, levels, 0, nullptr);
    if (tile > 1 && tile <= 100) obj = imgApplyEffect(obj, 11, tile, 0, nullptr);
    if (solar >= 0 && solar <= 99) obj = imgApplyEffect(obj, 19, solar, 0, nullptr);
    return obj;
}

int imgColorDlg(HWND ws, GmHandle* obj, int16_t* brightness, int16_t* contrast, int16_t* hue,
                int16_t* saturation)
{
    if (!obj || !*obj) {
        msgMessage(ws, "You must select an object first.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    LiveDlg d = {ws, *obj, nullptr, kImgColorSliders, 4, {}, colorApply, false, false, false};
    d.values[0] = brightness ? *brightness : 0;
    d.values[1] = contrast ? *contrast : 0;
    d.values[2] = hue ? *hue : 0;
    d.values[3] = saturation ? *saturation : 0;
    const int rc = runLive("imgcolor", &d);
    *obj = d.obj;
    if (rc) {
        if (brightness) *brightness = d.values[0];
        if (contrast) *contrast = d.values[1];
        if (hue) *hue = d.values[2];
        if (saturation) *saturation = d.values[3];
    }
    return rc;
}

int imgSefDlg(HWND ws, GmHandle* obj)
{
    if (!obj || !*obj) return 0;
    LiveDlg d = {ws, *obj, nullptr, kImgSefSliders, 5, {}, sefApply, false, false, false};
    for (int i = 0; i < 5; ++i) d.values[i] = kImgSefSliders[i].start;
    const int rc = runLive("imgsef", &d);
    *obj = d.obj;
    return rc;
}
