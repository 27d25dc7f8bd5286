// The Display Manager: the picture kinds the page view leaves undrawn. The
// list lives in the page view; it is never saved with the form.
#include "workspace/dispmngr.h"
#include "foundation/msg.h"
#include "model/objtypes.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Lets the user hide or show picture objects in the page view through a small modal dialog.
// dmShowDialog passes the view as the init parameter, dmProc keeps it in DWLP_USER for later
// messages, and a click on the box goes straight to dmHidePictures. The change therefore applies
// at once, and Cancel does not undo it.
const int16_t kPictureTypes[] = {501, kObtImage, kObtBitmap};   // image link, image, bitmap

INT_PTR CALLBACK dmProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND view = reinterpret_cast<HWND>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        CheckDlgButton(dlg, kDmHideBox,
                       dmPicturesHidden(reinterpret_cast<HWND>(lp)) ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kDmHideBox:
            if (HIWORD(wp) == BN_CLICKED) dmHidePictures(view, IsDlgButtonChecked(dlg, kDmHideBox) == BST_CHECKED);
            break;
        case kDmPrint:
            if (view && IsWindow(view)) SendMessageA(view, WM_COMMAND, kDmPrintCommand, 0);
            break;
        case IDOK:
        case IDCANCEL: EndDialog(dlg, LOWORD(wp)); break;
        default: break;
        }
        return TRUE;
    default: break;
    }
    return FALSE;
}
}  // namespace

bool dmPicturesHidden(HWND view)
{
    int32_t n = 0;
    // A non-null list stays locked until the unlock after the loops, so nothing in between may
    // return early.
    const int16_t* types = wsLockHiddenTypes(view, &n);
    if (!types) return false;
    int found = 0;
    for (int16_t want : kPictureTypes)
        for (int32_t i = 0; i < n; ++i)
            if (types[i] == want) {
                // The break counts each wanted kind once, however often the list holds it. A list
                // of 501, 501 gives 1, and only a list with all of the kinds reaches 3.
                ++found;
                break;
            }
    wsUnlockHiddenTypes(view);
    return found == 3;
}

void dmHidePictures(HWND view, bool hide)
{
    if (!view) return;
    for (int16_t t : kPictureTypes) wsToggleHiddenType(view, t, hide);
    InvalidateRect(view, nullptr, TRUE);
}

INT_PTR dmShowDialog(HWND view)
{
    if (!view) return 0;
    if (!wsGetFirstObj(view)) {
        msgMessage(view, "There are no objects in the current page.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return DialogBoxParamA(GetModuleHandleA(nullptr), "dispmngr", view, dmProc, reinterpret_cast<LPARAM>(view));
}
