// The table data commit: key and change cells of every row into dbuCommit.
#include "rtdatabase/tbcommit.h"
#include <cstring>
#include <string>
#include "fillin/ibaccess.h"
#include "fillin/ibtablink.h"
#include "fillin/valconv.h"
#include "formlogic/tagrec.h"
#include "formlogic/tkn.h"
#include "foundation/gmtext.h"
#include "foundation/msg.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

namespace {
// Columns 254 and 255 are markers rather than positions, so they must be ruled out before a column
// number is compared or used as an index.
enum : int16_t { kTableKind = 45, kNotInTable = 254, kHeadColumn = 255 };

// The test doubles as the stop condition in tbCommitKeys: the first box that fails it ends the
// table. The lower bound on row also keeps the later index into the result valid.
bool isCellOf(const InputBoxRec& b, GmHandle object)
{
    return b.object == object && b.column != kNotInTable && b.column != kHeadColumn && b.column >= 0 && b.row >= 0;
}
}  // namespace

std::vector<TbCommitRow> tbCommitKeys(const InputBoxRec* boxes, int16_t count, int16_t head, int16_t keyColumn,
                                      int16_t commitColumn, int16_t rows)
{
    std::vector<TbCommitRow> out;
    if (!boxes || head < 0 || head >= count || rows <= 0) return out;
    // Entries are pushed in row order, so out[b.row] is the entry of that row. A row without a
    // matching cell keeps its -1 marks.
    for (int16_t r = 0; r < rows; ++r) out.push_back({r, -1, -1});
    const GmHandle object = boxes[head].object;
    for (int16_t i = static_cast<int16_t>(head + 1); i < count && isCellOf(boxes[i], object); ++i) {
        const InputBoxRec& b = boxes[i];
        // A box without a value is skipped without ending the walk. A row at or past rows would
        // index beyond the result.
        if (!b.value || b.row >= rows) continue;
        // Two separate tests, because one column may be both key and commit column; then both
        // fields name the same box.
        if (b.column == keyColumn) out[static_cast<size_t>(b.row)].keyBox = i;
        if (b.column == commitColumn) out[static_cast<size_t>(b.row)].commitBox = i;
    }
    return out;
}

// The result can be shorter than rows, so a position in it does not tell the row. The handles
// still belong to the boxes and must not be freed by the caller.
std::vector<DbuChange> tbCommitPairs(const InputBoxRec* boxes, int16_t count, const std::vector<TbCommitRow>& rows)
{
    std::vector<DbuChange> out;
    if (!boxes) return out;
    for (const TbCommitRow& r : rows) {
        if (r.keyBox < 0 || r.commitBox < 0 || r.keyBox >= count || r.commitBox >= count) continue;
        const GmHandle key = boxes[r.keyBox].value, value = boxes[r.commitBox].value;
        if (key && value) out.push_back({key, value});
    }
    return out;
}

bool tbCommitTable(HWND page, int16_t box)
{
    if (!page || !ibIsValid(page, box)) return false;
    InputBoxRec* boxes = ibLockList(page);
    if (!boxes) return false;
    const int16_t count = ibCount(page);
    const InputBoxRec head = boxes[box];
    if (head.kind != kTableKind || head.column != kHeadColumn || !head.object) {
        ibUnlockList(page);
        return false;
    }
    GmHandle block = tbCopyData(head.object);
    GmHandle ext = block ? tbGetExtBlock(block, kTbExtCommit) : nullptr;
    gmFree(block);
    TbCommitExt def = {};
    // A block shorter than the structure counts as no definition, since copying it would read past
    // its end.
    const bool haveDef = ext && gmSize(ext) >= sizeof def;
    if (haveDef) {
        GmLock<TbCommitExt> p(ext);
        def = *p.get();
        // Ends the field name at 31 characters at the latest, so it can be used as a C string.
        def.field[31] = 0;
    }
    gmFree(ext);
    char keyName[33] = "";
    const int16_t keyColumn = haveDef ? tbGetKeyColumn(head.object, keyName) : -1;
    if (!haveDef || keyColumn < 0 || def.column < 0 || !keyName[0] || !def.field[0]) {
        ibUnlockList(page);
        return false;
    }
    std::string path = gmStrText(head.linkedDbPath);
    // The path in the head box wins; the name in the table's link record is resolved only when
    // that path is empty.
    if (path.empty()) {
        GmHandle link = tbGetDbLink(head.object);
        GmHandle name = link ? tagRecGetDup(link, kTbDbPath) : nullptr;
        gmFree(link);
        const std::string n = gmStrText(name);
        gmFree(name);
        GmHandle resolved = n.empty() ? nullptr : dbuGetDbPath(page, n.c_str());
        path = gmStrText(resolved);
        gmFree(resolved);
    }
    const std::vector<TbCommitRow> rows =
        tbCommitKeys(boxes, count, box, keyColumn, def.column, tbGetRowCount(head.object));
    // The commit reads the values while the array stays locked; nothing it
    // calls turns the page or rebuilds the boxes.
    // The key cell's value goes to the commit as its text.
    std::vector<DbuChange> copies;
    // Rows go through tbCommitPairs one at a time because r.keyBox is needed to find the key
    // cell's format.
    for (const TbCommitRow& r : rows) {
        const std::vector<DbuChange> one = tbCommitPairs(boxes, count, {r});
        if (one.empty()) continue;
        char key[256] = "";
        valToText(key, sizeof key, one[0].key, boxes[r.keyBox].format);
        copies.push_back({gmFromStr(key), gmDup(one[0].value)});
    }
    ibUnlockList(page);
    // Stays 0 when there is no path or no complete row, so those cases end in the same message as
    // a commit that changed nothing.
    int32_t changed = 0;
    if (!path.empty() && !copies.empty())
        changed = dbuCommit(page, path.c_str(), def.action, keyName, def.field, copies.data(),
                            static_cast<int32_t>(copies.size()));
    // Each copy holds its own key and value, so both are freed here whether or not the commit ran.
    for (DbuChange& c : copies) {
        gmFree(c.key);
        gmFree(c.value);
    }
    if (changed > 0) {
        msgMessage(page, "Database successfully updated.", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    msgMessage(page, "No records has been updated.", MB_OK | MB_ICONINFORMATION);
    return false;
}
