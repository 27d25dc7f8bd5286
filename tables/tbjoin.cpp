// Ranges, joins and their repair on the edit table.
#include "tables/tbjoin.h"
#include <algorithm>
#include <cstring>
#include "formlogic/expr.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/tag.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"

namespace {
// Keeps joined cells consistent and works on ranges that respect them. A join is an anchor with
// its spans plus covered cells, which hold no text and store the anchor's place instead of their
// own. Range operations first widen their corners with tbNormRange, then visit the cells. Changes
// to spans or to the cell array are followed by tbFixJoins, which rebuilds the covered cells from
// the anchors, and tbReflow then lays out texts whose width changed. Records read here are copies,
// so changing one leaves the table alone.
TbCell rawCellRec(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    return x;
}

}  // namespace

// Copies the cell's extra block, relocates the equation from the place stored in the record to (c,
// r), and puts the block back with the new text. If any step fails, nothing is stored and the
// table keeps the old equation.
void tbRelocCellEquation(int16_t c, int16_t r, const TbCell* cellP)
{
    if (!cellP) return;
    const TbCell& cell = *cellP;
    GmHandle extra = tbExtraDup(c, r);
    if (!extra) return;
    char eq[1024];
    {
        GmLock<unsigned char> x(extra);
        tbExtraGetEquation(eq, sizeof eq, x.get());
    }
    const TbHead* h = tbEditHead();
    GmHandle moved = nullptr;
    if (eq[0] && exprRelocRefs(eq, cell.column, cell.row, h->columns - 1, h->rows - 1) &&
        exprRelocWrite(&moved, c, r) && moved) {
        GmLock<char> m(moved);
        // The length includes the terminating NUL.
        const int16_t n = static_cast<int16_t>(strlen(m.get()) + 1);
        int16_t count, bytes;
        {
            // Count and bytes are copied out because tagReplace takes their addresses and the
            // block's handle, which is unlocked again by then. The new values are written into the
            // resulting block below.
            GmLock<TbCellExtra> x(extra);
            count = x->count;
            bytes = x->bytes;
        }
        GmHandle set = tagReplace(extra, sizeof(TbCellExtra), &count, &bytes, m.get(), n, kTbExtraEquation);
        if (set) {
            // From here extra names the block that tagReplace returned, so the single gmFree at
            // the end releases the right one.
            extra = set;
            GmLock<TbCellExtra> x(extra);
            x->count = count;
            x->bytes = bytes;
            x->mask |= kTbExtraEquation;
            tbPutExtra(c, r, reinterpret_cast<unsigned char*>(x.get()));
        }
    }
    exprRelocFree();
    gmFree(moved);
    gmFree(extra);
}

namespace {
void redraw(HWND view)
{
    if (view && tbGetEditTable()) obInvalidate(view, tbGetEditTable());
}
}  // namespace

namespace {
// Sums f over the cells of the normalised range.
template <class F>
int32_t rangeSum(const TbCell* first, const TbCell* second, F f)
{
    int16_t c0, r0, c1, r1;
    tbNormRange(first, second, &c0, &r0, &c1, &r1);
    int32_t sum = 0;
    // An invalid range has c0 = -1, which stops the loop at once and gives a sum of 0.
    for (int16_t r = r0; c0 >= 0 && r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) sum += f(c, r);
    tbUnlockCells();
    return sum;
}
}  // namespace

int32_t tbRangeCellBytes(const TbCell* first, const TbCell* second)
{
    // Three columns by two rows give 6 * kTbCellSize; covered cells count too, as they have
    // records of their own.
    return rangeSum(first, second, [](int16_t, int16_t) { return static_cast<int32_t>(kTbCellSize); });
}

int32_t tbRangeExtraBytes(const TbCell* first, const TbCell* second)
{
    return rangeSum(first, second, tbExtraLength);
}

int32_t tbRangeTextBytes(const TbCell* first, const TbCell* second)
{
    return rangeSum(first, second, tbTextLength);
}

// Either span alone makes a join; both are 0 in plain and in covered cells.
bool tbIsJoined(const TbCell* cell) { return cell && (cell->colSpan || cell->rowSpan); }
bool tbIsJoinedAt(int16_t column, int16_t row)
{
    TbCell c = rawCellRec(column, row);
    return tbIsValidCell(column, row) && tbIsJoined(&c);
}
bool tbIsCovered(int16_t column, int16_t row)
{
    return tbIsValidCell(column, row) && rawCellRec(column, row).textOffset == kTbCovered;
}

