// Index label formats and the labels made from them.
#include "tables/tbindex.h"
#include <cstdio>
#include <cstring>

namespace {
// Checks, builds and reads label formats kept in movable blocks: a packed record followed by up to
// two NUL-ended texts. Reading starts by locking the block and running readParts, which refuses a
// record whose lengths disagree with the block before any text is used. What readParts hands out
// points into the locked bytes, so it lasts only as long as the lock. A label's length is computed
// before its text is written, so the buffer size and the limit given to snprintf agree.
const int32_t kFixed = static_cast<int32_t>(sizeof(IndexFmt));

// The fixed fields and the texts of a sound format.
struct Parts {
    IndexFmt head = {};
    // Both point into the locked block or at an empty literal, so strlen works on them even for a
    // format without texts.
    const char* prefix = "";
    const char* suffix = "";
};

// The NUL may come before the last of the n bytes; the text then simply ends early.
bool textFits(const char* p, int32_t n) { return n == 0 || (n > 0 && memchr(p, 0, static_cast<size_t>(n)) != nullptr); }

// Reads the locked bytes of a format; false when its fields disagree with
// the block's size.
bool readParts(const unsigned char* p, uint32_t blockSize, Parts* out)
{
    if (!p || blockSize < static_cast<uint32_t>(kFixed)) return false;
    memcpy(&out->head, p, sizeof out->head);
    const IndexFmt& h = out->head;
    // Negative lengths are ruled out first, so neither this subtraction nor the sum below can
    // overflow.
    if (h.prefixLen < 0 || h.suffixLen < 0 || h.prefixLen > INT32_MAX - kFixed - h.suffixLen) return false;
    const int32_t size = kFixed + h.prefixLen + h.suffixLen;
    // The block may be larger than the format, since idxPut does not shrink it.
    if (h.size != size || static_cast<uint32_t>(size) > blockSize) return false;
    const char* texts = reinterpret_cast<const char*>(p + kFixed);
    if (!textFits(texts, h.prefixLen) || !textFits(texts + h.prefixLen, h.suffixLen)) return false;
    // A text of length 0 has no NUL of its own to point at, so the empty default stays.
    if (h.prefixLen) out->prefix = texts;
    if (h.suffixLen) out->suffix = texts + h.prefixLen;
    return true;
}

// Characters of the value in decimal with its sign.
int32_t numberChars(int32_t value)
{
    // In 64 bits even -2147483648 can be negated. For -120 the count starts at 2 (sign and one
    // digit) and grows for 12 and for 1, giving 4.
    int64_t v = value;
    int32_t n = v < 0 ? 2 : 1;
    for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
    return n;
}

int16_t widthOf(const IndexFmt& h) { return h.width > 0 ? (h.width > kIdxMaxWidth ? kIdxMaxWidth : h.width) : 0; }

// With prefix "No.", width 3 and value 7 the number takes 3 characters and the label 6: "No.007"
// or "No.  7".
int32_t labelLen(const Parts& s, int32_t value)
{
    const int32_t digits = numberChars(value), width = widthOf(s.head);
    return (digits > width ? digits : width) + static_cast<int32_t>(strlen(s.prefix) + strlen(s.suffix));
}

GmHandle textDup(GmHandle format, bool prefix)
{
    GmLock<unsigned char> p(format);
    Parts s;
    if (!readParts(p.get(), gmSize(format), &s)) return nullptr;
    const char* t = prefix ? s.prefix : s.suffix;
    return *t ? gmFromStr(t) : nullptr;
}
}  // namespace

GmHandle idxNew()
{
    GmHandle h = gmReAlloc(nullptr, kFixed);
    if (!h) return nullptr;
    IndexFmt f = {};
    f.size = kFixed;
    GmLock<unsigned char> p(h);
    memset(p.get(), 0, gmSize(h));
    memcpy(p.get(), &f, sizeof f);
    return h;
}

bool idxIsSound(GmHandle format)
{
    GmLock<unsigned char> p(format);
    Parts s;
    return readParts(p.get(), gmSize(format), &s);
}

