// Looking into page files without opening them as documents: page titles,
// page rectangles and finding a page by its title.
#include "model/pfile.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/dlist.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/geo.h"
#include "foundation/msg.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pgs.h"
#include "model/pwform.h"
#include "model/wsmodel.h"

namespace {
// Each list built here uses this separator, so code that splits the lists must use the same value.
const char kTitleDelim = 27;

// The title is returned as a copy, so callers can free the page straight afterwards.
std::string titleOf(GmHandle page)
{
    char text[kFlPathMax];
    pgGetTitleBuf(page, text, sizeof text - 1);
    return text;
}

std::string numbered(int number, const std::string& title)
{
    // Sixteen bytes hold the longest int, 11 characters with its sign, plus the dot, space and
    // NUL.
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%d. ", number);
    return prefix + title;
}

// The page record (with what hangs on it) of entry i, read from an open file.
GmHandle readRecordAt(HANDLE file, GmHandle dir, int i)
{
    const int32_t offset = pgdGetOffset(dir, i);
    const uint32_t size = flGetSize(file);
    // The offset comes from a directory that may not fit this file, so it is checked before the
    // seek. The reader then gets what remains up to the end of the file: offset 1200 in a
    // 5000-byte file leaves 3800 bytes.
    if (offset < 0 || static_cast<uint32_t>(offset) >= size || !flSeek(file, static_cast<uint32_t>(offset)))
        return nullptr;
    int32_t left = static_cast<int32_t>(size - offset);
    return qzfReadObjTree(file, &left, nullptr);
}

HANDLE openOther(HWND owner, const char* path)
{
    // A null or empty path ends like a failed open, with the same message and
    // INVALID_HANDLE_VALUE.
    HANDLE file = path && path[0] ? flOpenReadQuiet(path) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) msgErrorIds(owner, kQzfTextEndOfFile, 5000);
    return file;
}
}  // namespace

GmHandle qzfPageTitles(GmHandle ws)
{
    GmHandle form = wsFormOf(ws);
    GmHandle dir = frmGetPgd(form);
    const int n = frmGetPageCount(form);
    GmHandle list = nullptr;
    for (int i = 0; i < n; ++i) {
        // Pages already in memory are used as they are. Others are loaded for their title alone
        // and freed again below; freeing a page that was already loaded would leave the directory
        // with a dead handle.
        GmHandle page = pgdGetPage(dir, i);
        bool loadedHere = false;
        if (!page) {
            PageEntry e;
            {
                GmLock<PageEntry> d(dir);
                if (!d || static_cast<uint32_t>(i) >= gmSize(dir) / sizeof(PageEntry)) break;
                // The entry is copied so that the directory is not kept locked by this loop during
                // pgdLoad.
                e = d.get()[i];
            }
            page = pgdLoad(ws, &e);
            loadedHere = page != nullptr;
        }
        // A page that cannot be loaded is left out, so a title's place in the list may differ from
        // its page index. The number in front still gives the right page.
        if (!page) continue;
        list = dlAppend(list, kTitleDelim, numbered(i + 1, titleOf(page)).c_str());
        if (loadedHere) pgFree(page);
    }
    return list;
}

GmHandle qzfPageTitlesInFile(HWND owner, const char* path, GmHandle dir, int count, bool number)
{
    HANDLE file = openOther(owner, path);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle list = nullptr;
    for (int i = 0; i < count; ++i) {
        std::string title;
        if (GmHandle rec = readRecordAt(file, dir, i)) {
            title = titleOf(rec);
            if (number) title = numbered(i + 1, title);
            obFreeTree(rec);
        }
        // An unreadable or untitled page still gets an empty place, which keeps list positions
        // equal to page indexes.
        list = title.empty() ? dlAppendDelim(list, kTitleDelim) : dlAppend(list, kTitleDelim, title.c_str());
    }
    flClose(file);
    return list;
}

GmHandle qzfPageTitlesInFileNumbered(HWND owner, const char* path, GmHandle dir, int count)
{
    return qzfPageTitlesInFile(owner, path, dir, count, true);
}

