// The picture "Properties" dialog ("imginfo").
#include "graphics/imgprops.h"
#include "foundation/dlg.h"
#include "foundation/wnd.h"
#include "graphics/bmpobj.h"
#include "graphics/imgfile.h"
#include "graphics/imgobj.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

namespace {
enum { kIdStorage = 100, kIdPixWidth = 110, kIdPixHeight = 111, kIdInchWidth = 200, kIdInchHeight = 201 };
enum : int16_t { kAlignFlags = 9 };

const char kDataInObject[] = "Data in object";
const char kFileNameOnly[] = "File name only";

// Travels by address through the dialog's init parameter. It can live on the stack of
// imgShowProperties because the modal call returns only after the dialog has closed.
struct PropsDlg {
    HWND ws;
    ImgPropsInfo info;
};

void propsOnInit(HWND dlg, const PropsDlg* d)
{
    if (d->info.storage) SetDlgItemTextA(dlg, kIdStorage, d->info.storage);
    SetDlgItemInt(dlg, kIdPixWidth, static_cast<UINT>(d->info.pixWidth), TRUE);
    SetDlgItemInt(dlg, kIdPixHeight, static_cast<UINT>(d->info.pixHeight), TRUE);
    dlgSetDouble(dlg, kIdInchWidth, d->info.inchWidth, 6, 2);
    dlgSetDouble(dlg, kIdInchHeight, d->info.inchHeight, 6, 2);
    if (d->ws) wndAlignToWindow(dlg, d->ws, kAlignFlags);
}

INT_PTR CALLBACK propsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: propsOnInit(dlg, reinterpret_cast<const PropsDlg*>(lp)); return TRUE;
    // Any button closes it: there is nothing to keep.
    case WM_COMMAND:
        // Other notifications, such as those of edit fields, come through the same message and
        // must not close the dialog.
        if (HIWORD(wp) != BN_CLICKED) return FALSE;
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

// An object of another type still succeeds: its storage stays null and its pixel size 0, while the
// size in inches is filled in from its rectangle.
bool imgGetPropsInfo(HWND ws, GmHandle obj, ImgPropsInfo* out)
{
    if (!obj || !out) return false;
    *out = ImgPropsInfo{nullptr, 0, 0, 0.0, 0.0};
    int32_t w = 0, h = 0;
    switch (obGetType(obj)) {
    case kObtBitmap:
        out->storage = kDataInObject;
        // A failed query counts as 0 by 0, whatever it may have left in w and h.
        if (!bmpGetSrcSize(obj, &w, &h)) w = h = 0;
        break;
    case kObtImage:
        out->storage = kDataInObject;
        if (!imgObjGetPixelSize(obj, &w, &h)) w = h = 0;
        break;
    case kObtImageFile:
        out->storage = kFileNameOnly;
        if (!imgGetObjPixelSize(ws, obj, &w, &h)) w = h = 0;
        break;
    default: break;
    }
    out->pixWidth = w;
    out->pixHeight = h;
    PageRect r;
    obGetRect(obj, &r);
    // The rectangle is in 1/1440 inch, so a width of 2880 shows as 2.0. Widening to double before
    // subtracting avoids integer overflow.
    out->inchWidth = (static_cast<double>(r.right) - r.left) / 1440.0;
    out->inchHeight = (static_cast<double>(r.bottom) - r.top) / 1440.0;
    return true;
}

void imgShowProperties(HWND ws, GmHandle obj)
{
    PropsDlg d = {ws, {}};
    // Leaves before the dialog opens when there is no object.
    if (!imgGetPropsInfo(ws, obj, &d.info)) return;
    DialogBoxParamA(GetModuleHandleA(nullptr), "imginfo", ws, propsDlgProc, reinterpret_cast<LPARAM>(&d));
}
