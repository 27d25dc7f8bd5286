// The hooks of table cell editing, filled from this library.
#include "editing/edtbhooks.h"
#include "editing/clipfmt.h"
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/udstep.h"
#include "editing/tbobjcmd.h"
#include "editing/tbpopup.h"
#include "editor/txcommand.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txmode.h"
#include "editor/txundo.h"
#include "editor/txredraw.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "tables/tbcliphooks.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbmenu.h"
#include "workspace/clr.h"
#include "workspace/eqdlg.h"
#include "workspace/wshooks.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
enum { kTxCmdClear = 495 };

int32_t pageHeight(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return -1;
    PageRect r;
    obGetRect(page, &r);
    return r.bottom - r.top;
}

bool pageInner(HWND view, PageRect* out)
{
    GmHandle page = wsGetCurPage(view);
    return page && out && pgGetInnerRect(page, out) != 0;
}

GmHandle editResult(HWND view, bool* changed)
{
    int hasText = 0;
    GmHandle obj = txBuildEditObjEx(view, &hasText);
    if (changed) *changed = txIsModified();
    return obj;
}

bool editRect(PageRect* out)
{
    GmHandle obj = txGetEditObj();
    if (!obj || !out) return false;
    obGetRect(obj, out);
    return true;
}

// The edit goes on in the new rectangle with the text it has. The reload
// frees the editor's own object, so the edit restarts on a copy of it.
void editMove(HWND view, const PageRect* rect)
{
    GmHandle own = txBuildEditObj(view);
    if (!own || !rect) return;
    GmHandle copy = obCopyTree(own, nullptr);
    if (!copy) return;
    txInvalidateEdit(view, true);
    obSetRect(copy, rect);
    txReloadEdit(view, copy, -1);
    txInvalidateEdit(view, true);
}

void editClear(HWND view)
{
    txOnCommand(view, kTxCmdSelectAll, 0);
    txOnCommand(view, kTxCmdClear, 0);
}

void editSetColors(HWND view, const int32_t colours[3])
{
    GmLock<ObjRec> r(txGetEditObj());
    if (!r) return;
    r->lineColor = colours[0];
    r->fillColor = colours[1];
    r->backColor = colours[2];
    txInvalidateEdit(view, true);
}

bool trackDrag(HWND view, UINT msg, LPARAM lp, PagePoint* pts, TbFeedbackFn feedback, void* data, COLORREF colour)
{
    return edTrackDrag(view, msg, lp, wsIsSnapOn(view), wsGetDivisions(view), pts, feedback, data, false, colour);
}

void showPos(HWND view, LPARAM packed)
{
    rulSetPositions(view, packed);
    wsStatusShowPos(packed);
}

void showSelState(HWND view, const int32_t colours[3], const LOGFONTA*, const char* name, bool, bool cutCopy)
{
    clrSetFrameColor(static_cast<COLORREF>(colours[0]));
    clrSetFgColor(static_cast<COLORREF>(colours[1]));
    clrSetBkColor(static_cast<COLORREF>(colours[2]));
    edStatusShowObjName(name);
    // Cut and Copy with a selection and no open text; Paste with an open
    // text, or cells on the clipboard.
    bool cut = cutCopy, copy = cutCopy, paste = false;
    tbEditState(view, &cut, &copy, &paste);
    wsShellEnableCutCopyPaste(cut, copy, paste);
}

// Handles 5 and 7 sit on the right and left edges' middles, 4 and 6 on the
// bottom and top edges' middles.
void invalidateHandles(HWND view, bool width)
{
    const HandleSet& set = edCalcHandles(tbGetEditTable());
    if (set.count < 8) return;
    int32_t hw, hh;
    dcHandleSize(&hw, &hh);
    const int which[2] = {width ? 5 : 4, width ? 7 : 6};
    for (int i : which) {
        const PagePoint p = set.pts[i];
        PageRect r = {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
        wndInvalidatePage(view, &r, 1);
    }
}

void recalcHandles(HWND) { edCalcHandles(tbGetEditTable()); }

// The block commands over the selected cells.
void cellMenu(HWND view, POINT client) { tbTableMenuPopup(view, MAKELPARAM(client.x, client.y), 0); }
}  // namespace

void edInstallTbHooks()
{
    TbViewHooks h = {};
    h.startEdit = [](HWND view, GmHandle obj, int32_t height) { return txStartEdit(view, obj, -1, height); };
    h.editResult = editResult;
    h.endEdit = [](HWND view) { return txEndEdit(view, 0); };
    h.editRect = editRect;
    h.editMove = editMove;
    h.editClear = editClear;
    h.editSetColors = editSetColors;
    h.editSetAlign = txEditSetAlign;
    h.pageHeight = pageHeight;
    h.scrollH = wsScrollH;
    h.scrollV = wsScrollV;
    h.autoScroll = wsAutoScroll;
    h.setModified = [](HWND view) { wsSetModified(view); };
    h.trackDrag = trackDrag;
    h.showPos = showPos;
    h.showSelState = showSelState;
    h.invalidateHandles = invalidateHandles;
    h.recalcHandles = recalcHandles;
    h.pageInner = pageInner;
    h.recordObjUndo = udRecordDelete;
    h.dropObjUndo = [](HWND view) { udDiscard(view, true); };
    h.cellMenu = cellMenu;
    h.pickColor = clrPickColor;
    h.editEquation = eqEditDlg;
    tbSetViewHooks(&h);
    edInstallTbClipHooks();
}

void edInstallTbClipHooks()
{
    TbClipHooks c = {};
    c.copyObj = clipCopyObj;
    c.objFormat = clipObjFormat;
    c.clearTextUndo = [](HWND) { txClearUndo(); };
    tbSetClipHooks(&c);
    // A pasted table made from a copied range puts its cells in place.
    UdRestorers t = udGetRestorers();
    t.tbPasteFixup = tbFixPasted;
    // Frame and Tab Sequence on a selected table keep the table's data.
    t.tableData = tbUndoTableData;
    udSetRestorers(&t);
}
