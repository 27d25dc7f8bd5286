// The page window's mapper commands: load a file, unload, create a template.
#include <cstring>
#include "fillin/fisstate.h"
#include "foundation/appenv.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "rtdatabase/fldmap.h"
#include "workspace/wspage.h"

namespace {
// Puts the page window's mapper commands on top of the parser and the fill-in state. Loading and
// template creation take a path, let mapReadFile or mapWriteTemplate do the work, and answer false
// when a dialog is cancelled or that work fails.
const char kFieldMapFilter[] = "Text (*.txt)|*.txt|";

void textFilter(char* out)
{
    // Copied because the conversion works in place and the constant must stay unchanged.
    memcpy(out, kFieldMapFilter, sizeof kFieldMapFilter);
    flFilterFromBars(out);
}
}  // namespace

bool mapLoadFile(HWND page, const char* path)
{
    char chosen[kFlPathMax] = {0};
    if (path && path[0]) {
        strncpy(chosen, path, kFlPathMax - 1);
    } else {
        wsGetFolder(page, chosen);
        char filter[sizeof kFieldMapFilter];
        textFilter(filter);
        if (!flOpenDialog(page, "Select a Field Mapper File", chosen, "txt", filter)) return false;
    }
    int32_t count = 0;
    GmHandle entries = mapReadFile(page, chosen, &count, true, nullptr);
    if (!entries) return false;
    // The old mapper is released only now, so a cancelled dialog or a file without mappings leaves
    // it loaded. From here the fill-in state holds the new entries.
    fisFreeMapper(page);
    fisSetMapper(page, entries, count);
    return true;
}

void mapUnload(HWND page) { fisFreeMapper(page); }

bool mapCreateTemplate(HWND page)
{
    char path[kFlPathMax] = {0};
    appGetWorkDir(path);
    char filter[sizeof kFieldMapFilter];
    textFilter(filter);
    if (!flSaveDialog(page, "Create and Save Template to", path, "txt", filter)) return false;
    if (!mapWriteTemplate(page, path)) return false;
    if (msgMessage(page, "Mapper template created.  Edit it now?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        wndOpenInNotepad(page, path);
    return true;
}
