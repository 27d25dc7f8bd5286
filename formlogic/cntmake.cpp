// New counter and entry reference records and their setters.
#include "formlogic/cntmake.h"
#include <cstring>
#include "formlogic/cntobj.h"
#include "model/obdata.h"
#include "model/objtypes.h"

namespace {
// The fixed part of 78 bytes and this room make the 110 bytes of kErfNewOwnLength.
const int32_t kErfNameRoom = 32;

static_assert(kCntNewSize == kObHeaderSize + kCntFixedSize, "counter record size");
static_assert(kErfNewSize == kObHeaderSize + kErfNewOwnLength, "reference record size");
static_assert(kErfNewOwnLength == kErfFixedSize + kErfNameRoom, "reference type data");

// The header of a record of `size` bytes: the given block's header kept,
// no name, the size and the type set.
GmHandle resized(GmHandle block, int32_t size, int16_t type)
{
    // Noted before the resize: a new block is zeroed whole, whereas a given one keeps its header
    // fields apart from size, name length and type.
    const bool fresh = block == nullptr;
    GmHandle h = gmReAlloc(block, size);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    if (fresh) memset(r.get(), 0, static_cast<size_t>(size));
    r->length = size;
    // Without a name the type data starts right behind the header. Any old name and old type data
    // therefore fall inside the range cleared below.
    r->nameLen = 0;
    r->type = type;
    memset(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, 0, static_cast<size_t>(size - kObHeaderSize));
    return h;
}
}  // namespace

GmHandle cntNew(GmHandle block, const LOGFONTA* font, int16_t align, int16_t frameStyle, uint32_t corner)
{
    GmHandle h = resized(block, kCntNewSize, kObtCounter);
    if (!h) return nullptr;
    // The data is built in a zeroed local and copied over in one go, so fields not set here, the
    // font included when none is given, are written as 0.
    CounterData d = {};
    d.ownLength = kCntFixedSize;
    d.counterType = 0;
    d.reserved1 = 5;
    d.align = align;
    d.frameStyle = frameStyle;
    d.corner = corner;
    d.base = 0;
    d.increment = 1;
    d.reserved3 = 1;
    if (font) d.font = *font;
    GmLock<ObjRec> r(h);
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, &d, sizeof d);
    return h;
}

GmHandle erfNew(GmHandle block, const LOGFONTA* font, int16_t align, int16_t frameStyle, uint32_t corner)
{
    GmHandle h = resized(block, kErfNewSize, kObtEntryReference);
    if (!h) return nullptr;
    EntryRefData d = {};
    d.ownLength = kErfNewOwnLength;
    d.align = align;
    d.frameStyle = frameStyle;
    d.corner = corner;
    if (font) d.font = *font;
    GmLock<ObjRec> r(h);
    // Set after resized, because a given block would otherwise keep the fill kind of its old
    // header.
    r->fillKind = kFillSolid;
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, &d, sizeof d);
    return h;
}

void cntSetAlign(GmHandle obj, int16_t align)
{
    GmLock<ObjRec> r(obj);
    // cntDataOf answers null for another record type or a record too short for the fixed part, and
    // the setter then does nothing. The other setters rely on the same test.
    if (CounterData* d = cntDataOf(r.get())) d->align = align;
}

void erfSetAlign(GmHandle obj, int16_t align)
{
    GmLock<ObjRec> r(obj);
    if (EntryRefData* d = erfDataOf(r.get())) d->align = align;
}

void cntSetFrame(GmHandle obj, int16_t frameStyle, uint32_t corner)
{
    GmLock<ObjRec> r(obj);
    CounterData* d = cntDataOf(r.get());
    if (!d) return;
    d->frameStyle = frameStyle;
    d->corner = corner;
}

void erfSetFrame(GmHandle obj, int16_t frameStyle, uint32_t corner)
{
    GmLock<ObjRec> r(obj);
    EntryRefData* d = erfDataOf(r.get());
    if (!d) return;
    d->frameStyle = frameStyle;
    d->corner = corner;
}

void erfGetRefName(GmHandle obj, char out[32])
{
    if (!out) return;
    // Emptied first, so that each early return below leaves a valid empty string.
    out[0] = 0;
    GmLock<ObjRec> r(obj);
    EntryRefData* d = erfDataOf(r.get());
    if (!d) return;
    // The name is read only within the type data and the record.
    const int32_t own = d->ownLength;
    // Two conditions: the type data must have at least one byte behind the fixed part, and all of
    // it must lie inside the record.
    if (own <= kErfFixedSize || !obDataAt(r.get(), 0, own)) return;
    const char* name = reinterpret_cast<const char*>(d) + kErfFixedSize;
    const size_t n = strnlen(name, static_cast<size_t>(own - kErfFixedSize));
    // A name with no NUL inside its area counts as none.
    if (n >= static_cast<size_t>(own - kErfFixedSize)) return;
    // Longer names are cut to 31 characters, which leaves the last byte of out for the NUL.
    const size_t kept = n < 31 ? n : 31;
    memcpy(out, name, kept);
    out[kept] = 0;
}

bool erfSetRefName(GmHandle obj, const char* name)
{
    char text[32] = "";
    // strncpy writes no NUL when the name has 31 characters or more; the zeroed 32nd byte ends the
    // text then.
    if (name) strncpy(text, name, 31);
    // Numbers rather than pointers are carried out of the locked scope, since the record may move
    // when it is resized.
    int32_t own, length, at;
    {
        GmLock<ObjRec> r(obj);
        EntryRefData* d = erfDataOf(r.get());
        if (!d || d->ownLength < kErfFixedSize) return false;
        own = d->ownLength;
        length = r->length;
        at = kObHeaderSize + r->nameLen;
        // The sum is made in 64 bits so that a huge stored length cannot wrap round and pass the
        // test.
        if (int64_t(at) + own > length) return false;
    }
    // Room for 32 bytes after the fixed part; what followed the type data
    // (nothing in records made here) moves up with it.
    if (own < kErfNewOwnLength) {
        const int32_t grow = kErfNewOwnLength - own;
        // Resizing happens while no lock of this function is held, and before any change, so a
        // failure leaves the record as it was.
        if (!obReAlloc(obj, length + grow)) return false;
        GmLock<ObjRec> r(obj);
        unsigned char* p = reinterpret_cast<unsigned char*>(r.get());
        // The bytes behind the type data move before the gap is cleared, or the memset would wipe
        // them. With own at 78 they move up by 32; the ranges may overlap, hence memmove.
        memmove(p + at + kErfNewOwnLength, p + at + own, static_cast<size_t>(length - at - own));
        memset(p + at + own, 0, static_cast<size_t>(grow));
        r->length = length + grow;
        reinterpret_cast<EntryRefData*>(p + at)->ownLength = kErfNewOwnLength;
        own = kErfNewOwnLength;
    }
    GmLock<ObjRec> r(obj);
    unsigned char* p = reinterpret_cast<unsigned char*>(r.get()) + at + kErfFixedSize;
    // The whole area is cleared, so nothing of a longer earlier name stays behind the new one. It
    // has at least 32 bytes by now, enough for 31 characters and the NUL.
    memset(p, 0, static_cast<size_t>(own - kErfFixedSize));
    memcpy(p, text, strlen(text));
    return true;
}
