// Readers of a library's directory and records, and the verification of a
// whole library. Every length read is compared with the bytes left first.
#include <cstdio>
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olbint.h"

// Reads a library's directory and records back from disk. A reader opens the file through the
// descriptor (olbOpenChecked) or by path (openByPath), which leaves it positioned at the directory
// with the bytes still unread in left; then olbLoadLibHdr takes the whole block, or olbLoadHead
// just its fixed head. The counts and entries are used only after olbHdrIsSound or olbHeadIsSound
// has passed them. Record readers copy one entry out of the directory, then seek to its offset. A
// block handed back belongs to the caller.
GmHandle olbLoadLibHdr(HANDLE file, int32_t* left)
{
    int16_t status = kFlPacketOk;
    GmHandle hdr = flReadPacketErr(file, left, false, &status);
    // A block too short for the head cannot be a directory.
    if (hdr && gmPrefixSize(hdr) < kOlbHeadSize) {
        gmFree(hdr);
        hdr = nullptr;
        status = kFlPacketBad;
    }
    if (!hdr) {
        char text[80];
        // A status still 0 beside a null block is shown as kFlPacketBad.
        snprintf(text, sizeof text, "Error reading LibHdr, err code = %d", status ? static_cast<int>(status) : static_cast<int>(kFlPacketBad));
        msgError(nullptr, text);
        return nullptr;
    }
    // The counts are fixed up in the block before a caller checks or uses them; olbLoadHead does
    // the same for a head read alone.
    GmLock<LibHdr> h(hdr);
    olbFixOldCounts(h.get());
    return hdr;
}

// Reads the head without its entries, so the file is left standing at the first entry. Adds no
// message of its own on failure, unlike olbLoadLibHdr.
bool olbLoadHead(HANDLE file, int32_t* left, LibHdr* head)
{
    if (!flReadCounted(file, left, head, kOlbHeadSize)) return false;
    olbFixOldCounts(head);
    return true;
}

// On success the caller owns the directory and, if it asked for it, the identification block. On
// failure *idBlock is null and there is nothing to free.
GmHandle olbReadLibHdrId(HWND owner, GmHandle lib, GmHandle* idBlock)
{
    if (idBlock) *idBlock = nullptr;
    OlbFile file;
    int32_t size = 0, left = 0;
    FileHeader fh;
    GmHandle id = nullptr;
    if (!olbOpenChecked(owner, lib, file, &size, &left, &fh, &id, true)) return nullptr;
    // The guards free both blocks on the early returns below; release() hands them out only at the
    // end.
    OlbBlock idGuard(id);
    OlbBlock hdr(olbLoadLibHdr(file.get(), &left));
    if (!hdr.get()) return nullptr;
    // Every reader applies the size rule, so that no walk of the block can
    // read past it.
    if (!olbHdrIsSound(hdr.get())) {
        char path[kFlPathMax];
        olbCopyPath(lib, path);
        olbReportRead(owner, path);
        return nullptr;
    }
    if (idBlock) *idBlock = idGuard.release();
    return hdr.release();
}

GmHandle olbReadLibHdr(HWND owner, GmHandle lib) { return olbReadLibHdrId(owner, lib, nullptr); }

// The descriptor's identification block is replaced only once the directory has been read and
// found sound; a failed read skips both calls.
GmHandle olbReadLibHdrAdopt(HWND owner, GmHandle lib)
{
    GmHandle id = nullptr;
    GmHandle hdr = olbReadLibHdrId(owner, lib, &id);
    if (hdr) {
        olbFreeIdBlock(lib);
        olbSetIdBlock(lib, id);
    }
    return hdr;
}

namespace {
// Opens a file by path and checks its header (any type word, any version),
// reads past the identification block of a "2.0" file. Code -1 and the
// message on a bad file.
bool openByPath(HWND owner, const char* path, OlbFile& file, int32_t* left, int* code)
{
    uint32_t n = 0;
    file.reset(flOpenReadEx(path, &n, true));
    if (!file.ok()) return false;
    *left = static_cast<int32_t>(n);
    FileHeader fh;
    // left is signed, so a size above 0x7FFFFFFF would turn negative in it (0x80000000 becomes
    // -2147483648). Such a file is refused before its header is read.
    bool ok = n > 0 && n <= 0x7FFFFFFF && qzfCheckHdr(file.get(), left, &fh, nullptr, nullptr, false) == kQzfHdrOk;
    if (ok && !olbHdrIsOld(&fh)) {
        // The block is read only to move the file and left on to the directory, and is dropped at
        // the end of this scope. An old file has its directory straight after the header.
        OlbBlock id(flReadPacketErr(file.get(), left, true, nullptr));
        ok = id.get() != nullptr;
    }
    if (!ok) {
        if (code) *code = -1;
        olbReportRead(owner, path);
    }
    return ok;
}
}  // namespace

