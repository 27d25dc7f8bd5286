// The edit table's working copies and its two pools.
//
// Pools keep one NUL-ended string per cell with text and one 16 + n byte
// block per entry cell, in the order they were made; the cells hold their
// offsets. Every insertion or removal fixes the larger offsets in one pass.
#include "tables/tbedit.h"
#include <cstring>
#include <vector>
#include "foundation/app.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/tag.h"
#include "model/objgeom.h"
#include "richtext/txcode.h"
#include "tables/tbcur.h"
#include "tables/tbdraw.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"

namespace {
// The one table being edited, held as copies apart from its record: changes reach the record in
// tbCommitEdit and are dropped by tbCloseEdit. Head, widths and heights stay locked while open;
// cells and pools are locked on demand and must be unlocked before their blocks are resized.
struct EditState {
    GmHandle table = nullptr;
    GmHandle head = nullptr;      // locked while open
    TbHead* headP = nullptr;
    GmHandle widths = nullptr, heights = nullptr;   // locked while open
    int32_t* widthsP = nullptr;
    int32_t* heightsP = nullptr;
    GmHandle cells = nullptr;
    TbCell* cellsP = nullptr;     // while tbCellAt holds the lock
    GmHandle extras = nullptr;
    // The tracked pool lengths, here and in textLen, are kept by poolReplace and should equal what
    // the cells claim; storePool compares the two.
    int32_t extraLen = 0;
    unsigned char* extrasP = nullptr;   // while tbExtraAt holds the lock
    GmHandle texts = nullptr;
    char* textsP = nullptr;             // while tbTextAt holds the lock
    int32_t textLen = 0;
    PageRect rect = {0, 0, 0, 0};
    int32_t colours[3] = {0, 0, 0xFFFFFF};
    // Added to the tracked lengths in storePool's comparison and nowhere else. A value other than
    // 0 makes an intact pool look drifted and so forces the rebuild.
    int32_t skewTexts = 0, skewExtras = 0;
};
EditState g;

// 0 without a header, so the loops over the cells do nothing when no table is open.
int32_t cellCount() { return g.headP ? g.headP->columns * g.headP->rows : 0; }

TbCell* lockCells() { return tbLockCells(); }

void freeBlock(GmHandle* h, void** locked)
{
    // Callers that have already released their lock pass a null `locked`. The cached pointer is
    // cleared before the block goes, so that none is left pointing into freed memory.
    if (*h && locked && *locked) gmUnlock(*h);
    if (locked) *locked = nullptr;
    gmFree(*h);
    *h = nullptr;
}

// Length of the block an extra pool entry starts with.
int32_t extraBlockLen(const unsigned char* p)
{
    // Copied out rather than read in place, because blocks of any length precede each other in the
    // pool and an entry may start at an unaligned address. A count of 10 gives 16 + 10 = 26 bytes;
    // zero or less gives the 16 alone.
    TbCellExtra e;
    memcpy(&e, p, sizeof e);
    return static_cast<int32_t>(sizeof e) + (e.bytes > 0 ? e.bytes : 0);
}

// Replaces `oldN` bytes at `at` of a pool by `n` bytes of data (n may be 0);
// every cell offset (of the chosen kind) beyond `at` moves by the difference.
bool poolReplace(GmHandle* pool, int32_t* len, int32_t at, int32_t oldN, const void* data, int32_t n, bool texts)
{
    // The block may move, so the cached lock has to go first. Pointers from tbTextAt or tbExtraAt
    // are stale afterwards, and `data` must not point into this pool.
    texts ? tbUnlockTexts() : tbUnlockExtras();
    const int32_t newLen = *len - oldN + n;
    // An empty pool is kept as a null handle with length 0 rather than as a block of no bytes.
    if (newLen == 0) {
        gmFree(*pool);
        *pool = nullptr;
    } else {
        // Growing comes before any byte or offset is touched, so a failure here leaves pool,
        // length and cells as they were. A shorter pool keeps its block size, and the tracked
        // length tells how much of it counts.
        if (newLen > *len) {
            GmHandle grown = gmReAlloc(*pool, newLen);
            if (!grown) return false;
            *pool = grown;
        }
        GmLock<unsigned char> p(*pool);
        // Moves the tail to its new place before the new bytes go in. With 20 bytes, replacing 4
        // at offset 5 by 6 moves the 11 bytes from 9 to 11.
        memmove(p.get() + at + n, p.get() + at + oldN, static_cast<size_t>(*len - at - oldN));
        if (n) memcpy(p.get() + at, data, static_cast<size_t>(n));
    }
    TbCell* c = lockCells();
    for (int32_t i = 0; c && i < cellCount(); ++i) {
        int32_t& off = texts ? c[i].textOffset : c[i].extraOffset;
        // In that example a cell at offset 9 goes to 11. The entry at `at` itself keeps its
        // offset, and the negative marks never exceed `at`, so they stay as well; the caller sets
        // the offset of a new or removed entry.
        if (off > at) off += n - oldN;
    }
    *len = newLen;
    return true;
}

// Sums what the cells claim of each pool.
int32_t claimedTexts()
{
    int32_t sum = 0;
    TbCell* c = lockCells();
    GmLock<char> p(g.texts);
    // Offsets outside the tracked length are left out, so a stray one shows up as a difference in
    // storePool. The NUL counts: "abc" claims 4 bytes.
    for (int32_t i = 0; c && i < cellCount(); ++i)
        if (c[i].textOffset >= 0 && p && c[i].textOffset < g.textLen)
            sum += txstrlen(p.get() + c[i].textOffset) + 1;
    return sum;
}

int32_t claimedExtras()
{
    int32_t sum = 0;
    TbCell* c = lockCells();
    GmLock<unsigned char> p(g.extras);
    // The fixed 16 bytes must lie within the pool before the block's own length can be read from
    // them.
    for (int32_t i = 0; c && i < cellCount(); ++i)
        if (c[i].extraOffset >= 0 && p && c[i].extraOffset <= g.extraLen - 16)
            sum += extraBlockLen(p.get() + c[i].extraOffset);
    return sum;
}

// Writes a pool into the record's area. When the tracked length has drifted
// from what the cells claim, the user is told and the area is rebuilt from
// the cells in cell order with their offsets rewritten, so nothing is lost.
void storePool(unsigned char* out, bool texts)
{
    const int32_t claimed = texts ? claimedTexts() : claimedExtras();
    const int32_t tracked = (texts ? g.textLen + g.skewTexts : g.extraLen + g.skewExtras);
    GmHandle pool = texts ? g.texts : g.extras;
    TbCell* c = lockCells();
    // The usual case: the pool is copied whole in the order its entries were made, and no offset
    // changes.
    if (claimed == tracked) {
        if (claimed) {
            GmLock<unsigned char> p(pool);
            memcpy(out, p.get(), static_cast<size_t>(claimed));
        }
        return;
    }
    // The message is left out in the runtime, but the rebuild takes place there too.
    if (!appIsRuntime()) msgErrorId(nullptr, texts ? 964 : 960);
    GmLock<unsigned char> p(pool);
    int32_t at = 0;
    for (int32_t i = 0; c && p && i < cellCount(); ++i) {
        int32_t& off = texts ? c[i].textOffset : c[i].extraOffset;
        if (off < 0) continue;
        const unsigned char* src = p.get() + off;
        const int32_t n = texts ? txstrlen(reinterpret_cast<const char*>(src)) + 1 : extraBlockLen(src);
        memcpy(out + at, src, static_cast<size_t>(n));
        // The cell now points to the entry's place in the new order. This is why tbCommitEdit
        // copies the cells after both pools.
        off = at;
        at += n;
    }
    // The working pool follows the rebuilt order.
    if (at) {
        // The offsets have just been rewritten for the new order, so the working pool must take on
        // that order too, or later edits would read the wrong entries.
        GmLock<unsigned char> q(pool);
        memcpy(q.get(), out, static_cast<size_t>(at));
    }
    if (texts) g.textLen = at; else g.extraLen = at;
    if (texts) g.skewTexts = 0; else g.skewExtras = 0;
}

}  // namespace

