// Finding boxes by name and field number.
#include "fillin/ibfind.h"
#include <cstring>
#include <unordered_map>
#include "fillin/fisstate.h"
#include "fillin/fmap.h"
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibtable.h"
#include "model/objtypes.h"
#include "workspace/wspage.h"

namespace {
// Turns names and field numbers into boxes. On the current page ibFindByName asks g_names, a
// single hash index shared by all windows and rebuilt when the window, box array or count differs,
// while ibFindBoxRec walks the boxes directly. Over the whole form the functions go through the
// pages' field maps, where an entry's index is also the box's index on its page. A field number is
// that index plus the boxes of the earlier pages, and fisFieldToBox reverses the sum.
bool named(const InputBoxRec& b, const char* name)
{
    char n[33];
    // The added NUL ends a name that fills all 32 bytes, so it can be compared as a string.
    memcpy(n, b.name, 32);
    n[32] = 0;
    return n[0] && name && *name && _stricmp(n, name) == 0;
}

// Letters are folded to upper case because named ignores case: "Total" and "TOTAL" must share a
// hash or the lookup would miss. The limit keeps the loop inside a box's name field when that has
// no NUL.
uint32_t nameHash(const char* name, size_t most)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < most && name[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// The names of the current page's boxes by hash, made once per box array:
// equations look fields up by name on every run. An entry holds the lowest
// index of its name, or -2 when two names share a hash (looked up box by
// box). Every answer is checked against the box itself, and a stale index
// is made again.
struct NameIndex {
    // These three say which array the map was made for; a difference in any of them makes
    // ibFindByName index again.
    HWND w = nullptr;
    GmHandle boxes = nullptr;
    int16_t count = -1;
    std::unordered_map<uint32_t, int16_t> byHash;
};
NameIndex g_names;
const int16_t kAmbiguous = -2;

void indexNames(HWND w, GmHandle boxes, int16_t count, const InputBoxRec* b)
{
    g_names.w = w;
    g_names.boxes = boxes;
    g_names.count = count;
    g_names.byHash.clear();
    for (int16_t i = 0; i < count; ++i) {
        if (!b[i].name[0]) continue;
        const uint32_t h = nameHash(b[i].name, sizeof b[i].name);
        auto at = g_names.byHash.find(h);
        // If boxes 2 and 5 are both "Total", the entry stays at 2. A different name with the same
        // hash turns it into kAmbiguous, which then stays, and the test for 0 or more keeps -2
        // from being used as an index.
        if (at == g_names.byHash.end()) g_names.byHash[h] = i;
        else if (at->second >= 0 && !named(b[at->second], b[i].name)) at->second = kAmbiguous;
    }
}

int16_t scanNames(const InputBoxRec* b, int16_t count, const char* name)
{
    for (int16_t i = 0; i < count; ++i)
        if (named(b[i], name)) return i;
    return -1;
}

void clearCopy(InputBoxRec* copy)
{
    if (!copy) return;
    memset(copy, 0, sizeof *copy);
    // Zero would name the first box, so a cleared record needs -1 to mean none.
    copy->index = -1;
}

// Box index of the name in an array, a cell taken for a table and a column
// of 0 or more; -1. The record copied.
int16_t findIn(GmHandle boxes, int16_t count, const char* name, int16_t column, int16_t row, InputBoxRec* copy)
{
    const int16_t n = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    if (!b) return -1;
    for (int16_t i = 0; i < n; ++i) {
        if (!named(b.get()[i], name)) continue;
        int16_t at = i;
        if (b.get()[i].kind == kObtTable && column >= 0) at = ibFindCellFrom(b.get(), n, i, column, row);
        if (at >= 0 && copy) *copy = b.get()[at];
        return at;
    }
    return -1;
}

// The caller's entry is written only on a hit, so pages without the name leave it alone.
int16_t mapIndex(HWND w, int16_t p, const char* name, FmapEntryHead* entry)
{
    FmapEntryHead e = {0, 0};
    const int16_t i = fmapFindName(fisTableGetMap(fisGetPageTable(w), p), name, &e.dataType, &e.format);
    if (i >= 0 && entry) *entry = e;
    return i;
}

int16_t boxesBefore(HWND w, int16_t p)
{
    int32_t n = 0;
    for (int16_t i = 0; i < p; ++i) {
        int16_t c = 0;
        fisGetPageBoxes(w, i, &c);
        n += c;
    }
    // The sum is kept in 32 bits and capped: two earlier pages of 20000 boxes give 32767, where a
    // plain cast of 40000 would turn negative.
    return static_cast<int16_t>(n > 0x7FFF ? 0x7FFF : n);
}
}  // namespace

int16_t ibFindByName(HWND w, const char* name)
{
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    const int16_t n = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    if (!b || !name || !*name) return -1;
    const uint32_t h = nameHash(name, strlen(name));
    bool fresh = g_names.w != w || g_names.boxes != boxes || g_names.count != n;
    // Runs at most twice. A miss on a kept index is not believed, as boxes may have been renamed
    // in place; the second round works on a new index and its answer is final.
    for (;;) {
        if (fresh) indexNames(w, boxes, n, b.get());
        auto at = g_names.byHash.find(h);
        if (at != g_names.byHash.end() && at->second == kAmbiguous) return scanNames(b.get(), n, name);
        if (at != g_names.byHash.end() && at->second < n && named(b.get()[at->second], name)) return at->second;
        // On a new index a missing hash proves the name absent. An entry whose box has another
        // name is only a shared hash, so the boxes themselves decide.
        if (fresh) return at == g_names.byHash.end() ? -1 : scanNames(b.get(), n, name);
        fresh = true;   // renamed boxes: index them again
    }
}

// Needed because a replacement table could have the same handle and count, and would then pass for
// the indexed one.
void ibDropNameIndex() { g_names = NameIndex(); }

GmHandle ibFindObjByName(HWND w, const char* name, int16_t* index)
{
    const int16_t i = ibFindByName(w, name);
    if (index) *index = i;
    if (i < 0) return nullptr;
    const InputBoxRec* b = ibLockBox(w, i);
    GmHandle obj = b ? b->object : nullptr;
    if (b) ibUnlockList(w);
    return obj;
}

int16_t ibFindBoxRec(HWND w, const char* name, int16_t column, int16_t row, InputBoxRec* copy)
{
    clearCopy(copy);
    int16_t count = 0;
    GmHandle boxes = fisGetCurBoxes(w, &count);
    return findIn(boxes, count, name, column, row, copy);
}

// The first page whose map knows the name decides: if its box or the asked cell does not exist,
// the answer is -1 and later pages are not tried.
int16_t fisFindBoxRec(HWND w, const char* name, int16_t column, int16_t row, InputBoxRec* copy)
{
    clearCopy(copy);
    const int16_t pages = fisTableCount(fisGetPageTable(w));
    for (int16_t p = 0; p < pages; ++p) {
        const int16_t i = mapIndex(w, p, name, nullptr);
        if (i < 0) continue;
        int16_t count = 0;
        GmHandle boxes = fisGetPageBoxes(w, p, &count);
        if (!boxes || i >= count) return -1;
        GmLock<InputBoxRec> b(boxes);
        int16_t at = i;
        if (b.get()[i].kind == kObtTable && column >= 0) at = ibFindCellFrom(b.get(), count, i, column, row);
        if (at < 0) return -1;
        if (copy) *copy = b.get()[at];
        return p;
    }
    return -1;
}

int16_t fisFindField(HWND w, const char* name, int16_t* page, FmapEntryHead* entry)
{
    if (page) *page = -1;
    const int16_t pages = fisTableCount(fisGetPageTable(w));
    for (int16_t p = 0; p < pages; ++p) {
        const int16_t i = mapIndex(w, p, name, entry);
        if (i < 0) continue;
        if (page) *page = p;
        return static_cast<int16_t>(boxesBefore(w, p) + i);
    }
    return -1;
}

int16_t fisFindFieldBox(HWND w, const char* name, int16_t column, int16_t row, int16_t* page, FmapEntryHead* entry)
{
    int16_t p = -1;
    const int16_t f = fisFindField(w, name, &p, entry);
    if (page) *page = p;
    // A negative column asks for the field itself, so it is tested before the row, which then does
    // not matter.
    if (f < 0 || column < 0) return f;
    if (row < 0) return row;
    return ibFindCellField(w, p, boxesBefore(w, p), f, column, row);
}

int16_t fisRunningBoxNo(HWND w, int16_t p, int16_t n)
{
    GmHandle table = fisGetPageTable(w);
    const int16_t pages = fisTableCount(table);
    if (!table || p < 0 || p >= pages) return -1;
    return pages == 1 ? n : static_cast<int16_t>(boxesBefore(w, p) + n);
}

// With pages of 4 and 6 boxes, number 7 is not below 4, so first becomes 4; 7 is below 10, which
// gives page 1, box 3. Number 10 is past the end and leaves both outputs unwritten.
bool fisFieldToBox(HWND w, int16_t n, int16_t* page, int16_t* box)
{
    if (n < 0) return false;
    const int16_t pages = fisTableCount(fisGetPageTable(w));
    int32_t first = 0;
    for (int16_t p = 0; p < pages; ++p) {
        int16_t count = 0;
        fisGetPageBoxes(w, p, &count);
        if (n < first + count) {
            if (page) *page = p;
            if (box) *box = static_cast<int16_t>(n - first);
            return true;
        }
        first += count;
    }
    return false;
}
