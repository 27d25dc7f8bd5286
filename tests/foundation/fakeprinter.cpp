/*
 * Stands in for the printing system: a table of plain functions that log their calls and answer
 * from the settings of one FakePrinter. The constructor installs the table and points g_fake at
 * the object, and the destructor undoes both, so only one may exist at a time. Device contexts are
 * enhanced metafiles held in the live set until they are deleted, when each becomes a picture that
 * is kept or thrown away. The device blocks it builds have the layout Windows uses, so the code
 * under test can read them as usual.
 */
#include "tests/foundation/fakeprinter.h"
#include <commdlg.h>
#include <algorithm>
#include <cstring>

namespace {
// The backend functions use this without a check, so they may run only while a FakePrinter exists.
FakePrinter* g_fake = nullptr;

// Names must match exactly, case included. A null name is unknown.
bool known(const char* device)
{
    return device && std::find(g_fake->devices.begin(), g_fake->devices.end(), device) !=
                         g_fake->devices.end();
}

// The outputs are cleared first, so a failure hands out nothing. On success both blocks are new
// and go to the caller.
bool fakePrintDlg(HWND, DWORD flags, GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    FakePrinter& f = *g_fake;
    f.dialogFlags.push_back(flags);
    *devMode = *devNames = nullptr;
    *ic = nullptr;
    if (!f.hasPrinter) {
        f.error = 4104;
        return false;
    }
    // A cancel differs from a failure by its error code of 0, as with CommDlgExtendedError.
    if ((flags & PD_PRINTSETUP) && f.setupCancels) {
        f.error = 0;
        return false;
    }
    const std::string& device = (flags & PD_PRINTSETUP) ? f.setupChoice : f.defaultDevice;
    *devMode = FakePrinter::makeDevMode(device);
    *devNames = FakePrinter::makeDevNames("fakedrv", device, "FILE:");
    if (flags & PD_RETURNIC) *ic = f.makeDC();
    f.error = 0;
    return true;
}

DWORD fakeError() { return g_fake->error; }

HDC fakeCreateIC(const char*, const char* device, const char*, const DEVMODEA*)
{
    return known(device) ? g_fake->makeDC() : nullptr;
}

HDC fakeCreateDC(const char*, const char* device, const char*, const DEVMODEA* dm)
{
    // Checked before the mode is logged, so dcModes holds no entry for a refused device.
    if (!known(device)) return nullptr;
    g_fake->dcModes.push_back(*dm);
    return g_fake->makeDC();
}

HDC fakeResetDC(HDC dc, const DEVMODEA* dm)
{
    // A failed reset logs no mode, and the old DC stays live and still has to be deleted.
    if (g_fake->failReset) return nullptr;
    g_fake->dcModes.push_back(*dm);
    return dc;
}

bool fakeDeleteDC(HDC dc)
{
    // Refuses a DC that was not made here or has already been deleted.
    if (!g_fake->live.erase(dc)) return false;
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    // A kept picture belongs to the fake, which frees it in its destructor.
    if (g_fake->keepPictures && mf) g_fake->pictures.push_back(mf);
    else DeleteEnhMetaFile(mf);
    return true;
}

int fakeCaps(HDC dc, int index)
{
    // Only the fake's own DCs answer printer metrics; any other, such as a screen DC, gives its
    // real values.
    if (!g_fake->live.count(dc)) return GetDeviceCaps(dc, index);
    switch (index) {
    case LOGPIXELSX: return FakePrinter::kResX;
    case LOGPIXELSY: return FakePrinter::kResY;
    case PHYSICALOFFSETX: return FakePrinter::kOffX;
    case PHYSICALOFFSETY: return FakePrinter::kOffY;
    case PHYSICALWIDTH: return FakePrinter::kPhysW;
    case PHYSICALHEIGHT: return FakePrinter::kPhysH;
    // The printable size is the paper less the offset on both sides: 5100 - 2 * 75 = 4950 across,
    // and 3300 - 2 * 50 = 3200 down.
    case HORZRES: return FakePrinter::kPhysW - 2 * FakePrinter::kOffX;
    case VERTRES: return FakePrinter::kPhysH - 2 * FakePrinter::kOffY;
    default: return GetDeviceCaps(dc, index);
    }
}

int fakeDeviceCaps(const char* device, const char*, WORD, char*, const DEVMODEA*)
{
    return known(device) ? 42 : -1;
}

int fakeSetAbortProc(HDC, ABORTPROC proc)
{
    g_fake->calls.push_back("SetAbortProc");
    g_fake->abortProc = proc;
    return 1;
}

int fakeStartDoc(HDC, const DOCINFOA* info)
{
    FakePrinter& f = *g_fake;
    f.calls.push_back("StartDoc");
    // The three lists grow together, so one index describes one StartDoc. A missing name or output
    // is logged as "".
    f.docNames.push_back(info && info->lpszDocName ? info->lpszDocName : "");
    f.docOutputs.push_back(info && info->lpszOutput ? info->lpszOutput : "");
    f.docTypes.push_back(info ? static_cast<int>(info->fwType) : -1);
    return f.startDocResult;
}

int fakeStartPage(HDC)
{
    g_fake->calls.push_back("StartPage");
    // Each page hands out its bands from the first one again.
    g_fake->bandAt = 0;
    return g_fake->startPageResult;
}

int fakeEndPage(HDC dc)
{
    g_fake->calls.push_back("EndPage");
    // Runs before the abort procedure, so a test can cancel here and have that procedure notice it
    // on the same page.
    if (g_fake->onEndPage) g_fake->onEndPage();
    if (g_fake->abortProc && !g_fake->abortProc(dc, 0)) return -1;
    return 1;
}

int fakeEndDoc(HDC)
{
    g_fake->calls.push_back("EndDoc");
    return 1;
}

int fakeAbortDoc(HDC)
{
    g_fake->calls.push_back("AbortDoc");
    return 1;
}

int fakeEscape(HDC, int code, int, const void* in, void* out)
{
    FakePrinter& f = *g_fake;
    if (code == QUERYESCSUPPORT)
        return f.nextBand && in && *static_cast<const int*>(in) == NEXTBAND ? 1 : 0;
    if (code != NEXTBAND || !f.nextBand) return 0;
    RECT* band = static_cast<RECT*>(out);
    // With two bands, the first two calls return them, the third returns the empty rectangle that
    // ends the page, and the index is back at 0.
    if (f.bandAt < f.bands.size()) {
        *band = f.bands[f.bandAt++];
    } else {
        SetRectEmpty(band);
        f.bandAt = 0;
    }
    return 1;
}

bool fakePrintDlgEx(HWND owner, DWORD flags, const char* tmpl, const char* caption,
                    GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    // Logged along with the flags that fakePrintDlg adds, so the same index fits all three lists.
    g_fake->dialogTemplates.push_back(tmpl ? tmpl : "");
    g_fake->dialogCaptions.push_back(caption ? caption : "");
    return fakePrintDlg(owner, flags, devMode, devNames, ic);
}

HDC fakeResetDCLogged(HDC dc, const DEVMODEA* dm)
{
    // Logged before the attempt, so a reset that fails is counted as well.
    g_fake->calls.push_back("ResetDC");
    return fakeResetDC(dc, dm);
}

// The entries are matched by position, so their order must follow the members of PrnBackend.
const PrnBackend kFake = {fakePrintDlg,  fakeError,      fakeCreateIC,  fakeCreateDC,
                          fakeResetDCLogged, fakeDeleteDC, fakeCaps,   fakeDeviceCaps,
                          fakeSetAbortProc, fakeStartDoc, fakeStartPage, fakeEndPage,
                          fakeEndDoc,    fakeAbortDoc,   fakeEscape,    fakePrintDlgEx};
}  // namespace

