// The backup log of auto save: its block, its file and its entries.
#include "designer/aslog.h"
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "model/pgs.h"
#include "model/pgstmp.h"

const char kAsLogName[] = "~qzats.log";

namespace {
// Owned here: asSetLog frees the block it replaces, and cutLog and asAddEntry may put another
// handle in its place, so no lock or pointer into it may be held across them.
GmHandle g_log = nullptr;
// The write failure of the log is reported once until a write succeeds.
bool g_writeReported = false;

// Serves as the offset of an entry as well as the total length: entry i starts where a log of i
// entries ends. Two entries take 8 + 2 x 532 = 1072 bytes, and entry 2 would start at 1072.
int32_t logLength(int32_t count) { return kAsHeadSize + kAsEntrySize * count; }

// Both names end inside their fields whatever the bytes held.
void forceNames(AsLogEntry* e)
{
    e->backupName[sizeof e->backupName - 1] = 0;
    e->docName[sizeof e->docName - 1] = 0;
}

// The entry of that backup name, -1 when none.
int findEntry(const char* name)
{
    if (!name || !name[0]) return -1;
    GmLock<uint8_t> p(g_log);
    if (!p) return -1;
    AsLogHead head;
    memcpy(&head, p.get(), sizeof head);
    for (int i = 0; i < head.count; ++i) {
        const AsLogEntry* e = reinterpret_cast<const AsLogEntry*>(p.get() + kAsHeadSize + kAsEntrySize * i);
        // Case is ignored, as Windows does for file names.
        if (_stricmp(e->backupName, name) == 0) return i;
    }
    return -1;
}

// Writes the bytes beside path and renames them in; nothing is reported.
bool writeBeside(const char* path, const void* bytes, uint32_t n, int* error)
{
    // The old file stays whole until the new one is complete, because the bytes go to a temporary
    // name first. *error starts as kFlErrCannotSave, which covers a failed creation and a failed
    // replacement; only a short write changes it to kFlErrWrite.
    char temp[kFlPathMax];
    *error = kFlErrCannotSave;
    if (!flTempFileBeside(temp, path)) return false;
    HANDLE h = flGetOsHooks().createFile(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                         nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return false;
    }
    const bool whole = flWrite(h, bytes, n) == n;
    // Closed before the rename and the delete: the handle was opened without sharing, and both
    // would fail while it is open.
    flClose(h);
    if (!whole) *error = kFlErrWrite;
    if (!whole || !flReplaceWith(temp, path)) {
        DeleteFileA(temp);
        return false;
    }
    return true;
}

// The log replaced by a block of exactly its first length bytes (blocks
// never shrink in place).
void cutLog(int32_t length)
{
    // The copy is made before the old block is freed, so a failed allocation keeps the longer
    // block. That does no harm as long as callers set count and length in the head first, because
    // readers go by the head and not by the block size.
    GmHandle cut = nullptr;
    {
        GmLock<uint8_t> p(g_log);
        if (p && length >= kAsHeadSize && static_cast<uint32_t>(length) <= gmSize(g_log))
            cut = gmFromBytes(p.get(), length);
    }
    if (!cut) return;
    gmFree(g_log);
    g_log = cut;
}

// Compares without regard to case or trailing slashes. A path without a folder part never matches,
// even when the wanted folder is empty.
bool sameFolder(const char* path, const char* folder)
{
    char dir[kFlPathMax], name[kFlPathMax], want[kFlPathMax];
    flSplitDirName(path, dir, name);
    strcpy(want, folder);
    size_t a = strlen(dir), b = strlen(want);
    while (a > 0 && (dir[a - 1] == '\\' || dir[a - 1] == '/')) dir[--a] = 0;
    while (b > 0 && (want[b - 1] == '\\' || want[b - 1] == '/')) want[--b] = 0;
    return a > 0 && _stricmp(dir, want) == 0;
}
}  // namespace

