// Corner mode of tables: entering on a table, the mode procedure, storing
// the corner and leaving.
#include "editing/tbcorner.h"
#include "editing/edcorner.h"
#include "editing/edstatus.h"
#include "editing/selcur.h"
#include "foundation/geo.h"
#include "graphics/fldcorner.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbops.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Edits the rounded corner of a table's frame through a temporary shape. tbEditCorner builds the
// shape from the stored corner and enters the mode, tbCornerModeProc passes mouse and commands to
// the shared corner tool, and tbApplyCorner copies the shape's size back into the table.
// tbEndCorner does a last copy, frees the shape and leaves the mode. All of them share g_tbCorner,
// where a non-null shape means that an edit is running.
const int kTbCornerCmdUndo = 200;

struct TbCornerState {
    GmHandle table = nullptr;
    GmHandle shape = nullptr;
};
TbCornerState g_tbCorner;

// The packed corner of the table block; false when the record is no sound table.
bool tbCornerReadCorner(GmHandle table, int32_t* packed)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    *packed = a.head->frameCorner;
    return true;
}

// Answers false and writes nothing when the record cannot be locked or tbAreasOf rejects it, the
// same test as for reading.
bool tbCornerWriteCorner(GmHandle table, int32_t packed)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    a.head->frameCorner = packed;
    return true;
}

// When the record cannot be locked the shape gets black for line and fill and white for the
// background.
void tbCornerColours(GmHandle table, int32_t out[3])
{
    GmLock<ObjRec> r(table);
    out[0] = r ? r->lineColor : 0;
    out[1] = r ? r->fillColor : 0;
    out[2] = r ? r->backColor : 0xFFFFFF;
}

// The edit table gets its working copies written back first; answers the
// table as the write-back left it, none when it failed.
GmHandle storeEditTable(HWND view, GmHandle table)
{
    if (table != tbGetEditTable()) return table;
    // The open cell text is ended before the commit, so that the write-back runs with no cell
    // open.
    if (tbHasCurCell()) tbEndCellEdit(view);
    tbClearCurCell();
    return tbCommitEdit(view, table);
}

void tbCornerModeEntered()
{
    edStatusShowPrompt(kTbCornerPrompt);
    tboxSelectTool(kTbCornerToolButton);
}

LRESULT tbCornerOnCommand(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    // The corner tool handles the command on the shape first; only then is the resulting corner
    // copied to the table.
    const LRESULT r = edCornerCommand(view, msg, wp, lp);
    if (LOWORD(wp) == kTbCornerCmdUndo) tbApplyCorner(view);
    return r;
}

void tbCornerOnButtonDown(HWND view, WPARAM wp, LPARAM lp)
{
    if (edCornerButtonDown(view, wp, lp)) tbApplyCorner(view);
}
}  // namespace

void tbEditCorner(HWND view, GmHandle table)
{
    if (!table || !tbIsTable(table) || g_tbCorner.shape) return;
    // From here on only the returned handle counts, since the write-back may answer another one or
    // none.
    table = storeEditTable(view, table);
    int32_t packed = 0;
    if (!table || !tbCornerReadCorner(table, &packed)) return;
    PageRect rect;
    obGetRect(table, &rect);
    int32_t cx = 0, cy = 0;
    fldFrameCorner(&rect, packed, &cx, &cy);
    int32_t c[3];
    tbCornerColours(table, c);
    GmHandle shape = edCornerShapeNew(&rect, cx, cy, c);
    if (!shape) return;
    edCornerSetTarget(shape);
    if (wsEnterMode(view, kTbCornerMode, tbCornerModeProc, 0, 0) != kTbCornerMode) {
        // Another corner edit holds the view.
        edCornerShapeFree(shape);
        return;
    }
    // The state is filled only once the mode is entered, so a refused entry has just the shape to
    // free.
    g_tbCorner.table = table;
    g_tbCorner.shape = shape;
    selRedrawObj(view, table);
}

LRESULT CALLBACK tbCornerModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered: tbCornerModeEntered(); return 0;
    case kWsMsgEndMode: tbEndCorner(view, static_cast<int16_t>(LOWORD(lp))); return 0;
    case WM_COMMAND: return tbCornerOnCommand(view, msg, wp, lp);
    case WM_MOUSEMOVE:
        edCornerMouseMove(view, lp);
        return wsCallBaseProc(view, msg, wp, lp);
    case WM_LBUTTONDOWN: tbCornerOnButtonDown(view, wp, lp); return 0;
    case WM_LBUTTONDBLCLK: tbEndCorner(view, 0); return 0;
    default: return wsCallBaseProc(view, msg, wp, lp);
    }
}

void tbApplyCorner(HWND view)
{
    int32_t w = 0, h = 0;
    if (!g_tbCorner.table || !edCornerGetSize(g_tbCorner.shape, &w, &h)) return;
    selRedrawObj(view, g_tbCorner.table);
    // Width 200 and height 100 pack to 0x006400C8. The mask keeps a negative width from spilling
    // its sign bits into the height.
    const uint32_t packed = (static_cast<uint32_t>(h) << 16) | (static_cast<uint32_t>(w) & 0xFFFFu);
    tbCornerWriteCorner(g_tbCorner.table, static_cast<int32_t>(packed));
}

void tbEndCorner(HWND view, int16_t keepCurrent)
{
    if (!g_tbCorner.shape) return;
    // The size is read from the shape, so this must come before the shape is freed.
    tbApplyCorner(view);
    const GmHandle table = g_tbCorner.table;
    edCornerShapeFree(g_tbCorner.shape);
    // Cleared before the mode is left, so a further call to this function returns at its first
    // test.
    g_tbCorner = TbCornerState();
    int32_t packed = 0;
    const bool live = tbCornerReadCorner(table, &packed);
    if (table == tbGetEditTable()) {
        // The working header is what table edit mode writes back later.
        TbHead* head = tbEditHead();
        if (head && live) head->frameCorner = packed;
        wsExitMode(view, true);
        return;
    }
    wsExitMode(view, false);
    // A table whose corner could not be read back is neither made current nor selected.
    if (!live) return;
    if (keepCurrent) selSetCurrent(view, table);
    else selSelectObj(view, table);
}

GmHandle tbCornerTable() { return g_tbCorner.table; }
