// The per-page box table and the box arrays.
#include "fillin/ibaccess.h"
#include <cstring>
#include <initializer_list>
#include "fillin/fisstate.h"
#include "fillin/ibfind.h"
#include "workspace/wspage.h"

namespace {
bool entryOf(GmHandle table, int16_t n, PageBoxEntry* out)
{
    if (n < 0 || n >= fisTableCount(table)) return false;
    GmLock<unsigned char> p(table);
    if (!p) return false;
    memcpy(out, p.get() + n * sizeof(PageBoxEntry), sizeof *out);
    return true;
}
}  // namespace

int16_t fisTableCount(GmHandle table)
{
    const uint32_t n = gmSize(table) / sizeof(PageBoxEntry);
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}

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
    return fisGetBoxList(fisGetPageTable(w), n, count);
}

GmHandle fisGetCurBoxes(HWND w, int16_t* count)
{
    if (count) *count = 0;
    return w ? fisGetPageBoxes(w, wsGetCurPageIndex(w), count) : nullptr;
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

void ibUnlockList(HWND w)
{
    int16_t n = 0;
    if (GmHandle boxes = fisGetCurBoxes(w, &n)) gmUnlock(boxes);
}

InputBoxRec* ibLockBox(HWND w, int16_t n)
{
    return ibLockPageBox(w, w ? wsGetCurPageIndex(w) : -1, n);
}

InputBoxRec* ibLockPageBox(HWND w, int16_t p, int16_t n)
{
    int16_t count = 0;
    GmHandle boxes = fisGetPageBoxes(w, p, &count);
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
    const int16_t n = ibHeldCount(boxes, count);
    {
        GmLock<InputBoxRec> b(boxes);
        for (int16_t i = 0; b && i < n; ++i) {
            InputBoxRec& x = b.get()[i];
            for (GmHandle* h : {&x.members, &x.listItems, &x.errorText, &x.value, &x.clickCommands,
                                &x.entryCommands, &x.exitCommands, &x.linkedDbPath, &x.keyValues, &x.keyList,
                                &x.cellDbList}) {
                gmFree(*h);
                *h = nullptr;
            }
            if (x.childWindow && IsWindow(x.childWindow)) DestroyWindow(x.childWindow);
            x.childWindow = nullptr;
        }
    }
    gmFree(boxes);
}

void ibClearObjects(GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    for (int16_t i = 0; b && i < n; ++i) b.get()[i].object = nullptr;
}

bool ibIsHidden(const InputBoxRec* box) { return box && (box->flags & kIbfHidden); }

bool ibIsTableHead(GmHandle boxes, int16_t count, int16_t n)
{
    if (n < 0 || n >= ibHeldCount(boxes, count)) return false;
    GmLock<InputBoxRec> b(boxes);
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
    gmFree(table);
}
