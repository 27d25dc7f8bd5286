// The page directory: access to its entries, adding and inserting pages, and
// the sizes that saving and storing rely on.
#include "model/pgs.h"
#include <cstring>
#include "model/frm.h"
#include "model/pfile.h"
#include "model/objtree.h"
#include "model/pgdata.h"
#include "model/wsmodel.h"

namespace {
// Entries of a directory block, bounded by what the block holds.
int32_t entriesIn(GmHandle dir) { return dir ? static_cast<int32_t>(gmSize(dir) / sizeof(PageEntry)) : 0; }

// Answers a copy, so callers hold no lock on the directory afterwards. The index is checked
// against the block's size, not the form's page count.
bool readEntry(GmHandle dir, int i, PageEntry* out)
{
    if (!dir || i < 0 || i >= entriesIn(dir)) return false;
    GmLock<PageEntry> d(dir);
    if (!d) return false;
    *out = d.get()[i];
    return true;
}

// Answers the directory without locking it; the count comes from the form record and is not
// compared with the block's size here.
GmHandle formDir(GmHandle form, int16_t* count)
{
    *count = 0;
    if (!form || gmSize(form) < static_cast<uint32_t>(kFrmRecSize)) return nullptr;
    GmLock<FormRec> f(form);
    *count = f->pageCount;
    return f->pageDir;
}

void setFormDir(GmHandle form, GmHandle dir, int16_t count)
{
    GmLock<FormRec> f(form);
    f->pageDir = dir;
    f->pageCount = count;
}

// Grows the directory by one entry and opens a gap at `at`; answers the
// index filled, -1 when memory ran out (the directory is then unchanged).
int insertEntry(GmHandle form, GmHandle page, int at)
{
    int16_t count;
    GmHandle dir = formDir(form, &count);
    // One more page than INT16_MAX would not fit the record's 16-bit count. A directory shorter
    // than its count is refused too, because the move below would read past its end.
    if (count < 0 || count == INT16_MAX || (dir && entriesIn(dir) < count)) return -1;
    // Any position outside 0 to count means append; callers pass -1 for that.
    if (at < 0 || at > count) at = count;
    GmHandle grown = gmReAlloc(dir, (count + 1) * static_cast<int32_t>(sizeof(PageEntry)));
    if (!grown) return -1;
    {
        GmLock<PageEntry> d(grown);
        PageEntry* e = d.get();
        // With 5 entries and at = 2, entries 2 to 4 move to 3 to 5. The ranges overlap, hence
        // memmove; when appending, nothing moves.
        memmove(e + at + 1, e + at, (count - at) * sizeof(PageEntry));
        // The gap still holds the bytes of the entry that moved up. Clearing it keeps the new page
        // from sharing that entry's offset and temporary file name.
        memset(e + at, 0, sizeof(PageEntry));
        e[at].state = kPgdInMemory;
        e[at].page = page;
    }
    // Growing may have given the block another handle, so handle and count are stored together
    // once the entry is complete.
    setFormDir(form, grown, static_cast<int16_t>(count + 1));
    return at;
}
}  // namespace

GmHandle frmGetPgd(GmHandle form)
{
    int16_t count;
    return formDir(form, &count);
}

// The pointer is good only until the directory is resized, so no page may be added while it is
// held.
PageEntry* frmLockPgd(GmHandle form)
{
    GmHandle dir = frmGetPgd(form);
    return dir ? static_cast<PageEntry*>(gmLock(dir)) : nullptr;
}

// The directory is looked up again from the form, so it must still be the one that was locked.
// Without an open lock the call does nothing.
void frmUnlockPgd(GmHandle form)
{
    GmHandle dir = frmGetPgd(form);
    if (dir && gmLockCount(dir) > 0) gmUnlock(dir);
}

PageEntry* wsLockPgd(GmHandle ws) { return frmLockPgd(wsFormOf(ws)); }
void wsUnlockPgd(GmHandle ws) { frmUnlockPgd(wsFormOf(ws)); }

int32_t pgdGetOffset(GmHandle dir, int i)
{
    PageEntry e;
    return readEntry(dir, i, &e) ? e.offset : -1;
}

GmHandle pgdGetPage(GmHandle dir, int i)
{
    PageEntry e;
    return readEntry(dir, i, &e) ? e.page : nullptr;
}

// The index has to pass both the caller's page count and, in readEntry, the size of the block.
GmHandle pgdGetPageChecked(GmHandle dir, int n, int i)
{
    if (!dir || n <= 0 || i < 0 || i >= n) return nullptr;
    return pgdGetPage(dir, i);
}

