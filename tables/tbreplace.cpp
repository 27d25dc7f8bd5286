// Replacing a table's header and extension area; the cells stay and their
// texts are laid out again through the edit table.
#include <cstring>
#include "tables/tbedit.h"
#include "tables/tbops.h"

GmHandle tbReplaceData(HWND view, GmHandle obj, GmHandle block)
{
    if (!obj || !block) return obj;
    int32_t at, oldLen, newLen, length;
    {
        GmLock<ObjRec> r(obj);
        GmLock<TbHead> b(block);
        TbAreas a;
        if (!r || !b || !tbAreasOf(r.get(), &a)) return obj;
        if (gmSize(block) < static_cast<uint32_t>(tbBlockSize(b.get())) ||
            b->extSize < static_cast<int16_t>(sizeof(TbExtHead)))
            return obj;
        // The block must describe the same cells.
        if (b->columns != a.head->columns || b->rows != a.head->rows) return obj;
        at = kObHeaderSize + r->nameLen;
        oldLen = tbBlockSize(a.head);
        newLen = tbBlockSize(b.get());
        length = r->length;
    }
    // The pool lengths stay those of the record: only the header's own
    // fields come from the block.
    GmHandle copy = gmDup(block);
    if (!copy) return obj;
    {
        GmLock<ObjRec> r(obj);
        GmLock<TbHead> c(copy);
        const TbHead* old = reinterpret_cast<const TbHead*>(reinterpret_cast<unsigned char*>(r.get()) + at);
        c->cellBytes = old->cellBytes;
        c->extraBytes = old->extraBytes;
        c->textBytes = old->textBytes;
    }
    GmHandle grown;
    {
        GmLock<unsigned char> c(copy);
        grown = gmReplaceBytes(obj, length, at, oldLen, c.get(), newLen);
    }
    gmFree(copy);
    if (!grown) return obj;
    {
        GmLock<ObjRec> r(grown);
        r->length = length - oldLen + newLen;
    }
    tbUpdateSize(grown);
    // Handles are stable: the record keeps its handle, so nothing needs to be
    // linked again and the selection still names it.
    return tbReflowObj(view, grown);
}
