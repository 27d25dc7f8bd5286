// The cell selection: corners, shape, name, cell queries, state display.
#include "tables/tbsel.h"
#include <cstdio>
#include <cstring>
#include "richtext/txformat.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"

namespace {
// Keeps one selection of the edit table as two corner records and a flag, and answers questions
// about it. Setting it widens the corners over joined cells. Reading it fetches both records from
// the table again, so the stored corners serve for their positions and not for their contents.
// Shape, range, rectangle, name and state display all start from that reading. The cell and range
// queries further down work on the cells they are given and leave the selection alone.
TbCell g_anchor, g_end;
bool g_set = false;

TbCell cellAt(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

int16_t editColumns() { return tbEditHead() ? tbEditHead()->columns : 0; }
int16_t rowsOf() { return tbEditHead() ? tbEditHead()->rows : 0; }

// Normalises the two corners in place; answers the shape flags.
uint16_t normalise(TbCell* a, TbCell* e)
{
    // An invalid first corner answers 0, which tbSelSet takes as no selection; an invalid end
    // collapses to the first corner.
    if (!tbIsValidRec(a)) return 0;
    if (!tbIsValidRec(e)) *e = *a;
    uint16_t flags = 0;
    // Tested on the corners as given, before they are overwritten with the normalised ones. A
    // joined cell counts as one here and can still get kTbSelMany below when its range spans
    // several columns or rows.
    if (tbSelIsOneCell(a, e)) {
        flags = kTbSelOne;
        if (editColumns() == 1) flags |= kTbSelAllCols;
        if (rowsOf() == 1) flags |= kTbSelAllRows;
    }
    int16_t c0, r0, c1, r1;
    tbNormRange(a, e, &c0, &r0, &c1, &r1);
    if (c0 < 0) return 0;
    *a = cellAt(c0, r0);
    *e = cellAt(c1, r1);
    // With unjoined cells, A1 to C1 in a table of 3 columns and 4 rows gives n = 3 and m = 1, so
    // the flags are kTbSelAllCols + kTbSelMany = 12.
    const int n = c1 - c0 + 1, m = r1 - r0 + 1;
    if (m == rowsOf()) flags |= kTbSelAllRows;
    if (n == editColumns()) flags |= kTbSelAllCols;
    if (n > 1 || m > 1) flags |= kTbSelMany;
    return flags;
}
}  // namespace

void tbSelReset()
{
    tbDefaultCell(&g_anchor);
    tbDefaultCell(&g_end);
    // Offsets of -1 mark the empty corners as having neither text nor extra block.
    g_anchor.textOffset = g_anchor.extraOffset = -1;
    g_end.textOffset = g_end.extraOffset = -1;
    g_set = false;
}

void tbSelSet(const TbCell* anchor, const TbCell* end)
{
    tbSelReset();
    if (!anchor || !tbIsValidRec(anchor)) return;
    // Only the column and row of the caller's record are used; the rest is read from the table,
    // since the caller's copy may be old.
    TbCell a = cellAt(anchor->column, anchor->row);
    TbCell e = end && tbIsValidRec(end) ? cellAt(end->column, end->row) : a;
    // The reset above has already emptied the selection, so leaving here means nothing is
    // selected.
    if (!normalise(&a, &e)) return;
    g_anchor = a;
    g_end = e;
    g_set = true;
}

bool tbSelGet(TbCell* anchor, TbCell* end)
{
    // The anchor is checked on each reading, not just when stored, because the table may have
    // changed since; an end that is no longer valid falls back to the anchor.
    if (!g_set || !tbIsValidRec(&g_anchor)) return false;
    if (anchor) *anchor = cellAt(g_anchor.column, g_anchor.row);
    const TbCell& e = tbIsValidRec(&g_end) ? g_end : g_anchor;
    if (end) *end = cellAt(e.column, e.row);
    return true;
}

bool tbSelIsOneCell(const TbCell* a, const TbCell* e)
{
    if (!a || !e) return false;
    if (a->column == e->column && a->row == e->row) return true;
    // A joined anchor at column 1, row 0 with spans 2 and 3 reaches column 1 + 2 - 1 = 2 and row 0
    // + 3 - 1 = 2, so only an end at (2, 2) matches.
    return tbIsJoined(a) && a->column + a->colSpan - 1 == e->column && a->row + a->rowSpan - 1 == e->row;
}

uint16_t tbSelShape()
{
    TbCell a, e;
    if (!tbSelGet(&a, &e)) return 0;
    // Worked out anew from fresh copies, so the flags follow changes to the table's size or joins.
    return normalise(&a, &e);
}

void tbSelRange(int16_t* firstColumn, int16_t* firstRow, int16_t* lastColumn, int16_t* lastRow)
{
    int16_t c0 = -1, r0 = -1, c1 = -1, r1 = -1;
    TbCell a, e;
    if (tbSelGet(&a, &e)) tbNormRange(&a, &e, &c0, &r0, &c1, &r1);
    if (firstColumn) *firstColumn = c0;
    if (firstRow) *firstRow = r0;
    if (lastColumn) *lastColumn = c1;
    if (lastRow) *lastRow = r1;
}

bool tbSelRect(PageRect* out)
{
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    PageRect first, last;
    if (!out || c0 < 0 || !tbEditCellRect(c0, r0, &first) || !tbEditCellRect(c1, r1, &last)) return false;
    out->left = first.left;
    out->top = first.top;
    // The first cell may reach further than the last one, so the larger edge is taken on each
    // axis.
    out->right = last.right > first.right ? last.right : first.right;
    out->bottom = last.bottom > first.bottom ? last.bottom : first.bottom;
    return true;
}

void tbSelName(char* out)
{
    if (!out) return;
    TbCell a, e;
    if (!tbSelGet(&a, &e)) {
        strcpy(out, " -- ");
        return;
    }
    char first[8], second[8];
    tbColName(first, a.column);
    if (a.column == e.column && a.row == e.row) {
        // Rows count from 0 in the records and from 1 in the name.
        sprintf(out, "%s%d", first, a.row + 1);
        return;
    }
    tbColName(second, e.column);
    sprintf(out, "%s%d - %s%d", first, a.row + 1, second, e.row + 1);
}

void tbSelToCurCell(HWND view)
{
    TbCell a, e;
    const bool one = tbSelGet(&a, &e) && (tbSelShape() & kTbSelOne);
    if (one && !tbCellIsEntry(a.column, a.row))
        tbBeginCellEdit(view, a.column, a.row);
    else
        tbBeginCellEdit(view, -1, -1);
    tbShowSelState(view);
}

void tbDropCurCell(HWND view)
{
    tbBeginCellEdit(view, -1, -1);
    tbShowSelState(view);
}

void tbShowSelState(HWND view)
{
    const TbViewHooks& h = tbGetViewHooks();
    if (!h.showSelState) return;
    TbCell a, e;
    const bool has = tbSelGet(&a, &e);
    // Without a selection the table's default cell supplies the colours and the font.
    if (!has) tbDefaultCell(&a);
    const int32_t colours[3] = {a.frameColor, a.textColor, a.backColor};
    char name[40];
    tbSelName(name);
    const bool open = tbHasCurCell();
    h.showSelState(view, colours, &a.font, name, open, has && !open);
}

bool tbCellIsEntry(int16_t column, int16_t row)
{
    if (!tbIsValidCell(column, row)) return false;
    TbCell x = cellAt(column, row);
    // An entry cell is recognised by having an extra block.
    return x.extraOffset >= 0;
}

void tbCellGetFont(int16_t column, int16_t row, LOGFONTA* out)
{
    if (!out) return;
    TbCell x;
    if (tbIsValidCell(column, row))
        x = cellAt(column, row);
    else
        tbDefaultCell(&x);
    *out = x.font;
}

void tbCellGetFormat(int16_t column, int16_t row, TxFormat* out)
{
    if (!out) return;
    TbCell x;
    if (tbIsValidCell(column, row))
        x = cellAt(column, row);
    else
        tbDefaultCell(&x);
    tbCellFormat(out, &x);
}

bool tbCellInRange(int16_t column, int16_t row, const TbCell* a, const TbCell* b)
{
    if (!tbIsValidCell(column, row) || !tbIsValidRec(a)) return false;
    int16_t c0, r0, c1, r1;
    // Without a valid second corner the range is that of the first cell alone.
    tbNormRange(a, tbIsValidRec(b) ? b : a, &c0, &r0, &c1, &r1);
    return c0 >= 0 && column >= c0 && column <= c1 && row >= r0 && row <= r1;
}

bool tbRangeAllEntry(const TbCell* a, const TbCell* b)
{
    if (!tbIsValidRec(a)) return false;
    int16_t c0, r0, c1, r1;
    tbNormRange(a, tbIsValidRec(b) ? b : a, &c0, &r0, &c1, &r1);
    if (c0 < 0) return false;
    for (int16_t r = r0; r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) {
            TbCell x;
            tbGetCellRec(&x, c, r);
            tbUnlockCells();
            // Covered cells are passed over; one uncovered cell without an extra block settles the
            // answer.
            if (x.textOffset != kTbCovered && x.extraOffset < 0) return false;
        }
    return true;
}

GmHandle tbDefaultExtra(GmHandle block)
{
    // Checked before the lock so that the copy behind the table head stays inside the block.
    if (gmSize(block) < kTbHeadSize + sizeof(TbCellExtra)) return nullptr;
    GmLock<unsigned char> from(block);
    return from ? gmFromBytes(from.get() + kTbHeadSize, sizeof(TbCellExtra)) : nullptr;
}
