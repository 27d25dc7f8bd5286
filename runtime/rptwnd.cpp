// The report window: creation, caption and menu, saving as a report file,
// and its window procedure in front of the page window's own.
#include "runtime/rptwnd.h"
#include <cstdio>
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flpath.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/fopen.h"
#include "model/pfile.h"
#include "runtime/rws.h"
#include "runtime/rwsforms.h"
#include "workspace/prnrun.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Runs the report window as a filter in front of the page window procedure. rptCreateWnd makes the
// window, marks it with a property and installs reportProc, which handles closing, paging keys,
// menus and commands and passes other messages to rwsWndProc. Two window properties hold the
// state: kReportProp tells a report window from other windows, and kKeepProp, set by a successful
// rptSaveAs, makes closeReport leave the file on disk. The window's stored file name ties them
// together, since rptSaveAs replaces it and closeReport deletes by it.
const char kReportPageClass[] = "vxkz_ws";
const char kMenuName[] = "kzreport";
const char kReportProp[] = "rpt_report";
const char kKeepProp[] = "rpt_keepfile";
const char kAskSave[] = "Save the report before closing it?";
const char kFilter[] = "KZ Report (*.xrp)";
// A zoom code, not a percentage: it is compared with wsGetZoomCode, while 200, 100 and 80 are
// compared with wsGetZoomPercent.
const int16_t kZoomFitWindow = -100;
enum : UINT {
    kCmd200 = 182, kCmd100 = 185, kCmd80 = 187, kCmdFit = 189, kCmdPrevPage = 617, kCmdNextPage = 618,
};
enum { kMenuPrevious = 2, kMenuNext = 3 };

LRESULT CALLBACK reportProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

LRESULT reportPageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return rwsWndProc(w, msg, wp, lp); }

bool keepsFile(HWND w) { return GetPropA(w, kKeepProp) != nullptr; }

void closeReport(HWND w)
{
    // The name and the keep mark are read first, because closing the form and removing the
    // properties would lose them. The file is deleted last, when neither form nor window is using
    // it.
    char file[MAX_PATH] = "";
    wsGetFileName(w, file);
    const bool keep = keepsFile(w);
    rwsCloseForm(w);
    RemovePropA(w, kKeepProp);
    RemovePropA(w, kReportProp);
    DestroyWindow(w);
    if (!keep && file[0]) DeleteFileA(file);
}

void askAndClose(HWND w)
{
    switch (msgMessage(w, kAskSave, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A cancelled or failed save leaves the report open. After a successful one the keep mark
        // is set, so closeReport does not delete the file.
        if (rptSaveAs(w, nullptr)) closeReport(w);
        break;
    case IDNO: closeReport(w); break;
    default: break;
    }
}

void checkScaleMenu(HWND w, HMENU menu)
{
    // The scale popup is recognised by its first item; other popups pass through unchanged.
    if (!menu || GetMenuItemID(menu, 0) != kCmd200) return;
    const UINT ids[] = {kCmd200, kCmd100, kCmd80, kCmdFit};
    for (UINT id : ids) CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    UINT on = 0;
    // Fit is tested before the percentages, since a fitted page may happen to stand at 100
    // percent. At a zoom such as 90 no item is ticked.
    if (wsGetZoomCode(w) == kZoomFitWindow)
        on = kCmdFit;
    else if (wsGetZoomPercent(w) == 200)
        on = kCmd200;
    else if (wsGetZoomPercent(w) == 100)
        on = kCmd100;
    else if (wsGetZoomPercent(w) == 80)
        on = kCmd80;
    if (on) CheckMenuItem(menu, on, MF_BYCOMMAND | MF_CHECKED);
}

LRESULT onReportCommand(HWND w, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    case kCmd200:
    case kCmd100:
    case kCmd80:
    case kCmdFit: return reportPageProc(w, WM_COMMAND, wp, lp);
    case kCmdPrevPage:
    case kCmdNextPage:
        // The page has to turn first, as the title shows the current page number.
        reportPageProc(w, WM_COMMAND, wp, lp);
        rptSetTitle(w);
        return 0;
    case kRptCmdPrint:
        prnOutputPages(w, kPrnJobPrint, false);
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    case kRptCmdSaveAs:
        // lp may carry a path. A menu choice comes with lp 0, which makes rptSaveAs ask for one.
        rptSaveAs(w, reinterpret_cast<const char*>(lp));
        rptSetTitle(w);
        return 0;
    case kRptCmdClose: askAndClose(w); return 0;
    // Commands not listed here are swallowed, so the page window's other commands have no effect
    // in a report.
    default: return 0;
    }
}