// Undoes the numbering: "12. Plan" gives index 11. Only the text before the first dot counts, so
// dots in the title do no harm. Text without a dot, or with no number before it, gives -1.
int qzfTitleIndex(const char* title)
{
    const char* dot = title ? strchr(title, '.') : nullptr;
    if (!dot) return -1;
    return atoi(std::string(title, dot).c_str()) - 1;
}

GmHandle qzfReadRCArray(HWND owner, const char* path, GmHandle dir, int count)
{
    if (count <= 0) return nullptr;
    HANDLE file = openOther(owner, path);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // Each page takes four 32-bit values, so page 2 starts at value 8. If a page cannot be read
    // the loop ends, but the array is still returned at full size with the rectangles read so far.
    GmHandle rects = gmReAlloc(nullptr, count * 16);
    for (int i = 0; rects && i < count; ++i) {
        GmHandle rec = readRecordAt(file, dir, i);
        if (!rec) {
            msgError(owner, "Read file failed in qzfReadRCArray");
            break;
        }
        PageRect r;
        obGetRect(rec, &r);
        obFreeTree(rec);
        GmLock<int32_t> p(rects);
        int32_t* out = p.get() + 4 * i;
        out[0] = r.left;
        out[1] = r.top;
        out[2] = r.right;
        out[3] = r.bottom;
    }
    flClose(file);
    return rects;
}

int qzfFindPageInFile(HWND owner, const char* folder, const char* name, const char* pageName)
{
    if (!pageName || !pageName[0] || !name) return -1;
    std::string wanted = pageName;
    // A name made only of spaces ends up empty: the first erase removes everything, and in the
    // second npos + 1 wraps to 0.
    wanted.erase(0, wanted.find_first_not_of(' '));
    wanted.erase(wanted.find_last_not_of(' ') + 1);
    char path[kFlPathMax];
    if (folder && folder[0]) {
        if (!flJoinPath(path, folder, name)) return -1;
    } else {
        if (strlen(name) >= kFlPathMax) return -1;
        strcpy(path, name);
    }
    HANDLE file = flOpenRead(path);
    if (file == INVALID_HANDLE_VALUE) return -1;
    // A left of 0 makes qzfReadFormFile use the size of the whole file.
    GmHandle form = qzfReadFormFile(file, 0);
    if (!form) {
        flClose(file);
        msgError(owner, "Form read error");
        return -1;
    }
    frmSetFileName(form, path);
    int found = -1;
    const int n = frmGetPageCount(form);
    // The first match wins, and case is ignored. An unreadable page ends the search, so later
    // pages are not tried.
    for (int i = 0; i < n && found < 0; ++i) {
        GmHandle rec = readRecordAt(file, frmGetPgd(form), i);
        if (!rec) break;
        if (_stricmp(titleOf(rec).c_str(), wanted.c_str()) == 0) found = i;
        obFreeTree(rec);
    }
    frmFree(form);
    flClose(file);
    return found;
}

GmHandle qzfOpenFormAtPageName(HWND owner, const char* folder, const char* name, const char* pageName)
{
    int index = qzfFindPageInFile(owner, folder, name, pageName);
    // A negative index must stop here, because qzfOpenForm would take it as a request to open the
    // form without a page.
    if (index < 0) return nullptr;
    return qzfOpenFormIn(owner, folder, name, index);
}

GmHandle qzfFormPageTitles(HWND owner, GmHandle path, int16_t* count, bool number)
{
    // The count is cleared first, so an unreadable form or a refused password reports zero pages.
    if (count) *count = 0;
    GmHandle form = qzfReadFormNamedBlock(owner, path);
    if (!form) return nullptr;
    GmHandle titles = nullptr;
    // Asked on behalf of the program, not of the window that wants the list.
    if (frmAskPassword(msgDefaultOwner(), form)) {
        char file[kFlPathMax];
        frmGetFileName(form, file);
        if (count) *count = frmGetPageCount(form);
        // The directory belongs to the form, so the form is freed only after the titles are read.
        titles = qzfPageTitlesInFile(owner, file, frmGetPgd(form), frmGetPageCount(form), number);
    }
    frmFree(form);
    return titles;
}

GmHandle qzfFormPageTitlesNumbered(HWND owner, GmHandle path, int16_t* count)
{
    return qzfFormPageTitles(owner, path, count, true);
}
