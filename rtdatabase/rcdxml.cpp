// The XML export of a page window's record.
#include "rtdatabase/rcdxml.h"
#include <cstring>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/rcdtext.h"

namespace {
// Writes the record of a page window as a small XML file. xmlWriteRecord settles the path and
// passes it to xmlWriteRecordTo, which makes the tagged lines, has xmlRecordBytes wrap them
// between the fixed tags, and writes the result to a temporary file that then replaces the target.
// The fixed byte counts are shared by the disk space check, the allocation and the write, so the
// asserts below tie them to the literals.
const char kDecl[] = "<?xml version=\"1.0\"?>\r\n";
const char kStart[] = "<Zolt_Record>\r\n";
const char kEnd[] = "</Zolt_Record>\r\n";
static_assert(sizeof kDecl - 1 == kXmlDeclBytes, "declaration is 23 bytes");
static_assert(sizeof kStart - 1 == kXmlStartBytes, "start tag line is 15 bytes");
static_assert(sizeof kEnd - 1 == kXmlEndBytes, "end tag line is 16 bytes");
static_assert(kXmlDeclBytes + kXmlStartBytes + kXmlEndBytes == kXmlSpareBytes, "54 bytes besides the lines");
const char kXmlFilter[] = "XML (*.xml)|*.xml|";

// Frees its handle on each way out of xmlWriteRecordTo, so the early returns need no cleanup.
// Copying is deleted because two owners would free the same handle.
class XmlOwned {
public:
    explicit XmlOwned(GmHandle h = nullptr) : h_(h) {}
    ~XmlOwned() { gmFree(h_); }
    XmlOwned(const XmlOwned&) = delete;
    XmlOwned& operator=(const XmlOwned&) = delete;
    GmHandle get() const { return h_; }
private:
    GmHandle h_;
};

class OutFile {
public:
    explicit OutFile(HANDLE h) : h_(h) {}
    ~OutFile() { flClose(h_); }
    OutFile(const OutFile&) = delete;
    OutFile& operator=(const OutFile&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
private:
    HANDLE h_;
};

// The search for the NUL stops at the block's size, so a text without one is not read past its
// end. A block that cannot be locked counts as empty.
uint32_t textLength(GmHandle text)
{
    GmLock<char> p(text);
    return p ? static_cast<uint32_t>(strnlen(p.get(), gmSize(text))) : 0;
}

bool pathOf(HWND page, GmHandle name, char* path, const char* title, bool save)
{
    path[0] = 0;
    {
        GmLock<char> p(name);
        if (p && p.get()[0]) {
            strncpy(path, p.get(), kFlPathMax - 1);
            path[kFlPathMax - 1] = 0;
        }
    }
    // The name block is used up here whether or not it held a path, so callers must not free it
    // again.
    gmFree(name);
    if (path[0]) return true;
    char filter[sizeof kXmlFilter];
    // flFilterFromBars gets a writable buffer, hence the copy of the constant.
    memcpy(filter, kXmlFilter, sizeof kXmlFilter);
    flFilterFromBars(filter);
    return save ? flSaveDialog(page, title, path, "xml", filter) : flOpenDialog(page, title, path, "xml", filter);
}
}  // namespace

GmHandle xmlRecordBytes(GmHandle lines)
{
    const uint32_t n = textLength(lines);
    // For 100 bytes of lines this asks for 155: 100, the 54 fixed bytes and a NUL.
    GmHandle out = gmReAlloc(nullptr, static_cast<int32_t>(n + kXmlSpareBytes + 1));
    if (!out) return nullptr;
    GmLock<char> o(out);
    GmLock<char> l(lines);
    char* w = o.get();
    memcpy(w, kDecl, kXmlDeclBytes);
    w += kXmlDeclBytes;
    memcpy(w, kStart, kXmlStartBytes);
    w += kXmlStartBytes;
    if (n) memcpy(w, l.get(), n);
    w += n;
    memcpy(w, kEnd, kXmlEndBytes);
    w[kXmlEndBytes] = 0;
    return out;
}

bool xmlWriteRecordTo(HWND page, const char* path)
{
    if (!path || !path[0]) return false;
    XmlOwned formId(rcdFormIdOf(page));
    XmlOwned image(rcdMakeImage(page));
    if (!formId.get() || !image.get()) return false;
    XmlOwned lines(rcdXmlLines(image.get(), formId.get(), fdbFieldCount(formId.get())));
    if (!lines.get()) return false;
    const uint32_t n = textLength(lines.get());
    if (static_cast<uint64_t>(flGetDiskFree(path)) < static_cast<uint64_t>(n) + kXmlSpareBytes) {
        msgErrorId(page, kXmlNoSpaceText);
        return false;
    }
    if (flExists(path) && !flConfirmOverwrite(page, path)) return false;
    XmlOwned bytes(xmlRecordBytes(lines.get()));
    if (!bytes.get()) return false;
    char temp[kFlPathMax];
    if (!flTempFileBeside(temp, path)) {
        flReportError(page, path, kFlErrCannotSave);
        return false;
    }
    // The closing NUL stays out of the file: 100 bytes of lines give 154 written.
    const uint32_t total = n + kXmlSpareBytes;
    bool ok;
    {
        // The inner block closes the file before flReplaceWith renames it; Windows refuses to move
        // a file held open without delete sharing.
        OutFile out(flCreate(temp, false));
        GmLock<char> b(bytes.get());
        ok = out.ok() && flWrite(out.get(), b.get(), total) == total && flGetSize(out.get()) == total &&
             FlushFileBuffers(out.get());
    }
    if (ok && flReplaceWith(temp, path, MOVEFILE_WRITE_THROUGH)) return true;
    // Reached when the write or the rename failed, so no half-written temporary file stays beside
    // the target.
    DeleteFileA(temp);
    flReportError(page, path, kFlErrWrite);
    return false;
}

bool xmlWriteRecord(HWND page, GmHandle fileName, char* written)
{
    char path[kFlPathMax];
    if (!pathOf(page, fileName, path, "Export To XML", true)) return false;
    if (!xmlWriteRecordTo(page, path)) return false;
    if (written) memcpy(written, path, kFlPathMax);
    return true;
}

bool xmlReadRecord(HWND page, GmHandle fileName)
{
    char path[kFlPathMax];
    pathOf(page, fileName, path, "Import XML File", false);
    return false;
}
