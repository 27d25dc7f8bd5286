// The block allocator: a handle names a small fixed control record that
// never moves; the bytes it owns are reallocated behind it. That keeps every
// stored handle valid when its block grows. A new block's bytes sit right
// behind its control record, in the same allocation; only when the block
// grows do they move into an allocation of their own.
//
// Small blocks (records, names, short lists: most of a loaded form) come
// from slabs carved into a few size classes and go back to their class's
// free list, so that loading or saving a page costs no system heap call per
// record. Slabs are kept for reuse; larger blocks go to the system heap.
#include "foundation/gm.h"
#include "foundation/msg.h"
#include <windows.h>
#include <cstring>

namespace {
const uint32_t kDead = 0x64616544;
int32_t g_live = 0;
int g_failCountdown = 0;
GmHandle g_scratch = nullptr;

bool valid(GmHandle h) { return gmIsLive(h); }

// Answers true when fault injection says this platform allocation fails.
bool injectedFailure()
{
    if (g_failCountdown <= 0) return false;
    return --g_failCountdown == 0;
}

void* platformAlloc(uint32_t size)
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

// Size classes of control record and bytes together, in steps of 32 bytes.
enum : uint32_t { kClassStep = 32, kClasses = 16, kSlabSize = 64 * 1024 };
struct FreeCell { FreeCell* next; };
FreeCell* g_free[kClasses] = {};
unsigned char* g_slabNext = nullptr;
uint32_t g_slabLeft = 0;

// The class of a whole allocation of n bytes, kClasses when too large.
uint32_t classOf(uint32_t n) { return n == 0 ? 0 : (n - 1) / kClassStep; }

// A zero-filled cell of class c, or null when the system has no slab left.
void* cellAlloc(uint32_t c)
{
    const uint32_t size = (c + 1) * kClassStep;
    void* p;
    if (g_free[c]) {
        p = g_free[c];
        g_free[c] = g_free[c]->next;
    } else {
        if (g_slabLeft < size) {
            // The rest of the old slab is too small for this class: it goes
            // to the free list of the largest class it still holds.
            if (g_slabLeft >= kClassStep) {
                const uint32_t rest = g_slabLeft / kClassStep - 1;
                FreeCell* cell = reinterpret_cast<FreeCell*>(g_slabNext);
                cell->next = g_free[rest];
                g_free[rest] = cell;
            }
            g_slabNext = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, kSlabSize));
            g_slabLeft = g_slabNext ? static_cast<uint32_t>(kSlabSize) : 0u;
            if (!g_slabNext) return nullptr;
        }
        p = g_slabNext;
        g_slabNext += size;
        g_slabLeft -= size;
    }
    memset(p, 0, size);
    return p;
}

// A cell goes back to its class's list; its slab is never given back.
void cellFree(void* p, uint32_t c)
{
    FreeCell* cell = static_cast<FreeCell*>(p);
    cell->next = g_free[c];
    g_free[c] = cell;
}

void* platformGrow(void* p, uint32_t size)
{
    return HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, p, size);
}

void reportFailure()
{
    // Built without allocating, so a failure to allocate cannot recurse.
    msgBoxStatic(nullptr, "Memory allocation failed", " Error", MB_OK | MB_ICONSTOP);
}

unsigned char* inlineBytes(GmHandle h) { return reinterpret_cast<unsigned char*>(h + 1); }

void release(GmHandle h)
{
    if (h->bytes != inlineBytes(h)) HeapFree(GetProcessHeap(), 0, h->bytes);
    h->magic = kDead;
    h->bytes = nullptr;
    if (h->cls < kClasses) cellFree(h, h->cls);
    else HeapFree(GetProcessHeap(), 0, h);
    --g_live;
}
}  // namespace

GmHandle gmReAlloc(GmHandle h, int32_t size)
{
    if (h && !valid(h)) return nullptr;
    if (size == 0) {
        if (h) release(h);
        return nullptr;
    }
    // A negative size (usually a length that overflowed) asks for more than
    // the platform can give: it fails and is reported, and never frees.
    if (size < 0) {
        reportFailure();
        return nullptr;
    }
    uint32_t rounded = (static_cast<uint32_t>(size) + 3u) & ~3u;
    if (h && h->size >= rounded) return h;
    // One counted allocation per creation or growth, for fault injection.
    if (injectedFailure()) {
        reportFailure();
        return nullptr;
    }
    if (!h) {
        GmBlock* b = nullptr;
        uint32_t cls = kClasses;
        if (rounded <= 0xFFFFFFFFu - sizeof(GmBlock)) {
            cls = classOf(sizeof(GmBlock) + rounded);
            if (cls < kClasses) b = static_cast<GmBlock*>(cellAlloc(cls));
            else b = static_cast<GmBlock*>(platformAlloc(sizeof(GmBlock) + rounded));
        }
        if (!b) {
            reportFailure();
            return nullptr;
        }
        b->cls = cls;
        b->magic = kGmMagic;
        b->size = rounded;
        b->locks = 0;
        b->bytes = inlineBytes(b);
        ++g_live;
        return b;
    }
    void* grown;
    if (h->bytes == inlineBytes(h)) {
        grown = platformAlloc(rounded);
        if (grown) memcpy(grown, h->bytes, h->size);
    } else {
        grown = platformGrow(h->bytes, rounded);
    }
    if (!grown) {
        reportFailure();
        return nullptr;
    }
    h->bytes = static_cast<unsigned char*>(grown);
    h->size = rounded;
    return h;
}

GmHandle gmGrowStep(GmHandle h, uint32_t needed, int16_t step)
{
    uint32_t size = gmSize(h);
    if (size >= needed) return h;
    uint32_t inc = step > 0 ? static_cast<uint32_t>(step) : 1u;
    uint32_t steps = (needed - size + inc - 1) / inc;
    uint64_t target = static_cast<uint64_t>(size) + static_cast<uint64_t>(steps) * inc;
    if (target > 0x7FFFFFFF) return nullptr;
    return gmReAlloc(h, static_cast<int32_t>(target));
}

void* gmScratch(int32_t size, bool take)
{
    if (!take) {
        if (g_scratch) {
            gmUnlock(g_scratch);
            gmReAlloc(g_scratch, 0);
            g_scratch = nullptr;
        }
        return nullptr;
    }
    if (size == 0) {
        // Size 0 frees the block: nothing is left to release.
        gmReAlloc(g_scratch, 0);
        g_scratch = nullptr;
        return nullptr;
    }
    GmHandle h = gmReAlloc(g_scratch, size);
    if (!h) return nullptr;
    g_scratch = h;
    return gmLock(h);
}

int gmLockCount(GmHandle h) { return valid(h) ? h->locks : 0; }

void gmFree(GmHandle h) { gmReAlloc(h, 0); }

void gmFailAfter(int n) { g_failCountdown = n > 0 ? n : 0; }

int32_t gmLiveBlocks() { return g_live; }