GmHandle idxPrefix(GmHandle format) { return textDup(format, true); }
GmHandle idxSuffix(GmHandle format) { return textDup(format, false); }

int32_t idxGetValue(GmHandle format)
{
    GmLock<unsigned char> p(format);
    Parts s;
    return readParts(p.get(), gmSize(format), &s) ? s.head.current : 0;
}

int32_t idxStep(GmHandle format, bool store)
{
    GmLock<unsigned char> p(format);
    Parts s;
    if (!readParts(p.get(), gmSize(format), &s)) return 0;
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 becomes
    // -2147483648.
    const int32_t next =
        static_cast<int32_t>(static_cast<uint32_t>(s.head.current) + static_cast<uint32_t>(s.head.increment));
    if (store) memcpy(p.get() + offsetof(IndexFmt, current), &next, sizeof next);
    return next;
}

int32_t idxTextLen(GmHandle format, int32_t value)
{
    GmLock<unsigned char> p(format);
    Parts s;
    // A sound format yields at least one digit, so 0 means an unsound one.
    return readParts(p.get(), gmSize(format), &s) ? labelLen(s, value) : 0;
}

int32_t cntFormatValue(GmHandle format, int32_t value, char* out)
{
    if (!out) return 0;
    out[0] = 0;
    GmLock<unsigned char> p(format);
    Parts s;
    if (!readParts(p.get(), gmSize(format), &s)) return 0;
    // The room the caller was asked for, never more.
    const size_t room = static_cast<size_t>(labelLen(s, value)) + 1;
    const int width = widthOf(s.head);
    const long v = value;
    int n;
    // The width counts the sign: -5 at width 3 gives "-05" with zero padding and " -5" with
    // blanks.
    if (width == 0)
        n = snprintf(out, room, "%s%ld%s", s.prefix, v, s.suffix);
    else if (s.head.flags & kIdxPadZero)
        n = snprintf(out, room, "%s%0*ld%s", s.prefix, width, v, s.suffix);
    else
        n = snprintf(out, room, "%s%*ld%s", s.prefix, width, v, s.suffix);
    if (n < 0) {
        out[0] = 0;
        return 0;
    }
    return static_cast<int32_t>(strlen(out));
}

GmHandle idxFormatNew(GmHandle format, int32_t value)
{
    if (!idxIsSound(format)) return nullptr;
    const int32_t n = idxTextLen(format, value);
    GmHandle h = gmReAlloc(nullptr, n + 1);
    if (!h) return nullptr;
    GmLock<char> p(h);
    cntFormatValue(format, value, p.get());
    return h;
}

bool idxPut(GmHandle format, const IndexFmt& fixed, const char* prefix, const char* suffix)
{
    if (!gmIsLive(format)) return false;
    const int32_t pn = prefix && *prefix ? static_cast<int32_t>(strlen(prefix)) + 1 : 0;
    const int32_t sn = suffix && *suffix ? static_cast<int32_t>(strlen(suffix)) + 1 : 0;
    // Keeps the sum of both lengths and the fixed part within 32 bits.
    if (pn > INT32_MAX / 4 || sn > INT32_MAX / 4) return false;
    // The lengths and size in the caller's record are ignored and set from the texts: "No."
    // without a suffix gives 4, 0 and 32.
    IndexFmt h = fixed;
    h.prefixLen = pn;
    h.suffixLen = sn;
    h.size = kFixed + pn + sn;
    // Growing comes before any write, so a failure leaves the old format intact. The texts must
    // lie outside this block, which may move here and is overwritten below.
    if (gmSize(format) < static_cast<uint32_t>(h.size) && !gmReAlloc(format, h.size)) return false;
    GmLock<unsigned char> p(format);
    if (!p) return false;
    memcpy(p.get(), &h, sizeof h);
    if (pn) memcpy(p.get() + kFixed, prefix, static_cast<size_t>(pn));
    if (sn) memcpy(p.get() + kFixed + pn, suffix, static_cast<size_t>(sn));
    return true;
}
