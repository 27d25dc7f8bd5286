// Splitting paths, folders and extensions, in place on the caller's buffer.
#include "foundation/flpath.h"
#include "foundation/flparts.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

// Splits path text into drive, folder, name and extension, and edits names on the basis of that
// split. flPartsOf turns a path into offsets without changing it, and many of the other functions
// cut, copy or shift text at those offsets. Editing functions work on the caller's buffer, so one
// that lengthens the text needs spare room there. Most answers come from the text alone, but
// flIsDir and flIsValidDirSpec ask the system, and flDirOf and flIsDirPath depend on flIsDir.
FlParts flPartsOf(const char* path)
{
    FlParts r = {0, 0, 0, 0};
    if (!path) return r;
    r.end = strlen(path);
    if (r.end >= 2 && path[1] == ':') r.dir = 2;
    r.name = r.dir;
    // For "C:\a\b.txt" this gives dir 2, name 5, ext 6 and end 10.
    for (size_t i = r.dir; i < r.end; ++i)
        if (flIsSep(path[i])) r.name = i + 1;
    // ext equal to end means no extension. The scan stops at the name, so the dot in "a.b\c" does
    // not count.
    r.ext = r.end;
    for (size_t i = r.end; i > r.name; --i)
        if (path[i - 1] == '.') {
            r.ext = i - 1;
            break;
        }
    return r;
}

bool flIsAbsolutePath(const char* path)
{
    if (!path || strlen(path) <= 2) return false;
    if (isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return true;
    return path[0] == '\\' && path[1] == '\\';
}

void flSplitDirName(const char* path, char* dir, char* name)
{
    // Working from a copy lets dir or name be the same buffer as path.
    std::string p = path ? path : "";
    FlParts parts = flPartsOf(p.c_str());
    if (dir) {
        memcpy(dir, p.c_str(), parts.name);
        dir[parts.name] = 0;
    }
    if (name) strcpy(name, p.c_str() + parts.name);
}

char* flStripDir(char* path)
{
    if (!path) return path;
    FlParts parts = flPartsOf(path);
    // The ranges overlap, hence memmove; the extra 1 carries the NUL.
    memmove(path, path + parts.name, parts.end - parts.name + 1);
    return path;
}

bool flHasNoDir(const char* path)
{
    return flPartsOf(path).name == 0;
}

bool flIsDir(const char* path)
{
    if (!path || !path[0]) return false;
    std::string p = path;
    // FindFirstFileA fails on a trailing backslash. A lone "\" is kept.
    if (p.size() > 1 && p.back() == '\\') p.pop_back();
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(p.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

char* flDirOf(char* path)
{
    // The disk decides: "C:\work" stays whole if it is an existing folder, otherwise it becomes
    // "C:\".
    if (!path || flIsDir(path)) return path;
    path[flPartsOf(path).name] = 0;
    return path;
}

bool flIsDirPath(const char* path)
{
    if (!path) return false;
    std::string copy = path;
    flDirOf(&copy[0]);
    // Equal when flDirOf had nothing to cut: an existing folder, or text ending in a separator or
    // a bare drive.
    return _stricmp(copy.c_str(), path) == 0;
}

bool flIsValidDirSpec(const char* path)
{
    if (!path || !path[0] || strlen(path) >= kFlPathMax) return false;
    // The routine may write into the text it is given.
    char copy[kFlPathMax];
    strcpy(copy, path);
    return DlgDirListA(nullptr, copy, 0, 0, 0) != 0;
}

char* flExtOf(char* path)
{
    if (!path) return nullptr;
    FlParts parts = flPartsOf(path);
    if (parts.ext == parts.end) return nullptr;
    memmove(path, path + parts.ext, parts.end - parts.ext + 1);
    return path;
}

char* flExtNoDot(char* path)
{
    if (!path || !path[0] || !flExtOf(path)) return nullptr;
    // strlen of the old text is exactly the remainder plus its NUL: ".txt" moves 4 bytes.
    memmove(path, path + 1, strlen(path));
    return path;
}

void flExtCopy(const char* path, char* out, int n)
{
    if (!out) return;
    out[0] = 0;
    if (!path || n <= 0) return;
    FlParts parts = flPartsOf(path);
    size_t len = parts.end - parts.ext;
    // n leaves out the NUL, so out needs n + 1 bytes; ".txt" with n 3 gives ".tx".
    if (len > static_cast<size_t>(n)) len = static_cast<size_t>(n);
    memcpy(out, path + parts.ext, len);
    out[len] = 0;
}

bool flIsTmpExt(const char* path)
{
    if (!path) return false;
    FlParts parts = flPartsOf(path);
    return parts.ext < parts.end && _stricmp(path + parts.ext + 1, "TMP") == 0;
}

char* flSetExt(char* name, const char* ext)
{
    if (!name || !name[0]) return nullptr;
    if (!ext) ext = "";
    if (ext[0] == '.') ++ext;
    char* dot = strrchr(name, '.');
    if (!ext[0]) {
        if (dot) *dot = 0;
        return name;
    }
    size_t keep = dot ? static_cast<size_t>(dot - name) : strlen(name);
    // Checked before anything is written, so a refusal leaves name unchanged.
    if (keep + 1 + strlen(ext) >= kFlPathMax) return nullptr;
    name[keep] = '.';
    strcpy(name + keep + 1, ext);
    return name;
}

bool flAddDefaultExt(char* name, const char* ext)
{
    if (!name || strchr(name, '.')) return false;
    if (!ext) ext = "";
    if (strlen(name) + 1 + strlen(ext) >= kFlPathMax) return false;
    strcat(name, ".");
    strcat(name, ext);
    return true;
}

bool flNameBeforeDot(char* out, const char* text, int n)
{
    if (!out) return false;
    int i = 0;
    if (text)
        for (; i < n && text[i] && text[i] != '.'; ++i) out[i] = text[i];
    // out needs n + 1 bytes; "a.tar.gz" gives "a".
    out[i] = 0;
    return true;
}

bool flNumberedName(char* path, long n)
{
    if (!path) return false;
    FlParts parts = flPartsOf(path);
    std::string name(path + parts.name, parts.ext - parts.name);
    char numbered[kFlPathMax + 24];
    snprintf(numbered, sizeof numbered, "%s(%ld)", name.c_str(), n);
    // The number goes before the extension: "b.txt" with 2 becomes "b(2).txt". A result that is
    // too long leaves path as it was.
    std::string result = std::string(path, parts.name) + numbered + (path + parts.ext);
    if (result.size() >= kFlPathMax) return false;
    strcpy(path, result.c_str());
    return true;
}

char* strInsertChar(char* text, int position, char c)
{
    if (!text) return text;
    size_t len = strlen(text);
    size_t at = position < 0 ? 0 : static_cast<size_t>(position);
    // Positions past the end append: "abc" with 'x' at 1 gives "axbc", at 9 "abcx". The buffer
    // needs one spare byte.
    if (at > len) at = len;
    memmove(text + at + 1, text + at, len - at + 1);
    text[at] = c;
    return text;
}
