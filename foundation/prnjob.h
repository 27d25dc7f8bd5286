// Print and fax job records: which document, which pages, copies, label
// repetition, pairs and pauses, an attached form file, and the callbacks
// through which the job dialog reaches the document. The runtime writes the
// record whole into its print-job file, so its layout is fixed.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/lbl.h"

struct PrintJobRec;
// (job, document, page index, out record, out layout): true when the page has a label spec.
typedef bool (*PrnPageLabelFn)(PrintJobRec* job, HWND doc, int index, LabelLayoutRec* rec,
                               LabelSheetLayout* layout);
// (document, document, out page list, out count).
typedef void (*PrnSelectPagesFn)(HWND doc, HWND doc2, GmHandle* list, int16_t* count);
// (owner, in/out record): true on OK.
typedef bool (*PrnChooseLabelFn)(HWND owner, LabelLayoutRec* rec);
// (document, command, 0, 0): set only by the runtime's record printing.
typedef int (*PrnRecordHookFn)(HWND doc, int command, int a, int b);

#pragma pack(push, 1)
struct PrintJobRec {
    HWND doc;
    int32_t kind;                // 0 print, 1 fax
    int16_t pageCount;
    int16_t curPage;
    int16_t range;               // 0 none, 1 current, 2 all, 3 from-to, 4 page list
    int16_t options;             // kPrnOpt...
    unsigned char zero16[4];
    HWND doc2;
    unsigned char zero24[12];
    int32_t outFlags;            // kPrnToFile
    unsigned char zero40[4];
    int16_t first;
    int16_t last;
    int16_t copies;
    unsigned char zero50[32];
    LabelSheetLayout labels;
    GmHandle pageList;           // int32 entries, the page index in the low 16 bits
    int16_t listCount;
    PrnPageLabelFn pageLabel;
    PrnSelectPagesFn selectPages;
    PrnChooseLabelFn chooseLabel;
    PrnRecordHookFn recordHook;
    GmHandle attached;           // path text of a form file printed after the pages
    int32_t multi;               // one job of several in a run
    int32_t jobIndex;
    int32_t jobCount;
    int32_t lastJob;
    int32_t runStart;            // runtime: record position where the run starts
    int32_t runStop;             // runtime: where it stopped, -1 none
    HWND abortWnd;               // kept from job to job of a run
    int32_t aborted;
    int32_t noAbortWnd;
};
#pragma pack(pop)
static_assert(sizeof(PrintJobRec) == 178, "print job record is 178 bytes");
static_assert(offsetof(PrintJobRec, kind) == 4, "kind");
static_assert(offsetof(PrintJobRec, pageCount) == 8, "page count");
static_assert(offsetof(PrintJobRec, curPage) == 10, "current page");
static_assert(offsetof(PrintJobRec, range) == 12, "range kind");
static_assert(offsetof(PrintJobRec, options) == 14, "options");
static_assert(offsetof(PrintJobRec, doc2) == 20, "document again");
static_assert(offsetof(PrintJobRec, outFlags) == 36, "output flags");
static_assert(offsetof(PrintJobRec, first) == 44, "first page");
static_assert(offsetof(PrintJobRec, last) == 46, "last page");
static_assert(offsetof(PrintJobRec, copies) == 48, "copies");
static_assert(offsetof(PrintJobRec, labels) == 82, "label sheet layout");
static_assert(offsetof(PrintJobRec, pageList) == 116, "page list");
static_assert(offsetof(PrintJobRec, listCount) == 120, "page list count");
static_assert(offsetof(PrintJobRec, pageLabel) == 122, "page label callback");
static_assert(offsetof(PrintJobRec, selectPages) == 126, "page selection callback");
static_assert(offsetof(PrintJobRec, chooseLabel) == 130, "label chooser callback");
static_assert(offsetof(PrintJobRec, recordHook) == 134, "record hook");
static_assert(offsetof(PrintJobRec, attached) == 138, "attached path");
static_assert(offsetof(PrintJobRec, multi) == 142, "multi-job flag");
static_assert(offsetof(PrintJobRec, jobIndex) == 146, "job index");
static_assert(offsetof(PrintJobRec, jobCount) == 150, "job count");
static_assert(offsetof(PrintJobRec, lastJob) == 154, "last job");
static_assert(offsetof(PrintJobRec, runStart) == 158, "run start");
static_assert(offsetof(PrintJobRec, runStop) == 162, "run stop");
static_assert(offsetof(PrintJobRec, abortWnd) == 166, "abort window");
static_assert(offsetof(PrintJobRec, aborted) == 170, "aborted");
static_assert(offsetof(PrintJobRec, noAbortWnd) == 174, "no abort window");

enum {
    kPrnJobPrint = 0, kPrnJobFax = 1,
    kPrnRangeNone = 0, kPrnRangeCurrent = 1, kPrnRangeAll = 2, kPrnRangeFromTo = 3, kPrnRangeList = 4,
    kPrnOptPairs = 1, kPrnOptEntireSheet = 2, kPrnOptPause = 4,
    kPrnToFile = 0x20,
};

// Zeroes the record and sets the document (at 0 and 20), kind, page count,
// current page, pages 0 .. count - 1, one copy and the three callbacks.
void prnInitJob(PrintJobRec* job, HWND doc, int kind, int pageCount, int curPage,
                PrnPageLabelFn pageLabel, PrnSelectPagesFn selectPages, PrnChooseLabelFn chooseLabel);
// A job without dialog or callbacks for pages first .. last (-1 as last: the
// last page); either number negative or beyond the last page prints the
// whole document. Range kind 2 for the whole document, else 3.
void prnRangeJob(PrintJobRec* job, HWND doc, int pageCount, int curPage, int first, int last,
                 int copies, int kind);
// A record read back from a file: the handles, window handles and
// callbacks it holds belong to another run and are zeroed, so nothing of
// them is ever used; the caller makes them again.
void prnJobReadBack(PrintJobRec* job);
// The page index at position p of the job (page list mode or first + p);
// -1 when there is none or it lies outside the document's pages.
int prnJobPageAt(const PrintJobRec* job, int p);
// The number of pages the job prints once; 0 for a list mode without a list.
int prnJobPageCount(const PrintJobRec* job);

// The modal job dialog ("prtsel2" for print, "faxsel2" for fax) over the
// job record; true on OK with range, pages, copies, options, output flags
// and the attached path filled in.
bool prnJobDialog(HWND doc, PrintJobRec* job);
