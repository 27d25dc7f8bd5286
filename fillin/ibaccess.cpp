// The per-page box table and the box arrays.
#include "fillin/ibaccess.h"
#include <cstring>
#include <initializer_list>
#include "fillin/fisstate.h"
#include "fillin/ibfind.h"
#include "fillin/ibtablesgen.h"
#include "workspace/wspage.h"

namespace {
// The pinned table and page (see ibPinBoxes).
struct Pin {
    // One window at a time can hold the pin; ibPinBoxes refuses another while the depth is above
    // 0.
    HWND w = nullptr;
    GmHandle table = nullptr;
    int16_t page = -1;
    int depth = 0;
    // The value of g_generation when table and page were fetched; a difference means they must be
    // fetched again.
    uint32_t generation = 0;
};
Pin g_pin;
// Counts the changes of box tables, pages and box arrays: a pin taken
// before a change (a message box's loop may turn the page) is taken again.
uint32_t g_generation = 0;

// A window that has been destroyed gives no table and page -1, so later lookups find no boxes
// instead of using stale handles.
void refreshPin()
{
    g_pin.table = IsWindow(g_pin.w) ? fisGetPageTable(g_pin.w) : nullptr;
    g_pin.page = IsWindow(g_pin.w) ? wsGetCurPageIndex(g_pin.w) : -1;
    g_pin.generation = g_generation;
}

// Refreshes lazily: a change only raises the counter, and the next lookup fetches table and page
// again. When this is false, tableOf and curPageOf ask the window directly.
bool pinnedFor(HWND w)
{
    if (g_pin.depth <= 0 || !w || w != g_pin.w) return false;
    if (g_pin.generation != g_generation) refreshPin();
    return true;
}
GmHandle tableOf(HWND w) { return pinnedFor(w) ? g_pin.table : fisGetPageTable(w); }
int16_t curPageOf(HWND w) { return pinnedFor(w) ? g_pin.page : wsGetCurPageIndex(w); }

// Copies the entry so the table need not stay locked. The handles in the copy still belong to the
// table.
bool entryOf(GmHandle table, int16_t n, PageBoxEntry* out)
{
    if (n < 0 || n >= fisTableCount(table)) return false;
    GmLock<unsigned char> p(table);
    if (!p) return false;
    memcpy(out, p.get() + n * sizeof(PageBoxEntry), sizeof *out);
    return true;
}
}  // namespace

// Only whole entries count, and the result is capped at 32767 to fit an int16.
int16_t fisTableCount(GmHandle table)
{
    const uint32_t n = gmSize(table) / sizeof(PageBoxEntry);
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

// Trusts the memory over the recorded count: a count of 10 on a block with room for 6 records
// gives 6.
int16_t ibHeldCount(GmHandle boxes, int16_t count)
{
    if (!boxes || count <= 0) return 0;
    const uint32_t held = gmSize(boxes) / sizeof(InputBoxRec);
    return static_cast<int16_t>(static_cast<uint32_t>(count) > held ? held : count);
}

GmHandle fisGetBoxList(GmHandle table, int16_t n, int16_t* count)
{
    if (count) *count = 0;
    PageBoxEntry e;
    if (!entryOf(table, n, &e) || !e.boxes) return nullptr;
    if (count) *count = ibHeldCount(e.boxes, e.boxCount);
    return e.boxes;
}

GmHandle fisTableGetMap(GmHandle table, int16_t n)
{
    PageBoxEntry e;
    return entryOf(table, n, &e) ? e.fieldMap : nullptr;
}

GmHandle fisGetPageBoxes(HWND w, int16_t n, int16_t* count)
{
    if (count) *count = 0;
    return fisGetBoxList(tableOf(w), n, count);
}

GmHandle fisGetCurBoxes(HWND w, int16_t* count)
{
    if (count) *count = 0;
    return w ? fisGetPageBoxes(w, curPageOf(w), count) : nullptr;
}

int16_t ibCount(HWND w)
{
    int16_t n = 0;
    fisGetCurBoxes(w, &n);
    return n;
}

bool ibIsValid(HWND w, int16_t n) { return n >= 0 && n < ibCount(w); }

InputBoxRec* ibLockList(HWND w)
{
    int16_t n = 0;
    GmHandle boxes = fisGetCurBoxes(w, &n);
    return n > 0 ? static_cast<InputBoxRec*>(gmLock(boxes)) : nullptr;
}

// Finds the array again through the current page, so the page must not change between lock and
// unlock.
void ibUnlockList(HWND w)
{
    int16_t n = 0;
    if (GmHandle boxes = fisGetCurBoxes(w, &n)) gmUnlock(boxes);
}

InputBoxRec* ibLockBox(HWND w, int16_t n)
{
    // A null window becomes page -1, which has no boxes, so the result is null.
    return ibLockPageBox(w, w ? curPageOf(w) : -1, n);
}

// Pins nest for the same window. The result must be passed to ibUnpinBoxes, which ignores a pin
// that was refused.
bool ibPinBoxes(HWND w)
{
    if (!w || (g_pin.depth > 0 && g_pin.w != w)) return false;
    // Only the outermost pin fetches table and page; inner ones just raise the depth.
    if (g_pin.depth++ == 0) {
        g_pin.w = w;
        refreshPin();
    }
    return true;
}

void ibUnpinBoxes(HWND w, bool pinned)
{
    if (!pinned || g_pin.depth <= 0 || g_pin.w != w) return;
    if (--g_pin.depth == 0) g_pin = Pin();
}

// Suspends a pin for the object's lifetime and remembers its depth; 0 means this window had none
// and the destructor does nothing.
IbUnpinnedBoxes::IbUnpinnedBoxes(HWND w) : w_(w), was_(pinnedFor(w) ? g_pin.depth : 0)
{
    if (was_) g_pin = Pin();
}

IbUnpinnedBoxes::~IbUnpinnedBoxes()
{
    if (!was_) return;
    // The page may have turned or its tables been rebuilt meanwhile.
    g_pin.w = w_;
    // Restoring the full depth keeps the outer ibUnpinBoxes calls balanced: a pin taken twice
    // comes back with depth 2.
    g_pin.depth = was_;
    refreshPin();
}

// Must be called on a change to tables, page or box arrays, or a held pin keeps serving the old
// handles.
void ibTablesChanged() { ++g_generation; }

uint32_t ibTablesGeneration() { return g_generation; }

InputBoxRec* ibLockPageBox(HWND w, int16_t p, int16_t n)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, p, &count);
    // Checked before locking, so an index out of range leaves no lock behind.
    if (n < 0 || n >= count) return nullptr;
    InputBoxRec* first = static_cast<InputBoxRec*>(gmLock(boxes));
    return first ? first + n : nullptr;
}

