// The commands of table edit mode: which go to the open cell text, which
// run a cell operation (with its table-edit undo record), which pass on.
#include "editing/tbmode.h"
#include "editor/spthin.h"
#include "editor/txcommand.h"
#include "foundation/mwrec.h"
#include "tables/tbcellcmdthin.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"
#include "tables/tbundothin.h"
#include "workspace/wsview.h"

namespace {
const int kPassOn = 1;
const int kCmdClear = 209, kCmdEditorClear = 495, kCmdSelectTable = 224;
const WORD kDeleteKey = 4096;

bool editing() { return tbHasCurCell(); }

// The record made first; a failed operation drops it, a done one marks the
// form modified.
int recorded(HWND view, int kind, bool done)
{
    if (!done)
        tbUndoClear();
    else
        wsSetModified(view);
    (void)kind;
    return 0;
}

template <class Op>
int withRecord(HWND view, int kind, Op op)
{
    tbUndoRecord(view, kind);
    return recorded(view, kind, op());
}

// The texts of the selected cells laid out again, shown, the form modified.
void rangeUpdate(HWND view)
{
    TbCell a, e;
    if (tbSelGet(&a, &e)) tbReflow(view, &a, &e);
    tbInvalidateSel(view, true);
    wsSetModified(view);
}

template <class Op>
int withRange(HWND view, Op op)
{
    tbUndoRecord(view, 10);
    if (!op()) {
        tbUndoClear();
        return 0;
    }
    rangeUpdate(view);
    return 0;
}

bool keepsUndo(int id)
{
    switch (id) {
    case 200: case 216: case 690: case 691: case 692: case 693: case 910: case 914: case 921: case 2350: return true;
    default: return false;
    }
}

bool editorOnly(int id)
{
    switch (id) {
    case 235: case 237: case 239: case 456: case 457: case 459: case 461: case 462: case 463: case 464: case 465:
    case 466: case 468: case 476: case 477: case 478: case 481: case 483: case 484: case 487: case 488: case 497:
    case 946: case 2101: case 2102: case 2210: return true;
    default: return false;
    }
}

void selectTable(HWND view)
{
    if (!tbEndCellEdit(view)) tbDrawSelFrame(view, nullptr);
    TbCell first, last;
    tbGetCellRec(&first, 0, 0);
    tbUnlockCells();
    first.column = 0;
    first.row = 0;
    tbLastCell(&last);
    tbSelSet(&first, &last);
    tbSelToCurCell(view);
    if (!tbHasCurCell()) tbDrawSelFrame(view, nullptr);
}

int onDelete(HWND view, LPARAM lp)
{
    if (HIWORD(lp) == kDeleteKey) {
        if (tbSelShape() && !editing()) PostMessageA(view, WM_COMMAND, kCmdClear, 0);
        return 0;
    }
    if (tbGetEditType() == 54) return rptbDeleteCmd(view) ? 0 : 0;
    tbDeleteCmd(view);
    return 0;
}

int onClear(HWND view)
{
    if (editing() && txOnCommand(view, kCmdEditorClear, 0) == 0) return 0;
    return withRecord(view, 12, [&] { return tbClearRange(view); });
}

int onJoin(HWND view)
{
    TbCell a, e;
    if (tbSelGet(&a, &e) && tbIsOneJoin(&a, &e)) return withRecord(view, 15, [&] { return tbUnjoin(view); });
    return withRecord(view, 14, [&] { return tbJoin(view); });
}

int onSize(HWND view, int kind, bool done)
{
    if (done) {
        tbMoveCellEdit(view);
        wsSetModified(view);
    } else {
        tbUndoClear();
    }
    (void)kind;
    return 0;
}

int onCopy(HWND view, int id, LPARAM lp)
{
    if (editing() && txOnCommand(view, id, lp) == 0) return 0;
    tbCopyRangeToClip(view);
    if (id == 202) return 0;
    tbUndoRecord(view, 9);
    if (!tbCutCells(view)) tbUndoClear();
    tbSelToCurCell(view);
    return 0;
}

int onPaste(HWND view, LPARAM lp)
{
    if (editing()) {
        if (txOnCommand(view, 203, lp) == 0) return 0;
        tbEndCellEdit(view);
    }
    withRecord(view, 11, [&] { return tbPasteCells(view); });
    tbSelToCurCell(view);
    return 0;
}

int onInsert(HWND view)
{
    tbUndoRecord(view, 13);
    tbEndCellEdit(view);
    recorded(view, 13, tbInsertCmd(view));
    tbSelToCurCell(view);
    return 0;
}

// Editor first: with an open cell text the editor's answer.
#define EDITOR_FIRST(view, id, lp) \
    if (editing()) return txOnCommand(view, id, lp)
}  // namespace

