// Key lists of the database utilities.
#include "rtdatabase/dbukeys.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/sel.h"
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbuwalk.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
// Builds packed lists of key texts from a walk over a database's records, and turns a chosen key
// back into its record. dbuCreateKeyData does the walk and the packing; the count, find and text
// functions read the result through ItemWalk, so they agree on where a damaged list ends. Picking
// joins the pieces: list to text, text to list box, chosen text to item, item to record by its
// stored offset. A list passed in stays the caller's to free, while one made for a single call is
// freed there.
const int16_t kTextBlock = 300;

// Walks the items of a locked list, checking each against the list's end.
class ItemWalk {
public:
    // The items handed out by next() point into the locked block, so they must not be used after
    // the walk is gone. A null or too short list leaves base_ null, and the first next() then ends
    // the walk.
    explicit ItemWalk(GmHandle list) : lock_(list)
    {
        const uint8_t* p = lock_.get();
        if (!p || gmSize(list) < sizeof(DbuListHead)) return;
        DbuListHead head;
        memcpy(&head, p, sizeof head);
        // The smaller length wins, so a head claiming more than the block holds cannot lead the
        // walk past its end.
        end_ = head.total < gmSize(list) ? head.total : gmSize(list);
        left_ = head.count;
        at_ = sizeof head;
        base_ = p;
    }
    // The next sound item, null at the end.
    const DbuKeyItem* next()
    {
        // The fixed part must fit before the size word is read. This also keeps end_ - at_ from
        // wrapping below when the head's total is smaller than the head itself.
        if (!base_ || left_ <= 0 || at_ + kDbuItemFixed > end_) return nullptr;
        uint32_t size;
        memcpy(&size, base_ + at_, 4);
        // The size is also the step to the next item; a zero let through would hand out the same
        // item again.
        if (size < kDbuItemFixed + 1 || size > end_ - at_) return nullptr;
        const char* key = reinterpret_cast<const char*>(base_ + at_ + 12);
        if (!memchr(key, 0, size - 12)) return nullptr;
        const DbuKeyItem* item = reinterpret_cast<const DbuKeyItem*>(base_ + at_);
        at_ += size;
        --left_;
        return item;
    }

private:
    GmLock<uint8_t> lock_;
    const uint8_t* base_ = nullptr;
    uint32_t end_ = 0;
    uint32_t at_ = 0;
    int32_t left_ = 0;
};

// A key of 3 characters gives size 13 + 3 = 16: 12 bytes of numbers, the 3 characters and the NUL.
void putItem(std::vector<uint8_t>* out, int32_t index, int32_t offset, const char* key, size_t length)
{
    const uint32_t size = static_cast<uint32_t>(kDbuItemFixed + length);
    const size_t at = out->size();
    out->resize(at + size);
    // Taken only after the resize, which may move the buffer.
    uint8_t* p = out->data() + at;
    memcpy(p, &size, 4);
    memcpy(p + 4, &index, 4);
    memcpy(p + 8, &offset, 4);
    memcpy(p + 12, key, length);
    p[12 + length] = 0;
}

// Needs the vector to begin with room for the head, as dbuCreateKeyData sets it up; the head is
// written last because the total is known only then.
GmHandle packList(std::vector<uint8_t>* bytes, int16_t count)
{
    DbuListHead head{static_cast<uint32_t>(bytes->size()), 0, count};
    memcpy(bytes->data(), &head, sizeof head);
    return gmFromBytes(bytes->data(), static_cast<int32_t>(bytes->size()));
}

// The filter value's bytes (its length word bounded by the block); false for
// a block too short to be a value.
bool valueBytes(GmHandle value, std::vector<uint8_t>* out)
{
    GmLock<uint8_t> p(value);
    if (!p || gmSize(value) < 6) return false;
    uint32_t length;
    memcpy(&length, p.get(), 4);
    if (length < 6 || length > gmSize(value)) return false;
    // Takes just the bytes the length word covers, so slack at the end of the block does not
    // disturb the later compare by size.
    out->assign(p.get(), p.get() + length);
    return true;
}
}  // namespace

