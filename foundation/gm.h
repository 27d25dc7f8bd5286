// Movable memory blocks, byte buffers, length-prefixed blocks and element
// arrays. Every record of both programs lives in a block reached by its
// GmHandle; the null handle means "no block".
//
// Handles are stable: growing a block never changes its handle, so a record
// that stores a handle stays valid after the block it names has grown.
#pragma once
#include <cstdint>
#include <cstddef>

// A handle names this control record, which never moves; the bytes it owns
// are reallocated behind it. Only the allocator (gmblock.cpp) changes it;
// it is here so that the lock, unlock and size calls below, made for every
// record touched, are inline.
struct GmBlock {
    uint32_t magic;
    uint32_t size;
    int32_t locks;
    unsigned char* bytes;
    uint32_t cls;          // size class of the allocation (the allocator's)
    uint32_t pad;          // keeps the bytes behind the record 8-byte aligned
};
typedef GmBlock* GmHandle;
enum : uint32_t { kGmMagic = 0x6B6C4D47 };   // "GMlk", a live block
inline bool gmIsLive(GmHandle h) { return h && h->magic == kGmMagic; }

// The one allocator. Size 0 frees; sizes round up to a multiple of 4; a block
// never shrinks; growth is zero-filled. On failure (a negative size included)
// shows "Memory allocation failed" and answers none, leaving an existing
// block as it was.
GmHandle gmReAlloc(GmHandle h, int32_t size);
GmHandle gmGrowStep(GmHandle h, uint32_t needed, int16_t step);
// Take: answers a locked pointer to the module's scratch block of the size.
// Release (take false): unlocks and frees it, answers null. Taking size 0
// frees it as well.
void* gmScratch(int32_t size, bool take);

inline void* gmLock(GmHandle h)          // null for none
{
    if (!gmIsLive(h)) return nullptr;
    ++h->locks;
    return h->bytes;
}
inline void gmUnlock(GmHandle h)
{
    if (gmIsLive(h) && h->locks > 0) --h->locks;
}
inline uint32_t gmSize(GmHandle h) { return gmIsLive(h) ? h->size : 0; }   // 0 for none
int gmLockCount(GmHandle h);
void gmFree(GmHandle h);           // same as gmReAlloc(h, 0)

// Blocks from strings and bytes (each answers a new block the caller frees).
GmHandle gmFromStr(const char* s);
GmHandle gmStrCat(GmHandle h, const char* s);
GmHandle gmFromBytes(const void* p, int32_t n);
GmHandle gmDup(GmHandle h);
GmHandle gmCopy(GmHandle target, GmHandle source);
GmHandle gmCopyOrFree(GmHandle target, GmHandle source);
void gmZero(GmHandle h);

// Byte ranges in a block.
GmHandle gmWriteBytes(GmHandle h, int32_t offset, const void* p, int32_t n);
GmHandle gmReplaceBytes(GmHandle h, int32_t length, int32_t offset, int32_t oldCount,
                        const void* p, int32_t newCount);

// Raw buffers: the caller guarantees the room.
void bufMove(void* dst, const void* src, int32_t n);
void bufShift(void* dst, const void* src, int32_t n);
void bufFill(void* p, int value, int32_t n);
int16_t bufCompare(const void* a, const void* b, int32_t n);
int bufIsZero(const void* p, int32_t n);
int32_t bufDeleteRange(void* p, uint32_t length, uint32_t offset, uint32_t n);
void bufInsertBytes(void* p, int32_t length, int32_t offset, const void* src, int32_t n);
int32_t bufReplaceBytes(void* base, int32_t length, void* at, int32_t oldCount,
                        const void* src, int32_t newCount);

// Length-prefixed blocks (PrefixBuf): int32 total length, then the data.
int32_t gmPrefixSize(GmHandle h);
void gmPrefixSetSize(GmHandle h, int32_t length);
GmHandle gmPrefixFromBytes(const void* p, int32_t n);
GmHandle gmPrefixFromStr(const char* s);
GmHandle gmPrefixDup(GmHandle h);
GmHandle gmPrefixCopy(GmHandle target, GmHandle source);
int16_t gmPrefixCompare(GmHandle a, GmHandle b);
GmHandle gmPrefixWrap(GmHandle h);
GmHandle gmPrefixAppend(GmHandle h, const void* p, int32_t n);

// Element arrays: the owner keeps the count beside the handle.
GmHandle gmPutElem(GmHandle h, int32_t index, const void* elem, int32_t size);
int gmGetElem(GmHandle h, int32_t count, int32_t index, void* out, int32_t size);
void gmDeleteElem(GmHandle h, int32_t count, int32_t index, int32_t size);
void bufDeleteElem(void* p, int32_t count, int32_t index, int32_t size);
int gmPopElem(GmHandle* h, int32_t* count, void* out, int32_t size, bool freeEmpty);
void arrMoveElem(void* p, int32_t count, int32_t from, int32_t to, int32_t size);
int16_t arrIndexAtPos(int32_t pos, int32_t start, const int32_t* widths, int16_t count);
int cmpInts(const void* a, const void* b);
void arrSortInts(int32_t* values, int32_t n);

// Test and batch seams.
// Makes the n-th platform allocation from now on fail (1 = the next one);
// 0 switches injection off.
void gmFailAfter(int n);
// Number of blocks alive now, for leak checks.
int32_t gmLiveBlocks();

// Locks a block for the lifetime of the guard.
template <class T = unsigned char>
class GmLock {
public:
    explicit GmLock(GmHandle h) : h_(h), p_(static_cast<T*>(gmLock(h))) {}
    ~GmLock() { if (p_) gmUnlock(h_); }
    GmLock(const GmLock&) = delete;
    GmLock& operator=(const GmLock&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
private:
    GmHandle h_;
    T* p_;
};
