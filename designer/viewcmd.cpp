// View and preference commands of the design frame.
#include "designer/viewcmd.h"
#include <cstring>
#include "designer/mwframe.h"
#include "designer/sbar.h"
#include "editing/udstep.h"
#include "formlogic/fdo.h"
#include "workspace/frmdlgs.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/lsedit.h"
#include "foundation/map.h"
#include "foundation/mru.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "model/envsetup.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/pgdraw.h"
#include "shell/mwarea.h"
#include "shell/mwtoolflags.h"
#include "workspace/docframe.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

// Carries out the smaller view and preference commands, returning non-zero when a command was
// handled or changed something. The frame commands work on the active page view and often have a
// meaning without one, in which case just the stored preference changes. The commands that take a
// view directly update its state first and then request the repaint or mark the document modified.
// Two small window text helpers at the end are independent of the rest.
int cmdToggleStatus(HWND frame)
{
    FrameData d;
    if (!mwGetFrameData(frame, &d)) return 0;
    // The status bit alone decides the new state for both the status window and the standard bar,
    // which brings them back in step if they differed.
    const bool show = !(d.toolFlags & kMwToolStatus);
    mwSetToolShown(frame, kMwToolStatus, show);
    mwSetToolShown(frame, kMwToolStdBar, show);
    if (d.status) ShowWindow(d.status, show ? SW_SHOWNA : SW_HIDE);
    if (d.stdBar) ShowWindow(d.stdBar, show ? SW_SHOWNA : SW_HIDE);
    // The layout follows the change of visibility and flags, so that the space freed or taken is
    // shared out anew.
    mwLayout(frame);
    if (show) sbarRefresh();
    return 1;
}

int cmdToggleSnap(HWND)
{
    HWND view = mwGetActiveWs();
    // The undo step is dropped before the setting changes, and only a real view has one.
    if (view) udClear(view);
    // Without a page view the set-up defaults take the switch.
    const bool on = !wsIsSnapOn(view);
    wsSetSnap(view, on);
    const int16_t divisions = wsGetDivisions(view);
    // A view without divisions gets 16, so the grid does not receive zero.
    if (view) wsSetSnapGrid(view, on, divisions ? divisions : 16);
    return 1;
}

int cmdToggleGuides(HWND)
{
    HWND view = mwGetActiveWs();
    // Guides belong to a form, so a view without one reports the command as not done.
    if (!view || !wsGetForm(view)) return 0;
    wsSetGuidesShown(view, !wsGetGuidesShown(view));
    InvalidateRect(view, nullptr, TRUE);
    // Showing or hiding the guides counts as a change of the document.
    wsSetModified(view);
    return 1;
}

// Does no range check: every id but 1226 gives 2, so callers test the range first, as
// cmdScrollStyle does.
int cmdScrollStyleOf(int id) { return id == 1226 ? 0 : 2; }

int cmdScrollStyle(HWND, int id)
{
    if (id < 1226 || id > 1228) return 0;
    const int16_t style = static_cast<int16_t>(cmdScrollStyleOf(id));
    HWND view = mwGetActiveWs();
    // The view is touched only when the style really differs, but the preference below is stored
    // in every case, also without a view.
    if (view && wsGetScrollStyle(view) != style) wsSetScrollStyle(view, style);
    envSetScrollStyle(style);
    return 1;
}

int cmdLabelSource(HWND frame)
{
    char path[kFlPathMax];
    if (!appHomePath(path, "~labspec.dat")) return 0;
    return lsEditLabelSource(frame, "Label Source", "Label Source", path);
}

int cmdViewCommand(HWND, int id) { return id == 1230 ? 1 : 0; }

int wsCmdZoom(HWND view, int id, GmHandle sel)
{
    const int16_t code = static_cast<int16_t>(envCmdToZoom(id));
    const int16_t percent = dcZoomFromCode(code);
    // Set before the early return, so the zoom buttons follow the chosen code even when the
    // percentage does not change; code -100 turns them off.
    mwEnableZoomBtns(code != -100);
    // Percentages are compared, not codes: two codes that lead to the same percentage cause no
    // redraw.
    if (!view || percent == wsGetZoomPercent(view)) return 0;
    PageRect page = {0, 0, 0, 0};
    GmHandle p = wsGetCurPage(view);
    if (p) pgGetPageRect(p, &page);
    PageRect keep = {0, 0, 0, 0};
    const PageRect* keepRect = nullptr;
    if (sel) {
        obGetRect(sel, &keep);
        keepRect = &keep;
    }
    // The page and selection rectangles are optional; null tells the zoom that there is no current
    // page or nothing to keep in view.
    wsSetZoom(view, code, percent, p ? &page : nullptr, keepRect, 0);
    rulInvalidateAll(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int wsCmdFileOptions(HWND view)
{
    GmHandle form = view ? wsGetForm(view) : nullptr;
    if (!form) return 0;
    GmHandle edited = form;
    // Cancel leaves the form as it was, unmarked.
    if (!frmFileOptionDlg(view, &edited)) return 0;
    // The dialog may hand back another form in place of the one passed in. The view takes it over,
    // and the steps below must use the new handle.
    if (edited && edited != form) {
        wsSetForm(view, edited);
        form = edited;
    }
    char path[kFlPathMax] = "";
    if (wsGetFileName(view, path) && path[0]) {
        // The option can have changed in the dialog, so the file is either added to the recent
        // list or taken off it.
        if (frmAllowsRecent(form))
            mruAddFile(path);
        else
            mruRemoveFile(path);
    }
    // The display flags (0x4, 0x8, 0x20, 0x40) are read through the data
    // options' own getter, which checks the record before reading it, rather
    // than from a raw offset into the resource.
    if (fdoDisplayStyleBits(form)) wsSetViewAlign(view, 2);
    wsSetModified(view);
    return 1;
}

int wndGetText(HWND w, char* out, int max)
{
    if (!out || max <= 0) return 0;
    // Emptied first, so a null window leaves a valid empty string; longer text is cut to max - 1
    // characters.
    out[0] = 0;
    return w ? GetWindowTextA(w, out, max) : 0;
}

void wndClearText(HWND w)
{
    if (w) SetWindowTextA(w, "");
}
