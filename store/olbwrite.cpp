// Creating a library and storing records into it: the store through the
// descriptor's name index while the directory has room (only the record,
// the entries that change and the head written), else a full rewrite into a
// new file beside the library that replaces it with one rename once it is
// whole.
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "store/olbindex.h"
#include "store/olbint.h"

namespace {
int32_t storedRecordLength(GmHandle record)
{
    int32_t n = gmPrefixSize(record);
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(record) ? n : 0;
}

// The old file's records through a window of large sequential reads, each
// answered in place. A record whose length word does not fit between its
// offset and the end of the file is not answered.
class OldRecords {
public:
    OldRecords(HANDLE file, uint32_t size) : file_(file), size_(size) {}
    bool at(const LibEntry& e, const uint8_t** bytes, uint32_t* n)
    {
        if (e.offset <= 0 || static_cast<uint32_t>(e.offset) >= size_ || size_ - e.offset < 4) return false;
        const uint32_t at = static_cast<uint32_t>(e.offset);
        int32_t length = 0;
        if (!fill(at, 4)) return false;
        memcpy(&length, window_.data() + (at - winAt_), 4);
        if (length < 4 || static_cast<uint32_t>(length) > size_ - at || !fill(at, static_cast<uint32_t>(length)))
            return false;
        *bytes = window_.data() + (at - winAt_);
        *n = static_cast<uint32_t>(length);
        return true;
    }
private:
    bool fill(uint32_t at, uint32_t need)
    {
        if (at >= winAt_ && at - winAt_ <= winLen_ && winLen_ - (at - winAt_) >= need) return true;
        uint32_t n = need > kPiece ? need : kPiece;
        if (n > size_ - at) n = size_ - at;
        if (n < need) return false;
        try {
            if (window_.size() < n) window_.resize(n);
        } catch (...) {
            return false;
        }
        winLen_ = 0;
        if (!flSeek(file_, at)) return false;
        winAt_ = at;
        winLen_ = flRead(file_, window_.data(), n);
        return winLen_ >= need;
    }
    static const uint32_t kPiece = 1u << 20;
    HANDLE file_;
    uint32_t size_;
    std::vector<uint8_t> window_;
    uint32_t winAt_ = 0, winLen_ = 0;
};

// The full rewrite's writing part, into `out` from the old file `old`.
bool writeNewFile(GmHandle lib, HANDLE old, int32_t oldSize, HANDLE out, GmHandle hdr, GmHandle record,
                  bool reset, uint32_t* end, bool* readFault)
{
    *readFault = true;
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    int32_t left = oldSize;
    FileHeader fh;
    if (qzfCheckHdr(old, &left, &fh, type, nullptr, false) != kQzfHdrOk) return false;
    if (!olbHdrIsOld(&fh)) {
        OlbBlock id(flReadPacketErr(old, &left, true, nullptr));
        if (!id.get() || !olbCheckId(lib, id.get())) return false;
    }
    *readFault = false;
    if (!qzfWriteHdrAs(out, type, version)) return false;
    if (reset || !olbGetIdBlock(lib)) {
        GmHandle empty = olbNewEmptyId();
        if (!empty) return false;
        olbFreeIdBlock(lib);
        olbSetIdBlock(lib, empty);
    }
    if (!olbWriteBlockAll(out, olbGetIdBlock(lib))) return false;
    const uint32_t hdrSize = gmSize(hdr);
    {
        GmLock<unsigned char> p(hdr);
        if (!olbWriteAll(out, p.get(), olbHead(p.get())->size)) return false;
    }
    int32_t position = olbLibHdrPos(lib);
    int32_t largest = 0;
    {
        GmLock<unsigned char> p(hdr);
        position += static_cast<int32_t>(olbHead(p.get())->size);
    }
    (void)hdrSize;
    int32_t used, k;
    {
        GmLock<LibHdr> h(hdr);
        used = h->used;
    }
    k = record ? used - 1 : used;
    // The records are read through a window over the old file and written
    // through a buffer: a library of many records costs a few large reads
    // and writes, not a seek and three calls a record.
    if (!flSeek(out, static_cast<uint32_t>(position))) return false;
    {
        OldRecords from(old, static_cast<uint32_t>(oldSize));
        FlBufferedWrites buffered(out);
        for (int32_t i = 0; i < k; ++i) {
            LibEntry e;
            {
                GmLock<unsigned char> p(hdr);
                e = olbEntries(p.get())[i];
            }
            const uint8_t* bytes = nullptr;
            uint32_t n = 0;
            bool ok;
            if (from.at(e, &bytes, &n)) {
                ok = flWrite(out, bytes, n) == n;
            } else {
                // Read the way every reader does, which reports what is wrong.
                *readFault = true;
                OlbBlock data(olbReadRecordAt(old, oldSize, &e, true, nullptr));
                n = static_cast<uint32_t>(storedRecordLength(data.get()));
                if (!n) return false;
                *readFault = false;
                ok = olbWriteBlockAll(out, data.get());
            }
            if (!ok) return false;
            GmLock<unsigned char> p(hdr);
            olbEntries(p.get())[i].offset = position;
            position += static_cast<int32_t>(n);
            if (static_cast<int32_t>(n) > largest) largest = static_cast<int32_t>(n);
        }
        if (record) {
            int32_t n = storedRecordLength(record);
            if (!n || !olbWriteBlockAll(out, record)) return false;
            GmLock<unsigned char> p(hdr);
            olbEntries(p.get())[used - 1].offset = position;
            if (n > largest) largest = n;
        }
        if (!buffered.flush()) return false;
    }
    GmLock<unsigned char> p(hdr);
    olbHead(p.get())->largest = largest;
    *end = static_cast<uint32_t>(position + (record ? storedRecordLength(record) : 0));
    return flSeek(out, static_cast<uint32_t>(olbLibHdrPos(lib))) && olbWriteAll(out, p.get(), olbHead(p.get())->size);
}

// Writes the new library beside the old one from the old one's records and
// puts it in place with one rename: a failure or a kill at any point leaves
// the old file whole at the path. A record of the old file that does not
// read refuses the store (the file is left as it was).
int fullRewrite(HWND owner, GmHandle lib, const char* path, GmHandle hdr, GmHandle record, const char* name,
                bool reset)
{
    OlbBlock newHdr(olbBuildLibHdr(hdr, record ? name : nullptr));
    if (!newHdr.get()) return 0;
    char temp[kFlPathMax];
    OlbFile out;
    if (!olbCreateBeside(out, temp, path)) {
        flReportError(owner, path, kFlErrCannotSave);
        return 0;
    }
    bool written = false, readFault = false;
    {
        uint32_t oldSize = 0;
        OlbFile old(flOpenReadEx(path, &oldSize, false));
        uint32_t end = 0;
        readFault = true;
        written = old.ok() && writeNewFile(lib, old.get(), static_cast<int32_t>(oldSize), out.get(), newHdr.get(),
                                           record, reset, &end, &readFault);
        if (written) {
            old.reset();
            written = olbFinishBeside(out, temp, path, end);
        }
    }
    if (written) return 1;
    out.reset();
    DeleteFileA(temp);
    if (readFault) olbReportRead(owner, path);
    else flReportError(owner, path, kFlErrWrite);
    return 0;
}

// The library opened for a store, for reading and writing and shared with
// no one; a file that is missing, read-only or held gives no handle (and no
// message).
HANDLE openForStore(const char* path)
{
    HANDLE h = flGetOsHooks().createFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE || !flIsReadOnly(path)) return h;
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
}

