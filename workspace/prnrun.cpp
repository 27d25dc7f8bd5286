// The print loop: one job's pages through the printer DC, band by band.
#include "workspace/prnrun.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/prnabort.h"
#include "foundation/prnband.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "model/objgeom.h"
#include "richtext/txmeasure.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Prints the pages of one job through a printer DC. prnRunJob makes the DC and the abort window,
// starts the document and lets runPages walk the job's pages. Each page is drawn through
// drawBands, either by prnPrintPageBands or, when prnNeedsTiling says so, by prnPrintTiled. An
// attached form file then follows on the same DC through prnPrintAttached. The loops watch one
// shared abort flag through prnIsAborted, and take the DC from PrinterDCRec again after each
// reset.
enum { kTextNoPrinter = 940, kTextPageFailed = 942, kTextEndOfFile = 5207, kTextContinue = 5000 };

// Keeps the printer DC the text-measurement reference while a page draws.
class RefDC {
public:
    explicit RefDC(HDC dc) { txPushRefDC(dc, true); }
    ~RefDC() { txPushRefDC(nullptr, false); }
    RefDC(const RefDC&) = delete;
    RefDC& operator=(const RefDC&) = delete;
};

// Answers 0 when the page yields no paper attribute.
int rawPaper(GmHandle page)
{
    uint8_t paper = 0;
    pgGetAttr(page, kPgaPaper, &paper);
    return paper;
}

// Draws the bands that follow the first one until an empty band, a failed
// Escape or the abort flag; each band is drawn in every cell of the grid.
bool drawBands(HWND doc, HDC dc, GmHandle form, GmHandle page, int index, RECT band,
               const PrnCellGrid& grid, PrnRecordHookFn hook, bool runtime)
{
    bool failed = false;
    // The caller has already fetched the first band, so r starts as a success; afterwards it holds
    // the answer of prnNextBand.
    int r = 1;
    while (r >= 0) {
        if (IsRectEmpty(&band) || prnIsAborted()) break;
        // The band is turned into page units at the grid's base origin, before the cell loop moves
        // the origin.
        dcSetScrollOrg(grid.baseX, grid.baseY);
        dcPreparePage(dc);
        PageRect dev = {band.left, band.top, band.right, band.bottom};
        PageRect clip;
        rcDevToPage(&dev, &clip);
        bool more = true;
        for (int i = 0; more && i < grid.rows; ++i) {
            for (int j = 0; more && j < grid.columns; ++j) {
                int32_t x, y;
                prnCellOrigin(&grid, i, j, &x, &y);
                dcSetScrollOrg(x, y);
                dcPreparePage(dc);
                // A 0 to code 2 stops before the cell is drawn. Code 11 is then asked, and a
                // non-zero answer makes the page fail; otherwise only the remaining cells of this
                // band are dropped.
                if (hook && hook(doc, 2, 0, 0) == 0) {
                    if (hook(doc, 11, 0, 0) != 0) failed = true;
                    more = false;
                    break;
                }
                pgDrawPage(doc, dc, form, page, index, &clip, false, true, true, true);
                (void)runtime;
                // A 0 to either code ends the cells of this band, the one just drawn being kept.
                // Code 5 is not sent when code 3 has answered 0.
                if (hook && (hook(doc, 3, 0, 0) == 0 || hook(doc, 5, 0, 0) == 0)) more = false;
            }
        }
        if (failed) break;
        r = prnNextBand(dc, &band);
    }
    return !failed;
}
}  // namespace

