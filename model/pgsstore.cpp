// Loading pages on demand, storing changed pages in their temporary files,
// unloading and deleting pages.
#include "model/pgs.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/qzfhdr.h"
#include "model/wsmodel.h"

namespace {
bool readStoreEntry(GmHandle dir, int i, PageEntry* out)
{
    if (!dir || i < 0 || static_cast<uint32_t>(i) >= gmSize(dir) / sizeof(PageEntry)) return false;
    GmLock<PageEntry> d(dir);
    *out = d.get()[i];
    return true;
}

void writeEntry(GmHandle dir, int i, const PageEntry& e)
{
    GmLock<PageEntry> d(dir);
    d.get()[i] = e;
}

// The entry of page i of the workspace's form, within its page count.
GmHandle entryOf(GmHandle ws, int i, PageEntry* out)
{
    GmHandle form = wsFormOf(ws);
    if (i < 0 || i >= frmGetPageCount(form)) return nullptr;
    GmHandle dir = frmGetPgd(form);
    return readStoreEntry(dir, i, out) ? dir : nullptr;
}

bool tempNameOf(const PageEntry* e, char* name)
{
    size_t n = strnlen(e->tempName, sizeof e->tempName);
    if (n == 0 || n == sizeof e->tempName) return false;
    memcpy(name, e->tempName, n);
    name[n] = 0;
    return true;
}

bool entryPath(GmHandle ws, const PageEntry* e, char* path)
{
    path[0] = 0;
    if (e->state == kPgdInForm) return frmGetFileName(wsFormOf(ws), path);
    char name[sizeof e->tempName];
    return tempNameOf(e, name) && tmpPath(path, name);
}

void readError() { msgErrorId(nullptr, kFlTextReadError); }

// The entry's file open for reading, with its size learnt in the same call:
// the form's own file through the shared read handle, a temporary page file
// on its own, closed again with the guard. No file when there is no file
// name or the file layer refused (it has reported).
class EntryFile {
public:
    EntryFile(GmHandle ws, const PageEntry* entry)
    {
        char path[kFlPathMax];
        if (!entry || !entryPath(ws, entry, path)) return;
        shared_ = entry->state == kPgdInForm;
        file_ = shared_ ? pgdSharedRead(wsFormOf(ws), path, &size_) : flOpenReadEx(path, &size_, true);
    }
    ~EntryFile()
    {
        if (!shared_) flClose(file_);
    }
    EntryFile(const EntryFile&) = delete;
    EntryFile& operator=(const EntryFile&) = delete;
    HANDLE file() const { return file_; }
    uint32_t size() const { return size_; }
    bool open() const { return file_ != INVALID_HANDLE_VALUE; }
    // A read from the shared handle failed: the share ends, so that the next
    // load opens the file afresh.
    void failed()
    {
        if (!shared_ || !open()) return;
        pgdEndReads();
        file_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    uint32_t size_ = 0;
    bool shared_ = false;
};

// The form part of a temporary page file: that of an empty one-page form of
// the same type, so that the file is itself a readable page file.
int32_t writeTempFormPart(HANDLE file, GmHandle form)
{
    GmHandle mini = gmReAlloc(nullptr, kFrmRecSize);
    if (!mini) return 0;
    {
        GmLock<FormRec> m(mini);
        GmLock<FormRec> f(form);
        m->length = kFrmRecSize;
        if (f) {
            m->type = f->type;
            m->zero6 = f->zero6;
        }
        m->updateTime = static_cast<int32_t>(time(nullptr));
        m->pageCount = 1;
    }
    int32_t n = qzfWriteForm(file, mini);
    frmFree(mini);
    return n;
}

// Writes header, form part and page (size: its pgStoredSize, just taken)
// into a new temporary file; answers the page's offset there, or -1 after
// deleting what was written.
int32_t writeTempFile(const char* path, GmHandle form, GmHandle page, int32_t size)
{
    HANDLE file = flCreate(path, false);
    if (file == INVALID_HANDLE_VALUE) {
        flDelete(path);
        return -1;
    }
    int32_t offset = -1;
    {
        FlBufferedWrites buffered(file);
        if (qzfWriteHdr(file, "FORM") == static_cast<int32_t>(sizeof(FileHeader))) {
            int32_t formPart = writeTempFormPart(file, form);
            if (formPart > 0 && qzfWritePageSized(file, page, false, size) == size &&
                flTell(file) == static_cast<uint32_t>(sizeof(FileHeader) + formPart + size))
                offset = static_cast<int32_t>(sizeof(FileHeader)) + formPart;
        }
        if (!buffered.flush()) offset = -1;
    }
    flClose(file);
    if (offset < 0) flDelete(path);
    return offset;
}
}  // namespace

HANDLE pgdOpenFile(GmHandle ws, const PageEntry* entry, bool create)
{
    char path[kFlPathMax];
    if (!entry || !entryPath(ws, entry, path)) return INVALID_HANDLE_VALUE;
    // The store never writes into the form's own file: only a save does.
    if (create && entry->state == kPgdInForm) return INVALID_HANDLE_VALUE;
    return create ? flCreate(path, false) : flOpenRead(path);
}

GmHandle pgdLoad(GmHandle ws, const PageEntry* entry)
{
    EntryFile file(ws, entry);
    if (!file.open()) {
        readError();
        return nullptr;
    }
    // One read of the page block; after any failure the share ends before
    // "Read error" is shown.
    GmHandle page = qzfReadPageBlock(file.file(), file.size(), entry->offset, entry->size, false, nullptr);
    if (!page) {
        file.failed();
        readError();
    }
    return page;
}

bool wsLoadPages(GmHandle ws, int first, int count)
{
    GmHandle form = wsFormOf(ws);
    GmHandle dir = frmGetPgd(form);
    const int n = frmGetPageCount(form);
    if (!dir || first < 0 || count < 0 || first + count > n) return false;
    for (int i = first; i < first + count; ++i) {
        PageEntry e;
        if (!readStoreEntry(dir, i, &e)) return false;
        if (e.page) continue;
        GmHandle page = pgdLoad(ws, &e);
        if (!page) return false;
        readStoreEntry(dir, i, &e);
        e.page = page;
        writeEntry(dir, i, e);
    }
    return true;
}

GmHandle pgdReadRecordOnly(GmHandle ws, const PageEntry* entry)
{
    EntryFile file(ws, entry);
    if (!file.open()) return nullptr;
    GmHandle rec = nullptr;
    const uint32_t fileSize = file.size();
    if (fileSize == 0) {
        readError();
    } else if (entry->offset >= 0 && static_cast<uint32_t>(entry->offset) < fileSize &&
               flSeek(file.file(), static_cast<uint32_t>(entry->offset))) {
        int32_t left = static_cast<int32_t>(fileSize - entry->offset);
        rec = qzfReadObjTree(file.file(), &left, nullptr);
    }
    if (!rec) file.failed();
    return rec;
}

int pgdStore(GmHandle ws, GmHandle page, PageEntry* entry)
{
    GmHandle form = wsFormOf(ws);
    if (!entry || !page || !form) return 0;
    const PageEntry saved = *entry;
    int32_t size = pgStoredSize(page);
    char folder[kFlPathMax];
    tmpGetFolder(folder);
    if (flGetDiskFree(folder) < static_cast<uint32_t>(size) + kPgdTempOverhead) {
        char text[128];
        snprintf(text, sizeof text, "Not enough space in %c drive for writing temporary file",
                 folder[0] ? folder[0] : '?');
        msgError(nullptr, text);
        return 0;
    }
    // The page goes into a fresh file first: the copy stored before stays
    // whole until the new one is written, then takes over its name.
    char name[sizeof entry->tempName], path[kFlPathMax];
    if (!tmpNewName(name) || !tmpPath(path, name)) return 0;
    int32_t offset = writeTempFile(path, form, page, size);
    if (offset < 0) {
        *entry = saved;
        return 0;
    }
    char oldName[sizeof entry->tempName], oldPath[kFlPathMax];
    if (saved.state == kPgdInTemp && tempNameOf(&saved, oldName) && tmpPath(oldPath, oldName)) {
        flDelete(oldPath);
        if (flRename(path, oldPath)) strcpy(name, oldName);
    }
    memset(entry->tempName, 0, sizeof entry->tempName);
    strcpy(entry->tempName, name);
    entry->state = kPgdInTemp;
    entry->size = size;
    entry->offset = offset;
    return 1;
}

bool frmStorePage(GmHandle ws, GmHandle page, int i)
{
    PageEntry e;
    GmHandle dir = entryOf(ws, i, &e);
    if (!dir || !pgdStore(ws, page, &e)) return false;
    writeEntry(dir, i, e);
    return true;
}

int frmSaveCurPage(GmHandle ws)
{
    GmHandle form = wsFormOf(ws);
    int i = -1;
    {
        GmLock<FormRec> f(form);
        if (f) i = f->curPage;
    }
    PageEntry e;
    GmHandle dir = entryOf(ws, i, &e);
    if (!dir || !e.page) return 0;
    if (frmStorePage(ws, e.page, i)) return 1;
    // The page now lives only in memory, where it stays loaded; a stale
    // temporary copy must not be taken for it later.
    readStoreEntry(dir, i, &e);
    pgdDeleteTempFile(&e);
    e.state = kPgdInMemory;
    memset(e.tempName, 0, sizeof e.tempName);
    writeEntry(dir, i, e);
    return 0;
}

int frmUnloadPage(GmHandle ws, int i)
{
    GmHandle dir = frmGetPgd(wsFormOf(ws));
    if (!dir) return 0;
    PageEntry e;
    if (i < 0 || !readStoreEntry(dir, i, &e)) return 1;
    if (!e.page) return 1;
    if (e.state == kPgdInMemory) return 0;
    pgFree(e.page);
    e.page = nullptr;
    writeEntry(dir, i, e);
    return 1;
}

void frmUnloadAll(GmHandle dir, int n)
{
    for (int i = 0; i < n; ++i) {
        PageEntry e;
        if (!readStoreEntry(dir, i, &e)) return;
        if (!e.page) continue;
        pgFree(e.page);
        e.page = nullptr;
        writeEntry(dir, i, e);
    }
}

void pgdDeleteTempFile(PageEntry* entry)
{
    if (!entry || entry->state != kPgdInTemp) return;
    char name[sizeof entry->tempName], path[kFlPathMax];
    if (tempNameOf(entry, name) && tmpPath(path, name)) flDelete(path);
    entry->state = kPgdInMemory;
    memset(entry->tempName, 0, sizeof entry->tempName);
}

void pgdDeleteAllTemp(GmHandle dir, int n)
{
    for (int i = 0; i < n; ++i) {
        PageEntry e;
        if (!readStoreEntry(dir, i, &e)) return;
        if (e.state != kPgdInTemp) continue;
        pgdDeleteTempFile(&e);
        writeEntry(dir, i, e);
    }
}

int pgdFileMissing(GmHandle ws, const PageEntry* entry)
{
    char path[kFlPathMax];
    if (!entry || !entryPath(ws, entry, path)) return 1;
    return flExists(path) ? 0 : 1;
}

GmHandle wsGetPageOf(GmHandle ws, GmHandle dir, int i)
{
    PageEntry e;
    if (!dir || !readStoreEntry(dir, i, &e)) return nullptr;
    if (e.page) return e.page;
    GmHandle page = pgdLoad(ws, &e);
    if (!page) return nullptr;
    readStoreEntry(dir, i, &e);
    e.page = page;
    writeEntry(dir, i, e);
    return page;
}

bool wsAppendPageStored(GmHandle ws, GmHandle page)
{
    int i = frmAddPage(wsFormOf(ws), page);
    if (i < 0) return false;
    if (!frmStorePage(ws, page, i)) return false;
    frmUnloadPage(ws, i);
    return true;
}

GmHandle wsCopyPageOut(GmHandle ws, int i)
{
    PageEntry e;
    GmHandle dir = entryOf(ws, i, &e);
    if (!dir) return nullptr;
    bool wasLoaded = e.page != nullptr;
    GmHandle page = wsGetPageOf(ws, dir, i);
    if (!page) return nullptr;
    PageEntry copy;
    memset(&copy, 0, sizeof copy);
    GmHandle out = nullptr;
    if (pgdStore(ws, page, &copy)) {
        out = gmFromBytes(&copy, sizeof copy);
        if (!out) pgdDeleteTempFile(&copy);
    }
    GmHandle form = wsFormOf(ws);
    int16_t cur = -1;
    {
        GmLock<FormRec> f(form);
        if (f) cur = f->curPage;
    }
    if (!wasLoaded && i != cur) frmUnloadPage(ws, i);
    return out;
}

int wsDeletePage(GmHandle ws, int i)
{
    GmHandle form = wsFormOf(ws);
    int16_t count = frmGetPageCount(form);
    PageEntry e;
    GmHandle dir = entryOf(ws, i, &e);
    if (!form || i < 0 || i >= count || !dir) return 0;
    // The page goes away with its entry, so its only copy may go too.
    pgFree(e.page);
    e.page = nullptr;
    pgdDeleteTempFile(&e);
    {
        GmLock<PageEntry> d(dir);
        memmove(d.get() + i, d.get() + i + 1, (count - i - 1) * sizeof(PageEntry));
        memset(d.get() + count - 1, 0, sizeof(PageEntry));
    }
    GmLock<FormRec> f(form);
    f->pageCount = static_cast<int16_t>(count - 1);
    return 1;
}

int wsFindPageByTitle(GmHandle ws, const char* title)
{
    GmHandle form = wsFormOf(ws);
    int16_t count = frmGetPageCount(form);
    GmHandle dir = frmGetPgd(form);
    for (int i = 0; i < count; ++i) {
        PageEntry e;
        if (!readStoreEntry(dir, i, &e)) return -1;
        GmHandle page = e.page ? e.page : pgdReadRecordOnly(ws, &e);
        if (!page) return -1;
        char text[kFlPathMax];
        pgGetTitleBuf(page, text, sizeof text - 1);
        if (!e.page) obFreeTree(page);
        if (title && _stricmp(text, title) == 0) return i;
    }
    return -1;
}
