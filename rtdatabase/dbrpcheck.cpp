// The check of a record database file, step by step, into a log.
#include <cstdio>
#include <cstring>
#include "foundation/dt.h"
#include "foundation/flfile.h"
#include "formlogic/fdb.h"
#include "model/qzfhdr.h"
#include "rtdatabase/dbrepair.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace {
// Reads a record database from front to back and logs how far it holds: file header, FormID
// packet, LibHdr, then each valid directory entry with the record behind it. dbrpExamine drives
// the steps with one count of remaining bytes that the readers lower, so their order follows the
// layout of the file. It fills the caller's DbrpReport, which the repair dialog shows and whose
// start offset the later scan begins from. OpenRead closes the file on each way out.
class OpenRead {
public:
    OpenRead(const char* path, uint32_t* size) : h_(flOpenReadEx(path, size, false)) {}
    ~OpenRead()
    {
        if (ok()) flClose(h_);
    }
    OpenRead(const OpenRead&) = delete;
    OpenRead& operator=(const OpenRead&) = delete;
    // Null and INVALID_HANDLE_VALUE both count as not open, and the destructor closes neither.
    bool ok() const { return h_ && h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
private:
    HANDLE h_;
};

std::string stamp(int32_t t)
{
    char out[kDtTextMax] = "";
    dtFormatStamp(out, static_cast<time_t>(t), 11);
    return out;
}

// The format may use one int and nothing else; text beyond 159 characters is cut.
std::string fmt(const char* f, int32_t v)
{
    char line[160];
    snprintf(line, sizeof line, f, static_cast<int>(v));
    return line;
}

// The named fields of the definition, in order.
std::vector<std::string> namedFields(GmHandle formId)
{
    std::vector<std::string> out;
    int16_t count = 0;
    GmHandle list = fdbListNamedFields(formId, '\n', &count);
    if (!list) return out;
    {
        GmLock<char> p(list);
        if (p) {
            const char* s = p.get();
            // The search for names stays inside the block even when the text has no NUL at its
            // end.
            const char* end = s + strnlen(s, gmSize(list));
            while (s < end) {
                const char* nl = static_cast<const char*>(memchr(s, '\n', static_cast<size_t>(end - s)));
                if (!nl) nl = end;
                // Empty names are dropped and the last name needs no newline: "A\n\nB" gives A and
                // B.
                if (nl > s) out.emplace_back(s, nl);
                s = nl + 1;
            }
        }
    }
    gmFree(list);
    return out;
}

// Every valid entry of a sound directory read against the file: the slots
// whose offset lies past the end and those whose record does not read (or
// does not walk as an image) go into the log; the count of bad ones.
int32_t verifyEntries(HANDLE file, int32_t size, GmHandle hdr, int32_t* verified, std::string* log)
{
    int32_t bad = 0;
    *verified = 0;
    const int32_t slots = olbHdrSlots(hdr);
    // The entries are copied out so that the block is not kept locked through the file reads
    // below.
    std::vector<LibEntry> entries(static_cast<size_t>(slots));
    {
        GmLock<uint8_t> p(hdr);
        if (!p) return 0;
        if (slots) memcpy(entries.data(), p.get() + kOlbHeadSize, sizeof(LibEntry) * entries.size());
    }
    for (int32_t i = 0; i < slots; ++i) {
        const LibEntry& e = entries[static_cast<size_t>(i)];
        if (!olbEntryIsValid(&e)) continue;
        // At least four bytes must remain from the offset on: in a file of 1000 bytes an offset of
        // 996 still passes, 997 is logged as bad.
        if (e.offset > size - 4) {
            *log += fmt("LOPtr Offset exceed file length at index = %d\r\n", i);
            ++bad;
            continue;
        }
        int16_t status = 0;
        GmHandle rec = olbReadRecordAt(file, size, &e, false, &status);
        const bool sound = rec && !rcdImageIsDamaged(rec);
        gmFree(rec);
        if (!sound) {
            *log += fmt("Read object error at index = %d\r\n", i);
            ++bad;
            continue;
        }
        ++*verified;
    }
    return bad;
}
}  // namespace

