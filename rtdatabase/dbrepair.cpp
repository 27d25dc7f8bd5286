// The scan for record images and the writing of the recovered database.
#include "rtdatabase/dbrepair.h"
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/prg.h"
#include "model/qzfhdr.h"
#include "rtdatabase/dbreplace.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "formlogic/fdb.h"
#include "store/olb.h"

// Starts a new step. A negative high, as a scan of under 1000 bytes computes, becomes 0. Clearing
// shown lets the first position of the step through without waiting for the interval. The members
// are mutable because the progress is handed around as a const reference.
void DbrpProgress::range(int32_t high) const
{
    if (high < 0) high = 0;
    this->high = high;
    shown = false;
    if (bar) {
        SendMessageA(bar, PBM_SETRANGE32, 0, high);
        SendMessageA(bar, PBM_SETPOS, 0, 0);
    }
}

void DbrpProgress::at(int32_t pos) const
{
    if (bar) {
        const DWORD now = GetTickCount();
        // Draws the first position, then at most one per interval, and any position at or past the
        // end. The unsigned difference of tick counts stays right when GetTickCount wraps.
        if (!shown || now - shownAt >= kPrgInterval || pos >= high) {
            SendMessageA(bar, PBM_SETPOS, pos, 0);
            shownAt = now;
            shown = true;
        }
    }
    if (window) prgSetPos(window, pos);
}

bool DbrpProgress::cancelled() const { return window && prgCancelled(window); }

namespace {
// Copied bytewise because candidate heads start at any offset, where a direct int32_t access could
// be misaligned.
int32_t get32(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}
int16_t get16(const uint8_t* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}

// The n bytes at the offset walk as a sound record image.
bool wholeImageAt(HANDLE file, int32_t offset, int32_t n)
{
    std::vector<uint8_t> image;
    // A short read counts as not sound, so an image cut off by the end of the file is never
    // accepted.
    if (flReadAt(file, static_cast<uint32_t>(offset), static_cast<uint32_t>(n), &image) != static_cast<uint32_t>(n))
        return false;
    return rcdCountFields(image.data(), static_cast<uint32_t>(n)) >= 0;
}
}  // namespace

bool dbrpIsRecordHead(const uint8_t* head, int32_t left)
{
    if (!head || left < kDbrpHeadSize) return false;
    if (get16(head + 4) != kRcdImage || get16(head + 10) != kRcdPageRecord) return false;
    // Taken as unsigned and widened, so a length with the top bit set turns into a large number
    // that fails against left, not into a negative one that would pass.
    const int64_t n = static_cast<uint32_t>(get32(head));
    const int64_t m = static_cast<uint32_t>(get32(head + 6));
    // Since m is at least 0, m < n also forces n to be at least 1. Together with n <= left this
    // lets callers use n as a positive int32_t.
    return n <= left && m < n;
}

int32_t dbrpScanRecords(HANDLE file, int32_t size, int32_t start, DbrpScan* out, const DbrpProgress& progress)
{
    if (!out) return 0;
    // Offsets are cleared for a new scan, but the log is kept and appended to.
    out->offsets.clear();
    out->cancelled = false;
    if (!file || size < kDbrpHeadSize || start < 0 || start > size - kDbrpHeadSize) return 0;
    // Positions count in units of 1000 bytes, measured from start.
    progress.range((size - start) / 1000 - 1);
    const int32_t last = size - kDbrpHeadSize;
    int32_t takenAt = -1, takenEnd = -1;
    std::vector<uint8_t> block;
    // The 64-bit position keeps the step past the last block from overflowing when size is near
    // the int32_t limit.
    for (int64_t at = start; at <= last; at += kDbrpBlock) {
        // Each block carries the 11 bytes after it, so a head across the
        // border is tested whole.
        const int64_t want64 = (static_cast<int64_t>(size) - at) < kDbrpBlock + kDbrpHeadSize - 1
                                   ? static_cast<int64_t>(size) - at
                                   : kDbrpBlock + kDbrpHeadSize - 1;
        const uint32_t got = flReadAt(file, static_cast<uint32_t>(at), static_cast<uint32_t>(want64), &block);
        // Only the first 65536 positions of a block are tested; the carried bytes just complete
        // heads near the border. A head at i = 65535 needs bytes up to 65546, exactly the 65547
        // that were asked for. Heads starting after the border belong to the next block, so none
        // is found twice.
        for (uint32_t i = 0; i < kDbrpBlock && i + kDbrpHeadSize <= got; ++i) {
            const int32_t offset = static_cast<int32_t>(at + i);
            if (offset > last) break;
            if (!dbrpIsRecordHead(&block[i], size - offset)) continue;
            // The scan goes on byte by byte through a taken record, so data inside it that looks
            // like a head must be stopped here. With a record of 500 bytes taken at 1000, a head
            // at 1200 is skipped, while one at 1500 is a new candidate.
            if (offset < takenEnd) {
                char line[128];
                snprintf(line, sizeof line, "Record head at offset %d lies inside the record at offset %d; skipped.\r\n",
                         static_cast<int>(offset), static_cast<int>(takenAt));
                out->log += line;
                continue;
            }
            const int32_t n = get32(&block[i]);
            // A failed candidate leaves takenEnd alone, so intact records within the span it
            // claimed can still be found.
            if (!wholeImageAt(file, offset, n)) continue;
            out->offsets.push_back(offset);
            takenAt = offset;
            takenEnd = offset + n;
        }
        progress.at(static_cast<int32_t>((at + kDbrpBlock - start) / 1000));
        if (progress.cancelled()) {
            out->cancelled = true;
            break;
        }
        // A short read ends the scan, after the bytes that did arrive were searched; what was
        // found so far still counts.
        if (got < static_cast<uint32_t>(want64)) break;
    }
    progress.at(0);
    return static_cast<int32_t>(out->offsets.size());
}

