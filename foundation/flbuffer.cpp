// Buffered writing: the bytes written to a guarded handle collect in a
// 64 KB buffer and go to the system in large writes, each one checked.
#include "foundation/flfile.h"
#include "foundation/flbuffer.h"
#include <cstring>

struct FlBufferedWrites::State {
    HANDLE h;
    std::vector<uint8_t> bytes;
    uint32_t used;
    bool failed;
    // The file position behind the buffered bytes, once learnt: a writer
    // that asks its position for every page then makes no system call.
    bool posKnown;
    uint32_t pos;
};

namespace {
enum { kBufferSize = 64 * 1024, kMaxGuards = 8 };
FlBufferedWrites::State* g_active[kMaxGuards] = {};

bool handleUsable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }

// Writes n bytes straight to the file; a refused or short write marks the
// state failed. Answers the bytes the system took.
uint32_t writeThrough(FlBufferedWrites::State* st, const void* p, uint32_t n)
{
    DWORD put = 0;
    if (!flGetOsHooks().writeFile(st->h, p, n, &put, nullptr)) put = 0;
    if (put != n) {
        st->failed = true;
        st->posKnown = false;
    }
    st->pos += put;
    return put;
}

bool drain(FlBufferedWrites::State* st)
{
    if (st->failed) return false;
    if (st->used) {
        uint32_t n = st->used;
        st->used = 0;
        writeThrough(st, st->bytes.data(), n);
    }
    return !st->failed;
}

void unregister(FlBufferedWrites::State* st)
{
    for (auto& a : g_active)
        if (a == st) a = nullptr;
}
}  // namespace

FlBufferedWrites::FlBufferedWrites(HANDLE h) : st_(nullptr)
{
    if (!handleUsable(h) || flBufferOf(h)) return;
    for (auto& a : g_active) {
        if (a) continue;
        st_ = new State{h, std::vector<uint8_t>(kBufferSize), 0, false, false, 0};
        a = st_;
        return;
    }
    // With every slot taken the handle is simply written unbuffered.
}

FlBufferedWrites::~FlBufferedWrites()
{
    if (!st_) return;
    if (st_->h != INVALID_HANDLE_VALUE) drain(st_);
    unregister(st_);
    delete st_;
}

bool FlBufferedWrites::flush()
{
    if (!st_) return true;
    if (st_->h != INVALID_HANDLE_VALUE) drain(st_);
    return !st_->failed;
}

FlBufferedWrites::State* flBufferOf(HANDLE h)
{
    if (!handleUsable(h)) return nullptr;
    for (auto* a : g_active)
        if (a && a->h == h) return a;
    return nullptr;
}

uint32_t flBufferWrite(FlBufferedWrites::State* st, const void* p, uint32_t n)
{
    if (st->failed) return 0;
    if (st->used + static_cast<uint64_t>(n) > st->bytes.size() && !drain(st)) return 0;
    if (n >= st->bytes.size()) return writeThrough(st, p, n);
    memcpy(st->bytes.data() + st->used, p, n);
    st->used += n;
    return n;
}

uint32_t flBufferPending(const FlBufferedWrites::State* st) { return st->used; }

bool flBufferKnownPos(const FlBufferedWrites::State* st, uint32_t* pos)
{
    if (!st->posKnown) return false;
    *pos = st->pos;
    return true;
}

void flBufferSetPos(FlBufferedWrites::State* st, bool known, uint32_t pos)
{
    st->posKnown = known;
    st->pos = pos;
}

bool flBufferFlush(FlBufferedWrites::State* st) { return drain(st); }

void flBufferClosing(FlBufferedWrites::State* st)
{
    drain(st);
    // The handle may be reused by the next file opened: forget it.
    st->h = INVALID_HANDLE_VALUE;
    unregister(st);
}

uint8_t* flWriteRoom(HANDLE h, uint32_t n)
{
    FlBufferedWrites::State* st = flBufferOf(h);
    if (!st || st->failed || n == 0 || n >= st->bytes.size()) return nullptr;
    if (st->used + n > st->bytes.size() && !drain(st)) return nullptr;
    return st->bytes.data() + st->used;
}

uint32_t flWriteCommit(HANDLE h, uint32_t n)
{
    FlBufferedWrites::State* st = flBufferOf(h);
    if (!st || st->failed || n == 0 || st->used + static_cast<uint64_t>(n) > st->bytes.size()) return 0;
    st->used += n;
    return n;
}
