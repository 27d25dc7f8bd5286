// Table cell input boxes.
#include "fillin/ibtable.h"
#include <cstring>
#include <new>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibfind.h"
#include "fillin/ibsetup.h"
#include "fillin/ibtablink.h"
#include "fillin/ibvalue.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "richtext/txformat.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"

namespace {
// A table's boxes are one head box followed by its cells. Both have the table's kind and object;
// kIbTableHead in the column tells them apart.
bool isTableCell(const InputBoxRec& b) { return b.kind == kObtTable && b.column != kIbTableHead; }
bool isHead(const InputBoxRec& b) { return b.kind == kObtTable && b.column == kIbTableHead && b.row == kIbTableHead; }

// What a cell's box needs from the table, gathered under one lock before the boxes are written.
struct CellInfo {
    int16_t column, row;
    TbCellExtra extra;
    int16_t editOpts;
};

// The entry cells of a table in box order.
int16_t entryCells(GmHandle table, CellInfo* out, int16_t room, int16_t* columns, int16_t* rows)
{
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return 0;
    *columns = a.head->columns;
    *rows = a.head->rows;
    // A nonzero tabSeq runs along the rows, otherwise down the columns. For 3 columns and 2 rows,
    // the (column, row) order starts (0,0), (1,0), (2,0), (0,1) by rows, and (0,0), (0,1), (1,0)
    // by columns.
    const bool byRows = a.head->tabSeq != 0;
    const int16_t outer = byRows ? a.head->rows : a.head->columns;
    const int16_t inner = byRows ? a.head->columns : a.head->rows;
    int16_t n = 0;
    for (int16_t i = 0; i < outer; ++i)
        for (int16_t j = 0; j < inner && n < room; ++j) {
            const int16_t column = byRows ? j : i, row = byRows ? i : j;
            // Cells are stored row by row whatever the box order: with 3 columns, column 2 of row
            // 1 is cell 1 * 3 + 2 = 5.
            const TbCell& c = a.cells[row * a.head->columns + column];
            // A covered cell gets no box.
            if (c.textOffset == kTbCovered) continue;
            const unsigned char* x = tbCellExtraAt(r.get(), column, row);
            // A cell without the extra record is no entry cell and is skipped too.
            if (!x) continue;
            CellInfo& info = out[n++];
            info.column = column;
            info.row = row;
            memcpy(&info.extra, x, sizeof info.extra);
            info.editOpts = c.editOpts;
        }
    return n;
}
}  // namespace

int16_t ibBuildTableBoxes(HWND w, InputBoxRec* boxes, int16_t room, int16_t firstIndex, GmHandle table,
                          bool withDatabase)
{
    if (!boxes || firstIndex < 0 || firstIndex >= room || obGetType(table) != kObtTable) return 0;
    const int32_t want = tbInputBoxCount(table);
    // The wanted count includes the head box. With room 10 and first index 4, a count of 6 fills
    // boxes 4 to 9 and fits, while 7 is refused. A table that does not fit gets no boxes at all.
    if (want <= 0 || want - 1 > room - firstIndex - 1) return 0;
    CellInfo* cells = new (std::nothrow) CellInfo[static_cast<size_t>(want)];
    if (!cells) return 0;
    int16_t columns = 0, rows = 0;
    const int16_t n = entryCells(table, cells, static_cast<int16_t>(want - 1), &columns, &rows);
    const bool hidden = ibObjIsHidden(table);
    PageRect rect;
    obGetRect(table, &rect);
    // The head is written first and its cells follow without a gap. ibFindCellFrom,
    // ibTableHeadIndex and ibSetTableTabStops all rely on that order.
    InputBoxRec* head = &boxes[firstIndex];
    ibInit(head, table, kObtTable, 0, 0, 0, 0, 0, 0, firstIndex, kIbTableHead, kIbTableHead, -1, hidden, false, false,
           true, &rect);
    head->maxChars = -1;
    int16_t written = 1;
    for (int16_t i = 0; i < n; ++i) {
        const CellInfo& c = cells[i];
        PageRect cr;
        // A cell whose rectangle cannot be found takes that of the whole table.
        if (!tbGetCellRect(table, c.column, c.row, &cr)) cr = rect;
        // Bit 0 of a cell's edit-option word makes it a cell of several
        // lines, which Tab passes over.
        const bool tab = !(c.editOpts & 0x0001);
        // The index counts from the start of the whole box array, not from the table's head.
        InputBoxRec* b = &boxes[firstIndex + written];
        ibInit(b, table, kObtTable, c.extra.dataType, 1, 0, 0, c.extra.displayFormat,
               static_cast<int32_t>(c.extra.mask), static_cast<int16_t>(firstIndex + written), c.column, c.row, -1,
               hidden, tab, tab, !(c.editOpts & 0x0001), &cr);
        b->maxChars = -1;
        ++written;
    }
    delete[] cells;
    if (withDatabase) {
        // The head's database link is loaded first, then the column links.
        tbLoadDbLink(w, head);
        for (int16_t i = 1; i < written; ++i) {
            InputBoxRec* c = &boxes[firstIndex + i];
            // Column links are loaded for the boxes of row 0 alone, one for each column that has
            // an entry cell there.
            if (c->row == 0) ibLoadColumnLink(w, c);
        }
    }
    ibMarkListCells(boxes, static_cast<int16_t>(firstIndex + written), firstIndex);
    // The count includes the head, so 1 is a table without entry cells and 0 means that nothing
    // was built.
    return written;
}

