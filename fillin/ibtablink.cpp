// The key lists and column lists of table cells.
#include "fillin/ibtablink.h"
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/ibaccess.h"
#include "fillin/ibinplace.h"
#include "fillin/iblink.h"
#include "fillin/ibtable.h"
#include "formlogic/tagrec.h"
#include "formlogic/tkn.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "tables/tbblock.h"
#include "tables/tbcollist.h"
#include "tables/tbops.h"

namespace {
// Ties table cells to the lists they offer, from a linked database or a list file. Loading fills a
// head box, or a first-row cell with its own column link, with the database path, key list and a
// stamped key block. Marking then gives cells of the key column or of a list column a cellDbList
// name, and needs the head's link loaded first. When the user asks for a list, the key path
// compares the stored stamp with the file's, reloads if they differ, and fills the row from the
// picked record; the column path shows the list file's lines.
enum : uint32_t { kColumnDbPath = 0x1000000, kColumnKeyField = 0x8000000 };

// The head box has the table kind too, so the column test is what keeps it out of the cell paths.
bool isLinkCell(const InputBoxRec& b) { return b.kind == kObtTable && b.column != kIbTableHead; }

// The length is bounded by the block's size, so text that fills its block without a terminating
// zero is still read correctly.
std::string tabLinkTextOf(GmHandle h)
{
    if (!h) return std::string();
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}

// The text of a tag in the entry block of the table's cell; "" when none.
std::string cellTag(GmHandle table, int16_t column, int16_t row, uint32_t tag)
{
    // The entry block is a TbCellExtra followed by packed entries: a 4-byte tag, a 2-byte length,
    // then that many bytes. The handle is freed here on every path.
    GmHandle extra = tbGetCellExtra(table, column, row);
    std::string out;
    if (extra) {
        GmLock<unsigned char> p(extra);
        const int32_t held = static_cast<int32_t>(gmSize(extra));
        TbCellExtra e;
        if (p && held >= static_cast<int32_t>(sizeof e)) {
            memcpy(&e, p.get(), sizeof e);
            const unsigned char* list = p.get() + sizeof e;
            int32_t room = held - static_cast<int32_t>(sizeof e);
            // The list ends at the smaller of what the header claims and what the block really
            // holds, so a wrong byte count cannot lead the scan past the block.
            if (e.bytes < room) room = e.bytes;
            int32_t at = 0;
            // A tag missing from the mask skips the scan altogether. An entry needs 6 bytes for
            // its tag and length, hence the test before they are read.
            for (int16_t i = 0; (e.mask & tag) && i < e.count && at + 6 <= room; ++i) {
                uint32_t t = 0;
                int16_t n = 0;
                // Entries follow each other without padding, so tag and length are copied out
                // rather than read through a cast pointer.
                memcpy(&t, list + at, 4);
                memcpy(&n, list + at + 4, 2);
                if (n < 0 || at + 6 + n > room) break;
                if (t == tag) {
                    const char* s = reinterpret_cast<const char*>(list + at + 6);
                    out.assign(s, strnlen(s, static_cast<size_t>(n)));
                    break;
                }
                // An entry of 5 bytes at offset 0 takes 6 + 5 = 11, so the next tag is read at
                // offset 11.
                at += 6 + n;
            }
        }
    }
    gmFree(extra);
    return out;
}

// Handles are nulled as they are freed, so a second call, or a load that fails halfway, does not
// free them twice.
void freeLink(InputBoxRec* b)
{
    for (GmHandle* h : {&b->cellDbList, &b->linkedDbPath, &b->keyList, &b->keyValues}) {
        gmFree(*h);
        *h = nullptr;
    }
    b->keyCount = 0;
}

// Reads the key data of the database at path for the key field into the
// box; false (reported) when that failed.
bool readKeys(HWND w, InputBoxRec* b, const std::string& path, const char* key)
{
    if (!flExists(path.c_str())) {
        fisHooks().rwsReportLinkError(w, b, path.c_str(), 1);
        return false;
    }
    GmHandle desc = nullptr;
    int32_t stamp = 0;
    // The descriptor comes back as a handle of its own, which this function must free; the key
    // list goes to the box.
    b->keyList = fisHooks().dbuGetKeyList(path.c_str(), key, &desc, &stamp);
    // A key list without its descriptor counts as a failure too. The error word is fetched before
    // it is cleared, and code 1 stands in when it is 0.
    if (!b->keyList || !desc) {
        const int code = fisHooks().dbuGetError();
        fisHooks().dbuClearError();
        fisHooks().rwsReportLinkError(w, b, path.c_str(), code ? code : 1);
        gmFree(desc);
        return false;
    }
    const int32_t idBytes = static_cast<int32_t>(gmSize(desc));
    // keyValues is one block: an IbLinkRead with the file's mode and modification time, then the
    // descriptor's bytes. storedStamp reads the time back from its front.
    b->keyValues = gmReAlloc(nullptr, static_cast<int32_t>(sizeof(IbLinkRead)) + idBytes);
    if (!b->keyValues) {
        gmFree(desc);
        return false;
    }
    {
        GmLock<unsigned char> v(b->keyValues);
        const IbLinkRead head = {flStatMode(path.c_str()), flModifyTime(path.c_str())};
        memcpy(v.get(), &head, sizeof head);
        GmLock<unsigned char> id(desc);
        if (id && idBytes) memcpy(v.get() + sizeof head, id.get(), static_cast<size_t>(idBytes));
    }
    gmFree(desc);
    return true;
}

// Answers 0 when no stamp is held. ibTableKeyList goes on only with a nonzero file time, so a 0
// here always makes it reload.
int32_t storedStamp(const InputBoxRec* b)
{
    if (!b || !b->keyValues || gmSize(b->keyValues) < sizeof(IbLinkRead)) return 0;
    GmLock<IbLinkRead> v(b->keyValues);
    return v ? v->stamp : 0;
}

// Empty when the name is empty or no path was found; callers treat that as having no database.
std::string resolved(HWND w, const std::string& name)
{
    GmHandle full = name.empty() ? nullptr : dbuGetDbPath(w, name.c_str());
    std::string path = tabLinkTextOf(full);
    gmFree(full);
    return path;
}

// Leaves out untouched on failure, so callers pass a zeroed record. The last byte of the field
// name is forced to zero because the stored block need not end it.
bool keyLink(GmHandle rec, TbFieldLink* out)
{
    GmHandle key = rec ? tagRecGetDup(rec, kTbDbKeyLink) : nullptr;
    bool ok = false;
    if (key && gmSize(key) >= sizeof(TbFieldLink)) {
        GmLock<unsigned char> p(key);
        memcpy(out, p.get(), sizeof *out);
        out->field[sizeof out->field - 1] = 0;
        ok = true;
    }
    gmFree(key);
    return ok;
}
}  // namespace

