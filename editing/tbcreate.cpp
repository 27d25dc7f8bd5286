// The table tool: its drawing mode and the table made by a drag.
#include "editing/tbcreate.h"
#include <cstring>
#include "editing/eddraw.h"
#include "editing/edstatus.h"
#include "editing/tbdrag.h"
#include "editing/rptbcreate.h"
#include "editing/selcur.h"
#include "editing/tbmode.h"
#include "foundation/wnd.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/nm.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "richtext/txmeasure.h"
#include "tables/tbcreatedlg.h"
#include "tables/tbnew.h"
#include "tables/tbops.h"
#include "workspace/wsmode.h"
#include "workspace/wsnames.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// The alternate row colour the dialog offers until the author picks one.
const COLORREF kAltRowColour = RGB(224, 224, 224);

// Nothing made: selection mode with nothing selected.
void tbCreateLeaveToSelection(HWND ws)
{
    wsExitMode(ws, false);
    selSelectObj(ws, nullptr);
}

void tbCreateOnPress(HWND ws, LPARAM lp)
{
    SetFocus(ws);
    // A click has had its button-up taken by the classifier: no rectangle
    // can follow it, so only a drag is tracked.
    const int click = wndTrackLeftClick(ws, lp);
    GmHandle made = nullptr;
    if (click == 0) made = wsGetSelType(ws) == kObtReport ? rptbCreateByDrag(ws, lp) : tbCreateByDrag(ws, lp);
    if (!made) tbCreateLeaveToSelection(ws);
}

bool headOf(GmHandle table, TbHead* out)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    *out = *a.head;
    return true;
}

// What the dialog chose goes into the block as the dialog's own values.
void putChoices(GmHandle table, const TbCreateValues& v)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return;
    a.head->hdrCol = v.hdrCol ? 1 : 0;
    a.head->hdrRow = v.hdrRow ? 1 : 0;
    a.head->columns = v.columns;
    a.head->rows = v.rows;
}

// The dialog, then the choices applied and the name set; none on Cancel or
// a memory failure (the table is freed and the name's number given back).
GmHandle tbCreateRunDialog(HWND ws, GmHandle table, const PageRect& drag, HDC dc)
{
    TbHead snapshot;
    if (!headOf(table, &snapshot)) {
        gmFree(table);
        return nullptr;
    }
    TbCreateValues v = {};
    v.hdrCol = snapshot.hdrCol != 0;
    v.hdrRow = snapshot.hdrRow != 0;
    v.altColour = kAltRowColour;
    v.altFirstRow = 1;
    v.colDividers = v.rowDividers = true;
    v.columns = snapshot.columns;
    v.rows = snapshot.rows;
    tbFitCounts(dc, &snapshot.font, &drag, &v.maxCols, &v.maxRows);
    const bool named = nmNextTable(ws, wsGetForm(ws), v.name);
    GmHandle made = nullptr;
    if (tbCreateDlg(ws, ws, &v)) {
        putChoices(table, v);
        made = tbSetupNew(table, &snapshot, v.medium, v.colDividers, v.rowDividers);
        if (made && v.name[0]) made = obSetName(made, v.name);
    }
    if (!made) {
        if (named) nmGiveBackTable(wsGetForm(ws));
        gmFree(table);
        return nullptr;
    }
    return tbSetFrameExt(made, v.altRow, v.altColour, v.altFirstRow);
}
}  // namespace

void tbEnterDrawMode(HWND ws) { wsEnterMode(ws, kEdDrawMode, tbDrawModeProc, 0, 0); }

LRESULT CALLBACK tbDrawModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN: tbCreateOnPress(ws, lp); return 0;
    case kWsMsgModeEntered: edStatusShowPrompt(kTbPromptDraw); return 0;
    // Like the other drawing tools, the mode ends when told to.
    case kWsMsgEndMode: wsExitMode(ws, false); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

GmHandle tbCreateByDrag(HWND ws, LPARAM lp)
{
    PageRect drag;
    if (!tbTrackNewRect(ws, lp, &drag)) return nullptr;
    TxFormat fmt = {};
    wsGetPageProp(ws, kPgaTextFormat, &fmt);
    TbMeasureDc measure(ws);
    TbNewPage page = {ws, measure.get(), fmt.font, static_cast<int16_t>(fmt.align)};
    GmHandle table = tbNewFromRect(&page, &drag, -1, -1);
    if (!table) return nullptr;
    table = tbCreateRunDialog(ws, table, drag, measure.get());
    if (!table) return nullptr;
    tbPlaceNewTable(ws, table);
    return table;
}