// False means that no first band came or that the hook reported a failure. An abort is not a
// failure here: the result can be true with *aborted set, so callers must look at both.
bool prnPrintPageBands(HWND doc, HDC dc, GmHandle form, GmHandle page, int index, int32_t shiftX,
                       int32_t shiftY, const LabelSheetLayout* layout, PrnRecordHookFn hook,
                       bool* aborted, bool runtime)
{
    bool ok = false;
    {
        RefDC ref(dc);
        RECT band;
        if (prnNextBand(dc, &band) > 0) {
            dcPreparePage(dc);
            int32_t offX = 0, offY = 0;
            prnGetPhysOffset(dc, &offX, &offY);
            PrnCellGrid grid;
            prnCellGridOf(layout, shiftX, shiftY, offX, offY, &grid);
            ok = drawBands(doc, dc, form, page, index, band, grid, hook, runtime);
        }
    }
    if (aborted) *aborted = prnIsAborted();
    return ok;
}

bool prnNeedsTiling(HDC dc, GmHandle page)
{
    if (!dc || !page) return false;
    PageRect r;
    obGetRect(page, &r);
    int32_t physW = 0, physH = 0, offX = 0, offY = 0;
    prnSetResolutionFromDC(dc, &physW, &physH);
    prnGetPhysOffset(dc, &offX, &offY);
    return prnPageExceeds(rawPaper(page), r.right - r.left, r.bottom - r.top, physW, physH, offX,
                          offY);
}

// Cuts the page's inner area into a grid of tiles and draws the page once for each, row by row,
// with the origin moved so that the tile's part falls on the sheet. The caller has started the
// first sheet and ends the last one.
bool prnPrintTiled(HWND doc, HDC dc, GmHandle form, GmHandle page, int index, bool* aborted)
{
    bool ok = true;
    {
        RefDC ref(dc);
        PageRect area;
        pgGetInnerRect(page, &area);
        PrinterMetrics m;
        prnGetPageMetrics(dc, &m);
        int32_t columns, rows;
        prnTileGrid(area.right - area.left, area.bottom - area.top, m.printWidthPage,
                    m.printHeightPage, &columns, &rows);
        // A single cell: only the base origin changes from tile to tile.
        PrnCellGrid grid = {1, 1, 0, 0, 0, 0};
        for (int i = 0; i < rows && !prnIsAborted(); ++i) {
            for (int j = 0; j < columns && !prnIsAborted(); ++j) {
                // Without real bands nothing ends the sheet between tiles, so
                // each tile after the first gets a sheet of its own here.
                if ((i || j) && prnBandsEmulated(dc)) {
                    prnEndPage(dc);
                    if (prnStartPage(dc) <= 0) {
                        msgErrorId(doc, kTextPageFailed);
                        ok = false;
                        // The break leaves only the inner loop, so i is moved to its end to stop
                        // the outer one too.
                        i = rows;
                        break;
                    }
                }
                RECT band;
                if (prnNextBand(dc, &band) <= 0) {
                    // A tile without a band makes the result false, but the tiles after it are
                    // still tried.
                    ok = false;
                    continue;
                }
                prnTileOrigin(i, j, m.printWidth, m.printHeight, m.offsetX, m.offsetY,
                              &grid.baseX, &grid.baseY);
                drawBands(doc, dc, form, page, index, band, grid, nullptr, appIsRuntime() != 0);
            }
        }
    }
    if (aborted) *aborted = prnIsAborted();
    return ok;
}

