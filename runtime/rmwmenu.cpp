// The runtime frame's menu state: each popup is filled by the id of its
// first item just before it opens.
#include "runtime/rmwcmd.h"
#include "runtime/rwsfieldobj.h"
#include <cstring>
#include <initializer_list>
#include "workspace/docframe.h"
#include "model/envsetup.h"
#include "fillin/fisrange.h"
#include "fillin/fisstate.h"
#include "rtdatabase/rcddb.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibtable.h"
#include "foundation/mru.h"
#include "runtime/fsu.h"
#include "runtime/navpane.h"
#include "runtime/rmwframe.h"
#include "runtime/rmwsearch.h"
#include "runtime/rws.h"
#include "runtime/rwshist.h"
#include "runtime/rwsclip.h"
#include "runtime/rwslink.h"
#include "rtdatabase/rcdformid.h"
#include "runtime/rwseditmenu.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Edit positions: "Rel&oad" and "Find &Object (in Current form)...".
const int kEditReload = 1, kEditFindObject = 9;
const int kEditUndo = 0, kEditCut = 3, kEditCopy = 4, kEditPaste = 5, kEditClearField = 6,
          kEditSelectAll = 7, kEditSearchDb = 10, kEditUpdateDates = 12, kEditRecalc = 13,
          kEditResetPage = 14, kEditResetAll = 15, kEditSortColumn = 16;
const int kEditPositions = 18;
// File popup items enabled only with pages shown.
const int kDbChangeLink = 9143;
const int kFileClose = 9101, kFileOption = 9102, kFilePrint = 106, kFileSpecialPrint = 9134, kFileFax = 114;