int tbEditCommand(HWND view, int id, LPARAM lp)
{
    if (!tbGetEditTable()) return kPassOn;
    if (!keepsUndo(id)) tbUndoClear();
    if (editorOnly(id)) return editing() ? txOnCommand(view, id, lp) : 0;
    switch (id) {
    case 21: EDITOR_FIRST(view, id, lp); return withRecord(view, 10, [&] { return tbApplyCurColor(view); });
    case 22: case 23: case 24: case 25:
        EDITOR_FIRST(view, id, lp);
        return withRecord(view, 10, [&] { return tbColorCmd(view, id); });
    case 200: case 2350: tbEditUndo(view); return 0;
    case 201: case 202: return onCopy(view, id, lp);
    case 203: return onPaste(view, lp);
    case 205: return onDelete(view, lp);
    case 206: EDITOR_FIRST(view, id, lp); return 0;
    case kCmdClear: return onClear(view);
    case 215: EDITOR_FIRST(view, id, lp); selectTable(view); return 0;
    case kCmdSelectTable: selectTable(view); return 0;
    case 420: case 421: case 422: case 423: case 424: case 425: case 426: tbCellsAlignCmd(view, id); return 0;
    case 455: EDITOR_FIRST(view, id, lp); return withRange(view, [&] { return tbCellsSizeDlg(view); });
    case 460: EDITOR_FIRST(view, id, lp); return withRange(view, [&] { return tbCellsFontDlg(view); });
    case 467: return withRecord(view, 10, [&] { return tbCellsBorderDlg(view); });
    case 498: EDITOR_FIRST(view, id, lp); return kPassOn;
    case 520: return withRecord(view, 10, [&] { return tbCellsNumberDlg(view); });
    case 522: return withRecord(view, 10, [&] { return tbCellsAlignDlg(view); });
    case 523: return withRecord(view, 10, [&] { return tbCellsToggleFocus(view); });
    case 526: return withRecord(view, 10, [&] { return tbCellsDataTypeDlg(view); });
    case 527: return withRecord(view, 10, [&] { return tbCellPropsDlg(view); });
    case 528: return withRecord(view, 10, [&] { return tbCellEquationDlg(view); });
    case 529: return withRecord(view, 10, [&] { return tbCellsEditOptDlg(view); });
    case 631:
        tbUndoRecord(view, 1);
        if (tbEditFrameCmd(view)) {
            wsSetModified(view);
            tbInvalidateSel(view, true);
        } else {
            tbUndoClear();
        }
        return 0;
    case 635: tbSwitchLeft(view); return 0;
    case 636: tbSwitchRight(view); return 0;
    case 637: tbSwitchUp(view); return 0;
    case 638: tbSwitchDown(view); return 0;
    case 648: tbUndoRecord(view, 6); return onSize(view, 6, tbColWidthCmd(view));
    case 649: tbUndoRecord(view, 7); return onSize(view, 7, tbRowHeightCmd(view));
    case 651:
        if (tbGetEditType() == 54) rptbStyleCmd(view);
        return 0;
    // The default width and height live in the header: the record is a
    // header copy (kind 1), so that Undo puts them back.
    case 652: return withRecord(view, 1, [&] { return tbDefWidthCmd(view); });
    case 653: return withRecord(view, 1, [&] { return tbDefHeightCmd(view); });
    case 665: tbSetTabSequence(view, 1); return 0;
    case 666: tbSetTabSequence(view, 0); return 0;
    case 671: return onJoin(view);
    case 673: case 674: case 675: case 676: tbFillCmd(view, id); return 0;
    case 677: return withRecord(view, 10, [&] { return tbCellsSetEntry(view, 1); });
    case 678: return withRecord(view, 10, [&] { return tbCellsSetEntry(view, 6); });
    case 679: tbCellsSetEditBit(view, 1); return 0;
    case 686: tbCellsSetEditBit(view, 0); return 0;
    case 694: tbDbInterfaceCmd(view); return 0;
    case 695: return 0;
    case 698: tbDataCommitCmd(view); return 0;
    case 702: tbRowFollowEdit(view, lp); return 0;
    case 720: EDITOR_FIRST(view, id, lp); tbSpellCells(view); return 0;
    case 728: spChooseLanguage(mwGetFrame()); return 0;
    case 758: tbIndexCells(view); return 0;
    case 961: EDITOR_FIRST(view, id, lp); return withRange(view, [&] { return tbCellsSetSize(view, lp); });
    case 962: EDITOR_FIRST(view, id, lp); return withRange(view, [&] { return tbCellsSetFace(view, lp); });
    case 2221: return 0;
    case 2240: return onInsert(view);
    default: return kPassOn;
    }
}
