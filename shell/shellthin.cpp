// Thin version: stand-ins of later modules of the programs' shell.
#include "shell/shellthin.h"
#include "foundation/mru.h"

int prefEnvironment(HWND) { return 0; }

int welcomeShow(HWND, int, int* dontShow)
{
    if (dontShow) *dontShow = 0;
    return 0;
}

int aboutShow(HWND, int) { return 0; }

void menuOnInitPopup(HMENU popup)
{
    // The File popup is the one whose first item is New (100): everything
    // after Exit (109) is the recent-file list of the last opening.
    if (!popup || GetMenuItemID(popup, 0) != 100) return;
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
        if (GetMenuItemID(popup, i) == 109) break;
        DeleteMenu(popup, i, MF_BYPOSITION);
    }
    mruAppendFileMenu(popup);
}

LRESULT CALLBACK sbarWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

ATOM sbarRegisterClass(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = sbarWndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "qz_msg";
    return RegisterClassA(&wc);
}

HWND sbarCreate(HWND frame, const RECT* r)
{
    if (!frame || !r) return nullptr;
    return CreateWindowExA(0, "qz_msg", "", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, r->left, r->top,
                           r->right - r->left, r->bottom - r->top, frame, reinterpret_cast<HMENU>(1),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE)), nullptr);
}

void sbarSetText(HWND, const char*) {}
void sbarClear(HWND) {}
int cmdToggleStatus(HWND) { return 0; }
int cmdToggleSnap(HWND) { return 0; }
int cmdLabelSource(HWND) { return 0; }
int cmdScrollStyle(HWND, int) { return 0; }
int cmdToggleGuides(HWND) { return 0; }
int cmdViewCommand(HWND, int) { return 0; }
int wsCmdZoom(HWND, int) { return 0; }
int wsViewScaleDlg(HWND) { return 0; }
int lsEditSource(HWND, const char*) { return 0; }
int dbTokenEditor(HWND) { return 0; }
int olbOpenManager(HWND) { return 0; }
int cmdTypedLine(HWND, const char*) { return 0; }
int tbtnDropDown(HWND, int, LPARAM) { return 0; }
int objNameDialog(HWND) { return 0; }
int twainSelectSource(HWND) { return 0; }
int calPopupAtCursor(HWND) { return 0; }