LRESULT onKeyDown(HWND w, WPARAM wp, LPARAM lp)
{
    if (wp != VK_PRIOR && wp != VK_NEXT) return reportPageProc(w, WM_KEYDOWN, wp, lp);
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // With the whole page in view there is nothing to scroll, so the key turns the page, as it
    // does with Ctrl. Going through WM_COMMAND also refreshes the title.
    if (ctrl || wsGetZoomCode(w) == kZoomFitWindow) {
        SendMessageA(w, WM_COMMAND, wp == VK_PRIOR ? kCmdPrevPage : kCmdNextPage, 0);
        return 0;
    }
    SendMessageA(w, WM_VSCROLL, wp == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return 0;
}

LRESULT CALLBACK reportProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // Closes at once without a question; the question belongs to kRptCmdClose, which Escape uses.
    case WM_CLOSE: closeReport(w); return 0;
    case WM_CHAR:
        if (wp == VK_ESCAPE) {
            // Posted, not sent, so that the window is destroyed only after this message has been
            // dealt with.
            PostMessageA(w, WM_COMMAND, kRptCmdClose, 0);
            return 0;
        }
        return reportPageProc(w, msg, wp, lp);
    case WM_KEYDOWN: return onKeyDown(w, wp, lp);
    case WM_COMMAND: return onReportCommand(w, wp, lp);
    case WM_INITMENUPOPUP: checkScaleMenu(w, reinterpret_cast<HMENU>(wp)); return 0;
    default: return reportPageProc(w, msg, wp, lp);
    }
}

const char* baseName(const char* path)
{
    const char* s = strrchr(path, '\\');
    return s ? s + 1 : path;
}
}  // namespace

void rptReportRect(RECT* rect)
{
    RECT area;
    wndGetWorkArea(&area);
    *rect = area;
    rect->left = (area.right - area.left) / 2;
}

HWND rptCreateWnd(HWND frame, const RECT* rect)
{
    const DWORD style = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    RECT r = {0, 0, 400, 300};
    if (rect) r = *rect;
    HWND w = wsCreateWindow(frame, kReportPageClass, &r, style);
    if (!w) return nullptr;
    SetPropA(w, kReportProp, reinterpret_cast<HANDLE>(1));
    if (HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), kMenuName)) SetMenu(w, menu);
    // Installed last, so messages sent during creation go to the window class's own procedure.
    // Without the menu resource the window is still made, just without a menu.
    SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(reportProc));
    return w;
}

bool rptIsReport(HWND w) { return w && IsWindow(w) && GetPropA(w, kReportProp) != nullptr; }

void rptSetTitle(HWND report)
{
    char file[MAX_PATH] = "";
    wsGetFileName(report, file);
    // The fixed text takes 25 characters and two numbers at most 11 each, 47 in all; with the
    // closing zero that makes the 48 added to the path length.
    char title[MAX_PATH + 48];
    snprintf(title, sizeof title, "Zolt Report: %s - Page %d of %d", baseName(file), wsGetCurPageIndex(report) + 1,
             wsGetPageCount(report));
    SetWindowTextA(report, title);
}

void rptTrimMenu(HWND report, int count)
{
    HMENU menu = GetMenu(report);
    if (!menu || count != 1) return;
    // The higher position goes first: deleting position 2 before 3 would move "Next" to 2 and the
    // wrong item would go. Call this once per window, as a second call would delete whatever has
    // moved into these places.
    DeleteMenu(menu, kMenuNext, MF_BYPOSITION);
    DeleteMenu(menu, kMenuPrevious, MF_BYPOSITION);
    DrawMenuBar(report);
}

int rptSaveAs(HWND report, const char* path)
{
    char target[MAX_PATH] = "";
    char old[MAX_PATH] = "";
    wsGetFileName(report, old);
    if (path && *path) {
        snprintf(target, sizeof target, "%s", path);
    } else {
        if (old[0]) {
            snprintf(target, sizeof target, "%s", old);
            char* slash = strrchr(target, '\\');
            char* dot = strrchr(target, '.');
            // Swaps the extension in the suggested name: "C:\f\order_1.TMP" is offered as
            // "C:\f\order_1.xrp".
            if (dot && (!slash || dot > slash)) *dot = 0;
            strncat(target, ".xrp", sizeof target - strlen(target) - 1);
        } else {
            strcpy(target, "Untitled.xrp");
        }
        if (!flSaveDialog(report, "Save As", target, "xrp", kFilter)) return 0;
    }
    if (!target[0]) return 0;
    GmHandle form = wsGetForm(report);
    // Name, keep mark and old file change only after the write has succeeded, so a failed save
    // leaves the report as it was.
    if (!qzfSaveForm(report, target, form, true, true)) return 0;
    frmSetFileName(form, target);
    wsSetFileName(report, target);
    SetPropA(report, kKeepProp, reinterpret_cast<HANDLE>(1));
    // Compared without regard to case, as Windows file names are: saving under the current name
    // must not delete the file just written.
    if (old[0] && _stricmp(old, target) != 0) DeleteFileA(old);
    rptSetTitle(report);
    return 1;
}