GmHandle dbuCreateKeyData(const char* path, const char* keyName, const char* filterName, GmHandle filterValue,
                          GmHandle* formId, int32_t* fileTime)
{
    if (formId) *formId = nullptr;
    if (!keyName || !keyName[0]) return nullptr;
    DbuWalk walk(path, "dbuCreateKeyData");
    if (!walk.open()) return nullptr;
    int16_t keyType = 0;
    const int16_t key = walk.findField(keyName, &keyType);
    // An empty key name returns before this clear, so the word may then still hold an older code.
    dbuClearErr();
    if (key < 0) {
        dbuSetErr(kDbuErrNoField);
        return nullptr;
    }
    if (!dbuIsTextType(keyType)) {
        dbuSetErr(kDbuErrNotText);
        return nullptr;
    }
    int16_t filter = -1;
    if (filterName && filterName[0]) {
        filter = walk.findField(filterName, nullptr);
        if (filter < 0) {
            dbuSetErr(kDbuErrNoFilter);
            return nullptr;
        }
    }
    std::vector<uint8_t> wanted;
    const bool filtered = filter >= 0 && filterValue;
    // A malformed filter value gives no list and sets no code, rather than falling back to an
    // unfiltered list.
    if (filtered && !valueBytes(filterValue, &wanted)) return nullptr;
    if (!walk.loadHdr()) return nullptr;
    std::vector<uint8_t> bytes(sizeof(DbuListHead));
    int32_t count = 0;
    // The limit is tested first, so no further record is read once the list is full; it also keeps
    // the cast of count to 16 bits exact.
    while (count < kDbuListMax && walk.next()) {
        uint32_t length = 0;
        if (filtered) {
            const uint8_t* f = walk.field(filter, &length);
            // The compared bytes include the length word and the kind, and texts must match in
            // case here, unlike in dbuFindKeyItem.
            if (!f || length != wanted.size() || memcmp(f, wanted.data(), length) != 0) continue;
        }
        const uint8_t* k = walk.field(key, &length);
        if (!k || length <= 6) continue;
        int16_t kind;
        memcpy(&kind, k + 4, 2);
        if (kind != kTextBlock) continue;
        const char* text = reinterpret_cast<const char*>(k + 6);
        // The text may fill its block without a NUL: a block of length 10 gives at most 4
        // characters.
        const size_t n = strnlen(text, length - 6);
        if (n == 0) continue;
        putItem(&bytes, walk.slot(), walk.offset(), text, n);
        ++count;
    }
    if (count == 0) return nullptr;
    GmHandle list = packList(&bytes, static_cast<int16_t>(count));
    if (!list) return nullptr;
    if (fileTime) *fileTime = walk.modTime();
    // Handed over only once the list exists, so after a null result the caller has no FormID to
    // free.
    if (formId) *formId = walk.takeFormId();
    return list;
}

GmHandle dbuGetKeyList(const char* path, const char* keyName, GmHandle* formId, int32_t* fileTime)
{
    return dbuCreateKeyData(path, keyName, nullptr, nullptr, formId, fileTime);
}

int32_t dbuKeyCount(GmHandle list)
{
    ItemWalk items(list);
    int32_t n = 0;
    while (items.next()) ++n;
    return n;
}

bool dbuFindKeyItem(GmHandle list, const char* key, DbuKeyItem* out)
{
    if (!key || !key[0]) return false;
    ItemWalk items(list);
    while (const DbuKeyItem* item = items.next()) {
        // The first match wins: with records keyed "Smith" and "SMITH", either text finds the one
        // listed first.
        if (lstrcmpiA(item->key, key) != 0) continue;
        if (out) {
            out->size = item->size;
            out->index = item->index;
            out->offset = item->offset;
            // DbuKeyItem has room for one character only, so the key text itself is not copied
            // out.
            out->key[0] = '\0';
        }
        return true;
    }
    return false;
}

