// The form's record database: descriptors, binding, record reads, the
// neighbour lookup and the record dialogs.
#include "rtdatabase/rcddb.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "foundation/sel.h"
#include "rtdatabase/dv.h"
#include "rtdatabase/rcdformid.h"
#include "store/olb.h"
#include "store/olbpick.h"
#include "workspace/wspage.h"

const char kRcdDbType[] = "FORMDB";
const char kRcdDbFilter[] = "KZ Database (*.xdb)\0*.xdb\0";
const char kRcdDbExt[] = "xdb";

namespace {
// The form's path with its extension replaced by "xdb"; false without one.
bool defaultPath(HWND page, char* out)
{
    out[0] = 0;
    char form[kFlPathMax] = "";
    if (!wsGetFileName(page, form) || !form[0]) return false;
    char* dot = strrchr(form, '.');
    char* slash = strrchr(form, '\\');
    // The dot is cut only behind the last backslash: "C:\v1.2\form" keeps its folder name and
    // becomes "C:\v1.2\form.xdb".
    if (dot && (!slash || dot > slash)) *dot = 0;
    // The 5 is ".xdb" and the closing NUL; a path that would not fit is refused, not cut short.
    if (strlen(form) + 5 > kFlPathMax) return false;
    snprintf(out, kFlPathMax, "%s.xdb", form);
    return true;
}

int compareLayout(GmHandle own, GmHandle fromFile) { return dbCompareLayout(own, fromFile); }

// The attached descriptor's directory (new block), none without one.
GmHandle attachedHdr(HWND page)
{
    // The directory comes as a new block that the caller frees; the attached descriptor stays with
    // the page.
    GmHandle lib = fisGetDatabase(page);
    return lib ? olbReadLibHdr(page, lib) : nullptr;
}

const LibEntry* entriesOf(const unsigned char* p) { return reinterpret_cast<const LibEntry*>(p + kOlbHeadSize); }

// The length is bounded by the field size, so a name that fills the field without a NUL is not
// read past its end.
std::string nameOf(const LibEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

void copyOut(char* out, const std::string& s)
{
    if (!out) return;
    // The output must hold 32 bytes: all are zeroed and at most 31 are filled, so the name is
    // always ended.
    memset(out, 0, 32);
    memcpy(out, s.data(), std::min<size_t>(s.size(), 31));
}
}  // namespace

GmHandle rcdFormIdOf(HWND page)
{
    GmHandle id = fisDupFormId(page);
    // The page's stored FormID is preferred; one is built from the form only when none is stored.
    // Either way the caller owns the block.
    return id ? id : rcdBuildFormId(page);
}

// Takes over formId: on failure it is freed here, on success it goes with the descriptor, so
// callers free it in neither case. A null compare falls back to the layout comparison.
GmHandle rcdNewDbDesc(HWND page, GmHandle formId, const char* path, int (*compare)(GmHandle, GmHandle))
{
    GmHandle lib = olbNewLib(page, kOlbKind, formId, kRcdDbType, kRcdDbFilter, kRcdDbExt, path ? path : "");
    if (!lib) {
        gmFree(formId);
        return nullptr;
    }
    olbSetCompare(lib, compare ? compare : compareLayout);
    return lib;
}

GmHandle rcdGetFormDbDesc(HWND page)
{
    // A duplicate is handed out, so the caller frees its descriptor without touching the one
    // attached to the page.
    if (GmHandle lib = fisGetDatabase(page)) return olbDupLib(lib);
    char path[kFlPathMax];
    // The result can be ignored: on failure the path is left empty and the descriptor is made
    // without one.
    defaultPath(page, path);
    GmHandle id = rcdFormIdOf(page);
    if (!id) return nullptr;
    return rcdNewDbDesc(page, id, path, compareLayout);
}

GmHandle rcdDescWithPath(HWND page, const char* path)
{
    GmHandle lib = rcdGetFormDbDesc(page);
    if (!lib) return nullptr;
    // olbSetPath may hand back another handle, so only the returned one is used from here on; when
    // it fails, the old one is still ours to free.
    GmHandle moved = olbSetPath(lib, path ? path : "");
    if (!moved) olbFreeLib(lib);
    return moved;
}

bool rcdGetFormDbPath(HWND page, char* out)
{
    // A null out only asks whether a database is attached.
    if (out) out[0] = 0;
    GmHandle lib = fisGetDatabase(page);
    if (!lib) return false;
    if (out) olbCopyPath(lib, out);
    return true;
}

bool rcdHasFormDb(HWND page)
{
    // The form's default database is tried once when none is attached, so this question can change
    // the page's state.
    if (!fisGetDatabase(page)) fisOpenDefaultDb(page);
    GmHandle lib = fisGetDatabase(page);
    return lib && olbCheckFile(lib) == kOlbOk;
}

int rcdCreateFormDb(HWND page, const char* path)
{
    if (!path || !path[0]) return 0;
    GmHandle lib = rcdDescWithPath(page, path);
    if (!lib) return 0;
    int ok = olbCreateFile(page, lib, path);
    int32_t start = 0, step = 0;
    // The counter is stored one step before the start: start 100 with step 10 stores 90, and
    // adding a step gives 100. A form without counter settings skips this and keeps the result of
    // the creation.
    if (ok && fisGetDbCounter(page, &start, &step)) ok = olbSetCounter(page, lib, start - step, step) ? 1 : 0;
    olbFreeLib(lib);
    if (!ok) flDelete(path);
    return ok;
}

int rcdCheckFormDb(HWND page, const char* path)
{
    GmHandle lib = rcdDescWithPath(page, path);
    if (!lib) return kOlbErrNoLib;
    const int code = olbCheckFile(lib);
    olbFreeLib(lib);
    // Success is turned into 1 and other codes pass unchanged, so callers must compare with 1; a
    // nonzero result alone does not mean success.
    return code == kOlbOk ? 1 : code;
}

void rcdReportDbError(HWND page, int code, const char* path)
{
    const char* format;
    switch (code) {
    case kOlbErrId: format = "Database: \r\n%s \r\n does not match the form."; break;
    case kOlbErrRead: format = "Error reading the database: %s"; break;
    case kOlbErrOpen: format = "Can not open the database: %s"; break;
    default: format = "Read database failed: %s"; break;
    }
    char text[kFlPathMax + 96];
    snprintf(text, sizeof text, format, path ? path : "");
    msgError(page, text);
}

// Everything that can fail comes before the present database is closed, so a missing or
// mismatching file leaves the form bound as it was.
int rcdAttachDb(HWND page, const char* path)
{
    if (!path || !*path) return 0;
    if (!flExists(path)) {
        char text[kFlPathMax + 64];
        snprintf(text, sizeof text, "Can not find database: %s", path);
        msgWarning(page, text);
        return 0;
    }
    const int code = rcdCheckFormDb(page, path);
    if (code != 1) {
        rcdReportDbError(page, code, path);
        return 0;
    }
    // Built while the old database is still attached, since rcdDescWithPath copies the attached
    // descriptor and changes its path. The page keeps the new descriptor, so it is not freed here.
    GmHandle lib = rcdDescWithPath(page, path);
    if (!lib) return 0;
    fisCloseDatabase(page);
    fisSetDatabase(page, lib);
    fisShowDatabaseName(page);
    return 1;
}

void rcdUnbindDb(HWND page)
{
    fisCloseDatabase(page);
    fisShowDatabaseName(page);
}

bool rcdDbIsValid(HWND page) { return fisGetDatabasePath(page, nullptr); }

int32_t rcdRecordCount(HWND page)
{
    GmHandle lib = fisGetDatabase(page);
    LibHdr head;
    // The head is read only after olbReadLibHead has succeeded, so it needs no starting value.
    return lib && olbReadLibHead(page, lib, &head) ? head.used : 0;
}

bool rcdDefaultDbNameFor(const char* formPath, char* out)
{
    if (!out) return false;
    out[0] = 0;
    if (!formPath || !formPath[0]) return false;
    char base[kFlPathMax];
    snprintf(base, sizeof base, "%s", formPath);
    char* dot = strrchr(base, '.');
    char* slash = strrchr(base, '\\');
    if (dot && (!slash || dot > slash)) *dot = 0;
    char candidate[kFlPathMax + 16];
    snprintf(candidate, sizeof candidate, "%s.xdb", base);
    // Tries "a.xdb", then "a(1).xdb", "a(2).xdb" and so on until a name is free. The test at the
    // top of the body runs after "(999)" was found taken.
    for (long k = 1; flExists(candidate); ++k) {
        // Every suffix up to (999) taken: nothing is proposed.
        if (k > 999) return false;
        snprintf(candidate, sizeof candidate, "%s(%ld).xdb", base, k);
    }
    if (strlen(candidate) >= kFlPathMax) return false;
    snprintf(out, kFlPathMax, "%s", candidate);
    return true;
}

bool rcdDefaultDbName(HWND page, char* out)
{
    char form[kFlPathMax] = "";
    if (!wsGetFileName(page, form)) return false;
    return rcdDefaultDbNameFor(form, out);
}

// Takes the slot number in the directory, unlike rcdReadNth, which takes the number of the record.
GmHandle rcdReadAtIndex(HWND page, int32_t slot, char* name)
{
    GmHandle lib = fisGetDatabase(page);
    return lib ? olbReadObjAt(page, lib, slot, name) : nullptr;
}

GmHandle rcdReadNth(HWND page, int32_t n, char* name)
{
    GmHandle lib = fisGetDatabase(page);
    return lib ? olbReadNthObj(page, lib, n, name) : nullptr;
}

GmHandle rcdListNames(HWND page, char delim)
{
    GmHandle lib = fisGetDatabase(page);
    return lib ? olbGetNameList(page, lib, delim) : nullptr;
}

GmHandle rcdPickNames(HWND page, const char* title, char delim)
{
    GmHandle list = rcdListNames(page, delim);
    if (!list) return nullptr;
    // The list is only input to the dialog and is freed here; the chosen names are a separate
    // block for the caller.
    GmHandle chosen = slmPick(page, title, list, delim, true);
    gmFree(list);
    return chosen;
}

int32_t rcdFindIndex(HWND page, const char* name)
{
    GmHandle hdr = attachedHdr(page);
    // Gives the directory slot, the number rcdReadAtIndex takes, or -1 when no database is
    // attached.
    const int32_t slot = hdr ? olbFindEntry(hdr, name) : -1;
    gmFree(hdr);
    return slot;
}

int rcdDbAppend(HWND page, GmHandle lib, GmHandle image, const char* name)
{
    if (!lib || !image) return 0;
    char generated[32] = "";
    // The directory is read afresh from the descriptor for the name, not taken from an earlier
    // copy. If no name can be made, nothing is appended.
    if (!name || !name[0]) {
        // A record without a name gets the database's next generated one.
        GmHandle hdr = olbReadLibHdr(page, lib);
        const bool named = hdr && olbNextName(hdr, generated);
        gmFree(hdr);
        if (!named) return 0;
        name = generated;
    }
    return olbAppendObj(page, lib, image, name) ? 1 : 0;
}

int rcdDeleteRecords(HWND page)
{
    GmHandle lib = fisGetDatabase(page);
    return lib && olbDeleteDialog(page, "Delete Record From Database", lib) ? 1 : 0;
}

int rcdUndeleteRecords(HWND page)
{
    GmHandle lib = fisGetDatabase(page);
    return lib && olbUndeleteDialog(page, "Undelete Record", lib) ? 1 : 0;
}

bool rcdPickRecordIn(HWND page, char* name)
{
    char path[kFlPathMax];
    if (!rcdGetFormDbPath(page, path)) return false;
    // The picked record's image only tells whether a choice was made; the caller gets the name and
    // the image is freed.
    GmHandle record = olbPickByPath(page, "Select Record", path, name);
    gmFree(record);
    return record != nullptr;
}

// The neighbour is found in name order, not slot order: valid names are sorted ignoring case, the
// current one is looked up, and the entry beside it is copied out. With "b", "A" and "c" in the
// slots, the order is A, b, c, so "B" with dir 1 gives "c" and with any other dir "A".
int rcdNeighborIn(GmHandle hdr, const char* cur, int dir, char* out)
{
    const int32_t slots = olbHdrSlots(hdr);
    std::vector<std::string> names;
    {
        GmLock<unsigned char> p(hdr);
        // A failed lock is an error only when there are slots to read; an empty directory goes on
        // to kRcdNbNone.
        if (!p && slots) return kRcdNbNoMemory;
        for (int32_t i = 0; i < slots; ++i)
            if (olbEntryIsValid(&entriesOf(p.get())[i])) names.push_back(nameOf(entriesOf(p.get())[i]));
    }
    if (names.empty()) return kRcdNbNone;
    // The sort uses the same comparison as the lookup below, so both agree on which names are
    // equal; equal names stay in slot order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    size_t at = names.size();
    for (size_t i = 0; i < names.size(); ++i)
        if (lstrcmpiA(names[i].c_str(), cur ? cur : "") == 0) {
            at = i;
            break;
        }
    // The size stands for not found, so a current record that is missing or null is reported apart
    // from one at either end.
    if (at == names.size()) return kRcdNbMissing;
    if (dir == 1) {
        if (at + 1 >= names.size()) return kRcdNbLast;
        copyOut(out, names[at + 1]);
    } else {
        if (at == 0) return kRcdNbFirst;
        copyOut(out, names[at - 1]);
    }
    return kRcdNbFound;
}

// The name is both input and output: it must hold 32 bytes, since a found neighbour overwrites all
// of them. In the other cases it stays unchanged, the user gets a message and the result is 0.
int dbGetNeighborRcdBSN(HWND page, char* name, int dir)
{
    if (!name) return 0;
    GmHandle hdr = attachedHdr(page);
    if (!hdr) {
        msgError(page, "dbGetNeighborRcdBSN, hLibHdr is 0");
        return 0;
    }
    char found[32] = "";
    char cur[32];
    copyOut(cur, std::string(name, strnlen(name, 31)));
    const int r = rcdNeighborIn(hdr, cur, dir, found);
    gmFree(hdr);
    const unsigned info = MB_OK | MB_ICONINFORMATION;
    switch (r) {
    case kRcdNbFound: memcpy(name, found, 32); return 1;
    case kRcdNbNone: msgMessage(page, "No records in the database", info); break;
    case kRcdNbLast: msgMessage(page, "No next record because the current record is the last record.", info); break;
    case kRcdNbFirst:
        msgMessage(page, "No previous record because the current record is the first record.", info);
        break;
    case kRcdNbMissing:
        msgError(page, "Can not get the neighboring records because the current record name is not in the database");
        break;
    default: msgError(page, "Error executing commands."); break;
    }
    return 0;
}

void rcdNotifyDataView(HWND, const char* path)
{
    // Posted, so the caller goes on before the view has handled the command; without a view on
    // this path nothing happens.
    if (HWND dv = dvFindByDbPath(path)) PostMessageA(dv, WM_COMMAND, 143, 0);
}

void rcdNotifyDataViewNow(HWND, const char* path)
{
    // Sent, so the view has handled the command by the time this returns.
    if (HWND dv = dvFindByDbPath(path)) SendMessageA(dv, WM_COMMAND, 143, 0);
}
