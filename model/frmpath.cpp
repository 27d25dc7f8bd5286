// Form-relative file names.
#include "model/frmpath.h"
#include <cstring>
#include <string>
#include "foundation/flpath.h"
#include "foundation/str.h"
#include "model/fopen.h"

namespace {
FrmFormOfViewFn g_formOfView = nullptr;

// The form file's folder with its trailing backslash; false without one.
bool formFolder(GmHandle form, char* out)
{
    char path[kFlPathMax];
    if (!frmGetFileName(form, path) || !path[0]) return false;
    char dir[kFlPathMax], name[kFlPathMax];
    flSplitDirName(path, dir, name);
    size_t n = strlen(dir);
    if (n == 0) return false;
    if (dir[n - 1] != '\\' && dir[n - 1] != '/') {
        if (n + 1 >= static_cast<size_t>(kFlPathMax)) return false;
        dir[n] = '\\';
        dir[n + 1] = 0;
    }
    strCopyN(out, dir, kFlPathMax - 1);
    return true;
}

// "C:" of a drive path, "\\server\share" of a network path, else empty.
std::string rootOf(const char* p)
{
    if (p[0] && p[1] == ':') return std::string(p, 2);
    if ((p[0] == '\\' && p[1] == '\\') || (p[0] == '/' && p[1] == '/')) {
        const char* s = p + 2;
        int seps = 0;
        while (*s && seps < 2) {
            if (*s == '\\' || *s == '/') ++seps;
            if (seps < 2) ++s;
        }
        return std::string(p, static_cast<size_t>(s - p));
    }
    return std::string();
}
}  // namespace

void frmSetFormOfView(FrmFormOfViewFn fn) { g_formOfView = fn; }

GmHandle frmFormOfView(HWND view) { return g_formOfView ? g_formOfView(view) : nullptr; }

GmHandle frmResolvePathOf(GmHandle form, const char* name)
{
    if (!name) return nullptr;
    char trimmed[kFlPathMax];
    strCopyN(trimmed, name, kFlPathMax - 1);
    strTrimBlanks(trimmed);
    if (!trimmed[0]) return nullptr;
    char folder[kFlPathMax];
    if (flIsAbsolutePath(trimmed) || !formFolder(form, folder)) return gmFromStr(trimmed);
    return flResolvePath(trimmed, folder);
}

GmHandle frmRelPathOf(GmHandle form, const char* path)
{
    if (!path || !path[0]) return nullptr;
    char folder[kFlPathMax];
    if (!formFolder(form, folder)) return nullptr;
    if (flIsAbsolutePath(path) && _stricmp(rootOf(path).c_str(), rootOf(folder).c_str()) != 0)
        return nullptr;
    GmHandle rel = flRelativePath(path, folder);
    if (!rel) return nullptr;
    bool unchanged = false;
    {
        GmLock<char> r(rel);
        unchanged = !r || (flIsAbsolutePath(r.get()) && strcmp(r.get(), path) == 0);
    }
    if (unchanged) {
        gmFree(rel);
        return nullptr;
    }
    return rel;
}

GmHandle frmResolvePath(HWND view, const char* name)
{
    return frmResolvePathOf(frmFormOfView(view), name);
}

GmHandle frmRelPath(HWND view, const char* path) { return frmRelPathOf(frmFormOfView(view), path); }

namespace {
int replaceWith(char* buf, GmHandle h)
{
    if (!h) return 0;
    int done = 0;
    {
        GmLock<char> p(h);
        if (p && strlen(p.get()) < static_cast<size_t>(kFlPathMax)) {
            strcpy(buf, p.get());
            done = 1;
        }
    }
    gmFree(h);
    return done;
}
}  // namespace

int frmRelPathIn(HWND view, char* buf)
{
    if (!buf) return 0;
    return replaceWith(buf, frmRelPath(view, buf));
}

int frmResolvePathIn(HWND view, char* buf)
{
    if (!buf) return 0;
    return replaceWith(buf, frmResolvePath(view, buf));
}

bool frmResolvedExists(HWND view, const char* name)
{
    GmHandle h = frmResolvePath(view, name);
    if (!h) return false;
    bool there = false;
    {
        GmLock<char> p(h);
        there = p && flExists(p.get());
    }
    gmFree(h);
    return there;
}
