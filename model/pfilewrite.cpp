// Writing page blocks: object trees in file order, the layer state and the
// page's own packets, and the sizes they take, which must equal what is
// written because the page-size array is made from them.
#include "model/pfile.h"
#include "model/pfilestack.h"
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "model/objtree.h"
#include "model/pgdata.h"
#include "model/pgs.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"

namespace {
// Visits the records of a tree in the order the file holds them: a record,
// then the tree of its next sibling, of its first child, of its attached
// object. False when the tree nests deeper than any reader accepts (before
// anything is visited at that depth) or when a visit answers false. The
// visit gets the record locked: its handle, its bytes and the bytes its
// block holds, so that it need not lock it again for every question.
template <class Visit>
bool walkFileOrder(GmHandle root, Visit visit)
{
    struct Item { GmHandle h; int depth; };
    SmallStack<Item, 64> stack;
    if (root) stack.push({root, 0});
    while (!stack.empty()) {
        Item it = stack.pop();
        if (it.depth >= kObMaxTreeDepth) return false;
        GmHandle sibling, child, attached;
        {
            GmLock<ObjRec> r(it.h);
            if (!r) return false;
            sibling = r->nextSibling;
            child = r->firstChild;
            attached = r->attached;
            if (!visit(it.h, r.get(), gmSize(it.h))) return false;
        }
        if (attached) stack.push({attached, it.depth + 1});
        if (child) stack.push({child, it.depth + 1});
        if (sibling) stack.push({sibling, it.depth});
    }
    return true;
}

// The page's in-memory data-field count (page data +370 in file layout) is
// never saved. Only a record whose length lies within its block and covers
// the field is touched.
void clearPageRuntime(uint8_t* rec, uint32_t held)
{
    if (!rec || held < static_cast<uint32_t>(kQzfHeadSize)) return;
    const int32_t length = qzfGet32(rec);
    const int32_t at = kQzfHeadSize + rec[offsetof(ObjFileHead, nameLen)];
    if (length >= at + 372 && static_cast<uint32_t>(length) <= held) qzfPut16(rec + at + 370, 0);
}

// Layer-state lists, counted no further than their blocks hold.
int16_t countIn(GmHandle list, int16_t count, int width)
{
    if (!list || count <= 0) return 0;
    uint32_t held = gmSize(list) / width;
    return held < static_cast<uint32_t>(count) ? static_cast<int16_t>(held) : count;
}

void putBytes(std::vector<uint8_t>* b, const void* p, size_t n)
{
    const uint8_t* s = static_cast<const uint8_t*>(p);
    b->insert(b->end(), s, s + n);
}

void put16(std::vector<uint8_t>* b, int v)
{
    int16_t w = static_cast<int16_t>(v);
    putBytes(b, &w, 2);
}

void putList(std::vector<uint8_t>* b, GmHandle list, int n, int width)
{
    if (n <= 0) return;
    GmLock<uint8_t> p(list);
    putBytes(b, p.get(), static_cast<size_t>(n) * width);
}

bool writePacket(HANDLE file, GmHandle block)
{
    int32_t n = gmPrefixSize(block);
    return n >= 4 && flWriteBlock(file, block) == static_cast<uint32_t>(n);
}

// Brings a locked record's own size up to date, as obGetRecSize does.
void updateRecSize(ObjRec* r, uint32_t held)
{
    if (obIsWellFormedBytes(r, held)) obSizeByType(r, 0);
}

// Writes one record, locked by the caller; measured: its size was brought up
// to date by the measuring of the page that is being written. Into a write
// buffer the record is converted where it will be written, else through a
// block.
bool writeRec(HANDLE file, GmHandle rec, ObjRec* r, uint32_t held, bool scramble, bool measured)
{
    if (!measured) updateRecSize(r, held);
    const bool page = r->type == kObtPage;
    const int32_t n = qzfRecFileSize(reinterpret_cast<const uint8_t*>(r), held, true);
    if (uint8_t* room = n > 0 ? flWriteRoom(file, static_cast<uint32_t>(n)) : nullptr) {
        if (!qzfObjToFileAt(rec, room, n)) return false;
        if (page) clearPageRuntime(room, static_cast<uint32_t>(n));
        if (scramble) qzfScrambleBytes(room, static_cast<uint32_t>(n));
        return flWriteCommit(file, static_cast<uint32_t>(n)) == static_cast<uint32_t>(n);
    }
    GmHandle out = qzfObjToFile(rec);
    if (!out) return false;
    bool ok;
    {
        GmLock<uint8_t> p(out);
        if (page) clearPageRuntime(p.get(), gmSize(out));
        if (scramble) qzfScrambleBytes(p.get(), gmSize(out));
    }
    ok = writePacket(file, out);
    gmFree(out);
    return ok;
}

bool writeTree(HANDLE file, GmHandle rec, bool scramble, bool measured)
{
    return walkFileOrder(rec, [&](GmHandle h, ObjRec* r, uint32_t held) {
        if (!writeRec(file, h, r, held, scramble, measured)) return false;
        return !r->extra || writePacket(file, r->extra);
    });
}
}  // namespace

