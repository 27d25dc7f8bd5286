// Small helpers of the runtime page window: the test combo box of command
// 9620 and the "fnipath" directory picker.
#include "runtime/rws.h"
#include <cstring>
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "workspace/wsview.h"

namespace {
// Provides a modal directory picker and a combo box placed by page coordinates. The picker works
// on a private copy of the path: the dialog procedure lists directories into it through the edit
// field, and dirPickDialog copies it back only after OK.
const int kPathMax = 261;
const int kPathField = 100, kPathList = 101;
const UINT kListFlags = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;

struct PickData {
    char* path;
};

void fillList(HWND dlg, const char* path)
{
    char spec[kPathMax + 4];
    // DlgDirListA can alter the string it is given, so it gets a copy.
    strncpy(spec, path, kPathMax - 1);
    spec[kPathMax - 1] = 0;
    DlgDirListA(dlg, spec, kPathList, kPathField, kListFlags);
}

// The selected directory or drive becomes the path; false when none.
bool takeSelection(HWND dlg)
{
    char sel[kPathMax];
    if (!DlgDirSelectExA(dlg, sel, kPathMax, kPathList) && !sel[0]) return false;
    char current[kPathMax];
    GetDlgItemTextA(dlg, kPathField, current, kPathMax);
    fillList(dlg, sel[0] ? sel : current);
    return true;
}

INT_PTR CALLBACK pickProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // Kept with the dialog because WM_COMMAND does not bring the pointer along.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        PickData* d = reinterpret_cast<PickData*>(lp);
        SetDlgItemTextA(dlg, kPathField, d->path);
        fillList(dlg, d->path[0] ? d->path : ".");
        // Listing puts the current directory into the field, so the given path is written again.
        SetDlgItemTextA(dlg, kPathField, d->path);
        return TRUE;
    }
    case WM_COMMAND: {
        PickData* d = reinterpret_cast<PickData*>(GetWindowLongPtrA(dlg, DWLP_USER));
        switch (LOWORD(wp)) {
        case kPathList:
            if (HIWORD(wp) == LBN_SELCHANGE) takeSelection(dlg);
            else if (HIWORD(wp) == LBN_DBLCLK) {
                ShowWindow(GetDlgItem(dlg, kPathList), SW_HIDE);
                takeSelection(dlg);
                // Ends the dialog as the OK button would, with the field already updated by
                // takeSelection.
                SendMessageA(dlg, WM_COMMAND, IDOK, 0);
            }
            return TRUE;
        case IDOK:
            if (d) GetDlgItemTextA(dlg, kPathField, d->path, kPathMax);
            EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}
}  // namespace

int dirPickDialog(HWND owner, char* path)
{
    if (!path) return 0;
    char work[kPathMax];
    strncpy(work, path, kPathMax - 1);
    work[kPathMax - 1] = 0;
    PickData d = {work};
    const INT_PTR r = DialogBoxParamA(owner ? wndGetInstance(owner) : GetModuleHandleA(nullptr), "fnipath", owner, pickProc,
                                      reinterpret_cast<LPARAM>(&d));
    // Covers both cancel, which gives 0, and a dialog that could not be made, which gives -1; the
    // caller's path stays as it was.
    if (r != IDOK) return 0;
    // Copies all 261 bytes whatever the text's length, so the caller's buffer must be at least
    // that large.
    memcpy(path, work, kPathMax);
    return IDOK;
}

HWND ctlTestCombo(HWND w, const PageRect* page)
{
    if (!w || !page) return nullptr;
    PageRect dev;
    // The page window's mapping is needed only for this conversion; push and pop keep it from
    // staying selected.
    dcPushMapping();
    wsSelectMapping(w);
    rcPageToDev(page, &dev);
    dcPopMapping();
    return CreateWindowExA(WS_EX_CLIENTEDGE, "combobox", "",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, dev.left, dev.top,
                           dev.right - dev.left, dev.bottom - dev.top, w, nullptr, wndGetInstance(w), nullptr);
}
