// Table edit mode: entering, the mode procedure, keys, paint, undo, leaving.
#include "editing/tbmode.h"
#include "editing/edstatus.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editor/txcaret.h"
#include "editor/txcommand.h"
#include "editor/txeditlife.h"
#include "editor/txime.h"
#include "editor/txkeys.h"
#include "editor/txredraw.h"
#include "editor/txundo.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/shadow.h"
#include "graphics/fldframe.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhit.h"
#include "tables/tbinval.h"
#include "tables/tbmouse.h"
#include "tables/tbnav.h"
#include "tables/tbops.h"
#include "tables/tbrelabel.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsnamedlg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Runs the in-place editing of one table's cells. tbBeginEdit opens the edit state, selects a
// start cell and enters the mode; tbEditModeProc then sends each message to the open cell text, to
// the table's own handlers or to the view's base procedure. textOpen makes that choice for keys,
// focus and paint. Moves between cells and the end of the mode share one message, which onMove
// splits by its code. tbEndEdit writes the cells back and leaves the mode, while tbEditUndo may
// close and reopen the edit state around a restored table.
const int16_t kToolEditCmd = 401, kToolTextCmd = 217;
const int kMsgEnd = 1025, kMsgEntered = 1026, kMsgCommit = 1027;
const int kMoveNext = 1, kMovePrev = 2, kMoveUp = 5, kMoveDown = 6;

bool textOpen() { return tbHasCurCell(); }

// Works on a copy, so the cell locks can go at once. Column and row are set from the arguments,
// whatever the record held.
TbCell cellRec(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

void selectOne(int16_t c, int16_t r)
{
    // The same cell as both ends makes a selection of exactly one cell.
    const TbCell a = cellRec(c, r);
    tbSelSet(&a, &a);
}

// The start cell: the top row's first cell (its last for vertical text), or
// the cell under the double click.
void startCell(HWND view, GmHandle table, LPARAM pos, int16_t* column, int16_t* row)
{
    const TbHead* h = tbEditHead();
    *column = (tbIsVertical(table) && h) ? static_cast<int16_t>(h->columns - 1) : 0;
    *row = 0;
    // Zero means that no double click asked for the mode, so the default cell stands. It also
    // stands when the point hits no cell.
    if (!pos) return;
    // The mapping must be selected before the device point is converted, or the page point would
    // be wrong.
    wsSelectMapping(view);
    tbSetPixelSizes();
    PagePoint at;
    dcDevToPagePt(pos, &at);
    int16_t c, r;
    if (tbHitCell(at, &c, &r)) {
        *column = c;
        *row = r;
    }
}

void tbModeOnEntered(HWND view)
{
    if (!tbGetEditTable()) return;
    edStatusShowPrompt(kTbPromptEdit);
    tboxSelectTool(kToolEditCmd);
    tboxEnableTool(kToolTextCmd, false);
    tbSelToCurCell(view);
    wsSetModeCursor(view);
}

void onMove(HWND view, WPARAM code, LPARAM lp)
{
    // Undo inside the table does not reach across a move to another cell or the end of the mode.
    tbUndoClear();
    switch (code) {
    case kMoveNext: tbNextCell(view); return;
    case kMovePrev: tbPrevCell(view); return;
    case kMoveUp: tbCellUp(view); return;
    case kMoveDown: tbCellDown(view); return;
    // Codes other than 1, 2, 5 and 6 end the mode; the low word of lParam then says whether the
    // table stays current.
    default: tbEndEdit(view, LOWORD(lp)); return;
    }
}

void onLButtonDown(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (GetFocus() != view) SetFocus(view);
    tbUndoClear();
    // An open text sees the click first. The table handles it when no text is open or when the
    // text answers non-zero.
    if (!textOpen() || txOnLButtonDown(view, lp) != 0) tbOnLButtonDown(view, msg, wp, lp);
}

void onDblClk(HWND view, LPARAM lp)
{
    if (!textOpen()) return;
    PageRect text;
    PagePoint at;
    wsSelectMapping(view);
    dcDevToPagePt(lp, &at);
    // The edges count as inside; a double click elsewhere in the table is dropped.
    if (tbGetEditTextRect(&text) && at.x >= text.left && at.x <= text.right && at.y >= text.top &&
        at.y <= text.bottom)
        txOnDblClick(view, lp);
}

void onKey(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    // A key press in an open text drops the pending undo, except while txIsTypingUndo reports that
    // the undo belongs to the typing.
    if (msg == WM_KEYDOWN && textOpen() && !txIsTypingUndo()) tbUndoClear();
    if (textOpen()) {
        txOnKey(view, msg, wp, lp);
        return;
    }
    if (!tbTranslateKey(view, msg, wp, lp)) wsCallBaseProc(view, msg, wp, lp);
}

LRESULT onPaint(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!textOpen()) return wsCallBaseProc(view, msg, wp, lp);
    // The caret is hidden while the page is painted, so that the drawing and the caret do not
    // disturb each other on screen.
    txHideCaret(view);
    const LRESULT r = wsCallBaseProc(view, msg, wp, lp);
    txShowCaret(view);
    return r;
}

