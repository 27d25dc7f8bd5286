// "Soften Edges" ("imgsoftenedges"): the shape, edges, colour, steps and
// size of the softening, tried on a working copy of the object shown in the
// preview button; OK puts the copy in the object's place.
#include "editing/edimgdlgs.h"
#include <commctrl.h>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "graphics/bmpobj.h"

namespace {
// The order of the numbers matters: the edge boxes are looped over from left to bottom, each radio
// group is handled as a range, and the shape is worked out from its button's id.
enum {
    kIdLeft = 100, kIdRight = 101, kIdTop = 102, kIdBottom = 103,
    kIdContinuous = 120, kIdStep = 121, kIdSteps = 122, kIdStepsLabel = 123,
    kIdWhite = 130, kIdBlack = 131,
    kSoftenIdPreview = 150, kIdWidth = 160, kIdHeight = 161, kIdSize = 170,
    kIdRect = 180, kIdEllipse = 181, kIdEach = 182, kIdProgress = 190,
};

// Written at each try, before the fields are checked, so the last colour tried is kept even after
// Cancel.
bool g_black = false;   // the edge colour, kept for the life of the program

struct SoftenDlg {
    HWND ws;
    GmHandle obj;
    GmHandle work;
    bool busy;
    bool closing;   // ended: the edits losing the focus start nothing
};

// The edge boxes count for the separate-edges shape and the step count for stepped softening; each
// is greyed out otherwise.
void updateEnabling(HWND dlg)
{
    const bool each = IsDlgButtonChecked(dlg, kIdEach) == BST_CHECKED;
    for (int id = kIdLeft; id <= kIdBottom; ++id) dlgEnableItem(dlg, static_cast<int16_t>(id), each);
    const bool step = IsDlgButtonChecked(dlg, kIdStep) == BST_CHECKED;
    dlgEnableItem(dlg, kIdSteps, step);
    dlgEnableItem(dlg, kIdStepsLabel, step);
}

// The table follows the order of the ids, so left and bottom checked give 1 | 8 = 9.
int16_t edgeBits(HWND dlg)
{
    int16_t bits = 0;
    const int16_t of[4] = {kImgEdgeLeft, kImgEdgeRight, kImgEdgeTop, kImgEdgeBottom};
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(dlg, kIdLeft + i) == BST_CHECKED) bits = static_cast<int16_t>(bits | of[i]);
    return bits;
}

// Reads the choices and softens a fresh working copy; false (the copy as
// it was) when a field does not allow it.
bool imgSoftenApply(HWND dlg, SoftenDlg* d)
{
    updateEnabling(dlg);
    const int16_t checked = dlgGetCheckedRadio(dlg, kIdRect, kIdEach);
    // Ids 180, 181 and 182 become shapes 1, 2 and 3; with no button checked the shape is
    // rectangular.
    const int16_t shape = static_cast<int16_t>(checked ? checked - 179 : kImgSoftRect);
    g_black = IsDlgButtonChecked(dlg, kIdBlack) == BST_CHECKED;
    const int16_t edges = edgeBits(dlg);
    int32_t size = 0;
    if (!imgReadInt(dlg, kIdSize, &size)) return false;
    int32_t w = 0, h = 0;
    bmpGetSrcSize(d->obj, &w, &h);
    // The limit is the longer side: a 300 by 200 picture takes 0 to 300, and 301 brings the box.
    if (size < 0 || size > (w > h ? w : h)) {
        imgFieldError(dlg, kIdSize, "Edge size must not be greater than the bitmap size");
        return false;
    }
    int32_t steps = 0;
    // The steps field is read in step mode alone, so bad text in the greyed field blocks nothing;
    // continuous mode leaves steps at 0, rings of one pixel.
    if (IsDlgButtonChecked(dlg, kIdStep) == BST_CHECKED && !imgReadInt(dlg, kIdSteps, &steps)) return false;
    // The copy is refreshed after the field checks, so a refused value leaves the last preview
    // standing. Softening starts from the object's picture again and does not add to the previous
    // try.
    if (!imgRestoreCopy(nullptr, d->work, d->obj)) return false;
    HWND bar = GetDlgItem(dlg, kIdProgress);
    EnableWindow(bar, TRUE);
    imgSoftenEdges(d->work, shape, edges, size, steps, g_black, bar);
    PBRANGE range = {};
    // Moves the bar to the top of whatever range it has now, so that it ends full wherever the
    // rings left it.
    SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(range.iHigh), 0);
    EnableWindow(bar, FALSE);
    InvalidateRect(GetDlgItem(dlg, kSoftenIdPreview), nullptr, TRUE);
    return true;
}

