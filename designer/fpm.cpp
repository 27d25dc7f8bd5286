// Field-properties mode of the design page view.
#include "designer/fpm.h"
#include "designer/sbar.h"
#include "editing/fldsheet.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibquery.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/obdraw.h"
#include "model/layer.h"
#include "model/obj.h"
#include "tables/tbobjprops.h"
#include "workspace/btndefdlg.h"
#include "workspace/ctledit.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
const int16_t kPaletteOff[] = {402, 450, 530, 504, 505, 152, 401, 217, 403, 405};
// The tools that leave enables again: kPaletteOff without 401 and 217, whose state leave does not
// touch.
const int16_t kPaletteBack[] = {402, 450, 530, 504, 505, 152, 403, 405};
enum { kCmdPrevObj = 408, kCmdNextObj = 409, kStrNoFields = 929 };
enum : int16_t { kTypeEntry = 41, kTypeList = 42, kTypeButton = 43, kTypeCheck = 44, kTypeTable = 45, kTypeReport = 54,
                 kTypeRadio = 57, kTypeGroupBox = 58, kTypeCounter = 96, kTypeEquation = 124 };

// The picked box's field; a table cell's properties by its column and row.
void openProperties(HWND view, GmHandle obj, int16_t column, int16_t row)
{
    // Passed by address because the button and control dialogs may put another handle in it; the
    // repaint at the end therefore uses edited, not obj.
    GmHandle edited = obj;
    int changed = 0;
    switch (obGetType(obj)) {
    case kTypeEntry:
    case kTypeList:
    case kTypeEquation:
    // Fields are left wholly to fldPropOpen, so no modified mark or repaint follows here.
    case kTypeCounter: fldPropOpen(view, obj); return;
    case kTypeButton: changed = btnDefineDlg(view, &edited, 0); break;
    case kTypeCheck:
    case kTypeRadio:
    case kTypeGroupBox: changed = ctlEditDlg(view, &edited, 0); break;
    case kTypeTable:
    case kTypeReport:
        // The cell's dialog marks the form modified itself on OK.
        obInvalidate(view, tbObjCellPropsDlg(view, obj, column, row));
        return;
    default: return;
    }
    if (!changed) return;
    wsSetModified(view);
    obInvalidate(view, edited);
}

// The last box (the topmost) whose rectangle holds the point; -1 none.
int16_t boxAt(HWND view, PagePoint at)
{
    int16_t found = -1;
    const int16_t n = ibCount(view);
    for (int16_t i = 0; i < n; ++i) {
        PageRect r;
        // Going on after a hit lets later boxes replace earlier ones: if boxes 2 and 5 both hold
        // the point, the answer is 5.
        if (ibGetRect(view, i, &r) && rcContainsPt(&r, at)) found = i;
    }
    return found;
}

// The status window's edit state: "[n] HL-Fields" while the mode is on.
void showMode(HWND view) { sbarShowMode(wsGetMode(view), lyrGetCurrent(), false); }

// Undoes fpmToggle and the mode-entered message: the boxes are freed, tools enabled, the mode and
// field view ended. showMode comes after wsExitMode because it reads the mode then in force.
void leave(HWND view)
{
    fisFree(view);
    for (int16_t id : kPaletteBack) tboxEnableTool(id, true);
    wsExitMode(view, false);
    selSelectObj(view, nullptr);
    wsSetFieldView(view, false);
    showMode(view);
    InvalidateRect(view, nullptr, TRUE);
}
}  // namespace

bool fpmIsOn(HWND view) { return wsGetMode(view) == kFpmMode; }

int fpmToggle(HWND view)
{
    const int16_t mode = wsGetMode(view);
    if (mode == kFpmMode) {
        // Sent, not posted, so fpmWndProc has run leave by the time this call returns.
        SendMessageA(view, kWsMsgEndMode, 0, 0);
        return 0;
    }
    if (mode != 2) return 0;
    selSelectObj(view, nullptr);
    // Boxes are built only when the view has no fill-in state yet; an existing one is used as it
    // is.
    if (!fisGetHandle(view)) {
        fisCreate(view);
        fisBuildPage(view);
    }
    // Checked before the mode is entered, so a page without boxes only has to free the fill-in
    // state and the view stays in mode 2.
    if (ibCount(view) <= 0) {
        fisFree(view);
        msgMessageId(view, kStrNoFields, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    wsEnterMode(view, kFpmMode, fpmWndProc, 0, 0);
    wsSetFieldView(view, true);
    showMode(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int fpmRecompute(HWND view)
{
    udClear(view);
    // Thin until the fill-in engine's recomputing of stamps and equations
    // lands: the page is shown again with what the boxes hold.
    InvalidateRect(view, nullptr, TRUE);
    return 0;
}

int cmdFindOutsideText(HWND view)
{
    msgMessage(view, "Text fnd is available only when you edit a text object", MB_OK | MB_ICONINFORMATION);
    return 0;
}

void fpmPaint(HWND view, HDC dc, const PageRect* update)
{
    // Without fill-in state there are no boxes to draw, so a paint outside the mode does nothing.
    if (!fisGetHandle(view)) return;
    ibDrawPage(view, dc, update, true, false);
    // Drawn after the boxes so that the frames lie on top of them.
    ibDrawDesignFrames(view, dc, update, true);
}

int fpmClickAt(HWND view, PagePoint at)
{
    const int16_t old = fisCurBox(view);
    // The highlight is an inversion, so inverting the old box again removes it. This must happen
    // once, before the current box changes; a click on the same box turns it off and on again.
    if (old >= 0) ibInvertBox(view, old);
    const int16_t hit = boxAt(view, at);
    ibSetCurrent(view, hit);
    // A click on empty page has already cleared the highlight and the current box by now.
    if (hit < 0) return -1;
    ibInvertBox(view, hit);
    // Column and row are copied while the box is locked, and the list is unlocked before a dialog
    // opens. They stay -1 if the box cannot be locked.
    int16_t column = -1, row = -1;
    if (const InputBoxRec* box = ibLockBox(view, hit)) {
        column = box->column;
        row = box->row;
        ibUnlockList(view);
    }
    if (GmHandle obj = ibGetObject(view, hit)) openProperties(view, obj, column, row);
    return hit;
}

LRESULT CALLBACK fpmWndProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        // These two commands are swallowed while the mode is on; other commands go on to the base
        // procedure.
        if (LOWORD(wp) == kCmdPrevObj || LOWORD(wp) == kCmdNextObj) return 0;
        break;
    case kWsMsgModeEntered:
        tboxSelectTool(0);
        // The tools are disabled when the mode-entered message arrives, not in fpmToggle.
        for (int16_t id : kPaletteOff) tboxEnableTool(id, false);
        return 0;
    case kWsMsgEndMode: leave(view); return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != view) SetFocus(view);
        // 1 is a single click and 2 a double click; any other answer is dropped.
        const int click = wndTrackLeftClick(view, lp);
        if (click == 2) {
            // Posted so that leave, which frees the boxes and ends the mode, runs after this mouse
            // message is finished.
            PostMessageA(view, kWsMsgEndMode, 0, 0);
            return 0;
        }
        if (click == 1) {
            // The view's mapping has to be in place before dcDevToPagePt turns the mouse position
            // into page units.
            wsSelectMapping(view);
            PagePoint at;
            dcDevToPagePt(lp, &at);
            fpmClickAt(view, at);
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: PostMessageA(view, kWsMsgEndMode, 0, 0); return 0;
    default: break;
    }
    return wsCallBaseProc(view, msg, wp, lp);
}
