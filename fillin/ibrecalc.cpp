// Recalculating a page and updating its computed values.
#include "fillin/ibrecalc.h"
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibeqpage.h"
#include "fillin/ibevent.h"
#include "fillin/ibstamp.h"
#include "formlogic/fldrec.h"
#include "model/objtypes.h"
#include "model/tag.h"
#include "tables/tbops.h"

namespace {
// Runs the equations and computed properties of the current page in box order. walkPage hands each
// table head to a table function, which handles the cells that follow it and reports how many
// boxes it took, so the walk can jump past them; other boxes are handled one at a time. Box data
// is copied into a Shape before anything runs, since an equation or script may change the page.
// ibUpdateComputed also holds a flag that turns nested calls away.
enum : uint32_t { kRecalcBits = kFpEquation | 0x1000 | 0x8000 };
enum : int16_t { kUpdating = 0x0002 };
const size_t kCellEquationMax = 512;

bool isRecalcFieldKind(int16_t kind) { return kind == kObtEntry || kind == kObtListField || kind == kObtEquationField; }

// object is kept for comparison and lookup only; it is not owned here.
struct Shape {
    int16_t kind = 0;
    int16_t column = 0;
    int16_t row = 0;
    int16_t dataType = 0;
    uint32_t mask = 0;
    GmHandle object = nullptr;
};

// What the loops need of box n, copied out: nothing stays locked while an
// equation or a script runs.
bool shapeOf(HWND w, int16_t n, Shape* out)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    out->kind = b->kind;
    out->column = b->column;
    out->row = b->row;
    out->dataType = b->dataType;
    out->mask = static_cast<uint32_t>(b->propMask);
    out->object = b->object;
    ibUnlockList(w);
    return true;
}

bool shapeIsCellOf(const Shape& s, GmHandle table)
{
    // The head is excluded by its column and cells of a neighbouring table by their object, so
    // either one ends the run of cells.
    return s.kind == kObtTable && s.column != kIbTableHead && s.object == table;
}

// The entry of the tag in an extra block of `held` bytes, its entries walked
// within those bytes only.
std::string tagText(const unsigned char* extra, int32_t held, uint32_t tag, size_t most)
{
    TbCellExtra e;
    if (!extra || held < static_cast<int32_t>(sizeof e)) return std::string();
    memcpy(&e, extra, sizeof e);
    if (!(e.mask & tag)) return std::string();
    const unsigned char* list = extra + sizeof e;
    int32_t room = held - static_cast<int32_t>(sizeof e);
    // The entries end at the smaller of the size the block states and the bytes really there.
    if (e.bytes < room) room = e.bytes;
    int32_t at = 0;
    for (int16_t i = 0; i < e.count && at + kTagEntryHead <= room; ++i) {
        uint32_t t = 0;
        int16_t n = 0;
        memcpy(&t, list + at, 4);
        memcpy(&n, list + at + 4, 2);
        // A negative or overlong size ends the walk, so at only moves forward and no read passes
        // room.
        if (n < 0 || at + kTagEntryHead + n > room) break;
        if (t == tag) {
            const char* d = reinterpret_cast<const char*>(list + at + kTagEntryHead);
            // Data may be shorter than its entry: 10 bytes starting "A+B" and a zero give 3
            // characters.
            size_t len = strnlen(d, static_cast<size_t>(n));
            if (len > most) len = most;
            return std::string(d, len);
        }
        at += kTagEntryHead + n;
    }
    return std::string();
}

// Boxes after the head that are cells of its table, walked with `visit`.
template <class Visit>
int16_t forCells(HWND w, int16_t head, Visit visit)
{
    Shape h;
    if (!shapeOf(w, head, &h) || h.kind != kObtTable) return 1;
    const int16_t count = ibCount(w);
    int16_t i = static_cast<int16_t>(head + 1);
    for (; i < count; ++i) {
        Shape c;
        if (!shapeOf(w, i, &c) || !shapeIsCellOf(c, h.object)) break;
        visit(i, c);
    }
    // With the head at 4 and its cells at 5 to 10, i stops at 11 and the answer is 7, which takes
    // the caller's walk to box 11.
    return static_cast<int16_t>(i - head);
}
}  // namespace

std::string ibCellPropText(HWND w, int16_t n, uint32_t tag, size_t most)
{
    Shape s;
    if (!shapeOf(w, n, &s) || s.kind != kObtTable || s.column == kIbTableHead || !s.object) return std::string();
    GmLock<ObjRec> r(s.object);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return std::string();
    const unsigned char* x = tbCellExtraAt(r.get(), s.column, s.row);
    if (!x) return std::string();
    // What remains of the extras area from this cell on: 200 bytes in all with x 120 bytes in
    // leaves 80.
    const int32_t held = a.head->extraBytes - static_cast<int32_t>(x - a.extras);
    return tagText(x, held, tag, most);
}