// The error box inside the try takes the focus from an edit; the busy flag stops that focus change
// from starting another try.
bool softenGuardedApply(HWND dlg, SoftenDlg* d)
{
    if (d->busy) return false;
    d->busy = true;
    const bool ok = imgSoftenApply(dlg, d);
    d->busy = false;
    return ok;
}

// Setting buttons and texts from code sends no click or focus loss, so nothing is tried here and
// the preview first shows the unchanged copy. An edge size of 0 also means no softening.
void softenOnInit(HWND dlg, SoftenDlg* d)
{
    CheckRadioButton(dlg, kIdRect, kIdEach, kIdRect);
    CheckRadioButton(dlg, kIdWhite, kIdBlack, g_black ? kIdBlack : kIdWhite);
    CheckRadioButton(dlg, kIdContinuous, kIdStep, kIdContinuous);
    SetDlgItemTextA(dlg, kIdSteps, "0");
    SetDlgItemTextA(dlg, kIdSize, "0");
    int32_t w = 0, h = 0;
    bmpGetSrcSize(d->obj, &w, &h);
    dlgSetLong(dlg, kIdWidth, w);
    dlgSetLong(dlg, kIdHeight, h);
    EnableWindow(GetDlgItem(dlg, kIdProgress), FALSE);
    updateEnabling(dlg);
}

void softenOnCommand(HWND dlg, SoftenDlg* d, int id, int code)
{
    if (code == EN_KILLFOCUS && (id == kIdSize || id == kIdSteps)) {
        if (!d->closing && imgKillFocusActs(dlg)) softenGuardedApply(dlg, d);
        return;
    }
    // BN_CLICKED is 0, the code that the Enter and Esc keys' IDOK and IDCANCEL carry too, so the
    // keys pass this test.
    if (code != BN_CLICKED) return;
    switch (id) {
    case kIdRect:
    case kIdEllipse:
    // The group is set before the common try at the end, which reads the buttons back from the
    // dialog.
    case kIdEach: CheckRadioButton(dlg, kIdRect, kIdEach, id); break;
    case kIdContinuous:
    case kIdStep: CheckRadioButton(dlg, kIdContinuous, kIdStep, id); break;
    case kIdWhite:
    case kIdBlack: CheckRadioButton(dlg, kIdWhite, kIdBlack, id); break;
    case kIdLeft:
    case kIdRight:
    case kIdTop:
    case kIdBottom: break;
    case IDOK:
        // The try runs again on OK, so that the copy matches the fields as they stand; if it
        // fails, the dialog stays open.
        if (softenGuardedApply(dlg, d)) {
            d->closing = true;
            EndDialog(dlg, 1);
        }
        return;
    case IDCANCEL:
        d->closing = true;
        EndDialog(dlg, 0);
        return;
    default: return;
    }
    softenGuardedApply(dlg, d);
}

INT_PTR CALLBACK softenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        softenOnInit(dlg, reinterpret_cast<SoftenDlg*>(lp));
        return TRUE;
    }
    SoftenDlg* d = reinterpret_cast<SoftenDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (!d) return FALSE;
    switch (msg) {
    case WM_COMMAND: softenOnCommand(dlg, d, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        // Focus and selection changes are not drawn; the picture is painted when the whole button
        // needs it, as after the InvalidateRect of a try.
        if (wp != kSoftenIdPreview || !(di->itemAction & ODA_DRAWENTIRE)) return FALSE;
        imgDrawSample(dlg, di->hDC, d->work);
        return TRUE;
    }
    default: return FALSE;
    }
}
}  // namespace

bool imgSoftenBlack() { return g_black; }
// The colour is read when the dialog opens, so a call takes effect from the next opening.
void imgSetSoftenBlack(bool black) { g_black = black; }

int imgSoftenDlg(HWND ws, GmHandle obj)
{
    if (!obj) return 0;
    // The progress bar's window class must be registered before the dialog is created, since a
    // dialog with a control of an unknown class normally fails to open.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    SoftenDlg d = {ws, obj, gmPrefixDup(obj), false, false};
    if (!d.work) return 0;
    const INT_PTR rc = DialogBoxParamA(GetModuleHandleA(nullptr), "imgsoftenedges", ws, softenDlgProc,
                                       reinterpret_cast<LPARAM>(&d));
    // The page object changes here for the first time, and the view re-links it. If the copy
    // cannot be put back the answer is 0, as after Cancel.
    const bool ok = rc == 1 && imgRestoreCopy(ws, obj, d.work);
    gmFree(d.work);
    return ok ? 1 : 0;
}
