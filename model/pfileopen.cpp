// Reading the form part of a page file, building its page directory, and
// opening a form with one of its pages.
#include "model/pfile.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pgs.h"
#include "model/qzfhdr.h"

namespace {
int16_t g_lastError = 0;

void attachDir(GmHandle form, GmHandle dir)
{
    GmLock<FormRec> f(form);
    f->pageDir = dir;
    f->curPage = -1;
    gmFree(f->fileName);
    f->fileName = nullptr;
}

int16_t pageCountOf(GmHandle form)
{
    GmLock<FormRec> f(form);
    return f ? f->pageCount : 0;
}

// Reads the page of the directory entry from an open file: the counter is
// the entry's size, or for the single page of a form the rest of the file,
// and the page must lie whole inside the file.
GmHandle readEntryPage(HANDLE file, uint32_t fileSize, GmHandle dir, int index,
                       int32_t* consumed = nullptr)
{
    PageEntry e;
    {
        GmLock<PageEntry> d(dir);
        if (!d || index < 0 || static_cast<uint32_t>(index) >= gmSize(dir) / sizeof(PageEntry))
            return nullptr;
        e = d.get()[index];
    }
    return qzfReadPageBlock(file, fileSize, e.offset, e.size, true, consumed);
}

// The form part of the named file, with the path as its file name; the
// failure text is the caller's.
GmHandle readFormPart(HWND owner, const char* path, const char* failure)
{
    HANDLE file = path && path[0] ? flOpenRead(path) : INVALID_HANDLE_VALUE;
    GmHandle form = nullptr;
    if (file != INVALID_HANDLE_VALUE) {
        form = qzfReadFormFile(file, 0);
        flClose(file);
    }
    if (!form) {
        msgError(owner, failure);
        return nullptr;
    }
    frmSetFileName(form, path);
    return form;
}
}  // namespace

GmHandle qzfReadPageBlock(HANDLE file, uint32_t fileSize, int32_t offset, int32_t size,
                          bool report, int32_t* consumed)
{
    if (consumed) *consumed = 0;
    const int64_t bytes = size > 0 ? size : static_cast<int64_t>(fileSize) - offset;
    if (offset < 0 || bytes <= 0 || offset + bytes > fileSize) {
        // A single page that would start where the file ends finds nothing
        // left to read: the file ended early.
        const bool atEnd = size == 0 && offset >= 0 && static_cast<int64_t>(offset) == fileSize;
        if (report) msgErrorId(nullptr, atEnd ? kFlTextUnexpectedEnd : kFlTextReadError);
        return nullptr;
    }
    // One read of the whole block. Should fewer bytes arrive (the file
    // changed meanwhile), the parse runs out of them and says so, as it
    // would on the file.
    std::vector<uint8_t> block;
    const uint32_t got = flReadAt(file, static_cast<uint32_t>(offset), static_cast<uint32_t>(bytes), &block);
    FlSource src = flMemSource(block.data(), got, static_cast<uint32_t>(offset));
    int32_t left = static_cast<int32_t>(bytes);
    GmHandle page = qzfReadPageFrom(&src, &left);
    if (consumed) *consumed = static_cast<int32_t>(bytes) - left;
    return page;
}