void tbCalcFontFlags()
{
    if (!g.headP) return;
    // Bit 1 says that the cells without an extra block have the table's font, bit 2 the same for
    // entry cells. One entry cell with another font leaves 1; one of each kind leaves 0.
    uint8_t flags = 3;
    TbCell* c = lockCells();
    for (int32_t i = 0; c && i < cellCount(); ++i) {
        // Compares the whole LOGFONTA byte by byte, so a difference behind the end of the face
        // name also counts as another font.
        if (memcmp(&c[i].font, &g.headP->font, sizeof(LOGFONTA)) == 0) continue;
        flags &= c[i].extraOffset >= 0 ? ~2 : ~1;
    }
    g.headP->fontFlags = flags;
}

unsigned char* tbStoreExtras(unsigned char* target)
{
    // The target needs room for what the cells claim, which is how tbCommitEdit sizes the record.
    // A rebuild may rewrite the cells' offsets, so cells copied out earlier would no longer fit.
    if (target) storePool(target, false);
    return target;
}

unsigned char* tbStoreTexts(unsigned char* target)
{
    if (target) storePool(target, true);
    return target;
}

bool tbCopyHeader(const TbAreas* a)
{
    // An earlier copy is released first, and pointers from tbEditHead end with it.
    tbFreeHeader();
    g.head = a && a->head ? gmFromBytes(a->head, tbBlockSize(a->head)) : nullptr;
    g.headP = static_cast<TbHead*>(gmLock(g.head));
    return g.headP != nullptr;
}

