// Temporary page files: the folder they live in and their unique names.
#include "model/pgs.h"
#include "model/pgstmp.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"

namespace {
const char kTempPrefix[] = "~qz";

// The system makes the name and creates the (empty) file, so two stores
// never pick the same name.
bool makeTempFile(char* out)
{
    char folder[kFlPathMax];
    tmpGetFolder(folder);
    char made[MAX_PATH];
    if (!GetTempFileNameA(folder[0] ? folder : ".", kTempPrefix, 0, made)) return false;
    strcpy(out, made);
    return true;
}
}  // namespace

void tmpGetFolder(char* out)
{
    DWORD n = GetTempPathA(kFlPathMax, out);
    if (n > 0 && n < kFlPathMax) return;
    // No temporary path: the program's user home folder, else the current
    // folder.
    if (appGetHomeDir(out) <= 0) out[0] = 0;
}

bool tmpNewName(char* out)
{
    char path[kFlPathMax];
    out[0] = 0;
    if (!makeTempFile(path)) return false;
    const char* name = strrchr(path, '\\');
    name = name ? name + 1 : path;
    if (strlen(name) >= sizeof(PageEntry::tempName)) {
        DeleteFileA(path);
        return false;
    }
    strcpy(out, name);
    return true;
}

bool tmpPath(char* out, const char* name)
{
    char folder[kFlPathMax];
    tmpGetFolder(folder);
    return flJoinPath(out, folder, name);
}

bool tmpNewPath(char* out)
{
    out[0] = 0;
    return makeTempFile(out);
}

bool pgNewTempName(char* out) { return tmpNewPath(out); }