// The state, offset and temporary name stay as they are: they tell where the stored bytes lie,
// which loading doesn't change.
GmHandle pgdSetLoaded(GmHandle dir, GmHandle page, int i)
{
    if (i < 0 || i >= entriesIn(dir)) return dir;
    int32_t size = pgStoredSize(page);
    GmLock<PageEntry> d(dir);
    d.get()[i].size = size;
    d.get()[i].page = page;
    return dir;
}

int32_t pgdSizeArrayBytes(int n) { return n < 2 ? 0 : 4 * n + 4; }

// Adds up in 64 bits and stops at INT32_MAX, so a huge form cannot wrap to a negative size. A
// count beyond the block is cut to what it holds.
int32_t pgdTotalSize(GmHandle dir, int n)
{
    if (!dir || n <= 0) return 0;
    if (n > entriesIn(dir)) n = entriesIn(dir);
    GmLock<PageEntry> d(dir);
    int64_t total = 0;
    for (int i = 0; i < n; ++i) total += d.get()[i].size;
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

// Works in two locked passes. The first sets the flags and object count and copies out the
// handles; the sizes are then measured with the page unlocked, and the second pass records them.
// With 500 bytes of objects, 60 of blocks and 200 from qzfObjTreeSize, storedBlockSize becomes 60,
// storedSize 560 and the answer 760.
int32_t pgStoredSize(GmHandle page)
{
    pgUpdateLength(page);
    GmHandle first, extra, palette;
    LayerState layers;
    {
        PgLock p(page);
        if (!p) return 0;
        PageData* d = p.data();
        d->blockFlags |= kPgStoresLayers;
        if (d->palette) d->blockFlags |= kPgStoresPalette;
        else d->blockFlags &= ~kPgStoresPalette;
        // A flag without its block would make the reader wait for a packet
        // that was never written.
        if (!d->extraBlock) d->blockFlags &= ~kPgStoresExtra;
        d->objCount = obCountList(d->firstObj);
        first = d->firstObj;
        // The extra block counts only when both its flag and its handle are set, so the size
        // agrees with the flags.
        extra = (d->blockFlags & kPgStoresExtra) ? d->extraBlock : nullptr;
        palette = d->palette;
        layers = d->layers;
    }
    int32_t blocks = qzfLayerStateSize(&layers) + (palette ? gmPrefixSize(palette) : 0) +
                     (extra ? gmPrefixSize(extra) : 0);
    int32_t objects = qzfObjListSize(first);
    {
        PgLock p(page);
        p.data()->storedBlockSize = blocks;
        p.data()->storedSize = objects + blocks;
    }
    return qzfObjTreeSize(page) + objects + blocks;
}

// A page that isn't loaded keeps the size recorded in its entry; a loaded one is measured again
// and the entry updated.
int32_t wsUpdateEntrySize(GmHandle ws, int i)
{
    GmHandle dir = frmGetPgd(wsFormOf(ws));
    if (i < 0 || i >= entriesIn(dir)) return 0;
    PageEntry e;
    if (!readEntry(dir, i, &e)) return 0;
    GmHandle page = e.page;
    if (!page) return e.size;
    int32_t size = pgStoredSize(page);
    GmLock<PageEntry> d(dir);
    d.get()[i].size = size;
    return size;
}

int frmAddPage(GmHandle form, GmHandle page)
{
    if (!form || !page) return -1;
    return insertEntry(form, page, -1);
}

// On a form of 3 pages, index 1 with after set gives position 2, in front of the last page; index
// 2 with after set gives 3, which appends. A negative index appends as well.
int frmInsertPage(GmHandle form, GmHandle page, int index, bool after)
{
    if (!form || !page) return -1;
    int16_t count = frmGetPageCount(form);
    int at = after ? index + 1 : index;
    if (index < 0 || at >= count) return insertEntry(form, page, -1);
    return insertEntry(form, page, at);
}

int wsAppendEntry(GmHandle ws, GmHandle entry)
{
    GmHandle form = wsFormOf(ws);
    if (!form || !entry || gmSize(entry) < sizeof(PageEntry)) return -1;
    PageEntry copy;
    {
        GmLock<PageEntry> e(entry);
        copy = *e.get();
    }
    int i = insertEntry(form, copy.page, -1);
    if (i < 0) return -1;
    // The directory is fetched anew because the insertion may have replaced it. Copying the whole
    // entry brings over its state, offset and temporary file name, which insertEntry had left
    // blank.
    GmLock<PageEntry> d(frmGetPgd(form));
    d.get()[i] = copy;
    return i;
}

// Only the entry's handle is cleared. The page itself is not freed, and the entry still says where
// its stored bytes are.
void pgdForgetPage(GmHandle form, int i)
{
    int16_t count;
    GmHandle dir = formDir(form, &count);
    if (i < 0 || i >= count || i >= entriesIn(dir)) return;
    GmLock<PageEntry> d(dir);
    d.get()[i].page = nullptr;
}
