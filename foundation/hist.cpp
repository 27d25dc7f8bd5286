// The history log of opened files: one stamped line per file, shown in a
// selection dialog in file order.
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/mru.h"
#include "foundation/sel.h"
#include "foundation/str.h"

namespace {
// Whether logging is on, and the log file's path in a memory block owned here until histSetPath
// replaces it or histFreePath releases it.
struct HistState {
    bool on = false;
    GmHandle path = nullptr;
};
HistState g_hist;

// The kept log path into out (kFlPathMax); false when none is held.
bool logPath(char* out)
{
    out[0] = '\0';
    GmLock<char> p(g_hist.path);
    if (!p) return false;
    // The search for the NUL stops at the block's end, and a path too long for out is cut.
    size_t n = strnlen(p.get(), gmSize(g_hist.path));
    if (n > kFlPathMax - 1) n = kFlPathMax - 1;
    memcpy(out, p.get(), n);
    out[n] = '\0';
    return out[0] != '\0';
}
}  // namespace

void histEnable(bool on) { g_hist.on = on; }

void histSetPath(const char* path)
{
    if (!g_hist.on || !path) return;
    // Copied before the old path is freed, so a failed allocation keeps the old one.
    GmHandle copy = gmFromStr(path);
    if (!copy) return;
    gmFree(g_hist.path);
    g_hist.path = copy;
}

void histFreePath()
{
    gmFree(g_hist.path);
    g_hist.path = nullptr;
}

// Depends only on a held path, not on the on switch.
void histAppend(const char* path)
{
    char log[kFlPathMax];
    if (!path || !logPath(log)) return;
    char stamp[kDtTextMax];
    dtFormatNowStamp(stamp, 12);
    char line[kDtTextMax + kFlPathMax + 4];
    // A path beyond 259 characters is cut so that the line keeps its ending.
    snprintf(line, sizeof line, "%s %.259s\r\n", stamp, path);
    flAppendString(log, line);
}

void histDelete()
{
    char log[kFlPathMax];
    if (logPath(log)) DeleteFileA(log);
}

bool histLinePath(const char* line, char* out, int32_t size)
{
    if (!out || size < 1) return false;
    out[0] = '\0';
    if (!line) return false;
    const char* p = line;
    // The path starts after the third blank, so the stamp must contain exactly two; blanks within
    // the path survive. "a b c C:\My Files\x" gives "C:\My Files\x".
    for (int blanks = 0; blanks < 3; ++blanks) {
        p = strchr(p, ' ');
        if (!p) return false;
        ++p;
    }
    int32_t n = 0;
    while (p[n] && p[n] != '\r' && p[n] != '\n' && n < size - 1) ++n;
    memcpy(out, p, static_cast<size_t>(n));
    out[n] = '\0';
    return n > 0;
}

bool histCanShow()
{
    if (!g_hist.on) return false;
    char log[kFlPathMax];
    // True without a held path, so that histShow can say the list is empty; false when the held
    // log file is gone.
    return !logPath(log) || flExists(log);
}

bool histShow(HWND owner, char* buffer)
{
    if (!g_hist.on || !buffer) return false;
    buffer[0] = '\0';
    char log[kFlPathMax];
    if (!logPath(log)) {
        msgMessage(owner, "No items in the history list.", MB_OK);
        return false;
    }
    if (!flExists(log)) return false;
    GmHandle chosen = lbxSelectFromFile(owner, "History", log, false);
    // Nothing chosen leaves buffer empty, as set above.
    if (!chosen) return false;
    {
        GmLock<char> p(chosen);
        if (p) {
            // The line is copied with its NUL inside the block, however it came.
            size_t n = strnlen(p.get(), gmSize(chosen));
            std::string line(p.get(), n);
            histLinePath(line.c_str(), buffer, kFlPathMax);
        }
    }
    gmFree(chosen);
    return buffer[0] != '\0';
}
