// The record store's table and the entries that check what they hand over.
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/dbmdlg.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/ibmsgtext.h"
#include "fillin/prec.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/plist.h"
#include "store/olb.h"
#include "store/olbpick.h"
#include "store/olbsave.h"
#include "workspace/wspage.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/dvops.h"

namespace {
// The record image of the page window's form: the open edit committed,
// then {6 + the page records' lengths, 310} and every page's record.
GmHandle buildImage(HWND page)
{
    fisCommitValues(page);
    const int16_t pages = wsGetPageCount(page);
    if (pages < 0) return nullptr;
    GmHandle table = fisGetPageTable(page);
    if (!table) return nullptr;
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

// A descriptor of the database at db for the page's form (the caller frees it).
class DbDesc {
public:
    DbDesc(HWND page, const char* db) : lib_(db && db[0] ? rcdDescWithPath(page, db) : nullptr) {}
    ~DbDesc() { olbFreeLib(lib_); }
    DbDesc(const DbDesc&) = delete;
    DbDesc& operator=(const DbDesc&) = delete;
    GmHandle get() const { return lib_; }
private:
    GmHandle lib_;
};

int dbStore(HWND page, const char* db, const char* name, GmHandle image)
{
    DbDesc lib(page, db);
    return rcdDbAppend(page, lib.get(), image, name);
}

int dbAskName(HWND page, const char* db, char* name)
{
    DbDesc lib(page, db);
    if (!lib.get()) return 0;
    GmHandle hdr = olbReadLibHdr(page, lib.get());
    if (!hdr) return 0;
    const int r = olbSaveNameDialog(page, "Save Record As", hdr, name);
    gmFree(hdr);
    return r == 1 && name[0] ? 1 : 0;
}

GmHandle dbRead(HWND page, const char* db, const char* name)
{
    DbDesc lib(page, db);
    return lib.get() ? olbReadObjNamed(page, lib.get(), name) : nullptr;
}

int dbPick(HWND page, const char* db, char* name)
{
    DbDesc lib(page, db);
    if (!lib.get()) return 0;
    GmHandle hdr = olbReadLibHdr(page, lib.get());
    if (!hdr) return 0;
    int32_t any = 0;
    int ok = 0;
    if (olbFilterSlots(hdr, "", &any, 1) == 0) {
        msgMessage(page, "Nothing to select", MB_OK | MB_ICONINFORMATION);
    } else {
        const int32_t slot = olbPickIndex(page, "Select Record", hdr, name);
        char chosen[32] = "";
        if (slot >= 0 && olbGetEntryName(hdr, slot, chosen) && chosen[0]) {
            memcpy(name, chosen, 32);
            ok = 1;
        }
    }
    gmFree(hdr);
    return ok;
}

int dbNeighbor(HWND page, const char*, const char* cur, int dir, char* out)
{
    char name[kRcdNameMax + 1] = "";
    strncpy(name, cur ? cur : "", kRcdNameMax);
    if (!dbGetNeighborRcdBSN(page, name, dir)) return 0;
    memcpy(out, name, kRcdNameMax + 1);
    return 1;
}

// Loads the image's page records into the pages in order. A damaged image
// loads nothing; pages beyond the image keep their values, page records
// beyond the form's pages are ignored. A page record the loader refuses
// answers failure: the form does not hold the record.
int dbLoad(HWND page, GmHandle image)
{
    if (rcdImageIsDamaged(image)) return 0;
    GmLock<unsigned char> p(image);
    int32_t length;
    memcpy(&length, p.get(), 4);
    const int16_t pages = wsGetPageCount(page);
    int32_t at = 6;
    for (int16_t i = 0; i < pages && length - at > 6; ++i) {
        const int32_t n = precLoadPage(page, i, p.get() + at, length - at);
        if (n < 6) return 0;
        at += n;
    }
    return 1;
}

// The chooser is the database manager.
int managerSelectDb(HWND page, const char* title, GmHandle* list, char* path, bool* changed)
{
    return dbmShowDlg(page, title, list, path, changed);
}
int dbDelete(HWND page, const char* db, const char* name)
{
    DbDesc lib(page, db);
    if (!lib.get()) return 0;
    GmHandle hdr = olbReadLibHdr(page, lib.get());
    const int32_t slot = hdr ? olbFindEntry(hdr, name) : -1;
    const bool ok = slot >= 0 && olbMarkDeleted(hdr, slot) && olbWriteLibHdr(page, lib.get(), hdr);
    gmFree(hdr);
    if (ok) rcdNotifyDataView(page, db);
    return ok ? 1 : 0;
}

int dbDropDown(HWND page, const char* db, POINT at, const char* cur)
{
    int error = 0;
    if (olbNameDropDown(page, db, cur, at, 16, kRcdDropDownId, &error)) return 1;
    return error ? 0 : kRcdNoRecords;
}

const RcdStore kThin = {buildImage, dbStore, dbAskName, dbRead, dbPick,
                        dbNeighbor, dbLoad, managerSelectDb, dbDelete, dbDropDown};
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

// The DataView (not a cart or query view) showing the database, if any.
HWND viewShowing(const char* db)
{
    HWND view = dvFindByDbPath(db);
    return view && dvIsDataView(view) ? view : nullptr;
}
}  // namespace

const RcdStore& rcdStore() { return *gStore; }

const RcdStore* rcdSetStore(const RcdStore* store)
{
    const RcdStore* old = gStore == &kThin ? nullptr : gStore;
    gStore = store ? store : &kThin;
    return old;
}

bool rcdImageIsEmpty(GmHandle image) { return rcdIsEmpty(image); }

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
    // A DataView showing the database stores it, so its rows stay current.
    HWND view = viewShowing(db);
    const int ok = view ? dvSaveRecord(view, image, cut) : gStore->storeImage(page, db, cut, image);
    gmFree(image);
    if (view) SetFocus(page);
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
    int ok = 0;
    if (HWND view = viewShowing(db)) {
        // The view asks for the name and stores through its own file state:
        // its unsaved changes are settled first and its rows follow.
        ok = dvSaveRecordAs(view, image, chosen) ? 1 : 0;
        SetFocus(page);
    } else {
        ok = gStore->askName(page, db, chosen) ? 1 : 0;
        chosen[kRcdNameMax] = 0;
        if (ok && chosen[0]) ok = gStore->storeImage(page, db, chosen, image) ? 1 : 0;
        else ok = 0;
    }
    chosen[kRcdNameMax] = 0;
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
    // A record whose page records do not walk (one of another kind among
    // them) is refused whole, as a block that is no image is.
    if (head.type != kRcdImageKind || head.length < 6 || static_cast<uint32_t>(head.length) > gmSize(image) ||
        rcdImageIsDamaged(image)) {
        msgError(page, "Error at LoadMRPtoRcdList.");
        return 0;
    }
    return gStore->loadImage(page, image) ? 1 : 0;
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
