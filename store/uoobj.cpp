// User object records: the keyed entries, creation, properties and content.
#include "store/uoobj.h"
#include <cstring>
#include <vector>
#include "graphics/fldframe.h"
#include "model/keyent.h"
#include "model/obdata.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"

namespace {
// Keeps a user object in one record: header, name, 106 fixed bytes, then a run of keyed entries
// that each start with their own length. Readers reach the fixed fields through uoDataOf and the
// entries through a walk bounded by the bytes held. Entry changes go through uoSetKey, which
// rebuilds the run and may resize the record; the message, content and creation functions build on
// it. Pointers to data or values point into the record, so they hold only while the caller keeps
// it locked and unresized.
int32_t dataOffsetOf(const ObjRec* r) { return kObHeaderSize + r->nameLen; }

// Bytes of entries a walk may use: up to the stated data size and the bytes
// held, whichever is shorter.
int32_t entryRoom(const UoData* d, int32_t held)
{
    if (!d || held < kUoFixed) return 0;
    const int32_t limit = d->size < held ? d->size : held;
    // A stated size of 130 with 120 bytes held leaves 120 - 106 = 14 bytes of entries; a size
    // below 106 leaves none.
    return limit > kUoFixed ? limit - kUoFixed : 0;
}

// Walks the entries (keyEntriesWalk) within the room the record gives them.
bool walk(const UoData* d, int32_t held, int32_t want, int32_t* at, int32_t* n, int32_t* used)
{
    // Set to -1 before the walk, because uoFindKey judges by this offset and not by the result: a
    // key met ahead of damage still counts as found.
    if (at) *at = -1;
    if (used) *used = 0;
    if (!d) return false;
    return keyEntriesWalk(reinterpret_cast<const unsigned char*>(d) + kUoFixed, entryRoom(d, held), d->keyCount, want,
                          at, n, used);
}

// The mask holds the keys themselves (1 content, 2 message), as tree nodes do.
void setKeyBit(UoData* d, int32_t key, bool on)
{
    // This works only while keys are single bits; a key 3 would read as content and message
    // together.
    if (on) d->keyMask |= static_cast<uint32_t>(key);
    else d->keyMask &= ~static_cast<uint32_t>(key);
}
}  // namespace

UoData* uoDataOf(ObjRec* r, int32_t* held)
{
    if (held) *held = 0;
    unsigned char* p = obDataAt(r, 0, kUoFixed);
    if (!p || r->type != kObtUserObject) return nullptr;
    // Counted from the stored record length, not the block size. With the text placeholder the
    // length is 220 and no name precedes the data, so 220 - 86 = 134 bytes are held, equal to the
    // data size.
    if (held) *held = r->length - dataOffsetOf(r);
    return reinterpret_cast<UoData*>(p);
}

bool uoKeysSound(const UoData* d, int32_t held) { return walk(d, held, -1, nullptr, nullptr, nullptr); }

const unsigned char* uoFindKey(const UoData* d, int32_t held, int32_t key, int32_t* n)
{
    int32_t at = -1, len = 0;
    walk(d, held, key, &at, &len, nullptr);
    if (at < 0) return nullptr;
    if (n) *n = len;
    // The offset is that of the entry's head, so the value lies 8 bytes further: an entry at 0 has
    // its value 114 bytes into the type data.
    return reinterpret_cast<const unsigned char*>(d) + kUoFixed + at + kUoEntryHead;
}

const char* uoMessage(const UoData* d, int32_t held)
{
    int32_t n = 0;
    const unsigned char* p = uoFindKey(d, held, kUoKeyMessage, &n);
    // The NUL must lie inside the entry's own bytes, so that a caller's strlen cannot run on into
    // the next entry or past the record.
    if (!p || n < 1 || !memchr(p, 0, static_cast<size_t>(n))) return nullptr;
    return reinterpret_cast<const char*>(p);
}

const char* uoPlaceholder(int32_t kind)
{
    switch (kind) {
    case kUoText: return "Click to enter text";
    case kUoImageLink:
    case kUoImageBuiltIn: return "Click to insert image";
    case kUoDrawing: return "Click to insert drawing";
    default: return "";
    }
}