int qzfVersionNumber(const char* text, int width)
{
    char buf[32];
    int n = 0;
    while (n < width && n < static_cast<int>(sizeof buf) - 1 && text[n]) {
        buf[n] = text[n];
        ++n;
    }
    buf[n] = 0;
    double v = strtod(buf, nullptr) * 100.0;
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

int16_t qzfLastReadError() { return g_lastError; }

GmHandle CreatePGDList(int32_t position, GmHandle sizes, int count)
{
    if (count <= 0) return nullptr;
    if (!sizes) {
        if (count != 1) return nullptr;
        GmHandle dir = gmReAlloc(nullptr, sizeof(PageEntry));
        if (!dir) return nullptr;
        GmLock<PageEntry> d(dir);
        d->state = kPgdInForm;
        d->offset = position;
        return dir;
    }
    const int32_t length = gmPrefixSize(sizes);
    if (length != 4 * (count + 1) || gmSize(sizes) < static_cast<uint32_t>(length)) {
        msgError(nullptr, "nPages != npages in CreatePGDList");
        return nullptr;
    }
    GmLock<int32_t> s(sizes);
    int64_t end = static_cast<int64_t>(position) + length;
    for (int i = 0; i < count; ++i) {
        if (s.get()[i + 1] <= 0) return nullptr;
        end += s.get()[i + 1];
    }
    if (end > INT32_MAX) return nullptr;
    GmHandle dir = gmReAlloc(nullptr, count * static_cast<int32_t>(sizeof(PageEntry)));
    if (!dir) return nullptr;
    GmLock<PageEntry> d(dir);
    int32_t offset = position + length;
    for (int i = 0; i < count; ++i) {
        d.get()[i].size = s.get()[i + 1];
        d.get()[i].state = kPgdInForm;
        d.get()[i].offset = offset;
        offset += s.get()[i + 1];
    }
    return dir;
}

bool qzfCheckSizes(GmHandle sizes, int count, int32_t bytesAfter)
{
    if (!sizes) return true;
    const int32_t length = gmPrefixSize(sizes);
    if (count < 0 || length != 4 * (count + 1) || gmSize(sizes) < static_cast<uint32_t>(length)) {
        msgError(nullptr, "Read error.  Size array length parameter not consistent with the number of pages.");
        return false;
    }
    GmLock<int32_t> s(sizes);
    int64_t total = 0;
    bool negative = false;
    for (int i = 0; i < count; ++i) {
        negative = negative || s.get()[i + 1] <= 0;
        total += s.get()[i + 1];
    }
    if (negative || total != bytesAfter) {
        msgError(nullptr, "Read error, total page size does not match the file size.");
        return false;
    }
    return true;
}

GmHandle qzfReadFormFile(HANDLE file, int32_t left)
{
    g_lastError = 0;
    const uint32_t fileSize = flGetSize(file);
    if (left == 0) left = static_cast<int32_t>(fileSize);
    if (fileSize == 0 || left <= 0) {
        g_lastError = kQzfErrEmpty;
        return nullptr;
    }
    FileHeader hdr;
    if (qzfCheckFormHdr(file, &left, &hdr, "FORM", "") != kQzfHdrOk) return nullptr;
    const int version = qzfVersionNumber(hdr.version, sizeof hdr.version);
    if (version < kQzfLowestVersion) {
        g_lastError = kQzfErrOld;
        return nullptr;
    }
    if (version > kQzfOwnVersion) {
        g_lastError = kQzfErrNewer;
        return nullptr;
    }
    GmHandle form = qzfReadFormRec(file, &left, version >= kQzfWsbPacketVersion);
    if (!form) return nullptr;
    const int32_t position = static_cast<int32_t>(flTell(file));
    const int16_t count = pageCountOf(form);
    GmHandle sizes = nullptr;
    if (count > 1) {
        sizes = flReadPacket(file, &left);
        if (!sizes) {
            frmFree(form);
            return nullptr;
        }
    }
    // Sizes that do not add up to the file would put pages where they are
    // not: the open is refused.
    bool consistent = qzfCheckSizes(sizes, count, left);
    GmHandle dir = CreatePGDList(position, sizes, count);
    gmFree(sizes);
    if (!consistent || !dir) {
        gmFree(dir);
        frmFree(form);
        return nullptr;
    }
    attachDir(form, dir);
    return form;
}

GmHandle qzfOpenForm(HWND owner, const char* path, int index, GmHandle* page)
{
    if (page) *page = nullptr;
    if (!path || !path[0]) return nullptr;
    uint32_t fileSize = 0;
    HANDLE file = flOpenReadEx(path, &fileSize, true);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    if (fileSize == 0) {
        msgError(owner, "No data in file");
        flClose(file);
        return nullptr;
    }
    GmHandle form = qzfReadFormFile(file, static_cast<int32_t>(fileSize));
    if (!form) {
        flClose(file);
        switch (g_lastError) {
        case kQzfErrOld: msgError(owner, "The selected file was not supported."); break;
        case kQzfErrNewer:
            msgError(owner, "The selected file was created by a newer version of Quillvane.");
            break;
        default: msgError(owner, "Read file failed."); break;
        }
        return nullptr;
    }
    if (index < 0 || index >= pageCountOf(form)) {
        flClose(file);
        frmSetFileName(form, path);
        return form;
    }
    GmHandle dir = frmGetPgd(form);
    int32_t consumed = 0;
    GmHandle loaded = readEntryPage(file, fileSize, dir, index, &consumed);
    flClose(file);
    if (!loaded) {
        frmFree(form);
        return nullptr;
    }
    pgdSetLoaded(dir, loaded, index);
    // The entry keeps the bytes the page takes in the file: a page upgraded
    // on reading may take other bytes in memory, and a save copies the
    // file's bytes once the page is unloaded.
    {
        GmLock<PageEntry> d(dir);
        d.get()[index].size = consumed;
    }
    frmSetFileName(form, path);
    if (page) *page = loaded;
    return form;
}

GmHandle qzfReadFormNamed(HWND owner, const char* path)
{
    return readFormPart(owner, path, "Form read error");
}

GmHandle qzfReadFormNamedBlock(HWND owner, GmHandle path)
{
    char buf[kFlPathMax] = "";
    if (path) {
        GmLock<char> p(path);
        size_t n = strnlen(p.get(), gmSize(path));
        if (n < kFlPathMax) memcpy(buf, p.get(), n), buf[n] = 0;
    }
    return qzfReadFormNamed(owner, buf);
}

GmHandle qzfReadFormInfo(HWND owner, const char* path)
{
    return readFormPart(owner, path, "Failed to read form info.");
}

GmHandle qzfReadPageAt(HANDLE file, GmHandle dir, int index, int32_t* left)
{
    int32_t offset = pgdGetOffset(dir, index);
    if (offset < 0 || !left || offset >= *left || !flSeek(file, static_cast<uint32_t>(offset))) return nullptr;
    *left -= offset;
    return qzfReadPage(file, left);
}

GmHandle qzfReadPageNamed(HWND owner, const char* path, GmHandle dir, int index)
{
    (void)owner;
    uint32_t fileSize = 0;
    HANDLE file = path && path[0] ? flOpenReadEx(path, &fileSize, true) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle page = readEntryPage(file, fileSize, dir, index);
    flClose(file);
    return page;
}

GmHandle qzfOpenFormIn(HWND owner, const char* folder, const char* name, int index)
{
    char path[kFlPathMax];
    if (!flJoinPath(path, folder ? folder : "", name ? name : "")) return nullptr;
    GmHandle page;
    return qzfOpenForm(owner, path, index, &page);
}