namespace {
// The recovered file as it is written beside its target.
class TempFile {
public:
    // Creating the file beside the target keeps both in one folder, so it can later be moved in by
    // a rename.
    explicit TempFile(const char* target) { ok_ = flTempFileBeside(path_, target); }
    // Any early return of dbrpWriteRecovered comes through here: the handle is closed first, then
    // the file is deleted unless keep was called.
    ~TempFile()
    {
        if (h_ && h_ != INVALID_HANDLE_VALUE) flClose(h_);
        if (ok_ && !kept_) flDelete(path_);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    bool open()
    {
        if (!ok_) return false;
        h_ = flOpenReadWrite(path_);
        return h_ && h_ != INVALID_HANDLE_VALUE;
    }
    void close()
    {
        if (h_ && h_ != INVALID_HANDLE_VALUE) flClose(h_);
        // Cleared so the destructor does not close the handle a second time.
        h_ = nullptr;
    }
    // A partial write counts as a failure.
    bool write(const void* p, uint32_t n) { return flWrite(h_, p, n) == n; }
    HANDLE get() const { return h_; }
    const char* path() const { return path_; }
    void keep() { kept_ = true; }
private:
    char path_[kFlPathMax] = "";
    HANDLE h_ = nullptr;
    bool ok_ = false;
    bool kept_ = false;
};

// The length of a FormID that readers take (its declared length within
// its block and every entry inside it), else 0.
uint32_t soundIdLength(GmHandle formId)
{
    GmLock<uint8_t> p(formId);
    const uint32_t held = gmSize(formId);
    if (!p || held < 4) return 0;
    // The first four bytes declare the length. The block may be larger, so the declared length,
    // once checked, is what gets written. A negative value becomes huge as unsigned and fails
    // against held.
    const uint32_t declared = static_cast<uint32_t>(get32(p.get()));
    if (declared < 4 || declared > held || !fdbIsSound(p.get(), declared)) return 0;
    return declared;
}

// Valid records a reader finds in the database at path, -1 when it refuses
// the file.
int32_t readableRecords(const char* path)
{
    // A database whose FormID cannot be read is refused even if its directory is fine.
    GmHandle id = fdbRead(path);
    if (!id) return -1;
    gmFree(id);
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path, &code);
    if (!hdr) return -1;
    const int32_t slots = olbHdrSlots(hdr);
    int32_t valid = 0;
    {
        GmLock<uint8_t> h(hdr);
        const LibEntry* e = h ? reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize) : nullptr;
        // Counts the entries themselves rather than trusting the used count in the head, which
        // makes the comparison in dbrpWriteRecovered a real check.
        for (int32_t i = 0; e && i < slots; ++i) valid += olbEntryIsValid(&e[i]) ? 1 : 0;
    }
    gmFree(hdr);
    return valid;
}

// The name a recovered record gets: the naming field's text (31 characters
// at most) or, when that is empty, its ordinal number.
void recordName(char* out, GmHandle image, int32_t field, int32_t ordinal)
{
    out[0] = 0;
    if (field >= 0) {
        char text[64] = "";
        if (rcdFieldText(text, image, field, 63) == 1) {
            strncpy(out, text, 31);
            // strncpy writes no terminator when the text has 31 characters or more.
            out[31] = 0;
        }
    }
    if (!out[0]) snprintf(out, 32, "%d", static_cast<int>(ordinal));
}
}  // namespace

