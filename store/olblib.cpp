// The library descriptor, the store's clock and the shared inner helpers.
#include <cstdio>
#include <cstring>
#include <ctime>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "store/olbindex.h"
#include "store/olbint.h"

const char kOlbVersion[] = "2.0";
// olbHdrIsOld compares a file's version field against this text; new descriptors carry
// kOlbVersion.
const char kOlbOldVersion[] = "1.0";

namespace {
int32_t systemClock() { return static_cast<int32_t>(time(nullptr)); }
OlbClockFn g_clock = systemClock;

void putField(char* field, size_t width, const char* text) { olbPutText(field, width, text); }

// A file filter is a list of texts ended by an empty one; copied up to the
// double NUL or the field's size, whichever comes first.
void putFilter(char* field, const char* filter)
{
    // The loop ends at index 62, so byte 63 keeps this zero even when a long filter is cut.
    memset(field, 0, 64);
    if (!filter) return;
    for (int i = 0; i < 63; ++i) {
        field[i] = filter[i];
        // An empty text at the very start ends the list at once, before filter[i + 1] is looked
        // at.
        if (filter[i] == 0 && (i == 0 || filter[i - 1] == 0)) break;
        if (filter[i] == 0 && filter[i + 1] == 0) break;
    }
}
}  // namespace

// Hands back the clock that was in force so that the caller can restore it. Null brings back the
// system clock, so olbNow has a function to call at any time.
OlbClockFn olbSetClock(OlbClockFn fn)
{
    OlbClockFn old = g_clock;
    g_clock = fn ? fn : systemClock;
    return old;
}

int32_t olbNow() { return g_clock(); }

OlbFile::~OlbFile() { flClose(h_); }

void OlbFile::reset(HANDLE h)
{
    // Resetting to the handle already held must not close it, or h_ would name a closed file.
    if (h != h_) flClose(h_);
    h_ = h;
}

GmHandle olbNewEmptyId()
{
    GmHandle h = gmReAlloc(nullptr, 4);
    // The length prefix counts its own 4 bytes, so a block of size 4 has no content.
    if (h) gmPrefixSetSize(h, 4);
    return h;
}

// The new descriptor takes over idBlock, which olbFreeLib later frees. On a null return a block
// passed in has not been freed and still belongs to the caller. The path is cut at kFlPathMax - 1
// characters, and the block is sized to hold exactly that text and its NUL.
GmHandle olbNewLib(HWND, int16_t kind, GmHandle idBlock, const char* type, const char* filter,
                   const char* ext, const char* path)
{
    size_t pathLen = path ? strnlen(path, kFlPathMax - 1) : 0;
    GmHandle lib = gmReAlloc(nullptr, static_cast<int32_t>(kOlbLibFixed + pathLen + 1));
    if (!lib) return nullptr;
    GmHandle id = idBlock ? idBlock : olbNewEmptyId();
    if (!id) {
        gmFree(lib);
        return nullptr;
    }
    GmLock<OlbLibRec> r(lib);
    r->size = static_cast<uint32_t>(kOlbLibFixed + pathLen + 1);
    r->code = kOlbLibCode;
    r->kind = kind;
    r->idBlock = id;
    r->compare = nullptr;
    r->noCheck = 0;
    r->index = nullptr;
    putField(r->type, sizeof r->type, type);
    putField(r->version, sizeof r->version, kOlbVersion);
    putFilter(r->filter, filter);
    putField(r->ext, sizeof r->ext, ext);
    if (pathLen) memcpy(r->path, path, pathLen);
    r->path[pathLen] = 0;
    return lib;
}

void olbFreeLib(GmHandle lib)
{
    if (!lib) return;
    {
        // The inner scope drops the lock before the descriptor itself is freed.
        GmLock<OlbLibRec> r(lib);
        if (r) {
            gmFree(r->idBlock);
            olbIdxFree(static_cast<OlbIndex*>(r->index));
        }
    }
    gmFree(lib);
}

// A deep copy: the id block is duplicated too, so both descriptors can be freed on their own. The
// compare function and the check flag carry over.
GmHandle olbDupLib(GmHandle lib)
{
    if (!lib) return nullptr;
    GmHandle copy = gmDup(lib);
    if (!copy) return nullptr;
    GmLock<OlbLibRec> r(copy);
    // The copied bytes still point to the original's index. Left in place, freeing the copy would
    // free an index the original is using.
    r->index = nullptr;
    GmHandle id = r->idBlock ? gmDup(r->idBlock) : nullptr;
    if (r->idBlock && !id) {
        r->idBlock = nullptr;
        gmFree(copy);
        return nullptr;
    }
    r->idBlock = id;
    return copy;
}

// The handle is lent, not given: the descriptor still owns the block.
GmHandle olbGetIdBlock(GmHandle lib)
{
    GmLock<OlbLibRec> r(lib);
    return r ? r->idBlock : nullptr;
}

