// Value blocks and text values.
#include "foundation/valtext.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/plist.h"

namespace {
// Builds, edits and reads value blocks: a 6-byte head of length and kind, then the data. Readers
// go through a check that the length word fits the allocation, and text functions then look for
// the NUL only inside that length. Writers finish by storing a new head, so length and text agree
// again. The allocation may stay longer than the length word says, which lets a text shrink or be
// replaced without a new allocation.
const int32_t kMaxText = 0x7FFFFFFF - 16;

// The head of a block whose length word lies within its allocation.
bool headOf(GmHandle h, TypedBlock* out)
{
    // The size is tested first, so that copying the head can't read past a tiny allocation.
    const uint32_t held = gmSize(h);
    if (held < sizeof(TypedBlock)) return false;
    GmLock<unsigned char> p(h);
    if (!p) return false;
    memcpy(out, p.get(), sizeof *out);
    return out->length >= kValHeadSize && static_cast<uint32_t>(out->length) <= held;
}

void putHead(unsigned char* p, int32_t length, int16_t kind)
{
    // The head is copied as bytes, so the destination needs no alignment.
    TypedBlock tb = {length, kind};
    memcpy(p, &tb, sizeof tb);
}

// Characters of a text value before its NUL, looked for only inside the
// length word; -1 for a block that is no sound text value.
int32_t textLenOf(GmHandle h)
{
    TypedBlock tb;
    if (!headOf(h, &tb) || tb.type != kValText) return -1;
    GmLock<unsigned char> p(h);
    return static_cast<int32_t>(strnlen(reinterpret_cast<const char*>(p.get()) + kValHeadSize,
                                        static_cast<size_t>(tb.length - kValHeadSize)));
}

template <class T>
GmHandle newNumber(int16_t kind, T value)
{
    // Gives 8 bytes for an int16, 10 for an int32 or float and 14 for a double. The value starts
    // at offset 6, hence the memcpy instead of a typed store.
    const int32_t size = kValHeadSize + static_cast<int32_t>(sizeof value);
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    putHead(p.get(), size, kind);
    memcpy(p.get() + kValHeadSize, &value, sizeof value);
    return h;
}
}  // namespace

GmHandle valNewText(const void* text, int32_t n)
{
    if (!text || n < 1 || n > kMaxText) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kValHeadSize + n);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    memcpy(p.get() + kValHeadSize, text, static_cast<size_t>(n));
    // The last of the n bytes is overwritten, so n must count the NUL: "abc" with n = 3 becomes
    // "ab".
    p.get()[kValHeadSize + n - 1] = 0;
    // The length covers the string up to its first NUL, which may come
    // before the last byte.
    putHead(p.get(), kValHeadSize + static_cast<int32_t>(strlen(reinterpret_cast<char*>(p.get()) + kValHeadSize)) + 1,
            kValText);
    return h;
}

GmHandle valSetText(GmHandle h, const char* text)
{
    const size_t n = text ? strlen(text) : 0;
    // The limit keeps head, text and NUL within int32: 0x7FFFFFEF + 7 is 0x7FFFFFF6.
    if (n > static_cast<size_t>(kMaxText)) return nullptr;
    const int32_t size = kValHeadSize + static_cast<int32_t>(n) + 1;
    // A block that is already large enough is reused as it is and never shrunk.
    GmHandle out = gmSize(h) >= static_cast<uint32_t>(size) ? h : gmReAlloc(h, size);
    if (!out) return nullptr;
    GmLock<unsigned char> p(out);
    putHead(p.get(), size, kValText);
    if (n) memcpy(p.get() + kValHeadSize, text, n);
    p.get()[kValHeadSize + n] = 0;
    return out;
}

GmHandle valAppendText(GmHandle h, const char* text)
{
    const size_t add = text ? strlen(text) : 0;
    if (!h) return valNewText(text ? text : "", static_cast<int32_t>(add) + 1);
    const int32_t have = textLenOf(h);
    // Written as a subtraction so that the sum of both lengths can't overflow.
    if (have < 0 || add > static_cast<size_t>(kMaxText - have)) return nullptr;
    // The appended text takes the place of the old NUL.
    const int32_t size = kValHeadSize + have + static_cast<int32_t>(add) + 1;
    if (gmSize(h) < static_cast<uint32_t>(size) && !gmReAlloc(h, size)) return nullptr;
    GmLock<unsigned char> p(h);
    if (add) memcpy(p.get() + kValHeadSize + have, text, add);
    p.get()[size - 1] = 0;
    putHead(p.get(), size, kValText);
    return h;
}

