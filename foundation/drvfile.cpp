// The custom output command's file.
#include "foundation/drvfile.h"
#include <cstring>
#include <string>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/prn.h"

// The program title is part of the name, so a title of "Demo" gives "~Demoddmngr" and programs
// with different titles keep separate files.
bool drvFilePath(char* out)
{
    char title[200] = "";
    mwGetAppTitle(title, sizeof title);
    std::string name = std::string("~") + title + "ddmngr";
    return appHomePath(out, name.c_str());
}

void drvInitHeader(DrvHeader* out)
{
    // Clearing the whole structure supplies the zero word and the 32 spare bytes that the layout
    // asks for.
    memset(out, 0, sizeof *out);
    out->length = kDrvHeaderSize;
    out->sig1 = kDrvSig1;
    out->sig2 = kDrvSig2;
    out->version = 1;
}

GmHandle drvPack(const char* name, GmHandle devMode, GmHandle devNames)
{
    uint32_t d = gmSize(devMode), n = gmSize(devNames);
    // The limit on each block keeps the packet length far inside int32: at most 47 + 65536 + 65536
    // = 131119.
    if (!d || !n || d > 0x10000 || n > 0x10000) return nullptr;
    GmHandle rec = gmReAlloc(nullptr, static_cast<int32_t>(kDrvRecFixed + d + n));
    if (!rec) return nullptr;
    GmLock<unsigned char> p(rec), m(devMode), s(devNames);
    if (!p || !m || !s) {
        gmFree(rec);
        return nullptr;
    }
    // The copies below cover 46 + d + n bytes; the packet's closing zero byte comes from this
    // clearing.
    memset(p.get(), 0, kDrvRecFixed + d + n);
    DriverRecHead head = {};
    head.length = static_cast<int32_t>(kDrvRecFixed + d + n);
    // Copying at most 31 characters into a zeroed field leaves the last byte as terminator. A null
    // name is packed as an empty one, which drvUnpack refuses.
    strncpy(head.name, name ? name : "", kDrvNameMax);
    head.devModeSize = static_cast<int32_t>(d);
    head.devNamesSize = static_cast<int32_t>(n);
    memcpy(p.get(), &head, sizeof head);
    memcpy(p.get() + sizeof head, m.get(), d);
    memcpy(p.get() + sizeof head + d, s.get(), n);
    return rec;
}

// The order of the checks matters: the sizes are proved to fit the block before anything behind
// the head is read, and the outputs stay null until both copies exist, so a failure leaves the
// caller nothing to free.
bool drvUnpack(GmHandle record, char* name, GmHandle* devMode, GmHandle* devNames)
{
    *devMode = *devNames = nullptr;
    uint32_t size = gmSize(record);
    if (size < kDrvRecFixed) return false;
    GmLock<unsigned char> p(record);
    if (!p) return false;
    DriverRecHead head;
    memcpy(&head, p.get(), sizeof head);
    // The sizes come from the file, so they are widened to 64 bits; two values near the int32
    // limit would overflow when added in 32.
    int64_t d = head.devModeSize, n = head.devNamesSize;
    // The block may be allocated a little larger than the packet it holds.
    if (head.length < 0 || static_cast<uint32_t>(head.length) > size || d < 0 || n < 0 ||
        kDrvRecFixed + d + n != head.length)
        return false;
    // The terminator is looked for first, so that the name can be used as a string once it has
    // been copied out.
    if (!memchr(head.name, 0, sizeof head.name) || !head.name[0]) return false;
    // Both pointers lie inside the locked record. With d = 220 the DEVMODE starts at 46 and the
    // DEVNAMES at 266.
    const unsigned char* dm = p.get() + sizeof head;
    const unsigned char* dn = dm + d;
    if (!prnDevModeValid(dm, static_cast<uint32_t>(d)) ||
        !prnDevNamesValid(dn, static_cast<uint32_t>(n)))
        return false;
    GmHandle m = gmFromBytes(dm, static_cast<int32_t>(d));
    GmHandle s = m ? gmFromBytes(dn, static_cast<int32_t>(n)) : nullptr;
    if (!m || !s) {
        gmFree(m);
        return false;
    }
    if (name) memcpy(name, head.name, kDrvNameSize);
    *devMode = m;
    *devNames = s;
    return true;
}

// On success the caller owns both blocks and must free them. On failure both are null and the
// name, if asked for, is empty.
bool drvRead(HWND owner, const char* path, char* name, GmHandle* devMode, GmHandle* devNames)
{
    *devMode = *devNames = nullptr;
    if (name) name[0] = 0;
    if (!path || !*path || !flExists(path)) return false;
    (void)owner;
    uint32_t size = 0;
    HANDLE f = flOpenReadEx(path, &size, false);
    if (f == INVALID_HANDLE_VALUE) return false;
    // A size above 0x7FFFFFFF would turn negative in the cast, so it is replaced by 0.
    int32_t left = size > 0x7FFFFFFF ? 0 : static_cast<int32_t>(size);
    GmHandle header = flReadPacketEx(f, &left, false);
    GmHandle record = nullptr;
    bool ok = false;
    // The block must hold at least 50 bytes before the header is copied out of it.
    if (header && gmSize(header) >= kDrvHeaderSize && gmPrefixSize(header) == kDrvHeaderSize) {
        DrvHeader h;
        {
            GmLock<unsigned char> p(header);
            memcpy(&h, p.get(), sizeof h);
        }
        if (h.length == kDrvHeaderSize && h.sig1 == kDrvSig1 && h.sig2 == kDrvSig2) {
            record = flReadPacketEx(f, &left, false);
            ok = record && drvUnpack(record, name, devMode, devNames);
        }
    }
    flClose(f);
    gmFree(header);
    // Freeing the record does not touch the results, because drvUnpack hands out copies of its
    // own.
    gmFree(record);
    if (!ok && name) name[0] = 0;
    return ok;
}

// The header goes first because drvRead expects that order. The record still belongs to the caller
// afterwards; just the header made here is freed.
bool drvWrite(HWND owner, const char* path, GmHandle record)
{
    if (!record) return false;
    DrvHeader h;
    drvInitHeader(&h);
    GmHandle header = gmFromBytes(&h, sizeof h);
    if (!header) return false;
    GmHandle blocks[2] = {header, record};
    bool ok = flWritePacketsSafe(owner, path, blocks, 2);
    gmFree(header);
    return ok;
}

// The file is read and checked in full, so one that is present but broken counts as no command.
// The blocks are freed at once, as the answer alone matters.
bool drvExists(HWND owner)
{
    char path[kFlPathMax], name[kDrvNameSize];
    GmHandle m, n;
    if (!drvFilePath(path) || !drvRead(owner, path, name, &m, &n)) return false;
    gmFree(m);
    gmFree(n);
    return true;
}

// False covers a missing file as well as a failed deletion.
bool drvRemove()
{
    char path[kFlPathMax];
    return drvFilePath(path) && flExists(path) && flDelete(path);
}
