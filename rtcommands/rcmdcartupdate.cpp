// Updating database records from the items of a cart (sc_upfrcd1) or of an
// external cart's file (esc_upfrcd1).
#include <cstdio>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/tkn.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdcart.h"
#include "rtcommands/rcmdcartcmds.h"
#include "rtcommands/rcmdextcart.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdexec.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdupdate.h"
#include "rtdatabase/dbuupdate.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"
#include "workspace/wspage.h"

namespace {
// Updates database records from the items of a container, finding the record for each item by the
// name held in one of the item's fields. readWalk parses and checks the argument into a Walk;
// walkItems then opens the target database and hands each item with a usable name to
// dbuUpdateInLib. scUpdateRecords supplies the page's cart and FormID, escUpdateRecords the
// external cart's file and the definition in its fieldMap. Both check the argument before calling
// rcmdDataMayAct, so a faulty line is turned down first.
enum { kProgressFrom = 50, kUpdateNameMax = 31 };

// The parsed argument. From "parts" Code Qty, with the quotes around parts, db is parts, nameField
// is Code and list is read from Qty.
struct Walk {
    std::string db;
    std::string nameField;
    RcmdFieldList list;
};

// Reads and checks the argument; kRcmdDone to go on, else the result.
int16_t readWalk(HWND page, const char* arg, const char* word, Walk* w)
{
    char text[160];
    std::string rest;
    if (!rcmdTakeQuoted(rcmdTrimArg(arg), &w->db, &rest) || rcmdTrimArg(rest.c_str()).empty()) {
        snprintf(text, sizeof text, "Syntax error in %s command.", word);
        rcmdReportError(page, text, word);
        return kRcmdFailed;
    }
    rest = rcmdTrimArg(rest.c_str());
    const size_t end = rest.find_first_of(" \t,");
    // Without a separator after the name, end is npos: substr takes the whole text and rest
    // becomes empty, which is refused further down.
    w->nameField = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rcmdTrimArg(rest.c_str() + end);
    int16_t p = -1, n = -1;
    // A field on another page is refused like an unknown one, because ibLockBox below gets only
    // the box number, without its page index.
    if (!rcmdFindFieldBox(page, w->nameField.c_str(), &p, &n) || p != wsGetCurPageIndex(page)) {
        rcmdReportError(page, "Command upfrcd1 error. Can not find link field(s): ", w->nameField.c_str());
        return kRcmdFailed;
    }
    const InputBoxRec* b = ibLockBox(page, n);
    // The type is tested while the list is locked, since b must not be used after the unlock. A
    // null b counts as not text and needs no unlock.
    const bool text_ = b && fldIsStringType(b->dataType);
    if (b) ibUnlockList(page);
    if (!text_) {
        snprintf(text, sizeof text, "Command %s error. The record name field must be a simple text type: ", word);
        rcmdReportError(page, text, w->nameField.c_str());
        return kRcmdFailed;
    }
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return kRcmdFailed;
    w->list = rcmdReadFieldList(rest);
    GmHandle formId = rcdFormIdOf(page);
    std::string bad;
    const bool found = rcmdFieldsInDefinition(formId, w->list.names, &bad);
    gmFree(formId);
    if (!found) {
        snprintf(text, sizeof text, "Field name error (not found) in %s command.", word);
        rcmdReportError(page, text, word);
        return kRcmdFailed;
    }
    if (w->list.names.empty()) {
        snprintf(text, sizeof text, "Command %s error. Can not find data field: ", word);
        rcmdReportError(page, text, rest.c_str());
        return kRcmdFailed;
    }
    return kRcmdDone;
}

// Walks the items of the container; 1 when the walk ran.
int16_t walkItems(HWND page, const char* base, GmHandle items, GmHandle itemId, const Walk& w)
{
    FormDbFieldInfo info;
    // The name field must exist in the items' own definition as well as on the page, because
    // info.index is what reads it from each item.
    if (fdbLookupField(itemId, w.nameField.c_str(), &info) != 1) return kRcmdFailed;
    char path[kFlPathMax] = "";
    if (!rcmdDbPath(page, w.db.c_str(), base, path)) return kRcmdFailed;
    // The descriptor gets a duplicate, as itemId is still needed in the loop and remains the
    // caller's to free.
    GmHandle target = rcdNewDbDesc(page, gmDup(itemId), path, dbCompareLayout);
    if (!target || !olbLoadIdBlock(page, target)) {
        if (target) olbFreeLib(target);
        return kRcmdDone;
    }
    GmHandle cursor = olbOpenCursor(page, items);
    const int32_t count = cursor ? olbCursorUsedCount(cursor) : 0;
    // The progress window appears only above 50 items: 50 run without one, 51 open it with the
    // range 0 to 51.
    PrgWindow progress = count > kProgressFrom ? prgOpen(page, "Updating records...", 0, count) : nullptr;
    char name[32];
    int status = 0, n = 0;
    for (GmHandle item = cursor ? olbCursorFirst(cursor, name, &status) : nullptr; item;
         item = olbCursorNext(cursor, name, &status)) {
        if (progress) prgSetPos(progress, ++n);
        char key[kUpdateNameMax + 1] = "";
        GmHandle value = rcdGetFieldValue(item, info.index);
        // A value that is not text leaves key empty, and the item is then passed over without an
        // update.
        if (value && valKind(value) == kValText) valCopyText(value, key, sizeof key);
        gmFree(value);
        const std::string k = rcmdTrimArg(key);
        if (!k.empty()) dbuUpdateInLib(page, target, item, itemId, k.c_str(), w.list.names, w.list.mode);
        // The cursor delivers a block for each item, and this loop has to free it, updated or not.
        gmFree(item);
    }
    if (progress) prgClose(progress);
    if (cursor) olbCloseCursor(page, &cursor);
    olbFreeLib(target);
    return kRcmdDone;
}
}  // namespace