int32_t dbrpWriteRecovered(HANDLE file, int32_t size, GmHandle formId, DbrpScan* scan, const char* target,
                           const char* nameField, int32_t now, const DbrpProgress& progress)
{
    if (!scan || scan->offsets.empty() || !file || !target || !target[0]) return 0;
    const int32_t slots = static_cast<int32_t>(scan->offsets.size());
    // Keeps the byte size of the directory, head plus all slots, within the int32_t range.
    if (slots > (0x7FFFFFFF - kOlbHeadSize) / kOlbEntrySize) return 0;
    // Stays -1 when no naming field is given or the form does not know it; recordName then falls
    // back to numbers.
    int32_t field = -1;
    FormDbFieldInfo info;
    if (nameField && nameField[0] && formId && fdbLookupField(formId, nameField, &info) == 1) field = info.index;
    TempFile out(target);
    if (!out.open()) return 0;
    // Readers refuse a database whose FormID does not walk: written as read,
    // a damaged one would hide every record recovered behind it.
    const uint32_t idSize = formId ? soundIdLength(formId) : 0;
    if (formId && !idSize) {
        scan->log += "FormID damaged.  Can not recover.\r\n";
        return 0;
    }
    if (!qzfWriteHdrAs(out.get(), kRcdDbType, kOlbVersion)) return 0;
    {
        // Without a FormID an empty one is made and freed again below; a FormID passed in remains
        // the caller's.
        GmHandle id = formId ? formId : olbNewEmptyId();
        bool wrote = false;
        {
            GmLock<uint8_t> p(id);
            // Zero stands for an unusable length prefix and makes the write below fail.
            const uint32_t n = formId ? idSize : gmPrefixSize(id) >= 4 ? static_cast<uint32_t>(gmPrefixSize(id)) : 0;
            wrote = p && n >= 4 && n <= gmSize(id) && out.write(p.get(), n);
        }
        if (!formId) gmFree(id);
        if (!wrote) return 0;
    }
    // The directory is written twice at this position: now with its entries zeroed, to reserve its
    // room before the records, and again at the end when names, offsets and counts are known.
    const uint32_t hdrAt = flTell(out.get());
    std::vector<uint8_t> hdr(kOlbHeadSize + static_cast<size_t>(kOlbEntrySize) * slots, 0);
    LibHdr* head = reinterpret_cast<LibHdr*>(hdr.data());
    head->size = static_cast<uint32_t>(hdr.size());
    head->code = kOlbHdrCode;
    head->slots = slots;
    head->created = now;
    head->updated = now;
    if (!out.write(hdr.data(), static_cast<uint32_t>(hdr.size()))) return 0;
    progress.range(slots);
    int32_t written = 0, largest = 0;
    uint32_t offset = hdrAt + static_cast<uint32_t>(hdr.size());
    // Points into hdr, which must not be resized from here on.
    LibEntry* entries = reinterpret_cast<LibEntry*>(hdr.data() + kOlbHeadSize);
    for (int32_t i = 0; i < slots; ++i) {
        progress.at(i);
        if (progress.cancelled()) {
            // The flag lets the caller tell Cancel from a failure, as both return 0 and leave no
            // new file.
            scan->cancelled = true;
            return 0;
        }
        const int32_t at = scan->offsets[static_cast<size_t>(i)];
        std::vector<uint8_t> head12;
        int32_t n = 0;
        std::vector<uint8_t> image;
        // Each candidate is read and tested afresh, so an offset whose bytes no longer form a
        // sound image ends with n = 0 and is skipped.
        if (at >= 0 && at <= size - kDbrpHeadSize &&
            flReadAt(file, static_cast<uint32_t>(at), kDbrpHeadSize, &head12) == kDbrpHeadSize &&
            dbrpIsRecordHead(head12.data(), size - at)) {
            n = get32(head12.data());
            if (flReadAt(file, static_cast<uint32_t>(at), static_cast<uint32_t>(n), &image) != static_cast<uint32_t>(n) ||
                rcdCountFields(image.data(), static_cast<uint32_t>(n)) < 0)
                n = 0;
        }
        // A record that fails to read costs only itself, whereas a failed write below gives up the
        // whole recovery.
        if (n <= 0) {
            char line[96];
            snprintf(line, sizeof line, "Read failed while recovering the %d-th record.", static_cast<int>(i + 1));
            scan->log += line;
            scan->log += "\r\n";
            continue;
        }
        if (!out.write(image.data(), static_cast<uint32_t>(n))) return 0;
        GmHandle img = gmFromBytes(image.data(), n);
        // Indexed by written, not i, so the used entries stay packed at the front. If the second
        // of three candidates fails, the others get slots 0 and 1 and the numbers 1 and 2, and
        // slot 2 stays zero.
        LibEntry& e = entries[written];
        recordName(e.name, img, field, written + 1);
        gmFree(img);
        e.offset = static_cast<int32_t>(offset);
        e.stored = now;
        // Records lie back to back after the directory: if that ends at 1000 and the first image
        // has 200 bytes, the second entry gets offset 1200.
        offset += static_cast<uint32_t>(n);
        if (n > largest) largest = n;
        ++written;
    }
    head->used = written;
    head->largest = largest;
    // The flush comes before the rename, so the target is not replaced by a file whose data the
    // system still holds in its cache.
    if (!flSeek(out.get(), hdrAt) || !out.write(hdr.data(), static_cast<uint32_t>(hdr.size())) ||
        !FlushFileBuffers(out.get()))
        return 0;
    // Closed before the file is opened again by path for the check and then moved.
    out.close();
    if (written == 0) return 0;
    // The count answered is what a reader of the new file gets back.
    if (readableRecords(out.path()) != written) {
        scan->log += "The recovered file does not read back.  Can not recover.\r\n";
        return 0;
    }
    if (dbReplaceFile(out.path(), target) != kDbReplaceOk) return 0;
    // Called only once the replacement has succeeded; until then the destructor still deletes the
    // temporary file.
    out.keep();
    scan->newPath = target;
    return written;
}