void tbFreeHeader() { freeBlock(&g.head, reinterpret_cast<void**>(&g.headP)); }

bool tbCopyLengths(const TbAreas* a)
{
    tbFreeLengths();
    if (!a || !a->head) return false;
    // Room for at least one entry, so a count of 0 does not ask for an empty block. Three columns
    // take 12 bytes.
    g.widths = gmFromBytes(a->widths, 4 * (a->head->columns ? a->head->columns : 1));
    g.heights = gmFromBytes(a->heights, 4 * (a->head->rows ? a->head->rows : 1));
    g.widthsP = static_cast<int32_t*>(gmLock(g.widths));
    g.heightsP = static_cast<int32_t*>(gmLock(g.heights));
    return g.widthsP && g.heightsP;
}

void tbFreeLengths()
{
    freeBlock(&g.widths, reinterpret_cast<void**>(&g.widthsP));
    freeBlock(&g.heights, reinterpret_cast<void**>(&g.heightsP));
}

void tbPutLengths(int32_t* array, int32_t index, const int32_t* source, int32_t n)
{
    // memmove lets the source lie in the same array, as when lengths are shifted to insert or
    // delete one. The end is not checked: the array must already have been resized to hold index +
    // n entries.
    if (array && source && index >= 0 && n > 0) memmove(array + index, source, 4 * static_cast<size_t>(n));
}

bool tbCopyCells(const TbAreas* a)
{
    tbFreeCells();
    if (!a || !a->head) return false;
    g.cells = gmFromBytes(a->cells, a->head->cellBytes ? a->head->cellBytes : 1);
    return g.cells != nullptr;
}

void tbFreeCells()
{
    tbUnlockCells();
    freeBlock(&g.cells, nullptr);
}

TbCell* tbLockCells()
{
    // The lock is taken once and its pointer reused, so any number of calls is undone by a single
    // tbUnlockCells.
    if (!g.cellsP && g.cells) g.cellsP = static_cast<TbCell*>(gmLock(g.cells));
    return g.cellsP;
}

bool tbCopyExtras(const TbAreas* a)
{
    tbFreeExtras();
    if (!a || !a->head) return false;
    if (a->head->extraBytes) {
        g.extras = gmFromBytes(a->extras, a->head->extraBytes);
        if (!g.extras) return false;
    }
    // The length is set once the copy exists, so a failed copy leaves an empty pool with length 0
    // rather than a length without bytes.
    g.extraLen = a->head->extraBytes;
    return true;
}

