// The page window's box range and its row moves.
#include "runtime/rwsrange.h"
#include <vector>
#include "fillin/fisrange.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibleave.h"
#include "fillin/ibrecalc.h"
#include "foundation/map.h"
#include "runtime/rmwview.h"
#include "workspace/wsview.h"

namespace {
// The cell selection that Clear and Undo read follows the range.
void mirrorCellSel(HWND view)
{
    // The first call passes no buffer and just fetches the count, which sizes the vector for the
    // second call. A failed call or a count of zero clears the selection.
    int16_t count = 0;
    if (!fisRangeBoxes(view, nullptr, 0, &count) || count <= 0) {
        fisClearCellSel(view);
        return;
    }
    std::vector<int16_t> idx(static_cast<size_t>(count));
    fisRangeBoxes(view, idx.data(), count, &count);
    // Two bytes for each 16-bit index, so three boxes make a block of 6 bytes.
    GmHandle block = gmFromBytes(idx.data(), static_cast<int32_t>(2 * idx.size()));
    PageRect r;
    fisRangeRect(view, &r);
    if (block) fisSetCellSel(view, count, block, &r);
    else fisClearCellSel(view);
}

// The frame's area repainted: painting draws the frame of the range that
// exists then, so a dropped range's frame goes with it.
void repaintFrame(HWND view, const PageRect& r)
{
    dcPushMapping();
    wsSelectMapping(view);
    PageRect area = r;
    rcGrowPixels(&area, 4, 4);
    wndInvalidatePage(view, &area, TRUE);
    dcPopMapping();
}

// Text editing has to end before the rows move; if ibEndTextEdit refuses, nothing has changed yet.
// The range's rectangle is read before and after the move because the frame has to be repainted in
// both places.
int moveRows(HWND view, bool up)
{
    PageRect before;
    if (!fisRangeRect(view, &before)) return 0;
    if (!ibEndTextEdit(view, 0)) return 0;
    const uint16_t moved = up ? fisMoveRangeUp(view) : fisMoveRangeDown(view);
    PageRect after = before;
    // A move that reports 0 still counts when the range's top has changed.
    if (!fisRangeRect(view, &after) || (!moved && after.top == before.top)) return 0;
    mirrorCellSel(view);
    ibRecalcAll(view);
    repaintFrame(view, before);
    repaintFrame(view, after);
    wsSetModified(view);
    return 1;
}
}  // namespace

bool rwsSelectRange(HWND view, const PageRect* band)
{
    rwsDropRange(view);
    if (!band || !fisSelectBoxes(view, band)) return false;
    // The current box may refuse to be left. The new range is then cleared again, and the earlier
    // one is already gone, so the window ends up with no range.
    if (fisCurBox(view) >= 0 && !ibLeaveCurrent(view)) {
        fisClearBoxRange(view);
        return false;
    }
    mirrorCellSel(view);
    fisUpdateEditButtons(view);
    PageRect r;
    if (fisRangeRect(view, &r)) repaintFrame(view, r);
    return true;
}

void rwsDropRange(HWND view)
{
    // The rectangle is read first, because the range can no longer supply it for the repaint once
    // it is cleared.
    PageRect r;
    if (!fisRangeRect(view, &r)) return;
    fisClearBoxRange(view);
    fisClearCellSel(view);
    repaintFrame(view, r);
}

bool rwsRangePopup(HWND view, POINT client, PagePoint at)
{
    PageRect r;
    if (!fisRangeRect(view, &r)) return false;
    if (at.x < r.left || at.x > r.right || at.y < r.top || at.y > r.bottom) return true;
    const uint16_t moves = fisRangeMoves(view);
    rwsCellPopup(view, client, (moves & kRangeMovesUp) != 0, (moves & kRangeMovesDown) != 0, fisRangeHasValue(view));
    return true;
}

int rwsMoveRowsUp(HWND view, LPARAM) { return moveRows(view, true); }

int rwsMoveRowsDown(HWND view, LPARAM) { return moveRows(view, false); }
