// The "Bitmap Mapping Target" dialog ("bmmapoption") and the bitmap's
// re-mapping it drives.
#include "graphics/imgprops.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/wnd.h"
#include "graphics/bmpobj.h"
#include <cstdio>

namespace {
enum { kIdScreen = 100, kIdPrinter = 101, kIdNote = 102, kIdMapHelp = 110 };
const char kStretched[] = "The object is currently stretched and does not match any of the above.";

void mapOnInit(HWND dlg, int16_t mode)
{
    // This value stands when no device context can be had, so the text still shows a number.
    int32_t screen = 96;
    if (HDC dc = GetDC(dlg)) {
        screen = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(dlg, dc);
    }
    int32_t printer = 0, unusedY = 0;
    prnGetDpi(&printer, &unusedY);
    char text[96];
    snprintf(text, sizeof text, "Screen, resolution %d pixels/inch", static_cast<int>(screen));
    SetDlgItemTextA(dlg, kIdScreen, text);
    snprintf(text, sizeof text, "Printer, resolution %d pixels/inch", static_cast<int>(printer));
    SetDlgItemTextA(dlg, kIdPrinter, text);
    // With any other mode neither button is checked, and the note tells the user that the object
    // is stretched.
    if (mode == kImgModeScreen) CheckDlgButton(dlg, kIdScreen, BST_CHECKED);
    else if (mode == kImgModePrinter) CheckDlgButton(dlg, kIdPrinter, BST_CHECKED);
    else SetDlgItemTextA(dlg, kIdNote, kStretched);
}

INT_PTR CALLBACK mapDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages earlier than
    // that, so commands are ignored while it is null.
    int16_t* mode = reinterpret_cast<int16_t*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        mapOnInit(dlg, *reinterpret_cast<int16_t*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (!mode) return FALSE;
        switch (LOWORD(wp)) {
        // Neither checked (a stretched picture left as it was) maps to the printer.
        case IDOK:
            *mode = IsDlgButtonChecked(dlg, kIdScreen) == BST_CHECKED ? kImgModeScreen : kImgModePrinter;
            // The result 1 is what bmpMapTargetDlg takes as acceptance; Cancel ends with 0.
            EndDialog(dlg, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case kIdMapHelp: hlpShowKeyword(dlg, "Bitmap Mapping Target"); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

int bmpMapTargetDlg(HWND owner, int16_t* sizeMode)
{
    if (!sizeMode) return 0;
    // The dialog edits this copy, so Cancel leaves the caller's value alone. Its address stays
    // valid because the dialog is modal and ends before this function returns.
    int16_t mode = *sizeMode;
    const INT_PTR r =
        DialogBoxParamA(GetModuleHandleA(nullptr), "bmmapoption", owner, mapDlgProc, reinterpret_cast<LPARAM>(&mode));
    // A dialog that could not be opened gives 0 or -1, and is treated like Cancel.
    if (r != 1) return 0;
    *sizeMode = mode;
    return 1;
}

int bmpCmdMapTarget(HWND owner, GmHandle obj)
{
    if (!obj) return 0;
    int16_t mode = static_cast<int16_t>(bmpGetSizeMode(obj));
    if (!bmpMapTargetDlg(owner, &mode)) return 0;
    // Accepting the dialog is not enough for a 1: if the object already has the chosen size,
    // nothing changes and the answer is 0.
    return bmpSetNaturalSize(obj, mode) ? 1 : 0;
}