GmHandle dbuReadKeyRecord(const char* path, const DbuKeyItem* item, char* name, GmHandle* formId)
{
    if (name) name[0] = '\0';
    if (formId) *formId = nullptr;
    if (!item || !path || !path[0]) return nullptr;
    uint32_t size = 0;
    int32_t left = 0, time = 0;
    GmHandle id = nullptr;
    HANDLE file = fdbOpenDb(path, &size, &id, &left, &time);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle record = nullptr;
    GmHandle hdr = olbLoadLibHdr(file, &left);
    // A stale item (its slot gone, its offset past the end) reads nothing.
    const bool slotOk = hdr && item->index >= 0 && item->index < olbHdrSlots(hdr);
    // The test for a positive offset comes before the cast, since a negative one would turn into a
    // huge unsigned number.
    if (slotOk && item->offset > 0 && static_cast<uint32_t>(item->offset) < size) {
        if (name) olbGetEntryName(hdr, item->index, name);
        // Bytes from the record to the end of the file, as the limit for the read: size 1000 and
        // offset 900 leave 100.
        int32_t room = static_cast<int32_t>(size - static_cast<uint32_t>(item->offset));
        if (flSeek(file, static_cast<uint32_t>(item->offset))) record = flReadPacketErr(file, &room, true, nullptr);
    }
    gmFree(hdr);
    flClose(file);
    // The FormID goes out only together with a record; otherwise, or when the caller did not ask
    // for it, it is freed here.
    if (record && formId) *formId = id;
    else gmFree(id);
    // The name was filled in before the read, so a failed read has to blank it again.
    if (!record && name) name[0] = '\0';
    return record;
}

GmHandle dbuKeyListText(GmHandle list, char delim)
{
    if (!list) return nullptr;
    std::string text;
    ItemWalk items(list);
    while (const DbuKeyItem* item = items.next()) {
        text += item->key;
        text += delim;
    }
    return gmFromBytes(text.c_str(), static_cast<int32_t>(text.size() + 1));
}

GmHandle dbuFilteredKeyText(HWND, const char* path, const char* keyName, const char* filterName,
                            GmHandle filterValue, char delim)
{
    GmHandle list = dbuCreateKeyData(path, keyName, filterName, filterValue, nullptr, nullptr);
    GmHandle text = dbuKeyListText(list, delim);
    gmFree(list);
    return text;
}

GmHandle dbuKeyText(HWND, const char* path, const char* keyName, GmHandle list, char delim)
{
    if (list) return dbuKeyListText(list, delim);
    GmHandle own = dbuGetKeyList(path, keyName, nullptr, nullptr);
    GmHandle text = dbuKeyListText(own, delim);
    gmFree(own);
    return text;
}

GmHandle dbuPickRecordByKey(HWND w, const char* path, const char* keyName, GmHandle list, const char* initial)
{
    GmHandle own = list ? nullptr : dbuGetKeyList(path, keyName, nullptr, nullptr);
    GmHandle keys = list ? list : own;
    GmHandle record = nullptr;
    GmHandle text = dbuKeyListText(keys, '\n');
    if (text && dbuKeyCount(keys) > 0) {
        GmHandle chosen = lbxSelectInit(w, "Select a Record", text, '\n', initial ? initial : "");
        DbuKeyItem item;
        bool found = false;
        {
            // The inner scope ends the lock on the chosen text before that text is freed. After a
            // cancel the lock is empty, found stays false and item is never read.
            GmLock<char> c(chosen);
            found = c && dbuFindKeyItem(keys, c.get(), &item);
        }
        gmFree(chosen);
        if (found) record = dbuReadKeyRecord(path, &item, nullptr, nullptr);
    }
    gmFree(text);
    gmFree(own);
    return record;
}
