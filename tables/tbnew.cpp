// New tables: proposed counts, the block laid out from the defaults, and
// the Create Table dialog's choices.
#include "tables/tbnew.h"
#include <algorithm>
#include <cstring>
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obmake.h"
#include "richtext/txmeasure.h"
#include "tables/tbcreatedlg.h"
#include "tables/tbops.h"

namespace {
const char kAskVertical[] = "Use vertical text for the table?";

int16_t clampCount(int32_t n) { return static_cast<int16_t>(std::max(1, std::min<int32_t>(n, kTbMaxCount))); }

// Where the type data starts in a record.
int32_t dataAt(const ObjRec* r) { return kObHeaderSize + r->nameLen; }

// Lays the table out for cols x rows inside the rectangle: the sizes in the
// head, the record grown to hold them, every width and height the default
// and every cell made from the defaults with no text and no extra block.
// The rectangle is trimmed to the counts times the default lengths from
// its left top corner. False when the record cannot grow (it is then as it
// was).
bool layOut(GmHandle h, const PageRect* rect, int16_t cols, int16_t rows)
{
    int32_t at, extSize;
    {
        GmLock<ObjRec> r(h);
        if (!r || r->length < kObHeaderSize) return false;
        at = dataAt(r.get());
        if (r->length < at + kTbHeadSize) return false;
        TbHead head;
        memcpy(&head, reinterpret_cast<unsigned char*>(r.get()) + at, sizeof head);
        extSize = head.extSize;
        // The extension area stays where it is: it must lie inside the record.
        if (extSize < static_cast<int32_t>(sizeof(TbExtHead)) || r->length < at + kTbHeadSize + extSize)
            return false;
    }
    const int32_t cells = cols * rows;
    const int32_t size = at + kTbHeadSize + extSize + 4 * (cols + rows) + cells * kTbCellSize;
    if (!obReAlloc(h, size)) return false;
    // A length of at least one unit each: a count the user chose beyond the
    // rectangle's room widens the table rather than making empty cells.
    const int32_t width = std::max<int32_t>(1, (rect->right - rect->left) / cols);
    const int32_t height = std::max<int32_t>(1, (rect->bottom - rect->top) / rows);
    GmLock<ObjRec> r(h);
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + at;
    TbHead* head = reinterpret_cast<TbHead*>(d);
    head->columns = cols;
    head->rows = rows;
    head->format = kTbFormatCurrent;
    head->defColWidth = width;
    head->defRowHeight = height;
    head->hdrColColor = head->hdrRowColor = r->lineColor;
    head->cellBytes = cells * kTbCellSize;
    head->extraBytes = 0;
    head->textBytes = 0;
    int32_t* lengths = reinterpret_cast<int32_t*>(d + kTbHeadSize + extSize);
    for (int i = 0; i < cols; ++i) lengths[i] = width;
    for (int i = 0; i < rows; ++i) lengths[cols + i] = height;
    TbCell* cell = reinterpret_cast<TbCell*>(lengths + cols + rows);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    for (int32_t i = 0; i < cells; ++i) {
        memset(&cell[i], 0, sizeof cell[i]);
        tbInitCell(&cell[i], static_cast<int16_t>(i % cols), static_cast<int16_t>(i / cols), head->defBorder,
                   head->defAlign, static_cast<int16_t>(head->defEditOpts), colours, 0, 0, &head->font);
        cell[i].textOffset = kTbNoText;
        cell[i].extraOffset = -1;
    }
    r->length = size;
    const PageRect trimmed = {rect->left, rect->top, rect->left + cols * width, rect->top + rows * height};
    obSetRectLocked(r.get(), &trimmed);
    return true;
}

// The fixed values of a new table's head and its extension head, in a
// record whose type data is at least the head and the extension head.
void setFixed(ObjRec* r, const LOGFONTA* font, int16_t align, bool vertical)
{
    unsigned char* d = reinterpret_cast<unsigned char*>(r) + dataAt(r);
    memset(d, 0, kTbHeadSize + sizeof(TbExtHead));
    TbHead* h = reinterpret_cast<TbHead*>(d);
    h->frameStyle = kTbNewFrame;
    h->tabSeq = vertical ? 0 : 1;
    h->hdrCol = 1;
    h->hdrRow = 1;
    h->flags = vertical ? kTbVerticalFlag : 0;
    h->hdrColStyle = h->hdrRowStyle = kTbNewLineStyle;
    h->extSize = sizeof(TbExtHead);
    h->format = kTbFormatCurrent;
    h->defBorder = kTbNewBorder;
    h->defAlign = align;
    h->defEditOpts = kTbDefEditOpts;
    h->font = *font;
    if (vertical) h->font.lfEscapement = h->font.lfOrientation = kTbVerticalAngle;
    TbExtHead* x = reinterpret_cast<TbExtHead*>(d + kTbHeadSize);
    x->a = kTbNewExtA;
    x->b = kTbNewExtB;
    r->fillKind = kFillSolid;
}
}  // namespace