bool qzfWriteObjRecEx(HANDLE file, GmHandle rec, bool scramble)
{
    GmLock<ObjRec> r(rec);
    return r && writeRec(file, rec, r.get(), gmSize(rec), scramble, false);
}

bool qzfWriteObjRec(HANDLE file, GmHandle rec) { return qzfWriteObjRecEx(file, rec, false); }

bool qzfWriteObjTreeEx(HANDLE file, GmHandle rec, bool scramble) { return writeTree(file, rec, scramble, false); }

bool qzfWriteObjTree(HANDLE file, GmHandle rec) { return qzfWriteObjTreeEx(file, rec, false); }

bool qzfWriteObjListEx(HANDLE file, GmHandle first, bool scramble)
{
    for (GmHandle h = first; h; h = obGetNext(h))
        if (!qzfWriteObjTreeEx(file, h, scramble)) return false;
    return true;
}

bool qzfWriteObjList(HANDLE file, GmHandle first) { return qzfWriteObjListEx(file, first, false); }

int32_t qzfObjTreeSize(GmHandle rec)
{
    int64_t total = 0;
    if (!walkFileOrder(rec, [&](GmHandle, ObjRec* r, uint32_t held) {
            updateRecSize(r, held);
            total += qzfRecFileSize(reinterpret_cast<const uint8_t*>(r), held, false);
            if (r->extra) total += gmPrefixSize(r->extra);
            return true;
        }))
        return 0;
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int32_t qzfObjListSize(GmHandle first)
{
    int64_t total = 0;
    for (GmHandle h = first; h; h = obGetNext(h)) total += qzfObjTreeSize(h);
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

int32_t qzfLayerStateSize(const LayerState* st)
{
    if (!st) return 10;
    return 10 + 4 * countIn(st->used, st->usedCount, 4) + 2 * countIn(st->editable, st->editableCount, 2) +
           2 * countIn(st->hidden, st->hiddenCount, 2);
}

namespace {
uint8_t* putAt(uint8_t* at, const void* p, size_t n)
{
    if (n) memcpy(at, p, n);
    return at + n;
}

uint8_t* put16At(uint8_t* at, int v)
{
    const int16_t w = static_cast<int16_t>(v);
    return putAt(at, &w, 2);
}

uint8_t* putListAt(uint8_t* at, GmHandle list, int n, int width)
{
    if (n <= 0) return at;
    GmLock<uint8_t> p(list);
    return putAt(at, p.get(), static_cast<size_t>(n) * width);
}
}  // namespace

bool qzfWriteLayerState(HANDLE file, const LayerState* st)
{
    LayerState none = {};
    if (!st) st = &none;
    int16_t n = countIn(st->used, st->usedCount, 4);
    int16_t m = countIn(st->editable, st->editableCount, 2);
    int16_t k = countIn(st->hidden, st->hiddenCount, 2);
    // Into a write buffer the state is made where it will be written.
    const uint32_t size = 10 + 4u * n + 2u * m + 2u * k;
    if (uint8_t* room = flWriteRoom(file, size)) {
        uint8_t* at = put16At(room, n);
        at = put16At(at, 4 * n);
        at = put16At(at, st->current);
        at = putListAt(at, st->used, n, 4);
        at = put16At(at, m);
        at = putListAt(at, st->editable, m, 2);
        at = put16At(at, k);
        putListAt(at, st->hidden, k, 2);
        return flWriteCommit(file, size) == size;
    }
    std::vector<uint8_t> b;
    put16(&b, n);
    put16(&b, 4 * n);
    put16(&b, st->current);
    putList(&b, st->used, n, 4);
    put16(&b, m);
    putList(&b, st->editable, m, 2);
    put16(&b, k);
    putList(&b, st->hidden, k, 2);
    return flWrite(file, b.data(), static_cast<uint32_t>(b.size())) == b.size();
}

int32_t qzfWritePage(HANDLE file, GmHandle page) { return qzfWritePageEx(file, page, false); }

int32_t qzfWritePageEx(HANDLE file, GmHandle page, bool scramble)
{
    // The size first: it also brings the block flags, counts and size fields
    // that the page record carries up to date before the record is written.
    return qzfWritePageSized(file, page, scramble, pgStoredSize(page));
}

int32_t qzfWritePageSized(HANDLE file, GmHandle page, bool scramble, int32_t size)
{
    GmHandle first, extra, palette;
    LayerState layers;
    uint32_t flags;
    {
        PgLock p(page);
        if (!p) return -1;
        first = p.data()->firstObj;
        extra = p.data()->extraBlock;
        palette = p.data()->palette;
        layers = p.data()->layers;
        flags = p.data()->blockFlags;
    }
    // Every record was measured with the page just now: none is measured again.
    const uint32_t start = flTell(file);
    if (!writeTree(file, page, false, true) || !qzfWriteLayerState(file, &layers)) return -1;
    if ((flags & kPgStoresPalette) && !writePacket(file, palette)) return -1;
    if ((flags & kPgStoresExtra) && !writePacket(file, extra)) return -1;
    bool ok = true;
    for (GmHandle h = first; ok && h; h = obGetNext(h)) ok = writeTree(file, h, scramble, true);
    if (!ok || flTell(file) - start != static_cast<uint32_t>(size)) return -1;
    return size;
}
