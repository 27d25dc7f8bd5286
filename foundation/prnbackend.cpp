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

const char* g_hookCaption = nullptr;

// Puts the caption asked for on the set-up dialog when it opens.
UINT_PTR CALLBACK captionHook(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG && g_hookCaption) SetWindowTextA(dlg, g_hookCaption);
    return 0;
}

bool realPrintDlgEx(HWND owner, DWORD flags, const char* setupTemplate, const char* caption,
                    GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = flags;
    if (setupTemplate) {
        pd.Flags |= PD_ENABLESETUPTEMPLATE;
        pd.hInstance = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                             : GetModuleHandleA(nullptr);
        if (!pd.hInstance) pd.hInstance = GetModuleHandleA(nullptr);
        pd.lpSetupTemplateName = setupTemplate;
    }
    if (caption) {
        pd.Flags |= PD_ENABLESETUPHOOK;
        pd.lpfnSetupHook = captionHook;
        g_hookCaption = caption;
    }
    pd.hDevMode = toGlobal(*devMode);
    pd.hDevNames = toGlobal(*devNames);
    bool ok = PrintDlgA(&pd) != 0;
    g_hookCaption = nullptr;
    *devMode = fromGlobal(pd.hDevMode);
    *devNames = fromGlobal(pd.hDevNames);
    *ic = ok ? pd.hDC : nullptr;
    if (!ok && pd.hDC) DeleteDC(pd.hDC);
    return ok;
}

bool realPrintDlg(HWND owner, DWORD flags, GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    return realPrintDlgEx(owner, flags, nullptr, nullptr, devMode, devNames, ic);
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

int realStartDoc(HDC dc, const DOCINFOA* info) { return StartDocA(dc, info); }
int realStartPage(HDC dc) { return StartPage(dc); }
int realEndPage(HDC dc) { return EndPage(dc); }
int realEndDoc(HDC dc) { return EndDoc(dc); }
int realAbortDoc(HDC dc) { return AbortDoc(dc); }

int realEscape(HDC dc, int code, int inSize, const void* in, void* out)
{
    return Escape(dc, code, inSize, static_cast<LPCSTR>(in), out);
}

const PrnBackend kReal = {realPrintDlg,  realExtendedError, realCreateIC,      realCreateDC,
                          realResetDC,   realDeleteDC,      realGetDeviceCaps, realDeviceCapabilities,
                          realSetAbortProc, realStartDoc,   realStartPage,     realEndPage,
                          realEndDoc,    realAbortDoc,      realEscape,        realPrintDlgEx};
const PrnBackend* g_backend = &kReal;
}  // namespace

const PrnBackend& prnBackend() { return *g_backend; }

const PrnBackend* prnSetBackend(const PrnBackend* backend)
{
    const PrnBackend* old = g_backend;
    g_backend = backend ? backend : &kReal;
    return old;
}
