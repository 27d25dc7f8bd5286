// Quick notes: their folder and the names of new ones.
#include "designer/docfile.h"
#include <cstdio>
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"

bool docQuickNoteFolder(char* out)
{
    out[0] = 0;
    char set[kFlPathMax] = "";
    // A configured folder is used as it stands; an empty or absent setting falls back to QuickNote
    // under the home folder.
    if (cfgGetStr("QuickNotePath", set) > 0 && set[0]) {
        snprintf(out, kFlPathMax, "%s", set);
    } else {
        char home[kFlPathMax] = "";
        if (!appGetHomeDir(home) || !flJoinPath(out, home, "QuickNote")) return false;
    }
    if (flIsDir(out)) return true;
    // The second flIsDir accepts a folder that came into being after the first test.
    // CreateDirectoryA makes only the last level, so a missing parent fails.
    if (!CreateDirectoryA(out, nullptr) && !flIsDir(out)) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool docQuickNoteName(char* out)
{
    char folder[kFlPathMax];
    out[0] = 0;
    if (!docQuickNoteFolder(folder)) return false;
    char stamp[64] = "";
    dtFormatNowStamp(stamp, 13);
    // The first free number wins: with _1 and _2 taken, out ends in _3.qz. No file is created, so
    // the name is not reserved.
    for (int n = 1; n < 100000; ++n) {
        char name[96];
        snprintf(name, sizeof name, "%s_%d.qz", stamp, n);
        if (!flJoinPath(out, folder, name)) break;
        if (!flExists(out)) return true;
    }
    out[0] = 0;
    return false;
}
