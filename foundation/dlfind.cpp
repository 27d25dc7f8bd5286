// Finding items in delimited lists, ignoring case, and the operations built
// on it: remove, remove many, intersect.
#include "foundation/dlist.h"
#include "foundation/dltext.h"
#include <cstring>

namespace {
// Items compare with the platform's case-ignoring comparison of the current
// locale; an empty item equals nothing.
bool sameItem(const char* a, int32_t la, const char* b, int32_t lb)
{
    if (la <= 0 || lb <= 0) return false;
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, la, b, lb) == CSTR_EQUAL;
}

// Index among non-empty items of the first item equal to item[0, itemLen),
// and where it lies; -1 when absent.
int32_t findItem(const char* text, int32_t len, char delim, const char* item, int32_t itemLen,
                 int32_t* start = nullptr, int32_t* length = nullptr)
{
    int32_t index = -1, seen = 0;
    dlForEachItem(text, len, delim, [&](int32_t s, int32_t n) {
        if (n == 0) return true;
        if (sameItem(text + s, n, item, itemLen)) {
            index = seen;
            if (start) *start = s;
            if (length) *length = n;
            return false;
        }
        ++seen;
        return true;
    });
    return index;
}

// Removes the first item equal to item[0, itemLen) from a locked text of
// length len, with the delimiter after it; answers the new length.
int32_t removeFrom(char* s, int32_t len, char delim, const char* item, int32_t itemLen)
{
    int32_t start = 0, n = 0;
    if (findItem(s, len, delim, item, itemLen, &start, &n) < 0) return len;
    int32_t cut = start + n < len ? n + 1 : n;
    memmove(s + start, s + start + cut, len - start - cut + 1);
    return len - cut;
}
}  // namespace

int16_t strItemIndex(const char* text, char delim, const char* item)
{
    if (!text || !item || !*item) return -1;
    int32_t i = findItem(text, static_cast<int32_t>(strlen(text)), delim, item,
                         static_cast<int32_t>(strlen(item)));
    return i <= INT16_MAX ? static_cast<int16_t>(i) : -1;
}

bool dlContainsI(const char* item, const char* text, char delim)
{
    if (!text || !item || !*item) return false;
    return findItem(text, static_cast<int32_t>(strlen(text)), delim, item,
                    static_cast<int32_t>(strlen(item))) >= 0;
}

GmHandle dlRemove(GmHandle h, char delim, const char* item)
{
    int32_t len = dlTextLength(h);
    if (len <= 0 || !item || !*item) return h;
    GmLock<char> p(h);
    removeFrom(p.get(), len, delim, item, static_cast<int32_t>(strlen(item)));
    return h;
}

GmHandle dlRemoveItems(GmHandle h, GmHandle other, char delim)
{
    int32_t len = dlTextLength(h);
    if (len <= 0 || dlTextLength(other) <= 0) return h;
    // A copy of the other list, which may be this very list.
    GmHandle drop = gmDup(other);
    if (!drop) return h;
    {
        GmLock<char> d(drop);
        GmLock<char> p(h);
        const char* items = d.get();
        dlForEachItem(items, static_cast<int32_t>(strlen(items)), delim, [&](int32_t s, int32_t n) {
            if (n > 0) len = removeFrom(p.get(), len, delim, items + s, n);
            return len > 0;
        });
    }
    gmFree(drop);
    return h;
}

bool dlIntersect(GmHandle h, GmHandle other, char delim, int16_t* count)
{
    *count = 0;
    int32_t len = dlTextLength(h);
    if (len <= 0) return false;
    if (h == other) {
        // Every item is held; only the form of the text is rewritten.
        GmHandle copy = gmDup(other);
        if (!copy) return false;
        bool dropped = dlIntersect(h, copy, delim, count);
        gmFree(copy);
        return dropped;
    }
    int32_t otherLen = dlTextLength(other);
    GmLock<char> o(other);
    const char* keep = otherLen > 0 ? o.get() : "";
    if (otherLen < 0) otherLen = 0;
    GmLock<char> p(h);
    char* s = p.get();
    int32_t w = 0, kept = 0;
    bool dropped = false;
    // Each kept item moves down to w, which stays before the item being read.
    dlForEachItem(s, len, delim, [&](int32_t start, int32_t n) {
        if (n == 0) return true;
        if (findItem(keep, otherLen, delim, s + start, n) < 0) {
            dropped = true;
            return true;
        }
        if (kept > 0) s[w++] = delim;
        memmove(s + w, s + start, n);
        w += n;
        ++kept;
        return true;
    });
    s[w] = '\0';
    *count = kept > INT16_MAX ? INT16_MAX : static_cast<int16_t>(kept);
    return dropped;
}