// Searches the boxes after start, so start is normally the table's head; -1 begins at box 0. The
// search ends at the first box of another kind or at the next head, which keeps it from running
// into a following table.
int16_t ibFindCellFrom(const InputBoxRec* boxes, int16_t count, int16_t start, int16_t column, int16_t row)
{
    if (!boxes || start < -1) return -1;
    for (int16_t i = static_cast<int16_t>(start + 1); i < count; ++i) {
        if (boxes[i].kind != kObtTable || isHead(boxes[i])) return -1;
        if (boxes[i].column == column && boxes[i].row == row) return i;
    }
    return -1;
}

int16_t ibFindCell(HWND w, const char* tableName, int16_t column, int16_t row)
{
    const char* name = tableName ? tableName : "";
    // One leading '$' is dropped from the name. An empty name, or "$" alone, means the table box
    // that fisGetTableBox gives.
    if (*name == '$') ++name;
    const int16_t head = *name ? ibFindByName(w, name) : fisGetTableBox(w);
    int16_t count = 0;
    GmHandle h = fisGetCurBoxes(w, &count);
    // The head index is checked against the current page's count before it is used on that page's
    // boxes.
    if (head < 0 || head >= count) return -1;
    GmLock<InputBoxRec> b(h);
    if (!b || b.get()[head].kind != kObtTable) return -1;
    return ibFindCellFrom(b.get(), count, head, column, row);
}

// Matches by table object, so unlike ibFindCellFrom it passes over boxes of other objects instead
// of stopping. Cells at or before start are not found.
int16_t ibFindCellInTable(const InputBoxRec* boxes, int16_t count, int16_t start, int16_t column, int16_t row)
{
    if (!boxes || start < 0 || start >= count) return -1;
    const GmHandle table = boxes[start].object;
    for (int16_t i = static_cast<int16_t>(start + 1); i < count; ++i)
        if (boxes[i].object == table && isTableCell(boxes[i]) && boxes[i].column == column && boxes[i].row == row)
            return i;
    return -1;
}

int16_t ibTableHeadIndex(const InputBoxRec* boxes, int16_t count, int16_t n)
{
    if (!boxes || n < 0 || n >= count || boxes[n].kind != kObtTable) return -1;
    // Walks back from n, which may itself be the head. A box of another kind on the way means that
    // n has no head.
    for (int16_t i = n; i >= 0; --i) {
        if (boxes[i].kind != kObtTable) return -1;
        if (isHead(boxes[i])) return i;
    }
    return -1;
}