void tbFreeExtras()
{
    tbUnlockExtras();
    freeBlock(&g.extras, nullptr);
    g.extraLen = 0;
    g.skewExtras = 0;
}

bool tbCopyTexts(const TbAreas* a)
{
    tbFreeTexts();
    if (!a || !a->head) return false;
    if (a->head->textBytes) {
        g.texts = gmFromBytes(a->texts, a->head->textBytes);
        if (!g.texts) return false;
    }
    g.textLen = a->head->textBytes;
    return true;
}

void tbFreeTexts()
{
    tbUnlockTexts();
    freeBlock(&g.texts, nullptr);
    g.textLen = 0;
    g.skewTexts = 0;
}

const char* tbTextAt(int16_t column, int16_t row)
{
    TbCell* c = tbCellAt(column, row);
    // The offset is checked before the pool is locked, so a cell without text costs no lock on it.
    // The pointer holds until tbUnlockTexts, which poolReplace also calls; the cells stay locked
    // too.
    if (!c || c->textOffset < 0 || c->textOffset >= g.textLen) return nullptr;
    if (!g.textsP) g.textsP = static_cast<char*>(gmLock(g.texts));
    return g.textsP ? g.textsP + c->textOffset : nullptr;
}

void tbUnlockTexts()
{
    if (g.textsP) gmUnlock(g.texts);
    g.textsP = nullptr;
}

const unsigned char* tbExtraAt(int16_t column, int16_t row)
{
    TbCell* c = tbCellAt(column, row);
    // As with texts, but the 16 fixed bytes must fit, so that extraBlockLen can read the entry's
    // length.
    if (!c || c->extraOffset < 0 || c->extraOffset > g.extraLen - 16) return nullptr;
    if (!g.extrasP) g.extrasP = static_cast<unsigned char*>(gmLock(g.extras));
    return g.extrasP ? g.extrasP + c->extraOffset : nullptr;
}

void tbUnlockExtras()
{
    if (g.extrasP) gmUnlock(g.extras);
    g.extrasP = nullptr;
}

bool tbOpenEdit(GmHandle obj)
{
    // A table still open is closed without being committed, so its changes are lost unless
    // tbCommitEdit ran before.
    tbCloseEdit();
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    g.table = obj;
    obGetRectLocked(r.get(), &g.rect);
    g.colours[0] = r->lineColor;
    g.colours[1] = r->fillColor;
    g.colours[2] = r->backColor;
    // If any copy fails, the ones already made are released, so the edit state is either complete
    // or empty.
    if (!tbCopyHeader(&a) || !tbCopyLengths(&a) || !tbCopyCells(&a)) {
        tbCloseEdit();
        return false;
    }
    tbSelReset();
    tbClearCurCell();
    if (!tbCopyExtras(&a) || !tbCopyTexts(&a)) {
        tbCloseEdit();
        return false;
    }
    tbSetPixelSizes();
    return true;
}

