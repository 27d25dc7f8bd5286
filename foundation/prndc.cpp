// Printer DCs for print runs: per-page paper, orientation and copies, and
// the metrics of a printer DC.
#include "foundation/prnstate.h"
#include <cstring>

namespace {
int32_t caps(HDC dc, int index) { return prnBackend().getDeviceCaps(dc, index); }

// Dots to page units, halves away from zero (MulDiv rounds that way).
int32_t toPage(int32_t dots, int32_t res) { return res ? MulDiv(dots, 1440, res) : 0; }

// A full DEVMODE made from a record's public copy. The copy has no driver
// bytes, so it must not claim any: the driver would read past its end.
DEVMODEA devModeFromCopy(const unsigned char* copy)
{
    DEVMODEA dm = {};
    memcpy(&dm, copy, kPrnDevModePublic);
    if (dm.dmSize > kPrnDevModePublic) dm.dmSize = kPrnDevModePublic;
    dm.dmDriverExtra = 0;
    return dm;
}
}  // namespace

int16_t prnPaperToDevMode(int paper)
{
    switch (paper) {
    case 1: return DMPAPER_LEGAL;
    case 4: case 8: case 9: case 11: case 12: case 13:
    case 19: case 20: case 21: case 22: case 23: return static_cast<int16_t>(paper);
    default: return DMPAPER_LETTER;
    }
}

void prnApplyOverrides(DEVMODEA* dm, int paper, int orientation, int copies)
{
    dm->dmPaperSize = prnPaperToDevMode(paper);
    dm->dmOrientation = orientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm->dmCopies = static_cast<short>(copies > 0 ? copies : 1);
    dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
}

HDC prnCreateDCEx(HWND owner, int paper, int orientation, int copies, PrinterDCRec* rec)
{
    PrnState& s = prnState();
    if (rec) memset(rec, 0, sizeof *rec);
    DevNamesView names(s.devNames);
    uint32_t size = gmSize(s.devMode);
    GmLock<DEVMODEA> dm(s.devMode);
    if (!names || !dm || !prnDevModeValid(dm.get(), size)) return nullptr;
    // The stored set-up keeps what the last DC was made with, so that a later
    // save or default check sees it.
    prnApplyOverrides(dm.get(), paper, orientation, copies);
    HDC dc = prnBackend().createDC(names.driver(), names.device(), nullptr, dm.get());
    if (!dc) return nullptr;
    prnSetMetrics(dc);
    if (rec) {
        rec->dc = dc;
        rec->paper = static_cast<int16_t>(paper);
        rec->orientation = static_cast<int16_t>(orientation);
        rec->copies = static_cast<int16_t>(copies);
        memcpy(rec->devmode, dm.get(), size < kPrnDevModePublic ? size : kPrnDevModePublic);
    }
    return dc;
}

HDC prnCreateDC(HWND owner, int paper, int orientation, int copies)
{
    return prnCreateDCEx(owner, paper, orientation, copies, nullptr);
}

HDC prnResetDC(HWND owner, int paper, int orientation, int copies, PrinterDCRec* rec)
{
    if (!rec) return nullptr;
    if (rec->paper == paper && rec->orientation == orientation && rec->copies == copies)
        return rec->dc;
    DEVMODEA dm = devModeFromCopy(rec->devmode);
    prnApplyOverrides(&dm, paper, orientation, copies);
    HDC dc = prnBackend().resetDC(rec->dc, &dm);
    if (!dc) return rec->dc;   // the record and its copy stay as they were
    rec->dc = dc;
    rec->paper = static_cast<int16_t>(paper);
    rec->orientation = static_cast<int16_t>(orientation);
    rec->copies = static_cast<int16_t>(copies);
    DEVMODEA kept = {};
    memcpy(&kept, rec->devmode, kPrnDevModePublic);
    prnApplyOverrides(&kept, paper, orientation, copies);
    memcpy(rec->devmode, &kept, kPrnDevModePublic);
    return dc;
}

void prnDeleteDC(PrinterDCRec* rec)
{
    if (rec && rec->dc) {
        prnBackend().deleteDC(rec->dc);
        rec->dc = nullptr;
    }
}

void prnSetResolutionFromDC(HDC dc, int32_t* width, int32_t* height)
{
    PrnState& s = prnState();
    s.resX = caps(dc, LOGPIXELSX);
    s.resY = caps(dc, LOGPIXELSY);
    if (s.resX == 0) s.resX = 300;
    if (s.resY == 0) s.resY = 300;
    *width = toPage(caps(dc, PHYSICALWIDTH), s.resX);
    *height = toPage(caps(dc, PHYSICALHEIGHT), s.resY);
}

void prnGetPageMetrics(HDC dc, PrinterMetrics* m)
{
    m->offsetX = caps(dc, PHYSICALOFFSETX);
    m->offsetY = caps(dc, PHYSICALOFFSETY);
    m->resX = caps(dc, LOGPIXELSX);
    m->resY = caps(dc, LOGPIXELSY);
    m->physWidth = caps(dc, PHYSICALWIDTH);
    m->physHeight = caps(dc, PHYSICALHEIGHT);
    m->printWidth = m->physWidth - 2 * m->offsetX;
    m->printHeight = m->physHeight - 2 * m->offsetY;
    m->physWidthPage = toPage(m->physWidth, m->resX);
    m->physHeightPage = toPage(m->physHeight, m->resY);
    m->printWidthPage = toPage(m->printWidth, m->resX);
    m->printHeightPage = toPage(m->printHeight, m->resY);
}

bool prnGetPhysOffset(HDC dc, int32_t* x, int32_t* y)
{
    if (!dc) {
        *x = *y = 0;
        return false;
    }
    *x = caps(dc, PHYSICALOFFSETX);
    *y = caps(dc, PHYSICALOFFSETY);
    return true;
}
