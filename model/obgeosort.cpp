// Reading order and sorting of object handles.
//
// With a tolerance, "same line" is not transitive (tops 0, 50 and 100 with
// tolerance 60), so the order is not a strict weak ordering and a library
// sort may misbehave on it. The sort here is a quick sort whose every index
// stays within the array whatever the comparator answers.
#include "model/obgeo.h"
#include "model/objtree.h"
#include <utility>

namespace {
int32_t g_tolerance = kObSortToleranceDefault;

typedef int (*Cmp)(GmHandle, GmHandle);

void quickSort(GmHandle* a, int32_t lo, int32_t hi, Cmp cmp)
{
    // Recurse on the smaller side, loop on the larger: stack depth stays
    // logarithmic.
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        std::swap(a[mid], a[hi]);
        GmHandle pivot = a[hi];
        int32_t store = lo;
        for (int32_t i = lo; i < hi; ++i)
            if (cmp(a[i], pivot) < 0) std::swap(a[i], a[store++]);
        std::swap(a[store], a[hi]);
        if (store - lo < hi - store) {
            quickSort(a, lo, store - 1, cmp);
            lo = store + 1;
        } else {
            quickSort(a, store + 1, hi, cmp);
            hi = store - 1;
        }
    }
}

// Sorts the first count handles of the block; 0 for fewer than two, no
// block or a count beyond the block's size.
int sortBlock(GmHandle block, int32_t count, Cmp cmp)
{
    if (!block || count < 2) return 0;
    if (static_cast<uint32_t>(count) > gmSize(block) / sizeof(GmHandle)) return 0;
    GmLock<GmHandle> a(block);
    if (!a) return 0;
    quickSort(a.get(), 0, count - 1, cmp);
    return 1;
}

int sign(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
}  // namespace

void obSetSortTolerance(int32_t value, bool useDefault)
{
    g_tolerance = useDefault ? kObSortToleranceDefault : value;
}

int obCmpReadingOrder(GmHandle a, GmHandle b)
{
    PageRect ra, rb;
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    if (ra.left == rb.left && ra.top == rb.top) return 0;
    int64_t d = static_cast<int64_t>(rb.top) - ra.top;
    if (d > g_tolerance) return -1;
    if (d < -static_cast<int64_t>(g_tolerance)) return 1;
    // Same line. Equal lefts fall back to the tops so that swapping the
    // arguments always swaps the answer.
    if (ra.left != rb.left) return ra.left < rb.left ? -1 : 1;
    return ra.top < rb.top ? -1 : 1;
}

int obSortArray(GmHandle block, int32_t count) { return sortBlock(block, count, obCmpReadingOrder); }

int obSortByPosition(GmHandle block, int16_t count)
{
    return sortBlock(block, count, obCmpReadingOrder);
}

GmHandle obListToSortedArray(GmHandle first, int16_t* count)
{
    int16_t n = 0;
    GmHandle block = obListToArray(first, &n);
    if (count) *count = n;
    sortBlock(block, n, obCmpReadingOrder);
    return block;
}

int obSortListInPlace(GmHandle* head)
{
    if (!head || !*head || !obGetNext(*head)) return 0;
    int16_t n = 0;
    GmHandle block = obListToSortedArray(*head, &n);
    if (!block) return 0;
    GmHandle first = obRelinkFromArray(block, n);
    gmFree(block);
    if (!first) return 0;
    *head = first;
    return 1;
}

int obCmpLeft(GmHandle a, GmHandle b)
{
    PageRect ra, rb;
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    return sign(static_cast<int64_t>(ra.left) - rb.left);
}

int obCmpTop(GmHandle a, GmHandle b)
{
    PageRect ra, rb;
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    return sign(static_cast<int64_t>(ra.top) - rb.top);
}

void obSortByLeft(GmHandle block, int16_t count) { sortBlock(block, count, obCmpLeft); }
void obSortByTop(GmHandle block, int16_t count) { sortBlock(block, count, obCmpTop); }

GmHandle obUpperLeftOf(GmHandle a, GmHandle b)
{
    PageRect ra, rb;
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    if (ra.top != rb.top) return ra.top < rb.top ? a : b;
    if (ra.left != rb.left) return ra.left < rb.left ? a : b;
    return b;
}