// The code tells a missing file (-4) from bad contents (-1). Test the handle for success, since an
// empty path gives null with code 0.
GmHandle olbReadHdrFile(HWND owner, const char* path, int* code)
{
    if (code) *code = 0;
    if (!path || !path[0]) return nullptr;
    if (!flExists(path)) {
        if (code) *code = -4;
        return nullptr;
    }
    OlbFile file;
    int32_t left = 0;
    if (!openByPath(owner, path, file, &left, code)) return nullptr;
    OlbBlock hdr(olbLoadLibHdr(file.get(), &left));
    if (!hdr.get()) return nullptr;
    if (!olbHdrIsSound(hdr.get())) {
        if (code) *code = -1;
        olbReportRead(owner, path);
        return nullptr;
    }
    return hdr.release();
}

// For callers that need only the counts: no directory block is allocated. Use *head only when the
// result is true, as a failed check leaves it filled with what was read.
bool olbReadLibHead(HWND owner, GmHandle lib, LibHdr* head)
{
    OlbFile file;
    int32_t size = 0, left = 0;
    FileHeader fh;
    if (!olbOpenChecked(owner, lib, file, &size, &left, &fh, nullptr, true)) return false;
    if (!olbLoadHead(file.get(), &left, head)) return false;
    if (!olbHeadIsSound(head)) {
        char path[kFlPathMax];
        olbCopyPath(lib, path);
        olbReportRead(owner, path);
        return false;
    }
    return true;
}

// An empty path or a missing file gives false without a message; an unsound head is reported.
bool olbReadHeadByPath(HWND owner, const char* path, LibHdr* head)
{
    if (!path || !path[0] || !flExists(path)) return false;
    OlbFile file;
    int32_t left = 0;
    if (!openByPath(owner, path, file, &left, nullptr)) return false;
    if (!olbLoadHead(file.get(), &left, head)) return false;
    if (!olbHeadIsSound(head)) {
        olbReportRead(owner, path);
        return false;
    }
    return true;
}

// 0 means either an empty library or one that could not be read; call olbReadLibHead to tell them
// apart.
int32_t olbGetObjCount(HWND owner, GmHandle lib)
{
    LibHdr head;
    return olbReadLibHead(owner, lib, &head) ? head.used : 0;
}

int32_t olbGetObjCountByPath(HWND owner, const char* path)
{
    LibHdr head;
    return olbReadHeadByPath(owner, path, &head) ? head.used : 0;
}

int32_t olbGetUsedCount(GmHandle lib) { return olbGetObjCount(nullptr, lib); }

int32_t olbGetCounter(HWND owner, GmHandle lib)
{
    LibHdr head;
    return olbReadLibHead(owner, lib, &head) ? head.counter : 0;
}

// Returns the record as a new block. A null entry or an offset of 0 or less means there is no
// record to read: null, with the status still kFlPacketOk.
GmHandle olbReadRecordAt(HANDLE file, int32_t fileSize, const LibEntry* e, bool report, int16_t* status)
{
    if (status) *status = kFlPacketOk;
    if (!e || e->offset <= 0) return nullptr;
    // The bytes from the record to the end of the file bound the packet read. In a file of 1000
    // bytes an offset of 900 leaves 100, while an offset of 1000 leaves 0 and is kFlPacketBad.
    int32_t left = fileSize - e->offset;
    if (left <= 0 || !flSeek(file, static_cast<uint32_t>(e->offset))) {
        if (status) *status = kFlPacketBad;
        return nullptr;
    }
    return flReadPacketErr(file, &left, report, status);
}

GmHandle olbReadEntry(HANDLE file, int32_t fileSize, const LibEntry* e)
{
    return olbReadRecordAt(file, fileSize, e, true, nullptr);
}

