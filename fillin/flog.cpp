// The form-log block and its tags.
#include "fillin/flog.h"
#include <cstring>
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The head keeps 4-byte fields at offsets such as 10 and 38, and a tag entry can start at an odd
// offset after a text of odd length. Copying the bytes reads such a field without an aligned
// pointer. No bounds are checked here, so callers must know that the field lies inside the block.
template <class T>
T readAt(const unsigned char* p, int32_t at)
{
    T v;
    memcpy(&v, p + at, sizeof v);
    return v;
}
template <class T>
void writeAt(unsigned char* p, int32_t at, T v)
{
    memcpy(p + at, &v, sizeof v);
}

// The tag entry of the tag inside the block's own length: its offset and
// data length; -1 when absent. Entries are walked only while they lie inside
// the length the block declares.
int32_t findTag(const unsigned char* p, uint32_t tag, uint16_t* length)
{
    const int32_t total = readAt<int32_t>(p, 0);
    const uint16_t count = readAt<uint16_t>(p, kFlogCountAt);
    int32_t at = kFlogHead;
    for (uint16_t i = 0; i < count && at + 6 <= total; ++i) {
        const uint16_t n = readAt<uint16_t>(p, at + 4);
        // An entry that runs past the declared length ends the search, since no later entry can be
        // located from it.
        if (at + 6 + n > total) return -1;
        if (readAt<uint32_t>(p, at) == tag) {
            if (length) *length = n;
            return at;
        }
        at += 6 + n;
    }
    return -1;
}

// Removes the tag's entry; the block keeps its size.
void removeTag(unsigned char* p, uint32_t tag)
{
    uint16_t n = 0;
    const int32_t at = findTag(p, tag, &n);
    if (at < 0) return;
    const int32_t total = readAt<int32_t>(p, 0);
    // Closes the gap by moving the later entries down; the ranges may overlap, hence memmove. With
    // total 94, at 68 and n 4, the 16 bytes at 78 move to 68 and the total becomes 84.
    memmove(p + at, p + at + 6 + n, static_cast<size_t>(total - (at + 6 + n)));
    writeAt<int32_t>(p, 0, total - 6 - n);
    writeAt<uint16_t>(p, kFlogCountAt, static_cast<uint16_t>(readAt<uint16_t>(p, kFlogCountAt) - 1));
    writeAt<uint32_t>(p, kFlogMaskAt, readAt<uint32_t>(p, kFlogMaskAt) & ~tag);
}

// Sets the tag's data (n bytes); none removes it. Answers the block, which
// may have moved; the old block stays when memory runs out.
GmHandle setTag(GmHandle block, uint32_t tag, const void* data, int32_t n)
{
    // A length that does not fit the entry's 16-bit field is refused before the old entry is
    // removed, so the old data stays.
    if (!flogHeadOk(block) || n < 0 || n > 0xFFFF) return block;
    {
        // The removal shifts later entries and the growth below may move the block, so data must
        // not point into this block. The lock ends with this scope, before the reallocation.
        GmLock<unsigned char> p(block);
        removeTag(p.get(), tag);
    }
    if (!data || n == 0) return block;
    int32_t total;
    {
        GmLock<unsigned char> p(block);
        total = readAt<int32_t>(p.get(), 0);
    }
    // The size comes from the declared length, not from gmSize, so bytes left over by a removal
    // are reused. With a total of 78 and 4 bytes of data, the block becomes 88 bytes and the new
    // entry starts at 78.
    GmHandle grown = gmReAlloc(block, total + 6 + n);
    if (!grown) return block;
    GmLock<unsigned char> p(grown);
    writeAt<uint32_t>(p.get(), total, tag);
    writeAt<uint16_t>(p.get(), total + 4, static_cast<uint16_t>(n));
    memcpy(p.get() + total + 6, data, static_cast<size_t>(n));
    writeAt<int32_t>(p.get(), 0, total + 6 + n);
    writeAt<uint16_t>(p.get(), kFlogCountAt, static_cast<uint16_t>(readAt<uint16_t>(p.get(), kFlogCountAt) + 1));
    writeAt<uint32_t>(p.get(), kFlogMaskAt, readAt<uint32_t>(p.get(), kFlogMaskAt) | tag);
    return grown;
}
}  // namespace

