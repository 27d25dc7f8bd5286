// Reading the form database definition of a record database file, and
// renaming one of its fields.
#include "formlogic/fdbwalk.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "model/qzfhdr.h"
#include <sys/stat.h>
#include <cstring>

namespace {
// Holds the outcome of the latest fdbOpen, which resets it on entry; read it through fdbGetError
// before the next open overwrites it.
int16_t g_error = kFdbOk;

const char kFormDbType[] = "FORMDB";
const char kFormDbVersion[] = "2.0";

// Gives 0 when neither the path as written nor the path without its trailing separator can be
// queried.
uint32_t statMode(const char* path)
{
    struct _stat st;
    if (_stat(path, &st) == 0) return static_cast<uint32_t>(st.st_mode);
    // A folder given with its trailing separator.
    char copy[kFlPathMax];
    size_t n = strnlen(path, kFlPathMax);
    // A path with no NUL within kFlPathMax is refused, so the copy below can take n + 1 bytes and
    // still end in a NUL.
    if (n == 0 || n >= kFlPathMax) return 0;
    memcpy(copy, path, n + 1);
    if (copy[n - 1] != '\\' && copy[n - 1] != '/') return 0;
    copy[n - 1] = '\0';
    return _stat(copy, &st) == 0 ? static_cast<uint32_t>(st.st_mode) : 0;
}

// Records the code, closes whatever was opened and returns the invalid handle, so each failing
// step of fdbOpen can leave in one statement.
HANDLE fail(HANDLE h, int16_t code)
{
    g_error = code;
    if (h != INVALID_HANDLE_VALUE) flClose(h);
    return INVALID_HANDLE_VALUE;
}
}  // namespace

// On success the caller owns both the open handle and the block put in formId. With formId null
// the definition is still read and checked, then freed.
HANDLE fdbOpen(const char* path, uint32_t* fileSize, GmHandle* formId, int32_t* left,
               uint32_t* mode)
{
    g_error = kFdbOk;
    if (fileSize) *fileSize = 0;
    if (formId) *formId = nullptr;
    if (left) *left = 0;
    // Filled before the file is opened, so unlike the other outputs the mode can be nonzero even
    // when the open fails.
    if (mode) *mode = path ? statMode(path) : 0;
    if (!path || !path[0]) return fail(INVALID_HANDLE_VALUE, kFdbErrOpen);
    HANDLE h = flOpenRead(path);
    if (h == INVALID_HANDLE_VALUE) return fail(h, kFdbErrOpen);
    const uint32_t size = flGetSize(h);
    // The remaining length is kept as a signed 32-bit number, so larger sizes are refused before
    // the cast.
    if (size == 0 || size > 0x7FFFFFFF) return fail(h, kFdbErrRead);
    int32_t remaining = static_cast<int32_t>(size);
    if (qzfCheckHdrMsg(h, &remaining, nullptr, kFormDbType, kFormDbVersion) != kQzfHdrOk)
        return fail(h, kFdbErrHeader);
    GmHandle block = flReadPacket(h, &remaining);
    if (!block) return fail(h, kFdbErrFormId);
    bool sound;
    {
        // The lock ends with this scope, before the block is freed or handed over.
        GmLock<> p(block);
        sound = p && fdbIsSound(p.get(), gmSize(block));
    }
    if (!sound) {
        gmFree(block);
        return fail(h, kFdbErrFormId);
    }
    if (fileSize) *fileSize = size;
    if (left) *left = remaining;
    if (formId) *formId = block;
    else gmFree(block);
    return h;
}

int16_t fdbGetError() { return g_error; }

HANDLE fdbOpenDb(const char* path, uint32_t* fileSize, GmHandle* formId, int32_t* left, int32_t* modTime)
{
    if (modTime) *modTime = 0;
    HANDLE h = fdbOpen(path, fileSize, formId, left, nullptr);
    if (h != INVALID_HANDLE_VALUE && modTime) *modTime = flModifyTime(path);
    return h;
}

// The caller frees the returned block; after a null result fdbGetError tells which step failed.
GmHandle fdbRead(const char* path)
{
    GmHandle formId = nullptr;
    HANDLE h = fdbOpen(path, nullptr, &formId, nullptr, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    flClose(h);
    return formId;
}

GmHandle fdbReadNamedFields(const char* path, char delim)
{
    GmHandle formId = fdbRead(path);
    if (!formId) return nullptr;
    GmHandle list = fdbListNamedFields(formId, delim, nullptr);
    gmFree(formId);
    return list;
}

// Continue with the returned handle: it is the resized block when changed is 1, otherwise formId
// itself.
GmHandle fdbRenameField(GmHandle formId, int32_t index, const char* name, int16_t* changed)
{
    if (changed) *changed = 0;
    char fresh[32];
    fdbCopyName(fresh, name ? name : "");
    uint32_t total, entry, blockStart;
    int32_t oldLength;
    {
        // Only offsets and lengths leave this scope, because the lock ends here and the resize may
        // move the block, which would leave pointers stale.
        FdbAccess a(formId);
        FormDbIter it;
        if (index < 0 || index >= kFdbIndexLimit) return formId;
        bool more = a.start(&it);
        while (more && it.running != index) more = fdbWalkNext(&it);
        if (!more) return formId;
        const char* old = fdbWalkName(&it);
        // The comparison ignores case, so a name differing only in case counts as already set.
        if (lstrcmpiA(old, fresh) == 0) return formId;
        total = a.total();
        entry = it.entry;
        blockStart = it.blockStart;
        oldLength = static_cast<int32_t>(strlen(old));
    }
    const int32_t newLength = static_cast<int32_t>(strlen(fresh));
    // The NUL stays in place and only the characters are swapped. Renaming "City" to "Country"
    // gives delta 3, so a block length of 120 becomes 123 and the total also grows by 3. Both must
    // follow the name, or the walk would look for the next block in the wrong place.
    const int32_t delta = newLength - oldLength;
    GmHandle moved = gmReplaceBytes(formId, static_cast<int32_t>(total),
                                    static_cast<int32_t>(entry + 6), oldLength, fresh, newLength);
    if (!moved) return formId;
    {
        GmLock<uint8_t> p(moved);
        int32_t blockLength;
        memcpy(&blockLength, p.get() + blockStart, 4);
        blockLength += delta;
        memcpy(p.get() + blockStart, &blockLength, 4);
        const uint32_t grown = total + static_cast<uint32_t>(delta);
        memcpy(p.get(), &grown, 4);
    }
    if (changed) *changed = 1;
    return moved;
}
