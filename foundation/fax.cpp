// Fax set-up and the exchange of the fax port with the stored printer.
#include "foundation/fax.h"
#include <commdlg.h>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "foundation/prnbackend.h"

namespace {
// Keeps one saved fax device and lends it out in place of the stored printer. The set-up dialog
// writes the chosen device blocks to a file, faxInit tests whether that file can be read, and
// faxSwitchPort loads it and swaps it with the stored printer. The two handles and g_switched live
// across calls, so a switch on needs a later switch off to bring the user's printer back.
bool g_ready = false;
// The fax pair while a job runs: after the switch it holds the user's printer.
GmHandle g_faxMode = nullptr;
GmHandle g_faxNames = nullptr;
bool g_switched = false;

void refreshDevice(HWND owner)
{
    // The DC itself is not used: making it refreshes the stored device. A failure is ignored, so
    // faxSwitchPort still answers true.
    PrinterDCRec rec = {};
    if (prnCreateDCEx(owner, 0, 0, 0, &rec)) prnDeleteDC(&rec);
}

bool runDialog(HWND owner, const char* tmpl, GmHandle* mode, GmHandle* names, HDC* dc)
{
    const PrnBackend& b = prnBackend();
    DWORD flags = PD_PRINTSETUP | PD_ENABLESETUPTEMPLATE;
    if (b.printDlgEx) return b.printDlgEx(owner, flags, tmpl, nullptr, mode, names, dc);
    return b.printDlg(owner, flags, mode, names, dc);
}
}  // namespace

bool faxFilePath(char* out) { return appHomePath(out, "~qzfax.dat"); }
bool faxIsReady() { return g_ready; }
void faxSetReady(bool on) { g_ready = on; }
bool faxPortSwitched() { return g_switched; }

void faxInit(HWND owner)
{
    char path[kFlPathMax];
    GmHandle mode = nullptr, names = nullptr;
    // The blocks are read only to learn whether the file is usable, so they are freed at once.
    g_ready = faxFilePath(path) && flExists(path) && prnReadSetupFile(owner, path, &mode, &names);
    gmFree(mode);
    gmFree(names);
}

bool prnSetupDialogToFile(HWND owner, const char* path, const char* setupTemplate, bool* setUp)
{
    if (setUp) *setUp = false;
    GmHandle fileMode = nullptr, fileNames = nullptr;
    bool fromFile = path && flExists(path) && prnReadSetupFile(owner, path, &fileMode, &fileNames);
    GmHandle mode = fileMode, names = fileNames;
    HDC dc = nullptr;
    bool ok = runDialog(owner, setupTemplate, &mode, &names, &dc);
    // An error of zero fails the mask test, so such a refusal is not followed by a second dialog.
    if (!ok && fromFile && (prnBackend().extendedError() & 0x100B)) {
        // The device of the file is gone: once more from the default printer.
        gmFree(mode);
        gmFree(names);
        mode = names = nullptr;
        ok = runDialog(owner, setupTemplate, &mode, &names, &dc);
    }
    gmFree(fileMode);
    gmFree(fileNames);
    if (dc) prnBackend().deleteDC(dc);
    bool written = false;
    if (ok && mode && names) {
        if (setUp) *setUp = true;
        written = prnWriteSetupFile(path, mode, names);
    }
    gmFree(mode);
    gmFree(names);
    return written;
}

bool faxSetupDialog(HWND owner, const char* path, bool* setUp)
{
    return prnSetupDialogToFile(owner, path, "faxsetup", setUp);
}

bool faxSetup(HWND owner)
{
    if (!g_ready && msgMessageId(owner, kFaxTextSetupFirst, MB_OKCANCEL) != IDOK) return g_ready;
    char path[kFlPathMax];
    bool setUp = false;
    // Without a written file, as after Cancel, the flag keeps its old value: a port that was ready
    // stays ready.
    if (faxFilePath(path) && faxSetupDialog(owner, path, &setUp)) g_ready = setUp;
    return g_ready;
}

bool faxSwitchPort(HWND owner, const char* path, bool on)
{
    if (on) {
        // A second switch on must not swap again, which would put the user's printer back.
        if (g_switched) return true;
        GmHandle mode = nullptr, names = nullptr;
        if (!path || !prnReadSetupFile(owner, path, &mode, &names)) return false;
        g_faxMode = mode;
        g_faxNames = names;
        prnSwapDevice(&g_faxMode, &g_faxNames);
        g_switched = true;
    } else {
        if (!g_switched) return false;
        // The swap comes first: afterwards the handles hold the fax blocks again, and freeing
        // those leaves the user's printer alone.
        prnSwapDevice(&g_faxMode, &g_faxNames);
        gmFree(g_faxMode);
        gmFree(g_faxNames);
        g_faxMode = g_faxNames = nullptr;
        g_switched = false;
    }
    refreshDevice(owner);
    return true;
}
