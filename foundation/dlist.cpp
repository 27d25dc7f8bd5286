// Building delimited lists in blocks: append, prepend, join, truncate, sort.
// Growth never changes a handle, so each answers the handle it was given;
// when growth fails the allocator has reported and the text is untouched.
#include "foundation/dlist.h"
#include "foundation/dltext.h"
#include "foundation/str.h"
#include <cstdlib>
#include <cstring>

// Edits delimited text in place inside its block. The routines that add text measure it first,
// grow the block, and only then lock and write, so a failed growth leaves the list whole; a
// negative length makes them give up the same way. Sorting needs no growth: it orders pointers
// into a split copy and writes the items back over the original.
GmHandle dlAppend(GmHandle h, char delim, const char* item)
{
    if (!item || !*item) return h;
    int32_t have = dlTextLength(h);
    if (have < 0) return h;
    int32_t n = static_cast<int32_t>(strlen(item));
    GmHandle t = gmReAlloc(h, have + n + 2);
    if (!t) return h;
    GmLock<char> p(t);
    memcpy(p.get() + have, item, n);
    p.get()[have + n] = delim;
    p.get()[have + n + 1] = '\0';
    return t;
}

GmHandle dlAppendUnique(GmHandle h, char delim, const char* item)
{
    bool held = false;
    // The lock is confined to this scope so that it is released before dlAppend grows the block.
    if (dlTextLength(h) > 0) {
        GmLock<char> p(h);
        held = dlContainsI(item, p.get(), delim);
    }
    return held ? h : dlAppend(h, delim, item);
}

GmHandle dlPrepend(GmHandle h, char delim, const char* item)
{
    if (!item || !*item) return h;
    int32_t have = dlTextLength(h);
    if (have < 0) return h;
    int32_t n = static_cast<int32_t>(strlen(item));
    GmHandle t = gmReAlloc(h, have + n + 2);
    if (!t) return h;
    GmLock<char> p(t);
    // The ranges overlap, hence memmove; the extra byte carries the terminator along. Putting "A"
    // before "B|" moves three bytes up by two.
    memmove(p.get() + n + 1, p.get(), have + 1);
    memcpy(p.get(), item, n);
    p.get()[n] = delim;
    return t;
}

GmHandle dlAppendDelim(GmHandle h, char delim)
{
    int32_t have = dlTextLength(h);
    if (have < 0) return h;
    GmHandle t = gmReAlloc(h, have + 2);
    if (!t) return h;
    GmLock<char> p(t);
    p.get()[have] = delim;
    p.get()[have + 1] = '\0';
    return t;
}

GmHandle dlJoin(GmHandle h, GmHandle other, char delim)
{
    int32_t add = dlTextLength(other);
    if (add <= 0) return h;
    if (!h) {
        GmLock<char> o(other);
        return gmFromStr(o.get());
    }
    int32_t have = dlTextLength(h);
    if (have < 0) return h;
    bool between = false;
    if (have > 0) {
        GmLock<char> p(h);
        between = p.get()[have - 1] != delim;
    }
    // Where other's text begins: for "A|B" joined with "C", have is 3 and at is 4, giving "A|B|C".
    int32_t at = have + (between ? 1 : 0);
    if (!gmReAlloc(h, at + add + 1)) return h;
    // Locked after growth; when other is h its text lies wholly before `at`.
    GmLock<char> p(h);
    GmLock<char> o(other);
    if (between) p.get()[have] = delim;
    // Copied by the length measured earlier, because when other is h the delimiter just written
    // has replaced its terminator.
    memcpy(p.get() + at, o.get(), add);
    p.get()[at + add] = '\0';
    return h;
}

GmHandle dlTruncate(GmHandle h, char delim, int16_t n)
{
    int32_t len = dlTextLength(h);
    if (len <= 0 || n < 0) return h;
    GmLock<char> p(h);
    char* s = p.get();
    if (n == 0) {
        s[0] = '\0';
        return h;
    }
    // Counts delimiters and cuts just after the n-th, which stays: "a|b|c|" with n = 2 becomes
    // "a|b|". A text with fewer than n is left alone.
    int16_t seen = 0;
    for (int32_t i = 0; i < len; ++i) {
        if (s[i] == delim && ++seen == n) {
            s[i + 1] = '\0';
            break;
        }
    }
    return h;
}

int dlCmpAsc(const void* a, const void* b)
{
    // qsort passes the addresses of the array's slots, so each argument is a pointer to an item
    // pointer.
    return lstrcmpiA(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

int dlCmpDesc(const void* a, const void* b) { return -dlCmpAsc(a, b); }

int dlSort(GmHandle h, char delim, bool ascending)
{
    int32_t len = dlTextLength(h);
    if (len <= 0) return 0;
    char last;
    GmHandle copy;
    {
        GmLock<char> p(h);
        last = p.get()[len - 1];
        // Splitting turns delimiters into NULs, so it is done on a copy, terminator included; the
        // list itself stays intact if a later step fails.
        copy = gmFromBytes(p.get(), len + 1);
    }
    if (!copy) return 0;
    int sorted = 0;
    {
        GmLock<char> c(copy);
        // Every positional item gets a slot, so none is lost in the split.
        int32_t slots = strCountChar(c.get(), delim) + 1;
        // The split takes a 16-bit count, so a list needing more than 32767 slots is left unsorted
        // and answers 0.
        GmHandle arr = slots <= INT16_MAX ? dlSplitToArray(c.get(), delim, static_cast<int16_t>(slots)) : nullptr;
        if (arr) {
            GmLock<char*> a(arr);
            int32_t k = 0;
            for (int32_t i = 0; i < slots; ++i)
                if (a.get()[i] && *a.get()[i]) a.get()[k++] = a.get()[i];
            // Only pointers into the copy are moved, so the copy must stay locked until the items
            // are written back.
            qsort(a.get(), k, sizeof(char*), ascending ? dlCmpAsc : dlCmpDesc);
            // Empty items are dropped, so the result never outgrows the text.
            GmLock<char> p(h);
            char* out = p.get();
            for (int32_t i = 0; i < k; ++i) {
                if (i > 0) *out++ = delim;
                size_t n = strlen(a.get()[i]);
                memcpy(out, a.get()[i], n);
                out += n;
            }
            // Restores the trailing delimiter noted before the split: "b||a|" sorted ascending
            // becomes "a|b|".
            if (last == delim) *out++ = delim;
            *out = '\0';
            sorted = 1;
        }
        gmFree(arr);
    }
    gmFree(copy);
    return sorted;
}
