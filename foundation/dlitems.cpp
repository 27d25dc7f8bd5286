// Reading delimited lists: counting, stepping, copying items out, splitting
// and filling list boxes.
#include "foundation/dlist.h"
#include "foundation/dltext.h"
#include <cstring>

namespace {
// Only the upper end is clamped, which is enough because the callers pass counts and lengths that
// are never negative: 40000 becomes 32767.
int16_t toInt16(int32_t n) { return n > INT16_MAX ? INT16_MAX : static_cast<int16_t>(n); }

// Stops at the terminator as well as at the delimiter, so the last item needs no delimiter after
// it.
int32_t itemLength(const char* s, char delim)
{
    int32_t n = 0;
    while (s[n] && s[n] != delim) ++n;
    return n;
}

// New block holding s[0, n) as a text; none when n is 0.
GmHandle blockOf(const char* s, int32_t n)
{
    if (n <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n + 1);
    if (!h) return nullptr;
    GmLock<char> p(h);
    memcpy(p.get(), s, n);
    return h;
}
}  // namespace

// Empty items are not counted, yet strItemAt steps over them as positions: "a,,b" counts 2, while
// "b" is at index 2. The count is therefore no upper bound for indexes.
int16_t strCountItems(const char* text, char delim)
{
    if (!text) return 0;
    int32_t n = 0;
    dlForEachItem(text, static_cast<int32_t>(strlen(text)), delim, [&n](int32_t, int32_t len) {
        if (len > 0) ++n;
        return true;
    });
    return toInt16(n);
}

int16_t dlCountItems(GmHandle h, char delim)
{
    // An unterminated block answers -1 here, which keeps the strlen in strCountItems from running
    // past its end.
    if (dlTextLength(h) <= 0) return 0;
    GmLock<char> p(h);
    return strCountItems(p.get(), delim);
}

int16_t dlItemLength(const char* text, char delim)
{
    return text ? toInt16(itemLength(text, delim)) : 0;
}

// A zero delimiter is refused because strchr would find the terminator itself and d[1] would then
// lie beyond the text. "a," has no next item; from "a,,b" the result points at the empty middle
// item.
const char* dlNext(const char* text, char delim)
{
    if (!text || !delim) return nullptr;
    const char* d = strchr(text, delim);
    return d && d[1] ? d + 1 : nullptr;
}

// Indexes start at 0, and index 0 hands back text as it is, even null or empty. In "a,b,c" index 2
// gives "c"; in "a,b," it gives null.
const char* strItemAt(const char* text, char delim, int16_t n)
{
    if (n == 0) return text;
    if (!text || n < 0 || !delim) return nullptr;
    const char* p = text;
    for (int16_t i = 0; i < n; ++i) {
        p = strchr(p, delim);
        if (!p) return nullptr;
        ++p;
    }
    return *p ? p : nullptr;
}

// Nothing limits the copy, so out must hold the whole item and its terminator. A null text gives
// an empty string.
void dlCopyItem(char* out, const char* text, char delim)
{
    int32_t n = text ? itemLength(text, delim) : 0;
    if (n > 0) memcpy(out, text, n);
    out[n] = '\0';
}

// At most n characters are copied and the terminator follows them, so out needs n + 1 bytes:
// "abcdef" with n = 3 fills four.
void dlCopyItemN(char* out, const char* text, char delim, int32_t n)
{
    int32_t i = 0;
    if (text)
        for (; i < n && text[i] && text[i] != delim; ++i) out[i] = text[i];
    out[i] = '\0';
}

// An empty item and a missing one both answer false, with out set to an empty string.
bool strCopyItemAt(const char* text, char delim, int16_t n, char* out)
{
    const char* p = strItemAt(text, delim, n);
    dlCopyItem(out, p, delim);
    return out[0] != '\0';
}

bool dlCopyItemAt(GmHandle h, char delim, int16_t n, char* out)
{
    if (dlTextLength(h) <= 0) {
        out[0] = '\0';
        return false;
    }
    GmLock<char> p(h);
    return strCopyItemAt(p.get(), delim, n, out);
}

GmHandle dlGetFirst(const char* text, char delim)
{
    return text ? blockOf(text, itemLength(text, delim)) : nullptr;
}

GmHandle dlGetItemAt(GmHandle h, char delim, int16_t n)
{
    if (dlTextLength(h) <= 0) return nullptr;
    // The lock must last until blockOf has copied, since item points into the block.
    GmLock<char> p(h);
    const char* item = strItemAt(p.get(), delim, n);
    return item ? blockOf(item, itemLength(item, delim)) : nullptr;
}

// The array holds pointers into text, which is cut up in place, so text must outlive the array.
// Cutting goes on after the array is full: "a,b,c" with count 2 gives "a" and "b", not "b,c".
GmHandle dlSplitToArray(char* text, char delim, int16_t count)
{
    if (!text || count <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(count * sizeof(char*)));
    if (!h) return nullptr;
    GmLock<char*> a(h);
    int16_t k = 0;
    a.get()[k++] = text;
    for (char* p = text; *p; ++p) {
        if (*p != delim) continue;
        *p = '\0';
        // A trailing delimiter opens no item.
        if (k < count && p[1]) a.get()[k++] = p + 1;
    }
    return h;
}

int dlFillListBox(HWND listBox, const char* text, char delim)
{
    // Each item is terminated in place for the list box, so the work is done on a copy and the
    // caller's text stays whole.
    GmHandle copy = gmFromStr(text);
    if (!copy) return 0;
    int added = 0;
    {
        GmLock<char> c(copy);
        char* s = c.get();
        dlForEachItem(s, static_cast<int32_t>(strlen(s)), delim, [&](int32_t start, int32_t n) {
            if (n == 0) return true;
            // Overwriting the delimiter does not upset the walk, which has already found this
            // item's end and resumes one past it.
            s[start + n] = '\0';
            LRESULT r = SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s + start));
            // LB_ERR and LB_ERRSPACE are negative, so refused strings are not counted.
            if (r >= 0) ++added;
            return true;
        });
    }
    gmFree(copy);
    return added;
}
