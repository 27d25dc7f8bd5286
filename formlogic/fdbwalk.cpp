// Walking a form database definition: every block and entry is checked
// against the bytes it lies in before anything of it is read.
#include "formlogic/fdbwalk.h"
#include <cstring>

namespace {
// Names have any length, so what follows them may be unaligned; copying the bytes avoids a
// misaligned read.
int32_t read32(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

int16_t read16(const uint8_t* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}

// Returns false like a normal end of the walk; the flag is what tells the two apart.
bool damaged(FormDbIter* it)
{
    it->damaged = true;
    return false;
}

// The entry at it->entry must hold its six bytes and a NUL inside its block.
bool loadEntry(FormDbIter* it)
{
    // Seven bytes are the six of the entry and the NUL of an empty name. Testing the order first
    // keeps the unsigned subtraction from wrapping.
    if (it->entry > it->blockEnd || it->blockEnd - it->entry < 7) return damaged(it);
    const void* nul = memchr(it->base + it->entry + 6, 0, it->blockEnd - it->entry - 6);
    return nul ? true : damaged(it);
}

// Enters blocks from it->block on until one has entries.
bool enterBlock(FormDbIter* it)
{
    while (it->block < it->blocks) {
        const uint32_t at = it->blockStart;
        if (at > it->end || it->end - at < kFdbBlockHeadSize) return damaged(it);
        const int32_t length = read32(it->base + at);
        // A length below the head size is damage; requiring at least the head also makes each step
        // to the next block move forward.
        if (length < kFdbBlockHeadSize || static_cast<uint32_t>(length) > it->end - at)
            return damaged(it);
        const int16_t count = read16(it->base + at + 38);
        if (count < 0) return damaged(it);
        it->blockEnd = at + static_cast<uint32_t>(length);
        it->count = count;
        it->inBlock = 0;
        it->entry = at + kFdbBlockHeadSize;
        if (count > 0) return loadEntry(it);
        // An empty block is passed over without using up a running index.
        ++it->block;
        it->blockStart = it->blockEnd;
    }
    return false;
}
}  // namespace

bool fdbWalkStart(FormDbIter* it, const uint8_t* base, uint32_t start, uint32_t end,
                  int16_t blocks)
{
    it->base = base;
    it->end = end;
    it->blocks = blocks;
    it->block = 0;
    it->blockStart = start;
    it->blockEnd = start;
    it->inBlock = it->count = 0;
    it->entry = start;
    it->running = 0;
    it->damaged = blocks < 0;
    // A negative block count is damage, while a missing base merely gives no entries.
    if (it->damaged || !base) return false;
    return enterBlock(it);
}

bool fdbWalkNext(FormDbIter* it)
{
    if (it->damaged) return false;
    // Reaching the index limit counts as damage, so a definition with too many entries fails
    // fdbIsSound as a whole.
    if (++it->running >= kFdbIndexLimit) return damaged(it);
    // An entry named "City" takes 6 + 4 + 1 = 11 bytes. The strlen stays inside the block because
    // loadEntry has already found the NUL.
    it->entry += 6 + static_cast<uint32_t>(strlen(fdbWalkName(it))) + 1;
    if (++it->inBlock < it->count) return loadEntry(it);
    ++it->block;
    // The next block starts where the stored length says, not behind the last entry, so spare
    // bytes at a block's end are skipped.
    it->blockStart = it->blockEnd;
    return enterBlock(it);
}

// Valid only while the last start or next returned true; the pointer leads into the walked bytes
// and lives as long as their lock.
const char* fdbWalkName(const FormDbIter* it)
{
    return reinterpret_cast<const char*>(it->base + it->entry + 6);
}

int16_t fdbWalkType(const FormDbIter* it) { return read16(it->base + it->entry); }

// The six bytes ahead of the name, in two parts; the first two bytes of lead are what fdbWalkType
// returns.
FormDbTypeInfo fdbWalkTypeInfo(const FormDbIter* it)
{
    FormDbTypeInfo t;
    memcpy(&t.lead, it->base + it->entry, 4);
    memcpy(&t.tail, it->base + it->entry + 4, 2);
    return t;
}

// Runs the complete walk and reports whether it met damage. Data too short for a head, or claiming
// a total below it, passes as having no blocks, so callers that read the head must test the sizes
// themselves.
bool fdbIsSound(const void* bytes, uint32_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (!p || size < 4) return true;
    const uint32_t total = static_cast<uint32_t>(read32(p));
    if (total < kFdbHeadSize) return true;
    if (total > size) return false;
    FormDbIter it;
    bool more = fdbWalkStart(&it, p, kFdbHeadSize, total, read16(p + 40));
    while (more) more = fdbWalkNext(&it);
    return !it.damaged;
}

// The lock is held for the object's lifetime, even when ok() is false, so names from a walk stay
// valid until it is destroyed.
FdbAccess::FdbAccess(GmHandle formId)
    : h_(formId), p_(static_cast<const uint8_t*>(gmLock(formId))), total_(0), blocks_(0), ok_(false)
{
    if (!p_) return;
    const uint32_t size = gmSize(h_);
    if (size < kFdbHeadSize) return;
    total_ = static_cast<uint32_t>(read32(p_));
    if (total_ < kFdbHeadSize || !fdbIsSound(p_, size)) return;
    blocks_ = read16(p_ + 40);
    ok_ = true;
}

FdbAccess::~FdbAccess()
{
    if (p_) gmUnlock(h_);
}

bool FdbAccess::start(FormDbIter* it) const
{
    if (!ok_) return false;
    return fdbWalkStart(it, p_, kFdbHeadSize, total_, blocks_);
}

void fdbCopyName(char* out, const char* name)
{
    size_t n = strnlen(name, kFdbNameMax);
    memcpy(out, name, n);
    // Fills the rest of the 32 bytes, which both ends the name and leaves no old bytes behind it.
    memset(out + n, 0, 32 - n);
}

// A non-null result leaves formId locked and the caller must unlock it; on failure the lock is
// already released.
const FormDbHead* fdbLockHead(GmHandle formId)
{
    const uint8_t* p = static_cast<const uint8_t*>(gmLock(formId));
    if (!p) return nullptr;
    const uint32_t size = gmSize(formId);
    if (size < kFdbHeadSize || static_cast<uint32_t>(read32(p)) < kFdbHeadSize || !fdbIsSound(p, size)) {
        gmUnlock(formId);
        return nullptr;
    }
    return reinterpret_cast<const FormDbHead*>(p);
}

const uint8_t* fdbFirstBlock(const FormDbHead* head)
{
    if (!head || head->blockCount <= 0) return nullptr;
    return reinterpret_cast<const uint8_t*>(head) + kFdbHeadSize;
}

int16_t fdbBlockCount(const FormDbHead* head) { return head ? head->blockCount : 0; }

int32_t fdbBlocksSize(const FormDbHead* head)
{
    return head && head->total >= kFdbHeadSize ? static_cast<int32_t>(head->total - kFdbHeadSize) : 0;
}

// Checks no bounds and knows nothing of block heads, so it suits only entries of a checked block,
// with the caller counting them.
const uint8_t* fdbNextField(const uint8_t* entry)
{
    if (!entry) return nullptr;
    return entry + 6 + strlen(reinterpret_cast<const char*>(entry + 6)) + 1;
}

// Null may also mean a sound definition without entries, and then the lock is still held. Call
// fdbIterEnd in every case.
const uint8_t* fdbIterStart(FormDbIter* it, GmHandle formId)
{
    memset(it, 0, sizeof *it);
    it->formId = formId;
    const FormDbHead* head = fdbLockHead(formId);
    if (!head) {
        it->formId = nullptr;
        return nullptr;
    }
    const uint8_t* base = reinterpret_cast<const uint8_t*>(head);
    if (!fdbWalkStart(it, base, kFdbHeadSize, head->total, head->blockCount)) return nullptr;
    return base + it->entry;
}

const uint8_t* fdbIterNext(FormDbIter* it)
{
    if (!it || !it->base || !fdbWalkNext(it)) return nullptr;
    return it->base + it->entry;
}

void fdbIterEnd(FormDbIter* it)
{
    if (!it) return;
    if (it->formId && it->base) gmUnlock(it->formId);
    // Cleared so that a second call does not unlock again.
    it->formId = nullptr;
    it->base = nullptr;
}

// Counts the entries plus one for each block: two blocks with 3 and 1 entries give 6. Damage
// anywhere gives 0 rather than a partial count.
int32_t fdbImageBlockCount(const uint8_t* firstBlock, int16_t blockCount, int32_t bytes)
{
    if (!firstBlock || blockCount <= 0 || bytes <= 0) return 0;
    FormDbIter it;
    int32_t entries = 0;
    bool more = fdbWalkStart(&it, firstBlock, 0, static_cast<uint32_t>(bytes), blockCount);
    while (more) {
        ++entries;
        more = fdbWalkNext(&it);
    }
    if (it.damaged) return 0;
    return entries + blockCount;
}
