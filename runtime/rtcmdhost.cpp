// The frame's hand-over record, the first field, the record steps and the
// message log, as the command language reaches them.
#include "runtime/rtcmdhost.h"
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/mwrec.h"
#include "rtcommands/mtxmerge.h"
#include "rtcommands/rcmdbatch.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdhost.h"
#include "runtime/rmwframe.h"
#include "runtime/rws.h"
#include "runtime/rptwnd.h"
#include "runtime/rtcounter.h"
#include "runtime/rwsclip.h"
#include "runtime/rwsforms.h"
#include "runtime/rwshist.h"
#include "workspace/doc.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"

namespace {
// Connects the command language and the text merge to the runtime by filling two tables of
// function pointers. Most functions here are thin adapters that fix an argument, turn a result
// into the form the caller expects, or check that a window still exists. The hand-over adapters
// move data between the frame's record and the command language's own type, which is why the two
// sizes must match. rtInstallCommandHost has to run before commands can reach these services.
static_assert(sizeof(RmwFieldMap) == sizeof(FisHandOver), "the frame keeps the window's hand-over data as is");

void setHandOver(HWND frame, GmHandle formFile, GmHandle fieldMap, GmHandle recordImage, GmHandle targetFile,
                 const FisHandOver* data, GmHandle commands)
{
    RmwFieldMap map = {};
    // Without data the frame gets a null map, not a zeroed one.
    if (data) memcpy(&map, data, sizeof map);
    rmwSetHandOver(frame, formFile, fieldMap, recordImage, targetFile, data ? &map : nullptr, commands);
}

GmHandle getHandOver(HWND frame, FisHandOver* data)
{
    // Zeroed first, so the caller gets zeros when the frame fills nothing in. The command handle
    // is passed on without a gmDup, unlike the handles in getHandOverRecord.
    RmwFieldMap map = {};
    GmHandle commands = rmwGetHandOver(frame, nullptr, nullptr, nullptr, nullptr, &map);
    if (data) memcpy(data, &map, sizeof map);
    return commands;
}

GmHandle getHandOverRecord(HWND frame, GmHandle* formId)
{
    GmHandle id = nullptr, image = nullptr;
    rmwGetHandOver(frame, nullptr, &id, &image, nullptr, nullptr);
    // Both results are duplicates, so the caller can keep or free them without touching the
    // frame's own blocks. A missing one comes back as null.
    if (formId) *formId = id ? gmDup(id) : nullptr;
    return image ? gmDup(image) : nullptr;
}

void focusFirstField(HWND page) { rwsFocusFirstField(page, 0); }

int querySave(HWND page) { return rcdQuerySave(page, 0); }

// Only a positive answer counts as a step; zero and negative answers both become false.
bool stepRecord(HWND page, int dir) { return rcdRetrieveNeighbor(page, dir) > 0; }

bool canStepHistory(HWND page, int dir) { return dir < 0 ? rwsHistCanBack(page) : rwsHistCanForward(page); }

HWND openForm(HWND frame, const char* path)
{
    // The answer of rwsOpenNew serves only as a success test; the window handed back is looked up
    // by its path.
    if (!rwsOpenNew(frame, path, 0, 1)) return nullptr;
    return mwFindDocWs(frame, path);
}
GmHandle newOpenRequest(const char* path, const char* pageName, int16_t index)
{
    // A request is made only for a file that exists. The table pairs this with rwsFreeGoTo for
    // releasing the request.
    if (!path || !*path || !flExists(path)) return nullptr;
    return rwsNewGoToEx(path, pageName, index);
}

// The text merge's target windows.
HWND mtxOpenInto(HWND page, const char* path) { return rwsOpenFileAt(page, path, 0) ? page : nullptr; }
HWND mtxOpenNew(HWND frame, const char* path)
{
    HWND doc = rwsOpenNew(frame, path, 0, 0);
    // rwsOpenNew gives the document window, but the merge works on the page view inside it.
    return doc ? docGetView(doc) : nullptr;
}
HWND mtxReload(HWND page)
{
    rwsReloadFile(page);
    // Reloading may leave the window gone or without a form, so both are checked before the page
    // is handed back.
    return IsWindow(page) && wsGetForm(page) ? page : nullptr;
}
void mtxViewOnly(HWND frame, HWND page)
{
    // Window procedure, mode word and frame tools are switched together so that all three agree on
    // the quiet mode.
    SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(rwsQuietWndProc));
    wsSetModeWord(page, kRwsModeQuiet);
    rmwSetToolMode(frame, page, kRwsModeQuiet);
}
void mtxSetBusy(HWND frame, bool busy)
{
    // Leaving the busy state undoes the two steps in reverse order: tools first, then the state.
    if (busy) {
        rmwSetBusy(frame, kRmwStateBusy);
        rmwDisableTools(frame);
    } else {
        rmwResetTools(frame);
        rmwSetBusy(frame, kRmwStateNormal);
    }
}
bool mtxPickFolder(HWND owner, char* path) { return dirPickDialog(owner, path) == IDOK; }
void mtxCloseDoc(HWND page)
{
    // The page may already have been closed, so it is tested before its document window is asked
    // for.
    if (HWND doc = IsWindow(page) ? wsGetDocWnd(page) : nullptr) docClose(doc);
}

// A hidden report for "saveas": made where the shown one would be.
HWND makeReport(HWND frame, HWND page)
{
    RECT r;
    rptReportRect(&r);
    // Not shown, so the caller is responsible for closing the window; closing it also deletes the
    // temporary file unless the report was saved.
    return rptMakeReport(frame, page, &r, false);
}
}  // namespace

void rtInstallCommandHost()
{
    // Starts zeroed, so a service not assigned below stays null.
    RcmdHost h = {};
    h.setHandOver = setHandOver;
    h.getHandOver = getHandOver;
    h.getHandOverRecord = getHandOverRecord;
    h.clearHandOver = rmwClearHandOver;
    h.getHandOverFile = rmwGetHandOverFile;
    h.setHandOverFile = rmwSetHandOverFile;
    h.focusFirstField = focusFirstField;
    h.stepRecord = stepRecord;
    h.canStepHistory = canStepHistory;
    h.logMessage = rtLogMessage;
    h.copyFieldValue = rwsCopyFieldValue;
    h.openForm = openForm;
    h.newOpenRequest = newOpenRequest;
    h.freeOpenRequest = rwsFreeGoTo;
    h.checkRequired = rcdCheckRequired;
    h.querySave = querySave;
    h.newProject = rmwNewProject;
    h.openProject = rmwOpenProject;
    h.closeProject = rmwCloseProject;
    h.makeReport = makeReport;
    rcmdSetHost(&h);
    rcmdSetGlobalBatchStore(rmwSetGlobalBatch, rmwGetGlobalBatch);
    // Filled by position: the order must follow the members of MtxHost. Several entries share a
    // signature, such as mtxOpenInto and mtxOpenNew, so swapping them would still compile.
    const MtxHost mtx = {mtxOpenInto, mtxOpenNew, mtxReload, mtxViewOnly, mtxCloseDoc, mtxSetBusy, mtxPickFolder};
    mtxSetHost(&mtx);
}

int rcmdTakeHandOver(HWND view, LPARAM)
{
    // Any answer other than 1 becomes 0, so callers can treat the result as a plain yes or no.
    return rcmdRunHandOver(mwGetFrame(), view) == 1 ? 1 : 0;
}
