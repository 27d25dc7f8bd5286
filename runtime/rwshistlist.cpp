// The page-history list block: walking its entries with every length
// checked, adding with the drop of the entries after the current one and of
// the oldest at the 16-bit limit, and releasing the records entries keep.
#include "runtime/rwshist.h"
#include <cstring>
#include <string>

namespace {
const uint32_t kHead = sizeof(PageHistory);
const uint32_t kEntryHead = sizeof(PageHistoryEntry);

// The bytes of the list that are its own: the total length when it fits the
// block and holds the head, else 0 (a damaged list walks no entry).
uint32_t totalOf(const uint8_t* p, uint32_t held)
{
    if (!p || held < kHead) return 0;
    PageHistory h;
    memcpy(&h, p, sizeof h);
    if (h.length < static_cast<int32_t>(kHead) || static_cast<uint32_t>(h.length) > held) return 0;
    return static_cast<uint32_t>(h.length);
}

// The length of the entry at off when it is sound: at least the head and a
// NUL, inside the total, its target ended inside it. 0 otherwise.
uint32_t entryLength(const uint8_t* p, uint32_t total, uint32_t off)
{
    if (off > total || total - off < kEntryHead + 1) return 0;
    int32_t n = 0;
    memcpy(&n, p + off, sizeof n);
    if (n < static_cast<int32_t>(kEntryHead + 1) || static_cast<uint32_t>(n) > total - off) return 0;
    const char* target = reinterpret_cast<const char*>(p + off + kEntryHead);
    if (!memchr(target, 0, static_cast<size_t>(n) - kEntryHead)) return 0;
    return static_cast<uint32_t>(n);
}

// Walks the sound entries (at most the head's count, and at most limit):
// their number, the offset of entry `index` in *at (0 when there is no such
// entry) and the offset just past the last entry walked in *end.
int16_t walk(const uint8_t* p, uint32_t held, int16_t index, uint32_t* at, uint32_t* end,
             int16_t limit = kRwsHistMax)
{
    if (at) *at = 0;
    if (end) *end = kHead;
    const uint32_t total = totalOf(p, held);
    if (!total) return 0;
    PageHistory h;
    memcpy(&h, p, sizeof h);
    int16_t n = 0;
    uint32_t off = kHead;
    while (n < h.count && n < limit) {
        const uint32_t len = entryLength(p, total, off);
        if (!len) break;
        if (n == index && at) *at = off;
        off += len;
        ++n;
    }
    if (end) *end = off;
    return n;
}

PageHistoryEntry entryHead(const uint8_t* p, uint32_t off)
{
    PageHistoryEntry e;
    memcpy(&e, p + off, sizeof e);
    return e;
}

void setRecord(uint8_t* p, uint32_t off, int16_t recordKind, GmHandle record)
{
    PageHistoryEntry e = entryHead(p, off);
    e.recordKind = recordKind;
    e.record = record;
    memcpy(p + off, &e, sizeof e);
}

// Releases the records of the sound entries from..to-1 (one walk).
void releaseRange(uint8_t* p, uint32_t held, int16_t from, int16_t to)
{
    const uint32_t total = totalOf(p, held);
    uint32_t off = kHead;
    for (int16_t i = 0; total && i < to; ++i) {
        const uint32_t len = entryLength(p, total, off);
        if (!len) return;
        if (i >= from) {
            const PageHistoryEntry e = entryHead(p, off);
            rwsHistRelease(e.recordKind, e.record);
            setRecord(p, off, kRwsHistNoRecord, nullptr);
        }
        off += len;
    }
}

void writeHead(uint8_t* p, uint32_t length, int16_t count, int16_t current)
{
    PageHistory h = {static_cast<int32_t>(length), 0, count, current};
    memcpy(p, &h, sizeof h);
}

GmHandle newList(const char* target, int16_t kind)
{
    const uint32_t entry = kEntryHead + static_cast<uint32_t>(strlen(target)) + 1;
    GmHandle list = gmReAlloc(nullptr, static_cast<int32_t>(kHead + entry));
    GmLock<uint8_t> p(list);
    if (!p) {
        gmFree(list);
        return nullptr;
    }
    writeHead(p.get(), kHead + entry, 1, 0);
    PageHistoryEntry e = {static_cast<int32_t>(entry), 0, kind, kRwsHistNoRecord, nullptr};
    memcpy(p.get() + kHead, &e, sizeof e);
    memcpy(p.get() + kHead + kEntryHead, target, entry - kEntryHead);
    return list;
}
}  // namespace

