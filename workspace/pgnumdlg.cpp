// The "pagenum" dialog.
#include <cstring>
#include <utility>
#include "foundation/dlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "model/pgdraw.h"
#include "workspace/pgdlgs.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Edits the page numbering record of a view's form. pgNumberDlg copies the form's record, or the
// default one, into a NumDlg and runs the modal dialog on that copy. The dialog procedure takes
// most controls over only on OK, while a chosen font goes into the copy at once. Afterwards
// pgNumberDlg stores the copy or removes the form's record, and has the number's area repainted on
// both sides of that change.
enum { kIdLocation = 100, kIdAlign = 101, kIdFormat = 102, kIdStart = 103, kIdNumSpin = 104, kIdFont = 106,
       kIdRemove = 107, kIdSingle = 110, kIdNumHelp = 150, kIdEnable = 99 };
const char* const kLocations[] = {"Top", "Bottom"};
const char* const kAligns[] = {"Center", "Left", "Right", "Inside", "Outside"};
const char* const kFormats[] = {"1, 2, 3, ...", "a, b, c, ..", "A, B, C,..."};
// Stored codes in the order of kFormats: the second entry, "a, b, c, ..", is stored as 4 and the
// third as 5.
const int kFormatCodes[] = {1, 4, 5};

// on tells whether the form has numbering or the user has just enabled it. remove is set by the
// confirmed Remove button and outweighs on.
struct NumDlg {
    PageNumbering rec;
    bool on;
    bool remove;
};

// A selection outside the list falls back to the first item, so a stored location of 0, passed as
// -1, shows "Top".
void fill(HWND dlg, int id, const char* const* items, int n, int sel)
{
    HWND c = GetDlgItem(dlg, id);
    for (int i = 0; i < n; ++i) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
    SendMessageA(c, CB_SETCURSEL, static_cast<WPARAM>(sel >= 0 && sel < n ? sel : 0), 0);
}

void enableAll(HWND dlg, bool on)
{
    for (int id : {kIdLocation, kIdAlign, kIdFormat, kIdStart, kIdNumSpin, kIdSingle, kIdFont, kIdRemove})
        EnableWindow(GetDlgItem(dlg, id), on);
}

// A code that is not in the table shows as the first format.
int formatIndex(int code)
{
    for (int i = 0; i < 3; ++i)
        if (kFormatCodes[i] == code) return i;
    return 0;
}

// Accepts 0 to 32767. Empty text, a minus sign or a larger number fails and leaves *out untouched.
bool readStart(HWND dlg, int16_t* out)
{
    BOOL ok = FALSE;
    const UINT v = GetDlgItemInt(dlg, kIdStart, &ok, FALSE);
    if (!ok || v > 0x7FFF) return false;
    *out = static_cast<int16_t>(v);
    return true;
}

