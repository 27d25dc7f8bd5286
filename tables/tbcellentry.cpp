// Entry cells of the edit table: making them, their data type, number
// format, focus flag and the all-properties dialog.
#include "tables/tbcellentry.h"
#include <cstring>
#include <vector>
#include "formlogic/fldattr.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/stydlg.h"
#include "foundation/msg.h"
#include "richtext/txformat.h"
#include "tables/tbcellfmt.h"
#include "tables/tbcellrange.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbentrydlg.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbshared.h"

namespace {
// Turns ranges of table cells into entry cells or back and edits their properties. An entry cell
// is one with an extra block, which holds type, format, focus and equation, while the edit word
// sits in the cell record itself. The functions taking two corners change the data; the window
// commands fetch the selection, ask the user where needed, apply the change, then repaint and mark
// the form modified. Cells without an extra block are passed over by the type, format and focus
// changes.
const int kMsgClearTexts = 973;
const uint16_t kMultilineFlag = 0x1;

bool hasEquation(const TbCellExtra& x) { return (x.mask & kTbExtraEquation) != 0; }

bool rangeHasText(const TbCellRange& range)
{
    bool any = false;
    // Once a text is found the short circuit skips further length queries, though the walk still
    // visits the remaining cells.
    range.each([&](int16_t c, int16_t r) { any = any || tbTextLength(c, r) > 0; });
    tbUnlockCells();
    return any;
}

void setEditWord(int16_t c, int16_t r, uint16_t word)
{
    // A missing cell is ignored. The cells are unlocked on either path, so a pointer from tbCellAt
    // must not be kept across this call.
    if (TbCell* x = tbCellAt(c, r)) x->editOpts = static_cast<int16_t>(word);
    tbUnlockCells();
}

void makeEntryOff(const TbCellRange& range)
{
    // The head is used unchecked here; tbCellsMakeEntry has already made sure that it exists.
    const uint16_t word = tbEditHead()->defEditOpts;
    range.each([&](int16_t c, int16_t r) {
        tbPutExtra(c, r, nullptr);
        setEditWord(c, r, word);
    });
}

void makeEntryOn(const TbCellRange& range)
{
    range.each([&](int16_t c, int16_t r) {
        if (tbIsCovered(c, r)) return;
        tbPutText(c, r, "");
        // A cell that already has an extra block loses only its text; its type, focus and edit
        // word stay as they were.
        if (tbExtraLength(c, r) != 0) return;
        TbCellExtra x = {};
        x.dataType = kTbNewEntryType;
        x.focus = kTbFocusTakes;
        // The zeroed head is a complete block by itself: its mask is 0, so it carries no equation.
        tbPutExtra(c, r, reinterpret_cast<const unsigned char*>(&x));
        // Only the multiline bit is cleared, so a word of 0x5 becomes 0x4 and the other options
        // survive.
        setEditWord(c, r, static_cast<uint16_t>(tbCellCopy(c, r).editOpts & ~kMultilineFlag));
    });
    tbUnlockCells();
}

// The selection's corners; false without a selection.
bool selCorners(TbCell* a, TbCell* e) { return tbSelGet(a, e) && !tbSelCellRange().empty(); }

void afterRangeChange(HWND view)
{
    tbSelToCurCell(view);
    tbInvalidateSel(view, true);
    setModified(view);
}
}  // namespace

