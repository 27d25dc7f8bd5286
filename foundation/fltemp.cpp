// Temporary "~" names for scratch files and the safe save, and file time
// stamps.
#include "foundation/flpath.h"
#include <sys/stat.h>
#include <cstring>
#include <string>

namespace {
// Each time stamp query sets this anew, so flPathMissing must be asked before the next one. It
// tells a stamp of 0 from a missing path.
int g_missing = 0;

// A unique "~XXXX.TMP" name in the folder (the current one when empty),
// made by the system, which creates the file; false when it cannot.
bool uniqueName(const char* folder, char* out)
{
    char made[MAX_PATH];
    // With 0 as the number the system picks a free name and creates the file, so the folder must
    // exist and be writable.
    if (!GetTempFileNameA(folder[0] ? folder : ".", "~", 0, made)) return false;
    strcpy(out, made);
    return true;
}

int32_t statTime(const char* path, bool modified)
{
    g_missing = 0;
    if (!path || !path[0]) {
        g_missing = 1;
        return 0;
    }
    struct _stat64 st;
    std::string p = path;
    if (_stat64(p.c_str(), &st) != 0) {
        // The run-time library may not find a folder written with a trailing separator, so it is
        // tried once more without it.
        if (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
        if (_stat64(p.c_str(), &st) != 0) {
            g_missing = 1;
            return 0;
        }
    }
    // On Windows st_ctime is the creation time.
    return static_cast<int32_t>(modified ? st.st_mtime : st.st_ctime);
}
}  // namespace

// Replaces path only on success. With beside, path names the file whose folder is used; otherwise
// its old content is not read.
bool flMakeTempName(char* path, bool beside, bool keep)
{
    if (!path) return false;
    char folder[kFlPathMax] = "";
    if (beside) {
        if (strlen(path) >= kFlPathMax) return false;
        strcpy(folder, path);
        flDirOf(folder);
    } else {
        DWORD n = GetTempPathA(sizeof folder, folder);
        if (n == 0 || n >= sizeof folder) folder[0] = 0;
    }
    char made[MAX_PATH];
    if (!uniqueName(folder, made)) return false;
    if (!keep) DeleteFileA(made);
    strcpy(path, made);
    return true;
}

bool flTempNameBeside(char* out, const char* path)
{
    if (!out) return false;
    if (!path || strlen(path) >= kFlPathMax) {
        out[0] = 0;
        return false;
    }
    // Allows out and path to be the same buffer. If no name can be made, out still holds the
    // copied path, so callers must go by the result.
    memmove(out, path, strlen(path) + 1);
    return flMakeTempName(out, true, false);
}

bool flTempFileBeside(char* out, const char* path)
{
    if (!out) return false;
    if (!path || strlen(path) >= kFlPathMax) {
        out[0] = 0;
        return false;
    }
    memmove(out, path, strlen(path) + 1);
    return flMakeTempName(out, true, true);
}

GmHandle flTempNameBesideBlock(GmHandle path)
{
    char buf[kFlPathMax] = "";
    if (path) {
        GmLock<char> p(path);
        uint32_t size = gmSize(path);
        // The block need not end in a NUL, so the search stops at its size.
        size_t n = p ? strnlen(p.get(), size) : 0;
        if (n >= kFlPathMax) return nullptr;
        memcpy(buf, p.get(), n);
        buf[n] = 0;
    }
    if (!flMakeTempName(buf, true, false)) return nullptr;
    return gmFromStr(buf);
}

bool flRenameToTemp(char* path)
{
    if (!path || !path[0]) return false;
    char temp[kFlPathMax];
    // The name must be free for the rename, so the form that removes the created file is used.
    if (!flTempNameBeside(temp, path)) return false;
    if (!flRename(path, temp)) return false;
    strcpy(path, temp);
    return true;
}

int32_t flModifyTime(const char* path) { return statTime(path, true); }

int32_t flCreateTime(const char* path) { return statTime(path, false); }

int flPathMissing() { return g_missing; }
