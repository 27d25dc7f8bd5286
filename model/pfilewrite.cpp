// Writing page blocks: object trees in file order, the layer state and the
// page's own packets, and the sizes they take, which must equal what is
// written because the page-size array is made from them.
#include "model/pfile.h"
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "model/objtree.h"
#include "model/pgdata.h"
#include "model/pgs.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"

namespace {
// The records of a tree in the order the file holds them: a record, then
// the tree of its next sibling, of its first child, of its attached object.
// False when the tree nests deeper than any reader accepts.
bool fileOrder(GmHandle root, std::vector<GmHandle>* out)
{
    struct Item { GmHandle h; int depth; };
    std::vector<Item> stack;
    if (root) stack.push_back({root, 0});
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        if (it.depth >= kObMaxTreeDepth) return false;
        out->push_back(it.h);
        GmHandle sibling, child, attached;
        {
            GmLock<ObjRec> r(it.h);
            if (!r) return false;
            sibling = r->nextSibling;
            child = r->firstChild;
            attached = r->attached;
        }
        if (attached) stack.push_back({attached, it.depth + 1});
        if (child) stack.push_back({child, it.depth + 1});
        if (sibling) stack.push_back({sibling, it.depth});
    }
    return true;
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
}  // namespace

bool qzfWriteObjRec(HANDLE file, GmHandle rec)
{
    obGetRecSize(rec, 0);
    GmHandle out = qzfObjToFile(rec);
    if (!out) return false;
    if (obGetType(rec) == kObtPage) {
        // The in-memory data-field count is never saved.
        GmLock<uint8_t> p(out);
        const int32_t at = kQzfHeadSize + p.get()[offsetof(ObjFileHead, nameLen)] + 370;
        if (qzfGet32(p.get()) >= at + 2) qzfPut16(p.get() + at, 0);
    }
    bool ok = writePacket(file, out);
    gmFree(out);
    return ok;
}

bool qzfWriteObjTree(HANDLE file, GmHandle rec)
{
    std::vector<GmHandle> order;
    if (!fileOrder(rec, &order)) return false;
    for (GmHandle h : order) {
        if (!qzfWriteObjRec(file, h)) return false;
        GmHandle extra = obGetExtra(h);
        if (extra && !writePacket(file, extra)) return false;
    }
    return true;
}

bool qzfWriteObjList(HANDLE file, GmHandle first)
{
    for (GmHandle h = first; h; h = obGetNext(h))
        if (!qzfWriteObjTree(file, h)) return false;
    return true;
}

int32_t qzfObjTreeSize(GmHandle rec)
{
    std::vector<GmHandle> order;
    if (!fileOrder(rec, &order)) return 0;
    int64_t total = 0;
    for (GmHandle h : order) {
        obGetRecSize(h, 0);
        total += qzfObjFileSize(h);
        if (GmHandle extra = obGetExtra(h)) total += gmPrefixSize(extra);
    }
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

bool qzfWriteLayerState(HANDLE file, const LayerState* st)
{
    LayerState none = {};
    if (!st) st = &none;
    int16_t n = countIn(st->used, st->usedCount, 4);
    int16_t m = countIn(st->editable, st->editableCount, 2);
    int16_t k = countIn(st->hidden, st->hiddenCount, 2);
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
    const int32_t size = pgStoredSize(page);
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
    const uint32_t start = flTell(file);
    if (!qzfWriteObjTree(file, page) || !qzfWriteLayerState(file, &layers)) return -1;
    if ((flags & kPgStoresPalette) && !writePacket(file, palette)) return -1;
    if ((flags & kPgStoresExtra) && !writePacket(file, extra)) return -1;
    bool ok = scramble ? qzfWriteObjListScrambled(file, first) : qzfWriteObjList(file, first);
    if (!ok || flTell(file) - start != static_cast<uint32_t>(size)) return -1;
    return size;
}