// Checks the head only; flogCheck walks the entries. The size test comes first so that the reads
// stay inside the block, and the lower bound on length rules out negative values before the
// unsigned comparison.
bool flogHeadOk(GmHandle block)
{
    if (!block || gmSize(block) < static_cast<uint32_t>(kFlogHead)) return false;
    GmLock<unsigned char> p(block);
    if (!p) return false;
    const int32_t length = readAt<int32_t>(p.get(), 0);
    return readAt<uint16_t>(p.get(), 4) == kFlogKind && length >= kFlogHead &&
           static_cast<uint32_t>(length) <= gmSize(block);
}

GmHandle flogNew(HWND w)
{
    GmHandle h = gmReAlloc(nullptr, kFlogHead);
    if (!h) return nullptr;
    {
        GmLock<unsigned char> p(h);
        // Zeros mean no tags, no second block and a counter not yet set.
        memset(p.get(), 0, kFlogHead);
        writeAt<int32_t>(p.get(), 0, kFlogHead);
        writeAt<uint16_t>(p.get(), 4, static_cast<uint16_t>(kFlogKind));
        writeAt<uint16_t>(p.get(), 6, static_cast<uint16_t>(kFlogVersion));
    }
    char title[MAX_PATH + 1];
    // Adding the title may move the block, so the handle is taken from the answer.
    if (w && wsGetState(w) && wsGetFileTitle(w, title)) h = flogSetText(h, title, kFlogTagTitle);
    return h;
}

GmHandle flogGetSecond(GmHandle block)
{
    if (!flogHeadOk(block)) return nullptr;
    GmLock<unsigned char> p(block);
    GmHandle h = readAt<GmHandle>(p.get(), kFlogSecondAt);
    // A stored value that is no live handle reads as no second block, so flogFree and
    // flogSetSecond do not free it.
    return gmIsLive(h) ? h : nullptr;
}

void flogSetSecond(GmHandle block, GmHandle second)
{
    // With an unsound head, second is neither stored nor freed and stays with the caller.
    if (!flogHeadOk(block)) return;
    GmHandle old = flogGetSecond(block);
    // Storing the same handle again must not free it.
    if (old && old != second) gmFree(old);
    GmLock<unsigned char> p(block);
    writeAt<GmHandle>(p.get(), kFlogSecondAt, second);
}

void flogFree(GmHandle block)
{
    if (!block) return;
    gmFree(flogGetSecond(block));
    gmFree(block);
}

bool flogGetText(GmHandle block, uint32_t tag, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    if (!flogHeadOk(block) || !out || !size) return false;
    GmLock<unsigned char> p(block);
    uint16_t n = 0;
    const int32_t at = findTag(p.get(), tag, &n);
    if (at < 0) return false;
    // The entry may lack a terminating zero, so the search for one stops at the entry's length.
    // Longer text is cut to size - 1 characters.
    size_t len = strnlen(reinterpret_cast<const char*>(p.get() + at + 6), n);
    if (len >= size) len = size - 1;
    memcpy(out, p.get() + at + 6, len);
    out[len] = 0;
    return len > 0;
}

GmHandle flogSetText(GmHandle block, const char* text, uint32_t tag)
{
    // The terminating zero is stored too: "abc" takes 4 data bytes, 10 with the entry's head.
    const int32_t n = text && *text ? static_cast<int32_t>(strlen(text)) + 1 : 0;
    return setTag(block, tag, n ? text : nullptr, n);
}

GmHandle flogGetBlock(GmHandle block)
{
    if (!flogHeadOk(block)) return nullptr;
    GmLock<unsigned char> p(block);
    uint16_t n = 0;
    const int32_t at = findTag(p.get(), kFlogTagRecentDbs, &n);
    if (at < 0 || n < 4) return nullptr;
    // The list counts its own length; one that its entry does not back is
    // taken as long as the entry.
    GmHandle copy = gmReAlloc(nullptr, n);
    if (!copy) return nullptr;
    GmLock<unsigned char> c(copy);
    memcpy(c.get(), p.get() + at + 6, n);
    const int32_t own = readAt<int32_t>(c.get(), 0);
    // In an entry of 20 bytes, a list that claims 50 is set to 20, while one that claims 12 keeps
    // 12.
    if (own < 4 || own > n) writeAt<int32_t>(c.get(), 0, n);
    return copy;
}

