// Whether a file belongs to a descriptor: header, version and
// identification block checks, and adopting a file's identification block.
#include <cstdio>
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olbint.h"

namespace {
// Shared by the whole process, not kept per descriptor. olbCheckId and olbCheckFile reset it on
// entry; olbOpenChecked touches it only through olbCheckId, so a failure before that point leaves
// the earlier code in place.
int16_t g_lastErr = kOlbOk;

// Compares the blocks byte for byte, size prefix included. Both sizes must agree, be at least 4
// and fit in their allocations, so the comparison cannot read past either block.
bool sameBlocks(GmHandle a, GmHandle b)
{
    int32_t na = gmPrefixSize(a), nb = gmPrefixSize(b);
    if (na != nb || na < 4 || static_cast<uint32_t>(na) > gmSize(a) || static_cast<uint32_t>(nb) > gmSize(b))
        return false;
    GmLock<unsigned char> pa(a), pb(b);
    return bufCompare(pa.get(), pb.get(), na) == 0;
}

// The stored fields fill 12 and 8 bytes with no room for a terminator, so the caller must supply
// buffers of 13 and 9 bytes.
void libTypeVersion(GmHandle lib, char* type, char* version)
{
    char t[12], v[8];
    olbGetTypeVersion(lib, t, v);
    memcpy(type, t, 12);
    type[12] = 0;
    memcpy(version, v, 8);
    version[8] = 0;
}
}  // namespace

// With the check switched off, the blocks are not looked at and the file counts as matching. A
// compare function set in the descriptor takes precedence over the bytewise comparison.
bool olbCheckId(GmHandle lib, GmHandle fromFile)
{
    g_lastErr = kOlbOk;
    if (!olbIdCheckOn(lib)) return true;
    OlbCompareFn fn = olbGetCompare(lib);
    GmHandle own = olbGetIdBlock(lib);
    bool match = fn ? fn(own, fromFile) != 0 : sameBlocks(own, fromFile);
    if (!match) g_lastErr = kOlbErrId;
    return match;
}

int olbGetLastErr() { return g_lastErr; }

int olbCheckFile(GmHandle lib)
{
    g_lastErr = kOlbOk;
    if (!lib) return g_lastErr = kOlbErrNoLib;
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    uint32_t size = 0;
    OlbFile file(path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE);
    if (!file.ok()) return g_lastErr = kOlbErrOpen;
    char type[13], version[9];
    libTypeVersion(lib, type, version);
    int32_t left = static_cast<int32_t>(size);
    FileHeader hdr;
    // Passes the descriptor's version as well as its type, where olbOpenChecked passes only the
    // type.
    if (qzfCheckHdr(file.get(), &left, &hdr, type, version, false) != kQzfHdrOk) return g_lastErr = kOlbErrRead;
    // A file with an old header passes on the header alone; no identification block is read from
    // it.
    if (!olbHdrIsOld(&hdr)) {
        OlbBlock id(flReadPacketErr(file.get(), &left, true, nullptr));
        if (!id.get()) return g_lastErr = kOlbErrRead;
        if (!olbCheckId(lib, id.get())) return g_lastErr = kOlbErrId;
    }
    return g_lastErr = kOlbOk;
}

// On success the file stands just behind the identification block, or behind the header of an old
// file, and left goes with it, so the caller can load the directory next. An old file gives true
// with *idBlock still null.
bool olbOpenChecked(HWND owner, GmHandle lib, OlbFile& file, int32_t* size, int32_t* left, FileHeader* hdr,
                    GmHandle* idBlock, bool reportOpen)
{
    if (idBlock) *idBlock = nullptr;
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    if (!path[0] || !flExists(path)) return false;
    uint32_t n = 0;
    file.reset(flOpenReadEx(path, &n, reportOpen));
    if (!file.ok()) return false;
    // The sizes are kept as int32_t from here on, so a larger file is refused along with an empty
    // one.
    if (n == 0 || n > 0x7FFFFFFF) {
        olbReportRead(owner, path);
        return false;
    }
    *size = static_cast<int32_t>(n);
    *left = *size;
    char type[13], version[9];
    libTypeVersion(lib, type, version);
    if (qzfCheckHdr(file.get(), left, hdr, type, nullptr, false) != kQzfHdrOk) {
        olbReportRead(owner, path);
        return false;
    }
    if (!olbHdrIsOld(hdr)) {
        OlbBlock id(flReadPacketErr(file.get(), left, true, nullptr));
        if (!id.get() || !olbCheckId(lib, id.get())) {
            olbReportRead(owner, path);
            return false;
        }
        // Release hands the block over, and the caller owns it from here.
        if (idBlock) *idBlock = id.release();
    }
    return true;
}

