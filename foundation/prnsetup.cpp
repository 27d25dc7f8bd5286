// Print Setup, the saved printer set-up file and the print dialog's errors.
//
// DevSetupFile, exactly two packets and nothing else:
//   +0       int32 s1 + 4, then the whole DEVMODE block (s1 = its allocated size)
//   +4 + s1  int32 s2 + 4, then the whole DEVNAMES block
// A file whose packets do not add up, or whose blocks fail their checks, is
// treated as absent.
#include "foundation/prnstate.h"
#include "designer/appenv.h"
#include "designer/cfg.h"
#include "foundation/msg.h"
#include <commdlg.h>
#include <cstdio>
#include <cstring>

namespace {
// Packets larger than this are not printer set-ups.
const uint32_t kMaxPacket = 1 << 20;

struct File {
    HANDLE h;
    explicit File(HANDLE f) : h(f) {}
    ~File() { if (h != INVALID_HANDLE_VALUE) CloseHandle(h); }
    bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

bool writeAll(HANDLE h, const void* p, DWORD n)
{
    DWORD done = 0;
    return WriteFile(h, p, n, &done, nullptr) && done == n;
}

bool readAll(HANDLE h, void* p, DWORD n)
{
    DWORD done = 0;
    return ReadFile(h, p, n, &done, nullptr) && done == n;
}

bool writePacket(HANDLE f, GmHandle block)
{
    uint32_t size = gmSize(block);
    int32_t length = static_cast<int32_t>(size) + 4;
    GmLock<> p(block);
    return p && writeAll(f, &length, 4) && writeAll(f, p.get(), size);
}

// Reads one packet against the bytes left in the file; a new block without
// its length word, none when the packet is damaged or short.
GmHandle readPacket(HANDLE f, uint32_t* left)
{
    int32_t length;
    if (*left < 4 || !readAll(f, &length, 4)) return nullptr;
    *left -= 4;
    if (length <= 4 || static_cast<uint32_t>(length - 4) > *left ||
        static_cast<uint32_t>(length) > kMaxPacket)
        return nullptr;
    uint32_t n = static_cast<uint32_t>(length) - 4;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(n));
    if (!h) return nullptr;
    bool ok;
    {
        GmLock<> p(h);
        ok = readAll(f, p.get(), n);
    }
    if (!ok) {
        gmFree(h);
        return nullptr;
    }
    *left -= n;
    return h;
}

struct ErrorText {
    DWORD code;
    const char* text;
};
const ErrorText kErrors[] = {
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
    for (const ErrorText& e : kErrors) {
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
            prnSetTextRefDC(ic);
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
    File f(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr));
    if (!f.ok()) return false;
    return writePacket(f.h, devMode) && writePacket(f.h, devNames);
}

bool prnReadSetupFile(HWND owner, const char* path, GmHandle* devMode, GmHandle* devNames)
{
    *devMode = *devNames = nullptr;
    if (!path || !*path) return false;
    File f(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.ok()) return false;
    DWORD high = 0;
    DWORD size = GetFileSize(f.h, &high);
    if (size == INVALID_FILE_SIZE || high != 0) return false;
    uint32_t left = size;
    GmHandle dm = readPacket(f.h, &left);
    GmHandle dn = dm ? readPacket(f.h, &left) : nullptr;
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