GmHandle tbCommitEdit(HWND view, GmHandle obj)
{
    if (!g.headP || !obj) return nullptr;
    // Comes before the lengths are counted, so that text it puts into the pools is included in the
    // record's size.
    tbFlushCellEdit(view);
    if (!tbCommitDbLinks()) return nullptr;
    // Taken after tbCommitDbLinks, which may replace the head block through tbPutHeader and leave
    // an earlier pointer stale.
    TbHead* h = g.headP;
    // Lengths claimed by the cells; a drifted pool is rebuilt while storing.
    const int32_t texts = claimedTexts(), extras = claimedExtras();
    // The lengths go into the working head first, because the head is copied into the record as it
    // stands and has to describe the areas behind it.
    h->cellBytes = cellCount() * kTbCellSize;
    h->extraBytes = extras;
    h->textBytes = texts;
    uint8_t nameLen;
    {
        // The lock ends with this block, so the record is unlocked while gmReAlloc may move it.
        // The name length is kept because the name stays between the object header and the table
        // block.
        GmLock<ObjRec> r(obj);
        if (!r) return nullptr;
        nameLen = r->nameLen;
    }
    // The record in order: object header, name, table block, widths, heights, cells, extras,
    // texts. For 3 columns and 2 rows the lengths take 4 * 5 = 20 bytes. The copying below must
    // follow the same order.
    const int32_t size = kObHeaderSize + nameLen + tbBlockSize(h) + 4 * (h->columns + h->rows) + h->cellBytes +
                         extras + texts;
    if (!gmReAlloc(obj, size)) return nullptr;
    // Must run before the head is copied below, since the flags are stored in it.
    tbCalcFontFlags();
    GmLock<ObjRec> r(obj);
    r->length = size;
    obSetRectLocked(r.get(), &g.rect);
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + nameLen;
    memcpy(d, h, static_cast<size_t>(tbBlockSize(h)));
    d += tbBlockSize(h);
    memcpy(d, g.widthsP, 4 * static_cast<size_t>(h->columns));
    d += 4 * h->columns;
    memcpy(d, g.heightsP, 4 * static_cast<size_t>(h->rows));
    d += 4 * h->rows;
    // The place of the cells is kept and filled last; the pools behind them are written first.
    unsigned char* cells = d;
    d += h->cellBytes;
    tbStoreExtras(d);
    tbStoreTexts(d + extras);
    // The pools may have been rebuilt: the cells go in last.
    memcpy(cells, lockCells(), static_cast<size_t>(h->cellBytes));
    tbUnlockCells();
    g.table = obj;
    return obj;
}

void tbCloseEdit()
{
    tbSelReset();
    tbFreeHeader();
    tbFreeLengths();
    tbFreeCells();
    tbFreeExtras();
    tbFreeTexts();
    g.table = nullptr;
}

GmHandle tbFinishEdit(HWND view)
{
    // The cell edit is ended while the working copies are still there. The copies are closed even
    // when the commit gave null, so the result is the one sign of whether the record was written.
    tbEndCellEdit(view);
    GmHandle out = tbCommitEdit(view, g.table);
    tbCloseEdit();
    return out;
}

GmHandle tbGetEditTable() { return g.table; }
void tbSetEditTable(GmHandle obj) { g.table = obj; }
int16_t tbGetEditType() { return g.table ? obGetType(g.table) : 0; }
TbHead* tbEditHead() { return g.headP; }

GmHandle tbDupHeader() { return g.headP ? gmFromBytes(g.headP, tbBlockSize(g.headP)) : nullptr; }

bool tbPutHeader(HWND, GmHandle block)
{
    // The caller keeps `block`: the working head becomes a copy of it, and the caller still has to
    // free its own.
    if (!g.headP || !block) return false;
    GmHandle copy;
    {
        GmLock<unsigned char> b(block);
        const uint32_t held = gmSize(block);
        // The fixed parts must be present before they are read, and the full size computed from
        // them must fit before the tag list behind them is looked at.
        if (!b || held < kTbHeadSize + sizeof(TbExtHead)) return false;
        TbHead h;
        TbExtHead x;
        memcpy(&h, b.get(), sizeof h);
        memcpy(&x, b.get() + kTbHeadSize, sizeof x);
        const int32_t list = h.extSize - static_cast<int32_t>(sizeof x);
        if (list < 0 || held < static_cast<uint32_t>(tbBlockSize(&h)) || x.bytes != list ||
            !tagListValid(b.get() + kTbHeadSize + sizeof x, list, x.count, x.bytes, x.mask))
            return false;
        // The other working copies are sized by the counts.
        if (h.columns != g.headP->columns || h.rows != g.headP->rows) return false;
        copy = gmFromBytes(b.get(), tbBlockSize(&h));
    }
    if (!copy) return false;
    // The old head goes after its replacement exists, so every refusal above leaves the working
    // head untouched. Pointers from tbEditHead before this call are stale.
    gmUnlock(g.head);
    gmFree(g.head);
    g.head = copy;
    g.headP = static_cast<TbHead*>(gmLock(copy));
    return true;
}