// Directory as it is on disk at `pos`, `size` bytes.
GmHandle readDiskDir(HANDLE file, int32_t pos, uint32_t size)
{
    GmHandle copy = gmReAlloc(nullptr, static_cast<int32_t>(size));
    if (!copy) return nullptr;
    bool ok;
    {
        GmLock<unsigned char> p(copy);
        ok = flSeek(file, static_cast<uint32_t>(pos)) && flRead(file, p.get(), size) == size;
    }
    if (!ok) {
        gmFree(copy);
        return nullptr;
    }
    return copy;
}
}  // namespace

int32_t olbSpareSlots(int32_t used) { return used / 2 > kOlbSpareSlots ? used / 2 : kOlbSpareSlots; }

int32_t olbDeletedLimit(int32_t slots) { return slots / 8 > kOlbDeletedLimit ? slots / 8 : kOlbDeletedLimit; }

int olbCreateFile(HWND, GmHandle lib, const char* path)
{
    // Whatever this writes, the store reads the directory again next time.
    olbIdxSet(lib, nullptr);
    if (!lib || !path || !path[0]) return 0;
    OlbFile file(flCreate(path, false));
    if (!file.ok()) return 0;
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    if (!qzfWriteHdrAs(file.get(), type, version)) return 0;
    if (!olbGetIdBlock(lib)) olbSetIdBlock(lib, olbNewEmptyId());
    if (!olbWriteBlockAll(file.get(), olbGetIdBlock(lib))) return 0;
    LibHdr head;
    memset(&head, 0, sizeof head);
    head.size = kOlbHeadSize;
    head.code = kOlbHdrCode;
    head.created = olbNow();
    return olbWriteAll(file.get(), &head, sizeof head) ? 1 : 0;
}

