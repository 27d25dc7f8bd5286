// Length-prefixed blocks: the unit in which records are written to files.
#include "foundation/gm.h"
#include <cstring>

// Builds, copies, compares and grows memory blocks whose first four bytes hold a length that
// counts those four bytes too. Copying and appending use that word only once it lies between 4 and
// the block's real size. Reading or setting it alone checks just that four bytes exist, so whoever
// sets a length must keep it within the block.
int32_t gmPrefixSize(GmHandle h)
{
    if (gmSize(h) < 4) return 0;
    GmLock<int32_t> p(h);
    return p ? *p.get() : 0;
}

void gmPrefixSetSize(GmHandle h, int32_t length)
{
    if (gmSize(h) < 4) return;
    GmLock<int32_t> p(h);
    if (p) *p.get() = length;
}

GmHandle gmPrefixFromBytes(const void* p, int32_t n)
{
    // The limit keeps n + 4 within int32_t: 0x7FFFFFFB + 4 is 0x7FFFFFFF.
    if (n < 0 || n > 0x7FFFFFFB) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n + 4);
    if (!h) return nullptr;
    GmLock<unsigned char> d(h);
    int32_t len = n + 4;
    memcpy(d.get(), &len, 4);
    if (n > 0) memcpy(d.get() + 4, p, n);
    return h;
}

GmHandle gmPrefixFromStr(const char* s)
{
    if (!s || !*s) return nullptr;
    // The NUL is stored as content, so "ab" gives three bytes and a length word of 7.
    return gmPrefixFromBytes(s, static_cast<int32_t>(strlen(s)) + 1);
}

// A length word that does not fit its block is treated as no content.
static int32_t checkedLength(GmHandle h)
{
    int32_t len = gmPrefixSize(h);
    if (len < 4 || static_cast<uint32_t>(len) > gmSize(h)) return 0;
    return len;
}

GmHandle gmPrefixDup(GmHandle h)
{
    int32_t len = checkedLength(h);
    if (len == 0) return nullptr;
    GmLock<> s(h);
    return gmFromBytes(s.get(), len);
}

GmHandle gmPrefixCopy(GmHandle target, GmHandle source)
{
    int32_t len = checkedLength(source);
    if (len == 0) {
        gmFree(target);
        return nullptr;
    }
    GmHandle t = gmReAlloc(target, len);
    if (!t) return nullptr;
    GmLock<> d(t);
    GmLock<> s(source);
    memcpy(d.get(), s.get(), len);
    return t;
}

int16_t gmPrefixCompare(GmHandle a, GmHandle b)
{
    if (!a || !b) return 1;
    if (a == b) return 0;
    if (gmSize(a) < 4 || gmSize(b) < 4) return 1;
    int32_t la = gmPrefixSize(a), lb = gmPrefixSize(b);
    if (la < 0 || lb < 0) return 1;
    if (static_cast<uint32_t>(la) > gmSize(a) || static_cast<uint32_t>(lb) > gmSize(b)) return 1;
    if (la != lb) return 1;
    GmLock<> pa(a);
    GmLock<> pb(b);
    return bufCompare(pa.get(), pb.get(), la);
}

GmHandle gmPrefixWrap(GmHandle h)
{
    if (!h) return gmPrefixFromBytes(nullptr, 0);
    uint32_t old = gmSize(h);
    if (old > 0x7FFFFFF0) return nullptr;
    if (!gmReAlloc(h, static_cast<int32_t>(old + 4))) return nullptr;
    GmLock<unsigned char> d(h);
    // The old and new places overlap, which rules out memcpy, and the length may be written only
    // after the bytes have moved out of its way.
    memmove(d.get() + 4, d.get(), old);
    int32_t len = static_cast<int32_t>(old + 4);
    memcpy(d.get(), &len, 4);
    return h;
}

GmHandle gmPrefixAppend(GmHandle h, const void* p, int32_t n)
{
    if (!h) return gmPrefixFromBytes(p, n);
    int32_t len = checkedLength(h);
    if (len == 0 || n < 0) return nullptr;
    if (n == 0) return h;
    // The bytes go in at the stated length, not at the block's end, and the length grows only
    // after the write succeeded.
    if (!gmWriteBytes(h, len, p, n)) return nullptr;
    gmPrefixSetSize(h, len + n);
    return h;
}
