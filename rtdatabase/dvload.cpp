// Binding a DataView to its database: loading the FormID and the directory,
// the row list, reloading when the file changed, closing, the title.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "store/olb.h"
#include "rtdatabase/dvint.h"

namespace {
// Database paths this run of the program made temporary in a view: the only
// files a view's closing may delete.
std::set<std::string>& temporaries()
{
    static std::set<std::string> paths;
    return paths;
}

std::string folded(const char* path)
{
    std::string s(path ? path : "");
    if (!s.empty()) CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

// The directory block read quietly from the open file (positioned at it);
// none when it is missing or not sound.
GmHandle readDirectory(HANDLE file, int32_t* left)
{
    int16_t status = 0;
    GmHandle hdr = flReadPacketErr(file, left, false, &status);
    if (hdr && (gmPrefixSize(hdr) < kOlbHeadSize || !olbHdrIsSound(hdr))) {
        gmFree(hdr);
        hdr = nullptr;
    }
    return hdr;
}
}  // namespace

void dvAddTemporaryPath(const char* path)
{
    if (path && path[0]) temporaries().insert(folded(path));
}

bool dvPathIsOwnTemporary(const char* path) { return path && path[0] && temporaries().count(folded(path)) != 0; }

void dvBuildRowOrder(DvInstance* d)
{
    gmFree(d->rows);
    d->rows = nullptr;
    d->rowCount = 0;
    const int32_t slots = olbHdrSlots(d->dir);
    if (slots <= 0) return;
    int32_t used = 0;
    GmHandle rows = gmReAlloc(nullptr, slots * 4);
    if (!rows) return;
    {
        GmLock<uint8_t> h(d->dir);
        GmLock<int32_t> r(rows);
        LibHdr head;
        memcpy(&head, h.get(), sizeof head);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize);
        for (int32_t i = 0; i < slots && used < head.used; ++i)
            if (olbEntryIsValid(&e[i])) r.get()[used++] = i;
    }
    d->rows = rows;
    d->rowCount = used;
}

int dvLoad(HWND view, bool reread)
{
    int error = 0;
    char path[MAX_PATH] = "";
    {
        DvRef d(view);
        if (!d) return 0;
        olbCopyPath(d->db, path);
        if (reread) {
            gmFree(d->dir);
            d->dir = nullptr;
            d->fileTime = d->askedFileTime = 0;
            if (path[0]) {
                uint32_t size = 0;
                int32_t left = 0, modTime = 0;
                GmHandle formId = nullptr;
                OlbFile file(fdbOpenDb(path, &size, &formId, &left, &modTime));
                if (!file.ok() || !formId) {
                    gmFree(formId);
                    error = -2;
                } else {
                    olbFreeIdBlock(d->db);
                    olbSetIdBlock(d->db, formId);
                    d->dir = readDirectory(file.get(), &left);
                    if (d->dir) d->fileTime = modTime;
                    else error = -1;
                }
            }
        }
        dvBuildRowOrder(d.get());
        if (!error) {
            if (d->selRow >= d->rowCount) d->selRow = d->rowCount - 1;
            if (d->firstRow >= d->rowCount) d->firstRow = d->rowCount < 2 ? 0 : d->rowCount - 1;
            d->numberWidth = dvNumberWidthFor(view, d.get());
            GmHandle formId = olbGetIdBlock(d->db);
            if (d->columns && !dvCheckColumns(formId, d->columns, d->columnCount)) {
                gmFree(d->columns);
                d->columns = nullptr;
                d->columnCount = 0;
                d->flags &= ~kDvFieldSubset;
            }
            if (!d->columns) {
                int32_t n = 0;
                d->columns = dvBuildColumns(nullptr, formId, &n, d->defaultWidth);
                d->columnCount = d->columns ? n : 0;
            }
            if (d->firstColumn >= d->columnCount) d->firstColumn = 0;
        }
    }
    dvResetReadErrors(view);
    if (error) {
        char text[MAX_PATH + 40];
        snprintf(text, sizeof text, "Error loading file:\r\n%s", path);
        msgError(view, text);
        PostMessageA(view, WM_COMMAND, 3141, 0);
        return error;
    }
    dvUpdateScrollBars(view);
    return 0;
}

void dvReload(HWND view)
{
    if (!dvGetData(view)) return;
    dvLoad(view, true);
    InvalidateRect(view, nullptr, TRUE);
}

