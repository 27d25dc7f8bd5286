// The read handle that page loads from a form's own file share for the time
// of one user action. Opened by the first load, kept while the loads that
// follow come from the same form and file, closed by pgdEndReads.
#include "model/pgs.h"
#include <cstring>
#include "foundation/flfile.h"

namespace {
struct SharedRead {
    GmHandle form = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    uint32_t size = 0;
    char path[kFlPathMax] = "";
};
SharedRead g_read;
}  // namespace

HANDLE pgdSharedRead(GmHandle form, const char* path, uint32_t* size)
{
    *size = 0;
    if (!form || !path || !path[0] || strlen(path) >= sizeof g_read.path) return INVALID_HANDLE_VALUE;
    if (g_read.file != INVALID_HANDLE_VALUE && g_read.form == form && strcmp(g_read.path, path) == 0) {
        *size = g_read.size;
        return g_read.file;
    }
    pgdEndReads();
    // Opened as a single load opens it (shared for reading only), so other
    // programs see what they always saw while a page was being read.
    HANDLE file = flOpenReadEx(path, size, true);
    if (file == INVALID_HANDLE_VALUE) return file;
    g_read.form = form;
    g_read.file = file;
    g_read.size = *size;
    strcpy(g_read.path, path);
    return file;
}

void pgdEndReads()
{
    if (g_read.file == INVALID_HANDLE_VALUE) return;
    flClose(g_read.file);
    g_read = SharedRead();
}

void pgdEndReadsOf(GmHandle form)
{
    if (form && g_read.form == form) pgdEndReads();
}

bool pgdReading() { return g_read.file != INVALID_HANDLE_VALUE; }
