/*
 * Packs two command texts into one memory block and takes them apart again. cmdPairMake writes a
 * fixed head with both lengths, then the two runs back to back. The two readers go through runsOf,
 * which has cmdPairValid check the block before any length is used, and copyRun then makes a
 * separate NUL-terminated block of the wanted run. The second run has no offset of its own: it is
 * found by adding the first length to the head size.
 */
#include "formlogic/cmdpair.h"
#include <cstring>

namespace {
struct Runs {
    int32_t a = 0, b = 0;
};
bool runsOf(GmHandle rec, Runs* out)
{
    // The lock ends on return, so the lengths are handed out as values and copyRun locks the block
    // again.
    GmLock<unsigned char> p(rec);
    if (!p || !cmdPairValid(p.get(), static_cast<int32_t>(gmSize(rec)))) return false;
    int16_t a, b;
    memcpy(&a, p.get() + 6, 2);
    memcpy(&b, p.get() + 8, 2);
    out->a = a;
    out->b = b;
    return true;
}

GmHandle copyRun(GmHandle rec, int32_t at, int32_t n)
{
    if (n <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n + 1);
    if (!h) return nullptr;
    GmLock<unsigned char> p(rec);
    GmLock<char> q(h);
    memcpy(q.get(), p.get() + at, static_cast<size_t>(n));
    q.get()[n] = 0;
    return h;
}
}  // namespace

bool cmdPairValid(const void* data, int32_t n)
{
    if (!data || n < kCmdPairHead) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    int32_t total;
    int16_t a, b;
    memcpy(&total, p, 4);
    memcpy(&a, p + 6, 2);
    memcpy(&b, p + 8, 2);
    if (a < 0 || b < 0) return false;
    const int64_t need = int64_t(kCmdPairHead) + a + b;
    // The runs must fit both the real block and the total written in the head: lengths 5 and 3
    // need 18 + 5 + 3 = 26 bytes in each.
    return need <= n && need <= total;
}

GmHandle cmdPairMake(GmHandle rec, const char* checked, const char* unchecked)
{
    const size_t a = checked ? strlen(checked) : 0, b = unchecked ? strlen(unchecked) : 0;
    if (a + b == 0) {
        gmFree(rec);
        return nullptr;
    }
    // The head stores the lengths as 16-bit signed numbers, so a longer text leaves rec unchanged.
    if (a > 0x7FFF || b > 0x7FFF) return rec;
    const int32_t total = static_cast<int32_t>(kCmdPairHead + a + b);
    // The block gets one byte more than the stored total, for a closing NUL that the total does
    // not count.
    GmHandle h = gmReAlloc(rec, total + 1);
    if (!h) return rec;
    GmLock<unsigned char> p(h);
    memset(p.get(), 0, kCmdPairHead);
    const int16_t magic = kCmdPairMagic, sa = static_cast<int16_t>(a), sb = static_cast<int16_t>(b);
    memcpy(p.get(), &total, 4);
    memcpy(p.get() + 4, &magic, 2);
    memcpy(p.get() + 6, &sa, 2);
    memcpy(p.get() + 8, &sb, 2);
    if (a) memcpy(p.get() + kCmdPairHead, checked, a);
    if (b) memcpy(p.get() + kCmdPairHead + a, unchecked, b);
    p.get()[total] = 0;
    return h;
}

GmHandle cmdPairChecked(GmHandle rec)
{
    Runs r;
    return runsOf(rec, &r) ? copyRun(rec, kCmdPairHead, r.a) : nullptr;
}

GmHandle cmdPairUnchecked(GmHandle rec)
{
    Runs r;
    return runsOf(rec, &r) ? copyRun(rec, kCmdPairHead + r.a, r.b) : nullptr;
}
