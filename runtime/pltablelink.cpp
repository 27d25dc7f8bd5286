// The drop-down of a linked table's keys (command 9632) and the chosen
// key's record copied into the cell's row.
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibinplace.h"
#include "fillin/iblink.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibtable.h"
#include "fillin/ibtablink.h"
#include "fillin/ibvalue.h"
#include "formlogic/tagrec.h"
#include "foundation/dw.h"
#include "foundation/flfile.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "runtime/plist.h"
#include "tables/tbblock.h"
#include "workspace/wsview.h"

namespace {
// Offers the keys of the database linked to a table as a drop-down in one of its cells, and fills
// the cell's row from the record of the chosen key. The link is kept on the table's head box, so
// readLink goes from a box of the table to that head and gathers the path, key field and column
// links in a TableLink. Opening uses the path, the key field and the head's key list; the
// selection finds the record by path and key, then spreads its values over the row through the
// column links.
enum : int16_t { kPlLinkedId = 9632 };

std::string tableLinkTextOf(GmHandle h)
{
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}

// The link of a table: its database, key field, column links and FormID,
// read from the head box of the table that box n belongs to.
struct TableLink {
    int16_t head = -1;
    std::string path;
    char key[33] = "";
    GmHandle fields = nullptr;   // the column links (tag 8), owned
    GmHandle formId = nullptr;   // owned
    // The link owns copies of both blocks, so the callers' early returns need no clean-up of their
    // own.
    ~TableLink()
    {
        gmFree(fields);
        gmFree(formId);
    }
};

// Reads the link; the key list is read anew first when the database's
// file changed since. False for a box outside a linked table or a database
// file that is not there.
bool readLink(HWND w, int16_t n, TableLink* link, GmHandle* keys)
{
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return false;
    // The index is checked first because the search reads the list at n.
    const int16_t head = n >= 0 && n < count ? ibTableHeadIndex(b, count, n) : -1;
    if (head < 0 || !b[head].linkedDbPath || !b[head].cellDbList) {
        ibUnlockList(w);
        return false;
    }
    link->head = head;
    link->path = tableLinkTextOf(b[head].linkedDbPath);
    if (link->path.empty() || !flExists(link->path.c_str())) {
        ibUnlockList(w);
        return false;
    }
    if (flStatMode(link->path.c_str()) != ibLinkStatMode(&b[head])) {
        tbLoadDbLink(w, &b[head]);
        // The reload works on the head box itself, so its link record is tested again before it is
        // read below.
        if (!b[head].cellDbList) {
            ibUnlockList(w);
            return false;
        }
    }
    GmHandle key = tagRecGetDup(b[head].cellDbList, kTbDbKeyLink);
    // A block too small for a whole TbFieldLink leaves the key empty; the drop-down then does not
    // open and the selection fills no row.
    if (key && gmSize(key) >= sizeof(TbFieldLink)) {
        GmLock<TbFieldLink> k(key);
        memcpy(link->key, k->field, sizeof k->field);
        link->key[sizeof link->key - 1] = 0;
    }
    gmFree(key);
    link->fields = tagRecGetDup(b[head].cellDbList, kTbDbColumnLinks);
    link->formId = ibLinkFormId(&b[head]);
    // This is the head box's own handle, not a copy: the caller may pass it on but must not free
    // it.
    if (keys) *keys = b[head].keyList;
    ibUnlockList(w);
    return true;
}

// The column links of a tag-8 block; empty when its count does not fit.
std::vector<TbFieldLink> linksOf(GmHandle fields)
{
    std::vector<TbFieldLink> out;
    const size_t held = fields ? gmSize(fields) : 0;
    if (held < sizeof(TbLinkList)) return out;
    GmLock<unsigned char> p(fields);
    if (!p) return out;
    TbLinkList head = {};
    memcpy(&head, p.get(), sizeof head);
    // A count of 3 needs the header plus three entries; a block with room for only two gives an
    // empty list, not a shortened one.
    if (head.count <= 0 || sizeof head + static_cast<size_t>(head.count) * sizeof(TbFieldLink) > held) return out;
    out.resize(static_cast<size_t>(head.count));
    memcpy(out.data(), p.get() + sizeof head, out.size() * sizeof(TbFieldLink));
    // Forcing the last byte to zero lets the copied names be used as strings even when they fill
    // the field.
    for (TbFieldLink& l : out) l.field[sizeof l.field - 1] = 0;
    return out;
}
}  // namespace

