// The commands of table edit mode: each id goes to the open cell text, a
// cell operation or the view's base procedure.
#include "editing/tbcellcmd.h"
#include "editing/tbcolorcmd.h"
#include "editing/tbmode.h"
#include "editor/spcheck.h"
#include "editor/txcommand.h"
#include "foundation/mwrec.h"
#include "tables/rptbcmd.h"
#include "tables/tbcellclip.h"
#include "tables/tbcellentry.h"
#include "tables/tbcellfmt.h"
#include "tables/tbcellfont.h"
#include "tables/tbcur.h"
#include "tables/tbdbicmd.h"
#include "tables/tbedit.h"
#include "tables/tbfill.h"
#include "tables/tbframecmd.h"
#include "tables/tbindexcmd.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tblinecmd.h"
#include "tables/tbsel.h"
#include "tables/tbsize.h"
#include "tables/tbswitch.h"
#include "tables/tbundo.h"
#include "workspace/wsview.h"

namespace {
// Decides who acts on a command while a table is in edit mode: the editor of an open cell text, a
// table operation, or the caller's next handler. tbEditCommand drops the pending table undo step
// unless the id is on a keep list, then sends text formatting to the editor, then switches on the
// id. Many table operations run through helpers that record an undo step before the change and
// drop it when the operation reports false. The answer is 0 for handled and 1 for pass on.
const int kHandled = 0, kPassOn = 1;
const int kTbRouteReportTable = 54;
// The Delete key's 205 carries this high word.
const int kFromDeleteKey = 4096;
// The editor's own Clear.
const int kTxClear = 495;

// Undo kinds of the table-edit record.
enum {
    kUdHeader = 1, kUdColWidth = 6, kUdRowHeight = 7, kUdCut = 9, kUdCells = 10, kUdPaste = 11, kUdClear = 12,
    kUdInsert = 13, kUdJoin = 14, kUdUnjoin = 15,
};

// Undo itself, 200 and 2350, must be on this list, or tbEditCommand would drop the pending step
// just before tbEditUndo needs it.
bool tbRouteKeepsUndo(int id)
{
    static const int kKeep[] = {200, 216, 690, 691, 692, 693, 910, 914, 921, 2350};
    for (int k : kKeep)
        if (k == id) return true;
    return false;
}

bool open() { return tbHasCurCell(); }

// Records the kind, runs the operation, and keeps the record only when it
// did something.
template <class Op>
int recorded(HWND view, int kind, Op op)
{
    // The step is taken before op runs, while the table still has its old state. A false from op
    // drops it, so Undo is not left with a step for a change that was not made; both ways count as
    // handled.
    tbUndoRecord(view, kind);
    if (!op()) {
        tbUndoClear();
        return kHandled;
    }
    wsSetModified(view);
    return kHandled;
}

// As recorded, then the selected cells are laid out again and repainted.
template <class Op>
int rangeUpdate(HWND view, int kind, Op op)
{
    tbUndoRecord(view, kind);
    if (!op()) {
        tbUndoClear();
        return kHandled;
    }
    TbCell a, e;
    // The range is read after op has run. Without a selection the reflow is skipped, but the
    // repaint and the modified mark still follow.
    if (tbSelGet(&a, &e)) tbReflow(view, &a, &e);
    tbInvalidateSel(view, true);
    wsSetModified(view);
    return kHandled;
}

// With an open text the editor's answer; otherwise -1 (the table's turn).
int editorFirst(HWND view, int id, LPARAM lp)
{
    // Three outcomes: -1 with no open text, 0 when the editor took the id, 1 when it did not.
    // Callers that return on r >= 0 therefore do not run the table operation while a text is open,
    // even if the editor declines.
    if (!open()) return -1;
    return txOnCommand(view, id, lp) == 0 ? kHandled : kPassOn;
}

void tbRouteSelectAll(HWND view)
{
    const TbHead* h = tbEditHead();
    if (!h) return;
    if (open())
        tbEndCellEdit(view);
    else
        tbDrawSelFrame(view, nullptr);
    TbCell a, e;
    tbGetCellRec(&a, 0, 0);
    tbUnlockCells();
    tbGetCellRec(&e, static_cast<int16_t>(h->columns - 1), static_cast<int16_t>(h->rows - 1));
    tbUnlockCells();
    // The corners get their indices by hand after the fetch: a table of 4 columns and 3 rows is
    // selected from 0,0 to column 3, row 2. The indices are stored in single bytes.
    a.column = a.row = 0;
    e.column = static_cast<uint8_t>(h->columns - 1);
    e.row = static_cast<uint8_t>(h->rows - 1);
    tbSelSet(&a, &e);
    tbSelToCurCell(view);
    if (!open()) tbDrawSelFrame(view, nullptr);
}

int deleteCmd(HWND view, LPARAM lp)
{
    // The key does not reach the delete commands below: with cells selected and no open text it
    // sends 209, the clear command, and otherwise it does nothing.
    if (HIWORD(lp) == kFromDeleteKey) {
        TbCell a, e;
        if (tbSelGet(&a, &e) && !open()) SendMessageA(view, WM_COMMAND, 209, 0);
        return kHandled;
    }
    if (tbGetEditType() == kTbRouteReportTable)
        rptbDeleteColumns(view);
    else
        tbDeleteCmd(view);
    return kHandled;
}

int clearCmd(HWND view)
{
    // The editor gets Clear as 495, not as 209. If it declines, the selected cells are cleared
    // instead.
    if (open() && txOnCommand(view, kTxClear, 0) == 0) return kHandled;
    return recorded(view, kUdClear, [&] { return tbClearRange(view); });
}

int joinCmd(HWND view)
{
    TbCell a, e;
    // One command works both ways: a selection that is exactly one join is unjoined, and other
    // selections go to tbJoin, each way with its own undo kind.
    if (tbSelGet(&a, &e) && tbIsOneJoin(&a, &e)) return recorded(view, kUdUnjoin, [&] { return tbUnjoin(view); });
    return recorded(view, kUdJoin, [&] { return tbJoin(view); });
}

// Column widths and row heights: the open text follows its cell.
template <class Op>
int sized(HWND view, int kind, Op op)
{
    tbUndoRecord(view, kind);
    if (!op()) {
        tbUndoClear();
        return kHandled;
    }
    tbMoveCellEdit(view);
    wsSetModified(view);
    return kHandled;
}

bool isTextFormatting(int id)
{
    static const int kIds[] = {235, 237, 239, 456, 457, 459, 468, 476, 477, 478, 481, 483, 484, 487, 488, 497, 946,
                               2101, 2102, 2210};
    if (id >= 461 && id <= 466) return true;
    for (int k : kIds)
        if (k == id) return true;
    return false;
}
}  // namespace