GmHandle flogSetBlock(GmHandle block, GmHandle list)
{
    if (!list) return setTag(block, kFlogTagRecentDbs, nullptr, 0);
    const uint32_t size = gmSize(list);
    GmLock<unsigned char> l(list);
    if (!l || size < 4) return block;
    int32_t n = readAt<int32_t>(l.get(), 0);
    // A length prefix the list's block does not back is replaced by the whole block size. The
    // stored prefix itself is not changed; flogGetBlock corrects it in the copy it hands out.
    if (n < 4 || static_cast<uint32_t>(n) > size) n = static_cast<int32_t>(size);
    return setTag(block, kFlogTagRecentDbs, l.get(), n);
}

void flogSetCounter(GmHandle block, int32_t count, int32_t increment)
{
    // The first setting wins; flogPutCounter overwrites without this test.
    if (!flogHeadOk(block) || flogCounterSet(block)) return;
    flogPutCounter(block, count, increment);
}

void flogPutCounter(GmHandle block, int32_t count, int32_t increment)
{
    if (!flogHeadOk(block)) return;
    GmLock<unsigned char> p(block);
    writeAt<int32_t>(p.get(), kFlogCounterAt, count);
    writeAt<int32_t>(p.get(), kFlogStepAt, increment);
    p.get()[kFlogCounterSetAt] = 1;
}

namespace {
// An unsound block reads as zero, so a count of 0 alone does not tell whether a counter exists;
// flogCounterSet does.
template <class T>
T headField(GmHandle block, int32_t at)
{
    if (!flogHeadOk(block)) return T{};
    GmLock<unsigned char> p(block);
    return readAt<T>(p.get(), at);
}
}  // namespace

bool flogCounterSet(GmHandle block) { return headField<uint8_t>(block, kFlogCounterSetAt) != 0; }
int32_t flogGetCount(GmHandle block) { return headField<int32_t>(block, kFlogCounterAt); }
int32_t flogGetStep(GmHandle block) { return headField<int32_t>(block, kFlogStepAt); }
uint8_t flogGetPrint(GmHandle block) { return headField<uint8_t>(block, kFlogPrintAt); }
uint32_t flogGetFlags(GmHandle block) { return headField<uint32_t>(block, kFlogFlagsAt); }

void flogAdvanceCounter(GmHandle block)
{
    if (!flogHeadOk(block)) return;
    GmLock<unsigned char> p(block);
    // The sum is formed in 64 bits so that it cannot overflow; storing it keeps the low 32 bits,
    // so 2147483647 plus 1 becomes -2147483648.
    const int64_t next = int64_t(readAt<int32_t>(p.get(), kFlogCounterAt)) + readAt<int32_t>(p.get(), kFlogStepAt);
    writeAt<int32_t>(p.get(), kFlogCounterAt, static_cast<int32_t>(next));
}

void flogSetPrint(GmHandle block, uint8_t option)
{
    if (!flogHeadOk(block)) return;
    GmLock<unsigned char> p(block);
    p.get()[kFlogPrintAt] = option;
}

bool flogShowsBase(GmHandle block) { return !flogHeadOk(block) || flogGetPrint(block) == 0; }

bool flogTitleMatches(GmHandle block, const char* title)
{
    char own[MAX_PATH + 1];
    if (!flogHeadOk(block) || !flogGetText(block, kFlogTagTitle, own, sizeof own)) return true;
    // The stored title is not empty here, so a null title, compared as empty text, does not match.
    return lstrcmpiA(own, title ? title : "") == 0;
}

// Entries of 4 and 10 data bytes need a total of 68 + 10 + 16 = 94; with no entries it must be 68.
bool flogCheck(GmHandle block)
{
    if (!flogHeadOk(block)) return false;
    GmLock<unsigned char> p(block);
    const int32_t total = readAt<int32_t>(p.get(), 0);
    const uint16_t count = readAt<uint16_t>(p.get(), kFlogCountAt);
    int64_t at = kFlogHead;
    for (uint16_t i = 0; i < count; ++i) {
        // Tested before the length is read, so the read stays inside the block. Data that overruns
        // the total is caught by the next pass or by the final comparison.
        if (at + 6 > total) return false;
        at += 6 + readAt<uint16_t>(p.get(), static_cast<int32_t>(at) + 4);
    }
    return at == total;
}
