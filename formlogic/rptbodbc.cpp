// The report table's data-source link: without a data-source layer it never
// opens a dialog.
#include "formlogic/tbdbidlg.h"
#include "formlogic/tagrec.h"
#include "foundation/msg.h"
#include "model/stubs.h"

// Refuses without a connection; otherwise it gives an empty link list one nameless link per column
// and still answers false, so a caller must look at *links to see what was added.
bool rptbOdbcDlg(HWND owner, void* connection, GmHandle* links, int16_t columns, char* tableName,
                 int16_t* tableKind, int16_t* option)
{
    (void)tableName;
    (void)tableKind;
    (void)option;
    if (!connection) {
        msgMessage(owner, "Must connect to a DS before defining RPTB DBI.", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (links && !*links) {
        for (int16_t c = 0; c < columns; ++c) {
            // A failed append leaves the earlier list whole, so the links added so far are kept.
            GmHandle grown = fieldLinkAppend(*links, "", -1, c, nullptr);
            if (!grown) break;
            *links = grown;
        }
    }
    void* env = odbcAllocEnv();
    if (env) odbcFreeEnv(env);
    return false;
}
