// The record store's table and the entries that check what they hand over.
#include "rtdatabase/rcdstore.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/ibthin.h"
#include "fillin/prec.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/plist.h"
#include "store/olb.h"
#include "workspace/wspage.h"

namespace {
// The record image of the page window's form: the open edit committed,
// then {6 + the page records' lengths, 310} and every page's record.
GmHandle thinMakeImage(HWND page)
{
    fisCommitValues(page);
    const int16_t pages = wsGetPageCount(page);
    if (pages < 0) return nullptr;
    GmHandle table = fisGetPageTable(page);
    const int64_t size = 6 + static_cast<int64_t>(precSizeAll(table, pages));
    if (size > 0x7FFFFFFF) return nullptr;
    GmHandle image = gmReAlloc(nullptr, static_cast<int32_t>(size));
    if (!image) return nullptr;
    bool ok = true;
    {
        GmLock<unsigned char> p(image);
        TypedBlock head = {static_cast<int32_t>(size), kRcdImageKind};
        memcpy(p.get(), &head, sizeof head);
        int32_t at = 6;
        for (int16_t i = 0; ok && i < pages; ++i) {
            const int32_t n = precWrite(p.get() + at, static_cast<int32_t>(size) - at, table, i);
            ok = n >= 6;
            at += n;
        }
    }
    if (!ok) {
        gmFree(image);
        return nullptr;
    }
    return image;
}
int thinStore(HWND, const char*, const char*, GmHandle) { return 0; }
int thinAskName(HWND, const char*, char*) { return 0; }
GmHandle thinRead(HWND, const char*, const char*) { return nullptr; }
int thinPick(HWND, const char*, char*) { return 0; }
int thinNeighbor(HWND page, const char*, const char*, int, char*)
{
    msgMessage(page, "No records in the database", MB_OK | MB_ICONINFORMATION);
    return 0;
}
// Loads the image's page records into the pages in order, each walked by
// its own length word: a page record that is not sound, and everything after
// it, counts as absent (those pages keep their values); so does the rest of
// an image with 6 bytes or fewer left, and anything beyond the form's pages.
int thinLoad(HWND page, GmHandle image)
{
    const uint32_t held = gmSize(image);
    if (held < 6) return 0;
    GmLock<unsigned char> p(image);
    TypedBlock head;
    memcpy(&head, p.get(), sizeof head);
    if (head.length < 6 || static_cast<uint32_t>(head.length) > held) return 0;
    const int16_t pages = wsGetPageCount(page);
    int32_t at = 6;
    for (int16_t i = 0; i < pages && head.length - at > 6; ++i) {
        const int32_t n = precLoadPage(page, i, p.get() + at, head.length - at);
        if (n < 6) break;
        at += n;
    }
    return 1;
}

// The chooser of the thin store offers the form's own database, the form's
// path with the extension "xdb", when that file exists.
int thinSelectDb(HWND page, const char*, GmHandle*, char* path, bool* changed)
{
    if (changed) *changed = false;
    char form[kFlPathMax] = "";
    if (!wsGetFileName(page, form) || !form[0]) return 0;
    char* dot = strrchr(form, '.');
    char* slash = strrchr(form, '\\');
    if (dot && (!slash || dot > slash)) *dot = 0;
    if (strlen(form) + 5 > sizeof form) return 0;
    strcat(form, ".xdb");
    if (!flExists(form)) return 0;
    strncpy(path, form, kFlPathMax - 1);
    path[kFlPathMax - 1] = 0;
    return 1;
}
int thinDelete(HWND, const char*, const char*) { return 0; }
int thinDropDown(HWND, const char*, POINT, const char*) { return kRcdNoRecords; }

const RcdStore kThin = {thinMakeImage, thinStore, thinAskName, thinRead, thinPick,
                        thinNeighbor, thinLoad, thinSelectDb, thinDelete, thinDropDown};
const RcdStore* gStore = &kThin;

// The form's database into db (261 bytes); false when none was chosen.
bool dbOf(HWND page, char* db)
{
    db[0] = 0;
    GmHandle p = fisDupDatabasePath(page);
    if (!p) return false;
    GmLock<char> t(p);
    if (t) {
        strncpy(db, t.get(), kFlPathMax - 1);
        db[kFlPathMax - 1] = 0;
    }
    gmFree(p);
    return db[0] != 0;
}

void cutName(char* out, const char* name)
{
    memset(out, 0, kRcdNameMax + 1);
    if (name) memcpy(out, name, strnlen(name, kRcdNameMax));
}

const char kEmptyRecord[] = "The record is empty.  Will not be saved.";
}  // namespace

const RcdStore& rcdStore() { return *gStore; }

const RcdStore* rcdSetStore(const RcdStore* store)
{
    const RcdStore* old = gStore == &kThin ? nullptr : gStore;
    gStore = store ? store : &kThin;
    return old;
}

GmHandle rcdEmptyImage(int pages)
{
    if (pages < 0 || pages > 32767) return nullptr;
    const int32_t size = 6 + 6 * pages;
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    TypedBlock head = {size, kRcdImageKind};
    memcpy(p.get(), &head, sizeof head);
    for (int i = 0; i < pages; ++i) {
        TypedBlock rec = {6, kRcdPageKind};
        memcpy(p.get() + 6 + 6 * i, &rec, sizeof rec);
    }
    return h;
}

