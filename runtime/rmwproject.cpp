// Projects of the navigation pane: opening, closing, the recent list
// "PrjFile" and the Project popup.
#include "runtime/rmwframe.h"
#include <cstdio>
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/mru.h"
#include "foundation/msg.h"
#include "runtime/navpane.h"
#include "store/navtree.h"

namespace {
const char kPrjList[] = "PrjFile";
const char kPrjFilter[] = "Project File (*.ppj)";
const int kFirstPrjId = 9280;
const int kPrjMenuMost = 4;

// Lays the frame out around a new pane and puts its project on the recent list. Without a pane it
// returns 0 and leaves the list alone; a null or empty path skips only the list.
int showPane(HWND frame, HWND pane, const char* path)
{
    if (!pane) return 0;
    rmwLayout(frame);
    if (path && path[0]) {
        char copy[kFlPathMax];
        strncpy(copy, path, sizeof copy - 1);
        copy[sizeof copy - 1] = 0;
        mruAdd8(kPrjList, copy);
    }
    return 1;
}
}  // namespace

bool rmwGetProjectName(HWND, char* out)
{
    if (out) out[0] = 0;
    return navPaneWindow() && navPaneGetPath(out) && out[0];
}

// A given path skips the dialog, which otherwise starts from the project now open. Cancelling it
// returns 0 and leaves that project open.
int rmwOpenProject(HWND frame, const char* path)
{
    char chosen[kFlPathMax] = "";
    if (path && path[0]) {
        strncpy(chosen, path, sizeof chosen - 1);
    } else {
        rmwGetProjectName(frame, chosen);
        if (!flOpenDialog(frame, "Open a Project", chosen, "ppj", kPrjFilter)) return 0;
    }
    char shown[kFlPathMax];
    // Choosing the project already open, compared without regard to case, succeeds without
    // rebuilding the pane or touching the recent list.
    if (rmwGetProjectName(frame, shown) && _stricmp(shown, chosen) == 0) return 1;
    // The old tree goes before the new pane is made, so a failed creation does not bring the old
    // project back.
    navCloseTreeWin();
    return showPane(frame, navPaneCreate(frame, chosen), chosen);
}

void rmwNewProject(HWND frame)
{
    navCloseTreeWin();
    // The null path keeps the new project off the recent list.
    showPane(frame, navPaneNewProject(frame), nullptr);
}

void rmwCloseProject(HWND frame)
{
    navCloseTreeWin();
    rmwLayout(frame);
}

int rmwOpenRecentProject(int index, HWND frame)
{
    // The recent list holds eight entries, 0 to 7.
    if (index < 0 || index > 7) return 0;
    GmHandle h = mruGetItemDup8(kPrjList, static_cast<int16_t>(index));
    if (!h) return 0;
    char path[kFlPathMax] = "";
    {
        // The inner block ends the lock before the handle is freed; the path lives on in the local
        // copy.
        GmLock<char> text(h);
        if (text) strncpy(path, text.get(), sizeof path - 1);
    }
    gmFree(h);
    if (!path[0]) return 0;
    char message[kFlPathMax + 32];
    if (!flExists(path)) {
        snprintf(message, sizeof message, "Could not find %s", path);
        msgError(frame, message);
        mruRemoveAt8(kPrjList, static_cast<int16_t>(index));
        return 0;
    }
    // The path is not empty here, so no dialog can appear. An entry that fails to open is dropped
    // by its path, a missing file above by its position.
    if (!rmwOpenProject(frame, path)) {
        snprintf(message, sizeof message, "Could not open %s", path);
        msgError(frame, message);
        mruRemove(kPrjList, 8, path);
        return 0;
    }
    return 1;
}

void rmwInitProjectMenu(HWND, HMENU popup)
{
    if (!popup) return;
    // The recent projects start at position 3, behind the three fixed items set below.
    mruFillMenuAt(kPrjList, popup, 3, kPrjMenuMost, kFirstPrjId);
    EnableMenuItem(popup, 0, MF_BYPOSITION | MF_ENABLED);
    EnableMenuItem(popup, 1, MF_BYPOSITION | MF_ENABLED);
    EnableMenuItem(popup, 2, MF_BYPOSITION | (navPaneWindow() ? MF_ENABLED : MF_GRAYED));
}