// True tells the caller to go on to the scan. False means either that nothing needs recovery or
// that the check could not go on, and only the log tells which. An unreadable file header, FormID
// or LibHdr head ends the check, while an unsound directory or bad records set recover. The FormID
// block stays with the report.
bool dbrpExamine(const char* path, DbrpReport* r)
{
    if (!r) return false;
    uint32_t size = 0;
    OpenRead file(path ? path : "", &size);
    if (!path || !path[0] || !file.ok()) {
        r->log += "Open file failed.\r\n";
        return false;
    }
    if (size == 0) {
        r->log += "No data in file.\r\n";
        return false;
    }
    // Offsets and sizes are int32 from here on, so a larger file is refused before its size is
    // narrowed.
    if (size > 0x7FFFFFFFu) {
        r->log += "Open file failed.\r\n";
        return false;
    }
    r->fileSize = static_cast<int32_t>(size);
    r->size = fmt("%d", r->fileSize);
    int32_t left = r->fileSize;
    FileHeader fh;
    if (qzfCheckHdr(file.get(), &left, &fh, kRcdDbType, "", false) != kQzfHdrOk) {
        r->log += "Error in file header.  Can not recover.\r\n";
        return false;
    }
    r->version = std::string(fh.version, strnlen(fh.version, sizeof fh.version));
    r->log += "Header passed\r\n";
    // For a file of kOlbOldVersion no FormID packet is read, and the report's form name and fields
    // stay as they were.
    if (r->version != kOlbOldVersion) {
        int16_t status = 0;
        GmHandle id = flReadPacketErr(file.get(), &left, false, &status);
        if (!id) {
            r->log += "Read FormID failed.  DB corrupted.  Can not recover.\r\n";
            return false;
        }
        gmFree(r->formId);
        r->formId = id;
        r->fields = namedFields(id);
        char title[14] = "";
        fdbFormTitle(id, title);
        r->formName = title;
        r->log += "FormID passed\r\n";
    }
    // The bytes consumed so far give the offset of the LibHdr: with 5000 bytes in the file and
    // 4200 left, start is 800.
    r->start = r->fileSize - left;
    LibHdr head;
    if (!olbLoadHead(file.get(), &left, &head)) {
        r->log += "Read LibHdr failed.  DB corrupted.  Can not recover.\r\n";
        return false;
    }
    if (head.size != 0 && head.code != 0) {
        r->created = stamp(head.created);
        r->updated = stamp(head.updated);
        r->records = fmt("%d", head.used);
        r->counterShown = head.increment != 0;
        if (r->counterShown) {
            r->counter = fmt("%d", head.counter);
            r->increment = fmt("%d", head.increment);
        }
        r->log += "Read LibHdr passed\r\n";
    } else {
        r->log += "Empty LibHdr.\r\n";
    }
    // Only the head has been read so far; count and file position go back to start so that the
    // whole block with its entries can be read as one packet.
    left = r->fileSize - r->start;
    GmHandle hdr = nullptr;
    if (flSeek(file.get(), static_cast<uint32_t>(r->start))) {
        int16_t status = 0;
        hdr = flReadPacketErr(file.get(), &left, false, &status);
    }
    if (!hdr || !olbHdrIsSound(hdr)) {
        gmFree(hdr);
        r->log += "Read hLibHdr failed.  Trying to recover...\r\n";
        r->recover = true;
        return true;
    }
    int32_t verified = 0;
    const int32_t bad = verifyEntries(file.get(), r->fileSize, hdr, &verified, &r->log);
    gmFree(hdr);
    if (bad == 0) {
        r->log += fmt("%d records successfully verified.  No need to recover.\r\n", verified);
        return false;
    }
    r->log += fmt("Error reading %d objects.  Possible directory error.  Trying to recover...\r\n", bad);
    r->recover = true;
    return true;
}
