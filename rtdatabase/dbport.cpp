// The port of a database to the current form's layout.
#include "rtdatabase/dbport.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/gmowner.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "model/qzfhdr.h"
#include "rtdatabase/dbreplace.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "rtdatabase/rcdimport.h"
#include "store/olb.h"

namespace {
// Converts a database into a temporary file beside the target and puts it in the target's place at
// the end. readSource delivers the source's directory and the field map; dbPortDb writes the file
// header, the form id and an unfilled directory; copyRecords appends the converted records and
// fills the directory in memory, which is then written again over the first one. The small owner
// classes close, free or delete on every early return, so a port that fails before the replacement
// leaves no temporary file behind.
class File {
public:
    explicit File(HANDLE h) : h_(h) {}
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Both values mean no file: null when there was no path to open or after close,
    // INVALID_HANDLE_VALUE from a failed open.
    bool ok() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    void close()
    {
        if (ok()) flClose(h_);
        // Clearing the handle lets the destructor run after an explicit close without closing
        // twice.
        h_ = nullptr;
    }
private:
    HANDLE h_;
};

using Block = GmOwner;

// The temporary file beside the target, deleted unless kept.
class Temp {
public:
    ~Temp()
    {
        // The path is empty until a temporary name has been made, so an early return has nothing
        // to delete.
        if (path[0] && !kept) flDelete(path);
    }
    char path[kFlPathMax] = "";
    bool kept = false;
};

bool anyMatched(GmHandle table, int32_t count)
{
    GmLock<RcdFieldPair> t(table);
    if (!t) return false;
    // A negative source marks a form field without a counterpart; one matched pair is enough to
    // port.
    for (int32_t i = 0; i < count; ++i)
        if (t.get()[i].source >= 0) return true;
    return false;
}

bool writeBlock(HANDLE f, GmHandle h)
{
    GmLock<uint8_t> p(h);
    // The block begins with its own length, and that many bytes are written rather than the
    // block's size: a block of 112 bytes stating 100 writes 100. A length under 4 or beyond the
    // block is refused.
    if (!p || gmSize(h) < 4) return false;
    uint32_t n;
    memcpy(&n, p.get(), 4);
    if (n < 4 || n > gmSize(h)) return false;
    return flWrite(f, p.get(), n) == n;
}

class PortProgress {
public:
    PortProgress(HWND owner, int32_t count)
        : w_(count > 50 ? prgOpen(owner, "Porting database...", 0, count, true) : nullptr) {}
    ~PortProgress()
    {
        if (w_) prgClose(w_);
    }
    PortProgress(const PortProgress&) = delete;
    PortProgress& operator=(const PortProgress&) = delete;
    bool at(int32_t n)
    {
        // Without a window, at 50 entries or fewer, there is no cancelling and the port runs
        // through.
        if (!w_) return true;
        prgSetPos(w_, n);
        return !prgCancelled(w_);
    }
private:
    PrgWindow w_;
};
}  // namespace

const char* dbPortErrText(int code)
{
    switch (code) {
    case kDbPortEmpty:
    case kDbPortHeader:
    case kDbPortFormId:
    case kDbPortLibHdr:
    case kDbPortOpen: return "Error porting database.  Reading source database failed.";
    case kDbPortNoMap: return "Error porting database.  No matching fields.";
    case kDbPortNoMemory: return "Error porting database.  Not enough memory.";
    case kDbPortWrite:
    case kDbPortReplace: return "Error porting database.  Writing target database failed.";
    // Cancelling and a protected target have no text: the first is the user's own answer, and
    // dbPortDb reports the second itself. dbPortErrMsg then stays silent.
    default: return nullptr;
    }
}

void dbPortErrMsg(HWND w, int code)
{
    if (const char* t = dbPortErrText(code)) msgError(w, t);
}