bool plFillFromRecord(HWND w, int16_t head, GmHandle image, GmHandle fields, int16_t row)
{
    if (!image || head < 0) return false;
    GmHandle formId = nullptr;
    if (const InputBoxRec* h = ibLockBox(w, head)) {
        formId = ibLinkFormId(h);
        ibUnlockList(w);
    }
    if (!formId) formId = rcdFormIdOf(w);
    if (!formId) return false;
    bool changed = false;
    for (const TbFieldLink& link : linksOf(fields)) {
        if (!link.field[0]) continue;
        // The lock is given up at the end of each pass, so the count and the list are fetched anew
        // for each link.
        const int16_t count = ibCount(w);
        InputBoxRec* boxes = ibLockList(w);
        // A link whose column has no cell in this row is skipped, and the remaining links still
        // apply.
        const int16_t n = boxes ? ibFindCellInTable(boxes, count, head, link.column, row) : -1;
        if (n < 0) {
            ibUnlockList(w);
            continue;
        }
        InputBoxRec* box = &boxes[n];
        GmHandle value = rcdGetNamedValue(image, formId, link.field);
        if (value) {
            if (ibStoreValue(box, value) == 1) box->value = ibFitValue(box);
            changed = true;
        } else if (box->value) {
            // Only a cell that held a value counts as changed, so emptying an empty cell does not
            // mark the form modified.
            ibFreeValue(box);
            changed = true;
        }
        ibUnlockList(w);
        ibInvalidate(w, n);
    }
    gmFree(formId);
    if (changed) wsSetModified(w);
    // Computed boxes are updated even when no cell changed.
    ibUpdateComputed(w);
    const int16_t current = fisCurBox(w);
    if (current >= 0) ibInvalidate(w, current);
    return changed;
}

bool plDropDownLinked(HWND w, InputBoxRec* box)
{
    if (!box || box->kind != kObtTable || box->column == kIbTableHead) return false;
    TableLink link;
    GmHandle cached = nullptr;
    if (!readLink(w, box->index, &link, &cached) || !link.key[0]) return false;
    GmHandle keyText = dbuKeyText(w, link.path.c_str(), link.key, cached, '\n');
    std::string keys = tableLinkTextOf(keyText);
    gmFree(keyText);
    while (!keys.empty() && keys.back() == '\n') keys.pop_back();
    if (keys.empty()) return false;
    char current[256] = "";
    // Only a text value is passed as the current choice; with another kind the list opens with
    // none.
    if (box->value && valKind(box->value) == kValText) valCopyText(box->value, current, sizeof current);
    GmHandle list = gmFromStr(keys.c_str());
    const bool shown = list && plShowDropDown(w, box, list, '\n', current[0] ? current : nullptr, 1, kPlLinkedId);
    gmFree(list);
    return shown;
}

int plOnLinkedSelect(HWND w, WPARAM wp, LPARAM lp)
{
    GmHandle chosen = cbInplaceNotify(wp, reinterpret_cast<HWND>(lp));
    if (!chosen) return 0;
    const std::string text = tableLinkTextOf(chosen);
    gmFree(chosen);
    const int16_t n = fisCurBox(w);
    InputBoxRec box = {};
    if (const InputBoxRec* b = ibLockBox(w, n)) {
        // The copy keeps the kind and row at hand after the list is unlocked.
        box = *b;
        ibUnlockList(w);
    } else {
        return 0;
    }
    if (box.kind != kObtTable) return 0;
    SetFocus(w);
    ibEndTextEdit(w, 1);
    ibSetValueTextAt(w, n, text.c_str(), static_cast<int32_t>(text.size()) + 1);
    ibInvalidate(w, n);
    if (!text.empty()) {
        TableLink link;
        // No key list is asked for, because the record is searched in the database file by the
        // chosen text.
        if (readLink(w, n, &link, nullptr) && link.key[0]) {
            char name[33] = "";
            GmHandle image = dbuFindRcdByText(link.path.c_str(), link.key, text.c_str(), name);
            if (image) plFillFromRecord(w, link.head, image, link.fields, box.row);
            // plFillFromRecord only reads the image, so it is freed here.
            gmFree(image);
        }
    }
    // This also covers an empty key, which fills no row but has still replaced the cell's text.
    wsSetModified(w);
    return 1;
}
