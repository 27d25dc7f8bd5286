// Scaling a table object to a new rectangle: every column width and row
// height, and the defaults, grow or shrink by the same factor, then the
// lengths are fitted so that they add up exactly to the new width and
// height.
#include <algorithm>
#include "formlogic/fldrec.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbobj.h"
#include "tables/tbsize.h"
#include "tables/tbsizesnap.h"

bool tbFitLengths(int32_t a, int32_t b, int32_t* lengths, int32_t n)
{
    if (!lengths || n <= 0) return true;
    bool fits = true;
    int32_t at = a;
    for (int32_t i = 0; i < n; ++i) {
        if (!fits) {
            lengths[i] = 0;
            continue;
        }
        if (at + lengths[i] > b) {
            lengths[i] = b - at;
            fits = false;
        }
        at += lengths[i];
    }
    if (fits && at < b) lengths[n - 1] += b - at;
    return fits;
}

namespace {
// Scales one axis; an old length of 0 gives no factor and the axis keeps its
// sizes. Every size stays at least 1, even when that makes the table larger
// than asked (its rectangle follows the sizes).
void scaleAxis(int32_t* lengths, int32_t n, int32_t* def, int32_t oldLen, int32_t from, int32_t to)
{
    const int32_t newLen = to - from;
    if (oldLen <= 0 || newLen == oldLen || !lengths) return;
    const double factor = static_cast<double>(newLen) / oldLen;
    *def = std::max(1, geoRound(*def * factor));
    for (int32_t i = 0; i < n; ++i) lengths[i] = geoRound(lengths[i] * factor);
    tbFitLengths(from, to, lengths, n);
    for (int32_t i = 0; i < n; ++i) lengths[i] = std::max(1, lengths[i]);
}

// Scales the open edit table; false when its texts could not all be laid
// out again (the caller then keeps the object as it was).
bool scaleEdit(const PageRect* to)
{
    TbHead* h = tbEditHead();
    PageRect old;
    tbEditRect(&old);
    scaleAxis(tbEditWidths(), h->columns, &h->defColWidth, old.right - old.left, to->left, to->right);
    scaleAxis(tbEditHeights(), h->rows, &h->defRowHeight, old.bottom - old.top, to->top, to->bottom);
    h->frameCorner = static_cast<int32_t>(
        fldScaleFrameCorner(static_cast<uint32_t>(h->frameCorner), h->frameStyle & 0xFF, &old, to));
    tbSetEditRect(to);
    tbCalcExtent();
    return tbReflow(nullptr, nullptr, nullptr);
}
}  // namespace

void tbScale(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return;
    const PageRect to = {std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                         std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    if (tbGetEditTable() == h) {
        // The table being edited changes in its working copies; the object
        // takes them when the edit ends. The edit mode moves its open cell
        // text itself (it knows its view).
        const TbSizeSnapshot before;
        if (before.ok() && !scaleEdit(&to)) before.restore();
        return;
    }
    // Another table's edit stays open: this one is left as it is.
    if (tbGetEditTable() || !tbOpenEdit(h)) return;
    if (!scaleEdit(&to)) {
        tbCloseEdit();
        return;
    }
    // A commit that cannot grow the record leaves the object as it was.
    tbFinishEdit(nullptr);
}