// Prints a form file's pages straight from disk into the document already started on rec. Having
// no path or no DC record counts as success. The result is false after an abort as well as after a
// failure, so the caller tells them apart by *aborted.
bool prnPrintAttached(HWND doc, HWND abortWnd, bool* aborted, PrinterDCRec* rec, int kind,
                      const char* path, int copies)
{
    if (aborted) *aborted = false;
    if (!path || !*path || !rec) return true;
    uint32_t size = 0;
    HANDLE file = flOpenReadEx(path, &size, true);
    if (file == INVALID_HANDLE_VALUE) return false;
    // An empty file is told apart before the form reader sees it.
    if (size == 0) {
        flClose(file);
        msgErrorIds(doc, kTextEndOfFile, kTextContinue);
        return false;
    }
    // The form is read by name while the pages come through the open file handle, so both have to
    // be released on the ways out below.
    GmHandle form = qzfReadFormNamed(doc, path);
    if (!form) {
        flClose(file);
        return false;
    }
    prnSetJobCaption(abortWnd, path, kind);
    bool failed = false;
    int count = frmGetPageCount(form);
    GmHandle dir = frmGetPgd(form);
    for (int i = 0; i < count; ++i) {
        // Passed by pointer, so it is set afresh for each page. It is signed: a file of 3 GB gives
        // 0x7FFFFFFF.
        int32_t left = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
        GmHandle page = qzfReadPageAt(file, dir, i, &left);
        if (!page) break;
        int paper = 0, orientation = 0;
        pgGetPaper(page, &paper, &orientation, nullptr);
        // Paper and orientation may differ from page to page, and a DC can be reset only between
        // sheets, so this precedes prnStartPage. rec->dc is read after the call.
        prnResetDC(doc, paper, orientation, copies, rec);
        if (prnStartPage(rec->dc) <= 0) {
            msgErrorId(doc, kTextPageFailed);
            pgFree(page);
            failed = true;
            break;
        }
        prnShowSpooling(abortWnd, i);
        if (!prnPrintPageBands(doc, rec->dc, form, page, i, 0, 0, nullptr, nullptr, nullptr,
                               appIsRuntime() != 0))
            failed = true;
        prnEndPage(rec->dc);
        pgFree(page);
        if (failed || prnIsAborted()) break;
    }
    flClose(file);
    // dir was taken from the form and serves the whole loop, so the form is freed only here.
    frmFree(form);
    if (aborted) *aborted = prnIsAborted();
    return !failed && !prnIsAborted();
}

// For a run that ends before its last job: prnRunJob has then left the window open and its handle
// in the record. IsWindow covers a window that is already gone.
void prnCloseJobAbort(PrintJobRec* job)
{
    if (!job) return;
    if (job->abortWnd && IsWindow(job->abortWnd)) DestroyWindow(job->abortWnd);
    job->abortWnd = nullptr;
}

