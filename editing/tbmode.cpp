// Table edit mode: entering, the mode procedure, leaving, paint and undo.
#include "editing/tbmode.h"
#include "editing/edstatus.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editor/txcaret.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txime.h"
#include "editor/txkeys.h"
#include "editor/txredraw.h"
#include "editor/txundo.h"
#include "foundation/cfg.h"
#include "foundation/map.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/shadow.h"
#include "graphics/fldframe.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhit.h"
#include "tables/tbinval.h"
#include "tables/tbmouse.h"
#include "tables/tbnav.h"
#include "tables/tbobj.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundothin.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsnamedlg.h"
#include "workspace/wsview.h"

namespace {
const int kEditTool = 401, kRotateTool = 217, kCmdDelete = 205;
const char kNameFirst[] = "Because the table contains entry cells, you must name the table.";

void setFieldLabel(int16_t type)
{
    HWND frame = mwGetFrame();
    if (frame) mnuRenamePopup(frame, kSelFieldMenuFirst, selFieldMenuTitle(type, cfgGetInt("MenuLanguage_id")));
}

// The Edit menu's Delete item as selection mode shows it.
void restoreDelete()
{
    HWND frame = mwGetFrame();
    HMENU menu = frame ? GetMenu(frame) : nullptr;
    if (!menu) return;
    char text[64] = "";
    GetMenuStringA(menu, kCmdDelete, text, sizeof text, MF_BYCOMMAND);
    if (strcmp(text, "&Delete") != 0) ModifyMenuA(menu, kCmdDelete, MF_BYCOMMAND | MF_STRING, kCmdDelete, "&Delete");
    EnableMenuItem(menu, kCmdDelete, MF_BYCOMMAND | MF_ENABLED);
}

bool hasName(GmHandle obj)
{
    char name[32] = "";
    obGetName(obj, name);
    return name[0] != 0;
}

bool inEditText(HWND view, LPARAM lp)
{
    PageRect r;
    if (!tbHasCurCell() || !tbGetEditTextRect(&r)) return false;
    wsSelectMapping(view);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void onEntered(HWND view)
{
    edStatusShowPrompt(kTbEditPrompt);
    tboxSelectTool(kEditTool);
    tboxEnableTool(kRotateTool, false);
    tbSelToCurCell(view);
    wsSetModeCursor(view);
}

void onMove(HWND view, WPARAM wp, LPARAM lp)
{
    tbUndoClear();
    switch (wp) {
    case 1: tbNextCell(view); break;
    case 2: tbPrevCell(view); break;
    case 5: tbCellUp(view); break;
    case 6: tbCellDown(view); break;
    default: tbEndEdit(view, LOWORD(lp)); break;
    }
}

void onLButtonDown(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (GetFocus() != view) SetFocus(view);
    tbUndoClear();
    if (!tbHasCurCell() || txOnLButtonDown(view, lp) != 0) tbOnLButtonDown(view, msg, wp, lp);
}

LRESULT onKey(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (tbHasCurCell()) {
        if (msg == WM_KEYDOWN && !txIsTypingUndo()) tbUndoClear();
        return txOnKey(view, msg, wp, lp);
    }
    if (tbTranslateKey(view, msg, wp)) return 0;
    return wsCallBaseProc(view, msg, wp, lp);
}

LRESULT onPaint(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!tbHasCurCell()) return wsCallBaseProc(view, msg, wp, lp);
    txHideCaret(view);
    const LRESULT r = wsCallBaseProc(view, msg, wp, lp);
    txShowCaret(view);
    return r;
}

LRESULT other(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (tbHasCurCell() && txGetEditObj() && txImeProc(view, msg, wp, lp)) return 0;
    return wsCallBaseProc(view, msg, wp, lp);
}

// The naming rule: a table with entry cells must have a name, asked for on
// every leave until it has one.
void askName(HWND view, GmHandle obj)
{
    if (!obj || tbCountEntryCells(obj) <= 0 || hasName(obj)) return;
    msgMessage(view, kNameFirst, MB_OK | MB_ICONWARNING);
    GmHandle named = obj;
    if (nmNameObjectDlg(view, &named, nullptr)) wsSetModified(view);
}
}  // namespace

bool tbBeginEdit(HWND view, GmHandle obj, LPARAM pos)
{
    if (!view || !obj || !tbIsTable(obj)) return false;
    // One table is edited at a time: a second start is refused so that the
    // open table's working copies are never dropped unwritten.
    if (tbGetEditTable()) return false;
    if (!tbOpenEdit(obj)) return false;
    setFieldLabel(obGetType(obj));
    int16_t column = 0, row = 0;
    if (tbIsVertical(obj)) column = static_cast<int16_t>(tbGetColCount(obj) - 1);
    if (pos) {
        wsSelectMapping(view);
        PagePoint p;
        dcDevToPagePt(pos, &p);
        int16_t c, r;
        if (tbHitCell(p, &c, &r)) {
            column = c;
            row = r;
        }
    }
    TbCell start;
    tbGetCellRec(&start, column, row);
    tbUnlockCells();
    start.column = static_cast<uint8_t>(column);
    start.row = static_cast<uint8_t>(row);
    tbSelSet(&start, &start);
    wsEnterMode(view, kTbEditMode, tbEditModeProc, 400, 0);
    obInvalidate(view, obj);
    wsSetTableEdit(view, true);
    return true;
}

