// Thin version: one cell's text, until the full cell model lands.
#include "tables/tbcell.h"
#include <cstring>
#include <string>
#include "model/obj.h"
#include "tables/tbops.h"

namespace {
// The block of a locked table record and its measured layout.
bool tableLayout(const ObjRec* r, int32_t total, const unsigned char** block, int32_t* n,
                 TbLayout* layout)
{
    if (!r || (r->type != 45 && r->type != 54)) return false;
    int32_t at = kObHeaderSize + r->nameLen;
    if (total < at) return false;
    *block = reinterpret_cast<const unsigned char*>(r) + at;
    *n = total - at;
    return tbMeasure(*block, *n, kTbHeadSize, kTbCellSize, layout);
}

// Where cell (column, row) starts in the block; -1 when there is none.
int64_t cellOffset(const unsigned char* block, const TbLayout& l, int16_t column, int16_t row)
{
    TbHead head;
    memcpy(&head, block, sizeof head);
    if (column < 0 || row < 0 || column >= head.columns || row >= head.rows) return -1;
    int64_t index = static_cast<int64_t>(row) * head.columns + column;
    if (index >= l.cellCount) return -1;
    return l.cellsAt + index * kTbCellSize;
}
}  // namespace

GmHandle tbGetCellText(GmHandle obj, int16_t column, int16_t row)
{
    std::string text;
    {
        GmLock<ObjRec> r(obj);
        const unsigned char* block;
        int32_t n;
        TbLayout l;
        if (!r || !tableLayout(r.get(), static_cast<int32_t>(gmSize(obj)), &block, &n, &l)) return nullptr;
        int64_t at = cellOffset(block, l, column, row);
        if (at < 0 || at + kTbCellSize > n) return nullptr;
        TbCell cell;
        memcpy(&cell, block + at, sizeof cell);
        if (cell.textOffset < 0) return nullptr;
        TbHead head;
        memcpy(&head, block, sizeof head);
        // The pool is the second area after the cells.
        int64_t pool = l.moreAt + head.extraBytes;
        int64_t poolEnd = l.end;
        int64_t start = pool + cell.textOffset;
        if (start >= poolEnd) return nullptr;
        const void* nul = memchr(block + start, 0, static_cast<size_t>(poolEnd - start));
        if (!nul) return nullptr;
        text.assign(reinterpret_cast<const char*>(block + start),
                    static_cast<const unsigned char*>(nul) - (block + start));
    }
    if (text.empty()) return nullptr;
    return gmFromStr(text.c_str());
}