GmHandle asParseLog(const void* bytes, uint32_t n)
{
    if (!bytes || n < kAsHeadSize) return nullptr;
    AsLogHead head;
    memcpy(&head, bytes, sizeof head);
    // Count, length word and n must all agree: a count of 2 is taken only with a length of 1072
    // and n of 1072. This keeps the loop below inside the block. The largest int16 count gives
    // 17,432,052, so logLength cannot overflow.
    if (head.count < 0 || head.length != logLength(head.count) || static_cast<uint32_t>(head.length) != n)
        return nullptr;
    GmHandle log = gmFromBytes(bytes, head.length);
    if (!log) return nullptr;
    GmLock<uint8_t> p(log);
    for (int i = 0; i < head.count; ++i)
        forceNames(reinterpret_cast<AsLogEntry*>(p.get() + kAsHeadSize + kAsEntrySize * i));
    return log;
}

GmHandle asNewLog(int16_t interval)
{
    const AsLogHead head = {kAsHeadSize, interval, 0};
    return gmFromBytes(&head, sizeof head);
}

GmHandle asGetLog() { return g_log; }

void asSetLog(GmHandle log)
{
    // Setting the same block again must not free it.
    if (log == g_log) return;
    gmFree(g_log);
    g_log = log;
}

void asFreeLog() { asSetLog(nullptr); }

GmHandle asReadLog()
{
    char path[kFlPathMax];
    if (!appHomePath(path, kAsLogName) || !flExists(path) || flGetSizeByName(path) <= 4) return nullptr;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    int32_t left = static_cast<int32_t>(size);
    // The packet length is a signed 32-bit number, so a larger file is refused before the cast
    // value is used.
    GmHandle packet = size > 0x7FFFFFFF ? nullptr : flReadPacket(h, &left);
    flClose(h);
    if (!packet) return nullptr;
    GmHandle log = nullptr;
    {
        GmLock<uint8_t> p(packet);
        int32_t length = 0;
        if (p && gmSize(packet) >= 4) memcpy(&length, p.get(), 4);
        // The first word of the file is the log's length, itself included. Just that many bytes
        // are parsed, so a packet block larger than the log is accepted, while one shorter than
        // its length word claims is not.
        if (p && length >= 4 && static_cast<uint32_t>(length) <= gmSize(packet))
            log = asParseLog(p.get(), static_cast<uint32_t>(length));
    }
    gmFree(packet);
    return log;
}

bool asWriteLog()
{
    char path[kFlPathMax];
    if (!g_log || !appHomePath(path, kAsLogName)) return false;
    int error = kFlErrCannotSave;
    bool ok = false;
    {
        GmLock<uint8_t> p(g_log);
        AsLogHead head;
        if (p && gmSize(g_log) >= kAsHeadSize) {
            memcpy(&head, p.get(), sizeof head);
            // The length in the head decides what is written, not the block size: spare bytes left
            // by a cut that failed stay out of the file, which must match its length word to be
            // read again.
            if (head.length >= kAsHeadSize && static_cast<uint32_t>(head.length) <= gmSize(g_log))
                ok = writeBeside(path, p.get(), static_cast<uint32_t>(head.length), &error);
        }
    }
    if (ok) {
        g_writeReported = false;
        return true;
    }
    if (!g_writeReported) {
        g_writeReported = true;
        flReportError(nullptr, path, error);
    }
    return false;
}

void asClearLog()
{
    if (!g_log) return;
    {
        GmLock<AsLogHead> head(g_log);
        if (!head) return;
        // The head is emptied first, so the log counts as empty even if the cut fails. The lock
        // has to end before cutLog, which frees the block.
        head->count = 0;
        head->length = kAsHeadSize;
    }
    cutLog(kAsHeadSize);
}