namespace {
// The pages of one job on the open document; the caller has made the DC,
// the abort window and StartDoc.
struct Loop {
    HWND doc;
    PrintJobRec* job;
    PrinterDCRec* rec;
    HWND abortWnd;
    // Null when the page is not to be repeated over a sheet of labels.
    const LabelSheetLayout* layout;
    bool pairs, pause;
    int first, last, count, copies;
};

GmHandle fetch(HWND doc, int index) { return wsGetPage(doc, static_cast<int16_t>(index)); }

// The view still shows the current page, so that one stays loaded.
void unloadIfNotCurrent(HWND doc, int index)
{
    if (index != wsGetCurPageIndex(doc)) frmUnloadPage(wsGetState(doc), index);
}

// firstPage must be the job's page 0, already loaded, with the DC made for its paper; that is why
// p = 0 skips both the fetch and the reset. A false result means a failure, while an abort is told
// through *aborted alone.
bool runPages(const Loop& l, GmHandle firstPage, bool* aborted)
{
    bool failed = false;
    GmHandle form = wsGetForm(l.doc);
    int32_t prevWidth = 0;
    int counter = 0;
    for (int p = 0; p < l.count; ++p) {
        int index = prnJobPageAt(l.job, p);
        if (index < 0) break;
        GmHandle page = p == 0 ? firstPage : fetch(l.doc, index);
        if (!page) break;
        if (p > 0) {
            int paper = 0, orientation = 0;
            pgGetPaper(page, &paper, &orientation, nullptr);
            prnResetDC(l.doc, paper, orientation, l.copies, l.rec);
        }
        HDC dc = l.rec->dc;
        PageRect r;
        obGetRect(page, &r);
        int32_t shiftX = 0;
        // The second page of a pair shares the first one's sheet, to its right.
        bool second = l.pairs && (counter & 1);
        if (second) {
            // prevWidth is the width of the pair's first page, turned into device units; the
            // negative shift moves the drawing right by that much. No prnStartPage is called, as
            // the sheet is still open.
            shiftX = -dcPageToDevCXOn(dc, prevWidth);
        } else if (prnStartPage(dc) <= 0) {
            msgErrorId(l.doc, kTextPageFailed);
            failed = true;
            unloadIfNotCurrent(l.doc, index);
            break;
        }
        prnShowSpooling(l.abortWnd, index);
        bool pageAborted = false;
        bool ok;
        // Label paper is not tiled, however large the page: it goes through the cell grid built
        // from l.layout.
        if (prnNeedsTiling(dc, page) && rawPaper(page) != kPaperLabel)
            ok = prnPrintTiled(l.doc, dc, form, page, index, &pageAborted);
        else
            ok = prnPrintPageBands(l.doc, dc, form, page, index, shiftX, 0, l.layout,
                                   l.job->recordHook, &pageAborted, appIsRuntime() != 0);
        if (!ok) failed = true;
        // With pairs and three pages, p = 0 leaves the sheet open, p = 1 ends it as the second of
        // its pair, and p = 2 ends its own sheet as the last page.
        bool sheetEnds = !l.pairs || second || p == l.count - 1;
        if (sheetEnds) {
            prnEndPage(dc);
            // Asked between finished sheets only, and not once the last page is reached. Any
            // answer but OK raises the abort flag, which ends the loop below and makes prnRunJob
            // abort the document.
            if (l.pause && index < l.last && !prnIsAborted() && !failed) {
                char text[64];
                snprintf(text, sizeof text, "Page %d spooled, continue?", index + 1);
                if (msgMessage(l.abortWnd ? l.abortWnd : l.doc, text, MB_OKCANCEL) != IDOK)
                    prnSetAborted(true);
            }
        }
        prevWidth = r.right - r.left;
        ++counter;
        unloadIfNotCurrent(l.doc, index);
        if (prnIsAborted() || failed) break;
    }
    *aborted = prnIsAborted();
    return !failed;
}
}  // namespace

