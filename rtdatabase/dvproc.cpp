// The DataView window procedure and its command table.
#include "fillin/fislogextra.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "rtdatabase/dvimport.h"
#include "rtdatabase/dvint.h"

namespace {
// Shared by all view windows, so a message that reaches one view while another is handling its own
// counts as nested.
int gDepth = 0;   // nesting of the views' message handling

// The messages after which the file's time is looked at (once each).
bool checksFile(UINT msg)
{
    switch (msg) {
    case WM_PAINT:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_INITMENUPOPUP: return true;
    default: return false;
    }
}

// Deletes the database file and its layout file, but only a database this
// run made temporary.
void deleteTemporary(HWND view)
{
    char path[MAX_PATH];
    // Both the view's mark and the path itself must say temporary; if either does not, nothing is
    // closed or deleted.
    if (!dvIsTemporary(view) || !dvGetDbPath(view, path) || !dvPathIsOwnTemporary(path)) return;
    char layout[MAX_PATH];
    lstrcpynA(layout, path, MAX_PATH);
    flSetExt(layout, kDvLayoutExt);
    // The database is closed before its file is deleted; both paths were copied out first, so they
    // do not depend on the view any more.
    dvCloseDb(view, false);
    flDelete(path);
    flDelete(layout);
}

// The cart's column layout stays with its owner page window when it shows a
// chosen subset of the fields.
void keepCartColumns(HWND view)
{
    HWND owner = dvGetOwner(view);
    if (!owner) return;
    // A cart that shows all fields passes null instead of a layout.
    GmHandle block = (dvGetFlags(view) & kDvFieldSubset) ? dvPackColumnsOf(view) : nullptr;
    fisSetLogExtra(owner, block);
}

// Can run twice for one window, from onClose or onViewDestroy and again at WM_NCDESTROY. Once the
// instance is gone, dvWndProc sends what follows to the default procedure.
void finish(HWND view)
{
    dvDestroyInstance(view);
    dvListRemove(view);
    dvResetReadErrors(view);
}

void onClose(HWND view)
{
    if (dvGetData(view)) {
        // A refusal here stops the close with the window and its data untouched, so it has to come
        // before any step that deletes or saves.
        if (!dvQuerySave(view)) return;
        // The columns are packed while the instance still exists, before finish removes it.
        if (dvIsCart(view)) keepCartColumns(view);
        deleteTemporary(view);
        if (dvIsDataView(view)) dvSaveLayout(view);
    }
    // Done before DestroyWindow, so WM_DESTROY finds no instance and onViewDestroy does not save
    // the layout a second time.
    finish(view);
    DestroyWindow(view);
}

void onViewDestroy(HWND view)
{
    // Destroyed with its owner: the layout is kept all the same.
    if (dvGetData(view) && dvIsDataView(view)) dvSaveLayout(view);
    // No question about unsaved changes is asked on this path, since the window is already being
    // destroyed.
    if (dvGetData(view) && dvIsQueryView(view)) deleteTemporary(view);
    finish(view);
}

void onViewActivate(HWND view, WPARAM wp)
{
    // Only the low word holds the way of activation; the high word tells whether the window is
    // minimized.
    if (LOWORD(wp) == WA_CLICKACTIVE) {
        DvRef d(view);
        if (d) d->clickActivated = 1;
    }
}

// The click that activates the window does only that: it is dropped once and the mark cleared, so
// the next click selects as usual.
void onLButtonDown(HWND view, LPARAM lp)
{
    bool ignore = false;
    {
        DvRef d(view);
        if (!d) return;
        ignore = d->clickActivated != 0;
    }
    if (!ignore) dvOnLButtonDown(view, lp);
    // Taken afresh, because the click's handling may have ended the instance.
    DvRef d(view);
    if (d) d->clickActivated = 0;
}

// Takes over the text block passed in lp and frees it whether or not the file opens, so the sender
// must not use it again.
void openPathText(HWND view, LPARAM lp)
{
    GmHandle text = reinterpret_cast<GmHandle>(lp);
    {
        GmLock<char> p(text);
        if (p) {
            char path[MAX_PATH];
            // Copies at most MAX_PATH - 1 characters, that is 259, and always ends the text.
            lstrcpynA(path, p.get(), MAX_PATH);
            dvOpenDbFile(view, path);
        }
    }
    gmFree(text);
}

}  // namespace

