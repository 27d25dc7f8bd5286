// New report tables: header, columns and the object with its cells.
#include "tables/rptbnew.h"
#include <algorithm>
#include <cstring>
#include "model/objgeom.h"
#include "model/obmake.h"
#include "model/objtypes.h"
#include "richtext/txmeasure.h"

namespace {
// The name sits between the object header and the type data, so this offset differs from object to
// object and must be taken from the record itself.
int32_t dataOffset(const ObjRec* r) { return kObHeaderSize + r->nameLen; }

// The type data's length for the header's counts.
int32_t bodySize(const TbHead* h)
{
    // Text bytes are not counted, as a new table has none. Four columns need 122 + 16 + 4 x 6 +
    // 720 + 64 = 946 bytes.
    return kTbHeadSize + static_cast<int32_t>(sizeof(TbExtHead)) + 4 * (h->columns + h->rows) + h->cellBytes +
           h->extraBytes;
}
}  // namespace

int16_t rptbProposeColumns(int32_t width, int32_t avgCharWidth)
{
    // An average width of 100 gives 1760 units per column, so a width of 9000 proposes 5. The
    // lower limit of 1 keeps the division valid.
    const int32_t per = std::max<int32_t>(1, avgCharWidth * kRptbColChars + kRptbColExtra);
    const int32_t n = width > 0 ? width / per : 0;
    return static_cast<int16_t>(std::max<int32_t>(kRptbMinColumns, std::min<int32_t>(n, kTbMaxCount)));
}

void rptbSetColumns(PageRect* rect, TbHead* head, int16_t columns)
{
    if (!rect || !head) return;
    columns = static_cast<int16_t>(std::max<int32_t>(1, std::min<int32_t>(columns, kTbMaxCount)));
    // The division drops the remainder: 1000 units over 3 columns give 333 each, and the right
    // edge moves to left + 999. A rectangle narrower than its column count grows instead, since no
    // column is less than 1 wide.
    const int32_t width = std::max<int32_t>(1, (rect->right - rect->left) / columns);
    head->columns = columns;
    head->rows = kRptbRows;
    head->defColWidth = width;
    head->cellBytes = columns * kRptbRows * kTbCellSize;
    head->extraBytes = columns * kRptbExtraSize;
    head->textBytes = 0;
    rect->right = rect->left + columns * width;
}

bool rptbInitHeader(const RptbPage* page, PageRect* rect, TbHead* head, int16_t columns)
{
    if (!page || !rect || !head || rect->right <= rect->left || rect->bottom <= rect->top) return false;
    // Fields not set below, such as the flags and the frame corner, rely on this zeroing.
    memset(head, 0, sizeof *head);
    head->frameStyle = kRptbFrame;
    head->tabSeq = 1;
    head->hdrRow = 1;
    head->hdrCol = 0;
    head->hdrRowStyle = head->hdrColStyle = 0;
    head->hdrRowColor = head->hdrColColor = static_cast<int32_t>(page->frameColour);
    head->extSize = sizeof(TbExtHead);
    head->cellDlgKind = kRptbCellDlgKind;
    head->format = kTbFormatCurrent;
    head->defBorder = kRptbColGuide;
    head->defAlign = kRptbAlign;
    head->defEditOpts = kTbDefEditOpts;
    head->font = page->font;
    head->firstRowOffset = 0;
    // Without a measuring DC both stay 0; the heading row is then 240 high and the proposal counts
    // 160 units per column.
    int32_t avg = 0, height = 0;
    if (page->measure) txGetFontMetrics(page->measure, &page->font, 0, &avg, &height, nullptr, nullptr, nullptr);
    head->defRowHeight = height + kRptbRowExtra;
    // The proposal needs the average width, so it has to follow the font measurement.
    if (columns <= 0) columns = rptbProposeColumns(rect->right - rect->left, avg);
    rptbSetColumns(rect, head, columns);
    return true;
}

