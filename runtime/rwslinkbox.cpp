// The database link of a box: checking that the linked file is still the
// one read, reading it again, the list button's record pick, and pointing
// the link at another database.
#include <cstring>
#include <string>
#include "fillin/ibaccess.h"
#include "fillin/iblink.h"
#include "fillin/ibmsgtext.h"
#include "fillin/fisstate.h"
#include "fillin/valconv.h"
#include "formlogic/fldrec.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "model/envrtopt.h"
#include "model/frmpath.h"
#include "model/obj.h"
#include "rtdatabase/dblink.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdxfer.h"
#include "rtdatabase/tblink.h"
#include "runtime/plist.h"
#include "runtime/rwslink.h"
#include "runtime/rmwframe.h"

namespace {
enum : int16_t { kKindEntry = 41, kKindList = 42, kKindTableCell = 45, kKindReportTable = 54, kHeadColumn = 255 };

std::string boxTextOf(GmHandle h)
{
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}

// The index of the head box of a table cell's table; -1 when none.
int16_t headOf(HWND w, const InputBoxRec* cell)
{
    const int16_t n = ibCount(w);
    InputBoxRec* list = ibLockList(w);
    int16_t head = -1;
    for (int16_t i = 0; list && i < n && head < 0; ++i)
        if (list[i].object == cell->object && list[i].column == kHeadColumn) head = i;
    ibUnlockList(w);
    return head;
}

// Runs fn on the page's own record of the box (a caller may hold a copy),
// then copies the record's link fields back into the caller's box.
template <class Fn>
bool onOwnBox(HWND w, InputBoxRec* box, Fn fn)
{
    InputBoxRec* own = ibIsValid(w, box->index) ? ibLockBox(w, box->index) : nullptr;
    if (!own) return fn(box);
    const bool done = fn(own);
    if (own != box) {
        box->linkedDbPath = own->linkedDbPath;
        box->keyValues = own->keyValues;
        box->keyList = own->keyList;
        box->keyCount = own->keyCount;
    }
    ibUnlockList(w);
    return done;
}

// Whether the field asks for the drop-down list itself.
bool fieldWantsDropDown(GmHandle field)
{
    GmLock<ObjRec> r(field);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d && (d->linkOptions & kFloDropDown);
}
}  // namespace

bool rwsLinkRefresh(HWND w, InputBoxRec* box)
{
    if (!box) return false;
    if (box->kind == kKindTableCell) return tbReloadLink(w, box->object);
    return onOwnBox(w, box, [&](InputBoxRec* b) { return ibReloadLink(w, b); });
}

bool rwsCheckObjLink(HWND w, InputBoxRec* box)
{
    if (!box) return false;
    if (box->kind == kKindTableCell) {
        const int16_t head = headOf(w, box);
        if (head < 0) return false;
        InputBoxRec* h = ibLockBox(w, head);
        const bool linked = h && h->linkedDbPath;
        ibUnlockList(w);
        return linked;
    }
    if (!box->linkedDbPath) return false;
    GmHandle full = ibLinkPath(w, box);
    const uint32_t now = flStatMode(boxTextOf(full).c_str());
    gmFree(full);
    const uint32_t noted = ibLinkStatMode(box);
    if (noted != 0 && now == noted) return true;
    return rwsLinkRefresh(w, box);
}

bool rwsLinkPick(HWND w, InputBoxRec* box)
{
    if (!box) return false;
    if (envDropDownLists() || fieldWantsDropDown(box->object)) return plDropDownObjLink(w, box);
    if (!rwsCheckObjLink(w, box)) return false;
    fisCommitValues(w);
    // The head box holds a table's link; a field holds its own.
    InputBoxRec link = *box;
    if (box->kind == kKindTableCell) {
        const int16_t head = headOf(w, box);
        InputBoxRec* h = head >= 0 ? ibLockBox(w, head) : nullptr;
        if (h) link = *h;
        ibUnlockList(w);
    }
    char text[256] = "";
    if (box->kind != kKindTableCell && box->value && (box->dataType == 3 || box->dataType == 14))
        valToText(text, sizeof text, box->value, box->format);
    GmHandle full = ibLinkPath(w, &link);
    const std::string path = boxTextOf(full);
    gmFree(full);
    if (path.empty()) return false;
    char key[33] = "";
    memcpy(key, link.name, 32);
    GmHandle image = dbuPickRecordByKey(w, path.c_str(), key, link.keyList, text);
    if (!image) return false;
    // The packet takes the image over and borrows the FormID.
    GmHandle formId = ibLinkFormId(&link);
    GmHandle xfer = rcdNewXfer(formId, nullptr, image, nullptr);
    if (!xfer) {
        gmFree(image);
        gmFree(formId);
        return false;
    }
    int done;
    if (box->kind == kKindTableCell) {
        tbApplyXfer(w, box->object, box->row, xfer);
        done = 1;
    } else {
        done = rcdImportXferPacket(w, xfer);
    }
    rcdFreeXfer(xfer);
    gmFree(formId);
    return done != 0;
}

