// The seam between the printer layer and the platform. The real backend
// calls Win32; a test installs its own to offer a fake printer.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

struct PrnBackend {
    // The common print dialog with the given PD_ flags. devMode and devNames
    // come in as the blocks to start from (none allowed, still the caller's)
    // and go out as new blocks the caller owns; ic receives the IC or DC the
    // flags ask for. True when the dialog succeeded.
    bool (*printDlg)(HWND owner, DWORD flags, GmHandle* devMode, GmHandle* devNames, HDC* ic);
    DWORD (*extendedError)();
    HDC (*createIC)(const char* driver, const char* device, const char* output, const DEVMODEA* dm);
    HDC (*createDC)(const char* driver, const char* device, const char* output, const DEVMODEA* dm);
    HDC (*resetDC)(HDC dc, const DEVMODEA* dm);
    bool (*deleteDC)(HDC dc);
    int (*getDeviceCaps)(HDC dc, int index);
    int (*deviceCapabilities)(const char* device, const char* port, WORD capability, char* out,
                              const DEVMODEA* dm);
    // Job calls; a backend that leaves one null has nothing to do for it.
    int (*setAbortProc)(HDC dc, ABORTPROC proc);
    int (*startDoc)(HDC dc, const DOCINFOA* info);
    int (*startPage)(HDC dc);
    int (*endPage)(HDC dc);
    int (*endDoc)(HDC dc);
    int (*abortDoc)(HDC dc);
    // Escape with its input and output bytes (NEXTBAND, QUERYESCSUPPORT).
    int (*escape)(HDC dc, int code, int inSize, const void* in, void* out);
    // The common print dialog started with a set-up template of the
    // program's resources (none: the system's) and a caption put on it when
    // it opens (none: the system's); otherwise as printDlg. Null: printDlg.
    bool (*printDlgEx)(HWND owner, DWORD flags, const char* setupTemplate, const char* caption,
                       GmHandle* devMode, GmHandle* devNames, HDC* ic);
};

const PrnBackend& prnBackend();
// Installs a backend (null restores the real one); answers the previous one.
const PrnBackend* prnSetBackend(const PrnBackend* backend);
