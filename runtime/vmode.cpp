// View Mode of a page window and the end-of-form question.
#include "runtime/vmode.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/msgline.h"
#include "foundation/dlg.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "model/envrtopt.h"
#include "runtime/prtrecords.h"
#include "runtime/rmwframe.h"
#include "runtime/rws.h"
#include "runtime/rwsforms.h"
#include "rtdatabase/rcdcursor.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimport.h"
#include "workspace/wsmode.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
// Steps a page window through the records of a database without data entry. Entering settles the
// current record, gives the window its own procedure and shows the first record. The next,
// previous, first and last commands check the bounds and then share one function, which reads and
// shows a record before it stores the new index. Count, index and the stranger mark are kept with
// the window and reset on leaving. The dialog at the end is independent of all this and returns
// the user's choice as a number.
enum : int {
    kTextImportRefused = 6070, kTextLast = 6071, kTextFirst = 6072, kTextNoDb = 6073, kTextNoRecords = 6091
};

void infoId(HWND w, int id) { msgMessageId(w, id, MB_OK | MB_ICONINFORMATION); }

// Holds the box index plus one, because a missing property reads as 0: box 0 is stored as 1, and a
// missing one comes back as -1, no box.
const char kBoxProp[] = "qvViewModeBox";

bool stranger(HWND w) { return fisGetViewStranger(w) != 0; }

std::string strangerPath(HWND w)
{
    GmHandle h = fisGetStrangerDb(w);
    std::string path;
    if (h) {
        GmLock<char> t(h);
        // The block's size bounds the search, so a text that fills the block without a NUL is not
        // read past its end.
        if (t) path.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    return path;
}

void showPosition(HWND w)
{
    char text[64];
    vmPositionText(fisGetViewIndex(w), fisGetViewCount(w), text);
    msgwSetText(text);
}

// The common part of entering: the record settled, the edit ended, the mode
// entered and the count set.
bool enterWith(HWND w, bool strangerDb, int32_t count)
{
    // Nothing has been changed yet, so a refusal here leaves the window as it was.
    if (!rcdQuerySave(w, 0) || !IsWindow(w)) return false;
    // The box that had the focus gets it back when View Mode ends.
    SetPropA(w, kBoxProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fisCurBox(w) + 1)));
    ibCommitEdit(w);
    ibClearFocus(w);
    if (wsEnterMode(w, kVmMode, vmWndProc, 0, 0) != kVmMode) return false;
    InvalidateRect(w, nullptr, TRUE);
    // Must be set before vmFirst, since vmGoTo chooses the database to read by this mark.
    if (strangerDb) fisSetViewStranger(w, 1);
    fisSetViewCount(w, count);
    // With -1 vmFirst really reads record 0; an index of 0 would make it report that the first
    // record is already shown.
    fisSetViewIndex(w, -1);
    msgwSetText("");
    msgwSetType(0);
    // The result is not used: with a count of 0 the user gets the no-records message and View Mode
    // stays on.
    vmFirst(w);
    rmwUpdateTools(w, 0);
    return true;
}

// Keys are posted as commands or scroll messages rather than handled here, so the step runs after
// this key message has returned.
void keyDown(HWND w, WPARAM key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
    case VK_PRIOR:
        if (ctrl) PostMessageA(w, WM_COMMAND, 617, 0);
        else PostMessageA(w, WM_VSCROLL, SB_PAGEUP, 0);
        break;
    case VK_NEXT:
        if (ctrl) PostMessageA(w, WM_COMMAND, 618, 0);
        else PostMessageA(w, WM_VSCROLL, SB_PAGEDOWN, 0);
        break;
    case VK_LEFT: PostMessageA(w, WM_COMMAND, 9131, 0); break;
    case VK_RIGHT: PostMessageA(w, WM_COMMAND, 9130, 0); break;
    default: break;
    }
}
}  // namespace

// Position 0 of 12 reads "Record 1 of 12". Two numbers of 11 characters, the longest possible,
// make 44 characters, which fits the 64 bytes.
void vmPositionText(int32_t position, int32_t count, char* out)
{
    snprintf(out, 64, "View Mode: Record %d of %d", static_cast<int>(position + 1), static_cast<int>(count));
}

int vmEnter(HWND w, LPARAM)
{
    char path[MAX_PATH] = "";
    if (!rcdGetFormDbPath(w, path) || !path[0]) {
        infoId(w, kTextNoDb);
        return 0;
    }
    return enterWith(w, false, rcdRecordCount(w)) ? 1 : 0;
}