void ibUnlockPageBoxes(HWND w, int16_t p)
{
    int16_t count = 0;
    if (GmHandle boxes = fisGetPageBoxes(w, p, &count)) gmUnlock(boxes);
}

void ibFreeList(GmHandle boxes, int16_t count)
{
    // A new array may come to hold this one's handle with other names.
    ibDropNameIndex();
    ibTablesChanged();
    const int16_t n = ibHeldCount(boxes, count);
    {
        // The inner scope ends the lock before the array itself is freed.
        GmLock<InputBoxRec> b(boxes);
        for (int16_t i = 0; b && i < n; ++i) {
            InputBoxRec& x = b.get()[i];
            for (GmHandle* h : {&x.members, &x.listItems, &x.errorText, &x.value, &x.clickCommands,
                                &x.entryCommands, &x.exitCommands, &x.linkedDbPath, &x.keyValues, &x.keyList,
                                &x.cellDbList}) {
                gmFree(*h);
                *h = nullptr;
            }
            // The child window may already be gone, so its handle is tested before it is
            // destroyed.
            if (x.childWindow && IsWindow(x.childWindow)) DestroyWindow(x.childWindow);
            x.childWindow = nullptr;
        }
    }
    gmFree(boxes);
}

void ibClearObjects(GmHandle boxes, int16_t count)
{
    ibTablesChanged();
    const int16_t n = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    // Only the pointers are cleared; the objects they refer to are not freed here.
    for (int16_t i = 0; b && i < n; ++i) b.get()[i].object = nullptr;
}

bool ibIsHidden(const InputBoxRec* box) { return box && (box->flags & kIbfHidden); }

bool ibIsTableHead(GmHandle boxes, int16_t count, int16_t n)
{
    if (n < 0 || n >= ibHeldCount(boxes, count)) return false;
    GmLock<InputBoxRec> b(boxes);
    // A table head carries the marker in both column and row; one alone is not enough.
    return b && b.get()[n].column == kIbTableHead && b.get()[n].row == kIbTableHead;
}

void fisFreePageTable(GmHandle table)
{
    const int16_t pages = fisTableCount(table);
    for (int16_t i = 0; i < pages; ++i) {
        PageBoxEntry e;
        if (!entryOf(table, i, &e)) continue;
        gmFree(e.fieldMap);
        ibFreeList(e.boxes, e.boxCount);
        gmFree(e.refs);
    }
    // Freed last, because the loop reads the handles of each page out of it.
    gmFree(table);
}