// Looks up the place stored in the record. The raw record of a covered cell therefore leads to its
// anchor, while a record carrying the covered cell's own place finds spans of 0 and gives false.
bool tbAnchorOf(const TbCell* cell, TbCell* anchor)
{
    if (!cell || !tbIsValidCell(cell->column, cell->row)) return false;
    TbCell a = rawCellRec(cell->column, cell->row);
    if (!tbIsJoined(&a)) return false;
    if (anchor) *anchor = a;
    return true;
}

bool tbJoinEnd(const TbCell* anchor, TbCell* farCorner)
{
    if (!anchor || !tbIsJoined(anchor)) return false;
    // A span of 0 counts as 1: an anchor at (2, 1) with colSpan 3 and rowSpan 0 ends at (4, 1).
    const int16_t c = static_cast<int16_t>(anchor->column + (anchor->colSpan ? anchor->colSpan : 1) - 1);
    const int16_t r = static_cast<int16_t>(anchor->row + (anchor->rowSpan ? anchor->rowSpan : 1) - 1);
    if (!tbIsValidCell(c, r)) return false;
    if (farCorner) {
        *farCorner = rawCellRec(c, r);
        farCorner->column = static_cast<uint8_t>(c);
        farCorner->row = static_cast<uint8_t>(r);
    }
    return true;
}

void tbLastCell(TbCell* out)
{
    const TbHead* h = tbEditHead();
    if (!out) return;
    if (!h) {
        tbDefaultCell(out);
        return;
    }
    *out = rawCellRec(h->columns - 1, h->rows - 1);
    out->column = static_cast<uint8_t>(h->columns - 1);
    out->row = static_cast<uint8_t>(h->rows - 1);
}

void tbNormCells(TbCell* first, TbCell* second)
{
    if (!first || !second) return;
    int16_t c0, r0, c1, r1;
    tbNormRange(first, second, &c0, &r0, &c1, &r1);
    if (c0 < 0) {
        tbDefaultCell(first);
        tbDefaultCell(second);
        return;
    }
    *first = rawCellRec(c0, r0);
    *second = rawCellRec(c1, r1);
    // The records at the corners may be covered cells that store their anchor's place, so the
    // corners' own places are written in.
    first->column = static_cast<uint8_t>(c0);
    first->row = static_cast<uint8_t>(r0);
    second->column = static_cast<uint8_t>(c1);
    second->row = static_cast<uint8_t>(r1);
}

// The axes are swapped independently: (5, 1) and (2, 4) become (2, 1) and (5, 4).
void tbNormCorners(int16_t* c0, int16_t* r0, int16_t* c1, int16_t* r1)
{
    if (*c0 > *c1) std::swap(*c0, *c1);
    if (*r0 > *r1) std::swap(*r0, *r1);
}

// Orders the corners, then grows the rectangle until no join crosses its border. It only ever
// grows and stays inside the table, so the loop ends.
void tbNormRange(const TbCell* first, const TbCell* second, int16_t* fc, int16_t* fr, int16_t* lc, int16_t* lr)
{
    *fc = *fr = *lc = *lr = -1;
    const TbHead* h = tbEditHead();
    if (!h) return;
    TbCell a, b;
    if (first) a = *first; else { a = rawCellRec(0, 0); a.column = a.row = 0; }
    // A stored byte of 128 or more, such as 255, reads as negative and means no cell; a table's
    // indexes end at 127.
    if (!tbIsValidCell(static_cast<int8_t>(a.column) < 0 ? -1 : a.column, static_cast<int8_t>(a.row) < 0 ? -1 : a.row))
        return;
    if (second) b = *second; else tbLastCell(&b);
    // A second corner that is no cell collapses the range to the first.
    if (!tbIsValidCell(b.column, b.row)) b = a;
    int16_t c0 = a.column, r0 = a.row, c1 = b.column, r1 = b.row;
    tbNormCorners(&c0, &r0, &c1, &r1);
    bool moved = true;
    while (moved) {
        moved = false;
        for (int16_t r = r0; r <= r1 && !moved; ++r)
            for (int16_t c = c0; c <= c1 && !moved; ++c) {
                // Inner cells are skipped, because a join that sticks out of the rectangle must
                // also occupy a cell on its border.
                if (r != r0 && r != r1 && c != c0 && c != c1) continue;
                TbCell x = rawCellRec(c, r);
                int16_t ac = c, ar = r;
                // A covered cell leads to its anchor, which may lie left of or above the range;
                // the anchor's spans then give the far edge.
                if (x.textOffset == kTbCovered && tbIsValidCell(x.column, x.row)) {
                    ac = x.column;
                    ar = x.row;
                    if (ac < c0) { c0 = ac; moved = true; }
                    if (ar < r0) { r0 = ar; moved = true; }
                    x = rawCellRec(ac, ar);
                }
                if (!tbIsJoined(&x)) continue;
                const int16_t ec = static_cast<int16_t>(std::min<int>(ac + (x.colSpan ? x.colSpan : 1) - 1, h->columns - 1));
                const int16_t er = static_cast<int16_t>(std::min<int>(ar + (x.rowSpan ? x.rowSpan : 1) - 1, h->rows - 1));
                // For example, the range (1, 1) to (2, 1) with an anchor at (2, 1) and rowSpan 3
                // grows to row 3. The new border is then scanned from the start, as it may cut
                // another join.
                if (ec > c1) { c1 = ec; moved = true; }
                if (er > r1) { r1 = er; moved = true; }
            }
    }
    *fc = c0;
    *fr = r0;
    *lc = c1;
    *lr = r1;
}

