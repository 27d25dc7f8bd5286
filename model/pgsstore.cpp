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
bool readEntry(GmHandle dir, int i, PageEntry* out)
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
    return readEntry(dir, i, out) ? dir : nullptr;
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

// Opens the entry's file for reading and learns its size in the same call;
// -1 when there is no file name or the file layer refused (it has reported).
HANDLE openEntry(GmHandle ws, const PageEntry* entry, uint32_t* size)
{
    char path[kFlPathMax];
    *size = 0;
    if (!entry || !entryPath(ws, entry, path)) return INVALID_HANDLE_VALUE;
    return flOpenReadEx(path, size, true);
}

// The entry's page from its open file: one read of the page block; after any
// failure "Read error" as well.
GmHandle loadFrom(HANDLE file, uint32_t fileSize, const PageEntry* entry)
{
    GmHandle page = qzfReadPageBlock(file, fileSize, entry->offset, entry->size, false, nullptr);
    if (!page) readError();
    return page;
}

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
    uint32_t fileSize = 0;
    HANDLE file = openEntry(ws, entry, &fileSize);
    if (file == INVALID_HANDLE_VALUE) {
        readError();
        return nullptr;
    }
    GmHandle page = loadFrom(file, fileSize, entry);
    flClose(file);
    return page;
}

bool wsLoadPages(GmHandle ws, int first, int count)
{
    GmHandle form = wsFormOf(ws);
    GmHandle dir = frmGetPgd(form);
    const int n = frmGetPageCount(form);
    if (!dir || first < 0 || count < 0 || first + count > n) return false;
    // The form's own file is opened once for the whole run.
    HANDLE own = INVALID_HANDLE_VALUE;
    uint32_t ownSize = 0;
    bool opened = false, ok = true;
    for (int i = first; ok && i < first + count; ++i) {
        PageEntry e;
        if (!readEntry(dir, i, &e)) {
            ok = false;
            break;
        }
        if (e.page) continue;
        GmHandle page = nullptr;
        if (e.state == kPgdInForm) {
            if (!opened) {
                opened = true;
                own = openEntry(ws, &e, &ownSize);
            }
            if (own == INVALID_HANDLE_VALUE) readError();
            else page = loadFrom(own, ownSize, &e);
        } else {
            page = pgdLoad(ws, &e);
        }
        if (!page) {
            ok = false;
            break;
        }
        readEntry(dir, i, &e);
        e.page = page;
        writeEntry(dir, i, e);
    }
    flClose(own);
    return ok;
}

GmHandle pgdReadRecordOnly(GmHandle ws, const PageEntry* entry)
{
    HANDLE file = pgdOpenFile(ws, entry, false);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle rec = nullptr;
    uint32_t fileSize = flGetSize(file);
    if (fileSize == 0) {
        readError();
    } else if (entry->offset >= 0 && static_cast<uint32_t>(entry->offset) < fileSize &&
               flSeek(file, static_cast<uint32_t>(entry->offset))) {
        int32_t left = static_cast<int32_t>(fileSize - entry->offset);
        rec = qzfReadObjTree(file, &left, nullptr);
    }
    flClose(file);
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
    readEntry(dir, i, &e);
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
    if (i < 0 || !readEntry(dir, i, &e)) return 1;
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
        if (!readEntry(dir, i, &e)) return;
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
        if (!readEntry(dir, i, &e)) return;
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
    if (!dir || !readEntry(dir, i, &e)) return nullptr;
    if (e.page) return e.page;
    GmHandle page = pgdLoad(ws, &e);
    if (!page) return nullptr;
    readEntry(dir, i, &e);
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
        if (!readEntry(dir, i, &e)) return -1;
        GmHandle page = e.page ? e.page : pgdReadRecordOnly(ws, &e);
        if (!page) return -1;
        char text[kFlPathMax];
        pgGetTitleBuf(page, text, sizeof text - 1);
        if (!e.page) obFreeTree(page);
        if (title && _stricmp(text, title) == 0) return i;
    }
    return -1;
}
