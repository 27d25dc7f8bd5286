// Moving the relative file names of image-file objects from one folder to
// another, for a form written to a new folder.
#include <cstring>
#include "foundation/flpath.h"
#include "graphics/imgfile.h"
#include "model/objtree.h"

namespace {
// The name as it reads from the new folder: the old name resolved against
// the old folder, then made relative to the new one; the absolute path when
// no relative form reaches it (another drive or share). False when the name
// stays as it is.
bool rebased(const char* name, const char* from, const char* to, char* out)
{
    if (!name[0] || flIsAbsolutePath(name)) return false;
    char path[kFlPathMax];
    if (!flResolvePathBuf(path, name, from) || !path[0]) return false;
    GmHandle rel = flRelativePath(path, to);
    bool changed = false;
    {
        GmLock<char> r(rel);
        if (r && r.get()[0] && strlen(r.get()) < static_cast<size_t>(kFlPathMax)) {
            strcpy(out, r.get());
            changed = strcmp(out, name) != 0;
        }
    }
    gmFree(rel);
    return changed;
}
}  // namespace

int imgRebaseNames(GmHandle first, const char* from, const char* to)
{
    if (!first || !from || !to || !from[0] || !to[0]) return 0;
    int changed = 0;
    auto visit = [&](GmHandle h) {
        if (obGetType(h) != kObtImageFile) return false;
        char name[kFlPathMax], moved[kFlPathMax];
        if (imgGetFileName(h, name) && rebased(name, from, to, moved) && imgSetFileName(h, moved)) ++changed;
        return false;
    };
    // The page's list, each object with its members and attached objects.
    for (GmHandle h = first; h; h = obGetNext(h)) {
        visit(h);
        GmHandle child = nullptr, attached = nullptr;
        {
            GmLock<ObjRec> r(h);
            if (!r) break;
            child = r->firstChild;
            attached = r->attached;
        }
        if (child) obWalkTree(child, true, visit, 1);
        if (attached) obWalkTree(attached, true, visit, 1);
    }
    return changed;
}
