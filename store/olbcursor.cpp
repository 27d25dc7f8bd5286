// The library cursor: keeps the file open and walks the directory read
// when it was opened.
#include <cstring>
#include "foundation/flfile.h"
#include "store/olbint.h"

namespace {
// Walks the valid entries of one library through a directory block and an open file that both live
// as long as the cursor. Each positioning call finds a slot in the block, stores it as the current
// position and lets readSlot fetch the record from the file. olbCursorNext continues from that
// stored slot, whichever call set it. A cursor starts in olbOpenCursor and must end in
// olbCloseCursor, which closes the file and frees the block but leaves the library descriptor
// alone.
struct OlbCursorRec {
    GmHandle lib;      // not owned
    HANDLE file;
    int32_t fileSize;
    GmHandle hdr;      // owned
    int32_t slot;      // -1 before the first read
};

// Reads the record of a slot the caller found valid; the name goes out
// only with a record.
GmHandle readSlot(OlbCursorRec* c, int32_t slot, char* name, bool report = true)
{
    // The entry is copied out so that the directory lock can end before the file is read.
    LibEntry e;
    {
        GmLock<unsigned char> p(c->hdr);
        e = olbEntries(p.get())[slot];
    }
    GmHandle record = olbReadRecordAt(c->file, c->fileSize, &e, report, nullptr);
    if (record && name) {
        memcpy(name, e.name, 31);
        name[31] = 0;
    }
    return record;
}

// The first valid slot from `from` on, or -1.
int32_t validFrom(GmHandle hdr, int32_t from)
{
    int32_t slots = olbHdrSlots(hdr);
    GmLock<unsigned char> p(hdr);
    // olbNextValid starts one past the slot it is given, so `from` 0 is passed as -1 and slot 0 is
    // tested too.
    return p ? olbNextValid(olbEntries(p.get()), slots, from - 1) : -1;
}
}  // namespace

GmHandle olbOpenCursor(HWND owner, GmHandle lib)
{
    if (!lib) return nullptr;
    OlbBlock hdr(olbReadLibHdrAdopt(owner, lib));
    if (!hdr.get()) return nullptr;
    int32_t size = 0;
    HANDLE file = olbOpenFile(lib, &size);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle cursor = gmReAlloc(nullptr, sizeof(OlbCursorRec));
    if (!cursor) {
        // The file is a bare handle here and has to be closed by hand, while `hdr` still owns the
        // directory block until release() hands it to the cursor.
        flClose(file);
        return nullptr;
    }
    GmLock<OlbCursorRec> c(cursor);
    c->lib = lib;
    c->file = file;
    c->fileSize = size;
    c->hdr = hdr.release();
    // olbCursorNext adds one before it looks, so a walk may begin with it directly and starts at
    // slot 0.
    c->slot = -1;
    return cursor;
}

void olbCloseCursor(HWND, GmHandle* cursor)
{
    if (!cursor || !*cursor) return;
    {
        GmLock<OlbCursorRec> c(*cursor);
        if (c) {
            flClose(c->file);
            gmFree(c->hdr);
        }
    }
    // The cursor's own lock ended with the block above, so the memory is no longer locked when it
    // is freed.
    gmFree(*cursor);
    *cursor = nullptr;
}

GmHandle olbCursorGetLib(GmHandle cursor)
{
    GmLock<OlbCursorRec> c(cursor);
    return c ? c->lib : nullptr;
}

// Without a valid entry the result is null, the status stays 0 and the position is not moved.
GmHandle olbCursorFirst(GmHandle cursor, char* name, int* status)
{
    if (status) *status = 0;
    if (name) name[0] = 0;
    GmLock<OlbCursorRec> c(cursor);
    if (!c) return nullptr;
    int32_t slot = validFrom(c->hdr, 0);
    if (slot < 0) return nullptr;
    c->slot = slot;
    return readSlot(c.get(), slot, name);
}

// Status -1 means the end or no cursor. A record that cannot be read also gives null, but with
// status 0, so a walk can go on past it.
GmHandle olbCursorNext(GmHandle cursor, char* name, int* status)
{
    if (status) *status = 0;
    if (name) name[0] = 0;
    GmLock<OlbCursorRec> c(cursor);
    if (!c) {
        if (status) *status = -1;
        return nullptr;
    }
    c->slot += 1;
    // With slot 0 current, slot 1 deleted and slot 2 valid, the search starts at 1 and settles on
    // 2.
    int32_t slot = validFrom(c->hdr, c->slot);
    if (slot < 0) {
        if (status) *status = -1;
        return nullptr;
    }
    c->slot = slot;
    return readSlot(c.get(), slot, name);
}

bool olbCursorAtEnd(int status) { return status == -1; }

// Takes a raw slot number, not an ordinal; a deleted or empty slot gives null and leaves the
// position alone.
GmHandle olbCursorAt(GmHandle cursor, int32_t slot, char* name, int* status)
{
    if (status) *status = 0;
    if (name) name[0] = 0;
    GmLock<OlbCursorRec> c(cursor);
    if (!c || slot < 0 || slot >= olbHdrSlots(c->hdr)) return nullptr;
    {
        GmLock<unsigned char> p(c->hdr);
        if (!olbEntryIsValid(&olbEntries(p.get())[slot])) return nullptr;
    }
    c->slot = slot;
    return readSlot(c.get(), slot, name);
}

GmHandle olbCursorNth(GmHandle cursor, int32_t n, char* name, int* status)
{
    if (status) *status = 0;
    if (name) name[0] = 0;
    GmLock<OlbCursorRec> c(cursor);
    if (!c) return nullptr;
    int32_t slot;
    {
        int32_t slots = olbHdrSlots(c->hdr);
        GmLock<unsigned char> p(c->hdr);
        slot = olbNthValid(olbEntries(p.get()), slots, n);
    }
    if (slot < 0) return nullptr;
    c->slot = slot;
    return readSlot(c.get(), slot, name);
}

GmHandle olbCursorNthQuiet(GmHandle cursor, int32_t n, char* name, int* status)
{
    if (status) *status = 0;
    if (name) name[0] = 0;
    GmLock<OlbCursorRec> c(cursor);
    if (!c) return nullptr;
    int32_t slot;
    {
        int32_t slots = olbHdrSlots(c->hdr);
        GmLock<unsigned char> p(c->hdr);
        slot = olbNthValid(olbEntries(p.get()), slots, n);
    }
    if (slot < 0) return nullptr;
    c->slot = slot;
    // Differs from olbCursorNth only in passing false for `report` to the record read.
    return readSlot(c.get(), slot, name, false);
}

// The position is not changed, so a lookup in the middle of a walk does not disturb the next
// olbCursorNext.
GmHandle olbCursorByName(GmHandle cursor, const char* name, int* status)
{
    if (status) *status = 0;
    GmLock<OlbCursorRec> c(cursor);
    if (!c) return nullptr;
    int32_t slot = olbFindEntry(c->hdr, name);
    return slot < 0 ? nullptr : readSlot(c.get(), slot, nullptr);
}

int32_t olbCursorUsedCount(GmHandle cursor)
{
    GmLock<OlbCursorRec> c(cursor);
    // The head is read directly below, so the block must pass the size rule first.
    if (!c || !olbHdrIsSound(c->hdr)) return 0;
    GmLock<LibHdr> h(c->hdr);
    return h->used;
}

int32_t olbCursorSlot(GmHandle cursor)
{
    GmLock<OlbCursorRec> c(cursor);
    return c ? c->slot : -1;
}