const InputBoxRec* ibTableHead(const InputBoxRec* boxes, int16_t count, int16_t n)
{
    const int16_t i = ibTableHeadIndex(boxes, count, n);
    return i >= 0 ? &boxes[i] : nullptr;
}

bool ibGetCell(HWND w, int16_t n, int16_t* column, int16_t* row)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    const bool cell = isTableCell(*b);
    // The outputs are written for a cell alone; for a head or another box they keep what the
    // caller put there. Either pointer may be null.
    if (cell && column) *column = b->column;
    if (cell && row) *row = b->row;
    ibUnlockList(w);
    return cell;
}

// Either output may be null. The colours come in the order frame, text, background.
bool ibCellFormat(const InputBoxRec* cell, TxFormat* format, int32_t colours[3])
{
    if (!cell || !isTableCell(*cell)) return false;
    TbCell c;
    if (!tbGetCell(cell->object, cell->column, cell->row, &c)) return false;
    if (format) tbCellFormat(format, &c);
    if (colours) {
        colours[0] = c.frameColor;
        colours[1] = c.textColor;
        colours[2] = c.backColor;
        COLORREF alt = 0;
        int16_t first = 1;
        int32_t back = 0;
        {
            GmLock<ObjRec> r(cell->object);
            back = r ? r->backColor : 0;
        }
        // The alternate row colour replaces the background where the cell has the same back colour
        // as the table; a cell coloured differently keeps its own.
        if (tbGetAltRow(cell->object, &alt, &first) && c.backColor == back && tbIsAltRow(cell->row, first))
            colours[2] = static_cast<int32_t>(alt);
    }
    return true;
}

// Frees the values of the cells after box n in box order: all the table's cells when n is its
// head, just the later ones when n is a cell. Returns 1 when a value was freed, 2 when there was
// none or the box is no table's, and 0 when the box does not exist.
int ibClearCellsAfter(HWND w, int16_t p, int16_t n)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, p, &count);
    if (n < 0 || n >= count) return 0;
    GmLock<InputBoxRec> b(boxes);
    if (!b) return 0;
    const GmHandle table = b.get()[n].object;
    if (b.get()[n].kind != kObtTable || !table) return 2;
    bool freed = false;
    for (int16_t i = n + 1; i < count; ++i) {
        InputBoxRec& x = b.get()[i];
        // Another object or a head box marks the end of this table's cells.
        if (x.object != table || x.column == kIbTableHead) break;
        if (!x.value) continue;
        ibFreeValue(&x);
        freed = true;
    }
    return freed ? 1 : 2;
}

// Applies ibTabStopRule and the hidden flag to a table's boxes that are already built, starting
// from its head. It does nothing when the index is not that of a head.
void ibSetTableTabStops(InputBoxRec* boxes, int16_t count, int16_t head, bool hiddenEnabled, bool hidden)
{
    if (!boxes || head < 0 || head >= count || !isHead(boxes[head])) return;
    auto setHidden = [hidden](InputBoxRec& b) {
        b.flags = static_cast<uint16_t>(hidden ? (b.flags | kIbfHidden) : (b.flags & ~kIbfHidden));
    };
    setHidden(boxes[head]);
    // A head is no cell, so the loop stops at the next table as well as at a box of another kind.
    for (int16_t i = static_cast<int16_t>(head + 1); i < count && isTableCell(boxes[i]); ++i) {
        InputBoxRec& c = boxes[i];
        // The single-line flag is tested on top of the rule, so cells of several lines stay out of
        // the tab order here as well.
        const bool tab = (c.flags & kIbfSingleLine) &&
                         ibTabStopRule(hiddenEnabled, hidden, c.propMask, c.dataType, c.inputMode);
        c.flags = static_cast<uint16_t>(tab ? (c.flags | kIbfTabStop) : (c.flags & ~kIbfTabStop));
        // enterable follows the tab stop, so a cell that Tab passes over is not enterable either.
        c.enterable = tab ? 1 : 0;
        setHidden(c);
    }
}
