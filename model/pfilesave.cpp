// Saving a form into a page file. The old file is moved aside first and is
// put back whenever the new one could not be written whole; the directory
// learns the new offsets only after the whole file was written.
#include "model/pfile.h"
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
enum { kCopyOk = 0, kCopySizeDiffers = -1, kCopyUnreadable = -2, kCopyWriteFailed = -3 };

int entryCount(GmHandle form, GmHandle* dir)
{
    *dir = frmGetPgd(form);
    int n = frmGetPageCount(form);
    if (!*dir || n <= 0 || gmSize(*dir) < n * sizeof(PageEntry)) return 0;
    return n;
}

PageEntry entryAt(GmHandle dir, int i)
{
    GmLock<PageEntry> d(dir);
    return d.get()[i];
}

// Bytes of a page stored in a file; the single page of a form read from a
// file has no size until it is loaded and takes the rest of the file.
int64_t storedBytes(const PageEntry& e, int64_t sourceSize)
{
    if (e.state == kPgdInForm && e.size == 0) return sourceSize - e.offset;
    return e.size;
}

bool copyStored(HANDLE file, HANDLE from, const PageEntry& e, bool scramble, int32_t* written)
{
    const int64_t fromSize = flGetSize(from);
    const int64_t size = storedBytes(e, fromSize);
    if (e.offset < 0 || size <= 0 || e.offset + size > fromSize || !flSeek(from, static_cast<uint32_t>(e.offset)))
        return false;
    int status;
    *written = static_cast<int32_t>(qzfCopyPage(file, from, static_cast<uint32_t>(size), scramble, &status));
    // A page re-written for scrambling may change its size; the size array
    // records what was written. Any other difference is a lost page.
    return status == kCopyOk || (scramble && status == kCopySizeDiffers && *written > 0);
}

// Writes every page in order from the file's current position; the sizes
// written go into *sizes. False as soon as one page cannot be written whole.
bool writePagesInto(GmHandle form, HANDLE file, HANDLE source, std::vector<int32_t>* sizes,
                    const std::vector<int32_t>* known = nullptr)
{
    GmHandle dir;
    const int n = entryCount(form, &dir);
    if (n == 0) return false;
    const bool scramble = frmHasPassword(form);
    for (int i = 0; i < n; ++i) {
        PageEntry e = entryAt(dir, i);
        int32_t written = -1;
        if (e.page) {
            const bool measured = known && static_cast<int>(known->size()) == n && (*known)[i] > 0;
            written = measured ? qzfWritePageSized(file, e.page, scramble, (*known)[i])
                               : qzfWritePageEx(file, e.page, scramble);
        } else if (e.state == kPgdInForm) {
            if (source == INVALID_HANDLE_VALUE || !copyStored(file, source, e, scramble, &written)) return false;
        } else if (e.state == kPgdInTemp) {
            char name[sizeof e.tempName + 1] = "", path[kFlPathMax];
            memcpy(name, e.tempName, sizeof e.tempName);
            if (!tmpPath(path, name)) return false;
            HANDLE temp = flOpenRead(path);
            if (temp == INVALID_HANDLE_VALUE) return false;
            bool ok = copyStored(file, temp, e, scramble, &written);
            flClose(temp);
            if (!ok) return false;
        }
        if (written <= 0) return false;
        sizes->push_back(written);
    }
    return true;
}

// After a whole save: pages written from memory or copied from the form file
// now live in the new file at these places.
void applyNewOffsets(GmHandle form, uint32_t start, const std::vector<int32_t>& sizes)
{
    GmHandle dir;
    const int n = entryCount(form, &dir);
    if (n != static_cast<int>(sizes.size())) return;
    GmLock<PageEntry> d(dir);
    uint32_t offset = start;
    for (int i = 0; i < n; ++i) {
        PageEntry& e = d.get()[i];
        // A page kept in its temporary file stays there.
        if (e.page ? e.state != kPgdInTemp : e.state == kPgdInForm) {
            e.state = kPgdInForm;
            e.offset = static_cast<int32_t>(offset);
            e.size = sizes[i];
        }
        offset += sizes[i];
    }
}

GmHandle sizeArray(const std::vector<int32_t>& sizes)
{
    if (sizes.size() < 2) return nullptr;
    const int32_t length = pgdSizeArrayBytes(static_cast<int>(sizes.size()));
    GmHandle h = gmReAlloc(nullptr, length);
    if (!h) return nullptr;
    GmLock<int32_t> p(h);
    p.get()[0] = length;
    memcpy(p.get() + 1, sizes.data(), sizes.size() * 4);
    return h;
}

// Bytes the new file will take, for the space check. The sizes of the
// loaded pages go into *pageSizes (0 for the others), so that writing them
// need not measure them again.
int64_t bytesNeeded(GmHandle form, const char* ownPath, std::vector<int32_t>* pageSizes)
{
    GmHandle dir;
    const int n = entryCount(form, &dir);
    int64_t total = sizeof(FileHeader) + qzfFormFileSize(form) + pgdSizeArrayBytes(n);
    int64_t ownSize = -1;
    pageSizes->assign(n, 0);
    for (int i = 0; i < n; ++i) {
        PageEntry e = entryAt(dir, i);
        if (e.page) {
            (*pageSizes)[i] = pgStoredSize(e.page);
            total += (*pageSizes)[i];
            continue;
        }
        // Only the single page of a form read from a file takes its size
        // from the file.
        if (e.state == kPgdInForm && e.size == 0 && ownSize < 0)
            ownSize = ownPath[0] ? flGetSizeByName(ownPath) : 0;
        total += storedBytes(e, ownSize < 0 ? 0 : ownSize);
    }
    return total;
}