void dvCheckFileTime(HWND view)
{
    char path[MAX_PATH] = "";
    int32_t stored = 0, asked = 0;
    bool unsaved = false;
    {
        DvRef d(view);
        if (!d || !d->fileTime) return;
        olbCopyPath(d->db, path);
        stored = d->fileTime;
        asked = d->askedFileTime;
        unsaved = d->unsaved != 0;
    }
    if (!path[0]) return;
    const int32_t now = flModifyTime(path);
    if (!now || now == stored) return;
    if (unsaved) {
        // The view's own changes are not dropped unasked; the question is
        // asked once for this change of the file. The load time stays that
        // of the directory the view holds, so Save still sees that the file
        // moved on and does not write that directory over the other
        // writer's records.
        if (asked == now) return;
        {
            DvRef d(view);
            if (d) d->askedFileTime = now;
        }
        char text[MAX_PATH + 120];
        snprintf(text, sizeof text,
                 "The database file was changed by another program:\r\n%s\r\nReload it and drop the changes made in "
                 "this view?",
                 path);
        if (msgMessage(view, text, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        dvClearUndo(view);
        dvClearModified(view);
    }
    dvReload(view);
}

int dvQuerySave(HWND view)
{
    if (!dvIsModified(view)) return 1;
    const int16_t answer = msgMessage(view, "Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return 0;
    if (answer != IDYES) return 1;
    // A save that was refused (the file changed under the view, or a write
    // failed) keeps the view and its changes open.
    return dvSaveDb(view) || !dvIsModified(view) ? 1 : 0;
}

void dvAttachDb(HWND view, GmHandle db)
{
    if (!dvGetData(view)) {
        olbFreeLib(db);
        return;
    }
    dvCloseDb(view, false);
    dvSetDb(view, db);
    if (dvLoad(view, true) != 0) return;
    dvFitColumnsToNames(view);
    dvLoadLayout(view);
    dvUpdateScrollBars(view);
    // Painted before the title names the new file: whoever sees the title
    // (a user, a program watching the window) sees the new records with it,
    // also when the open came from a posted command behind a closing dialog.
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    dvUpdateTitle(view);
}

int dvOpenDbFile(HWND view, const char* path)
{
    GmHandle db = dvGetDb(view);
    if (!db || !path || !path[0]) return 0;
    GmHandle copy = olbDupLib(db);
    if (!copy) return 0;
    if (!olbAttachFile(view, &copy, path)) {
        olbFreeLib(copy);
        return 0;
    }
    dvAttachDb(view, copy);
    return 1;
}

int dvCloseDb(HWND view, bool ask)
{
    if (!dvGetData(view)) return 0;
    if (ask && !dvQuerySave(view)) return 0;
    dvSaveLayout(view);
    {
        DvRef d(view);
        if (!d) return 0;
        const HWND owner = d->owner;
        const int16_t xfer = d->xferCommand;
        const uint16_t sortFlags = d->sortFlags;
        const int16_t keyLength = d->sortKeyLength;
        dvFreeContents(d.get());
        dvInitInstance(view, d.get());
        d->owner = owner;
        d->xferCommand = xfer;
        d->sortFlags = sortFlags;
        d->sortKeyLength = keyLength;
    }
    dvResetReadErrors(view);
    dvUpdateTitle(view);
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}


void dvUpdateTitle(HWND view)
{
    char title[MAX_PATH + 40] = "";
    {
        DvRef d(view);
        if (!d) return;
        if (d->title) {
            GmLock<char> t(d->title);
            if (t) snprintf(title, sizeof title, "%.*s", static_cast<int>(gmSize(d->title)), t.get());
        } else {
            const char* lead = dvIsCart(view)                         ? "Shopping Cart - "
                               : dvIsClassName(view, kDvQueryClass) ? "Query View - "
                                                                    : "DataView - ";
            char path[MAX_PATH] = "";
            olbCopyPath(d->db, path);
            snprintf(title, sizeof title, "%s%s", lead, path);
        }
    }
    SetWindowTextA(view, title);
}

void dvSetCustomTitle(HWND view, const char* text)
{
    if (!dvGetData(view)) return;
    // No resource carries this menu: the window is left without a menu bar.
    if (!mnuReplaceMenu(view, "kz_dv_temp")) {
        HMENU old = GetMenu(view);
        SetMenu(view, nullptr);
        if (old) DestroyMenu(old);
    }
    {
        DvRef d(view);
        gmFree(d->title);
        d->title = text && text[0] ? gmFromStr(text) : nullptr;
    }
    dvUpdateTitle(view);
}

void dvSetRows(HWND view, GmHandle entries, int32_t count)
{
    DvRef d(view);
    if (!d) {
        gmFree(entries);
        return;
    }
    const int32_t held = static_cast<int32_t>(gmSize(entries) / 4);
    if (count > held) count = held;
    const int32_t slots = olbHdrSlots(d->dir);
    // Only slots of valid entries of the working directory become rows.
    int32_t n = 0;
    if (entries && count > 0) {
        GmLock<int32_t> r(entries);
        GmLock<uint8_t> h(d->dir);
        const LibEntry* e = h ? reinterpret_cast<const LibEntry*>(h.get() + kOlbHeadSize) : nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t slot = r.get()[i];
            if (e && slot >= 0 && slot < slots && olbEntryIsValid(&e[slot])) r.get()[n++] = slot;
        }
    }
    gmFree(d->rows);
    d->rows = entries;
    d->rowCount = n;
    d->flags |= kDvRowSubset;
    d->firstRow = 0;
    d->selRow = -1;
    d->numberWidth = dvNumberWidthFor(view, d.get());
    dvUpdateScrollBars(view);
    InvalidateRect(view, nullptr, TRUE);
}
