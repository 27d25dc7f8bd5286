// Printing report-table rows as labels.
#include "rtcommands/lpprint.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "foundation/prn.h"
#include "foundation/prnabort.h"
#include "foundation/prnband.h"
#include "rtdatabase/rptbdata.h"

namespace {
// Prints table rows as labels, one sheet after another, on a banding printer DC. lpPrintLabels
// sets up the DC, abort window, mapping and font, then calls printPage for each sheet; printPage
// has lpDrawSheet draw the labels that meet each band. The LpWalk is the shared state: its
// position says which row comes next, and it must be set back for each band of a sheet. RunGuard
// and FontIn undo the set-up on every way out.
enum { kTextNoPrinter = 940, kTextNoJob = 941 };
const char kPageFailed[] = "Printing label failed.";

// The font of the run, selected while it lives.
class FontIn {
public:
    FontIn(HDC dc, const LOGFONTA* lf) : dc_(dc), font_(CreateFontIndirectA(lf))
    {
        // If the font cannot be created, the DC keeps the font it has and the destructor does
        // nothing.
        old_ = font_ ? SelectObject(dc_, font_) : nullptr;
    }
    ~FontIn()
    {
        // The old font goes back first, because GDI does not delete a font properly while it is
        // selected in a DC.
        if (old_) SelectObject(dc_, old_);
        if (font_) DeleteObject(font_);
    }
    FontIn(const FontIn&) = delete;
    FontIn& operator=(const FontIn&) = delete;

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// One page in bands; false when the first band cannot be had.
bool printPage(HDC dc, LpWalk* walk, const LabelPrintParams* p)
{
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    prnResetBands();
    RECT band;
    int r = prnNextBand(dc, &band);
    if (r <= 0) {
        SetTextAlign(dc, oldAlign);
        return false;
    }
    int32_t offX = 0, offY = 0;
    prnGetPhysOffset(dc, &offX, &offY);
    dcSetScrollOrg(offX, offY);
    dcPreparePage(dc);
    // A band is a strip of the same sheet: every band walks the sheet's own
    // rows and draws the labels that meet it; the next sheet goes on from
    // there. (Carrying the rows on from band to band would print later rows
    // in the lower strips of a page and leave the last pages blank.)
    const int32_t start = walk->walked();
    int32_t end = start;
    while (r > 0 && !IsRectEmpty(&band) && !prnIsAborted()) {
        PageRect dev = {band.left, band.top, band.right, band.bottom}, clip;
        // Bands come in device units and label cells are in page units, so the band is converted
        // before the two are compared.
        rcDevToPage(&dev, &clip);
        const RECT c = {clip.left, clip.top, clip.right, clip.bottom};
        walk->seek(start);
        lpDrawSheet(dc, walk, p, &c);
        end = walk->walked();
        r = prnNextBand(dc, &band);
    }
    // Leaves the walk behind the last row of this sheet, where the next call takes its start. With
    // 24 labels a sheet, the second page starts each band at row 24 and ends at 48, or at the end
    // of the data.
    walk->seek(end);
    SetTextAlign(dc, oldAlign);
    return true;
}

// Restores what the run changed, in the order it was changed.
struct RunGuard {
    HWND frame = nullptr;
    HCURSOR cursor = nullptr;
    bool mapped = false;
    bool abortOpen = false;
    HWND owner = nullptr;
    PrinterDCRec* rec = nullptr;
    ~RunGuard()
    {
        if (mapped) dcPopMapping();
        // The frame is enabled before the abort window closes; otherwise Windows could hand the
        // activation to another program. The DC goes after the abort window, which was opened with
        // it.
        if (frame) EnableWindow(frame, TRUE);
        if (abortOpen) prnAbortDialog(owner, nullptr, false);
        if (rec) prnDeleteDC(rec);
        if (cursor) SetCursor(cursor);
    }
};
}  // namespace

LpWalk::LpWalk(GmHandle data) : data_(data), bytes_(nullptr), held_(0), count_(0), walked_(0)
{
    if (!data_ || !rptbIsData(data_)) {
        data_ = nullptr;
        return;
    }
    // The block stays locked for the life of the walk, as bytes_ points into it. Data that is not
    // a report table leaves a null handle and a count of 0, and the destructor then has nothing to
    // unlock.
    bytes_ = static_cast<const uint8_t*>(gmLock(data_));
    held_ = gmSize(data_);
    count_ = rptbGetDataCount(data_);
}

LpWalk::~LpWalk()
{
    if (data_) gmUnlock(data_);
}

bool LpWalk::next(std::string* text)
{
    if (done()) return false;
    const uint8_t* row = bytes_ ? rptbRowAt(bytes_, held_, walked_) : nullptr;
    // The position moves on even when the row cannot be read. Such a row gives empty text and
    // still takes up its label.
    ++walked_;
    if (text) *text = lpRowText(row);
    return true;
}

void lpDrawLabel(HDC dc, const RECT* cell, const char* text, int16_t align)
{
    if (!dc || !cell || !text) return;
    const int n = static_cast<int>(strlen(text));
    const UINT flags = lpDrawFlags(align);
    RECT need = *cell;
    // DT_CALCRECT draws nothing; it measures the wrapped text, and just the height is used.
    DrawTextA(dc, text, n, &need, flags | DT_CALCRECT);
    const int h = need.bottom - need.top, room = cell->bottom - cell->top;
    RECT at = *cell;
    if (align & kLpAlignBottom) at.top = cell->bottom - h;
    else if (align & kLpAlignMiddle) at.top = cell->top + (room - h) / 2;
    if (at.top < cell->top) at.top = cell->top;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, text, n, &at, flags);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

void lpDrawSheet(HDC dc, LpWalk* walk, const LabelPrintParams* p, const RECT* clip)
{
    if (!walk || !p) return;
    for (int32_t i = 0; i < p->page.rows && !walk->done(); ++i) {
        for (int32_t j = 0; j < p->page.columns && !walk->done(); ++j) {
            std::string text;
            // The row is taken before the cell is tested, so labels outside the band still use up
            // their rows. Skipping them would shift later rows into the wrong labels and make the
            // count differ from band to band.
            walk->next(&text);
            RECT cell, meet;
            if (!lpCellRect(p, j, i, &cell)) continue;
            if (clip && !IntersectRect(&meet, &cell, clip)) continue;
            lpDrawLabel(dc, &cell, text.c_str(), p->align);
        }
    }
}

int lpPrintLabels(HWND owner, GmHandle data, const LabelPrintParams* p)
{
    if (!p) return 0;
    PrinterDCRec rec;
    memset(&rec, 0, sizeof rec);
    HDC dc = prnCreateDCEx(owner, 0, 0, 1, &rec);
    if (!dc) {
        msgErrorId(owner, kTextNoPrinter);
        return 0;
    }
    RunGuard g;
    // Handed over at once, so the returns below release the DC. rec is declared before the guard
    // and therefore outlives it.
    g.rec = &rec;
    g.owner = owner;
    HWND abortWnd = prnAbortDialog(owner, dc, true);
    if (!abortWnd) return 0;
    g.abortOpen = true;
    prnSetJobCaption(abortWnd, "Print Labels", 0);
    ShowWindow(abortWnd, SW_SHOW);
    if (HWND frame = mwGetFrame()) {
        // A frame that is already disabled is left alone, so the guard does not enable a window
        // that something else had disabled.
        if (IsWindowEnabled(frame)) {
            EnableWindow(frame, FALSE);
            g.frame = frame;
        }
    }
    g.cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    dcPushMapping();
    g.mapped = true;
    dcSetZoomOnDC(dc, 100);
    LpWalk walk(data);
    const int32_t pages = lpPageCount(walk.count(), &p->page);
    // Declared after the guard, so it is destroyed first and the font is out of the DC before the
    // DC is deleted.
    FontIn font(dc, &p->font);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = "Print Label";
    if (prnStartDoc(dc, &info) <= 0) {
        msgErrorId(owner, kTextNoJob);
        return 0;
    }
    bool failed = false;
    for (int32_t n = 0; n < pages; ++n) {
        char status[64];
        snprintf(status, sizeof status, "Spooling page %ld of %ld...", static_cast<long>(n + 1),
                 static_cast<long>(pages));
        prnSetJobStatus(abortWnd, status);
        if (prnStartPage(dc) <= 0) {
            msgError(owner, kPageFailed);
            failed = true;
            break;
        }
        failed = !printPage(dc, &walk, p);
        prnEndPage(dc);
        if (failed) msgError(owner, kPageFailed);
        // A failed page has been ended by now. Without an abort the job is still closed with
        // prnEndDoc, and the result is 0 in both cases.
        if (failed || prnIsAborted()) break;
    }
    const bool aborted = prnIsAborted();
    if (aborted) prnAbortDoc(dc);
    else prnEndDoc(dc);
    return failed || aborted ? 0 : 1;
}