void rptbApplyGuidesAreas(TbAreas* a)
{
    if (!a || !a->head) return;
    const int16_t word = a->head->defBorder;
    // With no columns n is 0 and the loop, which divides by columns, never runs.
    const int32_t columns = a->head->columns, n = columns * a->head->rows;
    for (int32_t i = 0; i < n; ++i) {
        TbCell& c = a->cells[i];
        // Each guide bit is replaced, not just added, so switching a guide off clears it. With
        // word 2, a border of 15 stays 15 in row 0 and becomes 7 in row 1.
        c.border = static_cast<int16_t>((c.border & ~kRptbColGuide) | (word & kRptbColGuide));
        if (i / columns == 1) c.border = static_cast<int16_t>((c.border & ~kRptbRowGuide) | (word & kRptbRowGuide));
    }
}

bool rptbInitCells(ObjRec* r)
{
    TbAreas a;
    // Exactly two rows are required because both heights are written by fixed index below.
    if (!r || !tbAreasOf(r, &a) || a.head->rows != kRptbRows) return false;
    const TbHead* h = a.head;
    // The extra area must hold 16 bytes for each column before it is cleared and offsets into it
    // are handed out.
    if (h->extraBytes < h->columns * kRptbExtraSize) return false;
    PageRect rect;
    obGetRectLocked(r, &rect);
    for (int16_t c = 0; c < h->columns; ++c) a.widths[c] = h->defColWidth;
    a.heights[0] = h->defRowHeight;
    // An object no taller than its heading row still gets a data row of height 1.
    a.heights[1] = std::max<int32_t>(1, (rect.bottom - rect.top) - h->defRowHeight);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    // A zeroed block head has count 0 and bytes 0, which is a valid empty entry list.
    memset(a.extras, 0, static_cast<size_t>(h->extraBytes));
    for (int16_t row = 0; row < kRptbRows; ++row)
        for (int16_t c = 0; c < h->columns; ++c) {
            TbCell* cell = &a.cells[row * h->columns + c];
            memset(cell, 0, sizeof *cell);
            // Only the data row takes the row guide; the guides follow below.
            const int16_t border = static_cast<int16_t>(h->defBorder & ~kRptbRowGuide);
            tbInitCell(cell, c, row, border, h->defAlign, static_cast<int16_t>(h->defEditOpts), colours, 0, 0,
                       &h->font);
            cell->textOffset = kTbNoText;
            // Column 2 of the data row gets offset 32; heading cells have no extra block.
            cell->extraOffset = row == 1 ? c * kRptbExtraSize : -1;
        }
    rptbApplyGuidesAreas(&a);
    return true;
}

GmHandle rptbCreate(const PageRect* rect, const TbHead* head)
{
    if (!rect || !head || rect->right <= rect->left || rect->bottom <= rect->top) return nullptr;
    if (head->columns < 1 || head->columns > kTbMaxCount || head->rows != kRptbRows) return nullptr;
    GmHandle block = gmNewCounted(kObHeaderSize + bodySize(head));
    if (!block) return nullptr;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle h = obMakeObj(block, kObtReport, pts, 2);
    if (!h) {
        // When the factory fails the block still belongs to this function and is freed here;
        // afterwards only h is freed.
        gmFree(block);
        return nullptr;
    }
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        // The size can be fixed only now, since the name length is read from the finished record.
        // A failed lock leaves 0 and takes the same way out as a failed reallocation.
        need = r ? dataOffset(r.get()) + bodySize(head) : 0;
    }
    if (!need || !obReAlloc(h, need)) {
        gmFree(h);
        return nullptr;
    }
    bool made;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtReport;
        r->fillKind = kFillSolid;
        // The length, the header and the rectangle must all be in place before rptbInitCells,
        // which finds the areas through them and takes the data row's height from the rectangle.
        r->length = need;
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + dataOffset(r.get());
        memset(d, 0, static_cast<size_t>(bodySize(head)));
        memcpy(d, head, kTbHeadSize);
        TbExtHead* x = reinterpret_cast<TbExtHead*>(d + kTbHeadSize);
        x->a = kRptbExtA;
        x->b = kRptbExtB;
        obSetRectLocked(r.get(), rect);
        made = rptbInitCells(r.get());
    }
    if (!made) {
        // The lock's scope has ended by now, so the object is freed unlocked.
        gmFree(h);
        return nullptr;
    }
    return h;
}
