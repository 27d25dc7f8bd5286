// The colour chooser the page and object dialogs ask.
#include "workspace/clrpickthin.h"
#include <commdlg.h>

namespace {
// Wraps the system colour chooser, carrying the caption to a hook through the dialog's custom
// data. This array is shared by the calls, so custom colours the user defines last until the
// program ends.
COLORREF g_custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                         0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

UINT_PTR CALLBACK captionHook(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        const CHOOSECOLORA* cc = reinterpret_cast<const CHOOSECOLORA*>(lp);
        // On WM_INITDIALOG lParam points to the CHOOSECOLORA structure that clrPickColor filled.
        if (cc && cc->lCustData) SetWindowTextA(dlg, reinterpret_cast<const char*>(cc->lCustData));
    }
    // Zero lets the chooser process the message itself.
    return 0;
}
}  // namespace

int clrPickColor(HWND owner, const char* title, int32_t* color)
{
    if (!color) return 0;
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    // The chooser expects the top byte to be clear.
    cc.rgbResult = static_cast<COLORREF>(*color) & 0xFFFFFF;
    cc.lpCustColors = g_custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (title && *title) {
        cc.Flags |= CC_ENABLEHOOK;
        cc.lCustData = reinterpret_cast<LPARAM>(title);
        cc.lpfnHook = captionHook;
    }
    if (!ChooseColorA(&cc)) return 0;
    *color = static_cast<int32_t>(cc.rgbResult & 0xFFFFFF);
    return 1;
}