// The table needs a name when it holds entry cells: asked every time the
// mode ends on an unnamed one.
void askName(HWND view, GmHandle table)
{
    if (!table || tbCountEntryCells(table) <= 0) return;
    char name[32];
    obGetName(table, name);
    if (name[0]) return;
    msgMessage(view, "Because the table contains entry cells, you must name the table.", MB_OK | MB_ICONWARNING);
    GmHandle named = table;
    if (nmNameObjectDlg(view, &named, nullptr)) {
        // The dialog takes the handle by address and may change it; the view must then hold the
        // new one in place of the old.
        if (named != table) wsReplaceObj(view, table, named);
        wsSetModified(view);
    }
}

// Run when the mode ends: enables menu item 205 and takes back its table wording. Without a frame
// or menu there is nothing to do.
void enableDelete()
{
    HWND frame = mwGetFrame();
    HMENU menu = frame ? GetMenu(frame) : nullptr;
    if (!menu) return;
    EnableMenuItem(menu, 205, MF_BYCOMMAND | MF_ENABLED);
    tbRelabelDelete(menu, false);
}
}  // namespace

bool tbBeginEdit(HWND view, GmHandle table, LPARAM pos)
{
    if (!view || !table || !tbIsTable(table)) return false;
    // The edit state comes first, because finding the start cell and reading its record depend on
    // it.
    if (!tbOpenEdit(table)) return false;
    // The table is the view's current object while its cells are edited:
    // the page leaves it to the overlay, and the Field menu reads "&Cell".
    selSetCurrentEx(view, table, true);
    int16_t column, row;
    startCell(view, table, pos, &column, &row);
    // The selection must stand before the mode is entered, since the entered message calls
    // tbSelToCurCell.
    selectOne(column, row);
    selRedrawObj(view, table);
    wsEnterMode(view, kTbEditMode, tbEditModeProc, kSelToolCmd, 0);
    obInvalidate(view, table);
    wsSetTableEdit(view, true);
    return true;
}

LRESULT CALLBACK tbEditModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kMsgEntered: tbModeOnEntered(view); return 0;
    case kMsgCommit: tbCommitEdit(view, tbGetEditTable()); return 0;
    case kMsgEnd: onMove(view, wp, lp); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(view, msg, wp, lp); return 0;
    case WM_LBUTTONDBLCLK: onDblClk(view, lp); return 0;
    case WM_RBUTTONDOWN: tbOnRButtonDown(view, msg, wp, lp); return 0;
    case WM_MOUSEMOVE: tbSetEditCursor(view, lp); break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: onKey(view, msg, wp, lp); return 0;
    case WM_SETFOCUS:
        if (textOpen()) txOnSetFocus(view);
        return 0;
    case WM_KILLFOCUS:
        if (textOpen()) txOnKillFocus(view);
        return 0;
    case WM_PAINT: return onPaint(view, msg, wp, lp);
    case WM_COMMAND:
        // Zero means the command is done; anything else goes on to the base procedure.
        if (tbEditCommand(view, LOWORD(wp), lp) == 0) return 0;
        break;
    case WM_DESTROY:
        // The view goes while a table is edited: the cells are written back
        // so that nothing typed is lost.
        if (tbGetEditTable()) {
            tbFinishEdit(view);
            wsSetTableEdit(view, false);
        }
        break;
    default:
        // Input method messages are offered here only when no case above has claimed them.
        if (txImeProc(view, msg, wp, lp)) return 0;
        break;
    }
    return wsCallBaseProc(view, msg, wp, lp);
}

