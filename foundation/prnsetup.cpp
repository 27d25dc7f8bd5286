// Print Setup, the saved printer set-up file and the print dialog's errors.
//
// DevSetupFile, exactly two packets and nothing else:
//   +0       int32 s1 + 4, then the whole DEVMODE block (s1 = its allocated size)
//   +4 + s1  int32 s2 + 4, then the whole DEVNAMES block
// A file whose packets do not add up, or whose blocks fail their checks, is
// treated as absent; only a damaged packet is reported (by the file layer).
#include "foundation/prnstate.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/refdc.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>

namespace {
// The block as a packet: its length word (allocated size + 4) in front of a
// copy. A new block the caller frees.
GmHandle asPacket(GmHandle block)
{
    GmLock<> p(block);
    return p ? gmPrefixFromBytes(p.get(), static_cast<int32_t>(gmSize(block))) : nullptr;
}

// One packet of the file without its length word; none when the file layer
// refused the packet (it has reported why) or the packet is empty.
GmHandle readDevicePacket(HANDLE f, int32_t* left)
{
    GmHandle packet = flReadPacket(f, left);
    if (!packet) return nullptr;
    GmHandle content;
    {
        GmLock<unsigned char> p(packet);
        content = gmFromBytes(p.get() + 4, gmPrefixSize(packet) - 4);
    }
    gmFree(packet);
    return content;
}

struct ErrorText {
    DWORD code;
    const char* text;
};
const ErrorText kSetupErrors[] = {
    {4097, "Setup failed"},
    {4098, "Failed to parse driver string in win.ini"},
    {4100, "Failed to load the specified driver."},
    {4101, "Could not get the Driver."},
    {4102, "PrintDlg initialization failure."},
    {4103, "Could not find printer drivers."},
    {4104, "No default printer."},
    {4105, "Mismatch in printer specification."},
    {4106, "Create IC failed."},
    {4107, "Could not find the specified printer."},
    {4108, "Mismatch in printer specification."},
};
}  // namespace

bool prnErrorText(DWORD code, char* out, size_t size)
{
    if (size) out[0] = 0;
    for (const ErrorText& e : kSetupErrors) {
        if (e.code == code) {
            snprintf(out, size, "%s", e.text);
            return true;
        }
    }
    return false;
}

bool prnReportError(HWND owner, const char* text)
{
    DWORD code = prnBackend().extendedError();
    if (code == 0) return false;
    char detail[64];
    prnErrorText(code, detail, sizeof detail);
    GmHandle msg = gmReAlloc(nullptr, static_cast<int32_t>(strlen(text) + sizeof detail + 3));
    if (!msg) return true;
    {
        GmLock<char> p(msg);
        snprintf(p.get(), gmSize(msg), "%s\r\n%s", text, detail);
        msgError(owner, p.get());
    }
    gmFree(msg);
    return true;
}

bool prnSetup(HWND owner, bool* namesChanged, bool* modeChanged)
{
    *namesChanged = *modeChanged = false;
    PrnState& s = prnState();
    if (!s.devNames) {
        msgError(owner, "Can not do setup because no printer is connected.  Please check the "
                        "power or connection, then restart this program.");
        return false;
    }
    GmHandle oldMode = gmDup(s.devMode);
    GmHandle oldNames = gmDup(s.devNames);
    GmHandle dm = s.devMode, dn = s.devNames;
    HDC ic = nullptr;
    bool result = false;
    if (prnBackend().printDlg(owner, PD_PRINTSETUP | PD_RETURNIC, &dm, &dn, &ic)) {
        *namesChanged = !prnSameDevNames(dn, oldNames);
        *modeChanged = !prnSameDevMode(dm, oldMode);
        if (ic) {
            gmFree(s.devMode);
            gmFree(s.devNames);
            s.devMode = dm;
            s.devNames = dn;
            dm = dn = nullptr;
            if (s.ic) prnBackend().deleteDC(s.ic);
            s.ic = ic;
            prnSetMetrics(ic);
            txSetRefDC(ic);
            result = true;
        }
    }
    gmFree(dm);
    gmFree(dn);
    gmFree(oldMode);
    gmFree(oldNames);
    if (!result)
        prnReportError(owner, "Printer setup failed.  Please check for printer connection or power.");
    return result;
}

bool prnSetupCommand(HWND owner)
{
    char path[MAX_PATH];
    prnLogPath(path);
    bool namesChanged, modeChanged;
    bool ok = prnSetup(owner, &namesChanged, &modeChanged);
    if (!ok || (!namesChanged && !modeChanged)) return ok;
    const char* saved = "DEFAULT";
    if (!prnIsDefault() &&
        msgMessage(owner, "Use the new selection the next time the program is started?",
                   MB_YESNO | MB_ICONQUESTION) == IDYES &&
        prnSaveInfo(owner, path))
        // Only a file that was written can be used at the next start.
        saved = "LOCAL";
    cfgSetStr("Saved", saved);
    return ok;
}

bool prnLogPath(char* out)
{
    char title[64], name[80];
    mwGetAppTitle(title, sizeof title);
    snprintf(name, sizeof name, "~%s_PrtLog", title);
    appHomePath(out, name);
    return true;
}

bool prnSaveInfo(HWND owner, const char* path)
{
    if (!path || !*path) return false;
    PrnState& s = prnState();
    if (!prnWriteSetupFile(path, s.devMode, s.devNames)) {
        msgError(owner, "Error saving printer info.");
        return false;
    }
    return true;
}

bool prnWriteSetupFile(const char* path, GmHandle devMode, GmHandle devNames)
{
    if (!path || !devMode || !devNames) return false;
    GmHandle modePacket = asPacket(devMode);
    GmHandle namesPacket = asPacket(devNames);
    GmHandle packets[2] = {modePacket, namesPacket};
    bool ok = modePacket && namesPacket && flWritePacketsSafe(nullptr, path, packets, 2);
    gmFree(modePacket);
    gmFree(namesPacket);
    return ok;
}

bool prnReadSetupFile(HWND owner, const char* path, GmHandle* devMode, GmHandle* devNames)
{
    *devMode = *devNames = nullptr;
    if (!path || !*path) return false;
    uint32_t size = 0;
    HANDLE f = flOpenReadEx(path, &size, false);
    if (f == INVALID_HANDLE_VALUE) return false;
    int32_t left = size > 0x7FFFFFFF ? 0 : static_cast<int32_t>(size);
    GmHandle dm = readDevicePacket(f, &left);
    GmHandle dn = dm ? readDevicePacket(f, &left) : nullptr;
    flClose(f);
    bool ok = dm && dn && left == 0;
    if (ok) {
        GmLock<> m(dm), n(dn);
        ok = prnDevModeValid(m.get(), gmSize(dm)) && prnDevNamesValid(n.get(), gmSize(dn));
    }
    if (!ok) {
        gmFree(dm);
        gmFree(dn);
        return false;
    }
    *devMode = dm;
    *devNames = dn;
    return true;
}