bool olbCheckType(HWND owner, GmHandle lib, const char* path)
{
    // Without a file there is nothing to contradict the type, so this passes. olbAttachFile then
    // still sets the path, and olbLoadIdBlock returns false for it.
    if (!path || !path[0] || !flExists(path)) return true;
    uint32_t n = 0;
    OlbFile file(flOpenReadEx(path, &n, false));
    char type[13], version[9];
    libTypeVersion(lib, type, version);
    FileHeader hdr;
    int32_t left = static_cast<int32_t>(n);
    bool ok = file.ok() && qzfCheckHdr(file.get(), &left, &hdr, type, nullptr, false) == kQzfHdrOk;
    if (ok) {
        char v[9];
        memcpy(v, hdr.version, 8);
        v[8] = 0;
        // Old headers pass whatever version they carry; otherwise the version must match the
        // descriptor's, ignoring case.
        ok = olbHdrIsOld(&hdr) || lstrcmpiA(v, version) == 0;
    }
    if (!ok) olbReportRead(owner, path);
    return ok;
}

bool olbAttachFile(HWND owner, GmHandle* lib, const char* path)
{
    if (!lib || !*lib) return false;
    if (!olbCheckType(owner, *lib, path)) {
        msgError(owner, "Incorrect file type.  Please re-select.");
        return false;
    }
    *lib = olbSetPath(*lib, path);
    // The path is already set at this point, so a false from here leaves the descriptor with the
    // new path and its previous identification block.
    return olbLoadIdBlock(owner, *lib);
}

// Takes over the file's block without comparing it to the descriptor's. An old file returns true
// and leaves the current block alone.
bool olbLoadIdBlock(HWND owner, GmHandle lib)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    if (!path[0] || !flExists(path)) return false;
    uint32_t n = 0;
    OlbFile file(flOpenReadEx(path, &n, true));
    if (!file.ok()) return false;
    char type[13], version[9];
    libTypeVersion(lib, type, version);
    FileHeader hdr;
    int32_t left = static_cast<int32_t>(n);
    int cause = 0;
    if (qzfCheckHdr(file.get(), &left, &hdr, type, nullptr, false) != kQzfHdrOk) {
        cause = -2;
    } else if (!olbHdrIsOld(&hdr)) {
        GmHandle id = flReadPacketErr(file.get(), &left, false, nullptr);
        if (!id) {
            cause = -3;
        } else {
            // The previous block is freed only once its replacement has been read, so a failed
            // read costs the descriptor nothing.
            olbFreeIdBlock(lib);
            olbSetIdBlock(lib, id);
        }
    }
    if (cause) {
        char text[600];
        snprintf(text, sizeof text, "Error reading file:\r\n   %s\r\n%s", path,
                 cause == -2 ? "(Cause: file header)" : "(Cause: ID)");
        msgError(owner, text);
    }
    return cause == 0;
}

bool olbIsLibFile(const char* path)
{
    if (!path || !path[0] || !flExists(path)) return false;
    uint32_t n = 0;
    OlbFile file(flOpenReadEx(path, &n, false));
    if (!file.ok() || n == 0) return false;
    int32_t left = static_cast<int32_t>(n);
    return qzfCheckHdr(file.get(), &left, nullptr, "OLB", kOlbVersion, false) == kQzfHdrOk;
}

// False also stands for a file that could not be read, so the result alone does not prove a
// current version.
bool olbIsOldVersion(HWND owner, GmHandle lib)
{
    char path[kFlPathMax];
    olbCopyPath(lib, path);
    uint32_t n = 0;
    OlbFile file(path[0] ? flOpenReadEx(path, &n, false) : INVALID_HANDLE_VALUE);
    FileHeader hdr;
    int32_t left = static_cast<int32_t>(n);
    if (!file.ok() || qzfCheckHdr(file.get(), &left, &hdr, nullptr, nullptr, false) != kQzfHdrOk) {
        olbReportRead(owner, path);
        return false;
    }
    return olbHdrIsOld(&hdr);
}
