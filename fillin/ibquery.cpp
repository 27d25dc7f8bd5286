// Box getters of the current page.
#include "fillin/ibquery.h"
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "model/objtypes.h"

namespace {
// Runs f on box n of the current page, locked for the call; none otherwise.
template <class R, class F>
R onBox(HWND w, int16_t n, R none, F f)
{
    // The record is valid only inside f, so f must return a plain copy and never a pointer into b.
    // This is the one place where the getters below lock and unlock.
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return none;
    R r = f(b);
    ibUnlockList(w);
    return r;
}

bool isTabStopEntry(const InputBoxRec* b)
{
    // Tables are accepted by kind alone; the column is not looked at.
    const bool entry = b->kind == kObtEntry || b->kind == kObtListField || b->kind == kObtTable;
    return entry && (b->flags & kIbfTabStop);
}
}  // namespace

bool ibGetRect(HWND w, int16_t n, PageRect* out)
{
    return onBox(w, n, false, [&](InputBoxRec* b) {
        // An existing box answers true even when no rectangle is asked for.
        if (out) *out = PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
        return true;
    });
}

int16_t ibGetKind(HWND w, int16_t n) { return onBox(w, n, int16_t(0), [](InputBoxRec* b) { return b->kind; }); }

int16_t ibGetDataType(HWND w, int16_t n)
{
    return onBox(w, n, int16_t(0), [](InputBoxRec* b) { return b->dataType; });
}

int16_t ibGetTypeFormat(HWND w, int16_t n, int32_t* format)
{
    if (format) *format = 0;
    return onBox(w, n, int16_t(0), [&](InputBoxRec* b) {
        if (format) *format = b->format;
        return b->dataType;
    });
}

GmHandle ibGetObject(HWND w, int16_t n)
{
    return onBox(w, n, static_cast<GmHandle>(nullptr), [](InputBoxRec* b) { return b->object; });
}

bool ibIsTabStop(HWND w, int16_t n)
{
    return onBox(w, n, false, [](InputBoxRec* b) { return (b->flags & kIbfTabStop) != 0; });
}

bool ibIsTabStopEntry(HWND w, int16_t n) { return onBox(w, n, false, isTabStopEntry); }

bool ibIsTabStopEntryByName(HWND w, const char* name) { return ibIsTabStopEntry(w, ibFindByName(w, name)); }

int16_t ibFirstTabStop(HWND w)
{
    const int16_t count = ibCount(w);
    // Unlike ibIsTabStopEntry, this accepts a box of any kind that has the flag.
    for (int16_t i = 0; i < count; ++i)
        if (ibIsTabStop(w, i)) return i;
    return -1;
}

int16_t ibFindByObject(HWND w, GmHandle obj)
{
    // Boxes without an object hold a null handle, so a null obj would otherwise match the first of
    // them. Cells share their table's object, in which case the lowest index is answered.
    if (!obj) return -1;
    const int16_t count = ibCount(w);
    for (int16_t i = 0; i < count; ++i)
        if (ibGetObject(w, i) == obj) return i;
    return -1;
}

void ibSetChanged(HWND w, int16_t n, uint8_t changed)
{
    // An invalid index changes nothing; the 0 only gives onBox a result type.
    onBox(w, n, 0, [&](InputBoxRec* b) {
        b->changed = changed;
        return 0;
    });
}