void rwsHistRelease(int16_t recordKind, GmHandle record)
{
    if (!record) return;
    if (recordKind == kRwsHistRecordFile) {
        char path[MAX_PATH] = "";
        {
            GmLock<char> t(record);
            if (t) {
                const size_t n = strnlen(t.get(), gmSize(record));
                if (n < sizeof path) memcpy(path, t.get(), n);
            }
        }
        if (path[0]) DeleteFileA(path);
    }
    gmFree(record);
}

GmHandle rwsHistAdd(GmHandle list, const char* target, int16_t kind)
{
    if (!target) return list;
    // A block too small for its head is no list.
    if (list && gmSize(list) < kHead) {
        gmFree(list);
        list = nullptr;
    }
    if (!list) return newList(target, kind);
    const uint32_t entry = kEntryHead + static_cast<uint32_t>(strlen(target)) + 1;
    uint32_t keepEnd = 0;
    int16_t keep = 0;
    {
        GmLock<uint8_t> p(list);
        if (!p) return list;
        const uint32_t held = gmSize(list);
        const int16_t n = walk(p.get(), held, -1, nullptr, nullptr);
        int16_t cur = rwsHistCurrent(list);
        if (cur < 0 || cur >= n) cur = static_cast<int16_t>(n - 1);
        // The entries after the current one are gone for good: Forward can
        // no longer reach them.
        releaseRange(p.get(), held, static_cast<int16_t>(cur + 1), n);
        keep = static_cast<int16_t>(cur + 1);
        // The count is a 16-bit word: the oldest entry goes (with its
        // temporary file) rather than the count wrapping below zero.
        if (keep >= kRwsHistMax) {
            const int16_t drop = static_cast<int16_t>(keep - kRwsHistMax + 1);
            releaseRange(p.get(), held, 0, drop);
            uint32_t from = 0, end = 0;
            walk(p.get(), held, drop, &from, nullptr);
            walk(p.get(), held, -1, nullptr, &end, keep);
            if (from) {
                memmove(p.get() + kHead, p.get() + from, end - from);
                end = kHead + (end - from);
            } else {
                end = kHead;
            }
            keep = static_cast<int16_t>(keep - drop);
            writeHead(p.get(), end, keep, static_cast<int16_t>(keep - 1));
        } else {
            uint32_t end = 0;
            walk(p.get(), held, -1, nullptr, &end, keep);
            writeHead(p.get(), end, keep, static_cast<int16_t>(keep - 1));
        }
        keepEnd = totalOf(p.get(), held);
    }
    // The block grows by half its size at least, so that a long history is
    // not copied on every page.
    const uint32_t needed = keepEnd + entry;
    const uint32_t held = gmSize(list);
    GmHandle grown = list;
    if (held < needed) {
        const uint32_t more = held / 2 > entry ? held / 2 : entry;
        grown = gmReAlloc(list, static_cast<int32_t>(held + more));
        if (!grown) return list;
    }
    GmLock<uint8_t> p(grown);
    if (!p) return grown;
    PageHistoryEntry e = {static_cast<int32_t>(entry), 0, kind, kRwsHistNoRecord, nullptr};
    memcpy(p.get() + keepEnd, &e, sizeof e);
    memcpy(p.get() + keepEnd + kEntryHead, target, entry - kEntryHead);
    writeHead(p.get(), needed, static_cast<int16_t>(keep + 1), keep);
    return grown;
}