bool tbLoadDbLink(HWND w, InputBoxRec* head)
{
    if (!head) return true;
    freeLink(head);
    GmHandle rec = tbGetDbLink(head->object);
    if (!rec) return true;
    GmHandle name = tagRecGetDup(rec, kTbDbPath);
    const std::string path = resolved(w, tabLinkTextOf(name));
    gmFree(name);
    TbFieldLink key = {};
    keyLink(rec, &key);
    bool kept = false;
    if (!path.empty() && readKeys(w, head, path, key.field)) {
        head->linkedDbPath = gmFromStr(path.c_str());
        // The head box takes over the link record; clearing rec keeps the gmFree below from
        // releasing it.
        head->cellDbList = rec;
        rec = nullptr;
        kept = head->linkedDbPath != nullptr;
    }
    gmFree(rec);
    // A partial link is dropped whole, so a head with cellDbList set also has its path and key
    // data.
    if (!kept) freeLink(head);
    return true;
}

bool ibLoadColumnLink(HWND w, InputBoxRec* cell)
{
    if (!cell || !isLinkCell(*cell) || cell->row != 0) return false;
    // cellDbList is left alone here, since on a cell it holds the name set by ibMarkListCells and
    // not a link record.
    gmFree(cell->linkedDbPath);
    gmFree(cell->keyList);
    gmFree(cell->keyValues);
    cell->linkedDbPath = cell->keyList = cell->keyValues = nullptr;
    cell->keyCount = 0;
    const std::string name = cellTag(cell->object, cell->column, cell->row, kColumnDbPath);
    const std::string key = cellTag(cell->object, cell->column, cell->row, kColumnKeyField);
    if (name.empty() || key.empty()) return false;
    const std::string path = resolved(w, name);
    if (path.empty() || !readKeys(w, cell, path, key.c_str())) return false;
    cell->linkedDbPath = gmFromStr(path.c_str());
    return true;
}

// The name is emptied first, so a caller that gets -1 finds an empty string rather than old bytes.
int16_t tbGetKeyColumn(GmHandle table, char* name)
{
    if (name) name[0] = 0;
    GmHandle rec = tbGetDbLink(table);
    TbFieldLink key = {};
    const bool found = keyLink(rec, &key);
    gmFree(rec);
    if (!found) return -1;
    if (name) {
        memcpy(name, key.field, sizeof key.field);
        name[32] = 0;
    }
    return key.column;
}