bool rcdImageIsEmpty(GmHandle image)
{
    const int32_t size = static_cast<int32_t>(gmSize(image));
    if (size < 6) return true;
    GmLock<unsigned char> p(image);
    if (!p) return true;
    TypedBlock head;
    memcpy(&head, p.get(), sizeof head);
    if (head.type != kRcdImageKind || head.length < 6 || head.length > size) return true;
    for (int32_t at = 6; at + 6 <= head.length;) {
        TypedBlock rec;
        memcpy(&rec, p.get() + at, sizeof rec);
        if (rec.length < 6 || rec.length > head.length - at) return true;
        if (rec.length > 6) return false;
        at += rec.length;
    }
    return true;
}

GmHandle rcdMakeImage(HWND page) { return gStore->makeImage(page); }

int rcdSaveImage(HWND page, const char* name)
{
    char db[kFlPathMax];
    char cut[kRcdNameMax + 1];
    cutName(cut, name);
    if (!dbOf(page, db) || !cut[0]) return 0;
    GmHandle image = rcdMakeImage(page);
    if (rcdImageIsEmpty(image)) {
        gmFree(image);
        msgMessage(page, kEmptyRecord, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    const int ok = gStore->storeImage(page, db, cut, image);
    gmFree(image);
    return ok ? 1 : 0;
}

int rcdSaveImageAs(HWND page, char* name)
{
    char db[kFlPathMax];
    if (!name || !dbOf(page, db)) return 0;
    GmHandle image = rcdMakeImage(page);
    if (rcdImageIsEmpty(image)) {
        gmFree(image);
        msgMessage(page, kEmptyRecord, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    char chosen[kRcdNameMax + 1];
    cutName(chosen, name);
    int ok = gStore->askName(page, db, chosen) ? 1 : 0;
    chosen[kRcdNameMax] = 0;
    if (ok && chosen[0]) ok = gStore->storeImage(page, db, chosen, image) ? 1 : 0;
    else ok = 0;
    gmFree(image);
    if (ok) cutName(name, chosen);
    return ok;
}

GmHandle rcdGetByName(HWND page, const char* name)
{
    char db[kFlPathMax];
    char cut[kRcdNameMax + 1];
    cutName(cut, name);
    if (!dbOf(page, db) || !cut[0]) return nullptr;
    return gStore->readImage(page, db, cut);
}

int rcdPickRecord(HWND page, char* name)
{
    char db[kFlPathMax];
    if (!name || !dbOf(page, db)) return 0;
    char chosen[kRcdNameMax + 1];
    cutName(chosen, name);
    if (!gStore->pickRecord(page, db, chosen)) return 0;
    chosen[kRcdNameMax] = 0;
    cutName(name, chosen);
    return name[0] ? 1 : 0;
}

int rcdNeighborName(HWND page, const char* cur, int dir, char* out)
{
    char db[kFlPathMax];
    if (!out) return 0;
    out[0] = 0;
    dbOf(page, db);
    char got[kRcdNameMax + 1] = {0};
    if (!gStore->neighborName(page, db, cur ? cur : "", dir, got)) return 0;
    got[kRcdNameMax] = 0;
    cutName(out, got);
    return out[0] ? 1 : 0;
}

int LoadMRPtoRcdList(HWND page, GmHandle image)
{
    TypedBlock head = {0, 0};
    if (gmSize(image) >= sizeof head) {
        GmLock<unsigned char> p(image);
        if (p) memcpy(&head, p.get(), sizeof head);
    }
    if (head.type != kRcdImageKind || head.length < 6 || static_cast<uint32_t>(head.length) > gmSize(image)) {
        msgError(page, "Error at LoadMRPtoRcdList.");
        return 0;
    }
    return gStore->loadImage(page, image) ? 1 : 0;
}

int rcdAttachDb(HWND page, const char* path)
{
    if (!path || !*path) return 0;
    if (!flExists(path)) {
        char text[kFlPathMax + 64];
        snprintf(text, sizeof text, "Can not find database: %s", path);
        msgError(page, text);
        return 0;
    }
    GmHandle lib = olbNewLib(page, kOlbKind, nullptr, "FORMDB", nullptr, "xdb", path);
    if (!lib) return 0;
    fisCloseDatabase(page);
    fisSetDatabase(page, lib);
    fisShowDatabaseName(page);
    return 1;
}

int dbSelectFormDbDlg(HWND page, const char* title, GmHandle* list, char* path, bool* listChanged)
{
    if (listChanged) *listChanged = false;
    return path ? gStore->selectDb(page, title ? title : "", list, path, listChanged) : 0;
}

int rcdDeleteByName(HWND page, const char* name)
{
    char db[kFlPathMax];
    char cut[kRcdNameMax + 1];
    cutName(cut, name);
    if (!dbOf(page, db) || !cut[0]) return 0;
    return gStore->deleteRecord(page, db, cut) ? 1 : 0;
}

int rcdDropDown(HWND page, POINT at, const char* cur)
{
    char db[kFlPathMax];
    if (!dbOf(page, db)) return 0;
    return gStore->dropDown(page, db, at, cur ? cur : "");
}