bool tbCommitDbLinks()
{
    if (!g.headP || appIsRuntime()) return true;
    TbExtHead x;
    memcpy(&x, reinterpret_cast<unsigned char*>(g.headP) + kTbHeadSize, sizeof x);
    // Without the link entry there is nothing to trim, and that counts as success.
    if (!(x.mask & kTbExtDbLink)) return true;
    GmHandle dbi = tbGetExtEntry(g.headP, kTbExtDbLink);
    if (!dbi) return false;
    bool ok = true;
    // The head is rewritten only when trimming to the present column count changed the entry. The
    // new entry goes into a duplicate first, so a failure leaves the working head as it was.
    if (tbTrimDbLinks(dbi, g.headP->columns)) {
        int32_t size;
        {
            GmLock<TbDbInterface> d(dbi);
            size = d->size;
        }
        GmHandle copy = tbDupHeader();
        ok = false;
        if (copy) {
            {
                GmLock<unsigned char> d(dbi);
                copy = tbSetExtBlock(copy, d.get(), static_cast<int16_t>(size), kTbExtDbLink);
            }
            // A copy that could not take the entry comes back as it was:
            // the entry's length tells.
            int16_t stored;
            {
                GmLock<unsigned char> c(copy);
                TbExtHead e;
                memcpy(&e, c.get() + kTbHeadSize, sizeof e);
                stored = tagFindLen(c.get() + kTbHeadSize + sizeof e, e.count, kTbExtDbLink);
            }
            ok = stored == size && tbPutHeader(nullptr, copy);
        }
        // Freed on success too, because tbPutHeader has made its own copy.
        gmFree(copy);
    }
    gmFree(dbi);
    return ok;
}

namespace {
bool resizeLocked(GmHandle h, int32_t** p, int32_t n)
{
    // Counts up to 255 give indices up to 254, which leaves 255 free as the mark of a cell without
    // a place, see tbIsValidRec.
    if (!h || n < 1 || n > 255) return false;
    // The block is unlocked so that it can move, and locked again whether or not the resize
    // worked, so the cached pointer stays usable. Added entries are not set here.
    gmUnlock(h);
    const bool ok = gmReAlloc(h, 4 * n) != nullptr;
    *p = static_cast<int32_t*>(gmLock(h));
    return ok;
}
}  // namespace

// The head's column count is not changed here; the caller has to keep it in step with the widths,
// as with the rows and tbResizeHeights.
bool tbResizeWidths(int32_t n) { return resizeLocked(g.widths, &g.widthsP, n); }
bool tbResizeHeights(int32_t n) { return resizeLocked(g.heights, &g.heightsP, n); }
int32_t* tbEditWidths() { return g.widthsP; }
int32_t* tbEditHeights() { return g.heightsP; }
const int32_t* tbEditColours() { return g.colours; }

void tbSetCurColors(const int32_t colours[3])
{
    if (!colours) return;
    for (int i = 0; i < 3; ++i) g.colours[i] = colours[i];
}

void tbEditRect(PageRect* out)
{
    if (out) *out = g.rect;
}

void tbSetEditRect(const PageRect* rect)
{
    if (rect) g.rect = *rect;
}

void tbCalcExtent()
{
    if (!g.headP) return;
    int32_t w = 0, h = 0;
    // Left and top stay fixed while right and bottom follow the lengths: from left 200, widths of
    // 1000 and 500 give right 1700.
    for (int16_t i = 0; i < g.headP->columns; ++i) w += g.widthsP[i];
    for (int16_t i = 0; i < g.headP->rows; ++i) h += g.heightsP[i];
    g.rect.right = g.rect.left + w;
    g.rect.bottom = g.rect.top + h;
}

TbCell* tbCellAt(int16_t column, int16_t row)
{
    if (!tbIsValidCell(column, row)) return nullptr;
    // The cells stay locked on return, and the pointer holds until tbUnlockCells or a call that
    // resizes or frees them. Null means a place outside the table or no cells.
    TbCell* c = lockCells();
    return c ? c + row * g.headP->columns + column : nullptr;
}