void ibMarkListCells(InputBoxRec* boxes, int16_t count, int16_t head)
{
    if (!boxes || head < 0 || head >= count) return;
    char key[33] = "";
    const int16_t keyColumn = boxes[head].cellDbList ? tbGetKeyColumn(boxes[head].object, key) : -1;
    // The run of cells ends at the next head box or at the first box of another kind.
    for (int16_t i = static_cast<int16_t>(head + 1); i < count && isLinkCell(boxes[i]); ++i) {
        InputBoxRec& c = boxes[i];
        // Cells already marked are skipped, which keeps repeated calls from leaking the earlier
        // handle. For the others the key column wins over a column list.
        if (c.cellDbList) continue;
        char file[kClFileMax] = "";
        if (keyColumn >= 0 && c.column == keyColumn) c.cellDbList = gmFromStr(key);
        else if (clGetFile(c.object, c.column, file, sizeof file)) c.cellDbList = gmFromStr(file);
    }
}

bool ibIsKeyCell(const InputBoxRec* boxes, int16_t count, int16_t n)
{
    if (!boxes || n < 0 || n >= count || !isLinkCell(boxes[n])) return false;
    const InputBoxRec* head = ibTableHead(boxes, count, n);
    return head && head->cellDbList && tbGetKeyColumn(head->object, nullptr) == boxes[n].column;
}

bool ibHasColumnList(const InputBoxRec* cell)
{
    return cell && isLinkCell(*cell) && clGetFile(cell->object, cell->column, nullptr, 0);
}

bool ibTableKeyList(HWND w, int16_t n)
{
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return false;
    const int16_t head = n >= 0 && n < count ? ibTableHeadIndex(b, count, n) : -1;
    if (head < 0 || !isLinkCell(b[n])) {
        ibUnlockList(w);
        return false;
    }
    // The cell is copied because the box list is unlocked before the hooks run, and the row is
    // still needed after that.
    InputBoxRec cell = b[n];
    const bool dropDown = fisHooks().optDropDownLists() || (b[head].cellDbList && tagRecGetFlag(b[head].cellDbList));
    if (dropDown) {
        ibUnlockList(w);
        return fisHooks().rwsDropDbList(w, &cell);
    }
    const std::string path = tabLinkTextOf(b[head].linkedDbPath);
    if (path.empty()) {
        ibUnlockList(w);
        return false;
    }
    // The column links and key field are copied out before the reload below, which frees the
    // head's link record.
    GmHandle fields = tagRecGetDup(b[head].cellDbList, kTbDbColumnLinks);
    TbFieldLink key = {};
    keyLink(b[head].cellDbList, &key);
    const int32_t stamp = flModifyTime(path.c_str());
    bool ok = stamp != 0 && flExists(path.c_str());
    // A database written since its keys were read: the keys are read anew.
    if (ok && stamp != storedStamp(&b[head])) tbLoadDbLink(w, &b[head]);
    // A failed reload leaves keyList null, so no record is picked and the answer is false.
    GmHandle keys = ok ? b[head].keyList : nullptr;
    ibUnlockList(w);
    GmHandle image = keys ? fisHooks().dbuPickRecord(w, path.c_str(), key.field, keys) : nullptr;
    ok = image && fisHooks().rwsFillRowFromRecord(w, head, image, fields, cell.row);
    gmFree(image);
    gmFree(fields);
    return ok;
}

int ibTableColumnList(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return 0;
    // Works on a copy, so the boxes are not locked while the list file is read and the drop-down
    // is shown.
    InputBoxRec cell = *b;
    ibUnlockList(w);
    char file[kClFileMax] = "";
    if (!isLinkCell(cell) || !clGetFile(cell.object, cell.column, file, sizeof file)) return 0;
    int16_t code = 0;
    GmHandle list = fisHooks().rwsReadListFile(w, file, '\n', &code);
    if (!list) return 0;
    char current[1024] = "";
    // A value that is not text leaves current empty, so the list opens with no text to match.
    if (cell.value && valKind(cell.value) == kValText) valCopyText(cell.value, current, sizeof current);
    const int answer = fisHooks().rwsShowDropDown(w, &cell, list, '\n', current, 1, kIbCmdColumnList) ? 1 : 0;
    gmFree(list);
    return answer;
}

bool ibCellAlign(const InputBoxRec* cell, int32_t* flags, int32_t* second, int32_t* third)
{
    // The outputs are cleared before the test, so they are defined even when the answer is false;
    // any of them may be null.
    if (flags) *flags = 0;
    if (second) *second = 0;
    if (third) *third = 0;
    TbCell c;
    if (!cell || !isLinkCell(*cell) || !tbGetCell(cell->object, cell->column, cell->row, &c)) return false;
    if (flags) *flags = c.border;
    return true;
}

bool ibIsEditableCell(const InputBoxRec* box) { return box && isLinkCell(*box) && ibIsEditType(box->dataType); }
