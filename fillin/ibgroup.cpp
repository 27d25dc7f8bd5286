// States and groups of input boxes.
#include "fillin/ibgroup.h"
#include <cstring>
#include <new>
#include "fillin/ibaccess.h"
#include "fillin/valnum.h"
#include "formlogic/ctlobj.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

namespace {
// Reads and stores check states, collects the boxes lying inside group boxes, and reorders the
// array so that members follow their group. ibBuildGroups must come before ReorderIBs, which
// relies on the member lists it fills. Both use each record's mark as scratch state, expect it to
// be kFree at the start and set it back at the end. Member lists and group fields hold array
// indexes, so moving records means rewriting them too.
enum : uint8_t { kFree = 0, kPlaced = 1, kMember = 2, kWorking = 3 };
// Nested group boxes are handled this many levels deep at most.
const int kMaxNesting = 64;

bool boxInside(const InputBoxRec& b, const PageRect& r)
{
    return b.rect[0] >= r.left && b.rect[1] >= r.top && b.rect[2] <= r.right && b.rect[3] <= r.bottom;
}

// Group boxes are included, but process enters a nested one first and leaves it kPlaced, so it can
// be claimed only at the nesting limit, where it is not entered.
bool claimable(int16_t kind)
{
    switch (kind) {
    case kObtRadioButton: case kObtButton: case kObtCheckbox: case kObtEntry: case kObtEquationField:
    case kObtListField: case kObtGroupBox:
        return true;
    default:
        return false;
    }
}

// Appends member m to the group's list: room for 50 bytes on the first
// member, grown by one entry for each further one.
bool addMember(InputBoxRec* g, int16_t m)
{
    int16_t n = 0;
    if (g->members && gmSize(g->members) >= 2) {
        // This lock ends with its block, so it is released before the list is resized below.
        GmLock<int16_t> p(g->members);
        n = p.get()[0];
    }
    if (n < 0) n = 0;
    // The first 50 bytes hold the count and 24 members. For the 25th member n is 24, which needs
    // 52 bytes, and a 50-byte block is resized to 10 + 2 * 25 = 60.
    const int32_t need = n == 0 ? 50 : 10 + 2 * (n + 1);
    if (gmSize(g->members) < static_cast<uint32_t>(2 + 2 * (n + 1))) {
        // The result is checked before it replaces the handle, so a failed resize does not lose
        // the existing list.
        GmHandle grown = gmReAlloc(g->members, need);
        if (!grown) return false;
        g->members = grown;
    }
    GmLock<int16_t> p(g->members);
    p.get()[1 + n] = m;
    p.get()[0] = static_cast<int16_t>(n + 1);
    return true;
}

bool process(InputBoxRec* b, int16_t count, int16_t g, int depth)
{
    bool ok = true;
    // While marked kWorking a group is not free, so two group boxes with equal rectangles cannot
    // enter each other without end.
    b[g].mark = kWorking;
    PageRect r = {b[g].rect[0], b[g].rect[1], b[g].rect[2], b[g].rect[3]};
    if (b[g].object) obGetRect(b[g].object, &r);
    for (int16_t i = 0; i < count; ++i) {
        if (i == g) continue;
        // The recursive call stands before "&& ok" so that it is made even after an earlier
        // failure.
        if (b[i].kind == kObtGroupBox && b[i].mark == kFree && boxInside(b[i], r) && depth + 1 < kMaxNesting)
            ok = process(b, count, i, depth + 1) && ok;
        if (claimable(b[i].kind) && b[i].mark == kFree && boxInside(b[i], r)) {
            if (!addMember(&b[g], i)) ok = false;
            b[i].group = g;
            b[i].mark = kPlaced;
        }
    }
    b[g].mark = kPlaced;
    return ok;
}

// Copies box i to the next place of the work array, then, for a group box,
// its members; every copy counts, also past the array's end. from[] keeps
// the old index of each place and by[] the place of the group whose list
// put it there (-1 none).
void place(InputBoxRec* b, int16_t count, InputBoxRec* work, int16_t* from, int16_t* by, int32_t* placed,
           int16_t i, int16_t group, int depth)
{
    const int32_t at = (*placed)++;
    if (at < count) {
        work[at] = b[i];
        from[at] = i;
        by[at] = group;
    }
    b[i].mark = kPlaced;
    if (b[i].kind != kObtGroupBox || !b[i].members || depth >= kMaxNesting) return;
    const int16_t n = ibGroupMembers(&b[i], nullptr, 0);
    for (int16_t k = 0; k < n; ++k) {
        int16_t m = -1;
        {
            // Locked for one read only, so that no list stays locked through the recursion.
            GmLock<int16_t> p(b[i].members);
            m = p.get()[1 + k];
        }
        if (m >= 0 && m < count) place(b, count, work, from, by, placed, m, static_cast<int16_t>(at), depth + 1);
    }
}
}  // namespace

GmHandle ibStateOfObject(GmHandle obj) { return valNewShort(nullptr, ctlIsChecked(obj) ? 1 : 0); }