void rwsHistFree(GmHandle list)
{
    if (!list) return;
    {
        GmLock<uint8_t> p(list);
        if (p) {
            const uint32_t held = gmSize(list);
            releaseRange(p.get(), held, 0, walk(p.get(), held, -1, nullptr, nullptr));
        }
    }
    gmFree(list);
}

int16_t rwsHistCount(GmHandle list)
{
    GmLock<uint8_t> p(list);
    return p ? walk(p.get(), gmSize(list), -1, nullptr, nullptr) : 0;
}

int16_t rwsHistCurrent(GmHandle list)
{
    GmLock<uint8_t> p(list);
    if (!p || !totalOf(p.get(), gmSize(list))) return -1;
    PageHistory h;
    memcpy(&h, p.get(), sizeof h);
    const int16_t n = walk(p.get(), gmSize(list), -1, nullptr, nullptr);
    return h.current >= 0 && h.current < n ? h.current : -1;
}

bool rwsHistSetCurrent(GmHandle list, int16_t index)
{
    GmLock<uint8_t> p(list);
    if (!p || index < 0 || index >= walk(p.get(), gmSize(list), -1, nullptr, nullptr)) return false;
    PageHistory h;
    memcpy(&h, p.get(), sizeof h);
    h.current = index;
    memcpy(p.get(), &h, sizeof h);
    return true;
}

bool rwsHistTarget(GmHandle list, int16_t index, char* out, size_t size)
{
    if (!out || !size) return false;
    out[0] = 0;
    GmLock<uint8_t> p(list);
    uint32_t at = 0;
    if (!p || index < 0) return false;
    walk(p.get(), gmSize(list), index, &at, nullptr);
    if (!at) return false;
    const char* t = reinterpret_cast<const char*>(p.get() + at + kEntryHead);
    const size_t n = strlen(t);   // ended inside the entry: the walk checked it
    const size_t copy = n < size - 1 ? n : size - 1;
    memcpy(out, t, copy);
    out[copy] = 0;
    return true;
}

bool rwsHistEntry(GmHandle list, int16_t index, PageHistoryEntry* out)
{
    GmLock<uint8_t> p(list);
    uint32_t at = 0;
    if (!p || index < 0) return false;
    walk(p.get(), gmSize(list), index, &at, nullptr);
    if (!at) return false;
    if (out) *out = entryHead(p.get(), at);
    return true;
}

bool rwsHistKeep(GmHandle list, int16_t index, int16_t recordKind, GmHandle record)
{
    GmLock<uint8_t> p(list);
    uint32_t at = 0;
    if (p && index >= 0) walk(p.get(), gmSize(list), index, &at, nullptr);
    if (!at) {
        rwsHistRelease(recordKind, record);
        return false;
    }
    const PageHistoryEntry e = entryHead(p.get(), at);
    if (e.record != record) rwsHistRelease(e.recordKind, e.record);
    setRecord(p.get(), at, record ? recordKind : kRwsHistNoRecord, record);
    return true;
}

GmHandle rwsHistTake(GmHandle list, int16_t index, int16_t* recordKind)
{
    if (recordKind) *recordKind = kRwsHistNoRecord;
    GmLock<uint8_t> p(list);
    uint32_t at = 0;
    if (p && index >= 0) walk(p.get(), gmSize(list), index, &at, nullptr);
    if (!at) return nullptr;
    const PageHistoryEntry e = entryHead(p.get(), at);
    if (recordKind) *recordKind = e.recordKind;
    setRecord(p.get(), at, kRwsHistNoRecord, nullptr);
    return e.record;
}

GmHandle rwsHistJoinTargets(GmHandle list)
{
    const int16_t n = rwsHistCount(list);
    std::string text;
    for (int16_t i = 0; i < n; ++i) {
        char target[MAX_PATH + 16];
        if (!rwsHistTarget(list, i, target, sizeof target)) break;
        if (i > 0) text += '\n';
        text += target;
    }
    return n > 0 ? gmFromStr(text.c_str()) : nullptr;
}
