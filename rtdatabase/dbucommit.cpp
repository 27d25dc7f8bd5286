// The commit of numeric changes into stored records, in place.
#include "rtdatabase/dbucommit.h"
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/gmtext.h"
#include "model/qzfhdr.h"
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbuwalk.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
// Writes number changes straight into the stored records of a database file, without moving or
// resizing them. dbuCommit builds a table from key to directory slot and file offset, opens the
// file, loads its head with readCommitHead and passes each change to commitRecord, which has
// dbuApplyNumber rewrite the value bytes of one field. Because a field block keeps its length, the
// offsets in the directory stay true. CommitHead gathers the new time stamps, and the file header
// and directory are written at the end if a record changed.
class RwFile {
public:
    explicit RwFile(const char* path) : h_(flOpenReadWrite(path)) {}
    ~RwFile() { close(); }
    // Clears the handle, so the destructor does not close it a second time after an early close.
    void close()
    {
        if (ok()) flClose(h_);
        h_ = nullptr;
    }
    RwFile(const RwFile&) = delete;
    RwFile& operator=(const RwFile&) = delete;
    bool ok() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
private:
    HANDLE h_;
};

// Both the table and the lookup in dbuCommit must fold keys through this function, or equal keys
// would not meet.
std::string lower(const char* s)
{
    std::string out(s ? s : "");
    if (!out.empty()) CharLowerBuffA(&out[0], static_cast<DWORD>(out.size()));
    return out;
}

// The first item of each key, case ignored, like dbuFindKeyItem.
std::unordered_map<std::string, DbuKeyItem> keyTable(GmHandle list)
{
    std::unordered_map<std::string, DbuKeyItem> out;
    GmLock<uint8_t> p(list);
    const uint32_t held = gmSize(list);
    if (!p || held < sizeof(DbuListHead)) return out;
    DbuListHead head;
    memcpy(&head, p.get(), sizeof head);
    // The total stated in the list is capped at the size of the block, so the walk cannot leave
    // it.
    const uint32_t total = head.total < held ? head.total : held;
    uint32_t at = sizeof head;
    for (int32_t i = 0; i < head.count; ++i) {
        if (at + kDbuItemFixed + 1 > total) break;
        uint32_t size;
        memcpy(&size, p.get() + at, 4);
        // The test above guarantees that at lies below total, so the subtraction cannot wrap. A
        // size that is too small or runs past the end stops the walk, and the items read so far
        // are kept.
        if (size < kDbuItemFixed + 1 || size > total - at) break;
        const char* key = reinterpret_cast<const char*>(p.get() + at + 12);
        const size_t n = strnlen(key, size - 12);
        // The key text starts at byte 12 and must end with a NUL inside its item: an item of 16
        // bytes can hold three characters at most.
        if (n >= size - 12) break;
        DbuKeyItem item;
        // Only the fixed 12 bytes are copied; the text of the key lives in the map's own key.
        memcpy(&item, p.get() + at, 12);
        item.key[0] = 0;
        // emplace leaves an existing entry alone, which is what makes the first of several equal
        // keys win.
        out.emplace(lower(key), item);
        at += size;
    }
    return out;
}

bool writeAt(HANDLE f, uint32_t at, const void* p, uint32_t n) { return flSeek(f, at) && flWrite(f, p, n) == n; }

template <class T>
void putAt(uint8_t* p, T v)
{
    memcpy(p, &v, sizeof v);
}
}  // namespace

// Changes the number in a field block whose layout is a four-byte length, a two-byte kind and the
// value from byte 6. The old value is read first even for kDbuCommitSet, so a block without a
// readable number is refused. A stored 10 with kDbuCommitSubtract and 4 becomes 6. Each false
// answer leaves the block as it was.
bool dbuApplyNumber(uint8_t* block, uint32_t held, int mode, double number)
{
    if (!block || held < 6) return false;
    uint32_t len;
    int16_t kind;
    memcpy(&len, block, 4);
    memcpy(&kind, block + 4, 2);
    // The block may not claim more than the held bytes that follow its start in the record.
    if (len > held) return false;
    double stored = 0;
    if (valGetDoubleLocked(block, len, &stored) != 1) return false;
    double v = mode == kDbuCommitAdd ? stored + number : mode == kDbuCommitSubtract ? stored - number : number;
    // An unknown mode has been computed like a set above, but it is refused here before anything
    // is written.
    if (mode != kDbuCommitAdd && mode != kDbuCommitSubtract && mode != kDbuCommitSet) return false;
    int64_t whole = 0;
    switch (kind) {
    case 91:
    case 95:
        // Each kind needs its 6 leading bytes plus the value: 8 for two bytes, 10 for four, 14 for
        // a double.
        if (len < 8 || !valRoundHalfAway(v, &whole)) return false;
        putAt(block + 6, static_cast<int16_t>(whole));
        return true;
    case 92:
        if (len < 10 || !valRoundHalfAway(v, &whole)) return false;
        putAt(block + 6, static_cast<int32_t>(whole));
        return true;
    case 93:
        if (len < 10) return false;
        putAt(block + 6, static_cast<float>(v));
        return true;
    case 94:
        if (len < 14) return false;
        putAt(block + 6, v);
        return true;
    default: return false;
    }
}