int16_t scUpdateRecords(const RcmdCall& c)
{
    Walk w;
    const int16_t r = readWalk(c.page, c.arg, "sc_upfrcd1", &w);
    if (r != kRcmdDone) return r;
    if (!rcmdDataMayAct(c.page)) return kRcmdFailed;
    GmHandle cart = fisGetCart(c.page);
    if (!cart) return kRcmdDone;
    // The items are this form's records: its own FormID names their fields.
    GmHandle lib = cartLib(cart);
    GmHandle id = rcdFormIdOf(c.page);
    // lib belongs to the cart and stays open; only id has to be freed here.
    const int16_t done = walkItems(c.page, c.base, lib, id, w);
    gmFree(id);
    return done;
}

int16_t escUpdateRecords(const RcmdCall& c)
{
    GmHandle data = fisGetExtCart(c.page);
    // The box appears only when an argument was given; a blank one goes on to readWalk and ends
    // there as a syntax error.
    if (!data && !rcmdTrimArg(c.arg).empty()) {
        msgError(c.page, "There are no external shopping cart created. (esc_upfrcd1)");
        return kRcmdFailed;
    }
    Walk w;
    const int16_t r = readWalk(c.page, c.arg, "esc_upfrcd1", &w);
    // Even if the argument passed, a missing external cart must end here, before data is locked
    // below.
    if (r != kRcmdDone || !data) return r == kRcmdDone ? kRcmdFailed : r;
    if (!rcmdDataMayAct(c.page)) return kRcmdFailed;
    ExtCartRec rec = {};
    {
        GmLock<ExtCartRec> p(data);
        if (p) rec = *p.get();
    }
    char file[kFlPathMax];
    if (!extPathOf(rec.cartFile, file)) return kRcmdFailed;
    // fieldMap stays the external cart's property: the descriptor gets a duplicate and walkItems
    // reads the original, so freeing items leaves it intact.
    GmHandle items = rcdNewDbDesc(c.page, gmDup(rec.fieldMap), file, dbCompareLayout);
    if (!items) return kRcmdFailed;
    const int16_t done = walkItems(c.page, c.base, items, rec.fieldMap, w);
    olbFreeLib(items);
    return done;
}