void tbUnlockCells()
{
    if (g.cellsP) gmUnlock(g.cells);
    g.cellsP = nullptr;
}

bool tbResizeCells(int32_t bytes)
{
    if (!g.cells || bytes < kTbCellSize) return false;
    // Unlocked so that the block can move; pointers from tbCellAt end here. The head's counts stay
    // as they are and any added cells are not set.
    tbUnlockCells();
    return gmReAlloc(g.cells, bytes) != nullptr;
}

bool tbIsValidCell(int16_t column, int16_t row)
{
    return g.headP && column >= 0 && row >= 0 && column < g.headP->columns && row < g.headP->rows;
}

bool tbIsValidRec(const TbCell* cell)
{
    // A record from tbDefaultCell or tbResetCell carries 255 for column and row and is not valid
    // until it is given a place.
    return cell && cell->column != 255 && cell->row != 255 && tbIsValidCell(cell->column, cell->row);
}

void tbDefaultCell(TbCell* out)
{
    if (!out) return;
    // Starts from zero, so without an open head the font, border and alignment are 0 and just the
    // colours and marks are filled in.
    memset(out, 0, sizeof *out);
    out->column = out->row = 255;
    if (g.headP) {
        out->border = g.headP->defBorder;
        out->align = g.headP->defAlign;
        out->editOpts = static_cast<int16_t>(g.headP->defEditOpts);
        out->font = g.headP->font;
    }
    out->frameColor = g.colours[0];
    out->textColor = g.colours[1];
    out->backColor = g.colours[2];
    out->textOffset = out->extraOffset = -1;
}

void tbResetCell(TbCell* cell)
{
    if (!cell) return;
    // Place, spans and offsets go, while font, colours and borders stay. The pools are not
    // touched: an entry this cell owned stays there unclaimed unless it was removed or handed to
    // another cell first.
    cell->column = cell->row = 255;
    cell->colSpan = cell->rowSpan = 0;
    cell->textOffset = cell->extraOffset = -1;
}

void tbGetCellRec(TbCell* out, int16_t column, int16_t row)
{
    if (!out) return;
    TbCell* c = tbCellAt(column, row);
    if (c)
        *out = *c;
    else
        tbDefaultCell(out);
}

void tbSetCellRec(const TbCell* cell, int16_t column, int16_t row)
{
    TbCell* c = tbCellAt(column, row);
    // Copies the offsets as well. If the source cell keeps its own, two cells claim the same
    // entry, and storePool finds more claimed than tracked.
    if (c && cell) *c = *cell;
}

void tbPutText(int16_t column, int16_t row, const char* text)
{
    TbCell* c = tbCellAt(column, row);
    if (!c) return;
    const int32_t n = text ? txstrlen(text) : 0;
    const int32_t off = c->textOffset;
    if (off < 0) {
        if (n == 0) {
            // A covered cell keeps its mark when empty text is put in; otherwise it would be drawn
            // as a cell of its own over the merged one.
            if (off != kTbCovered) c->textOffset = kTbNoText;
            return;
        }
        // New text is appended, so no other offset changes. The cell gets its offset after the
        // pool has grown, and on failure it stays without text.
        const int32_t at = g.textLen;
        if (poolReplace(&g.texts, &g.textLen, at, 0, text, n + 1, true)) {
            c = tbCellAt(column, row);
            c->textOffset = at;
        }
        return;
    }
    int32_t oldN;
    {
        GmLock<char> p(g.texts);
        oldN = p ? txstrlen(p.get() + off) + 1 : 0;
    }
    // Empty text removes the string together with its NUL, and the cell is marked as having none.
    // If growing fails, the cell keeps its old text.
    if (poolReplace(&g.texts, &g.textLen, off, oldN, text, n ? n + 1 : 0, true) && n == 0) {
        c = tbCellAt(column, row);
        c->textOffset = kTbNoText;
    }
}

GmHandle tbTextDup(int16_t column, int16_t row)
{
    const char* t = tbTextAt(column, row);
    // The copy is independent of the pool, so it outlives later edits; the caller frees it.
    GmHandle out = t ? gmFromBytes(t, txstrlen(t) + 1) : nullptr;
    tbUnlockTexts();
    return out;
}