bool tbIsOneJoin(const TbCell* first, const TbCell* second)
{
    if (!first || !second || !tbIsValidRec(first)) return false;
    // The spans come from the table, not from the caller's record. An anchor at (1, 1) spanning 2
    // columns and 3 rows matches only a second corner of (2, 3).
    TbCell a = rawCellRec(first->column, first->row);
    if (!tbIsJoined(&a)) return false;
    return second->column == first->column + (a.colSpan ? a.colSpan : 1) - 1 &&
           second->row == first->row + (a.rowSpan ? a.rowSpan : 1) - 1;
}

// Works in two passes. The first gives each cell its actual place and frees the covered ones; the
// second covers cells again from the anchors' spans. This lets columns or rows be moved as plain
// records first and repaired afterwards.
void tbFixJoins()
{
    const TbHead* h = tbEditHead();
    if (!h) return;
    for (int16_t r = 0; r < h->rows; ++r)
        for (int16_t c = 0; c < h->columns; ++c) {
            TbCell x = rawCellRec(c, r);
            // This must come before the place is overwritten, since the record's old column and
            // row are what the equation is relocated from.
            if (x.extraOffset >= 0 && (x.column != c || x.row != r)) tbRelocCellEquation(c, r, &x);
            TbCell* p = tbCellAt(c, r);
            p->column = static_cast<uint8_t>(c);
            p->row = static_cast<uint8_t>(r);
            if (p->textOffset == kTbCovered) p->textOffset = kTbNoText;
            tbUnlockCells();
        }
    for (int16_t r = 0; r < h->rows; ++r)
        for (int16_t c = 0; c < h->columns; ++c) {
            TbCell a = rawCellRec(c, r);
            if (!tbIsJoined(&a)) continue;
            // The ends are exclusive and clamped, so a span reaching past the table covers only
            // cells that exist.
            const int16_t ec = static_cast<int16_t>(std::min<int>(c + (a.colSpan ? a.colSpan : 1), h->columns));
            const int16_t er = static_cast<int16_t>(std::min<int>(r + (a.rowSpan ? a.rowSpan : 1), h->rows));
            for (int16_t rr = r; rr < er; ++rr)
                for (int16_t cc = c; cc < ec; ++cc) {
                    if (rr == r && cc == c) continue;
                    // Text and extra block are removed before the cell is marked covered, so the
                    // mark is the last value written to textOffset. Whatever the cell held is
                    // lost.
                    tbPutText(cc, rr, "");
                    tbPutExtra(cc, rr, nullptr);
                    TbCell* p = tbCellAt(cc, rr);
                    p->column = static_cast<uint8_t>(c);
                    p->row = static_cast<uint8_t>(r);
                    p->border = a.border;
                    p->align = a.align;
                    p->font = a.font;
                    // Clearing the spans dissolves an anchor inside this join, so when the outer
                    // loop reaches that cell it is passed over. Of two overlapping joins, the one
                    // met first in row order stays.
                    p->colSpan = p->rowSpan = 0;
                    p->textOffset = kTbCovered;
                    tbUnlockCells();
                }
        }
}

