// The form's default record database, opened when the form is made ready for
// entry, and the window fitted to the form's display options.
#include <cstdio>
#include <cstring>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/flog.h"
#include "fillin/flogdlg.h"
#include "formlogic/fdo.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
bool formDbFlag(HWND w)
{
    FormDataOptions o;
    GmHandle form = wsGetForm(w);
    return form && fdoRead(form, &o) && (o.flags & kFdoUseFormDb);
}

// The form's own database beside it, attached (created when missing) and
// recorded among the databases used with the form; none when it cannot be.
bool formOwnDb(HWND w, char* out)
{
    char path[kFlPathMax];
    if (!wsGetFileName(w, path)) return false;
    char* dot = strrchr(path, '.');
    if (dot && !strpbrk(dot, "\\/")) *dot = 0;
    if (strlen(path) + 4 >= kFlPathMax) return false;
    strcat(path, ".xdb");
    const FisHooks& h = fisHooks();
    if (flExists(path)) h.rcdSetFormDb(w, path);
    else if (!h.rcdOpenFormDb(w, path)) return false;
    h.rcdAddRecentDb(w, path);
    snprintf(out, kFlPathMax, "%s", path);
    return true;
}
}  // namespace

int fisOpenDefaultDb(HWND w)
{
    GmHandle log = fisGetFormLog(w);
    if (!flogHeadOk(log)) return 0;
    char candidate[kFlPathMax] = "";
    bool lastUsed = false;
    if (!flogGetText(log, kFlogTagDefaultDb, candidate, sizeof candidate)) {
        lastUsed = flogGetText(log, kFlogTagLastDb, candidate, sizeof candidate);
        if (!lastUsed && formDbFlag(w)) formOwnDb(w, candidate);
    }
    if (!candidate[0]) return 0;
    GmHandle resolved = dbuGetDbPath(w, candidate);
    if (!resolved) return 1;
    char path[kFlPathMax] = "";
    {
        GmLock<char> t(resolved);
        snprintf(path, sizeof path, "%s", t ? t.get() : "");
    }
    gmFree(resolved);
    const FisHooks& h = fisHooks();
    char error[kFlPathMax + 96] = "";
    GmHandle db = nullptr;
    if (!flExists(path)) {
        snprintf(error, sizeof error,
                 lastUsed ? "Can not find the last-used database:\r\n %s"
                          : "Can not find the default database:\r\n %s \r\nPlease redefine the default database.",
                 path);
    } else if (h.rcdSetFormDb(w, path)) {
        db = h.rcdOpenDbAt(w, path);
    } else if (fisQuickPortDlg(w, path, lastUsed ? "The last-used database:" : "The default database:") &&
               h.rcdSetFormDb(w, path)) {
        db = h.rcdOpenDbAt(w, path);
    }
    if (!db) {
        if (error[0]) msgWarning(w, error);
        if (lastUsed) {
            GmHandle moved = flogSetText(fisGetFormLog(w), "", kFlogTagLastDb);
            if (moved != fisGetFormLog(w)) fisSwapFormLog(w, moved);
        }
    }
    fisCloseDatabase(w);
    fisSetDatabase(w, db);
    fisShowDatabaseName(w);
    return 1;
}

void fisFitWindow(HWND w)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    if (!form) return;
    FormDataOptions o;
    if (!fdoRead(form, &o)) return;
    // A stored zoom of 0 means the page at its own size.
    if (o.flags & 0x2000) wsSetZoomPercent(w, o.presetScale ? o.presetScale : 100);
}