namespace {
// What the commit keeps of the database's head while it changes records.
struct CommitHead {
    // Kept whole so that dbuCommit can write it back with a new time.
    FileHeader fh;
    uint32_t hdrAt = 0;            // file offset of the LibHdr
    int16_t field = 0;             // running index of the changed field
    int32_t slots = 0;
    std::vector<uint8_t> dir;      // the LibHdr with its entries, as read
};

// Reads the file header, the FormID and the LibHdr, and finds the field;
// false (with the error set for a damaged head) when the commit cannot go on.
bool readCommitHead(HANDLE f, int32_t size, const char* fieldName, CommitHead* head)
{
    int32_t left = size;
    if (qzfCheckHdr(f, &left, &head->fh, kRcdDbType, kOlbVersion, true) != kQzfHdrOk) {
        dbuSetErr(kDbuErrHeader);
        return false;
    }
    int16_t status = 0;
    GmHandle formId = flReadPacketErr(f, &left, false, &status);
    if (!formId) {
        dbuSetErr(kDbuErrFormId);
        return false;
    }
    // Taken before the LibHdr is read, while the count still ends at its start: a size of 10000
    // with 9000 left gives 1000. All later writes to the directory are based on it.
    head->hdrAt = static_cast<uint32_t>(size - left);
    GmHandle hdr = flReadPacketErr(f, &left, false, &status);
    if (!hdr || !olbHdrIsSound(hdr)) {
        gmFree(hdr);
        gmFree(formId);
        dbuSetErr(kDbuErrLibHdr);
        return false;
    }
    FormDbFieldInfo info;
    const bool isField = fdbLookupField(formId, fieldName, &info) == 1;
    gmFree(formId);
    if (!isField) {
        gmFree(hdr);
        // An unknown field ends the commit without setting an error here.
        return false;
    }
    head->field = info.index;
    head->slots = olbHdrSlots(hdr);
    head->dir.resize(gmSize(hdr));
    {
        GmLock<uint8_t> p(hdr);
        memcpy(head->dir.data(), p.get(), head->dir.size());
    }
    gmFree(hdr);
    return true;
}

// A skipped change passes silently, while a bad record is collected and reported by dbuCommit.
enum CommitOutcome { kCommitSkipped, kCommitDone, kCommitBadRecord };

// Changes the field of the keyed record by the value in place and stamps
// its directory entry (in the file and in head->dir).
CommitOutcome commitRecord(HANDLE f, int32_t size, const DbuKeyItem& item, int mode, GmHandle value,
                           int32_t now, CommitHead* head)
{
    // Slot and offset come from the key list, which was made before this file was opened, so both
    // are checked against the file as it is now.
    if (item.index < 0 || item.index >= head->slots || item.offset < 0 || item.offset > size - 4)
        return kCommitSkipped;
    std::vector<uint8_t> rec;
    uint32_t len = 0;
    bool readOk = false;
    if (size - item.offset > 3 && flReadAt(f, static_cast<uint32_t>(item.offset), 4, &rec) == 4) {
        memcpy(&len, rec.data(), 4);
        // The length is read first, then the whole record, and it is accepted only when it fits
        // into the rest of the file and its fields can be counted.
        readOk = len >= 6 && len <= static_cast<uint32_t>(size - item.offset) &&
                 flReadAt(f, static_cast<uint32_t>(item.offset), len, &rec) == len &&
                 rcdCountFields(rec.data(), len) >= 0;
    }
    if (!readOk) return kCommitBadRecord;
    const uint8_t* field = rcdGetFieldBlock(rec.data(), len, head->field);
    if (!field) return kCommitSkipped;
    uint32_t blockLen;
    int16_t kind;
    memcpy(&blockLen, field, 4);
    memcpy(&kind, field + 4, 2);
    double number = 0;
    if (kind == 0 || valGetDouble(value, &number) == 0) return kCommitSkipped;
    const size_t at = static_cast<size_t>(field - rec.data());
    uint8_t* block = rec.data() + at;
    // The field may use what is left of the record from its start: at byte 40 of a record of 100
    // bytes that is 60.
    if (!dbuApplyNumber(block, len - static_cast<uint32_t>(at), mode, number)) return kCommitSkipped;
    // Only the field's own block goes back: for a record at 5000 and a field at byte 40 the write
    // starts at 5040.
    if (!writeAt(f, static_cast<uint32_t>(item.offset) + static_cast<uint32_t>(at), block, blockLen))
        return kCommitSkipped;
    const uint32_t entryAt = kOlbHeadSize + static_cast<uint32_t>(item.index) * kOlbEntrySize;
    // Stamped only after the record was written, and in memory too, because dbuCommit later writes
    // the whole directory from this copy.
    putAt(head->dir.data() + entryAt + offsetof(LibEntry, stored), now);
    writeAt(f, head->hdrAt + entryAt + offsetof(LibEntry, stored), &now, 4);
    return kCommitDone;
}
}  // namespace

