// Opening and creating files, the file error table and its reports, and the
// table of system calls that tests replace.
#include "foundation/flfile.h"
#include <sys/stat.h>
#include <string>
#include "foundation/flbuffer.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include <cstdio>
#include <cstring>

namespace {
BOOL WINAPI realVersion(OSVERSIONINFOA* info)
{
    return GetVersionExA(info);
}

typedef BOOL(WINAPI* DiskFreeExFn)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// Older systems lack the extended query, so it is looked up by name each
// time and the library released again.
BOOL WINAPI realDiskFreeEx(LPCSTR root, PULARGE_INTEGER avail, PULARGE_INTEGER total,
                           PULARGE_INTEGER free)
{
    HMODULE lib = LoadLibraryA("kernel32.dll");
    if (!lib) return FALSE;
    DiskFreeExFn fn = reinterpret_cast<DiskFreeExFn>(GetProcAddress(lib, "GetDiskFreeSpaceExA"));
    BOOL ok = fn ? fn(root, avail, total, free) : FALSE;
    FreeLibrary(lib);
    return ok;
}

const FlOsHooks kRealHooks = {WriteFile, realVersion, realDiskFreeEx, GetDiskFreeSpaceA, CreateFileA};
FlOsHooks g_hooks = kRealHooks;

const struct {
    int code;
    const char* text;
} kErrors[] = {
    {kFlErrMissing, "%s\r\n  does not exist"},
    {kFlErrCannotOpen, "Can not open\r\n %s"},
    {kFlErrCannotSave, "Can not save to\r\n  %s"},
    {kFlErrReadFailed, "Reading\r\n  %s\r\n failed"},
    {kFlErrUnexpectedEnd, "Unexpected end of file encountered in reading\r\n  %s"},
    {kFlErrWrite, "Error writing file\r\n  %s"},
    {kFlErrReadOnly, "File \r\n  %s\r\nis read-only."},
    {kFlErrInUse, "Can not open\r\n  %s\r\nbecause it is currently opened by another process."},
    {kFlErrDenied, "Access to \r\n  %s\r\nwas denied."},
};

bool blank(const char* path) { return !path || !path[0]; }

// System errors after which a file whose attributes are unavailable is
// taken as absent; any other failure leaves it "existing".
bool meansAbsent(DWORD err)
{
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ||
           err == ERROR_ACCESS_DENIED || err == ERROR_INVALID_DRIVE ||
           err == ERROR_NOT_READY || err == ERROR_INVALID_NAME;
}

// The system's text for an error, trailing line breaks and blanks cut;
// false when there is none.
bool systemText(DWORD err, char* out, DWORD size)
{
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             err, 0, out, size, nullptr);
    if (n == 0 || n >= size) return false;
    while (n > 0 && (out[n - 1] == '\r' || out[n - 1] == '\n' || out[n - 1] == ' ')) --n;
    out[n] = 0;
    return n > 0;
}
}  // namespace

FlOsHooks flSetOsHooks(const FlOsHooks* hooks)
{
    FlOsHooks old = g_hooks;
    g_hooks = hooks ? *hooks : kRealHooks;
    return old;
}

FlOsHooks flGetOsHooks() { return g_hooks; }

int flReportError(HWND owner, const char* path, int code)
{
    // An unknown code (no caller passes one) falls back to the plain
    // "can not open" text.
    const char* format = kErrors[1].text;
    for (const auto& e : kErrors)
        if (e.code == code) format = e.text;
    char text[520];
    snprintf(text, sizeof text, format, path ? path : "");
    msgWarning(owner, text);
    return 1;
}

void flWarnLines(HWND owner, const char* line1, const char* line2, const char* line3)
{
    const char* lines[3] = {line1, line2, line3};
    size_t total = 0;
    for (const char* l : lines)
        if (l) total += strlen(l);
    if (total > 520) return;
    char text[3 * 2 + 520 + 1] = "";
    for (const char* l : lines) {
        if (!l || !l[0]) continue;
        strcat(text, "\r\n");
        strcat(text, l);
    }
    msgWarning(owner, text);
}