void tbFitCounts(HDC measure, const LOGFONTA* font, const PageRect* rect, int16_t* cols, int16_t* rows)
{
    int32_t avg = 0, line = 0;
    if (measure && font) txGetFontMetrics(measure, font, 0, &avg, nullptr, nullptr, &line, nullptr);
    tbSuggestMax(rect, avg, line, cols, rows);
}

void tbProposeCounts(const PageRect* rect, int32_t lfHeight, int16_t fitCols, int16_t fitRows, int16_t givenCols,
                     int16_t givenRows, bool vertical, int16_t* cols, int16_t* rows)
{
    const int32_t width = rect ? rect->right - rect->left : 0;
    int32_t h = lfHeight < 0 ? -lfHeight : lfHeight;
    if (h == 0) h = kTbNewFallbackHeight;
    int32_t c = givenCols > 0 ? givenCols : width / (6 * h);
    c = std::min<int32_t>(c, fitCols);
    int32_t r = givenRows > 0 ? givenRows : fitRows;
    int16_t outC = clampCount(c), outR = clampCount(r);
    if (vertical) std::swap(outC, outR);
    if (cols) *cols = outC;
    if (rows) *rows = outR;
}

GmHandle tbNewFromRect(const TbNewPage* page, const PageRect* rect, int16_t columns, int16_t rows)
{
    if (!page || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return nullptr;
    // The factory fills the object header (colours, layer, the rectangle);
    // the table's own data is laid out here whatever it left there.
    const int32_t start = kObHeaderSize + kTbHeadSize + static_cast<int32_t>(sizeof(TbExtHead));
    GmHandle block = gmNewCounted(start);
    if (!block) return nullptr;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle h = obMakeObj(block, kObtTable, pts, 2);
    if (!h) {
        gmFree(block);
        return nullptr;
    }
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        need = r ? dataAt(r.get()) + kTbHeadSize + static_cast<int32_t>(sizeof(TbExtHead)) : 0;
    }
    if (!need || !obReAlloc(h, need)) {
        gmFree(h);
        return nullptr;
    }
    const bool vertical = tbIsVerticalFace(page->font.lfFaceName) &&
                          msgMessage(page->owner, kAskVertical, MB_YESNO | MB_ICONQUESTION) == IDYES;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtTable;
        setFixed(r.get(), &page->font, page->align, vertical);
        r->length = dataAt(r.get()) + kTbHeadSize + static_cast<int32_t>(sizeof(TbExtHead));
    }
    int16_t fitC = 1, fitR = 1, c = 1, rw = 1;
    tbFitCounts(page->measure, &page->font, rect, &fitC, &fitR);
    tbProposeCounts(rect, page->font.lfHeight, fitC, fitR, columns, rows, vertical, &c, &rw);
    if (!layOut(h, rect, c, rw)) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

GmHandle tbSetupNew(GmHandle table, const TbHead* snapshot, bool medium, bool colDividers, bool rowDividers)
{
    if (!table || !snapshot) return nullptr;
    int16_t cols, rows;
    {
        GmLock<ObjRec> r(table);
        if (!r || r->type != kObtTable || r->length < dataAt(r.get()) + kTbHeadSize) return nullptr;
        TbHead* h = reinterpret_cast<TbHead*>(reinterpret_cast<unsigned char*>(r.get()) + dataAt(r.get()));
        h->frameStyle = medium ? kTbNewFrame : kTbNewThinFrame;
        h->hdrRowStyle = h->hdrColStyle = medium ? kTbNewLineStyle : 0;
        h->defBorder = static_cast<int16_t>((colDividers ? kTbBorderRight : 0) + (rowDividers ? kTbBorderBottom : 0));
        cols = clampCount(h->columns);
        rows = clampCount(h->rows);
    }
    if (cols != snapshot->columns || rows != snapshot->rows) {
        PageRect rect;
        obGetRect(table, &rect);
        if (!layOut(table, &rect, cols, rows)) {
            // The head goes back to the counts its cells were made for.
            GmLock<ObjRec> r(table);
            TbHead* h = reinterpret_cast<TbHead*>(reinterpret_cast<unsigned char*>(r.get()) + dataAt(r.get()));
            h->columns = snapshot->columns;
            h->rows = snapshot->rows;
            return nullptr;
        }
    }
    GmLock<ObjRec> r(table);
    TbAreas a;
    if (!tbAreasOf(r.get(), &a)) return nullptr;
    const int32_t count = a.head->columns * a.head->rows;
    for (int32_t i = 0; i < count; ++i) a.cells[i].border = a.head->defBorder;
    return table;
}
