// Inserting an object chosen in the library tree.
#include "editing/edlibtree.h"
#include "editing/eddraw.h"
#include "editing/pictconv.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "store/olbtree.h"

namespace {
// Start folder and result of the item dialog's Browse, kept for the session.
char g_lastFile[kFlPathMax] = "";
}  // namespace

void edLibraryFolder(char* out) { appJoinExeDir(out, "lib"); }

bool edInsertFromLibraryTree(HWND ws)
{
    char folder[kFlPathMax];
    edLibraryFolder(folder);
    GmHandle obj = olbOpenLibraryTree(ws, folder, g_lastFile);
    if (!obj) return false;
    edAddNewObj(ws, obj, kObAlignCentre | kObAlignMiddle);
    return true;
}
