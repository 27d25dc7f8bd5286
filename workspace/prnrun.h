// Print and fax runs of a page view's document: the print loop over the
// job's pages with its abort window, one page drawn band by band (repeated
// over a label grid when the job asks), pages larger than the paper in
// tiles, an attached form file after the pages, and the entry points of
// the menu commands and the runtime. The printer is reached only through
// the printer layer and its backend (foundation/prn*.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/prn.h"
#include "foundation/prnjob.h"

// Commands of the page view that print and fax.
enum { kPrnCmdPrint = 106, kPrnCmdFax = 114, kPrnCmdPrintAll = 1201, kPrnCmdFaxAll = 1202,
       kPrnCmdIgnored = 135 };

// Entry points. Each answers true when a job ran to its end.
// A form of one page without objects asks first whether to print it blank.
bool prnOutputPages(HWND doc, int kind, bool noDialog);
// Commits pending edits, then runs the job of the dialog (or of all pages).
bool prnPrintDoc(HWND doc, int kind, bool noDialog, int copies);
bool prnJobFromDialog(HWND doc, PrintJobRec* job, int kind);
bool prnPrintRange(HWND doc, int first, int last, int copies, int kind);
// Runs one job on a copy of the record; frees and clears the caller's page
// list and attached path; copies back the abort window and the aborted flag.
bool prnRunDocJob(HWND doc, PrintJobRec* job);

// The loop of one job (docName: "Untitled" for none).
bool prnRunJob(HWND doc, PrintJobRec* job, const char* docName);
// One page band by band at the origin shift (device pixels), repeated over
// the layout's cells when there is one; false when the page failed.
bool prnPrintPageBands(HWND doc, HDC dc, GmHandle form, GmHandle page, int index, int32_t shiftX,
                       int32_t shiftY, const LabelSheetLayout* layout, PrnRecordHookFn hook,
                       bool* aborted, bool runtime);
bool prnNeedsTiling(HDC dc, GmHandle page);
bool prnPrintTiled(HWND doc, HDC dc, GmHandle form, GmHandle page, int index, bool* aborted);
// Prints the pages of the form file into the running document; true when it
// neither failed nor was aborted.
bool prnPrintAttached(HWND doc, HWND abortWnd, bool* aborted, PrinterDCRec* rec, int kind,
                      const char* path, int copies);
// Destroys the abort window a multi-job run kept in the record.
void prnCloseJobAbort(PrintJobRec* job);

// Job callbacks that the dialog job installs.
bool prnPageLabelSpec(PrintJobRec* job, HWND doc, int index, LabelLayoutRec* rec,
                      LabelSheetLayout* layout);
void prnSelectPagesCb(HWND doc, HWND doc2, GmHandle* list, int16_t* count);
bool prnChooseLabelCb(HWND owner, LabelLayoutRec* rec);

// The paint note of the page view (repainted whole after a run when set).
void prnNotePaint(HWND doc);
void prnClearPaintNote(HWND doc);
bool prnPaintNoted(HWND doc);