int32_t dbuCommit(HWND w, const char* path, int mode, const char* keyName, const char* fieldName,
                  const DbuChange* changes, int32_t count)
{
    if (!path || !path[0] || !keyName || !fieldName || !changes || count <= 0) return 0;
    // The list is fetched and turned into a table before the file is opened for writing, and its
    // block is freed at once.
    GmHandle list = dbuGetKeyList(path, keyName, nullptr, nullptr);
    if (!list) return 0;
    const std::unordered_map<std::string, DbuKeyItem> keys = keyTable(list);
    gmFree(list);
    RwFile file(path);
    if (!file.ok()) {
        dbuSetErr(kDbuErrOpen);
        return 0;
    }
    const uint32_t size32 = flGetSize(file.get());
    if (size32 == 0 || size32 > 0x7FFFFFFFu) {
        dbuSetErr(kDbuErrEmpty);
        return 0;
    }
    const int32_t size = static_cast<int32_t>(size32);
    CommitHead head;
    if (!readCommitHead(file.get(), size, fieldName, &head)) return 0;
    const int32_t now = olbNow();
    std::vector<int32_t> bad;
    int32_t changed = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!changes[i].key || !changes[i].value) continue;
        const auto it = keys.find(lower(gmStrText(changes[i].key).c_str()));
        if (it == keys.end()) continue;
        // The record is read from the file anew for each change, so two additions of 5 and 3 to
        // the same key add 8 and count as two changes.
        const CommitOutcome done = commitRecord(file.get(), size, it->second, mode, changes[i].value, now, &head);
        // What is kept is the index into changes, not the slot of the record.
        if (done == kCommitBadRecord) bad.push_back(i);
        if (done == kCommitDone) ++changed;
    }
    // Without a changed record the header and the directory keep their old times and are not
    // written.
    if (changed > 0) {
        head.fh.time = now;
        writeAt(file.get(), 0, &head.fh, sizeof head.fh);
        putAt(head.dir.data() + offsetof(LibHdr, updated), now);
        // Goes back to the offset it was read from with its size unchanged, so the records behind
        // it are not touched.
        writeAt(file.get(), head.hdrAt, head.dir.data(), static_cast<uint32_t>(head.dir.size()));
    }
    // Closed before the data views are notified and the bad records reported, so neither meets a
    // file still open for writing here.
    file.close();
    if (changed > 0) rcdNotifyDataView(w, path);
    if (!bad.empty()) dbuReportBadRcds(w, path, bad.data(), static_cast<int32_t>(bad.size()), "dbu-Commit-N");
    return changed;
}

int dbClearFieldData(HWND w, const char* path, const char*)
{
    GmHandle lib = rcdDescWithPath(w, path);
    if (!lib) return 0;
    GmHandle cursor = olbOpenCursor(w, lib);
    if (cursor) olbCloseCursor(w, &cursor);
    olbFreeLib(lib);
    return 0;
}
