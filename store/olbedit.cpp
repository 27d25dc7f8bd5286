// Changes to the directory in place: its head (serial counter), the whole
// directory (deleted marks, order) and deleting by name.
#include <cstring>
#include "foundation/flfile.h"
#include "store/olbindex.h"
#include "store/olbint.h"

namespace {
// Opens the library for writing and finds where its directory sits, from
// the file's own header and identification block.
bool openForDirWrite(HWND owner, GmHandle lib, OlbFile& file, int32_t* pos, LibHdr* onDisk, bool* old)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    if (!path[0] || !flExists(path)) return false;
    file.reset(flOpenReadWrite(path));
    if (!file.ok()) return false;
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    int32_t left = static_cast<int32_t>(flGetSize(file.get()));
    FileHeader fh;
    if (qzfCheckHdr(file.get(), &left, &fh, type, nullptr, false) != kQzfHdrOk) {
        olbReportRead(owner, path);
        return false;
    }
    *old = olbHdrIsOld(&fh);
    int32_t idSize = 0;
    if (!*old && (flRead(file.get(), &idSize, 4) != 4 || idSize < 4 || idSize > left)) {
        olbReportRead(owner, path);
        return false;
    }
    *pos = 40 + idSize;
    int32_t rest = left - idSize;
    if (!flSeek(file.get(), static_cast<uint32_t>(*pos)) || rest < kOlbHeadSize ||
        flRead(file.get(), onDisk, kOlbHeadSize) != kOlbHeadSize) {
        olbReportRead(owner, path);
        return false;
    }
    olbFixOldCounts(onDisk);
    return true;
}

// The caller's directory, read before a "1.0" file was rewritten, applied
// to the rewritten one by entry name: the records have moved, so offsets
// come from the new directory, marks and order from the caller's.
GmHandle reapplyByName(GmHandle callers, GmHandle fresh)
{
    GmHandle out = gmDup(fresh);
    if (!out) return nullptr;
    int32_t slots = olbHdrSlots(fresh), callerSlots = olbHdrSlots(callers);
    GmLock<unsigned char> c(callers), f(fresh), o(out);
    LibEntry* to = olbEntries(o.get());
    memset(to, 0, static_cast<size_t>(kOlbEntrySize) * slots);
    const LibEntry* from = olbEntries(c.get());
    const LibEntry* now = olbEntries(f.get());
    int32_t j = 0, used = 0;
    for (int32_t i = 0; i < callerSlots && j < slots; ++i) {
        if (!from[i].name[0]) continue;
        char name[33];
        memcpy(name, from[i].name, 32);
        name[32] = 0;
        for (int32_t k = 0; k < slots; ++k) {
            if (!olbEntryIsValid(&now[k]) || !olbNameIs(&now[k], name)) continue;
            to[j] = from[i];
            to[j].offset = now[k].offset;
            if (olbEntryIsValid(&to[j])) ++used;
            ++j;
            break;
        }
    }
    LibHdr* head = olbHead(o.get());
    const LibHdr* ch = olbHead(c.get());
    head->used = used;
    head->nameCounter = ch->nameCounter;
    head->counter = ch->counter;
    head->increment = ch->increment;
    return out;
}
}  // namespace

bool olbWriteLibHead(HWND owner, GmHandle lib, const LibHdr* head)
{
    // Whatever this writes, the store reads the directory again next time.
    olbIdxSet(lib, nullptr);
    OlbFile file;
    int32_t pos = 0;
    LibHdr onDisk;
    bool old = false;
    if (!head || !openForDirWrite(owner, lib, file, &pos, &onDisk, &old)) return false;
    // A head whose sizes differ from the file's would misdescribe its entries.
    if (head->size != onDisk.size || head->slots != onDisk.slots) return false;
    return flSeek(file.get(), static_cast<uint32_t>(pos)) && olbWriteAll(file.get(), head, kOlbHeadSize);
}

bool olbWriteLibHdr(HWND owner, GmHandle lib, GmHandle hdr)
{
    // Whatever this writes, the store reads the directory again next time.
    olbIdxSet(lib, nullptr);
    if (!olbHdrIsSound(hdr)) return false;
    OlbBlock converted;
    if (olbIsOldVersion(owner, lib)) {
        if (!olbAppendObj(owner, lib, nullptr, "")) return false;
        OlbBlock fresh(olbReadLibHdr(owner, lib));
        if (!fresh.get()) return false;
        converted.reset(reapplyByName(hdr, fresh.get()));
        if (!converted.get()) return false;
        hdr = converted.get();
    }
    OlbFile file;
    int32_t pos = 0;
    LibHdr onDisk;
    bool old = false;
    if (!openForDirWrite(owner, lib, file, &pos, &onDisk, &old) || old) return false;
    GmLock<unsigned char> p(hdr);
    const LibHdr* head = olbHead(p.get());
    // Writing a directory of another size would overwrite records.
    if (head->size != onDisk.size) return false;
    return flSeek(file.get(), static_cast<uint32_t>(pos)) && olbWriteAll(file.get(), p.get(), head->size);
}

int olbDeleteObj(HWND owner, GmHandle lib, const char* name)
{
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    if (!hdr.get()) return -1;
    int32_t slot = olbFindEntry(hdr.get(), name);
    if (slot < 0) return 0;
    olbMarkDeleted(hdr.get(), slot);
    olbWriteLibHdr(owner, lib, hdr.get());
    return 0;
}

bool olbSetCounter(HWND owner, GmHandle lib, int32_t value, int32_t increment)
{
    LibHdr head;
    if (!olbReadLibHead(owner, lib, &head)) return false;
    head.counter = value;
    head.increment = increment;
    return olbWriteLibHead(owner, lib, &head);
}

bool olbAdvanceCounter(HWND owner, GmHandle lib)
{
    LibHdr head;
    if (!olbReadLibHead(owner, lib, &head)) return false;
    head.counter += head.increment;
    return olbWriteLibHead(owner, lib, &head);
}
