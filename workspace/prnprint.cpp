// Entry points of print and fax jobs on a page view's document, the job
// callbacks of the dialog, and the paint note of the page view.
#include <cstdio>
#include <cstring>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/lbl.h"
#include "foundation/msg.h"
#include "foundation/prnabort.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "model/pgsel.h"
#include "workspace/prnrun.h"
#include "workspace/wspage.h"
#include "workspace/wsreselect.h"
#include "workspace/wsview.h"

namespace {
// The edit mode the page view shows while it prints.
enum { kModePrinting = 52 };

// Blank means exactly one page with no object on it; a page that cannot be fetched does not count
// as blank. Fetching may have loaded page 0, so it is unloaded again unless it is the current
// page.
bool isBlankForm(HWND doc)
{
    if (wsGetPageCount(doc) != 1) return false;
    GmHandle page = wsGetPage(doc, 0);
    bool blank = page && !pgGetFirstObj(page);
    if (wsGetCurPageIndex(doc) != 0) frmUnloadPage(wsGetState(doc), 0);
    return blank;
}

// Clears the fields after freeing, so the record keeps no handle to a freed block.
void freeOwned(PrintJobRec* job)
{
    gmFree(job->pageList);
    gmFree(job->attached);
    job->pageList = nullptr;
    job->listCount = 0;
    job->attached = nullptr;
}
}  // namespace

void prnNotePaint(HWND doc) { wsSetRepaintOwed(doc, true); }
void prnClearPaintNote(HWND doc) { wsSetRepaintOwed(doc, false); }
bool prnPaintNoted(HWND doc) { return wsIsRepaintOwed(doc); }

// Runs the job on a copy of the record, of which only the abort window and the abort mark come
// back. The copy shares the page list and the attached path with *job, so they are freed once,
// through job, after the run. That happens even when nothing was printed, so the caller must not
// use them again.
bool prnRunDocJob(HWND doc, PrintJobRec* job)
{
    if (!job) return false;
    int16_t current = wsGetCurPageIndex(doc);
    PrintJobRec copy = *job;
    copy.pageCount = wsGetPageCount(doc);
    // Cleared first, so a note found after the job was made while it ran.
    prnClearPaintNote(doc);
    char name[kFlPathMax] = "";
    if (!wsGetFileName(doc, name) || !name[0]) strcpy(name, "Untitled");
    bool ok = false;
    if (copy.range != kPrnRangeNone && copy.copies != 0) {
        int16_t mode = wsGetMode(doc);
        wsSetModeWord(doc, kModePrinting);
        prnSetPrinting(true);
        // prnRunJob sets this mark but does not reset it. The caller's own mark is only ever
        // raised here, so an abort in one job of a run stays visible after the next.
        copy.aborted = 0;
        ok = prnRunJob(doc, &copy, name);
        // The window goes back even after a failure: a run's later jobs and
        // prnCloseJobAbort must still find it.
        job->abortWnd = copy.abortWnd;
        if (copy.aborted) job->aborted = 1;
        prnSetPrinting(false);
        wsSetModeWord(doc, mode);
        wsReselectPage(doc, current);
        if (prnPaintNoted(doc)) InvalidateRect(doc, nullptr, TRUE);
    }
    freeOwned(job);
    return ok;
}

// The page selection callback is offered only when there are two or more pages to choose from.
bool prnJobFromDialog(HWND doc, PrintJobRec* job, int kind)
{
    int count = wsGetPageCount(doc);
    prnInitJob(job, doc, kind, count, wsGetCurPageIndex(doc), prnPageLabelSpec,
               count >= 2 ? prnSelectPagesCb : nullptr, prnChooseLabelCb);
    return prnJobDialog(doc, job);
}

// copies counts only without the dialog and only above 1; otherwise the number set by prnInitJob
// or in the dialog stands.
bool prnPrintDoc(HWND doc, int kind, bool noDialog, int copies)
{
    wsPackFormHeader(doc);
    PrintJobRec job;
    bool made;
    if (noDialog) {
        prnInitJob(&job, doc, kind, wsGetPageCount(doc), wsGetCurPageIndex(doc), nullptr, nullptr,
                   nullptr);
        job.range = kPrnRangeAll;
        if (copies > 1) job.copies = static_cast<int16_t>(copies);
        made = true;
    } else {
        made = prnJobFromDialog(doc, &job, kind);
    }
    HWND frame = doc ? GetAncestor(doc, GA_ROOT) : nullptr;
    // Pending painting of the frame is done now, before the print job takes over.
    if (frame) UpdateWindow(frame);
    if (!made) {
        // The dialog may have left a page list in the record, and prnRunDocJob, which would free
        // it, is not reached.
        freeOwned(&job);
        return false;
    }
    return prnRunDocJob(doc, &job);
}

bool prnOutputPages(HWND doc, int kind, bool noDialog)
{
    // The question about a blank form is asked even when noDialog is set; anything but OK ends the
    // job before a record is made.
    if (isBlankForm(doc)) {
        bool fax = kind == kPrnJobFax;
        char text[96];
        snprintf(text, sizeof text, "Nothing to %s. %s blank anyway?", fax ? "fax" : "print",
                 fax ? "Fax" : "Print");
        if (msgMessage(doc, text, MB_OKCANCEL) != IDOK) return false;
    }
    return prnPrintDoc(doc, kind, noDialog, 0);
}

bool prnPrintRange(HWND doc, int first, int last, int copies, int kind)
{
    PrintJobRec job;
    prnRangeJob(&job, doc, wsGetPageCount(doc), wsGetCurPageIndex(doc), first, last, copies, kind);
    return prnRunDocJob(doc, &job);
}

// layout is filled only when the page has a label record. The page is unloaded again unless it is
// the current one.
bool prnPageLabelSpec(PrintJobRec*, HWND doc, int index, LabelLayoutRec* rec,
                      LabelSheetLayout* layout)
{
    if (index < 0 || !rec || !layout) return false;
    GmHandle page = wsGetPage(doc, static_cast<int16_t>(index));
    if (!page) return false;
    bool has = pgGetLabelSpec(page, rec) != 0;
    if (has) lblLayoutToPage(layout, rec);
    if (index != wsGetCurPageIndex(doc)) frmUnloadPage(wsGetState(doc), index);
    return has;
}

void prnSelectPagesCb(HWND doc, HWND, GmHandle* list, int16_t* count)
{
    GmHandle titles = qzfPageTitles(wsGetState(doc));
    if (!titles) return;
    {
        // The dialog works on the raw pointer, so the lock spans the whole call; the inner block
        // ends it before the handle is freed.
        GmLock<char> text(titles);
        if (text) frmSelPagesDlg(doc, "Select Pages", text.get(), list, count);
    }
    gmFree(titles);
}

bool prnChooseLabelCb(HWND owner, LabelLayoutRec* rec)
{
    char path[kFlPathMax];
    if (!appHomePath(path, "~labspec.dat")) return false;
    return lblChooseDialog(owner, path, rec);
}