// Opens the file anew, because the directory readers close theirs before returning. The entry must
// come from the directory of this same library.
GmHandle olbReadEntryObj(HWND, GmHandle lib, const LibEntry* e)
{
    int32_t size = 0;
    OlbFile file(olbOpenFile(lib, &size));
    if (!file.ok()) return nullptr;
    return olbReadEntry(file.get(), size, e);
}

GmHandle olbReadObjNamed(HWND owner, GmHandle lib, const char* name)
{
    if (!lib || !name || !name[0]) return nullptr;
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    int32_t slot = olbFindEntry(hdr.get(), name);
    if (slot < 0) return nullptr;
    LibEntry e;
    {
        GmLock<unsigned char> p(hdr.get());
        // Copied out so that the lock ends before the record is read.
        e = olbEntries(p.get())[slot];
    }
    return olbReadEntryObj(owner, lib, &e);
}

// The slot is a position in the directory, 0 to slots - 1, with free and deleted slots counted;
// olbReadNthObj counts valid entries only.
GmHandle olbReadObjAt(HWND owner, GmHandle lib, int32_t slot, char* name)
{
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    int32_t slots = olbHdrSlots(hdr.get());
    if (!hdr.get() || slot < 0 || slot >= slots) return nullptr;
    LibEntry e;
    {
        GmLock<unsigned char> p(hdr.get());
        if (olbHead(p.get())->used <= 0) return nullptr;
        e = olbEntries(p.get())[slot];
    }
    if (name) {
        // The caller's buffer needs 32 bytes: 31 copied and the terminator. It is filled before
        // the record is read, so a name alone does not mean success.
        memcpy(name, e.name, 31);
        name[31] = 0;
    }
    return olbReadEntryObj(owner, lib, &e);
}

GmHandle olbReadNthObj(HWND owner, GmHandle lib, int32_t n, char* name)
{
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    int32_t slots = olbHdrSlots(hdr.get());
    if (!hdr.get() || slots <= 0) return nullptr;
    LibEntry e;
    {
        GmLock<unsigned char> p(hdr.get());
        if (olbHead(p.get())->used <= 0) return nullptr;
        int32_t slot = olbNthValid(olbEntries(p.get()), slots, n);
        // Negative when no valid entry answers to n.
        if (slot < 0) return nullptr;
        e = olbEntries(p.get())[slot];
    }
    if (name) {
        memcpy(name, e.name, 31);
        name[31] = 0;
    }
    return olbReadEntryObj(owner, lib, &e);
}

// Works through a temporary descriptor with the identification check turned off, so the caller
// needs only the path and type. The record outlives the descriptor freed here.
GmHandle olbReadObjByName(HWND owner, const char* path, const char* type, const char* name)
{
    GmHandle lib = olbNewLib(owner, kOlbKind, nullptr, type, nullptr, nullptr, path);
    if (!lib) return nullptr;
    olbNoIdCheck(lib);
    GmHandle record = olbReadObjNamed(owner, lib, name);
    olbFreeLib(lib);
    return record;
}

// Checks the directory and the first six bytes of each valid entry's record, not the record's
// contents. A library without valid entries passes.
bool olbVerify(HWND owner, GmHandle lib)
{
    OlbFile file;
    int32_t size = 0, left = 0;
    FileHeader fh;
    if (!olbOpenChecked(owner, lib, file, &size, &left, &fh, nullptr, true)) return false;
    OlbBlock hdr(olbLoadLibHdr(file.get(), &left));
    if (!hdr.get() || !olbHdrIsSound(hdr.get())) return false;
    GmLock<unsigned char> p(hdr.get());
    const LibHdr* head = olbHead(p.get());
    const LibEntry* entries = olbEntries(p.get());
    bool sound = true;
    for (int32_t i = 0; i < head->slots; ++i) {
        const LibEntry& e = entries[i];
        if (!olbEntryIsValid(&e)) continue;
        int32_t bytesLeft = size - e.offset;
        // Six bytes are read, not sizeof start, which alignment pads to 8. The length counts these
        // six bytes too, so with 100 bytes left it must lie in 6..100.
        struct { int32_t length; int16_t kind; } start = {0, 0};
        bool ok = bytesLeft >= 6 && flSeek(file.get(), static_cast<uint32_t>(e.offset)) &&
                  flRead(file.get(), &start, 6) == 6 && start.length >= 6 && start.length <= bytesLeft &&
                  start.kind != 0;
        if (!ok) sound = false;
    }
    return sound;
}