// Gathers the entries of other keys in a side buffer, appends the new one last and writes the
// whole run back. The refusals all come before the first write here. Since the value is copied to
// the buffer first, resizing the record does not disturb it.
GmHandle uoSetKey(GmHandle obj, int32_t key, const void* bytes, int32_t n)
{
    // The upper bound keeps n + 8 far from int32 overflow.
    if (n < 0 || n > 0x7FFFFF || (n > 0 && !bytes)) return nullptr;
    std::vector<unsigned char> entries;
    int32_t base = 0, count = 0;
    {
        // This lock ends with the block, before obReAlloc may resize the record; everything needed
        // later is copied out.
        GmLock<ObjRec> r(obj);
        int32_t held = 0;
        const UoData* d = r ? uoDataOf(r.get(), &held) : nullptr;
        int32_t used = 0;
        if (!d || !walk(d, held, -1, nullptr, nullptr, &used)) return nullptr;
        base = dataOffsetOf(r.get());
        const unsigned char* e = reinterpret_cast<const unsigned char*>(d) + kUoFixed;
        // Keep every entry of other keys, in order.
        for (int32_t pos = 0; pos < used;) {
            int32_t len, k;
            // Values have any length, so an entry can start at an odd offset; memcpy reads its
            // fields without needing alignment.
            memcpy(&len, e + pos, 4);
            memcpy(&k, e + pos + 4, 4);
            if (k != key) {
                entries.insert(entries.end(), e + pos, e + pos + len);
                ++count;
            }
            // The clean walk above has shown each length to be at least 8 and within the run, so
            // the loop advances and stops at its end.
            pos += len;
        }
    }
    if (n > 0) {
        // The stored length includes the head: a 20-byte value makes an entry of 28.
        const int32_t len = n + kUoEntryHead;
        const size_t at = entries.size();
        entries.resize(at + static_cast<size_t>(len));
        memcpy(&entries[at], &len, 4);
        memcpy(&entries[at + 4], &key, 4);
        memcpy(&entries[at + kUoEntryHead], bytes, static_cast<size_t>(n));
        ++count;
    }
    const int32_t keyBytes = static_cast<int32_t>(entries.size());
    const int32_t length = base + kUoFixed + keyBytes;
    // The block is only ever grown here. A shorter run keeps the block and lowers the record
    // length instead.
    if (length > static_cast<int32_t>(gmSize(obj)) && !obReAlloc(obj, length)) return nullptr;
    GmLock<ObjRec> r(obj);
    r->length = length;
    UoData* d = uoDataOf(r.get(), nullptr);
    if (keyBytes) memcpy(reinterpret_cast<unsigned char*>(d) + kUoFixed, entries.data(), entries.size());
    d->keyCount = count;
    d->keyBytes = keyBytes;
    d->size = kUoFixed + keyBytes;
    setKeyBit(d, key, n > 0);
    return obj;
}

GmHandle uoSetMessage(GmHandle obj, const char* text)
{
    const size_t given = text ? strlen(text) : 0;
    if (!given) return uoSetKey(obj, kUoKeyMessage, nullptr, 0);
    char buf[kUoMessageMax + 1];
    const size_t n = given > static_cast<size_t>(kUoMessageMax) ? static_cast<size_t>(kUoMessageMax) : given;
    // Longer text is cut: 300 characters keep their first 255, and with the NUL make a 256-byte
    // value in an entry of 264.
    memcpy(buf, text, n);
    buf[n] = 0;
    return uoSetKey(obj, kUoKeyMessage, buf, static_cast<int32_t>(n + 1));
}

int32_t uoRecordSize(ObjRec* r)
{
    if (!r) return 0;
    const int32_t base = dataOffsetOf(r);
    int32_t held = 0;
    const UoData* d = uoDataOf(r, &held);
    // Bytes after the data are dropped from the length: with no name, 150 held and a data size of
    // 134, the length goes from 236 to 220.
    if (d && d->size >= kUoFixed && d->size <= held) r->length = base + d->size;
    else if (r->length < base) r->length = base;
    return r->length;
}

GmHandle uoCreate(GmHandle obj, const LOGFONTA* font, int16_t align, int16_t borderStyle, int32_t borderValue)
{
    if (!obj) return nullptr;
    if (static_cast<int32_t>(gmSize(obj)) < kUoNewSize && !obReAlloc(obj, kUoNewSize)) return nullptr;
    {
        GmLock<ObjRec> r(obj);
        // Length, type and name length are set before uoDataOf is called, since it refuses another
        // type or too short a record and finds the data after the name.
        r->length = kUoNewSize;
        r->type = kObtUserObject;
        r->nameLen = 0;
        r->fillKind = kFillSolid;
        UoData* d = uoDataOf(r.get(), nullptr);
        // Zeroes the mask and key count too, so uoSetKey starts from an empty run.
        memset(d, 0, sizeof *d);
        d->size = kUoFixed;
        d->kind = kUoText;
        d->align = align;
        d->borderStyle = borderStyle;
        d->borderValue = borderValue;
        d->sizeOption = kUoSizeOriginalFit;
        if (font) {
            d->font = *font;
            d->font.lfFaceName[LF_FACESIZE - 1] = 0;
        }
    }
    // Called after the lock above is released, because adding the entry can resize the record.
    return uoSetMessage(obj, uoPlaceholder(kUoText));
}