int tbCellsMakeEntry(HWND view, const TbCell* first, const TbCell* second, int mode)
{
    const TbCellRange range = tbCornerRange(first, second);
    if (range.empty() || !tbEditHead() || (mode != kTbEntryOn && mode != kTbEntryOff)) return 0;
    if (mode == kTbEntryOff) {
        makeEntryOff(range);
        return 1;
    }
    // The open text counts as the cell's text.
    tbFlushCellEdit(view);
    // The open edit is flushed before this question and ended only after OK. A Cancel therefore
    // leaves the cell open, with its text already stored.
    if (rangeHasText(range) && msgMessageId(view, kMsgClearTexts, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    tbEndCellEdit(view);
    makeEntryOn(range);
    return 1;
}

bool tbCellsSetEntry(HWND view, int mode)
{
    TbCell a, e;
    if (!selCorners(&a, &e)) return false;
    // Checked before any change, because switching off would otherwise strip the extra block from
    // under an open cell text.
    if (mode == kTbEntryOff && tbHasCurCell()) return false;
    if (!tbCellsMakeEntry(view, &a, &e, mode)) return false;
    afterRangeChange(view);
    return true;
}

bool tbCellsNumberDlg(HWND view)
{
    const TbCellRange range = tbSelCellRange();
    if (range.empty()) return false;
    TbCellExtra anchor = {};
    // The first cell only supplies the dialog's starting value; an ordinary cell starts it at 0.
    int32_t format = tbCellExtraHead(range.c0, range.r0, &anchor) ? anchor.displayFormat : 0;
    if (!fmtNumberDlg(view, &format)) return false;
    range.each([&](int16_t c, int16_t r) {
        TbCellExtra x;
        if (!tbCellExtraHead(c, r, &x)) return;
        // Only the format is replaced in the head just read, so each cell keeps its own type and
        // focus.
        x.displayFormat = format;
        tbPutExtraHead(c, r, x);
    });
    tbInvalidateSel(view, true);
    setModified(view);
    return true;
}

bool tbCellsSetDataType(const TbCell* first, const TbCell* second, int16_t type)
{
    const TbCellRange range = tbCornerRange(first, second);
    bool changed = false;
    range.each([&](int16_t c, int16_t r) {
        TbCellExtra x;
        if (!tbCellExtraHead(c, r, &x)) return;
        const TbCellExtra before = x;
        // An equation fixes the type at kTbComputedType whatever was asked for, and the cell's
        // display format is kept.
        if (hasEquation(x)) {
            x.dataType = kTbComputedType;
        } else {
            // The default format comes in only on a real change of type; setting the same type
            // again keeps a format chosen earlier.
            if (x.dataType != type) x.displayFormat = fldDefaultFormat(type);
            x.dataType = type;
        }
        // Comparing with the copy avoids rewriting a head that stayed the same and keeps the
        // result false when nothing changed.
        if (memcmp(&x, &before, sizeof x) != 0) {
            tbPutExtraHead(c, r, x);
            changed = true;
        }
        // Tests the type the cell ended up with, not the requested one. It also runs when the type
        // was unchanged, so an edit word that does not fit the type is still adjusted.
        if (fldIsNumericType(x.dataType)) {
            const uint16_t word = static_cast<uint16_t>(tbCellCopy(c, r).editOpts);
            const uint16_t now = static_cast<uint16_t>(fldFlagsForType(word, x.dataType));
            if (now != word) {
                setEditWord(c, r, now);
                changed = true;
            }
        }
    });
    return changed;
}

bool tbCellsDataTypeDlg(HWND view)
{
    TbCell a, e;
    if (!selCorners(&a, &e)) return false;
    const TbCellRange range = tbSelCellRange();
    TbCellExtra anchor = {};
    int16_t type = tbCellExtraHead(range.c0, range.r0, &anchor) ? anchor.dataType : 0;
    int32_t flags = static_cast<uint16_t>(tbCellCopy(range.c0, range.r0).editOpts);
    if (!fldDataTypeDlg(view, "Cell DataType", &type, &flags)) return false;
    tbCellsSetDataType(&a, &e, type);
    tbInvalidateSel(view, true);
    setModified(view);
    return true;
}

int16_t tbCellsFocusState(const TbCell* first, const TbCell* second)
{
    const TbCellRange range = tbCornerRange(first, second);
    int16_t state = 0;
    range.each([&](int16_t c, int16_t r) {
        TbCellExtra x;
        // The test for 0 makes the first match win. Flags other than 1 and 2 do not count, so a
        // later cell may still decide.
        if (state == 0 && tbCellExtraHead(c, r, &x) && (x.focus == kTbFocusTakes || x.focus == kTbFocusSkips))
            state = x.focus;
    });
    return state ? state : kTbFocusTakes;
}

bool tbCellsSetFocus(const TbCell* first, const TbCell* second, int16_t flag)
{
    const TbCellRange range = tbCornerRange(first, second);
    bool changed = false;
    range.each([&](int16_t c, int16_t r) {
        TbCellExtra x;
        if (!tbCellExtraHead(c, r, &x)) return;
        // A cell with an equation skips the focus even when the caller asks for the opposite.
        const int16_t now = hasEquation(x) ? kTbFocusSkips : flag;
        if (x.focus == now) return;
        x.focus = now;
        // The write stands left of the or on purpose: the other way round, the first success would
        // short-circuit the writes to all later cells.
        changed = tbPutExtraHead(c, r, x) || changed;
    });
    return changed;
}

bool tbCellsToggleFocus(HWND view)
{
    TbCell a, e;
    if (!selCorners(&a, &e)) return false;
    // One state decides for the whole range: if the first valid flag is 2 and the next is 1, both
    // cells become 1 unless they hold an equation.
    const int16_t flag = tbCellsFocusState(&a, &e) == kTbFocusSkips ? kTbFocusTakes : kTbFocusSkips;
    tbCellsSetFocus(&a, &e, flag);
    afterRangeChange(view);
    return true;
}

GmHandle tbCellExtraOrDefault(int16_t column, int16_t row)
{
    GmHandle x = tbExtraDup(column, row);
    tbUnlockCells();
    if (x) return x;
    GmHandle head = tbDupHeader();
    x = tbDefaultExtra(head);
    gmFree(head);
    if (!x) return nullptr;
    // The head of the extension area stands for an empty block: what it
    // says of its own entries does not belong to the cell.
    GmLock<TbCellExtra> p(x);
    p->mask = 0;
    p->count = 0;
    p->bytes = 0;
    return x;
}

void tbCellExtraChanged(HWND view, int16_t column, int16_t row)
{
    // Only a cell that is both open and now an entry cell needs its text closed; the selection
    // then becomes the current cell again.
    if (tbIsCurCell(column, row) && tbCellIsEntry(column, row)) tbSelToCurCell(view);
    tbInvalidateCell(view, column, row, true);
    setModified(view);
}

bool tbCellPropsDlg(HWND view)
{
    const TbCellRange range = tbSelCellRange();
    const TbHead* head = tbEditHead();
    if (range.empty() || !head) return false;
    const int16_t c = range.c0, r = range.r0;
    const int kind = head->cellDlgKind;
    // The dialog works from this separate block, so the cell itself is untouched until OK, and
    // each exit from here on has to free it.
    GmHandle extra = tbCellExtraOrDefault(c, r);
    if (!extra) return false;
    TbEntryDesc desc;
    char equation[kTbEquationChars] = "";
    {
        TxFormat format;
        tbCellGetFormat(c, r, &format);
        // This lock ends with the inner block, before the dialog runs and before the handle is
        // freed or rebuilt.
        GmLock<unsigned char> x(extra);
        tbEntryDescFromExtra(&desc, x.get(), tbCellCopy(c, r).align, &format);
        tbExtraGetEquation(equation, sizeof equation, x.get());
    }
    if (!tbEntryCellDlg(view, &desc, equation, kind)) {
        gmFree(extra);
        return false;
    }
    // Without memory the block comes back as it was.
    extra = tbExtraBuild(extra, &desc, equation);
    if (TbCell* x = tbCellAt(c, r)) {
        x->align = static_cast<int16_t>(desc.align);
        x->editOpts = static_cast<int16_t>(desc.editOpts);
        x->font = desc.font;
    }
    tbUnlockCells();
    {
        // The handle may have been replaced by tbExtraBuild, so the bytes are locked afresh and no
        // earlier pointer is reused.
        GmLock<unsigned char> x(extra);
        tbPutExtra(c, r, x.get());
    }
    tbUnlockCells();
    gmFree(extra);
    tbCellExtraChanged(view, c, r);
    return true;
}
