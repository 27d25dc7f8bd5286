// Fill commands: one edge line of the range copied over the others.
#include "tables/tbfill.h"
#include <cstdint>
#include "foundation/msg.h"
#include "model/objtree.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbrange.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"

namespace {
// Copies one edge column or row of a range over the range's other lines, by pasting a single
// copied object once per target line. The four public fills share one routine and differ in a
// direction, which picks the axis, the source edge, the refusal message and the undo kind. The
// order matters: the range is checked first, the undo step is recorded next, and pasting starts
// after that, so a paste that fails can be taken back. The command entry maps its id to a fill,
// then restores the selection and repaints.
enum FillDir { kFillLeft, kFillRight, kFillUp, kFillDown };
// Both tables are indexed by FillDir, so their entries must keep the order of the enum.
const int kRefusal[] = {956, 957, 958, 959};
const int kUndoKind[] = {kTbUdFillLeft, kTbUdFillRight, kTbUdFillUp, kTbUdFillDown};

// The position asked for is written over the one in the fetched record, so the corner names the
// line being worked on whatever the record carried. Each position is held in one byte.
TbCell fillCorner(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

struct FillRange {
    int16_t c0, r0, c1, r1;
    bool across;   // columns are filled (left, right)
    // Line i's corners (a column c0 + i from r0 to r1, or a row r0 + i).
    TbCell first(int16_t i) const { return across ? fillCorner(c0 + i, r0) : fillCorner(c0, r0 + i); }
    TbCell last(int16_t i) const { return across ? fillCorner(c0 + i, r1) : fillCorner(c1, r0 + i); }
    int16_t lines() const { return across ? c1 - c0 + 1 : r1 - r0 + 1; }
};

// Every line of the range stays one line thick over joined cells.
bool linesStayThin(const FillRange& g)
{
    for (int16_t i = 0; i < g.lines(); ++i) {
        const TbCell f = g.first(i), l = g.last(i);
        int16_t c0, r0, c1, r1;
        tbNormRange(&f, &l, &c0, &r0, &c1, &r1);
        if (g.across ? c0 != c1 : r0 != r1) return false;
    }
    return true;
}

// Puts the range back from the step just recorded.
void rollBack(HWND view)
{
    if (tbUndoPending()) tbUndo(view);
}

bool fill(HWND view, FillDir d, const TbCell* a, const TbCell* b)
{
    FillRange g;
    tbNormRange(a, b, &g.c0, &g.r0, &g.c1, &g.r1);
    g.across = d == kFillLeft || d == kFillRight;
    // A negative c0 means there is no usable range. One line alone has nothing to be copied to, so
    // it ends here without a message or an undo step.
    if (g.c0 < 0 || g.lines() < 2) return false;
    if (!linesStayThin(g)) {
        msgWarningId(view, kRefusal[d]);
        return false;
    }
    // This must come before the first paste, because rollBack restores the range from this step.
    if (!tbUndoRecord(view, kUndoKind[d])) return false;
    const bool backwards = d == kFillLeft || d == kFillUp;
    const int16_t from = backwards ? g.lines() - 1 : 0;
    const TbCell sf = g.first(from), sl = g.last(from);
    GmHandle source = tbCopySelectedToObj(&sf, &sl);
    if (!source) {
        // Nothing has been pasted yet, so the recorded step is dropped instead of being played
        // back.
        tbUndoClear();
        return false;
    }
    bool ok = true;
    for (int16_t k = 1; k < g.lines() && ok; ++k) {
        const int16_t i = backwards ? from - k : from + k;
        TbCell f = g.first(i), l = g.last(i);
        ok = tbPasteInto(view, &f, &l, source, kTbPasteSourceSize);
    }
    // The copy belongs to this function and served every paste, so it is released before the
    // success and failure paths part.
    obFreeTree(source);
    if (!ok) {
        rollBack(view);
        return false;
    }
    return true;
}
}  // namespace

bool tbFillLeft(HWND view, const TbCell* a, const TbCell* b) { return fill(view, kFillLeft, a, b); }
bool tbFillRight(HWND view, const TbCell* a, const TbCell* b) { return fill(view, kFillRight, a, b); }
bool tbFillUp(HWND view, const TbCell* a, const TbCell* b) { return fill(view, kFillUp, a, b); }
bool tbFillDown(HWND view, const TbCell* a, const TbCell* b) { return fill(view, kFillDown, a, b); }

bool tbFillCmd(HWND view, int id)
{
    if (id < 673 || id > 676) return false;
    TbCell a, e;
    if (!tbSelGet(&a, &e)) return false;
    static bool (*const kFills[])(HWND, const TbCell*, const TbCell*) = {tbFillLeft, tbFillRight, tbFillUp,
                                                                          tbFillDown};
    // The table's order must match the ids: 673 is entry 0 (left) and 676 is entry 3 (down).
    if (!kFills[id - 673](view, &a, &e)) return false;
    tbSelSet(&a, &e);
    tbInvalidateSel(view, true);
    const TbViewHooks& hk = tbGetViewHooks();
    if (hk.setModified) hk.setModified(view);
    return true;
}
