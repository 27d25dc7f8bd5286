// The report-table tool's drag.
#include "editing/rptbcreate.h"
#include "editing/tbdrag.h"
#include "model/nm.h"
#include "model/obj.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "tables/rptbdlg.h"
#include "tables/rptbnew.h"
#include "workspace/wsmode.h"
#include "workspace/wsnames.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// The page's default text font and frame colour.
RptbPage rptbCreatePageOf(HWND ws, HDC measure)
{
    RptbPage page = {};
    page.measure = measure;
    TxFormat fmt = {};
    wsGetPageProp(ws, kPgaTextFormat, &fmt);
    page.font = fmt.font;
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    wsGetPageProp(ws, kPgaColors, colours);
    page.frameColour = static_cast<COLORREF>(colours[0]);
    return page;
}
}  // namespace

// Settles the header in steps: start values from the rectangle and the page's font and colour,
// then the user's changes in the dialog, then the column layout, from which the table is made.
GmHandle rptbCreateByDrag(HWND ws, LPARAM lp)
{
    PageRect rect;
    if (!tbTrackNewRect(ws, lp, &rect)) return nullptr;
    TbHead head;
    {
        // The measuring context is needed only for the start values and ends with this block,
        // before the dialog opens.
        TbMeasureDc measure(ws);
        const RptbPage page = rptbCreatePageOf(ws, measure.get());
        if (!rptbInitHeader(&page, &rect, &head, -1)) return nullptr;
    }
    GmHandle form = wsGetForm(ws);
    char name[32] = "";
    const bool named = nmNextRptb(ws, form, name);
    if (!rptbDefineDlg(ws, &head, name)) {
        // The number was reserved before the dialog, so each exit without a table gives it back,
        // if one was taken.
        if (named) nmGiveBackRptb(wsGetForm(ws));
        return nullptr;
    }
    // Done after the dialog, which may have changed the number of columns.
    rptbSetColumns(&rect, &head, head.columns);
    GmHandle table = rptbCreate(&rect, &head);
    if (table && name[0] && !obSetName(table, name)) {
        gmFree(table);
        table = nullptr;
    }
    if (!table) {
        if (named) nmGiveBackRptb(wsGetForm(ws));
        return nullptr;
    }
    tbPlaceNewTable(ws, table);
    return table;
}
