// The switch commands: one rotation of the block and its target line.
#include "tables/tbswitch.h"
#include <cstdint>
#include "foundation/msg.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"

namespace {
enum { kIdsRowsDiffer = 969, kIdsColumnsDiffer = 970, kIdsTargetJoined = 971 };
enum Dir { kLeft, kRight, kUp, kDown };

// A range of cells with both corners included.
struct Block {
    int16_t c0, r0, c1, r1;
};

// Returns a copy and unlocks at once, so no pointer into the cell storage is held while the next
// cell is fetched or written.
TbCell take(int16_t c, int16_t r)
{
    TbCell x = *tbCellAt(c, r);
    tbUnlockCells();
    return x;
}

void put(int16_t c, int16_t r, const TbCell& x)
{
    *tbCellAt(c, r) = x;
    tbUnlockCells();
}

// A copy of the record with its position overwritten by the one asked for, so the result can serve
// as a range corner whatever position the stored record carries.
TbCell corner(int16_t c, int16_t r)
{
    TbCell x = take(c, r);
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// The target line beside the block, normalised over joined cells; false
// (after its warning) when it does not match the block.
bool targetFits(HWND view, Dir d, const Block& b, Block* t)
{
    const bool across = d == kLeft || d == kRight;
    // One step beyond the block on the side it moves to. atEdge must have answered false first, or
    // this would lie outside the table.
    const int16_t line = d == kLeft ? b.c0 - 1 : d == kRight ? b.c1 + 1 : d == kUp ? b.r0 - 1 : b.r1 + 1;
    TbCell first = across ? corner(line, b.r0) : corner(b.c0, line);
    TbCell second = across ? corner(line, b.r1) : corner(b.c1, line);
    tbNormRange(&first, &second, &t->c0, &t->r0, &t->c1, &t->r1);
    // Normalising can widen the target over a join. For a block in rows 1 to 2, a joined neighbour
    // reaching into row 3 gives rows 1 to 3, and the switch is refused because the join would be
    // torn apart.
    if (across ? (t->r0 != b.r0 || t->r1 != b.r1) : (t->c0 != b.c0 || t->c1 != b.c1)) {
        msgWarningId(view, across ? kIdsRowsDiffer : kIdsColumnsDiffer);
        return false;
    }
    // The target must also be a single line thick, since rotate moves exactly one column or row
    // across the block.
    if (across ? t->c1 != t->c0 : t->r1 != t->r0) {
        msgWarningId(view, kIdsTargetJoined);
        return false;
    }
    return true;
}

// Rotates each row (column) of block and target by one place.
void rotate(Dir d, const Block& b)
{
    if (d == kLeft || d == kRight)
        for (int16_t r = b.r0; r <= b.r1; ++r) {
            if (d == kLeft) {
                // With the block in columns 2 to 3, cells A, B, C in columns 1 to 3 become B, C,
                // A. The target cell is saved first, and walking upwards reads each cell before it
                // is overwritten.
                const TbCell saved = take(b.c0 - 1, r);
                for (int16_t c = b.c0; c <= b.c1; ++c) put(c - 1, r, take(c, r));
                put(b.c1, r, saved);
            } else {
                const TbCell saved = take(b.c1 + 1, r);
                // The mirror case walks downwards for the same reason: B, C, D with the block on B
                // and C becomes D, B, C.
                for (int16_t c = b.c1; c >= b.c0; --c) put(c + 1, r, take(c, r));
                put(b.c0, r, saved);
            }
        }
    else
        for (int16_t c = b.c0; c <= b.c1; ++c) {
            if (d == kUp) {
                const TbCell saved = take(c, b.r0 - 1);
                for (int16_t r = b.r0; r <= b.r1; ++r) put(c, r - 1, take(c, r));
                put(c, b.r1, saved);
            } else {
                const TbCell saved = take(c, b.r1 + 1);
                for (int16_t r = b.r1; r >= b.r0; --r) put(c, r + 1, take(c, r));
                put(c, b.r0, saved);
            }
        }
    // Runs once after the last line is done, because a line in mid-rotation holds one record twice
    // and lacks another.
    tbFixJoins();
}

bool atEdge(Dir d, const Block& b, const TbHead* h)
{
    switch (d) {
    case kLeft: return b.c0 <= 0;
    case kRight: return b.c1 >= h->columns - 1;
    case kUp: return b.r0 <= 0;
    default: return b.r1 >= h->rows - 1;
    }
}

bool switchCmd(HWND view, Dir d)
{
    TbCell a, e;
    const TbHead* h = tbEditHead();
    if (!h || !tbSelGet(&a, &e)) return false;
    // The open cell edit is closed before the range is read and the records move, as it belongs to
    // a cell about to change place.
    if (tbHasCurCell()) tbEndCellEdit(view);
    Block b, t;
    tbSelRange(&b.c0, &b.r0, &b.c1, &b.r1);
    // The order of the tests matters: targetFits reads the neighbouring line, which exists only
    // when the block is not at that edge.
    if (b.c0 < 0 || atEdge(d, b, h) || !targetFits(view, d, b, &t)) {
        tbSelToCurCell(view);
        return false;
    }
    rotate(d, b);
    const int16_t dc = d == kLeft ? -1 : d == kRight ? 1 : 0, dr = d == kUp ? -1 : d == kDown ? 1 : 0;
    // The area of block and target together.
    const TbCell from = corner(b.c0 < t.c0 ? b.c0 : t.c0, b.r0 < t.r0 ? b.r0 : t.r0);
    // For a block in columns 2 to 3 moving left over column 1, the area is columns 1 to 3. Redraw
    // and reflow need all of it, since the target line has changed place too.
    const TbCell to = corner(b.c1 > t.c1 ? b.c1 : t.c1, b.r1 > t.r1 ? b.r1 : t.r1);
    tbInvalidateRange(view, &from, &to, true);
    tbReflow(view, &from, &to);
    // Fetched after the rotation, so these are the moved records: columns 2 to 3 moved left are
    // selected as 1 to 2.
    const TbCell moved0 = corner(b.c0 + dc, b.r0 + dr), moved1 = corner(b.c1 + dc, b.r1 + dr);
    tbSelSet(&moved0, &moved1);
    tbSelToCurCell(view);
    const TbViewHooks& hk = tbGetViewHooks();
    if (hk.setModified) hk.setModified(view);
    // Recorded last, with the moved block selected. The step keeps no cells; undoing sends the
    // opposite switch, which acts on the selection.
    tbUndoRecord(view, d == kLeft ? kTbUdSwitchLeft : d == kRight ? kTbUdSwitchRight : d == kUp ? kTbUdSwitchUp
                                                                                       : kTbUdSwitchDown);
    return true;
}
}  // namespace

bool tbSwitchLeft(HWND view) { return switchCmd(view, kLeft); }
bool tbSwitchRight(HWND view) { return switchCmd(view, kRight); }
bool tbSwitchUp(HWND view) { return switchCmd(view, kUp); }
bool tbSwitchDown(HWND view) { return switchCmd(view, kDown); }