void enablePos(HMENU m, int pos, bool on)
{
    EnableMenuItem(m, static_cast<UINT>(pos), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}
void enableId(HMENU m, int id, bool on)
{
    EnableMenuItem(m, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}
void checkId(HMENU m, int id, bool on)
{
    CheckMenuItem(m, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}
void allPositions(HMENU m, bool on)
{
    for (int i = 0, n = GetMenuItemCount(m); i < n; ++i) enablePos(m, i, on);
}
void uncheckAll(HMENU m)
{
    for (int i = 0, n = GetMenuItemCount(m); i < n; ++i)
        CheckMenuItem(m, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
}

bool shownPages(HWND view) { return view && wsGetPageCount(view) > 0; }

// The "&Text" menu: the text-format state while a text, rich-text or
// memo box is edited; else only its last item, the spelling popup.
void fillText(HMENU popup, HWND view)
{
    const int16_t box = view ? fisCurBox(view) : -1;
    const int16_t type = box >= 0 ? ibGetDataType(view, box) : 0;
    if (view && fisIsTextEditing(view) && (type == 3 || type == 14 || type == 31)) {
        rwsInitFormatMenu(view, popup);
        return;
    }
    uncheckAll(popup);
    const int n = GetMenuItemCount(popup);
    for (int i = 0; i < n - 1; ++i) enablePos(popup, i, false);
    if (n > 0) enablePos(popup, n - 1, true);
}

void fillEdit(HMENU m, HWND view)
{
    for (int i = 0; i < kEditPositions; ++i) enablePos(m, i, false);
    if (!view || fisIsDisplayOnly(view)) return;
    enablePos(m, kEditReload, true);
    enablePos(m, kEditFindObject, true);
    if (wsGetMode(view) == kRwsModeView || ibCount(view) <= 0) return;
    int16_t kind = 0;
    enablePos(m, kEditUndo, fisGetUndo(view, &kind) != nullptr);
    bool cutCopy = false;
    if (fisIsTextEditing(view)) {
        int16_t f[kRwsEditStates] = {};
        rwsEditMenuStates(view, nullptr, f);
        // The edit's own step, or the page's values before a reset or clear.
        enablePos(m, kEditUndo, f[0] != 0 || fisGetUndo(view, &kind) != nullptr);
        enablePos(m, kEditCut, f[2] != 0);
        enablePos(m, kEditCopy, f[3] != 0);
        enablePos(m, kEditPaste, f[4] != 0);
        cutCopy = f[2] != 0;
        // Select All selects the edited text: there is nothing else to select.
        enablePos(m, kEditSelectAll, true);
    }
    enablePos(m, kEditUpdateDates, true);
    enablePos(m, kEditRecalc, true);
    enablePos(m, kEditSearchDb, rmwSearchOffered(view));
    const int16_t box = fisCurBox(view);
    if (box >= 0) {
        enablePos(m, kEditResetPage, true);
        enablePos(m, kEditResetAll, wsGetPageCount(view) > 1);
        const int16_t k = ibGetKind(view, box);
        enablePos(m, kEditClearField, k != 44 && k != 57);
        // Picture boxes copy and take their values whole.
        const int16_t type = ibGetDataType(view, box);
        if (type == 10 || type == 11) {
            if (!cutCopy && ibGetValue(view, box)) {
                enablePos(m, kEditCut, true);
                enablePos(m, kEditCopy, true);
            }
            enablePos(m, kEditPaste, rwsClipHasData(view) != 0);
        }
        // Sort Column: on an entry cell of a table.
        int16_t column = 0, row = 0;
        enablePos(m, kEditSortColumn, ibGetCell(view, box, &column, &row));
    }
    // A box range with a value copies and clears its values.
    if (box < 0 && fisGetBoxRange(view) && fisRangeHasValue(view)) {
        enablePos(m, kEditCopy, true);
        enablePos(m, kEditClearField, true);
    }
}

void fillFile(HMENU m, HWND view)
{
    // The recent files follow "E&xit".
    int exitPos = -1;
    for (int i = 0, n = GetMenuItemCount(m); i < n; ++i)
        if (GetMenuItemID(m, i) == 9110) exitPos = i;
    if (exitPos >= 0) {
        for (int n = GetMenuItemCount(m); n > exitPos + 1; --n) RemoveMenu(m, n - 1, MF_BYPOSITION);
        mruAppendFileMenu(m);
    }
    allPositions(m, true);
    const bool pages = shownPages(view);
    enableId(m, kFileClose, pages);
    enableId(m, kFileOption, pages);
    const bool printable = pages;
    enableId(m, kFilePrint, printable);
    enableId(m, kFileSpecialPrint, printable);
    enableId(m, kFileFax, false);   // the fax set-up is never ready yet
}

// The Database menu: greyed whole unless the form takes records (no form,
// View Mode, a report, a display-only form or a form without record fields
// grey it); then every item, "Change Database Link..." only for a current
// box linked to a database. Text Merge runs batch files that open their own
// forms, so it stays offered in every state.
void fillDatabase(HMENU m, HWND view)
{
    const bool usable = rmwDbUsable(view);
    allPositions(m, usable);
    if (usable) enableId(m, kDbChangeLink, rwsCurBoxHasDbLink(view));
    for (int i = 0, n = GetMenuItemCount(m); i < n; ++i) {
        HMENU sub = GetSubMenu(m, i);
        if (sub && GetMenuItemID(sub, 0) == 9322) enablePos(m, i, true);
    }
}

void fillPage(HMENU m, HWND view)
{
    if (!view || fisIsDisplayOnly(view)) {
        allPositions(m, false);
        return;
    }
    allPositions(m, true);
    const int current = wsGetCurPageIndex(view), pages = wsGetPageCount(view);
    if (current <= 0) enablePos(m, 0, false);
    if (current >= pages - 1) enablePos(m, 1, false);
}
}  // namespace

bool rmwDbUsable(HWND view)
{
    if (!view || !fisIsDataPage(view)) return false;
    GmHandle id = rcdFormIdOf(view);
    const bool fields = id && fdbFieldCount(id) > 0;
    gmFree(id);
    return fields;
}

void rmwInitMenu(HWND frame, HMENU popup)
{
    if (!popup || GetMenuItemCount(popup) <= 0) return;
    HWND view = mwGetActiveWs();
    const int first = static_cast<int>(GetMenuItemID(popup, 0));
    if (first == 1226) {
        uncheckAll(popup);
        checkId(popup, view && wsGetScrollStyle(view) == 2 ? 1228 : 1226, true);
        return;
    }
    if (rmwIsSetupState(frame)) {
        fsuInitMenu(frame, popup);
        return;
    }
    const int mode = view ? wsGetMode(view) : 0;
    if ((rmwIsBusy(frame) || rwsInToolMode(view)) && first != 181) {
        allPositions(popup, false);
        return;
    }
    switch (first) {
    case 181:
        allPositions(popup, true);
        uncheckAll(popup);
        {
            const int cmd = envZoomToCmd(view ? wsGetZoomCode(view) : envGetZoomCode());
            if (cmd) checkId(popup, cmd, true);
        }
        break;
    case 200: fillEdit(popup, view); break;
    case 460: fillText(popup, view); break;
    case 464: allPositions(popup, mode == kRwsModeTextEdit); break;
    case 609:
        allPositions(popup, true);
        {
            checkId(popup, 609, rmwToolBarShown(frame));
            checkId(popup, 606, view && wsGetRulersShown(view));
            checkId(popup, 607, rmwGetMsgLine(frame) != nullptr);
        }
        break;
    case 617: fillPage(popup, view); break;
    case 800: {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<char*>(view ? "&Open Form in Editor" : "&Start Editor");
        SetMenuItemInfoA(popup, 9103, FALSE, &info);
        break;
    }
    case 9096: rmwInitProjectMenu(frame, popup); break;
    case 9100: fillFile(popup, view); break;
    case 9180: fillDatabase(popup, view); break;
    case 9126:
        // Import: Unload Mapper only while a mapper is loaded.
        allPositions(popup, true);
        enableId(popup, 9262, view && fisGetMapper(view, nullptr) != nullptr);
        break;
    case 9322: allPositions(popup, true); break;
    case 9191: rwsInitGoMenu(view, popup); break;
    case 9205:
        allPositions(popup, true);
        checkId(popup, 9205, !view || fisIsSortAscending(view));
        checkId(popup, 9206, view && !fisIsSortAscending(view));
        break;
    case 9235: {
        // View Mode on a form that takes records; the record steps while it
        // lasts (entering without a database says there is none).
        const bool viewing = view && fisIsViewMode(view);
        allPositions(popup, viewing);
        enableId(popup, 9235, viewing || rmwDbUsable(view));
        checkId(popup, 9235, viewing);
        break;
    }
    default: break;
    }
}