INT_PTR CALLBACK numDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    NumDlg* d = reinterpret_cast<NumDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<NumDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // The record counts location and alignment from 1 and the combo boxes from 0: location 2
        // selects item 1, "Bottom".
        fill(dlg, kIdLocation, kLocations, 2, d->rec.location - 1);
        fill(dlg, kIdAlign, kAligns, 5, d->rec.alignment - 1);
        fill(dlg, kIdFormat, kFormats, 3, formatIndex(d->rec.format & 0xFF));
        SetDlgItemInt(dlg, kIdStart, static_cast<UINT>(d->rec.start), FALSE);
        CheckDlgButton(dlg, kIdSingle, (d->rec.flags & 1) ? BST_CHECKED : BST_UNCHECKED);
        // The enabling check box shows only when the form has no numbering yet; until it is ticked
        // the controls in enableAll stay disabled.
        ShowWindow(GetDlgItem(dlg, kIdEnable), d->on ? SW_HIDE : SW_SHOW);
        enableAll(dlg, d->on);
        return TRUE;
    case WM_VSCROLL:
        return dlgSpinShort(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kIdNumSpin, kIdStart, 1, 0, 256) != 0;
    case WM_COMMAND:
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case kIdEnable:
            d->on = IsDlgButtonChecked(dlg, kIdEnable) == BST_CHECKED;
            enableAll(dlg, d->on);
            return TRUE;
        case kIdFont: {
            LOGFONTA lf;
            // The record holds the LOGFONTA as plain bytes, so it is copied out for the font
            // dialog and back only when a font was chosen.
            memcpy(&lf, d->rec.font, sizeof lf);
            int32_t changed = 0;
            if (fntChooseFont(dlg, &lf, &changed)) memcpy(d->rec.font, &lf, sizeof lf);
            return TRUE;
        }
        case kIdRemove:
            if (msgMessage(dlg, "Remove page numbers?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
                d->remove = true;
                EndDialog(dlg, 1);
            }
            return TRUE;
        case kIdNumHelp: hlpShowKeyword(dlg, "Page Numbers"); return TRUE;
        case IDOK: {
            int16_t start = 0;
            // The start number is checked before any control is taken over, so a refused OK leaves
            // the record as it was. With numbering off the field is not checked.
            if (d->on && !readStart(dlg, &start)) {
                SetFocus(GetDlgItem(dlg, kIdStart));
                return TRUE;
            }
            if (d->on) {
                d->rec.location = static_cast<int16_t>(SendDlgItemMessageA(dlg, kIdLocation, CB_GETCURSEL, 0, 0) + 1);
                d->rec.alignment = static_cast<int16_t>(SendDlgItemMessageA(dlg, kIdAlign, CB_GETCURSEL, 0, 0) + 1);
                const LRESULT f = SendDlgItemMessageA(dlg, kIdFormat, CB_GETCURSEL, 0, 0);
                // Only the low byte is the number style; the high byte is carried over. Choosing
                // "a, b, c, .." on 0x0201 gives 0x0204.
                d->rec.format = static_cast<int16_t>((d->rec.format & 0xFF00) | kFormatCodes[f >= 0 && f < 3 ? f : 0]);
                d->rec.start = start;
                // Bit 0 follows the check box and the other flags are kept.
                d->rec.flags = static_cast<uint16_t>((d->rec.flags & ~1u) |
                                                     (IsDlgButtonChecked(dlg, kIdSingle) == BST_CHECKED ? 1 : 0));
            }
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// Works from the form the view holds at the moment of the call, so the same function serves for
// the old place of the number and for the new one.
void invalidateNumber(HWND view)
{
    PageRect box;
    HDC dc = wsGetDC(view);
    if (!dc) return;
    if (pgNumberRect(view, dc, wsGetForm(view), wsGetCurPage(view), wsGetCurPageIndex(view), &box)) {
        POINT pts[2] = {{box.left, box.top}, {box.right, box.bottom}};
        LPtoDP(dc, pts, 2);
        // Two pixels are added around the converted box. The swaps below are needed because the
        // mapping may run an axis the other way, while InvalidateRect wants left before right and
        // top before bottom.
        RECT r = {pts[0].x - 2, pts[0].y - 2, pts[1].x + 2, pts[1].y + 2};
        if (r.left > r.right) std::swap(r.left, r.right);
        if (r.top > r.bottom) std::swap(r.top, r.bottom);
        InvalidateRect(view, &r, TRUE);
    }
    ReleaseDC(view, dc);
}
}  // namespace

void pgNumDefault(PageNumbering* out)
{
    memset(out, 0, sizeof *out);
    out->length = 80;
    out->location = 2;
    out->alignment = 1;
    out->format = 1;
    out->start = 1;
    LOGFONTA lf;
    fntMakeLogFontPlain(&lf, "Arial", 10);
    memcpy(out->font, &lf, sizeof lf);
}

int pgNumberDlg(HWND view)
{
    GmHandle form = wsGetForm(view);
    if (!form) return 0;
    NumDlg d = {};
    d.on = frmGetPageNumbering(form, &d.rec);
    if (!d.on) pgNumDefault(&d.rec);
    const INT_PTR rc =
        DialogBoxParamA(GetModuleHandleA(nullptr), "pagenum", view, numDlgProc, reinterpret_cast<LPARAM>(&d));
    if (rc != 1) return static_cast<int>(rc);
    // Numbering left off on a form without it: nothing to store.
    if (!d.on && !d.remove) return 1;
    // This has to come before the record changes: afterwards the place of the old number could no
    // longer be worked out.
    invalidateNumber(view);
    GmHandle out = d.remove || !d.on ? frmSetRes(form, kFrmResNumbering, nullptr, 0)
                                     : frmSetPageNumbering(form, &d.rec);
    // Storing may answer a different handle, which the view must hold before the second
    // invalidateNumber asks it for the form. A null answer leaves the view's form in place.
    if (out && out != form) wsSetForm(view, out);
    invalidateNumber(view);
    wsSetModified(view);
    return 1;
}