int ibRunCellEvent(HWND w, int16_t n, uint32_t tag)
{
    // The text is a copy, so the table object is no longer locked when the event runs.
    const std::string text = ibCellPropText(w, n, tag, static_cast<size_t>(kTagEntryMaxData));
    return text.empty() ? 1 : ibRunEvent(w, n, text.c_str(), tag);
}

int ibRecalcTable(HWND w, int16_t head, int16_t* count)
{
    IbPinnedBoxes pinned(w);
    // The former table box is put back after the walk, so a run nested in another table's run does
    // not disturb it.
    const int16_t previous = fisSetTableBox(w, head);
    const int16_t visited = forCells(w, head, [&](int16_t i, const Shape& c) {
        if (!(c.mask & kFpEquation)) return;
        const std::string eq = ibCellPropText(w, i, kFpEquation, kCellEquationMax);
        ibRunEvent(w, i, eq.c_str(), kFpEquation);
        ibInvalidate(w, i);
    });
    fisSetTableBox(w, previous);
    if (count) *count = visited;
    return 1;
}

int ibUpdateTableComputed(HWND w, int16_t head, int16_t* count)
{
    const int16_t previous = fisSetTableBox(w, head);
    const int16_t visited = forCells(w, head, [&](int16_t i, const Shape& c) {
        // A cell that ibStampValue handles is finished; its computed properties are not run.
        if (ibStampValue(w, i)) return;
        const uint32_t bits = c.mask & kRecalcBits;
        if (!bits) return;
        const std::string text = ibCellPropText(w, i, bits, static_cast<size_t>(kTagEntryMaxData));
        ibRunEvent(w, i, text.c_str(), bits);
        ibInvalidate(w, i);
    });
    fisSetTableBox(w, previous);
    if (count) *count = visited;
    return 1;
}

namespace {
// Walks the page's boxes once, repaints joined: a table (its head box) goes
// to onTable, which tells how many boxes it took; every other box to onBox.
template <class OnTable, class OnBox>
void walkPage(HWND w, OnTable onTable, OnBox onBox, int16_t first = 0)
{
    // Declared before pinned and so destroyed after it: the boxes are unpinned before the joined
    // repaint ends.
    IbJoinedRepaint joined(w);
    IbPinnedBoxes pinned(w);
    // The count is read again on each round because an equation may change the page's boxes.
    for (int16_t i = first < 0 ? 0 : first; i < ibCount(w);) {
        Shape s;
        if (!shapeOf(w, i, &s)) break;
        // Only a head starts a table. When first lies on a cell, that cell goes to onBox, which
        // runs fields only, so a start inside a table passes over its remaining cells.
        if (s.kind == kObtTable && s.column == kIbTableHead) {
            int16_t visited = 1;
            onTable(i, &visited);
            // At least one box is always stepped over, so the walk cannot stall.
            i = static_cast<int16_t>(i + (visited > 0 ? visited : 1));
            continue;
        }
        onBox(i, s);
        ++i;
    }
}
}  // namespace

int ibRecalcAll(HWND w)
{
    ibRecalcPreparedPage(w);
    return 1;
}

void ibRecalcByText(HWND w, int16_t first)
{
    walkPage(
        w, [&](int16_t i, int16_t* visited) { ibRecalcTable(w, i, visited); },
        [&](int16_t i, const Shape& s) {
            // The store repaints the box when its value changed.
            if (isRecalcFieldKind(s.kind) && (s.mask & kFpEquation)) ibRunProp(w, i, kFpEquation);
        },
        first);
}

int ibUpdateComputed(HWND w)
{
    const int16_t flags = fisGetComputeFlags(w);
    // An event run by the update may ask for an update itself; the flag makes that inner call
    // return 1 with nothing done.
    if (ibCount(w) <= 0 || (flags & kUpdating)) return 1;
    fisSetComputeFlags(w, static_cast<int16_t>(flags | kUpdating));
    walkPage(
        w, [&](int16_t i, int16_t* visited) { ibUpdateTableComputed(w, i, visited); },
        [&](int16_t i, const Shape& s) {
            if (isRecalcFieldKind(s.kind)) ibRunComputed(w, i);
        });
    // The flags are read afresh so that bits changed during the walk survive; writing back the
    // saved copy would undo them.
    fisSetComputeFlags(w, static_cast<int16_t>(fisGetComputeFlags(w) & ~kUpdating));
    return 1;
}
