// Whole-table words and the table data kept for undo.
#include "tables/tbwholecell.h"
#include <cstring>
#include "model/obj.h"
#include "tables/tbops.h"

namespace {
// The kept data: the object's three colours, the length of what follows,
// then the record's bytes from the table block on. Blocks may be larger
// than asked for, so the length is kept rather than taken from the size.
const int32_t kColoursBytes = 3 * 4, kKeptHead = kColoursBytes + 4;

// Runs the change on the header and on every cell with its row; false for
// an object that is no table.
template <class Change>
bool eachCell(GmHandle obj, Change change)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    const int16_t columns = a.head->columns;
    const int32_t n = columns * a.head->rows;
    for (int32_t i = 0; i < n; ++i) change(a.head, &a.cells[i], i / columns);
    return true;
}
}  // namespace

bool tbSetAllBorders(GmHandle obj, int16_t word)
{
    return eachCell(obj, [&](TbHead* h, TbCell* c, int) {
        h->defBorder = word;
        c->border = word;
    });
}

bool tbSetAllEditOpts(GmHandle obj, uint16_t word)
{
    return eachCell(obj, [&](TbHead* h, TbCell* c, int) {
        h->defEditOpts = word;
        c->editOpts = static_cast<int16_t>(word);
    });
}

bool tbApplyGuideBits(GmHandle obj)
{
    return eachCell(obj, [&](TbHead* h, TbCell* c, int row) {
        c->border = static_cast<int16_t>((c->border & ~2) | (h->defBorder & 2));
        if (row == 1) c->border = static_cast<int16_t>((c->border & ~8) | (h->defBorder & 8));
    });
}

int tbGetTabSeq(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return -1;
    return a.head->tabSeq;
}

bool tbPutTabSeq(GmHandle obj, uint8_t value)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    a.head->tabSeq = value;
    return true;
}

GmHandle tbSaveTableData(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return nullptr;
    const int32_t at = kObHeaderSize + r->nameLen;
    const int32_t n = r->length - at;
    if (n <= 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, kKeptHead + n);
    GmLock<unsigned char> p(out);
    if (!p) {
        gmFree(out);
        return nullptr;
    }
    const int32_t head[4] = {r->lineColor, r->fillColor, r->backColor, n};
    memcpy(p.get(), head, kKeptHead);
    memcpy(p.get() + kKeptHead, reinterpret_cast<const unsigned char*>(r.get()) + at, static_cast<size_t>(n));
    return out;
}

bool tbRestoreTableData(GmHandle obj, GmHandle saved)
{
    if (!tbIsTable(obj)) return false;
    const int64_t size = gmSize(saved);
    if (size < kKeptHead) return false;
    GmLock<unsigned char> p(saved);
    if (!p) return false;
    int32_t head[4];
    memcpy(head, p.get(), kKeptHead);
    const int32_t used = head[3];
    if (used <= 0 || used > size - kKeptHead) return false;
    const unsigned char* block = p.get() + kKeptHead;
    if (!tbCheckBlock(block, used)) return false;
    int32_t at, length;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        at = kObHeaderSize + r->nameLen;
        length = r->length;
    }
    if (!gmReplaceBytes(obj, length, at, length - at, block, used)) return false;
    GmLock<ObjRec> r(obj);
    r->lineColor = head[0];
    r->fillColor = head[1];
    r->backColor = head[2];
    r->length = at + used;
    return true;
}
