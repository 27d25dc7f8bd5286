// Thin version: the services answer failure without acting, except the page
// turns and the undo drop the table and the keys need.
#include "runtime/rwsthin.h"

int rwsPrintCmd(HWND, LPARAM) { return 0; }
int rwsPrintPages(HWND, LPARAM) { return 0; }
int rwsPrintAll(HWND, LPARAM) { return 0; }
int rwsOpenTarget(HWND, LPARAM) { return 0; }
int rwsFax(HWND, LPARAM) { return 0; }
int rmwFaxSetup(HWND, LPARAM) { return 0; }
int rwsOpenNamedPage(HWND, LPARAM) { return 0; }
int rwsReloadFile(HWND, LPARAM) { return 0; }
int rwsSetFieldObject(HWND, LPARAM) { return 0; }
int rwsDropLibraryObject(HWND, LPARAM) { return 0; }
int rwsSelectPage(HWND, LPARAM) { return 0; }
int rwsGoToPageNamed(HWND, LPARAM) { return 0; }
int rcdUndo(HWND, LPARAM) { return 0; }
int rcdUpdateRecord(HWND, LPARAM) { return 0; }
int rcdRecordOptions(HWND, LPARAM) { return 0; }
int rcdRetrieve(HWND, LPARAM) { return 0; }
int rcdSaveRecord(HWND, LPARAM) { return 0; }
int rwsFindObject(HWND, LPARAM) { return 0; }
int rwsTextImportSetup(HWND, LPARAM) { return 0; }
int rcdNewRecord(HWND, LPARAM) { return 0; }
int rcdDeleteRecord(HWND, LPARAM) { return 0; }
int prtSpecialPrint(HWND, LPARAM) { return 0; }
int prtPrintDbRecords(HWND, LPARAM) { return 0; }
int rwsChangeLink(HWND, LPARAM) { return 0; }
int rcdClearField(HWND, LPARAM) { return 0; }
int rcdResetAll(HWND, LPARAM) { return 0; }
int rcdResetPage(HWND, LPARAM) { return 0; }
int rcdSelectDatabase(HWND, LPARAM) { return 0; }
int rwsHistBack(HWND, LPARAM) { return 0; }
int rwsHistForward(HWND, LPARAM) { return 0; }
int rwsHistShow(HWND, LPARAM) { return 0; }
int rwsHistRestoreRecord(HWND, LPARAM) { return 0; }
int rcdRefreshComputed(HWND, LPARAM) { return 0; }
int rcdImportXfer(HWND, LPARAM) { return 0; }
int vmEnterStranger(HWND, LPARAM) { return 0; }
int rwsMoveRowsUp(HWND, LPARAM) { return 0; }
int rwsMoveRowsDown(HWND, LPARAM) { return 0; }
int rwsGoTo(HWND, LPARAM) { return 0; }
int rwsViewFullSize(HWND, LPARAM) { return 0; }
int rwsSelectFieldFile(HWND, LPARAM) { return 0; }
int rcdRetrieveCmd(HWND, LPARAM) { return 0; }
int plOnSelect(HWND, LPARAM) { return 0; }
int plOnLinkedSelect(HWND, LPARAM) { return 0; }
int plOnObjLinkSelect(HWND, LPARAM) { return 0; }
int rcdCheckDataCmd(HWND, LPARAM) { return 0; }
int rwsEditSelectionList(HWND, LPARAM) { return 0; }
int rcmdTakeHandOver(HWND, LPARAM) { return 0; }
int rcdAttachDb(HWND, LPARAM) { return 0; }
int rwsSpellMessage(HWND, LPARAM) { return 0; }
int rwsSpellCheckFields(HWND, LPARAM) { return 0; }
int authorShow(HWND, LPARAM) { return 0; }
int presShow(HWND, LPARAM) { return 0; }
int vmEnter(HWND, LPARAM) { return 0; }
int rwsCloseDeleted(HWND, LPARAM) { return 0; }
int rwsAskReloadChanged(HWND, LPARAM) { return 0; }
int rwsFocusFirstVisible(HWND, LPARAM) { return 0; }
int rwsDoubleClick(HWND, LPARAM) { return 0; }
int rwsFocusFirstField(HWND, LPARAM) { return 0; }
int rwsNextField(HWND, LPARAM) { return 0; }
int rwsPrevField(HWND, LPARAM) { return 0; }
int rwsTabNext(HWND, LPARAM) { return 0; }
int rwsTabPrev(HWND, LPARAM) { return 0; }
int rwsTabClearButton(HWND, LPARAM) { return 0; }
int rwsMarkPageChanged(HWND, LPARAM) { return 0; }
int rwsCheckFormFile(HWND, LPARAM) { return 0; }

#include "fillin/fisstate.h"
#include "workspace/wspage.h"
#include "workspace/wszoom.h"

int rwsTurnPage(HWND view, int16_t n, bool showBottom)
{
    if (n < 0 || n >= wsGetPageCount(view)) return 0;
    if (n != wsGetCurPageIndex(view) && !wsSwitchPage(view, n)) return 0;
    wsRefitPage(view, showBottom);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

int rwsPrevPage(HWND view) { return rwsTurnPage(view, static_cast<int16_t>(wsGetCurPageIndex(view) - 1), true); }
int rwsNextPage(HWND view) { return rwsTurnPage(view, static_cast<int16_t>(wsGetCurPageIndex(view) + 1), false); }
int rwsFirstPage(HWND view) { return rwsTurnPage(view, 0, false); }
int rwsLastPage(HWND view) { return rwsTurnPage(view, static_cast<int16_t>(wsGetPageCount(view) - 1), false); }

void rcdClearUndo(HWND view) { fisSetUndo(view, nullptr, 0); }

