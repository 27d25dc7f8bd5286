// Bounded copies, stored sizes, character searches, trims and removals.
#include "foundation/str.h"
#include <cstring>

char* strCopyN(char* dst, const char* src, int32_t n)
{
    int32_t i = 0;
    if (src)
        for (; i < n && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst + i;
}

static int16_t sizeZ(size_t len)
{
    if (len == 0) return 0;
    // A length of 32766 gives exactly 32767; longer texts give 32767 as well, so that answer can
    // be less than the bytes really stored.
    return len >= 32767 ? 32767 : static_cast<int16_t>(len + 1);
}

int16_t strSizeZ(const char* s)
{
    return s ? sizeZ(strlen(s)) : 0;
}

int16_t gmStrSizeZ(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return 0;
    // A block without its NUL holds no text a caller could copy whole.
    size_t n = strnlen(p.get(), gmSize(h));
    // strnlen answers the whole block size when it meets no NUL, so only a smaller count shows
    // that the text ends inside the block.
    return n < gmSize(h) ? sizeZ(n) : 0;
}

void strCopyNulList(char* dst, const char* src, int16_t n)
{
    // The start counts as following a NUL, so an empty list is one NUL.
    bool afterNul = true;
    for (int16_t i = 0; i < n; ++i) {
        // The byte is stored before it is tested, so the closing NUL is already copied at the
        // return: "a", NUL, "b", NUL, NUL stops after five bytes.
        dst[i] = src[i];
        if (src[i] == '\0') {
            if (afterNul) return;
            afterNul = true;
        } else {
            afterNul = false;
        }
    }
}

const char* strSkipChar(const char* s, char c)
{
    if (!s) return nullptr;
    while (*s && *s == c) ++s;
    return s;
}

int32_t strCountChar(const char* s, char c)
{
    int32_t n = 0;
    if (s && c)
        for (; *s; ++s)
            if (*s == c) ++n;
    return n;
}

const char* strFindChar(const char* s, char c)
{
    if (!s || !c) return nullptr;
    for (; *s; ++s)
        if (*s == c) return s;
    return nullptr;
}

const char* strRFindChar(const char* s, char c)
{
    if (!s) return nullptr;
    const char* p = s + strlen(s);
    for (;;) {
        // The search starts on the terminating NUL, so c = NUL matches there at once. Checking for
        // the start before stepping back keeps p inside the string.
        if (*p == c) return p;
        if (p == s) return nullptr;
        --p;
    }
}

void strReverse(char* s)
{
    if (!s || !*s) return;
    int32_t n = static_cast<int32_t>(strlen(s));
    GmHandle copy = gmFromBytes(s, n);
    if (!copy) return;
    {
        // s is overwritten from the front, so the mirrored reads need the copy; the inner block
        // ends the lock before gmFree.
        GmLock<char> c(copy);
        for (int32_t i = 0; i < n; ++i) s[i] = c.get()[n - 1 - i];
    }
    gmFree(copy);
}

char* strTrimRightChar(char* s, char c)
{
    if (!s || !c) return s;
    size_t n = strlen(s);
    while (n > 0 && s[n - 1] == c) s[--n] = '\0';
    return s;
}

// Removes the leading characters that `strip` selects, then the trailing.
template <class Strip>
static char* trimBoth(char* s, Strip strip)
{
    if (!s || !*s) return s;
    char* start = s;
    while (*start && strip(*start)) ++start;
    size_t n = strlen(start);
    while (n > 0 && strip(start[n - 1])) --n;
    // Source and target may overlap, and only n characters move, so the NUL is written separately.
    // Stripping blanks from "  ab " puts start at 2, lowers n from 3 to 2 and leaves "ab".
    memmove(s, start, n);
    s[n] = '\0';
    return s;
}

char* strTrimChar(char* s, char c)
{
    if (!c) return s;
    return trimBoth(s, [c](char x) { return x == c; });
}

char* strTrimCRLF(char* s)
{
    if (!s) return s;
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = '\0';
    return s;
}

char* strTrimBlankCRLF(char* s, char c)
{
    // c, CR and LF are removed in whatever mixture they stand. With c = NUL the line ends still
    // go, whereas strTrimChar then changes nothing.
    return trimBoth(s, [c](char x) { return x == '\r' || x == '\n' || (c && x == c); });
}

char* strRemoveChar(char* s, char c)
{
    if (!s || !c) return s;
    char* out = s;
    for (const char* in = s; *in; ++in)
        if (*in != c) *out++ = *in;
    *out = '\0';
    return s;
}

char* strRemoveCR(char* s) { return strRemoveChar(s, '\r'); }
