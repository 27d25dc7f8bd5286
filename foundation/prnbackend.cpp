// The real printer backend: the common print dialog and GDI.
#include "foundation/prnbackend.h"
#include <commdlg.h>
#include <cstring>

namespace {
// A movable global copy of a block for the dialog; none for none.
HGLOBAL toGlobal(GmHandle h)
{
    uint32_t n = gmSize(h);
    if (!n) return nullptr;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
    if (!g) return nullptr;
    void* d = GlobalLock(g);
    GmLock<> s(h);
    memcpy(d, s.get(), n);
    GlobalUnlock(g);
    return g;
}

// A new block from what the dialog handed back; frees the global handle.
GmHandle fromGlobal(HGLOBAL g)
{
    if (!g) return nullptr;
    GmHandle h = nullptr;
    SIZE_T n = GlobalSize(g);
    if (void* p = n ? GlobalLock(g) : nullptr) {
        h = gmFromBytes(p, static_cast<int32_t>(n));
        GlobalUnlock(g);
    }
    GlobalFree(g);
    return h;
}

bool realPrintDlg(HWND owner, DWORD flags, GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = flags;
    pd.hDevMode = toGlobal(*devMode);
    pd.hDevNames = toGlobal(*devNames);
    bool ok = PrintDlgA(&pd) != 0;
    *devMode = fromGlobal(pd.hDevMode);
    *devNames = fromGlobal(pd.hDevNames);
    *ic = ok ? pd.hDC : nullptr;
    if (!ok && pd.hDC) DeleteDC(pd.hDC);
    return ok;
}

DWORD realExtendedError() { return CommDlgExtendedError(); }

HDC realCreateIC(const char* driver, const char* device, const char* output, const DEVMODEA* dm)
{
    return CreateICA(driver, device, output, dm);
}

HDC realCreateDC(const char* driver, const char* device, const char* output, const DEVMODEA* dm)
{
    return CreateDCA(driver, device, output, dm);
}

HDC realResetDC(HDC dc, const DEVMODEA* dm) { return ResetDCA(dc, dm); }
bool realDeleteDC(HDC dc) { return DeleteDC(dc) != 0; }
int realGetDeviceCaps(HDC dc, int index) { return GetDeviceCaps(dc, index); }

int realDeviceCapabilities(const char* device, const char* port, WORD capability, char* out,
                           const DEVMODEA* dm)
{
    return DeviceCapabilitiesA(device, port, capability, out, dm);
}

int realSetAbortProc(HDC dc, ABORTPROC proc) { return SetAbortProc(dc, proc); }

const PrnBackend kReal = {realPrintDlg,  realExtendedError, realCreateIC,      realCreateDC,
                          realResetDC,   realDeleteDC,      realGetDeviceCaps, realDeviceCapabilities, realSetAbortProc};
const PrnBackend* g_backend = &kReal;
}  // namespace

const PrnBackend& prnBackend() { return *g_backend; }

const PrnBackend* prnSetBackend(const PrnBackend* backend)
{
    const PrnBackend* old = g_backend;
    g_backend = backend ? backend : &kReal;
    return old;
}
