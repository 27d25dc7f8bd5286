/*
 * Runs the file dialogs with the filter and extension copied out of a library descriptor. Opening
 * is a single dialog. Choosing a library repeats the dialog until olbAttachFile accepts the file,
 * and ends early on Cancel or when a missing file is not created.
 */
#include "store/olbchoose.h"
#include <cstdio>
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olb.h"

namespace {
void filterAndExt(GmHandle lib, char* filter, char* ext)
{
    filter[0] = filter[1] = 0;
    ext[0] = 0;
    if (!lib) return;
    GmLock<OlbLibRec> r(lib);
    memcpy(filter, r->filter, sizeof r->filter);
    // A dialog filter is a list of strings closed by an empty one, hence two zeros behind the
    // copied bytes.
    filter[sizeof r->filter] = filter[sizeof r->filter + 1] = 0;
    memcpy(ext, r->ext, sizeof r->ext);
    ext[sizeof r->ext] = 0;
}
}  // namespace

bool olbChooseOpenFile(HWND owner, const char* title, GmHandle lib, char* path)
{
    if (!lib || !path) return false;
    char filter[72], ext[8];
    filterAndExt(lib, filter, ext);
    return flOpenDialog(owner, title, path, ext, filter);
}

bool olbChooseLibFile(HWND owner, const char* title, GmHandle* slot)
{
    if (!slot || !*slot) return false;
    char filter[72], ext[8];
    filterAndExt(*slot, filter, ext);
    char path[kFlPathMax];
    olbCopyPath(*slot, path);
    for (;;) {
        if (!flSaveDialog(owner, title, path, ext, filter)) return false;
        if (!path[0]) continue;
        if (!flExists(path)) {
            char text[kFlPathMax + 40];
            snprintf(text, sizeof text, "%s does not exist, create it?", path);
            if (msgMessage(owner, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
            if (!olbCreateFile(owner, *slot, path)) return false;
        }
        if (olbAttachFile(owner, slot, path)) return true;
    }
}
