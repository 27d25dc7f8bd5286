// Measuring table blocks held in memory or read from a file.
#include "tables/tbblock.h"
#include <cstring>

namespace {
int16_t get16(const unsigned char* p) { int16_t v; memcpy(&v, p, 2); return v; }
int32_t get32(const unsigned char* p) { int32_t v; memcpy(&v, p, 4); return v; }
}  // namespace

bool tbMeasure(const void* block, int32_t n, int32_t headSize, int32_t cellSize, TbLayout* out)
{
    if (!block || n < headSize || headSize < 60) return false;
    const unsigned char* p = static_cast<const unsigned char*>(block);
    const int64_t columns = get16(p + offsetof(TbHead, columns));
    const int64_t rows = get16(p + offsetof(TbHead, rows));
    const int64_t area = get16(p + offsetof(TbHead, areaBytes));
    const int64_t more1 = get32(p + offsetof(TbHead, moreBytes1));
    const int64_t more2 = get32(p + offsetof(TbHead, moreBytes2));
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