void asAddEntry(HWND, int16_t page, const char* docName, const char* backupName)
{
    // A backup already listed keeps its first entry: a later backup under the same name changes
    // neither its page nor its document name.
    if (!g_log || !backupName || !backupName[0] || findEntry(backupName) >= 0) return;
    AsLogHead head;
    {
        GmLock<AsLogHead> h(g_log);
        if (!h) return;
        head = *h.get();
    }
    // The count is an int16; one more would turn it negative, and asParseLog would refuse the log.
    if (head.count >= kAsMaxEntries) return;
    AsLogEntry e;
    // With the fields zeroed, strncpy of at most size - 1 bytes always leaves a closing NUL.
    memset(&e, 0, sizeof e);
    e.page = page;
    strncpy(e.backupName, backupName, sizeof e.backupName - 1);
    if (docName) strncpy(e.docName, docName, sizeof e.docName - 1);
    // Head and entries are written only after the block has grown, so a failure here leaves count
    // and length as they were. The lock on the old block has already ended, as the block may move.
    GmHandle grown = gmReAlloc(g_log, logLength(head.count + 1));
    if (!grown) return;
    g_log = grown;
    GmLock<uint8_t> p(g_log);
    // The new entry goes to the old end: with 2 entries it lands at 1072, then the head gets count
    // 3 and length 1604.
    memcpy(p.get() + logLength(head.count), &e, sizeof e);
    ++head.count;
    head.length = logLength(head.count);
    memcpy(p.get(), &head, sizeof head);
}

void asRemoveEntry(HWND, const char* backupName)
{
    const int i = findEntry(backupName);
    if (i < 0) return;
    // Copied before the entries move, so the name to delete stays right even if the caller's
    // pointer lies inside the log.
    char name[sizeof(AsLogEntry::backupName)];
    strncpy(name, backupName, sizeof name - 1);
    name[sizeof name - 1] = 0;
    {
        GmLock<uint8_t> p(g_log);
        AsLogHead head;
        memcpy(&head, p.get(), sizeof head);
        uint8_t* at = p.get() + logLength(i);
        // Closes the gap, keeping the order of the rest. Removing entry 1 of 3 moves 532 bytes
        // from offset 1072 to 540; removing the last one moves nothing.
        memmove(at, at + kAsEntrySize, static_cast<size_t>(kAsEntrySize) * (head.count - i - 1));
        --head.count;
        head.length = logLength(head.count);
        memcpy(p.get(), &head, sizeof head);
    }
    // The count is read again from the head just written, and the lock above must have ended since
    // the block is replaced.
    cutLog(logLength(asEntryCount()));
    // Only a file this program made as a backup is deleted.
    if (asIsBackupName(name)) DeleteFileA(name);
}

bool asHasEntry(HWND, const char* name) { return findEntry(name) >= 0; }

bool asHasEntry(const char* name) { return asHasEntry(nullptr, name); }

int asEntryCount()
{
    GmLock<AsLogHead> h(g_log);
    return h ? h->count : 0;
}

bool asGetEntry(int i, AsLogEntry* out)
{
    // Without a log the count is 0, so every index is refused.
    if (!out || i < 0 || i >= asEntryCount()) return false;
    GmLock<uint8_t> p(g_log);
    if (!p) return false;
    memcpy(out, p.get() + logLength(i), sizeof *out);
    return true;
}

int16_t asGetInterval()
{
    GmLock<AsLogHead> h(g_log);
    return h ? h->interval : static_cast<int16_t>(kAsDefaultInterval);
}

void asSetInterval(int16_t minutes)
{
    // A typed value beyond a day is taken as a day.
    if (minutes > 1440) minutes = 1440;
    // Zero and negative values become one minute.
    if (minutes < 1) minutes = 1;
    GmLock<AsLogHead> h(g_log);
    // Changes the block in memory only; asWriteLog carries it to the file. Without a log the value
    // is dropped, and asGetInterval goes on answering the default.
    if (h) h->interval = minutes;
}

bool asIsBackupName(const char* path)
{
    if (!path || !path[0]) return false;
    char dir[kFlPathMax], name[kFlPathMax], folder[kFlPathMax];
    flSplitDirName(path, dir, name);
    const size_t n = strlen(name);
    // "~qz" and ".tmp" take 7 characters, so 8 demands at least one between them, as in
    // "~qz1.tmp". It also keeps name + n - 4 inside the string, so the length test must come
    // first.
    if (n < 8 || _strnicmp(name, "~qz", 3) != 0 || _stricmp(name + n - 4, ".tmp") != 0) return false;
    tmpGetFolder(folder);
    return sameFolder(path, folder);
}