GmHandle valAppendValue(GmHandle h, GmHandle second)
{
    if (!second) return h;
    TypedBlock tb;
    if (!h) {
        // Without a first block the second is copied whole, whatever its kind; with one, a second
        // value that is no text adds nothing.
        if (!headOf(second, &tb)) return nullptr;
        GmLock<unsigned char> p(second);
        return gmFromBytes(p.get(), tb.length);
    }
    const int32_t n = textLenOf(second);
    if (n < 0) return h;
    // The text goes through a copy of its own because valAppendText needs a NUL, which the second
    // block may lack, and may resize h. The lock on the second block is gone by then, so both
    // handles may name the same block.
    GmHandle copy = gmReAlloc(nullptr, n + 1);
    if (!copy) return nullptr;
    {
        GmLock<unsigned char> s(second);
        GmLock<char> c(copy);
        memcpy(c.get(), s.get() + kValHeadSize, static_cast<size_t>(n));
        c.get()[n] = 0;
    }
    GmHandle out;
    {
        GmLock<char> c(copy);
        out = valAppendText(h, c.get());
    }
    gmFree(copy);
    return out;
}

int32_t valTrimText(GmHandle h)
{
    TypedBlock tb;
    if (!headOf(h, &tb) || tb.type != kValText || tb.length <= kValHeadSize) return 0;
    const uint32_t held = gmSize(h);
    GmLock<unsigned char> p(h);
    char* text = reinterpret_cast<char*>(p.get()) + kValHeadSize;
    // A text without its NUL inside the allocation gets one at its last byte.
    const size_t room = held - kValHeadSize;
    // The search covers the whole allocation, not the old length word, so text written in place
    // beyond the old end is counted. Six characters filling a 12-byte block without a NUL are cut
    // to five, with the length 12.
    size_t n = strnlen(text, room);
    if (n == room) {
        n = room - 1;
        text[n] = 0;
    }
    putHead(p.get(), kValHeadSize + static_cast<int32_t>(n) + 1, kValText);
    return static_cast<int32_t>(n);
}

bool valTruncText(GmHandle h, int32_t n)
{
    const int32_t have = textLenOf(h);
    // Cutting to the present length or more changes nothing and answers false.
    if (have < 0 || n < 0 || n >= have) return false;
    GmLock<unsigned char> p(h);
    p.get()[kValHeadSize + n] = 0;
    putHead(p.get(), kValHeadSize + n + 1, kValText);
    return true;
}

char* valText(GmHandle h)
{
    // Only the allocation is tested here, neither the length word nor the kind.
    if (gmSize(h) < static_cast<uint32_t>(kValHeadSize)) return nullptr;
    unsigned char* p = static_cast<unsigned char*>(gmLock(h));
    return p ? reinterpret_cast<char*>(p + kValHeadSize) : nullptr;
}

GmHandle valNumberFromText(GmHandle text, int16_t kind)
{
    if (kind < kValShort || kind > kValDouble) return nullptr;
    const int32_t n = textLenOf(text);
    if (n <= 0) return nullptr;
    std::string s;
    {
        GmLock<unsigned char> p(text);
        s.assign(reinterpret_cast<const char*>(p.get()) + kValHeadSize, static_cast<size_t>(n));
    }
    const size_t at = s.find('@');
    // "Total@12" leaves "12". Nothing after the "@" gives no value, but text without leading
    // digits converts to 0.
    if (at != std::string::npos) s.erase(0, at + 1);
    if (s.empty()) return nullptr;
    switch (kind) {
    case kValShort: return newNumber(kind, static_cast<int16_t>(strtol(s.c_str(), nullptr, 10)));
    case kValLong: return newNumber(kind, static_cast<int32_t>(strtol(s.c_str(), nullptr, 10)));
    case kValFloat: return newNumber(kind, static_cast<float>(strtod(s.c_str(), nullptr)));
    default: return newNumber(kind, strtod(s.c_str(), nullptr));
    }
}

void valInitEmpty(void* place)
{
    if (place) putHead(static_cast<unsigned char*>(place), kValHeadSize, kValEmpty);
}

int16_t valKind(GmHandle h)
{
    TypedBlock tb;
    return headOf(h, &tb) ? tb.type : static_cast<int16_t>(-1);
}

int32_t valLength(GmHandle h)
{
    TypedBlock tb;
    return headOf(h, &tb) ? tb.length : 0;
}

bool valCopyText(GmHandle h, char* out, int32_t size)
{
    // The output is emptied first, so it is a valid string even on failure. With a null out the
    // call only tests for a text value.
    if (out && size > 0) out[0] = 0;
    const int32_t n = textLenOf(h);
    if (n < 0) return false;
    if (out && size > 0) {
        // One byte is kept for the NUL: ten characters into a size of 4 copy three.
        const int32_t take = n < size - 1 ? n : size - 1;
        GmLock<unsigned char> p(h);
        memcpy(out, p.get() + kValHeadSize, static_cast<size_t>(take));
        out[take] = 0;
    }
    return true;
}
