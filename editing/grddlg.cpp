// Grid counts asked for until they fit or the author gives up.
#include "editing/grddlg.h"
#include "editing/kinddata.h"
#include "foundation/msg.h"
#include "formlogic/numdlg.h"
#include "foundation/valdlg.h"
#include "graphics/grgrid.h"
#include "model/obdata.h"

namespace {
const char kCaption[] = "Grid";

bool readCounts(GmHandle grid, int16_t* columns, int16_t* rows)
{
    GmLock<ObjRec> r(grid);
    if (!r || !obDataAt(r.get(), 0, kGrdDataSize)) return false;
    *columns = obDataI16(r.get(), offsetof(GridData, columns));
    *rows = obDataI16(r.get(), offsetof(GridData, rows));
    return true;
}

void storeCounts(GmHandle grid, int16_t columns, int16_t rows)
{
    GmLock<ObjRec> r(grid);
    if (!r) return;
    obDataSetI16(r.get(), offsetof(GridData, columns), columns);
    obDataSetI16(r.get(), offsetof(GridData, rows), rows);
}

// A count not set yet starts the dialog at 4, and so does the grid.
int16_t settled(int16_t n) { return n < 0 ? static_cast<int16_t>(kGrdDefaultCount) : n; }

bool revise(HWND ws, const char* text) { return msgMessage(ws, text, MB_OKCANCEL | MB_ICONQUESTION) == IDOK; }

void fitToCells(GmHandle grid, int16_t columns, int16_t rows)
{
    storeCounts(grid, columns, rows);
    PageRect snapped;
    grdSnapSize(&snapped, grid);
}

// One count through the number dialog; the other stays 1 for the fit test.
int oneCount(HWND ws, GmHandle obj, bool rowsAsked)
{
    int16_t columns = 0, rows = 0;
    if (!readCounts(obj, &columns, &rows)) return 0;
    int16_t& asked = rowsAsked ? rows : columns;
    asked = settled(asked);
    storeCounts(obj, columns, rows);
    for (;;) {
        // Typed counts come back within 1 to the largest count.
        int32_t value = asked;
        if (!dlgNumberScroll(ws, kCaption, rowsAsked ? "Number of rows" : "Number of columns", 1, kGrdMaxCount, 1,
                             5, &value))
            return 0;
        asked = static_cast<int16_t>(value);
        if (grdFits(obj, rowsAsked ? 1 : asked, rowsAsked ? asked : 1)) {
            fitToCells(obj, columns, rows);
            return 1;
        }
        if (!revise(ws, rowsAsked ? "Too many rows.  Revise?" : "Too many columns.  Revise?")) return 0;
    }
}
}  // namespace

int grdColRowDialog(HWND ws, GmHandle grid)
{
    int16_t columns = 0, rows = 0;
    if (!readCounts(grid, &columns, &rows)) return 0;
    columns = settled(columns);
    rows = settled(rows);
    storeCounts(grid, columns, rows);
    for (;;) {
        if (!dlgColRow(ws, kCaption, kGrdMaxCount, &columns, kGrdMaxCount, &rows)) return 0;
        if (grdFits(grid, columns, rows)) {
            fitToCells(grid, columns, rows);
            return 1;
        }
        // OK asks again with the refused counts in the dialog.
        if (!revise(ws, "Too many columns or rows.  Revise?")) return 0;
    }
}

int grdRowsDialog(HWND ws, GmHandle obj) { return oneCount(ws, obj, true); }
int grdColsDialog(HWND ws, GmHandle obj) { return oneCount(ws, obj, false); }