int vmEnterStranger(HWND w, LPARAM)
{
    const std::string path = strangerPath(w);
    if (path.empty()) {
        msgMessage(w, "Stranger DB not defined, can not get into view mode.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    return enterWith(w, true, rcdDbRecordCount(path.c_str())) ? 1 : 0;
}

void vmLeave(HWND w)
{
    fisSetViewCount(w, 0);
    fisSetViewIndex(w, -1);
    wsExitMode(w, false);
    wsSetModeWord(w, 0);
    rmwUpdateTools(w, 0);
    // RemovePropA returns the stored value and deletes it in one step; without a property the
    // result is -1 and no box is activated.
    const int16_t box = static_cast<int16_t>(reinterpret_cast<INT_PTR>(RemovePropA(w, kBoxProp)) - 1);
    if (box >= 0 && box < ibCount(w)) ibActivate(w, box, PagePoint{0, 0});
    if (!IsWindow(w)) return;
    InvalidateRect(w, nullptr, TRUE);
    msgwSetText("");
    // A stranger database that is neither temporary nor named for viewing is kept here; only the
    // view marks below are cleared.
    if (fisStrangerDbTemp(w) || fisGetStrangerForView(w)) fisFreeStrangerDb(w);
    fisSetStrangerForView(w, 0);
    fisSetViewStranger(w, 0);
}

// Does not check position itself; the stepping functions pass only 0 to count - 1. On failure it
// returns before the index is stored, so the index still names the earlier record.
bool vmGoTo(HWND w, int32_t position)
{
    char name[64] = "";
    if (!stranger(w)) {
        GmHandle image = rcdReadNth(w, position, name);
        if (!image) return false;
        // Shown without entering a box: View Mode takes no data entry.
        const int shown = rcdShowRecord(w, image, false);
        // The image belongs to this function and is freed whether or not it could be shown.
        gmFree(image);
        if (!shown || !IsWindow(w)) return false;
        rcdSetRecordName(w, name);
    } else {
        GmHandle formId = nullptr;
        // The name read here is not handed to the window, unlike in the branch above.
        GmHandle image = rcdReadNthIn(w, strangerPath(w).c_str(), position, &formId, name);
        if (!image) {
            gmFree(formId);
            return false;
        }
        // Read before the import and put back after it, so that View Mode's word survives whatever
        // the import leaves there.
        const int16_t mode = wsGetMode(w);
        const int done = rcdImportImage(w, image, formId, "", true, false);
        gmFree(formId);
        if (!done || !IsWindow(w)) return false;
        wsSetModeWord(w, mode);
    }
    fisSetViewIndex(w, position);
    showPosition(w);
    return true;
}

int vmNext(HWND w)
{
    const int32_t count = fisGetViewCount(w), at = fisGetViewIndex(w);
    if (count <= 0) return infoId(w, kTextNoRecords), 0;
    // With 5 records and index 4, 5 >= 5 reports the last record; index -1 passes and leads to
    // record 0.
    if (at + 1 >= count) return infoId(w, kTextLast), 0;
    return vmGoTo(w, at + 1) ? 1 : 0;
}

int vmPrev(HWND w)
{
    const int32_t count = fisGetViewCount(w), at = fisGetViewIndex(w);
    if (count <= 0) return infoId(w, kTextNoRecords), 0;
    if (at - 1 < 0) return infoId(w, kTextFirst), 0;
    return vmGoTo(w, at - 1) ? 1 : 0;
}

int vmFirst(HWND w)
{
    const int32_t count = fisGetViewCount(w);
    if (count <= 0) return infoId(w, kTextNoRecords), 0;
    // Answers 1 because the wanted record is already on view, whereas vmPrev answers 0 at the same
    // place.
    if (fisGetViewIndex(w) == 0) return infoId(w, kTextFirst), 1;
    return vmGoTo(w, 0) ? 1 : 0;
}

int vmLast(HWND w)
{
    const int32_t count = fisGetViewCount(w);
    if (count <= 0) return infoId(w, kTextNoRecords), 0;
    if (fisGetViewIndex(w) == count - 1) return infoId(w, kTextLast), 1;
    return vmGoTo(w, count - 1) ? 1 : 0;
}

// Looks up the window's record name in the form's database after a retrieval. With no name, or a
// name not found, the old position and text stay.
void vmSyncToRecord(HWND w)
{
    char name[64] = "";
    if (!fisGetRecordName(w, name) || !name[0]) return;
    const int32_t at = rcdFindIndex(w, name);
    if (at >= 0) {
        fisSetViewIndex(w, at);
        showPosition(w);
    }
}

// Commands without a case of their own go on to rwsCommand and behave as they do outside View
// Mode.
LRESULT vmCommand(HWND w, WPARAM wp, LPARAM lp)
{
    switch (LOWORD(wp)) {
    case 800: hlpShowKeyword(w, "View Mode"); return 0;
    case 9104:
        if (rcdRetrieve(w, lp) && IsWindow(w)) vmSyncToRecord(w);
        return 0;
    case 9130: vmNext(w); return 0;
    case 9131: vmPrev(w); return 0;
    case 9132: vmFirst(w); return 0;
    case 9133: vmLast(w); return 0;
    case 9134: prtSelectAndPrint(w); return 0;
    case 9211: infoId(w, kTextImportRefused); return 0;
    case 9235: vmLeave(w); return 0;
    // Swallowed here, so they do not reach rwsCommand while the mode is on.
    case 9236:
    case 9237: return 0;
    case 9410: {
        // The drop-down answers before a name is chosen: its choice comes
        // back as 9413, which follows the record.
        const bool byDialog = !envDropDownRetrieve();
        if (rcdRetrieveCmd(w, lp) && byDialog && IsWindow(w)) vmSyncToRecord(w);
        return 0;
    }
    case 9413:
        rwsCommand(w, wp, lp);
        if (IsWindow(w)) vmSyncToRecord(w);
        return 0;
    default: return rwsCommand(w, wp, lp);
    }
}

LRESULT CALLBACK vmWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SETFOCUS: rwsCheckFormFile(w, 0); return 0;
    case WM_PAINT: rwsPaint(w); return 0;
    case WM_ERASEBKGND: return wsCallBaseProc(w, msg, wp, lp);
    // Closing takes two rounds: the mode is left first, then a new WM_CLOSE is queued for the
    // procedure that serves the window afterwards.
    case WM_CLOSE:
        vmLeave(w);
        PostMessageA(w, WM_CLOSE, 0, 0);
        return 0;
    case WM_KEYDOWN: keyDown(w, wp); return 0;
    case WM_CHAR:
        // Posted, so the mode is left from a later message and not inside this one. Other
        // characters are dropped, which keeps typing out of the record.
        if (wp == VK_ESCAPE) PostMessageA(w, kVmMsgLeave, 0, 0);
        return 0;
    case WM_COMMAND: return vmCommand(w, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL: wsOnScroll(w, msg, LOWORD(wp), lp); return 0;
    case WM_LBUTTONDBLCLK:
    case kVmMsgLeave: vmLeave(w); return 0;
    // The window's own state goes with the window.
    case WM_DESTROY:
        RemovePropA(w, kBoxProp);
        return wsCallBaseProc(w, msg, wp, lp);
    case WM_NCDESTROY: return wsCallBaseProc(w, msg, wp, lp);
    // Goes to the system's default handling and not to the base procedure, so the page's own
    // handling does not see messages such as a single click.
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}

// ---- "What's next?" ----

namespace {
enum : int16_t { kLeSave = 100, kLeStay = 102, kLeNoMore = 110 };

INT_PTR CALLBACK leProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        CheckRadioButton(dlg, kLeSave, kLeStay, kLeSave);
        CheckDlgButton(dlg, kLeNoMore, BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            bool* noMore = reinterpret_cast<bool*>(GetWindowLongPtrA(dlg, DWLP_USER));
            if (noMore) *noMore = IsDlgButtonChecked(dlg, kLeNoMore) == BST_CHECKED;
            const int16_t r = dlgGetCheckedRadio(dlg, kLeSave, kLeStay);
            // Maps the radio buttons 100, 101 and 102 to 1, 2 and 3; if none is checked the answer
            // is 1.
            EndDialog(dlg, r >= kLeSave ? r - 99 : 1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
}  // namespace

int leQueryDialog(HWND view, bool* noMore)
{
    bool flag = false;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "kzdlg_LEQuery", view, leProc,
                                      reinterpret_cast<LPARAM>(&flag));
    // DialogBoxParamA gives -1 when the dialog cannot be created; that counts as Cancel, and
    // *noMore stays untouched.
    if (r <= 0) return 0;
    if (noMore) *noMore = flag;
    return static_cast<int>(r);
}
