// The page window's commands on the form's record database.
#include "runtime/rwsdbcmds.h"
#include <cstdio>
#include <string>
#include "fillin/fisstate.h"
#include "foundation/msg.h"
#include "rtdatabase/dbport.h"
#include "rtdatabase/dbprop.h"
#include "rtdatabase/rcddb.h"
#include "store/olb.h"
#include "store/olbpick.h"

namespace {
// Runs the page window's database commands and reports back through their int results. Properties,
// delete and undelete first check that the form has a database and otherwise warn with its path.
// They then open a descriptor, pass it to a dialog and free it before returning.
void reportMissing(HWND w)
{
    char path[MAX_PATH] = "";
    rcdGetFormDbPath(w, path);
    // The prefix takes 23 characters, so a 259-character path plus the terminator needs 283 bytes
    // and fits in the 300 that MAX_PATH + 40 gives.
    char text[MAX_PATH + 40];
    snprintf(text, sizeof text, "Can not find database: %s", path);
    msgWarning(w, text);
}

int markRecords(HWND w, const char* caption, bool deleting)
{
    if (!rcdHasFormDb(w)) {
        reportMissing(w);
        return 0;
    }
    GmHandle lib = rcdGetFormDbDesc(w);
    // A descriptor that fails to open skips the dialog; its -1, like any result but 1, is returned
    // as 0.
    const int r = lib ? olbMarkDialog(w, caption, lib, deleting) : -1;
    olbFreeLib(lib);
    return r == 1 ? 1 : 0;
}
}  // namespace

int rwsCloseDbCmd(HWND w, LPARAM)
{
    // Offered whenever the form takes records: with none attached the
    // message line says why nothing closed.
    if (!fisGetDatabase(w)) {
        fisSetStatusText(w, "No database is open.");
        return 1;
    }
    rcdUnbindDb(w);
    return 1;
}

int rwsDbPropertiesCmd(HWND w, LPARAM)
{
    if (!rcdHasFormDb(w)) {
        reportMissing(w);
        return 1;
    }
    GmHandle lib = rcdGetFormDbDesc(w);
    dbShowPropDlg(w, lib);
    olbFreeLib(lib);
    return 1;
}

int rwsDeleteRecordsCmd(HWND w, LPARAM) { return markRecords(w, "Delete Record From Database", true); }
int rwsUndeleteRecordsCmd(HWND w, LPARAM) { return markRecords(w, "Undelete Record", false); }

int rwsPortDbCmd(HWND w, LPARAM) { return dbPortDlg(w).empty() ? 0 : 1; }

int rwsStrangerForViewCmd(HWND w, LPARAM)
{
    fisSetStrangerDbTemp(w, true);
    fisSetStrangerForView(w, 1);
    return 1;
}