bool tbTranslateKey(HWND view, UINT msg, WPARAM wp, LPARAM)
{
    // Zero can stand for "not taken" because the move codes start at 1.
    WPARAM code = 0;
    if (msg == WM_CHAR && (wp == VK_TAB || wp == VK_ESCAPE))
        code = (wp == VK_TAB && GetKeyState(VK_SHIFT) < 0) ? kMovePrev : kMoveNext;
    else if (msg == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && (wp == VK_UP || wp == VK_DOWN))
        code = wp == VK_UP ? kMoveUp : kMoveDown;
    if (!code) return false;
    // Posted rather than called, so the cell changes only after this key message has been dealt
    // with. The code comes back to onMove in wParam.
    PostMessageA(view, kMsgEnd, code, 0);
    return true;
}

void tbEditPaint(HWND view, HDC dc, const RECT* update)
{
    GmHandle table = tbGetEditTable();
    if (!dc || !table) return;
    {
        // The block ends the lock and restores the DC before the entry marks and the open text are
        // drawn.
        GmLock<ObjRec> r(table);
        if (!r) return;
        ObDrawState saved;
        obBeginDraw(dc, r.get(), &saved);
        PageRect rc;
        tbEditRect(&rc);
        const TbHead* h = tbEditHead();
        // The shadow is filled before the table, which then covers all but the offset part. With
        // an offset of 20, a frame from 100 to 300 casts its shadow from 120 to 320.
        if ((r->flags & kObfShadow) && h) {
            int32_t dx, dy;
            shdGetOffset(&dx, &dy);
            PageRect sh = {rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
            fldFillFrame(dc, &sh, h->frameStyle, h->frameCorner);
        }
        tbDrawEditTable(dc, r.get());
        obEndDraw(dc, &saved);
    }
    tbPaintEntryMarks(dc);
    if (textOpen())
        txPaintEdit(view, dc, update);
    else
        tbDrawSelFrame(view, dc);
}

void tbEndEdit(HWND view, uint16_t keepCurrent)
{
    GmHandle table = tbGetEditTable();
    if (!table) {
        wsExitMode(view, false);
        return;
    }
    obInvalidate(view, table);
    GmHandle out = tbFinishEdit(view);
    // The write-back may answer another handle, which replaces the old one for everything below;
    // on none the old one is kept.
    if (out) table = out;
    enableDelete();
    wsExitMode(view, false);
    if (keepCurrent)
        selSetCurrent(view, table);
    else
        selSelectObj(view, table);
    obInvalidate(view, table);
    // Asked last of the steps that use the handle, because naming may replace the table.
    askName(view, table);
    wsSetTableEdit(view, false);
}

void tbEditUndo(HWND view)
{
    GmHandle table = tbGetEditTable();
    if (!table) return;
    // A step recorded for the form takes precedence over the undo of the text and of the table.
    if (udCheck(view)) {
        TbCell a, e;
        const bool hadSel = tbSelGet(&a, &e);
        // The order matters: the cell text is closed, the working copies written back and the edit
        // state dropped before udUndo exchanges the table under them.
        tbEndCellEdit(view);
        tbCommitEdit(view, table);
        tbCloseEdit();
        obInvalidate(view, table);
        GmHandle restored = udUndo(view, table);
        if (!restored) restored = table;
        selSetCurrentEx(view, restored, true);
        if (!tbOpenEdit(restored)) {
            // Without the edit state nothing can be edited: the mode ends.
            wsExitMode(view, false);
            selSelectObj(view, restored);
            wsSetTableEdit(view, false);
            return;
        }
        if (hadSel) {
            // The records are read again by position, as the old copies describe the table before
            // the undo.
            const TbCell a2 = cellRec(a.column, a.row), e2 = cellRec(e.column, e.row);
            tbSelSet(&a2, &e2);
        }
        tbSelToCurCell(view);
        obInvalidate(view, restored);
        return;
    }
    // With no form step, the open text undoes its typing first; a pending table step follows.
    if (textOpen() && txCanUndo()) txOnCommand(view, 200, 0);
    if (tbUndoPending()) tbUndo(view);
}