int32_t uoFrameWidth(const ObjRec* r)
{
    int32_t held = 0;
    const UoData* d = uoDataOf(const_cast<ObjRec*>(r), &held);
    return d ? fldFrameWidth(d->borderStyle) : 0;
}

// Works on the fixed fields in place, so neither the record length nor the keyed entries change.
// The frame width is derived from the style and has no setter.
int uoProperty(GmHandle obj, int code, UoPropValue* v)
{
    if (!v) return 0;
    GmLock<ObjRec> r(obj);
    UoData* d = r ? uoDataOf(r.get(), nullptr) : nullptr;
    if (!d) return 0;
    switch (code) {
    case kUoPropGetAlign: v->align = d->align; return 1;
    case kUoPropGetBorder:
        v->borderStyle = d->borderStyle;
        v->borderValue = d->borderValue;
        return 1;
    case kUoPropGetFrameWidth: v->frameWidth = fldFrameWidth(d->borderStyle); return 1;
    case kUoPropGetFont: v->font = d->font; return 1;
    case kUoPropSetAlign: d->align = v->align; return 1;
    case kUoPropSetBorder:
        d->borderStyle = v->borderStyle;
        d->borderValue = v->borderValue;
        return 1;
    case kUoPropSetFont:
        d->font = v->font;
        d->font.lfFaceName[LF_FACESIZE - 1] = 0;
        return 1;
    default: return 0;
    }
}

GmHandle uoGetContent(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    int32_t held = 0;
    const UoData* d = r ? uoDataOf(r.get(), &held) : nullptr;
    // Both the mask bit and an undamaged list are required; damage behind the content entry also
    // means no content.
    if (!d || !uoKeysSound(d, held) || !(d->keyMask & kUoKeyContent)) return nullptr;
    int32_t n = 0;
    const unsigned char* p = uoFindKey(d, held, kUoKeyContent, &n);
    if (!p || n <= 0) return nullptr;
    // Unpacked while the record is still locked, since p points into it.
    return obUnpackTaggedLocked(p, static_cast<uint32_t>(n));
}

GmHandle uoSetContent(GmHandle obj, GmHandle content)
{
    if (!content) return uoSetKey(obj, kUoKeyContent, nullptr, 0);
    PageRect own, inner;
    int32_t cx = 0, cy = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r || !uoDataOf(r.get(), nullptr)) return nullptr;
        obGetRectLocked(r.get(), &own);
        cx = r->cx;
        cy = r->cy;
    }
    // Measured before the tree is shifted, so these bounds are in page positions like the object's
    // own rectangle.
    if (!obListBounds(content, &inner)) obGetRect(content, &inner);
    // Stored relative to the centre the object had before any widening.
    obOffset(content, -cx, -cy);
    GmHandle packed = obPackTagged(content);
    obOffset(content, cx, cy);
    // Tested only after the tree has been moved back, so a failed pack also leaves the caller's
    // tree in place.
    if (!packed) return nullptr;
    GmHandle done = nullptr;
    {
        // Must stay locked through uoSetKey, which copies the value from it.
        GmLock<unsigned char> p(packed);
        done = uoSetKey(obj, kUoKeyContent, p.get(), static_cast<int32_t>(gmSize(packed)));
    }
    gmFree(packed);
    if (!done) return nullptr;
    // Wider or taller content widens the object to the left (right edge
    // kept) and heightens it upwards (bottom edge kept).
    PageRect grown = own;
    // An object from 100 to 200 that takes content 150 wide gets its left edge at 200 - 150 = 50.
    if (inner.right - inner.left > own.right - own.left) grown.left = own.right - (inner.right - inner.left);
    if (inner.bottom - inner.top > own.bottom - own.top) grown.top = own.bottom - (inner.bottom - inner.top);
    if (grown.left != own.left || grown.top != own.top) {
        GmLock<ObjRec> r(obj);
        obSetRectLocked(r.get(), &grown);
    }
    return obj;
}

bool uoIsActivated(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    const UoData* d = r ? uoDataOf(r.get(), nullptr) : nullptr;
    return d && d->activated != 0;
}

bool uoIsReusable(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    const UoData* d = r ? uoDataOf(r.get(), nullptr) : nullptr;
    return d && (d->options & kUoOptReusable);
}

bool uoHasContent(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    const UoData* d = r ? uoDataOf(r.get(), nullptr) : nullptr;
    // Looks at the mask alone, so true does not promise that uoGetContent can unpack a tree.
    return d && (d->keyMask & kUoKeyContent);
}