FakePrinter::FakePrinter() : previous_(prnSetBackend(&kFake)) { g_fake = this; }

FakePrinter::~FakePrinter()
{
    // Runs while the fake is still installed, so that what it releases comes back here. DCs still
    // live after it are closed directly.
    prnFree();
    for (HDC dc : live) DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    for (HENHMETAFILE mf : pictures) DeleteEnhMetaFile(mf);
    prnSetBackend(previous_);
    g_fake = nullptr;
}

int FakePrinter::count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

HDC FakePrinter::makeDC()
{
    // Without a file name the metafile is kept in memory.
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (dc) live.insert(dc);
    return dc;
}

GmHandle FakePrinter::makeDevMode(const std::string& device)
{
    const int extra = 16;
    GmHandle h = gmReAlloc(nullptr, sizeof(DEVMODEA) + extra);
    GmLock<unsigned char> p(h);
    DEVMODEA dm = {};
    // At most CCHDEVICENAME - 1 characters are copied into a zeroed structure, so a long name is
    // cut but still terminated.
    strncpy(reinterpret_cast<char*>(dm.dmDeviceName), device.c_str(), CCHDEVICENAME - 1);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmDriverExtra = extra;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    memcpy(p.get(), &dm, sizeof dm);
    // The driver bytes run from 0xA0 to 0xAF, a pattern that shows whether a copy took in the part
    // after the structure.
    for (int i = 0; i < extra; ++i) p.get()[sizeof dm + i] = static_cast<unsigned char>(0xA0 + i);
    return h;
}

GmHandle FakePrinter::makeDevNames(const std::string& driver, const std::string& device,
                                   const std::string& output)
{
    std::string names = driver + '\0' + device + '\0' + output + '\0';
    // Offsets from the start of the block, past the 8 bytes of this head. For "fakedrv" and "Fake
    // Printer" the driver is at 8, the device at 8 + 7 + 1 = 16 and the output at 8 + 7 + 12 + 2 =
    // 29.
    uint16_t head[4] = {8, static_cast<uint16_t>(8 + driver.size() + 1),
                        static_cast<uint16_t>(8 + driver.size() + device.size() + 2), 0};
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(8 + names.size()));
    GmLock<unsigned char> p(h);
    memcpy(p.get(), head, 8);
    memcpy(p.get() + 8, names.data(), names.size());
    return h;
}

std::string storedDevice()
{
    char name[64];
    prnCurDeviceName(name, sizeof name);
    return name;
}