// Up to the check of the abort window, each early return undoes just what exists by then. From
// there on the code runs to the end without returning, so that frame, mapping, DC and wait state
// are put back after a failure or an abort too.
bool prnRunJob(HWND doc, PrintJobRec* job, const char* docName)
{
    if (!job) return false;
    Loop l = {};
    l.doc = doc;
    l.job = job;
    l.copies = job->copies;
    l.pairs = (job->options & kPrnOptPairs) != 0;
    l.pause = (job->options & kPrnOptPause) != 0;
    l.layout = (job->options & kPrnOptEntireSheet) ? &job->labels : nullptr;
    l.first = job->first;
    l.last = job->last;
    if (job->range == kPrnRangeList) {
        // A list job without pages fails here, before a DC or a window has been made.
        if (!job->pageList || prnJobPageCount(job) <= 0) return false;
        int n = prnJobPageCount(job);
        GmLock<int32_t> list(job->pageList);
        if (!list) return false;
        l.first = static_cast<int16_t>(list.get()[0] & 0xFFFF);
        // The last page comes from the list's last entry, of which the low 16 bits count; the
        // pause question compares against it.
        l.last = static_cast<int16_t>(list.get()[n - 1] & 0xFFFF);
    }
    l.count = prnJobPageCount(job);
    int firstIndex = prnJobPageAt(job, 0);
    // Loaded ahead of the DC, which is created with this page's paper and orientation.
    GmHandle firstPage = firstIndex >= 0 ? fetch(doc, firstIndex) : nullptr;
    if (!firstPage) return false;
    int paper = 0, orientation = 0;
    pgGetPaper(firstPage, &paper, &orientation, nullptr);
    LabelLayoutRec spec;
    // A page that already is the whole label sheet is not repeated over it.
    if (l.layout && pgGetLabelSpec(firstPage, &spec) && (spec.options & 1)) l.layout = nullptr;

    PrinterDCRec rec = {};
    HDC dc = prnCreateDCEx(doc, paper, orientation, l.copies, &rec);
    if (!dc) {
        msgErrorId(doc, kTextNoPrinter);
        unloadIfNotCurrent(doc, firstIndex);
        return false;
    }
    l.rec = &rec;
    // In a run of several jobs the first makes the abort window and the later ones take it over
    // from the record. Their DC is new, so it still needs the abort procedure. If the record holds
    // no window, a later job makes one itself.
    bool laterJob = job->multi && job->jobIndex != 0;
    if (laterJob && job->abortWnd) {
        l.abortWnd = job->abortWnd;
        prnSetAbortProc(dc);
    } else {
        l.abortWnd = prnAbortDialogEx(doc, dc, true, job->multi && job->jobCount > 1);
        job->abortWnd = l.abortWnd;
    }
    if (!l.abortWnd) {
        prnDeleteDC(&rec);
        unloadIfNotCurrent(doc, firstIndex);
        return false;
    }
    if (job->multi && job->jobCount > 0)
        prnSetBatchCaption(l.abortWnd, docName, job->kind, job->jobIndex, job->jobCount);
    else
        prnSetJobCaption(l.abortWnd, docName, job->kind);
    HWND frame = doc ? GetAncestor(doc, GA_ROOT) : nullptr;
    if (!frame) frame = mwGetFrame();
    // Done once for a run: the frame stays disabled between its jobs, and the last one enables it.
    if (!laterJob && frame) EnableWindow(frame, FALSE);
    wsBeginWait(doc);
    // Printing sets its own zoom and scroll origins; dcPopMapping below must match this call to
    // bring back the mapping in force before.
    dcPushMapping();
    dcSetZoomOnDC(rec.dc, 100);
    prnResetBands();

    char title[128] = "", name[300];
    mwGetAppTitle(title, sizeof title);
    prnDocName(name, sizeof name, title, docName);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    info.lpszOutput = (job->outFlags & kPrnToFile) ? "FILE" : nullptr;
    info.fwType = 1;
    bool failed = false, aborted = false;
    if (prnStartDoc(rec.dc, &info) <= 0) {
        msgError(doc, "Output cancelled or failed.");
        failed = true;
        // runPages unloads the pages it prints; as it does not run here, the first page has to be
        // unloaded separately.
        unloadIfNotCurrent(doc, firstIndex);
    } else {
        if (!job->noAbortWnd) ShowWindow(l.abortWnd, SW_SHOW);
        failed = !runPages(l, firstPage, &aborted);
        // The attached file is printed only when the document's own pages all went through.
        if (!aborted && !failed && job->attached) {
            GmLock<char> path(job->attached);
            if (path && gmSize(job->attached) > 0) {
                std::string p(path.get(), strnlen(path.get(), gmSize(job->attached)));
                bool attAborted = false;
                // prnPrintAttached also answers false after an abort, which must not be counted as
                // a failure.
                if (!prnPrintAttached(doc, l.abortWnd, &attAborted, &rec, job->kind, p.c_str(),
                                      l.copies) && !attAborted)
                    failed = true;
                aborted = attAborted || prnIsAborted();
            }
        }
    }
    if (aborted)
        prnAbortDoc(rec.dc);
    else
        prnEndDoc(rec.dc);
    dcPopMapping();
    // Between the jobs of a run the window stays open and the frame disabled. The frame is enabled
    // before the window closes, or Windows could hand the activation to another application.
    if (!(job->multi && !job->lastJob)) {
        if (frame) EnableWindow(frame, TRUE);
        prnAbortDialogEx(doc, nullptr, false, false);
        job->abortWnd = nullptr;
    }
    prnDeleteDC(&rec);
    wsEndWait(doc);
    if (aborted) job->aborted = 1;
    return !failed && !aborted;
}
