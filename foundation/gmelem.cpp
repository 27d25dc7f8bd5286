// Arrays of fixed-size elements held in a block, and small array helpers.
#include "foundation/gm.h"
#include <cstdlib>
#include <cstring>

// Treats a block as an array in which element i starts at i * size, with the count held by the
// caller. Storing past the end grows the block and zero-fills skipped elements; the caller then
// raises its count. Offsets are computed in 64 bits where the block is checked, so large indexes
// are refused instead of wrapping.
GmHandle gmPutElem(GmHandle h, int32_t index, const void* elem, int32_t size)
{
    if (index < 0 || size <= 0) return nullptr;
    int64_t offset = static_cast<int64_t>(index) * size;
    if (offset + size > 0x7FFFFFFF) return nullptr;
    return gmWriteBytes(h, static_cast<int32_t>(offset), elem, size);
}

// Both the caller's count and the block's real size must cover the element; otherwise it answers 0
// and out is untouched.
int gmGetElem(GmHandle h, int32_t count, int32_t index, void* out, int32_t size)
{
    if (!h || index < 0 || index >= count || size <= 0) return 0;
    int64_t offset = static_cast<int64_t>(index) * size;
    if (offset + size > gmSize(h)) return 0;
    GmLock<unsigned char> p(h);
    if (!p) return 0;
    memcpy(out, p.get() + offset, size);
    return 1;
}

// Later elements move down and the vacated last slot is zeroed. The block keeps its size, and the
// caller must lower its count.
void gmDeleteElem(GmHandle h, int32_t count, int32_t index, int32_t size)
{
    if (!h || index < 0 || index > count - 1 || size <= 0) return;
    if (static_cast<int64_t>(count) * size > gmSize(h)) return;
    GmLock<> p(h);
    if (p) bufDeleteElem(p.get(), count, index, size);
}

void bufDeleteElem(void* p, int32_t count, int32_t index, int32_t size)
{
    bufDeleteRange(p, static_cast<uint32_t>(count) * size, static_cast<uint32_t>(index) * size,
                   static_cast<uint32_t>(size));
}

int gmPopElem(GmHandle* h, int32_t* count, void* out, int32_t size, bool freeEmpty)
{
    if (!*h || *count <= 0 || static_cast<int64_t>(*count) * size > gmSize(*h)) {
        // A failed pop still hands back a defined, all-zero element.
        memset(out, 0, size);
        return 0;
    }
    {
        // The lock's scope closes before the block may be freed below.
        GmLock<unsigned char> p(*h);
        unsigned char* last = p.get() + (*count - 1) * size;
        memcpy(out, last, size);
        memset(last, 0, size);
    }
    --*count;
    if (*count == 0 && freeEmpty) {
        gmFree(*h);
        *h = nullptr;
    }
    return 1;
}

// Here to is the index in the finished array: moving 0 to 2 in A B C D first closes up to B C D,
// then inserts to give B C A D. If no temporary block can be had, the order stays unchanged.
void arrMoveElem(void* p, int32_t count, int32_t from, int32_t to, int32_t size)
{
    if (from == to || from < 0 || to < 0 || from >= count || to >= count || size <= 0) return;
    GmHandle tmp = gmFromBytes(static_cast<unsigned char*>(p) + from * size, size);
    if (!tmp) return;
    bufDeleteRange(p, static_cast<uint32_t>(count) * size, static_cast<uint32_t>(from) * size,
                   static_cast<uint32_t>(size));
    {
        GmLock<> t(tmp);
        bufInsertBytes(p, (count - 1) * size, to * size, t.get(), size);
    }
    gmFree(tmp);
}

// Each span includes its start but not its end. With start 5 and widths 10, 20, 30, position 15
// answers 1, 4 answers -1 and 65 answers 3, the count.
int16_t arrIndexAtPos(int32_t pos, int32_t start, const int32_t* widths, int16_t count)
{
    if (pos < start) return -1;
    int64_t edge = start;
    for (int16_t i = 0; i < count; ++i) {
        edge += widths[i];
        if (pos < edge) return i;
    }
    return count;
}

int cmpInts(const void* a, const void* b)
{
    int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    // Compared, not subtracted, as a difference of two int32 values can overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

void arrSortInts(int32_t* values, int32_t n)
{
    if (values && n > 1) qsort(values, n, sizeof(int32_t), cmpInts);
}
