// The stored printer: start-up choice, IC, resolution and offsets, units.
#include "foundation/prnstate.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/msg.h"
#include "foundation/refdc.h"
#include <commdlg.h>
#include <cstring>

// The state is built on the first call, so static initialisers elsewhere can use it too.
PrnState& prnState()
{
    static PrnState s;
    return s;
}

namespace {
PrnState& S() { return prnState(); }

// Writes the fallback into the stored field itself: after a driver has reported 0, prnGetDpi
// answers 300 as well, and MulDiv never divides by zero.
int32_t& nonZero(int32_t& res)
{
    if (res == 0) res = 300;
    return res;
}

const char kStartFailed[] =
    "Failed to start printer.  If you want to use the printer, check printer power or "
    "connection and then restart this program.";
}  // namespace

bool prnStartSaved(HWND owner)
{
    char saved[kCfgMaxText];
    char path[MAX_PATH] = "";
    cfgGetStr("Saved", saved);
    // Any other saved value leaves path empty, so prnStart gets null and goes straight to the
    // default printer.
    if (lstrcmpiA(saved, "LOCAL") == 0) prnLogPath(path);
    return prnStart(owner, path[0] ? path : nullptr);
}

// Tries the set-up file, then the default printer. New blocks are stored only together with a
// working context; if either attempt yields none, its blocks are freed here, so the stored state
// never shares them.
bool prnStart(HWND owner, const char* setupFile)
{
    PrnState& s = S();
    if (s.ic) prnFree();
    HDC ic = nullptr;
    if (setupFile && *setupFile) {
        GmHandle dm = nullptr, dn = nullptr;
        if (prnReadSetupFile(owner, setupFile, &dm, &dn)) {
            ic = prnCreateIC(dn);
            if (ic) {
                gmFree(s.devMode);
                gmFree(s.devNames);
                s.devMode = dm;
                s.devNames = dn;
            } else {
                // The saved printer is gone: fall back to the default quietly.
                gmFree(dm);
                gmFree(dn);
            }
        }
    }
    if (!ic) {
        GmHandle dm = nullptr, dn = nullptr;
        // PD_RETURNDEFAULT fetches the default printer without showing a dialog.
        bool ok = prnBackend().printDlg(owner, PD_RETURNDEFAULT | PD_RETURNIC, &dm, &dn, &ic);
        if (!ok || !ic) {
            gmFree(dm);
            gmFree(dn);
            txSetRefDC(nullptr);
            prnReportError(owner, kStartFailed);
            prnSetMetrics(nullptr);
            return false;
        }
        gmFree(s.devMode);
        gmFree(s.devNames);
        s.devMode = dm;
        s.devNames = dn;
    }
    s.ic = ic;
    prnSetMetrics(ic);
    txSetRefDC(ic);
    return true;
}

void prnFree()
{
    PrnState& s = S();
    // Text measured after this must not reach the deleted context.
    if (s.ic && txGetRefDC() == s.ic) txSetRefDC(nullptr);
    if (s.ic) prnBackend().deleteDC(s.ic);
    gmFree(s.devMode);
    gmFree(s.devNames);
    // Cleared so that the next prnStart does not free the same blocks again.
    s.ic = nullptr;
    s.devMode = nullptr;
    s.devNames = nullptr;
    // Without a printer the page is measured as with none at all.
    prnSetMetrics(nullptr);
}

// Null when the names block fails its check. No DEVMODE is passed, so the context has the driver's
// default settings.
HDC prnCreateIC(GmHandle devNames)
{
    DevNamesView v(devNames);
    if (!v) return nullptr;
    return prnBackend().createIC(v.driver(), v.device(), v.output(), nullptr);
}

HDC prnGetIC() { return S().ic; }

// Page units are 1440 to the inch: 300 dots at 600 dpi give 300 * 1440 / 600 = 720.
int32_t prnDotsToPage(int32_t n) { return MulDiv(n, 1440, nonZero(S().resX)); }
int32_t prnDotsToPageY(int32_t n) { return MulDiv(n, 1440, nonZero(S().resY)); }
int32_t prnPageToDots(int32_t n) { return MulDiv(n, nonZero(S().resX), 1440); }

void prnGetResolution(int32_t* x, int32_t* y)
{
    *x = S().resX;
    *y = S().resY;
}

void prnGetDpi(int32_t* x, int32_t* y)
{
    if (x) *x = S().resX;
    if (y) *y = S().resY;
}

void prnSetMetrics(HDC dc)
{
    PrnState& s = S();
    if (!dc) {
        s.resX = s.resY = 300;
        s.offX = s.offY = 360;
        return;
    }
    const PrnBackend& be = prnBackend();
    s.resX = be.getDeviceCaps(dc, LOGPIXELSX);
    s.resY = be.getDeviceCaps(dc, LOGPIXELSY);
    // The resolution must be read first, since it is the divisor: 150 dots at 600 dpi give 360
    // page units, the same as the value used without a printer.
    s.offX = MulDiv(be.getDeviceCaps(dc, PHYSICALOFFSETX), 1440, nonZero(s.resX));
    s.offY = MulDiv(be.getDeviceCaps(dc, PHYSICALOFFSETY), 1440, nonZero(s.resY));
}

// Not a rectangle with corners: left and right both hold the horizontal offset, top and bottom the
// vertical one.
bool prnGetOffsetRect(RECT* rect)
{
    rect->left = rect->right = S().offX;
    rect->top = rect->bottom = S().offY;
    return true;
}

// Answers -1 when either stored block is absent or fails its check. Both stay locked during the
// call because the driver gets pointers into them.
int prnGetCaps(WORD capability, char* out)
{
    PrnState& s = S();
    DevNamesView v(s.devNames);
    GmLock<DEVMODEA> dm(s.devMode);
    if (!v || !dm || !prnDevModeValid(dm.get(), gmSize(s.devMode))) return -1;
    return prnBackend().deviceCapabilities(v.device(), v.output(), capability, out, dm.get());
}

void prnSwapDevice(GmHandle* devMode, GmHandle* devNames)
{
    PrnState& s = S();
    GmHandle m = s.devMode, n = s.devNames;
    s.devMode = *devMode;
    s.devNames = *devNames;
    *devMode = m;
    *devNames = n;
}

// Only one pair can be put aside, so each push needs its pop before the next. The pop ignores the
// handles passed and does not free the pair that stood in. The context and metrics stay as they
// were.
void prnPushDevice(GmHandle devMode, GmHandle devNames, bool push)
{
    PrnState& s = S();
    if (push) {
        s.pushedMode = s.devMode;
        s.pushedNames = s.devNames;
        s.devMode = devMode;
        s.devNames = devNames;
    } else {
        s.devMode = s.pushedMode;
        s.devNames = s.pushedNames;
        s.pushedMode = s.pushedNames = nullptr;
    }
}