namespace {
// Reads the source's header, FormID and LibHdr and maps its fields to the
// form's; kDbPortOk with the directory and the map, else the failure.
int readSource(HWND w, HANDLE src, int32_t size, GmHandle formId, Block* hdr, Block* table, int32_t* count)
{
    // Counts down the bytes left as each part is read. The header, the form id and the directory
    // follow each other in the file, so the order of these reads is fixed.
    int32_t left = size;
    FileHeader fh;
    if (qzfCheckHdr(src, &left, &fh, kRcdDbType, kOlbVersion, false) != kQzfHdrOk) return kDbPortHeader;
    int16_t status = 0;
    Block srcId(flReadPacketErr(src, &left, false, &status));
    if (!srcId.get()) return kDbPortFormId;
    hdr->reset(flReadPacketErr(src, &left, false, &status));
    // Must be tested before the directory is used, because dbPortDb and copyRecords index its
    // entries by the slot count it states.
    if (!hdr->get() || !olbHdrIsSound(hdr->get())) return kDbPortLibHdr;
    table->reset(rcdBuildFieldTable(w, srcId.get(), formId, count));
    if (!table->get() || !anyMatched(table->get(), *count)) return kDbPortNoMap;
    return kDbPortOk;
}

// Converts every valid entry of the source directory and writes it after
// the new LibHdr (out, hdrAt); entries beyond the used count and records
// that do not read or convert are dropped. kDbPortOk, kDbPortCancelled or
// kDbPortWrite.
int copyRecords(HANDLE src, int32_t size, HANDLE dst, const std::vector<uint8_t>& dir, GmHandle table,
                int32_t count, uint32_t hdrAt, std::vector<uint8_t>* out, PortProgress* progress, DbPortStats* stats)
{
    const int32_t slots = reinterpret_cast<const LibHdr*>(dir.data())->slots;
    const int32_t used = reinterpret_cast<const LibHdr*>(out->data())->slots;
    // Records start right behind the directory: at position 300 with 1000 bytes of directory, the
    // first lies at 1300.
    uint32_t offset = hdrAt + static_cast<uint32_t>(out->size());
    // Points into out, which must not be resized while the entries are being filled.
    LibEntry* entries = reinterpret_cast<LibEntry*>(out->data() + kOlbHeadSize);
    const LibEntry* from = reinterpret_cast<const LibEntry*>(dir.data() + kOlbHeadSize);
    int32_t next = 0, largest = 0;
    for (int32_t i = 0; i < slots; ++i) {
        if (!progress->at(i)) return kDbPortCancelled;
        const LibEntry& e = from[i];
        if (!olbEntryIsValid(&e)) continue;
        if (next >= used) {
            ++stats->dropped;
            continue;
        }
        int16_t st = 0;
        Block rec(olbReadRecordAt(src, size, &e, false, &st));
        // A record that did not read or is damaged leaves conv empty and is counted as dropped
        // below.
        Block conv(rec.get() && !rcdImageIsDamaged(rec.get()) ? rcdConvertImage(table, count, rec.get()) : nullptr);
        uint32_t n = 0;
        if (conv.get() && gmSize(conv.get()) >= 4) {
            GmLock<uint8_t> p(conv.get());
            memcpy(&n, p.get(), 4);
            if (n > gmSize(conv.get())) n = 0;
        }
        // With three valid entries of which the second fails, slots 0 and 2 are filled, slot 1
        // stays zero and written ends at 2.
        if (n == 0) {
            ++stats->dropped;
            ++next;   // the slot stays empty
            continue;
        }
        if (!writeBlock(dst, conv.get())) return kDbPortWrite;
        LibEntry& to = entries[next++];
        memcpy(to.name, e.name, sizeof to.name);
        to.offset = static_cast<int32_t>(offset);
        to.stored = e.stored;
        // Advances by the length that writeBlock has just written, which keeps the offsets in step
        // with the file.
        offset += n;
        if (static_cast<int32_t>(n) > largest) largest = static_cast<int32_t>(n);
        ++stats->written;
    }
    LibHdr* head = reinterpret_cast<LibHdr*>(out->data());
    // These totals change only the copy in memory; the caller has to write the directory again.
    head->used = stats->written;
    head->largest = largest;
    return kDbPortOk;
}
}  // namespace

