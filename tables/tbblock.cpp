// Measuring and checking table blocks held in memory or read from a file.
#include "tables/tbblock.h"
#include <cstring>
#include "model/tag.h"
#include "richtext/txcode.h"

namespace {
int16_t get16(const unsigned char* p) { int16_t v; memcpy(&v, p, 2); return v; }
int32_t get32(const unsigned char* p) { int32_t v; memcpy(&v, p, 4); return v; }

// An extra block at offset `at` of an area of n bytes: its head and its
// entry list lie inside, and the list is sound.
bool extraSound(const unsigned char* area, int32_t n, int32_t at)
{
    if (at < 0 || at > n - static_cast<int32_t>(sizeof(TbCellExtra))) return false;
    TbCellExtra x;
    memcpy(&x, area + at, sizeof x);
    if (x.bytes < 0 || x.count < 0 || x.bytes > n - at - static_cast<int32_t>(sizeof x)) return false;
    return tagListValid(area + at + sizeof x, x.bytes, x.count, x.bytes, x.mask);
}
}  // namespace

bool tbMeasure(const void* block, int32_t n, int32_t headSize, int32_t cellSize, TbLayout* out)
{
    if (!block || n < headSize || headSize < 60) return false;
    const unsigned char* p = static_cast<const unsigned char*>(block);
    const int64_t columns = get16(p + offsetof(TbHead, columns));
    const int64_t rows = get16(p + offsetof(TbHead, rows));
    const int64_t area = get16(p + offsetof(TbHead, extSize));
    const int64_t more1 = get32(p + offsetof(TbHead, extraBytes));
    const int64_t more2 = get32(p + offsetof(TbHead, textBytes));
    if (columns < 0 || rows < 0 || area < 0 || more1 < 0 || more2 < 0) return false;
    TbLayout l;
    l.areaAt = headSize;
    l.widthsAt = l.areaAt + area;
    l.cellsAt = l.widthsAt + 4 * (columns + rows);
    l.cellCount = columns * rows;
    l.moreAt = l.cellsAt + l.cellCount * cellSize;
    l.end = l.moreAt + more1 + more2;
    if (l.end > n) return false;
    if (out) *out = l;
    return true;
}

bool tbCheckBlock(const void* block, int32_t n)
{
    TbLayout l;
    if (!tbMeasure(block, n, kTbHeadSize, kTbCellSize, &l)) return false;
    const unsigned char* p = static_cast<const unsigned char*>(block);
    TbHead h;
    memcpy(&h, p, sizeof h);
    if (h.columns < 1 || h.rows < 1 || h.columns > kTbMaxCount || h.rows > kTbMaxCount) return false;
    if (h.cellBytes != l.cellCount * kTbCellSize) return false;
    if (h.extSize < static_cast<int16_t>(sizeof(TbExtHead))) return false;
    TbExtHead x;
    memcpy(&x, p + l.areaAt, sizeof x);
    const int32_t list = h.extSize - static_cast<int32_t>(sizeof x);
    if (x.bytes != list || x.count < 0 || !tagListValid(p + l.areaAt + sizeof x, list, x.count, x.bytes, x.mask))
        return false;
    const unsigned char* extras = p + l.moreAt;
    const unsigned char* texts = extras + h.extraBytes;
    // A table made from a copied range keeps the places its cells had: the
    // first cell's place is the origin that covered cells name anchors from.
    TbCell first;
    memcpy(&first, p + l.cellsAt, sizeof first);
    const int32_t ox = first.textOffset == kTbCovered ? 0 : first.column;
    const int32_t oy = first.textOffset == kTbCovered ? 0 : first.row;
    for (int64_t i = 0; i < l.cellCount; ++i) {
        TbCell c;
        memcpy(&c, p + l.cellsAt + i * kTbCellSize, sizeof c);
        const int32_t col = static_cast<int32_t>(i % h.columns), row = static_cast<int32_t>(i / h.columns);
        if (c.extraOffset != -1 && !extraSound(extras, h.extraBytes, c.extraOffset)) return false;
        if (c.textOffset >= 0) {
            if (c.textOffset >= h.textBytes) return false;
            // Text from outside must be checked rich text before any walk:
            // codes may hold NUL bytes, so a NUL before the pool's end is
            // not enough; the text's own end must lie inside the pool.
            if (txCheckText(reinterpret_cast<const char*>(texts) + c.textOffset, h.textBytes - c.textOffset) < 0)
                return false;
        } else if (c.textOffset != kTbNoText && c.textOffset != kTbCovered) {
            return false;
        }
        if ((c.colSpan || c.rowSpan) &&
            (col + (c.colSpan ? c.colSpan : 1) > h.columns || row + (c.rowSpan ? c.rowSpan : 1) > h.rows))
            return false;
        if (c.textOffset == kTbCovered) {
            // The anchor it names must be a join that reaches over this cell.
            const int32_t ac = c.column - ox, ar = c.row - oy;
            if (ac < 0 || ar < 0 || ac >= h.columns || ar >= h.rows) return false;
            TbCell a;
            memcpy(&a, p + l.cellsAt + (int64_t(ar) * h.columns + ac) * kTbCellSize, sizeof a);
            if (!a.colSpan && !a.rowSpan) return false;
            const int32_t lastCol = ac + (a.colSpan ? a.colSpan : 1) - 1;
            const int32_t lastRow = ar + (a.rowSpan ? a.rowSpan : 1) - 1;
            if (col < ac || col > lastCol || row < ar || row > lastRow) return false;
            if (c.extraOffset != -1) return false;
        }
    }
    return true;
}