int rwsRelinkBox(HWND w, InputBoxRec* box, const char* newRef)
{
    if (!box || !box->linkedDbPath || !newRef || !newRef[0]) return 0;
    GmHandle resolved = dbuGetDbPath(w, newRef);
    const std::string path = boxTextOf(resolved);
    gmFree(resolved);
    // A database that is not there leaves the link as it was.
    if (path.empty() || !flExists(path.c_str())) return 0;
    const std::string old = boxTextOf(box->linkedDbPath);
    if (tknIsTokenPath(old.c_str())) {
        // The token keeps being the link; it names the new database now.
        GmHandle token = frmResolvePath(w, old.c_str());
        const std::string tokenPath = boxTextOf(token);
        gmFree(token);
        if (tokenPath.empty() || !tknWriteFile(tokenPath.c_str(), path.c_str())) return 0;
    } else {
        const bool replaced = onOwnBox(w, box, [&](InputBoxRec* b) {
            GmHandle next = gmFromBytes(path.c_str(), static_cast<int32_t>(path.size() + 1));
            if (!next) return false;
            gmFree(b->linkedDbPath);
            b->linkedDbPath = next;
            return true;
        });
        if (!replaced) return 0;
    }
    if (box->kind == kKindReportTable) return 1;
    return rwsLinkRefresh(w, box) ? 1 : 0;
}

int rwsChangeLinkOf(HWND w, GmHandle obj)
{
    if (!obj) return 0;
    const int16_t n = ibCount(w);
    int16_t found = -1;
    {
        InputBoxRec* list = ibLockList(w);
        for (int16_t i = 0; list && i < n && found < 0; ++i) {
            const InputBoxRec& b = list[i];
            const bool head = b.kind == kKindTableCell && b.column == kHeadColumn;
            if (b.object == obj && (b.kind == kKindEntry || b.kind == kKindList || b.kind == kKindReportTable || head))
                found = i;
        }
        ibUnlockList(w);
    }
    if (found < 0) return 0;
    InputBoxRec copy;
    {
        InputBoxRec* b = ibLockBox(w, found);
        if (!b) return 0;
        copy = *b;
        ibUnlockList(w);
    }
    if (!copy.linkedDbPath) return 0;
    char ref[MAX_PATH] = "";
    const std::string old = boxTextOf(copy.linkedDbPath);
    strncpy(ref, old.c_str(), sizeof ref - 1);
    if (!dbAskLinkDb(w, ref, static_cast<int32_t>(sizeof ref))) return 0;
    return rwsRelinkBox(w, &copy, ref);
}

int rwsChangeLink(HWND w, LPARAM)
{
    const int16_t cur = fisCurBox(w);
    if (cur < 0) return 0;
    InputBoxRec* b = ibLockBox(w, cur);
    GmHandle obj = b ? b->object : nullptr;
    ibUnlockList(w);
    return rwsChangeLinkOf(w, obj);
}

bool rwsCurBoxHasDbLink(HWND w)
{
    const int16_t cur = w ? fisCurBox(w) : -1;
    if (cur < 0) return false;
    GmHandle obj = nullptr;
    if (InputBoxRec* b = ibLockBox(w, cur)) obj = b->object;
    ibUnlockList(w);
    if (!obj) return false;
    // The box that holds the object's link: the field itself, or a table's head box.
    bool linked = false;
    const int16_t n = ibCount(w);
    InputBoxRec* list = ibLockList(w);
    for (int16_t i = 0; list && i < n && !linked; ++i) {
        const InputBoxRec& b = list[i];
        const bool head = b.kind == kKindTableCell && b.column == kHeadColumn;
        if (b.object == obj && (b.kind == kKindEntry || b.kind == kKindList || b.kind == kKindReportTable || head))
            linked = b.linkedDbPath != nullptr;
    }
    ibUnlockList(w);
    return linked;
}