int32_t tbTextPoolLength() { return g.textLen; }

int32_t tbTextLength(int16_t column, int16_t row)
{
    const char* t = tbTextAt(column, row);
    // Counts the NUL, so 0 means no text and "abc" gives 4.
    const int32_t n = t ? txstrlen(t) + 1 : 0;
    tbUnlockTexts();
    return n;
}

int32_t tbExtraLength(int16_t column, int16_t row)
{
    const unsigned char* x = tbExtraAt(column, row);
    const int32_t n = x ? extraBlockLen(x) : 0;
    tbUnlockExtras();
    return n;
}

int32_t tbPutExtra(int16_t column, int16_t row, const unsigned char* extra)
{
    TbCell* c = tbCellAt(column, row);
    if (!c) return -1;
    // A null `extra` has length 0 and removes the entry; a given one is never shorter than its 16
    // fixed bytes. The result is the cell's offset afterwards, or -1 when it has no entry.
    const int32_t n = extra ? extraBlockLen(extra) : 0;
    const int32_t off = c->extraOffset;
    if (off < 0) {
        if (!n) return -1;
        const int32_t at = g.extraLen;
        if (!poolReplace(&g.extras, &g.extraLen, at, 0, extra, n, false)) return -1;
        c = tbCellAt(column, row);
        c->extraOffset = at;
        return at;
    }
    int32_t oldN;
    {
        GmLock<unsigned char> p(g.extras);
        oldN = p ? extraBlockLen(p.get() + off) : 0;
    }
    // The old entry is still in place after a failed replacement, so its offset is returned, not
    // -1.
    if (!poolReplace(&g.extras, &g.extraLen, off, oldN, extra, n, false)) return off;
    c = tbCellAt(column, row);
    if (!n) c->extraOffset = -1;
    return c->extraOffset;
}

GmHandle tbExtraDup(int16_t column, int16_t row)
{
    const unsigned char* x = tbExtraAt(column, row);
    GmHandle out = x ? gmFromBytes(x, extraBlockLen(x)) : nullptr;
    tbUnlockExtras();
    return out;
}

int32_t tbExtraPoolLength() { return g.extraLen; }

void tbSkewPoolLengths(int32_t texts, int32_t extras)
{
    // The values last until a rebuild clears them in storePool or the pool is freed.
    g.skewTexts = texts;
    g.skewExtras = extras;
}

void tbDrawEditTable(HDC dc, const ObjRec* r)
{
    if (!dc || !r || !g.headP) return;
    TbCell* cells = lockCells();
    if (!cells) return;
    GmLock<unsigned char> extras(g.extras);
    GmLock<char> texts(g.texts);
    // The head keeps the pool lengths the table was opened (or last
    // committed) with; texts put in since lie beyond them. The drawing reads
    // the pools at their working lengths.
    std::vector<unsigned char> head(reinterpret_cast<const unsigned char*>(g.headP),
                                    reinterpret_cast<const unsigned char*>(g.headP) + tbBlockSize(g.headP));
    // Works on a copy of the head, so the working head keeps its committed lengths until the next
    // commit. The vector must live until tbDrawEnd, because the drawing state keeps the pointer.
    TbHead* h = reinterpret_cast<TbHead*>(head.data());
    h->textBytes = g.textLen;
    h->extraBytes = g.extraLen;
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    tbDrawBegin(dc, &g.rect, h, g.widthsP, g.heightsP, cells, extras.get(), texts.get(), colours, true,
                r->fillKind == kFillNone);
    // Must follow tbDrawBegin, which resets the highlight. The current cell's text is left out of
    // the drawing while its borders stay.
    tbSetHighlight(tbCurCellIndex());
    tbDrawBody(dc);
    tbDrawEnd();
    // Releases the lock taken at the top, after tbDrawEnd has dropped the drawing's pointer to the
    // cells. The two pools are released when their locks go out of scope.
    tbUnlockCells();
}
