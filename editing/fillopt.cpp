// The "Image Fill Option" dialog.
#include "editing/fillopt.h"
#include "foundation/dlg.h"

namespace {
// Runs a modal dialog that edits a bit word through six check boxes and one box that stands for
// zero. The caller's word is copied into the shared g_fo, the dialog procedure fills the boxes
// from it, and OK gathers them back before ending the dialog with 1. Only that result copies the
// word out, so Cancel or a dialog that fails to open leaves the caller's value alone.
struct FoState {
    int16_t option = 0;
    const char* title = nullptr;
};
FoState g_fo;

void setCheck(HWND dlg, int id, bool on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

void onOk(HWND dlg)
{
    if (checked(dlg, kFoIdEntire)) {
        g_fo.option = 0;
    } else {
        // Box kFoIdFirst + i stands for bit i, so boxes 101 and 103 alone give 1 + 4 = 5; bits
        // above the sixth pass through this loop unchanged.
        for (int i = 0; i < 6; ++i) {
            const int16_t bit = static_cast<int16_t>(1 << i);
            g_fo.option = checked(dlg, kFoIdFirst + i) ? static_cast<int16_t>(g_fo.option | bit)
                                                       : static_cast<int16_t>(g_fo.option & ~bit);
        }
    }
    EndDialog(dlg, 1);
}

INT_PTR CALLBACK foDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (g_fo.title && *g_fo.title) SetWindowTextA(dlg, g_fo.title);
        setCheck(dlg, kFoIdEntire, g_fo.option == 0);
        for (int i = 0; i < 6; ++i) setCheck(dlg, kFoIdFirst + i, (g_fo.option & (1 << i)) != 0);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // Entire and the single boxes exclude each other. CheckDlgButton sends no click notice, so
        // clearing boxes here does not come back as another WM_COMMAND.
        if (id == kFoIdEntire && checked(dlg, kFoIdEntire)) {
            for (int i = kFoIdFirst; i <= kFoIdLast; ++i) setCheck(dlg, i, false);
            return TRUE;
        }
        if (id >= kFoIdFirst && id <= kFoIdLast) {
            if (checked(dlg, id)) setCheck(dlg, kFoIdEntire, false);
            return TRUE;
        }
        if (id == IDOK) {
            onOk(dlg);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}
}  // namespace

int imgFillOptDialog(HWND owner, const char* title, int16_t* option)
{
    if (!option) return 0;
    g_fo = FoState{};
    g_fo.option = *option;
    g_fo.title = title;
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "filloptn", owner, foDlgProc, 0) != 1) return 0;
    *option = g_fo.option;
    return 1;
}