// Overwrites the handle without freeing the old block. Call olbFreeIdBlock first, or keep the old
// handle.
void olbSetIdBlock(GmHandle lib, GmHandle block)
{
    GmLock<OlbLibRec> r(lib);
    if (r) r->idBlock = block;
}

void olbFreeIdBlock(GmHandle lib)
{
    GmLock<OlbLibRec> r(lib);
    if (!r) return;
    gmFree(r->idBlock);
    r->idBlock = nullptr;
}

OlbCompareFn olbGetCompare(GmHandle lib)
{
    GmLock<OlbLibRec> r(lib);
    return r ? r->compare : nullptr;
}

void olbSetCompare(GmHandle lib, OlbCompareFn fn)
{
    GmLock<OlbLibRec> r(lib);
    if (r) r->compare = fn;
}

void olbSetIdCheck(GmHandle lib, bool on)
{
    GmLock<OlbLibRec> r(lib);
    // The flag is stored inverted, so the zero set by olbNewLib means that checking is on.
    if (r) r->noCheck = on ? 0 : 1;
}

void olbNoIdCheck(GmHandle lib) { olbSetIdCheck(lib, false); }

bool olbIdCheckOn(GmHandle lib)
{
    GmLock<OlbLibRec> r(lib);
    return r && r->noCheck == 0;
}

// type must have room for 12 bytes and version for 8, since olbPutText zeroes the full width.
// Either may be null.
void olbGetTypeVersion(GmHandle lib, char* type, char* version)
{
    GmLock<OlbLibRec> r(lib);
    if (type) putField(type, 12, r ? r->type : "");
    if (version) putField(version, 8, r ? r->version : "");
}

// The result is 1 for a descriptor that locks, even with an empty path, so callers here test
// path[0] instead. out needs kFlPathMax bytes.
int olbCopyPath(GmHandle lib, char* out)
{
    if (out) out[0] = 0;
    GmLock<OlbLibRec> r(lib);
    if (!r) return 0;
    if (out && gmSize(lib) > kOlbLibFixed) strCopyN(out, r->path, kFlPathMax - 1);
    return 1;
}

int olbGetLibPath(GmHandle lib, char* out) { return olbCopyPath(lib, out); }

// On success the descriptor stays locked, because the returned pointer lies inside it; the caller
// has to unlock it when done.
const char* olbLockPath(GmHandle lib)
{
    if (!lib || gmSize(lib) <= kOlbLibFixed) return nullptr;
    OlbLibRec* r = static_cast<OlbLibRec*>(gmLock(lib));
    return r ? r->path : nullptr;
}

GmHandle olbDupPath(GmHandle lib)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    return path[0] ? gmFromStr(path) : nullptr;
}

GmHandle olbSetPath(GmHandle lib, const char* path)
{
    if (!lib) return nullptr;
    size_t n = path ? strnlen(path, kFlPathMax - 1) : 0;
    uint32_t size = static_cast<uint32_t>(kOlbLibFixed + n + 1);
    // The block only grows. A shorter path is written in place and just the size field goes down.
    if (gmSize(lib) < size && !gmReAlloc(lib, static_cast<int32_t>(size))) return lib;
    GmLock<OlbLibRec> r(lib);
    if (n) memmove(r->path, path, n);
    r->path[n] = 0;
    r->size = size;
    return lib;
}

int olbSplitLibPath(GmHandle lib, char* folder, char* name)
{
    char path[kFlPathMax];
    if (folder) folder[0] = 0;
    if (name) name[0] = 0;
    olbCopyPath(lib, path);
    if (!path[0]) return 0;
    const char* cut = strrchr(path, '\\');
    const char* slash = strrchr(path, '/');
    // The later of the two separators wins, so mixed paths split correctly: "C:\libs/a.olb" gives
    // the folder "C:\libs" and the name "a.olb".
    if (slash && (!cut || slash > cut)) cut = slash;
    if (!cut && path[1] == ':') cut = path + 1;
    if (cut) {
        if (folder) {
            memcpy(folder, path, static_cast<size_t>(cut - path));
            folder[cut - path] = 0;
        }
        if (name) strcpy(name, cut + 1);
    } else if (name) {
        strcpy(name, path);
    }
    return 1;
}

bool olbFileExists(GmHandle lib)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    return path[0] && flExists(path);
}

// The caller owns the returned handle. A size of -1 marks a file that could not be opened, which
// keeps it apart from an empty one.
HANDLE olbOpenFile(GmHandle lib, int32_t* size)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    uint32_t n = 0;
    HANDLE h = path[0] ? flOpenReadEx(path, &n, true) : INVALID_HANDLE_VALUE;
    if (size) *size = h == INVALID_HANDLE_VALUE ? -1 : static_cast<int32_t>(n);
    return h;
}

int32_t olbLibHdrPos(GmHandle lib)
{
    GmHandle id = olbGetIdBlock(lib);
    if (!lib) return 0;
    // A missing id block counts 4 bytes like an empty one from olbNewEmptyId, so both put the
    // directory at 40 + 4 = 44.
    return 40 + (id ? gmPrefixSize(id) : 4);
}