// lp changes meaning with the id: a colour for 21 to 25, a rectangle pointer for 702, a text
// pointer for 961 and 962, and for 205 a high word that marks the Delete key. A sender must match
// it.
int tbEditCommand(HWND view, int id, LPARAM lp)
{
    if (!tbGetEditTable()) return kPassOn;
    // This comes before the dispatch, so a command that records nothing of its own, or that the
    // default case passes on, also ends the earlier step.
    if (!tbRouteKeepsUndo(id)) tbUndoClear();
    if (isTextFormatting(id)) {
        const int r = editorFirst(view, id, lp);
        // With no open text these ids are swallowed rather than passed on.
        return r < 0 ? kHandled : r;
    }
    if (id >= 420 && id <= 426) {
        tbCellsAlignCmd(view, id);
        return kHandled;
    }
    int r;
    switch (id) {
    case 21:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return recorded(view, kUdCells, [&] { return tbApplyCurColor(view, static_cast<int32_t>(lp)); });
    case 22:
    case 23:
    case 24:
    case 25:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return recorded(view, kUdCells, [&] { return tbColorCmd(view, id, static_cast<int32_t>(lp)); });
    case 200:
    case 2350: tbEditUndo(view); return kHandled;
    case 201:
        if (open() && txOnCommand(view, id, lp) == 0) return kHandled;
        // The copy comes before the cut, while the cells still have their contents. The result of
        // recorded is ignored because tbSelToCurCell runs either way.
        tbCopyRangeToClip(view);
        recorded(view, kUdCut, [&] { return tbCutCells(view); });
        tbSelToCurCell(view);
        return kHandled;
    case 202:
        if (open() && txOnCommand(view, id, lp) == 0) return kHandled;
        tbCopyRangeToClip(view);
        return kHandled;
    case 203:
        if (open()) {
            if (txOnCommand(view, id, lp) == 0) return kHandled;
            // The editor declined, so its text is closed before the undo step is taken and the
            // cells are pasted.
            tbEndCellEdit(view);
        }
        recorded(view, kUdPaste, [&] { return tbPasteCells(view); });
        tbSelToCurCell(view);
        return kHandled;
    case 205: return deleteCmd(view, lp);
    case 206:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return kHandled;
    case 209: return clearCmd(view);
    case 215:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        tbRouteSelectAll(view);
        return kHandled;
    // Unlike 215, which goes to an open text first, 224 selects the cells even while one is open.
    case 224: tbRouteSelectAll(view); return kHandled;
    case 455:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return rangeUpdate(view, kUdCells, [&] { return tbCellsSizeDlg(view); });
    case 460:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return rangeUpdate(view, kUdCells, [&] { return tbCellsFontDlg(view); });
    case 467: return recorded(view, kUdCells, [&] { return tbCellsBorderDlg(view); });
    case 498:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return kPassOn;
    case 520: return recorded(view, kUdCells, [&] { return tbCellsNumberDlg(view); });
    case 522: return recorded(view, kUdCells, [&] { return tbCellsAlignDlg(view); });
    case 523: return recorded(view, kUdCells, [&] { return tbCellsToggleFocus(view); });
    case 526: return recorded(view, kUdCells, [&] { return tbCellsDataTypeDlg(view); });
    case 527: return recorded(view, kUdCells, [&] { return tbCellPropsDlg(view); });
    case 528: return recorded(view, kUdCells, [&] { return tbCellEquationDlg(view); });
    case 529: return recorded(view, kUdCells, [&] { return tbCellsEditOptDlg(view); });
    case 631:
        return recorded(view, kUdHeader, [&] {
            if (!tbEditFrameCmd(view)) return false;
            tbInvalidateSel(view, true);
            return true;
        });
    case 635: tbSwitchLeft(view); return kHandled;
    case 636: tbSwitchRight(view); return kHandled;
    case 637: tbSwitchUp(view); return kHandled;
    case 638: tbSwitchDown(view); return kHandled;
    case 648: return sized(view, kUdColWidth, [&] { return tbColWidthCmd(view); });
    case 649: return sized(view, kUdRowHeight, [&] { return tbRowHeightCmd(view); });
    case 651:
        if (tbGetEditType() == kTbRouteReportTable) rptbStyleCmd(view);
        return kHandled;
    // The default width and height change the header's defaults: the step
    // keeps a copy of the header, so that Undo brings them back.
    case 652: return recorded(view, kUdHeader, [&] { return tbDefWidthCmd(view); });
    case 653: return recorded(view, kUdHeader, [&] { return tbDefHeightCmd(view); });
    case 665: tbSetTabSequence(view, 1); return kHandled;
    case 666: tbSetTabSequence(view, 0); return kHandled;
    case 671: return joinCmd(view);
    case 673:
    case 674:
    case 675:
    case 676: tbFillCmd(view, id); return kHandled;
    case 677: return recorded(view, kUdCells, [&] { return tbCellsSetEntry(view, 1); });
    case 678: return recorded(view, kUdCells, [&] { return tbCellsSetEntry(view, 6); });
    case 679: tbCellsSetEditBit(view, 1); return kHandled;
    case 686: tbCellsSetEditBit(view, 0); return kHandled;
    case 694: tbDbInterfaceCmd(view); return kHandled;
    case 695: return kHandled;
    case 698: tbDataCommitCmd(view); return kHandled;
    case 702: tbRowFollowEdit(view, reinterpret_cast<const RECT*>(lp)); return kHandled;
    case 720:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        tbSpellCells(view);
        return kHandled;
    case 728: spChooseLanguage(mwGetFrame()); return kHandled;
    case 758: tbIndexCells(view); return kHandled;
    case 961:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return rangeUpdate(view, kUdCells, [&] { return tbCellsSetSize(view, reinterpret_cast<const char*>(lp)); });
    case 962:
        if ((r = editorFirst(view, id, lp)) >= 0) return r;
        return rangeUpdate(view, kUdCells, [&] { return tbCellsSetFace(view, reinterpret_cast<const char*>(lp)); });
    case 2221: return kHandled;
    case 2240:
        return recorded(view, kUdInsert, [&] {
            // The open text is ended after the step is recorded, and tbSelToCurCell runs even when
            // the insert fails; only done decides whether the step stays.
            tbEndCellEdit(view);
            const bool done = tbInsertCmd(view);
            tbSelToCurCell(view);
            return done;
        });
    default: return kPassOn;
    }
}