int16_t ibGetState(const InputBoxRec* box)
{
    if (!box) return 0;
    // A value that reads as a number wins, and any non-zero number counts as 1; otherwise the
    // object's stored state is used.
    double v = 0;
    if (box->value && valGetDouble(box->value, &v)) return v != 0 ? 1 : 0;
    return ctlIsChecked(box->object) ? 1 : 0;
}

bool ibSetState(InputBoxRec* box, int16_t state)
{
    if (!box) return false;
    GmHandle v = valNewShort(box->value, state ? 1 : 0);
    if (!v) return false;
    box->value = v;
    return true;
}

int16_t ibGroupMembers(const InputBoxRec* group, int16_t* out, int16_t room)
{
    if (!group || !group->members) return 0;
    const uint32_t held = gmSize(group->members);
    if (held < 2) return 0;
    GmLock<int16_t> p(group->members);
    int16_t n = p.get()[0];
    // The stored count is not relied on beyond the block's size: 50 bytes allow 50 / 2 - 1 = 24
    // members. The answer may exceed room, and with a null out the call just counts.
    const int32_t fits = static_cast<int32_t>(held / 2) - 1;
    if (n < 0) n = 0;
    if (n > fits) n = static_cast<int16_t>(fits);
    for (int16_t i = 0; out && i < n && i < room; ++i) out[i] = p.get()[1 + i];
    return n;
}

bool ibBuildGroups(GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    GmLock<InputBoxRec> b(boxes);
    if (!b) return false;
    bool ok = true;
    for (int16_t i = 0; i < n; ++i)
        if (b.get()[i].kind == kObtGroupBox && b.get()[i].mark == kFree) ok = process(b.get(), n, i, 0) && ok;
    // ReorderIBs starts from boxes marked kFree, so marks left here would make it skip them.
    for (int16_t i = 0; i < n; ++i) b.get()[i].mark = kFree;
    return ok;
}

// Example: boxes 0 and 1 are entries and box 2 is a group holding 0. Box 0 is marked kMember, so
// the order becomes 1, 2, 0; from is {1, 2, 0}, by is {-1, -1, 1} and newPlace is {2, 0, 1}. The
// group's list then names 2 instead of 0.
GmHandle ReorderIBs(GmHandle boxes, int16_t count)
{
    if (!boxes) return nullptr;
    const int16_t n = ibHeldCount(boxes, count);
    if (n <= 0) return boxes;
    InputBoxRec* work = new (std::nothrow) InputBoxRec[static_cast<size_t>(n)];
    // One allocation serves three arrays of n entries: from, by and newPlace.
    int16_t* from = new (std::nothrow) int16_t[static_cast<size_t>(n) * 3];
    if (!work || !from) {
        delete[] work;
        delete[] from;
        return boxes;
    }
    int16_t* by = from + n;
    int16_t* newPlace = by + n;
    bool ok = false;
    {
        GmLock<InputBoxRec> b(boxes);
        InputBoxRec* x = b.get();
        for (int16_t i = 0; i < n; ++i) {
            if (x[i].kind != kObtGroupBox) continue;
            const int16_t m = ibGroupMembers(&x[i], nullptr, 0);
            for (int16_t k = 0; k < m; ++k) {
                GmLock<int16_t> p(x[i].members);
                const int16_t at = p.get()[1 + k];
                if (at >= 0 && at < n) x[at].mark = kMember;
            }
        }
        int32_t placed = 0;
        // Members are passed over here because place reaches them through their group.
        for (int16_t i = 0; i < n; ++i)
            if (x[i].mark == kFree) place(x, n, work, from, by, &placed, i, -1, 0);
        // Every box must have found exactly one place.
        ok = placed == n;
        for (int16_t i = 0; i < n; ++i) newPlace[i] = -1;
        // The count alone is not enough: with three boxes, from {0, 1, 1} has the right total but
        // loses box 2. A place already taken shows the duplicate before anything is written back.
        for (int16_t i = 0; ok && i < n; ++i) {
            if (newPlace[from[i]] >= 0) ok = false;
            else newPlace[from[i]] = i;
        }
        if (ok) {
            for (int16_t i = 0; i < n; ++i) {
                // Records move with the handles in them; as each old box has exactly one place, no
                // handle ends up in two records.
                x[i] = work[i];
                x[i].index = i;
                if (by[i] >= 0) x[i].group = by[i];
            }
            // Member lists name the members' new places.
            for (int16_t i = 0; i < n; ++i) {
                if (x[i].kind != kObtGroupBox) continue;
                const int16_t m = ibGroupMembers(&x[i], nullptr, 0);
                GmLock<int16_t> p(x[i].members);
                for (int16_t k = 0; p && k < m; ++k) {
                    const int16_t old = p.get()[1 + k];
                    if (old >= 0 && old < n) p.get()[1 + k] = newPlace[old];
                }
            }
        }
        // The work marks are cleared after every pass, a failed one too.
        for (int16_t i = 0; i < n; ++i) x[i].mark = kFree;
    }
    delete[] work;
    delete[] from;
    if (!ok) msgError(nullptr, "Error in ReorderIBs");
    return boxes;
}