int32_t olbFindFreeSlot(GmHandle hdr)
{
    int32_t slots = olbHdrSlots(hdr);
    if (slots <= 0 || olbCountDeleted(hdr) >= olbDeletedLimit(slots)) return -1;
    GmLock<unsigned char> p(hdr);
    if (slots <= olbHead(p.get())->used) return -1;
    const LibEntry* e = olbEntries(p.get());
    int32_t last = -1;
    for (int32_t i = slots - 1; i >= 0; --i)
        if (e[i].offset > 0) {
            last = i;
            break;
        }
    if (last < 0 || last + 1 >= slots) return -1;
    return last + 1;
}

GmHandle olbBuildLibHdr(GmHandle old, const char* newName)
{
    int32_t oldSlots = olbHdrSlots(old);
    if (!olbHdrIsSound(old)) return nullptr;
    GmLock<unsigned char> src(old);
    const LibEntry* from = olbEntries(src.get());
    // The used count is what the entries say, not what the head claims.
    int32_t valid = olbCountValid(from, oldSlots);
    int32_t used = valid + (newName && newName[0] ? 1 : 0);
    int32_t slots = used + olbSpareSlots(used);
    GmHandle hdr = gmReAlloc(nullptr, kOlbHeadSize + kOlbEntrySize * slots);
    if (!hdr) return nullptr;
    GmLock<unsigned char> dst(hdr);
    memcpy(dst.get(), src.get(), kOlbHeadSize);
    LibHdr* head = olbHead(dst.get());
    head->size = static_cast<uint32_t>(kOlbHeadSize + kOlbEntrySize * slots);
    head->code = kOlbHdrCode;
    head->updated = olbNow();
    head->slots = slots;
    head->used = used;
    head->oldSlots = 0;
    head->oldUsed = 0;
    LibEntry* to = olbEntries(dst.get());
    int32_t j = 0;
    for (int32_t i = 0; i < oldSlots; ++i)
        if (olbEntryIsValid(&from[i])) to[j++] = from[i];
    if (used > valid) {
        olbPutText(to[j].name, sizeof to[j].name, newName);
        to[j].stored = olbNow();
    }
    return hdr;
}