LRESULT dvCommand(HWND view, int id, LPARAM lp)
{
    switch (id) {
    case 101: return dvOpenDialog(view);
    case 102: return dvSaveDb(view);
    case 103: return dvSaveAsDialog(view);
    case 110: return dvCloseDb(view, true);
    case 111: openPathText(view, lp); return 1;
    case 143: dvReload(view); return 1;
    case 200: return dvUndo(view);
    case 202: return dvCopyCell(view);
    case 232: return dvFind(view, true);
    case 3014: return dvFind(view, false);
    case 234: return dvFindReset(view);
    case 3002: return dvMerge(view);
    case 3003: return dvImportXrc(view);
    case 3004: return dvImportFixed(view);
    case 3005: return dvImportDelimited(view);
    case 3006: return dvOutputRecords(view);
    // Posted, not called directly, so this command returns before the window is destroyed.
    case 3008: PostMessageA(view, WM_CLOSE, 0, 0); return 1;
    case 3010: return dvDeleteRecord(view);
    case 3011: return dvUndelete(view);
    case 3012: return dvSort(view);
    case 3013: return dvFindDialog(view);
    case 3015: return dvSelectRecord(view);
    case 3016: return dvSortLengthDlg(view);
    case 3017: dvSetAscending(view, false); return 1;
    case 3018: dvSetAscending(view, true); return 1;
    case 3020:
    case 3021:
    case 3022:
    case 3023:
    case 3024:
    // The six ids share one handler, which gets the id itself to tell the moves apart.
    case 3025: dvMoveSelection(view, id); return 1;
    // Sets the direction and sorts at once, while 3017 and 3018 only set it for the next sort.
    case 3026: dvSetAscending(view, false); return dvSort(view);
    case 3027: dvSetAscending(view, true); return dvSort(view);
    case 3033: return dvShowProperties(view);
    case 3050: return dvChangeFieldName(view);
    case 3101: return dvColumnWidthDlg(view);
    case 3103: dvShowNameColumn(view, !(dvGetFlags(view) & kDvNameColumn)); return 1;
    case 3106: return dvColumnSum(view);
    case 3108: return dvObjectViewer(view);
    case 3110: InvalidateRect(view, nullptr, TRUE); return 1;
    case 3123: return dvColumnPropsDlg(view);
    case 3125: return dvEnvironmentDlg(view);
    case 3127: return dvRepair(view);
    case 3130: dvScrollHome(view); return 1;
    case 3132: return dvSplitByTime(view);
    case 3134: return dvSplitByRows(view);
    case 3140: hlpShowKeyword(view, "Data View Window"); return 1;
    case 3141: dvResetAfterError(view); return 1;
    default: return dvQueryCommand(view, id, lp);
    }
}

LRESULT CALLBACK dvWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // A window whose instance is gone (or not made yet) is left to the
    // default procedure.
    if (!dvGetData(w)) {
        // Without an instance there is nothing to ask or save, but the list entry and the error
        // count are still removed.
        if (msg == WM_CLOSE) {
            finish(w);
            DestroyWindow(w);
            return 0;
        }
        if (msg == WM_NCDESTROY) finish(w);
        return DefWindowProcA(w, msg, wp, lp);
    }
    // The check runs for outermost messages only. The depth is raised around it, so a paint that
    // arrives while the check has a box open does not start a second one.
    if (gDepth == 0 && checksFile(msg)) {
        ++gDepth;
        dvCheckFileTime(w);
        --gDepth;
        // The check may have ended the instance, so it is looked for again before the handlers
        // run.
        if (!dvGetData(w)) return DefWindowProcA(w, msg, wp, lp);
    }
    // Handled ahead of the switch, because the message number is known only to the painting code.
    if (dvIsReportMessage(msg)) {
        dvShowReadErrors(w, static_cast<int32_t>(wp));
        return 0;
    }
    ++gDepth;
    LRESULT result = 0;
    bool handled = true;
    switch (msg) {
    case WM_ACTIVATE:
        onViewActivate(w, wp);
        // The activation is only noted; the default procedure still has to run to give the window
        // the focus.
        handled = false;
        break;
    case WM_PAINT: dvOnPaint(w); break;
    case WM_CLOSE: onClose(w); break;
    case WM_DESTROY: onViewDestroy(w); break;
    case WM_KEYDOWN: dvOnKeyDown(w, wp); break;
    case WM_CHAR: dvOnChar(w, wp); break;
    case WM_HSCROLL: dvOnHScroll(w, LOWORD(wp)); break;
    case WM_VSCROLL: dvOnVScroll(w, LOWORD(wp)); break;
    case WM_MOUSEMOVE: dvOnMouseMove(w, lp); break;
    case WM_LBUTTONDOWN: onLButtonDown(w, lp); break;
    case WM_LBUTTONDBLCLK: dvOnLButtonDblClk(w, lp); break;
    case WM_RBUTTONDOWN: dvOnRButtonDown(w, lp); break;
    case WM_RBUTTONUP: dvOnRButtonUp(w, lp); break;
    // The low word is the command id; the high word, which tells menu from accelerator, is not
    // used.
    case WM_COMMAND: result = dvCommand(w, LOWORD(wp), lp); break;
    case WM_INITMENUPOPUP: dvOnInitMenuPopup(w, reinterpret_cast<HMENU>(wp)); break;
    default: handled = false; break;
    }
    // Every case comes through here. A return from inside the switch would leave the depth raised
    // and stop the file check for all views.
    --gDepth;
    return handled ? result : DefWindowProcA(w, msg, wp, lp);
}
