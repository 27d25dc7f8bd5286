// The refusal of counts a table cannot hold.
#include "tables/tbcountcap.h"
#include <cstdio>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "tables/tbblock.h"

// Words the refusal of a count above kTbMaxCount and shows it over the dialog, then puts the user
// back in the offending field; a negative room leaves the remaining space unnamed, while 0 is
// still reported.
void tbCountCapText(char* out, size_t n, bool column, int room)
{
    if (!out || !n) return;
    const char* what = column ? "columns" : "rows";
    if (room >= 0)
        snprintf(out, n, "A table can have at most %d %s. Only %d more can be inserted.", kTbMaxCount, what, room);
    else
        snprintf(out, n, "A table can have at most %d %s.", kTbMaxCount, what);
}

void tbRefuseCount(HWND dlg, int16_t field, bool column, int room)
{
    char text[128];
    tbCountCapText(text, sizeof text, column, room);
    msgWarning(dlg, text);
    dlgFocusSelectAll(dlg, field);
}
