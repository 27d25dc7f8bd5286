// The "Crop Image" dialog ("cropbypix"): the pixel range of a picture that
// a crop keeps.
#include "graphics/bmpcrop.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"

namespace {
// Asks for the pixel range to keep and returns it only when it is a real cut. cropByPixelsDlg
// holds the range on its stack and passes its address to the dialog procedure, which keeps it in
// DWLP_USER for later messages. The fields are filled at the start, and OK checks them and writes
// them back before the dialog closes.
enum { kIdPicWidth = 110, kIdPicHeight = 111, kIdLeft = 120, kIdTop = 121, kIdWidth = 130, kIdHeight = 131,
       kIdLeftSpin = 1200, kIdTopSpin = 1210, kIdWidthSpin = 1300 };
const char kOutside[] = "The range must lie inside the picture.";

// The picture size stays fixed as the limit; the other four change only once cropOnOk has accepted
// the whole range.
struct CropRange {
    int32_t picWidth, picHeight;
    int32_t left, top, width, height;
};

// The edit as an unsigned number; text that is no number reads as 0.
uint32_t readUnsigned(HWND dlg, int id)
{
    BOOL ok = FALSE;
    // An empty width therefore reads as 0 and is refused, while an empty left simply means the
    // picture's edge.
    const UINT v = GetDlgItemInt(dlg, id, &ok, FALSE);
    return ok ? v : 0;
}

void cropOnInit(HWND dlg, const CropRange* d)
{
    SetDlgItemInt(dlg, kIdPicWidth, static_cast<UINT>(d->picWidth), FALSE);
    SetDlgItemInt(dlg, kIdPicHeight, static_cast<UINT>(d->picHeight), FALSE);
    SetDlgItemInt(dlg, kIdLeft, 0, FALSE);
    SetDlgItemInt(dlg, kIdTop, 0, FALSE);
    SetDlgItemInt(dlg, kIdWidth, static_cast<UINT>(d->picWidth), FALSE);
    SetDlgItemInt(dlg, kIdHeight, static_cast<UINT>(d->picHeight), FALSE);
}

void onScroll(HWND dlg, const CropRange* d, int code, HWND from)
{
    if (dlgSpinLong(dlg, code, from, kIdLeftSpin, kIdLeft, 1, 0, d->picWidth)) return;
    if (dlgSpinLong(dlg, code, from, kIdTopSpin, kIdTop, 1, 0, d->picHeight)) return;
    dlgSpinLong(dlg, code, from, kIdWidthSpin, kIdWidth, 1, 0, d->picWidth);
}

// Reads the range, cut to the picture. A corner outside the picture or an
// empty range is refused (the dialog stays, the field to mend focused), so
// that the crop is never asked for pixels the picture does not have.
bool cropOnOk(HWND dlg, CropRange* d)
{
    const uint32_t left = readUnsigned(dlg, kIdLeft), top = readUnsigned(dlg, kIdTop);
    uint32_t width = readUnsigned(dlg, kIdWidth), height = readUnsigned(dlg, kIdHeight);
    int refused = 0;
    // Pixels count from 0, so in a picture 640 wide the last valid left is 639. The first field
    // that fails gets the focus.
    if (left >= static_cast<uint32_t>(d->picWidth)) refused = kIdLeft;
    else if (top >= static_cast<uint32_t>(d->picHeight)) refused = kIdTop;
    else if (width == 0) refused = kIdWidth;
    else if (height == 0) refused = kIdHeight;
    if (refused) {
        msgWarning(dlg, kOutside);
        SetFocus(GetDlgItem(dlg, refused));
        return false;
    }
    // The corner checks above keep this subtraction from wrapping and leave room for at least one
    // pixel. With a width of 640, left 600 and a typed width of 100 give 40.
    const uint32_t roomX = static_cast<uint32_t>(d->picWidth) - left;
    const uint32_t roomY = static_cast<uint32_t>(d->picHeight) - top;
    d->left = static_cast<int32_t>(left);
    d->top = static_cast<int32_t>(top);
    d->width = static_cast<int32_t>(width < roomX ? width : roomX);
    d->height = static_cast<int32_t>(height < roomY ? height : roomY);
    return true;
}

INT_PTR CALLBACK cropDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // This is null until WM_INITDIALOG has stored the pointer, and messages can arrive before
    // that.
    CropRange* d = reinterpret_cast<CropRange*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        cropOnInit(dlg, reinterpret_cast<CropRange*>(lp));
        return TRUE;
    case WM_VSCROLL:
        if (d) onScroll(dlg, d, LOWORD(wp), reinterpret_cast<HWND>(lp));
        return TRUE;
    case WM_COMMAND:
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case IDOK:
            if (cropOnOk(dlg, d)) EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int cropByPixelsDlg(HWND owner, int32_t* left, int32_t* top, int32_t* width, int32_t* height)
{
    // The unsigned comparisons in cropOnOk rely on a positive picture size.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return 0;
    CropRange d = {*width, *height, 0, 0, *width, *height};
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "cropbypix", owner, cropDlgProc, reinterpret_cast<LPARAM>(&d));
    // A dialog that could not be created does not answer 1 either, so it counts as Cancel.
    if (r != 1) return 0;
    if (d.left == 0 && d.top == 0 && d.width == d.picWidth && d.height == d.picHeight) return 0;
    *left = d.left;
    *top = d.top;
    *width = d.width;
    *height = d.height;
    return 1;
}