// Puts the form's file name to the target for the time of writing the form
// part, so that the packet names the file it is in.
int32_t writeFormPartAs(HANDLE file, GmHandle form, const char* path)
{
    GmHandle target = gmFromStr(path);
    if (!target) return -1;
    GmHandle old;
    {
        GmLock<FormRec> f(form);
        old = f->fileName;
        f->fileName = target;
    }
    int32_t n = qzfWriteForm(file, form);
    {
        GmLock<FormRec> f(form);
        f->fileName = old;
    }
    gmFree(target);
    return n;
}
}  // namespace

uint32_t qzfCopyPage(HANDLE file, HANDLE source, uint32_t size, bool scramble, int* status)
{
    int dummy;
    if (!status) status = &dummy;
    *status = kCopyOk;
    if (!scramble) {
        uint32_t n = flCopyBytes(file, source, size);
        if (n != size) *status = kCopySizeDiffers;
        return n;
    }
    int32_t left = static_cast<int32_t>(size);
    GmHandle page = qzfReadPage(source, &left);
    if (!page) {
        *status = kCopyUnreadable;
        return 0;
    }
    int32_t n = qzfWritePageEx(file, page, true);
    pgFree(page);
    if (n < 0) {
        *status = kCopyWriteFailed;
        return 0;
    }
    if (static_cast<uint32_t>(n) != size) *status = kCopySizeDiffers;
    return static_cast<uint32_t>(n);
}

GmHandle qzfWritePages(HWND owner, GmHandle form, HANDLE file, uint32_t start, HANDLE source,
                       bool update, bool* ok)
{
    (void)owner;
    std::vector<int32_t> sizes;
    bool whole = flSeek(file, start) && writePagesInto(form, file, source, &sizes);
    if (ok) *ok = whole;
    if (whole && update) applyNewOffsets(form, start, sizes);
    return sizeArray(sizes);
}

bool qzfSaveForm(HWND owner, const char* path, GmHandle form, bool confirm, bool update)
{
    if (!path || !path[0] || !form) return false;
    if (confirm && !flConfirmOverwrite(owner, path)) return false;
    // The file about to be moved aside (or any other) is no longer held open
    // for page loads: the loads after the save open the new file.
    pgdEndReads();
    char own[kFlPathMax] = "";
    frmGetFileName(form, own);
    std::vector<int32_t> pageSizes;
    const uint64_t need = static_cast<uint64_t>(bytesNeeded(form, own, &pageSizes));
    if (need >= flGetDiskFree(path)) {
        msgErrorId(owner, kQzfTextNoSpace);
        return false;
    }
    // A file already at the target goes aside and comes back if the new one
    // cannot be written whole. When it is the document's own file it also
    // stays the source of the pages not in memory until then.
    const bool sameFile = own[0] && _stricmp(own, path) == 0;
    // A read-only target is left where it is: creating over it fails as before.
    const DWORD attrs = GetFileAttributesA(path);
    const bool writable = attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_READONLY) &&
                          !(attrs & FILE_ATTRIBUTE_DIRECTORY);
    const bool existing = sameFile || writable;
    char aside[kFlPathMax] = "";
    if (existing) {
        strcpy(aside, path);
        if (!flRenameToTemp(aside)) {
            flReportError(owner, path, kFlErrCannotSave);
            return false;
        }
    }
    auto putBack = [&] {
        if (existing) flRename(aside, path);
    };
    HANDLE source = INVALID_HANDLE_VALUE;
    if (own[0]) {
        source = flOpenRead(sameFile ? aside : own);
        if (source == INVALID_HANDLE_VALUE) {
            putBack();
            return false;
        }
    }
    HANDLE target = flCreate(path, false);
    if (target == INVALID_HANDLE_VALUE) {
        if (source != INVALID_HANDLE_VALUE) flClose(source);
        putBack();
        return false;
    }
    // Written through a buffer; every write is still checked, and the size
    // check below sees only what reached the file.
    FlBufferedWrites buffered(target);
    bool ok = qzfWriteHdr(target, "FORM") == static_cast<int32_t>(sizeof(FileHeader));
    const int32_t formPart = ok ? writeFormPartAs(target, form, path) : -1;
    ok = ok && formPart > 0;
    const uint32_t arrayAt = sizeof(FileHeader) + (formPart > 0 ? formPart : 0);
    const uint32_t start = arrayAt + pgdSizeArrayBytes(frmGetPageCount(form));
    std::vector<int32_t> sizes;
    ok = ok && flSeek(target, start) && writePagesInto(form, target, source, &sizes, &pageSizes);
    if (ok && sizes.size() > 1) {
        GmHandle array = sizeArray(sizes);
        ok = array && flSeek(target, arrayAt) &&
             flWriteBlock(target, array) == static_cast<uint32_t>(gmPrefixSize(array));
        gmFree(array);
    }
    int64_t end = start;
    for (int32_t s : sizes) end += s;
    ok = buffered.flush() && ok && flGetSize(target) == end;
    flClose(target);
    if (source != INVALID_HANDLE_VALUE) flClose(source);
    if (!ok) {
        flDelete(path);
        putBack();
        flReportError(owner, path, kFlErrWrite);
        return false;
    }
    if (existing) flDelete(aside);
    // Pages copied from the old file now live in the new one; when the old
    // file is gone the directory must follow whatever the caller asked.
    if (update || sameFile) applyNewOffsets(form, start, sizes);
    if (update && !sameFile) frmSetFileName(form, path);
    return true;
}