// ---- inner helpers ----

void olbPutText(char* field, size_t width, const char* text)
{
    // Zeroing the full width first leaves no stale bytes behind the text. With width - 1 as the
    // limit the last byte stays NUL: a 12-byte field takes 11 characters. width must be at least
    // 1.
    memset(field, 0, width);
    if (text) memcpy(field, text, strnlen(text, width - 1));
}

// format is a printf format with path as its one argument, so it may hold a single %s and no other
// conversion.
void olbReportPath(HWND owner, const char* format, const char* path)
{
    char text[600];
    snprintf(text, sizeof text, format, path ? path : "");
    msgError(owner, text);
}

void olbReportRead(HWND owner, const char* path) { olbReportPath(owner, "Error reading (olb): %s", path); }

// Moves the counts from the old fields when the new ones are both zero. It has to run before
// olbHeadIsSound, which looks at slots and used alone. A second call changes nothing, as the old
// fields are zero by then.
void olbFixOldCounts(LibHdr* head)
{
    if (head->slots == 0 && head->used == 0 && (head->oldSlots != 0 || head->oldUsed != 0)) {
        head->slots = head->oldSlots;
        head->used = head->oldUsed;
        head->oldSlots = 0;
        head->oldUsed = 0;
    }
}

bool olbHeadIsSound(const LibHdr* head)
{
    // The order matters: slots is bounded before it is multiplied in the last test, so the product
    // cannot overflow.
    return head->slots >= 0 && head->used >= 0 && head->used <= head->slots &&
           head->slots <= (0x7FFFFFFF - kOlbHeadSize) / kOlbEntrySize &&
           head->size == static_cast<uint32_t>(kOlbHeadSize + kOlbEntrySize * head->slots);
}

bool olbHdrIsSound(GmHandle hdr)
{
    uint32_t size = gmSize(hdr);
    if (size < kOlbHeadSize) return false;
    GmLock<LibHdr> h(hdr);
    // The size in the head must also fit the memory block; loops over the entries rely on this to
    // stay inside it.
    return h && olbHeadIsSound(h.get()) && h->size <= size;
}

// An unsound block counts as zero slots, so loops bounded by this result do not run.
int32_t olbHdrSlots(GmHandle hdr)
{
    if (!olbHdrIsSound(hdr)) return 0;
    GmLock<LibHdr> h(hdr);
    return h->slots;
}

bool olbHdrIsOld(const FileHeader* h)
{
    char v[9];
    // The version field may fill its 8 bytes without a NUL, so it is copied and ended here before
    // the compare.
    memcpy(v, h->version, 8);
    v[8] = 0;
    return lstrcmpiA(v, kOlbOldVersion) == 0;
}

bool olbNameIs(const LibEntry* e, const char* name)
{
    char own[33];
    memcpy(own, e->name, 32);
    own[32] = 0;
    // A null name compares as an empty one and so matches an entry without a name.
    return lstrcmpiA(own, name ? name : "") == 0;
}

bool olbWriteAll(HANDLE file, const void* p, uint32_t n) { return flWrite(file, p, n) == n; }

bool olbWriteBlockAll(HANDLE file, GmHandle block)
{
    int32_t n = gmPrefixSize(block);
    // The prefix is checked against the block's real size before writing, so a wrong length cannot
    // send bytes from beyond the block.
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(block) && flWriteBlock(file, block) == static_cast<uint32_t>(n);
}

bool olbHasSpace(const char* path, uint32_t n) { return flGetDiskFree(path) >= n; }

void olbReportNoSpace(HWND owner) { msgError(owner, "Not enough disk space for save."); }

bool olbEnoughSpace(HWND owner, const char* path, uint32_t n)
{
    if (olbHasSpace(path, n)) return true;
    olbReportNoSpace(owner);
    return false;
}

// Creates the temporary file next to the target, so that olbFinishBeside can put it in place
// there. After a failure temp is empty and nothing is open in out.
bool olbCreateBeside(OlbFile& out, char* temp, const char* path)
{
    temp[0] = 0;
    if (!path || !path[0] || !flTempFileBeside(temp, path)) return false;
    out.reset(flCreate(temp, false));
    if (out.ok()) return true;
    DeleteFileA(temp);
    temp[0] = 0;
    return false;
}

bool olbFinishBeside(OlbFile& out, const char* temp, const char* path, uint32_t expected)
{
    // An expected size of 0 skips the size check. The flush comes before the replacement, so the
    // target is not exchanged for data still waiting in the cache.
    bool ok = out.ok() && (expected == 0 || flGetSize(out.get()) == expected) && FlushFileBuffers(out.get());
    // The file has to be closed before it is moved over the target. If a step fails, the temporary
    // file is deleted.
    out.reset();
    ok = ok && flReplaceWith(temp, path, MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temp);
    return ok;
}