// Joining sets the spans on the range's first cell and leaves the covering to tbFixJoins. Only
// that cell's text and extra block survive.
bool tbJoin(HWND view)
{
    TbCell a, e;
    if (tbHasCurCell() || !tbSelGet(&a, &e)) return false;
    if (tbIsOneJoin(&a, &e)) {
        msgMessageId(view, 974, MB_ICONINFORMATION);
        return false;
    }
    int16_t c0, r0, c1, r1;
    tbNormRange(&a, &e, &c0, &r0, &c1, &r1);
    if (c0 < 0) return false;
    TbCell* p = tbCellAt(c0, r0);
    // Columns 1 to 3 give a colSpan of 3.
    p->colSpan = static_cast<uint8_t>(c1 - c0 + 1);
    p->rowSpan = static_cast<uint8_t>(r1 - r0 + 1);
    TbCell anchor = *p;
    tbUnlockCells();
    tbFixJoins();
    // One anchor is enough as both corners, because tbNormRange widens it to the whole join.
    tbReflow(view, &anchor, &anchor);
    redraw(view);
    tbSelSet(&anchor, &anchor);
    return true;
}

// Needs the selection to be exactly one join, so a is the anchor and e the far cell. The freed
// cells come back empty, with the format they took from the anchor.
bool tbUnjoin(HWND view)
{
    TbCell a, e;
    if (tbHasCurCell() || !tbSelGet(&a, &e) || !tbIsOneJoin(&a, &e)) return false;
    redraw(view);
    const uint16_t opts = tbEditHead()->defEditOpts;
    for (int16_t r = a.row; r <= e.row; ++r)
        for (int16_t c = a.column; c <= e.column; ++c) {
            TbCell* p = tbCellAt(c, r);
            if (p->extraOffset < 0) p->editOpts = static_cast<int16_t>(opts);
            // With the spans gone, the first pass of tbFixJoins frees the covered cells and the
            // second finds no join here to cover them again.
            if (r == a.row && c == a.column) p->colSpan = p->rowSpan = 0;
            tbUnlockCells();
        }
    tbFixJoins();
    // Read again, since the copy in a still carries the old spans.
    TbCell anchor = rawCellRec(a.column, a.row);
    tbReflow(view, &anchor, &anchor);
    tbMoveCellEdit(view);
    TbCell end = rawCellRec(e.column, e.row);
    tbSelSet(&anchor, &end);
    redraw(view);
    return true;
}

// Only texts and extra blocks go; formats, sizes and joins stay.
bool tbClearRange(HWND view)
{
    TbCell a, e;
    if (!tbSelGet(&a, &e)) return false;
    int16_t c0, r0, c1, r1;
    tbNormRange(&a, &e, &c0, &r0, &c1, &r1);
    if (c0 < 0) return false;
    for (int16_t r = r0; r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) {
            tbPutText(c, r, "");
            tbPutExtra(c, r, nullptr);
        }
    redraw(view);
    return true;
}

// Each text is duplicated, laid out to its cell's width and stored again. A failure is remembered,
// but the remaining cells are still done.
bool tbReflow(HWND, const TbCell* first, const TbCell* second)
{
    int16_t c0, r0, c1, r1;
    tbNormRange(first, second, &c0, &r0, &c1, &r1);
    if (c0 < 0) return true;
    // A valid range implies an edit table, so the head is not null here.
    const bool vertical = tbIsVerticalLocked(tbEditHead());
    HDC dc = txGetMeasureDC(nullptr, txUseRefDC());
    tbSetPixelSizes();
    if (!dc) return false;
    bool done = true;
    for (int16_t r = r0; r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) {
            GmHandle text = tbTextDup(c, r);
            if (!text) {
                // No duplicate is normal for an empty cell; with a stored length above 0 it means
                // the copy failed.
                if (tbTextLength(c, r) > 0) done = false;
                continue;
            }
            PageRect rc;
            tbEditCellRect(c, r, &rc);
            // In a vertical table the lines run along the cell's height, so that becomes the
            // layout width.
            int32_t width = vertical ? rc.bottom - rc.top : rc.right - rc.left;
            if (width < 160) width = 160;
            TbCell cell = rawCellRec(c, r);
            GmHandle laid;
            {
                GmLock<char> t(text);
                laid = txLayoutLines(dc, width, t.get(), &cell.font, 4, 0, 0);
            }
            if (laid) {
                GmLock<char> l(laid);
                tbPutText(c, r, l.get());
                // A pool that could not grow keeps the old text.
                const int32_t n = txstrlen(l.get());
                // The stored length counts the NUL, except that an empty text has length 0: 12
                // characters must give 13.
                if (tbTextLength(c, r) != (n ? n + 1 : 0)) done = false;
            } else {
                done = false;
            }
            gmFree(laid);
            gmFree(text);
        }
    txReleaseMeasureDC(nullptr, dc, txUseRefDC());
    return done;
}