int olbAppendInPlace(HWND owner, GmHandle lib, const char* path, GmHandle hdr, int32_t slot, GmHandle record,
                     const char* name)
{
    int32_t length = storedRecordLength(record);
    if (!length || slot < 0 || slot >= olbHdrSlots(hdr)) return 0;
    OlbFile file(flOpenReadWrite(path));
    if (!file.ok()) {
        olbReportRead(owner, path);
        return 0;
    }
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    int32_t left = static_cast<int32_t>(flGetSize(file.get()));
    FileHeader fh;
    if (qzfCheckHdr(file.get(), &left, &fh, type, nullptr, false) != kQzfHdrOk || olbHdrIsOld(&fh)) return 0;
    // The directory sits after the file's own identification block.
    int32_t idSize = 0;
    if (!flSeek(file.get(), 40) || flRead(file.get(), &idSize, 4) != 4 || idSize < 4 || idSize > left) return 0;
    const int32_t pos = 40 + idSize;
    const uint32_t end = flGetSize(file.get());
    uint32_t dirSize;
    {
        GmLock<LibHdr> h(hdr);
        dirSize = h->size;
    }
    OlbBlock before(readDiskDir(file.get(), pos, dirSize));
    if (!before.get()) return 0;
    {
        GmLock<LibHdr> onDisk(before.get());
        if (onDisk->size != dirSize) return 0;
    }
    {
        GmLock<unsigned char> p(hdr);
        LibHdr* head = olbHead(p.get());
        LibEntry& e = olbEntries(p.get())[slot];
        memset(&e, 0, sizeof e);
        if (name) olbPutText(e.name, sizeof e.name, name);
        e.offset = static_cast<int32_t>(end);
        e.stored = olbNow();
        head->updated = olbNow();
        if (length > head->largest) head->largest = length;
        head->used += 1;
    }
    // The record goes past the old end and reaches the disk first; the
    // directory, written whole in one write, then commits it. A kill before
    // that write leaves the old directory, which knows nothing of the bytes
    // past the old end.
    bool ok = flSeek(file.get(), end) && olbWriteBlockAll(file.get(), record) && FlushFileBuffers(file.get());
    if (ok) {
        GmLock<unsigned char> p(hdr);
        ok = flSeek(file.get(), static_cast<uint32_t>(pos)) && olbWriteAll(file.get(), p.get(), dirSize) &&
             FlushFileBuffers(file.get());
    }
    if (ok) return 1;
    // Put the file back as it was: its old end, its old directory.
    flSeek(file.get(), end);
    SetEndOfFile(file.get());
    {
        GmLock<unsigned char> p(before.get());
        if (flSeek(file.get(), static_cast<uint32_t>(pos))) olbWriteAll(file.get(), p.get(), dirSize);
    }
    flReportError(owner, path, kFlErrWrite);
    return 0;
}

int olbSaveFile(HWND owner, GmHandle lib, GmHandle record, const char* name, bool reset)
{
    char clean[32];
    olbCleanName(name, clean);
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    if (!lib || !path[0]) return 0;
    // A record without a name would take another entry's place.
    if (record && !clean[0]) {
        msgError(owner, "A record cannot be stored without a name.");
        return 0;
    }
    if (record && !storedRecordLength(record)) return 0;
    bool appendFailed = false;
    {
        // The quick store's file, opened once: its size is the disk need's.
        // A file that does not open so is measured and opened the way that
        // reports why.
        OlbFile file(record ? openForStore(path) : INVALID_HANDLE_VALUE);
        const uint32_t size = file.ok() ? flGetSize(file.get()) : flGetSizeByName(path);
        const uint32_t need = size + static_cast<uint32_t>(storedRecordLength(record)) + kOlbSpareSlots * kOlbEntrySize;
        if (!olbHasSpace(path, need)) {
            // The library is not held while the message waits.
            file.reset();
            olbReportNoSpace(owner);
            return 0;
        }
        if (record) {
            if (!file.ok()) file.reset(flOpenReadWrite(path));
            const int quick = olbQuickStore(owner, lib, file.get(), path, record, clean);
            if (quick == kQuickDone) return 1;
            appendFailed = quick == kQuickWriteFailed;
        }
    }
    olbIdxSet(lib, nullptr);
    GmHandle fileId = nullptr;
    OlbBlock hdr(olbReadLibHdrId(owner, lib, &fileId));
    bool isNew = fileId != nullptr;
    gmFree(fileId);
    if (!hdr.get()) return 0;
    if (record) olbClearName(hdr.get(), clean);
    if (record && isNew && !appendFailed) {
        int32_t slot = olbFindFreeSlot(hdr.get());
        if (slot >= 0) {
            OlbBlock trial(gmDup(hdr.get()));
            if (trial.get() && olbAppendInPlace(owner, lib, path, trial.get(), slot, record, clean)) return 1;
        }
    }
    return fullRewrite(owner, lib, path, hdr.get(), record, clean, reset);
}

int olbAppendObj(HWND owner, GmHandle lib, GmHandle record, const char* name)
{
    return olbSaveFile(owner, lib, record, name, false);
}