LRESULT CALLBACK tbEditModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered: onEntered(view); return 0;
    case kWsMsgCommit: tbCommitEdit(view, tbGetEditTable()); return 0;
    case kWsMsgEndMode: onMove(view, wp, lp); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(view, msg, wp, lp); return 0;
    case WM_LBUTTONDBLCLK:
        if (inEditText(view, lp)) txOnDblClick(view, lp);
        return 0;
    case WM_RBUTTONDOWN: tbOnRButtonDown(view, msg, wp, lp); return 0;
    case WM_MOUSEMOVE: tbSetEditCursor(view, lp); return other(view, msg, wp, lp);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return onKey(view, msg, wp, lp);
    case WM_SETFOCUS:
        if (tbHasCurCell()) txOnSetFocus(view);
        return 0;
    case WM_KILLFOCUS:
        if (tbHasCurCell()) txOnKillFocus(view);
        return 0;
    case WM_PAINT: return onPaint(view, msg, wp, lp);
    case WM_COMMAND:
        if (tbEditCommand(view, LOWORD(wp), lp) == 0) return 0;
        return wsCallBaseProc(view, msg, wp, lp);
    default: return other(view, msg, wp, lp);
    }
}

void tbEndEdit(HWND view, uint16_t keepCurrent)
{
    GmHandle obj = tbGetEditTable();
    if (obj) obInvalidate(view, obj);
    GmHandle out = tbFinishEdit(view);
    // A write-back that could not grow the record leaves the object as it
    // was; the mode is left all the same so that the view never stays stuck.
    if (!out) out = obj;
    restoreDelete();
    wsExitMode(view, false);
    if (out) {
        if (keepCurrent)
            selSetCurrent(view, out);
        else
            selSelectObj(view, out);
    }
    askName(view, out);
    wsSetTableEdit(view, false);
}

bool tbTranslateKey(HWND view, UINT msg, WPARAM wp)
{
    WPARAM code = 0;
    if (msg == WM_CHAR && wp == '\t')
        code = GetKeyState(VK_SHIFT) < 0 ? 2 : 1;
    else if (msg == WM_CHAR && wp == VK_ESCAPE)
        code = 1;
    else if (msg == WM_KEYDOWN && wp == VK_UP && GetKeyState(VK_CONTROL) < 0)
        code = 5;
    else if (msg == WM_KEYDOWN && wp == VK_DOWN && GetKeyState(VK_CONTROL) < 0)
        code = 6;
    if (!code) return false;
    PostMessageA(view, kWsMsgEndMode, code, 0);
    return true;
}

void tbEditPaint(HWND view, HDC dc, const RECT* update)
{
    GmHandle obj = tbGetEditTable();
    if (!dc || !obj || !tbEditHead()) return;
    int32_t colours[3];
    bool shadow, fill;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return;
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
        shadow = (r->flags & kObfShadow) != 0;
        fill = r->fillKind != kFillNone;
    }
    SetWindowOrgEx(dc, 0, 0, nullptr);
    if (shadow) {
        PageRect rc;
        tbEditRect(&rc);
        int32_t dx, dy;
        shdGetOffset(&dx, &dy);
        const PageRect sh = {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
        fldFillFrame(dc, &sh, tbEditHead()->frameStyle, tbEditHead()->frameCorner);
    }
    tbDrawEdit(dc, colours, fill);
    tbPaintEntryMarks(dc);
    if (tbHasCurCell()) {
        if (txGetEditObj()) txPaintEdit(view, dc, update);
    } else {
        tbDrawSelFrame(view, dc);
    }
}

void tbEditUndo(HWND view)
{
    GmHandle obj = tbGetEditTable();
    if (obj && udCheck(view)) {
        TbCell a, e;
        const bool hadSel = tbSelGet(&a, &e);
        tbEndCellEdit(view);
        tbCommitEdit(view, obj);
        tbCloseEdit();
        obInvalidate(view, obj);
        GmHandle back = udUndo(view, obj);
        if (!back) back = obj;
        selSetCurrent(view, back);
        if (!tbOpenEdit(back)) {
            // Without memory for the edit state the mode cannot go on.
            tbEndEdit(view, 1);
            return;
        }
        if (hadSel) tbSelSet(&a, &e);
        tbSelToCurCell(view);
        obInvalidate(view, back);
        return;
    }
    if (tbHasCurCell() && txCanUndo()) txUndo(view);
    if (tbUndoPending()) tbUndo(view);
}
