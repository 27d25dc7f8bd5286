// Copying a cell range into a table object and putting such a table's cells
// back into the edit table.
#include "tables/tbrange.h"
#include <cstdio>
#include <cstring>
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "richtext/txcode.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tblines.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"

namespace {
// Copies a range of the edit table into a table record of its own, and writes such a record's
// cells over a range of the same size. Copying works out every size first, allocates once and then
// fills the parts in order, moving each text and extra block to a new offset. Pasting copies the
// target range the same way beforehand, so a write that stops midway can be answered from that
// copy. Inserting lines adds blank columns or rows, pastes over them and takes them out again on
// failure. An edit table must be open throughout.
TbCell rangeCellRec(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    // The place bytes are stamped from the arguments, so the record names the cell asked for even
    // if other bytes were stored in it.
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// Appends a copied block to the area at *at; false for none.
bool append(unsigned char* area, int32_t room, int32_t* at, GmHandle block, int32_t n)
{
    // A missing or empty block counts as a failure, as does one that would overrun the area. With
    // room 48 and *at 32, 16 bytes still fit and 17 do not. *at moves only after a copy.
    if (!block || n <= 0 || *at + n > room) return false;
    GmLock<unsigned char> b(block);
    if (!b) return false;
    memcpy(area + *at, b.get(), static_cast<size_t>(n));
    *at += n;
    return true;
}

// Writes the cells of a sound table record into the range from (c0, r0):
// each target takes the source cell's place bytes, format and spans, its
// text and its extra block. False at the first text or block the pools
// could not take; cells before it are written already.
bool writeCells(int16_t c0, int16_t r0, GmHandle source)
{
    // The lock is held for the whole loop because the areas found below point into the record.
    GmLock<ObjRec> r(source);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    const int16_t columns = a.head->columns;
    const int32_t count = columns * a.head->rows;
    for (int32_t i = 0; i < count; ++i) {
        // Cells lie row by row: with 3 columns, i = 4 is column 4 % 3 = 1 and row 4 / 3 = 1 of the
        // source, counted from (c0, r0).
        const int16_t c = static_cast<int16_t>(c0 + i % columns), row = static_cast<int16_t>(r0 + i / columns);
        TbCell s;
        memcpy(&s, &a.cells[i], sizeof s);
        TbCell t;
        // Starts from the target's own record. The source's textOffset and extraOffset are
        // positions in the source's pools, so they serve only to find the data below and are not
        // handed to the target.
        tbGetCellRec(&t, c, row);
        tbUnlockCells();
        const int32_t colours[3] = {s.frameColor, s.textColor, s.backColor};
        tbInitCell(&t, s.column, s.row, s.border, s.align, s.editOpts, colours, s.colSpan, s.rowSpan, &s.font);
        tbSetCellRec(&t, c, row);
        // A negative offset means the cell has no text. The empty string then replaces what the
        // target held, and the check below expects length 0.
        const char* text = s.textOffset >= 0 ? a.texts + s.textOffset : "";
        tbPutText(c, row, text);
        // A stored text counts one more than txstrlen, so 5 becomes 6, but an empty text counts 0
        // and not 1.
        const int32_t textLen = text[0] ? txstrlen(text) + 1 : 0;
        // Success is judged by the length now stored, which differs from the expected one when the
        // text was not taken.
        if (tbTextLength(c, row) != textLen) return false;
        const unsigned char* extra = s.extraOffset >= 0 ? a.extras + s.extraOffset : nullptr;
        tbPutExtra(c, row, extra);
        TbCellExtra x = {};
        if (extra) memcpy(&x, extra, sizeof x);
        // An extra block is a fixed TbCellExtra followed by x.bytes more bytes; without a block
        // the stored length must be 0.
        if (tbExtraLength(c, row) != (extra ? static_cast<int32_t>(sizeof x) + x.bytes : 0)) return false;
    }
    return true;
}

// Columns and rows of a sound table record of the edit table's type; false
// for anything else.
bool sourceSize(GmHandle source, int16_t* columns, int16_t* rows)
{
    GmLock<ObjRec> r(source);
    // The length must cover header and name before the table data is located, or the size given to
    // tbCheckBlock would be negative.
    if (!r || r->type != tbGetEditType() || r->length < kObHeaderSize + r->nameLen) return false;
    const unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
    if (!tbCheckBlock(d, r->length - kObHeaderSize - r->nameLen)) return false;
    // The head follows a name of variable length and so need not be aligned; it is copied out
    // before its fields are read.
    TbHead h;
    memcpy(&h, d, sizeof h);
    *columns = h.columns;
    *rows = h.rows;
    return true;
}
}  // namespace

// Measures the range, allocates the record in one piece and fills it under lock. The measured
// sizes are then compared with the bytes really placed, so a record whose parts disagree is never
// returned.
GmHandle tbCopySelectedToObj(const TbCell* first, const TbCell* second)
{
    GmHandle table = tbGetEditTable();
    const TbHead* wh = tbEditHead();
    if (!table || !wh) return nullptr;
    int16_t c0, r0, c1, r1;
    tbNormRange(first, second, &c0, &r0, &c1, &r1);
    // A negative first column is how tbNormRange reports that there is no range.
    if (c0 < 0) return nullptr;
    const TbCell a = rangeCellRec(c0, r0), e = rangeCellRec(c1, r1);
    const int16_t nc = static_cast<int16_t>(c1 - c0 + 1), nr = static_cast<int16_t>(r1 - r0 + 1);
    const int32_t cellBytes = tbRangeCellBytes(&a, &e), extraBytes = tbRangeExtraBytes(&a, &e),
                  textBytes = tbRangeTextBytes(&a, &e);
    // The part that does not depend on cell contents: header, table head, extension head and 4
    // bytes for each width and height. A range of 3 columns and 2 rows needs 20 bytes of lengths.
    const int32_t fixed = kObHeaderSize + kTbHeadSize + static_cast<int32_t>(sizeof(TbExtHead)) + 4 * (nc + nr);
    const int32_t expected = fixed + cellBytes + extraBytes + textBytes;
    GmHandle out = gmNewCounted(expected);
    if (!out) return nullptr;
    PageRect first0, last;
    tbEditCellRect(c0, r0, &first0);
    tbEditCellRect(c1, r1, &last);
    int32_t extrasAt = 0, textsAt = 0, cellsAt = 0;
    bool ok = true;
    {
        // The inner block releases both locks before the new record is freed or given its
        // rectangle.
        GmLock<ObjRec> src(table), dst(out);
        if (!src || !dst) {
            ok = false;
        } else {
            memcpy(dst.get(), src.get(), kObHeaderSize);
            dst->length = expected;
            dst->nameLen = 0;
            dst->flags = 0;
            // The header was copied whole, so the links must be cleared or the new record would
            // point at the original's neighbours and children.
            dst->extra = dst->prev = dst->next = dst->parent = nullptr;
            dst->firstChild = dst->nextSibling = dst->attached = nullptr;
            unsigned char* d = reinterpret_cast<unsigned char*>(dst.get()) + kObHeaderSize;
            TbHead h = *wh;
            h.columns = nc;
            h.rows = nr;
            if (c0 != 0) h.hdrCol = 0;
            if (r0 != 0) h.hdrRow = 0;
            h.extSize = sizeof(TbExtHead);
            h.cellBytes = cellBytes;
            h.extraBytes = extraBytes;
            h.textBytes = textBytes;
            memcpy(d, &h, sizeof h);
            TbExtHead x = {};
            // Only the first 4 bytes of the extension head carry over; the rest stays zero.
            memcpy(&x, reinterpret_cast<const unsigned char*>(wh) + kTbHeadSize, 4);
            memcpy(d + kTbHeadSize, &x, sizeof x);
            int32_t* lengths = reinterpret_cast<int32_t*>(d + kTbHeadSize + sizeof x);
            memcpy(lengths, tbEditWidths() + c0, 4 * static_cast<size_t>(nc));
            memcpy(lengths + nc, tbEditHeights() + r0, 4 * static_cast<size_t>(nr));
            // The order cells, extra blocks, texts follows the three byte counts set in the head.
            unsigned char* cells = reinterpret_cast<unsigned char*>(lengths + nc + nr);
            unsigned char* extras = cells + cellBytes;
            unsigned char* texts = extras + extraBytes;
            // Row by row, the order in which writeCells counts the cells.
            for (int16_t r = r0; ok && r <= r1; ++r)
                for (int16_t c = c0; ok && c <= c1; ++c) {
                    TbCell cell;
                    tbGetCellRec(&cell, c, r);
                    tbUnlockCells();
                    if (cell.extraOffset >= 0) {
                        // The offset is noted before append moves it on: a first block of 36 bytes
                        // gets offset 0, the next one 36. Negative offsets stay as they are.
                        const int32_t at = extrasAt;
                        GmHandle b = tbExtraDup(c, r);
                        ok = append(extras, extraBytes, &extrasAt, b, tbExtraLength(c, r));
                        gmFree(b);
                        cell.extraOffset = at;
                    }
                    if (ok && cell.textOffset >= 0) {
                        const int32_t at = textsAt;
                        GmHandle t = tbTextDup(c, r);
                        ok = append(texts, textBytes, &textsAt, t, tbTextLength(c, r));
                        gmFree(t);
                        cell.textOffset = at;
                    }
                    if (ok && cellsAt + kTbCellSize <= cellBytes) memcpy(cells + cellsAt, &cell, sizeof cell);
                    // Advances even when the cell did not fit, so that a wrong cell count shows up
                    // in the sum checked below.
                    cellsAt += kTbCellSize;
                }
        }
    }
    if (!ok) {
        gmFree(out);
        return nullptr;
    }
    if (fixed + cellsAt + extrasAt + textsAt != expected) {
        msgWarning(nullptr, "Table lengths do not match in tbCopySelectedToObj");
        gmFree(out);
        return nullptr;
    }
    // Right and bottom come from whichever corner cell reaches further: with edges at 300 for the
    // first and 260 for the last, the range ends at 300.
    PageRect rc = {first0.left, first0.top, last.right > first0.right ? last.right : first0.right,
                   last.bottom > first0.bottom ? last.bottom : first0.bottom};
    obSetRect(out, &rc);
    return out;
}

bool tbPasteInto(HWND view, TbCell* first, TbCell* second, GmHandle source, int sizeMode)
{
    int16_t sc, sr;
    if (!first || !second || !tbEditHead() || !sourceSize(source, &sc, &sr)) return false;
    int16_t c0, r0, c1, r1;
    tbNormRange(first, second, &c0, &r0, &c1, &r1);
    if (c0 < 0) return false;
    // In this mode only the top-left corner of the selection counts: c0 = 2 with 3 source columns
    // gives c1 = 4.
    if (sizeMode == kTbPasteSourceSize) {
        c1 = static_cast<int16_t>(c0 + sc - 1);
        r1 = static_cast<int16_t>(r0 + sr - 1);
    }
    // The validity test matters for the computed corner, which can lie beyond the table's last
    // column or row; the same warning is shown then.
    if (c1 - c0 + 1 != sc || r1 - r0 + 1 != sr || !tbIsValidCell(c1, r1)) {
        char text[120];
        sprintf(text, "You must select a %dx%d area before you can paste from the current clipboard", sc, sr);
        msgWarning(view, text);
        return false;
    }
    TbCell a = rangeCellRec(c0, r0), e = rangeCellRec(c1, r1);
    // What the range holds now, to put back when the pools run out midway.
    GmHandle backup = tbCopySelectedToObj(&a, &e);
    // Without a copy of the old cells nothing is written.
    if (!backup) return false;
    if (!writeCells(c0, r0, source)) {
        // The backup has exactly the range's size, so writing it from the same corner goes over
        // the same cells, including those already replaced.
        writeCells(c0, r0, backup);
        tbFixJoins();
        gmFree(backup);
        return false;
    }
    gmFree(backup);
    tbFixJoins();
    // The corners read before the write are out of date now. They are fetched again for the
    // layout, and once more afterwards for the caller.
    a = rangeCellRec(c0, r0);
    e = rangeCellRec(c1, r1);
    tbReflow(view, &a, &e);
    *first = rangeCellRec(c0, r0);
    *second = rangeCellRec(c1, r1);
    return true;
}

bool tbPasteTable(HWND view, GmHandle source, int sizeMode)
{
    TbCell a, e;
    if (!source || obGetType(source) != tbGetEditType() || !tbSelGet(&a, &e)) return false;
    // The cell edit ends before any cell is overwritten, and it stays ended if the paste then
    // fails.
    tbEndCellEdit(view);
    if (!tbPasteInto(view, &a, &e, source, sizeMode)) return false;
    // The corners are now the normalised ones that tbPasteInto stored.
    tbSelSet(&a, &e);
    tbShowSelState(view);
    tbInvalidateRange(view, &a, &e, true);
    return true;
}

namespace {
// Takes out the n lines inserted at the index again.
void dropLines(bool columns, int16_t index, int16_t n)
{
    for (int16_t k = 0; k < n; ++k) {
        if (columns)
            tbDeleteCol(index);
        else
            tbDeleteRow(index);
    }
    tbCalcExtent();
}
}  // namespace

bool tbInsertLines(HWND view, const TbCell* corner, int flags, GmHandle source)
{
    int16_t sc, sr;
    const TbHead* h = tbEditHead();
    if (!corner || !h || !sourceSize(source, &sc, &sr)) return false;
    const int16_t c0 = corner->column, r0 = corner->row;
    // Columns win when both flags are set.
    const bool columns = (flags & kTbLinesColumns) != 0, rows = !columns && (flags & kTbLinesRows);
    // Lines may go in after the last one.
    if (c0 > h->columns - (columns ? 0 : 1) || r0 > h->rows - (rows ? 0 : 1)) return false;
    const int16_t index = columns ? c0 : r0;
    int16_t inserted = 0;
    if (columns || rows) {
        GmLock<ObjRec> r(source);
        TbAreas src;
        if (!r || !tbAreasOf(r.get(), &src)) return false;
        TbCell blank;
        tbDefaultCell(&blank);
        tbResetCell(&blank);
        const int16_t n = columns ? sc : sr;
        for (; inserted < n; ++inserted) {
            const int16_t at = static_cast<int16_t>(index + inserted);
            if (!(columns ? tbInsertCol(at, &blank) : tbInsertRow(at, &blank))) {
                // Only the lines inserted so far are removed; the failed one is not counted.
                dropLines(columns, index, inserted);
                return false;
            }
            if (columns)
                tbEditWidths()[at] = src.widths[inserted];
            else
                tbEditHeights()[at] = src.heights[inserted];
        }
    }
    TbCell a = rangeCellRec(c0, r0), e = rangeCellRec(static_cast<int16_t>(c0 + sc - 1), static_cast<int16_t>(r0 + sr - 1));
    tbCalcExtent();
    // The paste can still be refused, for instance when new columns stand beside too few rows for
    // the source. The inserted lines then go out again; without a line flag there are none.
    if (!tbPasteInto(view, &a, &e, source, kTbPasteSelSize)) {
        dropLines(columns, index, inserted);
        return false;
    }
    tbSelSet(&a, &e);
    // Inserted lines push the later ones along, so the redraw starts at the corner and is not
    // limited to the pasted range.
    if (columns)
        tbInvalidateFromCol(view, c0, true);
    else if (rows)
        tbInvalidateFromRow(view, r0, true);
    else
        tbInvalidateRange(view, &a, &e, true);
    return true;
}