uint32_t flStatMode(const char* path)
{
    if (blank(path)) return 0;
    struct _stat st;
    if (_stat(path, &st) == 0) return static_cast<uint32_t>(st.st_mode);
    std::string trimmed = path;
    if (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/')) {
        trimmed.pop_back();
        if (_stat(trimmed.c_str(), &st) == 0) return static_cast<uint32_t>(st.st_mode);
    }
    return 0;
}

bool flExists(const char* path)
{
    if (blank(path)) return false;
    HANDLE h = g_hooks.createFile(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return true;
    return !meansAbsent(GetLastError());
}

HANDLE flOpenReadEx(const char* path, uint32_t* size, bool report)
{
    if (size) *size = 0;
    int code = 0;
    // Opened straight away: a file that opens exists. Only a failure asks
    // whether the file is there at all, to choose the message.
    HANDLE h = blank(path) ? INVALID_HANDLE_VALUE
                           : g_hooks.createFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        code = !flExists(path)                   ? kFlErrMissing
               : err == ERROR_ACCESS_DENIED      ? kFlErrDenied
               : err == ERROR_SHARING_VIOLATION ? kFlErrInUse
                                                 : kFlErrCannotOpen;
    } else {
        DWORD n = GetFileSize(h, nullptr);
        if (n == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
            code = kFlErrReadFailed;  // the handle is still answered
        else if (size)
            *size = n;
    }
    if (code && report) flReportError(nullptr, path, code);
    return h;
}

HANDLE flOpenRead(const char* path) { return flOpenReadEx(path, nullptr, true); }

HANDLE flOpenReadQuiet(const char* path) { return flOpenReadEx(path, nullptr, false); }

bool flConfirmOverwrite(HWND owner, const char* path)
{
    if (!flExists(path)) return true;
    char text[520];
    if (flIsReadOnly(path)) {
        snprintf(text, sizeof text, "File: \r\n%s\r\nis read-only.  Can not write to it.", path);
        msgError(owner, text);
        return false;
    }
    snprintf(text, sizeof text, "File: \r\n%s\r\nexists. Please select OK to overwrite.", path);
    return msgMessage(owner, text, MB_OKCANCEL | MB_ICONQUESTION) != IDCANCEL;
}

HANDLE flCreateEx(const char* path, bool confirm, int* cancelled)
{
    if (cancelled) *cancelled = 0;
    // Checked here rather than left to the system: some systems let a
    // privileged process write over a read-only file. A read-only file
    // exists, so its attributes alone tell.
    if (flIsReadOnly(path)) {
        flReportError(nullptr, path, kFlErrReadOnly);
        return INVALID_HANDLE_VALUE;
    }
    if (confirm && !flConfirmOverwrite(nullptr, path)) {
        if (cancelled) *cancelled = 1;
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = g_hooks.createFile(path ? path : "", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        flReportError(nullptr, path,
                      GetLastError() == ERROR_SHARING_VIOLATION ? kFlErrInUse : kFlErrCannotOpen);
    return h;
}

HANDLE flCreate(const char* path, bool confirm) { return flCreateEx(path, confirm, nullptr); }

HANDLE flOpenReadWrite(const char* path)
{
    if (flExists(path) && flIsReadOnly(path)) {
        flReportError(nullptr, path, kFlErrReadOnly);
        return INVALID_HANDLE_VALUE;
    }
    // Another program that holds the file open for a moment (a second copy
    // of the runtime reading a database, a backup or virus scanner) is
    // waited for, as the safe saves wait for their rename.
    HANDLE h = INVALID_HANDLE_VALUE;
    if (flWhileHeld(
            [&] {
                h = g_hooks.createFile(path ? path : "", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
                return h != INVALID_HANDLE_VALUE;
            },
            false))
        return h;
    const DWORD err = GetLastError();
    char sys[85];
    if (!systemText(err, sys, sizeof sys)) {
        flReportError(nullptr, path, kFlErrCannotOpen);
        return h;
    }
    char text[520];
    snprintf(text, sizeof text, "Error open file\r\n%s\r\n%s", path ? path : "", sys);
    msgError(nullptr, text);
    return h;
}

void flClose(HANDLE h)
{
    if (FlBufferedWrites::State* st = flBufferOf(h)) flBufferClosing(st);
    if (h != INVALID_HANDLE_VALUE && h) CloseHandle(h);
}