int dbPortDb(HWND w, GmHandle formId, const char* target, const char* source, int* code, DbPortStats* stats)
{
    int dummy = 0;
    if (!code) code = &dummy;
    DbPortStats local;
    if (!stats) stats = &local;
    *stats = DbPortStats();
    uint32_t size32 = 0;
    File src(source && source[0] ? flOpenReadEx(source, &size32, false) : nullptr);
    // The comma expression stores the code and returns 0; the failure exits below use the same
    // form.
    if (!src.ok()) return *code = kDbPortOpen, 0;
    // Sizes and offsets are signed 32-bit from here on, so a file beyond 0x7FFFFFFF bytes is
    // refused.
    if (size32 == 0 || size32 > 0x7FFFFFFFu) return *code = kDbPortEmpty, 0;
    const int32_t size = static_cast<int32_t>(size32);
    Block hdr, table;
    int32_t count = 0;
    const int read = readSource(w, src.get(), size, formId, &hdr, &table, &count);
    if (read != kDbPortOk) return *code = read, 0;

    const int32_t slots = olbHdrSlots(hdr.get());
    std::vector<uint8_t> dir(gmSize(hdr.get()));
    {
        GmLock<uint8_t> p(hdr.get());
        memcpy(dir.data(), p.get(), dir.size());
    }
    const LibHdr* srcHead = reinterpret_cast<const LibHdr*>(dir.data());
    // A negative count is taken as 0, since it would turn into a huge size in the allocation
    // below.
    const int32_t used = srcHead->used > 0 ? srcHead->used : 0;
    std::vector<uint8_t> out;
    try {
        // The size depends on a count read from the file, so a failed allocation is answered with
        // a code instead of an exception.
        out.assign(kOlbHeadSize + static_cast<size_t>(kOlbEntrySize) * used, 0);
    } catch (...) {
        return *code = kDbPortNoMemory, 0;
    }
    LibHdr* head = reinterpret_cast<LibHdr*>(out.data());
    head->size = static_cast<uint32_t>(out.size());
    head->code = kOlbHdrCode;
    head->slots = used;
    head->created = olbNow();

    // Declared before dst so that it is destroyed after it: the file is closed by the time it is
    // deleted.
    Temp temp;
    if (!target || !target[0] || !flTempFileBeside(temp.path, target)) return *code = kDbPortCreate, 0;
    File dst(flOpenReadWrite(temp.path));
    if (!dst.ok()) return *code = kDbPortCreate, 0;
    if (!qzfWriteHdrAs(dst.get(), kRcdDbType, kOlbVersion)) return *code = kDbPortWrite, 0;
    if (!writeBlock(dst.get(), formId)) return *code = kDbPortWrite, 0;
    // Remembered because the directory is written twice: now to reserve its room, and again once
    // the offsets are known.
    const uint32_t hdrAt = flTell(dst.get());
    if (flWrite(dst.get(), out.data(), static_cast<uint32_t>(out.size())) != out.size()) return *code = kDbPortWrite, 0;
    PortProgress progress(w, slots);
    const int copied = copyRecords(src.get(), size, dst.get(), dir, table.get(), count, hdrAt, &out, &progress, stats);
    if (copied != kDbPortOk) return *code = copied, 0;
    // The vector has kept its size, so the second write covers exactly the first and does not
    // reach the records.
    if (!flSeek(dst.get(), hdrAt) || flWrite(dst.get(), out.data(), static_cast<uint32_t>(out.size())) != out.size())
        return *code = kDbPortWrite, 0;
    // Both files are closed before the replacement, so no handle opened here stands in its way,
    // even when source and target are the same file.
    dst.close();
    src.close();
    // Asked while the target is still untouched; declining returns and Temp deletes the copy.
    if (stats->dropped > 0) {
        char text[200];
        snprintf(text, sizeof text,
                 "%d records could not be read and will not be ported.  Replace the target database anyway?",
                 static_cast<int>(stats->dropped));
        if (msgMessage(w, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return *code = kDbPortCancelled, 0;
    }
    const int replaced = dbReplaceFile(temp.path, target);
    if (replaced == kDbReplaceProtected) {
        // Keeps Temp from deleting the ported copy although the target was not replaced.
        temp.kept = true;
        msgError(w, "Can not port because the original file is protected.");
        return *code = kDbPortProtected, 0;
    }
    if (replaced != kDbReplaceOk) return *code = kDbPortReplace, 0;
    temp.kept = true;
    // Comes last, so that views told of the change find the new file in place.
    rcdNotifyDataViewNow(w, target);
    *code = kDbPortOk;
    return 1;
}
