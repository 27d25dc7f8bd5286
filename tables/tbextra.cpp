// Cell extra blocks of entry cells: replacing one inside a table record,
// building one from an entry-cell description, and the conversions between
// a cell, its extra block and a text format.
#include <cstring>
#include <vector>
#include "model/tag.h"
#include "richtext/txformat.h"
#include "tables/tbops.h"

namespace {
bool validCell(const TbHead* h, int16_t column, int16_t row)
{
    return column >= 0 && row >= 0 && column < h->columns && row < h->rows;
}
}  // namespace

// Replaces an existing block only: a cell without one, or any failed check, leaves the object as
// it was. The extra handle is only read and stays with the caller.
GmHandle tbSetCellExtra(GmHandle obj, int16_t column, int16_t row, GmHandle extra)
{
    if (!obj || !extra) return obj;
    // The new block is copied out first: it must not be read while the
    // record it goes into moves its bytes.
    std::vector<unsigned char> fresh;
    {
        GmLock<unsigned char> x(extra);
        if (!x || gmSize(extra) < sizeof(TbCellExtra)) return obj;
        TbCellExtra e;
        memcpy(&e, x.get(), sizeof e);
        // The block must really hold the bytes its header claims; anything beyond them is not
        // copied.
        if (e.bytes < 0 || gmSize(extra) < sizeof e + static_cast<uint32_t>(e.bytes)) return obj;
        fresh.assign(x.get(), x.get() + sizeof e + e.bytes);
    }
    int32_t length, at, oldN;
    {
        GmLock<ObjRec> r(obj);
        TbAreas a;
        if (!r || !tbAreasOf(r.get(), &a) || !validCell(a.head, column, row)) return obj;
        const int32_t off = a.cells[row * a.head->columns + column].extraOffset;
        // The offset must leave room for a whole 16-byte header before that header is read.
        if (off < 0 || off > a.head->extraBytes - static_cast<int32_t>(sizeof(TbCellExtra))) return obj;
        TbCellExtra old;
        memcpy(&old, a.extras + off, sizeof old);
        oldN = static_cast<int32_t>(sizeof old) + (old.bytes > 0 ? old.bytes : 0);
        if (oldN > a.head->extraBytes - off) return obj;
        length = r->length;
        // Kept as a distance from the record's start, since the pointers are stale once the lock
        // ends and the bytes move.
        at = static_cast<int32_t>(a.extras - reinterpret_cast<unsigned char*>(r.get())) + off;
    }
    const int32_t newN = static_cast<int32_t>(fresh.size());
    if (!gmReplaceBytes(obj, length, at, oldN, fresh.data(), newN)) return obj;
    // The areas before the extras did not move; the record's length is set
    // last so that the old lengths still measure it.
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!tbAreasOf(r.get(), &a)) return obj;
    a.head->extraBytes += newN - oldN;
    const int32_t off = a.cells[row * a.head->columns + column].extraOffset;
    // Blocks behind the replaced one shift by the difference. If the block at 16 grows from 16 to
    // 40 bytes, an offset of 32 becomes 56, while 16 itself and lower offsets stay.
    for (int32_t i = 0; i < a.head->columns * a.head->rows; ++i)
        if (a.cells[i].extraOffset > off) a.cells[i].extraOffset += newN - oldN;
    r->length = length + newN - oldN;
    return obj;
}

// Turns the block into one for the description and answers the handle to use from then on. When
// the equation is too long or memory runs out, the old block comes back unchanged.
GmHandle tbExtraBuild(GmHandle block, const TbEntryDesc* desc, const char* equation)
{
    if (!desc) return block;
    const size_t len = equation ? strlen(equation) : 0;
    if (len + 1 > static_cast<size_t>(kTagEntryMaxData)) return block;
    // The count includes the NUL: "A1+B1" gives n = 6 and a list of kTagEntryHead + 6 bytes. An
    // empty equation gives no list at all.
    const int16_t n = static_cast<int16_t>(len ? len + 1 : 0);
    const int16_t listBytes = static_cast<int16_t>(n ? kTagEntryHead + n : 0);
    TbCellExtra head = {};
    // The old header is read before the resize, so fields not set below keep their values; a
    // missing or too short block starts from zeros.
    if (block) {
        GmLock<unsigned char> p(block);
        if (p && gmSize(block) >= sizeof head) memcpy(&head, p.get(), sizeof head);
    }
    GmHandle out = gmReAlloc(block, static_cast<int32_t>(sizeof head) + listBytes);
    if (!out) return block;
    head.dataType = desc->dataType;
    head.focus = desc->focus;
    head.displayFormat = desc->displayFormat;
    head.count = n ? 1 : 0;
    head.bytes = listBytes;
    // The list is written anew with the equation as its single entry, so no other bit may stay in
    // the mask.
    if (n)
        head.mask = kTbExtraEquation;
    else
        head.mask &= ~static_cast<uint32_t>(kTbExtraEquation);
    GmLock<unsigned char> p(out);
    memcpy(p.get(), &head, sizeof head);
    if (n) {
        const int32_t tag = kTbExtraEquation;
        // The entry is the tag, its length at +4 and the text at kTagEntryHead.
        memcpy(p.get() + sizeof head, &tag, 4);
        memcpy(p.get() + sizeof head + 4, &n, 2);
        memcpy(p.get() + sizeof head + kTagEntryHead, equation, static_cast<size_t>(n));
    }
    return out;
}

// Parts whose source is null stay zero. The alignment comes from the parameter, even when a format
// is given.
void tbEntryDescFromExtra(TbEntryDesc* out, const unsigned char* extra, int32_t align, const TxFormat* format)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    out->align = align;
    if (extra) {
        TbCellExtra e;
        memcpy(&e, extra, sizeof e);
        out->dataType = e.dataType;
        out->focus = e.focus;
        out->displayFormat = e.displayFormat;
    }
    if (format) {
        out->font = format->font;
        out->editOpts = format->flags & 0xFFFF;
    }
}

void tbCellFormat(TxFormat* out, const TbCell* cell)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    if (!cell) return;
    out->font = cell->font;
    out->align = static_cast<uint16_t>(cell->align);
    // The cast stops sign extension: an editOpts of -1 becomes 0xFFFF.
    out->flags = static_cast<uint16_t>(cell->editOpts);
}
