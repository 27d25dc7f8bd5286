// Table commands on a table selected as an object.
#include "editing/tbobjcmd.h"
#include "editing/rptbrows.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/cellstyledlg.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/flddefdlg.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "tables/rptbcmd.h"
#include "tables/rptbdlg.h"
#include "tables/tbdbicmd.h"
#include "tables/tbedit.h"
#include "tables/tbfont.h"
#include "tables/tbframecmd.h"
#include "tables/tbops.h"
#include "tables/tbwholecell.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
enum { kMsgAllAlign = 976, kMsgAllStyle = 977, kMsgAllEditStyle = 978 };
const int16_t kTable = 45, kTbObjReportTable = 54;

// The table's header words as they are.
bool tbObjHeadOf(GmHandle table, TbHead* out)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    *out = *a.head;
    return true;
}

// Whether the table can still be changed after a dialog or a question,
// which ran message loops: the view and the table may have gone, or a
// table edit may have begun.
bool tbObjStillThere(HWND view, GmHandle table)
{
    return IsWindow(view) && wsGetState(view) && wsHasObj(view, table) && tbIsTable(table) && !tbGetEditTable();
}

bool confirm(HWND view, int message)
{
    return msgMessageId(view, message, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void tbObjRepaint(HWND view, GmHandle table)
{
    wsSelectMapping(view);
    obInvalidateEx(view, table, true);
}

// The question, the object undo step and the change; the step goes again
// when the change could not be made.
template <class Change>
int wholeChange(HWND view, GmHandle table, int message, Change change)
{
    if (!confirm(view, message) || !tbObjStillThere(view, table)) return 0;
    if (!udRecordDelete(view, table)) return 0;
    tbObjRepaint(view, table);
    if (!change()) {
        udClear(view);
        return 0;
    }
    wsSetModified(view);
    tbObjRepaint(view, table);
    return 1;
}

// The table-data step kept before a part of the table changes.
bool recordTableData(HWND view, GmHandle table)
{
    GmHandle saved = tbSaveTableData(table);
    return saved && udRecord(view, table, saved, kUdPart, kUdPartTable);
}

// The report table's frame dialog on a copy of its header; OK puts the
// header back, takes the frame colour and applies changed guides.
bool reportFrame(HWND view, GmHandle table, COLORREF colour)
{
    TbHead before;
    if (!tbObjHeadOf(table, &before)) return false;
    GmHandle header = tbCopyData(table);
    if (!header) return false;
    const bool ok = rptbFrameDlg(view, header, &colour) && tbObjStillThere(view, table);
    if (ok) {
        tbObjRepaint(view, table);
        tbReplaceData(view, table, header);
        {
            GmLock<ObjRec> r(table);
            if (r) r->lineColor = static_cast<int32_t>(colour);
        }
        TbHead after;
        if (tbObjHeadOf(table, &after) && after.defBorder != before.defBorder) tbApplyGuideBits(table);
    }
    gmFree(header);
    return ok;
}

}  // namespace

int tbAllCellsAlign(HWND view, GmHandle table)
{
    TbHead h;
    if (!tbIsTable(table) || !tbObjHeadOf(table, &h)) return 0;
    uint16_t align = static_cast<uint16_t>(h.defAlign);
    if (!fldAlignDlg(view, "Cell Align", &align) || !tbObjStillThere(view, table)) return 0;
    return wholeChange(view, table, kMsgAllAlign, [&] {
        bool done = false;
        GmHandle out = tbSetAlign(view, table, static_cast<int16_t>(align), &done);
        if (done && out != table) selSetCurrent(view, out);
        return done;
    });
}

int tbAllCellsBorder(HWND view, GmHandle table)
{
    TbHead h;
    if (!tbIsTable(table) || !tbObjHeadOf(table, &h)) return 0;
    int32_t word = h.defBorder;
    if (!tbCellStyleDlg(view, &word) || !tbObjStillThere(view, table)) return 0;
    return wholeChange(view, table, kMsgAllStyle,
                       [&] { return tbSetAllBorders(table, static_cast<int16_t>(word)); });
}

int tbAllCellsEditOpt(HWND view, GmHandle table)
{
    TbHead h;
    if (obGetType(table) != kTable || !tbObjHeadOf(table, &h)) return 0;
    uint16_t word = h.defEditOpts;
    if (!fldEditOptDlg(view, &word, 0, true) || !tbObjStillThere(view, table)) return 0;
    return wholeChange(view, table, kMsgAllEditStyle, [&] { return tbSetAllEditOpts(table, word); });
}

int tbTabSequenceCmd(HWND view, GmHandle table, int value)
{
    const uint8_t byte = value ? 1 : 0;
    const int now = tbGetTabSeq(table);
    if (now < 0 || now == byte) return 0;
    if (!recordTableData(view, table)) return 0;
    wsSetModified(view);
    tbPutTabSeq(table, byte);
    return 1;
}

int tbFrameCmd(HWND view, GmHandle table)
{
    TbFrameValues v;
    if (!tbIsTable(table) || !tbFrameValuesOf(table, &v)) return 0;
    if (!recordTableData(view, table)) return 0;
    bool ok;
    if (obGetType(table) == kTbObjReportTable) {
        ok = reportFrame(view, table, v.frameColour);
    } else {
        ok = tbFrameDlg(view, &v) && tbObjStillThere(view, table);
        if (ok) {
            tbObjRepaint(view, table);
            ok = tbApplyFrameValues(view, table, &v);
        }
    }
    if (!ok) {
        udClear(view);
        return 0;
    }
    wsSetModified(view);
    tbObjRepaint(view, table);
    return 1;
}

GmHandle tbUndoTableData(HWND view, GmHandle current, const UndoStep* step)
{
    if (!step || !tbIsTable(current)) return current;
    tbObjRepaint(view, current);
    if (tbRestoreTableData(current, step->saved)) wsSetModified(view);
    tbObjRepaint(view, current);
    return current;
}

LRESULT tbCommand(HWND view, GmHandle sel, int id, LPARAM)
{
    if (!tbIsTable(sel)) return 0;
    switch (id) {
    case 631: tbFrameCmd(view, sel); break;
    case 665: tbTabSequenceCmd(view, sel, 1); break;
    case 666: tbTabSequenceCmd(view, sel, 0); break;
    // The database interface and data commit of a selected table.
    case 694: tbDbiObjCmd(view, sel); break;
    case 698: tbDataCommitObjCmd(view, sel); break;
    case 2050: rptbDbInterfaceCmd(view, sel); break;
    case 2052: rptbDropRows(view, sel); break;
    default: break;
    }
    return 0;
}
