// Reading page blocks: object trees (siblings iterated, nesting capped), the
// object list with its chains unpacked, the layer state and the page's own
// packets. A failed read frees everything it had read.
#include "model/pfile.h"
#include "model/pfilestack.h"
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/objtree.h"
#include "model/pgdata.h"
#include "model/qzfobj.h"
#include "model/obkind.h"

namespace {
const char kObjFailed[] = "Reading object failed";

// The block flags as read; old files wrote none and always held the layers.
uint32_t effectiveFlags(uint32_t flags) { return flags ? flags : kPgStoresLayers; }

bool readList(FlSource* file, int32_t* left, int16_t count, int width, GmHandle* out)
{
    *out = nullptr;
    if (count < 0) return false;
    if (count == 0) return true;
    const int32_t n = count * width;
    if (n > *left) {
        msgErrorId(nullptr, kFlTextUnexpectedEnd);
        return false;
    }
    GmHandle h = gmReAlloc(nullptr, n);
    if (!h) return false;
    bool ok;
    {
        GmLock<uint8_t> p(h);
        ok = flSrcReadCounted(file, left, p.get(), n);
    }
    if (!ok) {
        gmFree(h);
        return false;
    }
    *out = h;
    return true;
}

// Replaces each chain record (type 84) of a page's list by its members.
GmHandle unpackChains(GmHandle first)
{
    GmHandle h = first;
    while (h) {
        if (obGetType(h) != kObtChain) {
            h = obGetNext(h);
            continue;
        }
        GmHandle prev = obGetPrev(h), next = obGetNext(h);
        GmHandle members = obGetFirstChild(h);
        obSetFirstChild(h, nullptr);
        obSetPrev(h, nullptr);
        obSetNext(h, nullptr);
        obFreeTree(h);
        // The members become list records: linked by prev and next instead
        // of the sibling chain, with no parent.
        GmHandle last = prev;
        for (GmHandle m = members; m;) {
            GmHandle sibling = obGetNextSibling(m);
            obSetNextSibling(m, nullptr);
            obSetParent(m, nullptr);
            obSetPrev(m, last);
            if (last) obSetNext(last, m);
            else first = m;
            last = m;
            m = sibling;
        }
        if (last) obSetNext(last, next);
        else first = next;
        if (next) obSetPrev(next, last);
        h = members ? members : next;
    }
    return first;
}
}  // namespace

GmHandle qzfReadObjFrom(FlSource* file, int32_t* left)
{
    // From memory the record is converted where it lies: its one block is
    // the memory record.
    GmHandle packet = nullptr;
    int32_t length = 0;
    uint8_t* bytes = flSrcPacketBytes(file, left, &packet, &length);
    if (!bytes) return nullptr;
    qzfUnscrambleBytes(bytes, static_cast<uint32_t>(packet ? gmSize(packet) : length));
    if (!qzfUpgradeBytes(bytes, static_cast<uint32_t>(packet ? gmSize(packet) : length))) {
        gmFree(packet);
        msgError(nullptr, kObjFailed);
        return nullptr;
    }
    // Every record it answers is well formed, a record copied whole
    // included (its header, link slots and name checked on the file's
    // bytes), so a tree can hold it.
    GmHandle obj = qzfObjFromFile(bytes, static_cast<uint32_t>(packet ? gmSize(packet) : length));
    gmFree(packet);
    // Old entry fields that the upgrade did not turn into a computing field
    // are plain captions: they become simple-text objects.
    if (obj && obGetType(obj) == kObtSimpleField) {
        auto upgrade = obKindSlot(kObtSimpleField, &ObKindOps::upgrade);
        if (upgrade) obj = upgrade(obj);
    }
    return obj;
}

GmHandle qzfReadObj(HANDLE file, int32_t* left)
{
    FlSource s = flFileSource(file);
    return qzfReadObjFrom(&s, left);
}

GmHandle qzfReadObjTree(HANDLE file, int32_t* left, GmHandle parent)
{
    FlSource s = flFileSource(file);
    return qzfReadObjTreeFrom(&s, left, parent);
}

GmHandle qzfReadObjTreeFrom(FlSource* file, int32_t* left, GmHandle parent)
{
    // Each task reads one tree into a slot of the record read before it.
    // Tasks go on a stack in reverse file order, so a sibling's whole tree is
    // read before the child's; a long sibling chain only grows the stack.
    enum Slot { kRoot, kSibling, kChild, kAttached };
    struct Task { GmHandle owner; Slot slot; GmHandle parent; int depth; };
    SmallStack<Task, 64> tasks;
    tasks.push({nullptr, kRoot, parent, 0});
    GmHandle root = nullptr;
    while (!tasks.empty()) {
        Task t = tasks.pop();
        if (t.depth >= kObMaxTreeDepth) {
            msgError(nullptr, kObjFailed);
            obFreeTree(root);
            return nullptr;
        }
        GmHandle rec = qzfReadObjFrom(file, left);
        if (!rec) {
            obFreeTree(root);
            return nullptr;
        }
        bool hasExtra, hasSibling, hasChild, hasAttached;
        {
            GmLock<ObjRec> r(rec);
            hasExtra = r->extra != nullptr;
            hasSibling = r->nextSibling != nullptr;
            hasChild = r->firstChild != nullptr;
            hasAttached = r->attached != nullptr;
            obClearLinks(r.get());
            r->parent = t.parent;
        }
        switch (t.slot) {
        case kRoot: root = rec; break;
        case kSibling: obSetNextSibling(t.owner, rec); break;
        case kChild: obSetFirstChild(t.owner, rec); break;
        case kAttached: obSetAttached(t.owner, rec); break;
        }
        if (hasExtra) {
            GmHandle extra = flSrcReadPacket(file, left);
            if (!extra) {
                obFreeTree(root);
                return nullptr;
            }
            obSetExtra(rec, extra);
        }
        if (hasAttached) tasks.push({rec, kAttached, nullptr, t.depth + 1});
        if (hasChild) tasks.push({rec, kChild, rec, t.depth + 1});
        if (hasSibling) tasks.push({rec, kSibling, t.parent, t.depth});
    }
    return root;
}

bool qzfReadObjList(HANDLE file, int32_t* left, int16_t* count, GmHandle* first)
{
    FlSource s = flFileSource(file);
    return qzfReadObjListFrom(&s, left, count, first);
}

bool qzfReadObjListFrom(FlSource* file, int32_t* left, int16_t* count, GmHandle* first)
{
    *first = nullptr;
    GmHandle head = nullptr, last = nullptr;
    int16_t read = 0;
    for (; read < *count; ++read) {
        GmHandle tree = qzfReadObjTreeFrom(file, left, nullptr);
        if (!tree) break;
        if (last) obLink(last, tree);
        else head = tree;
        last = tree;
    }
    if (read < *count) {
        obFreeListTrees(head);
        *count = read;
        return false;
    }
    *first = unpackChains(head);
    return true;
}

bool qzfReadLayerState(HANDLE file, int32_t* left, LayerState* st)
{
    FlSource s = flFileSource(file);
    return qzfReadLayerStateFrom(&s, left, st);
}

bool qzfReadLayerStateFrom(FlSource* file, int32_t* left, LayerState* st)
{
    memset(st, 0, sizeof *st);
    int16_t head[3];
    if (!flSrcReadCounted(file, left, head, sizeof head)) return false;
    int16_t n = head[0], m = 0, k = 0;
    // Counts that contradict themselves are damage the packet layer cannot
    // see: said here, since the page's caller adds no message of its own.
    bool sound = n >= 0 && head[1] == 4 * n;
    bool ok = sound && readList(file, left, n, 4, &st->used);
    ok = ok && flSrcReadCounted(file, left, &m, 2) && (sound = m >= 0) && readList(file, left, m, 2, &st->editable);
    ok = ok && flSrcReadCounted(file, left, &k, 2) && (sound = k >= 0) && readList(file, left, k, 2, &st->hidden);
    if (!sound) msgErrorId(nullptr, kFlTextReadError);
    if (!ok) {
        gmFree(st->used);
        gmFree(st->editable);
        gmFree(st->hidden);
        memset(st, 0, sizeof *st);
        return false;
    }
    st->current = head[2];
    st->usedCount = n;
    st->editableCount = m;
    st->hiddenCount = k;
    return true;
}

bool qzfReadPageExtras(HANDLE file, int32_t* left, GmHandle page)
{
    FlSource s = flFileSource(file);
    return qzfReadPageExtrasFrom(&s, left, page);
}

bool qzfReadPageExtrasFrom(FlSource* file, int32_t* left, GmHandle page)
{
    uint32_t flags;
    {
        PgLock p(page);
        if (!p) return false;
        flags = effectiveFlags(p.data()->blockFlags);
    }
    if (flags & kPgStoresLayers) {
        LayerState st;
        if (!qzfReadLayerStateFrom(file, left, &st)) return false;
        PgLock p(page);
        p.data()->layers = st;
    }
    if (flags & kPgStoresPalette) {
        GmHandle palette = flSrcReadPacket(file, left);
        if (!palette) return false;
        PgLock p(page);
        p.data()->palette = palette;
    }
    if (flags & kPgStoresExtra) {
        GmHandle extra = flSrcReadPacket(file, left);
        if (!extra) return false;
        PgLock p(page);
        p.data()->extraBlock = extra;
    }
    return true;
}

GmHandle qzfReadPage(HANDLE file, int32_t* left)
{
    FlSource s = flFileSource(file);
    return qzfReadPageFrom(&s, left);
}

GmHandle qzfReadPageFrom(FlSource* file, int32_t* left)
{
    GmHandle page = qzfReadObjTreeFrom(file, left, nullptr);
    if (!page) return nullptr;
    // Only a page record heads a page block, and it owns no members: what
    // the reader cannot free with the page is refused.
    int16_t count = -1;
    {
        PgLock p(page);
        if (p && !p.rec()->firstChild && !p.rec()->nextSibling) {
            PageData* d = p.data();
            d->memOnly = 0;
            d->dataFieldCount = 0;
            count = d->objCount;
        }
    }
    if (count < 0) {
        msgErrorId(nullptr, kFlTextReadError);
        obFreeTree(page);
        return nullptr;
    }
    if (!qzfReadPageExtrasFrom(file, left, page)) {
        pgFree(page);
        return nullptr;
    }
    if (count > 0) {
        GmHandle first;
        if (!qzfReadObjListFrom(file, left, &count, &first)) {
            pgFree(page);
            return nullptr;
        }
        PgLock p(page);
        p.data()->firstObj = first;
        p.data()->objCount = obCountList(first);
    }
    PgLock p(page);
    int16_t* settings = reinterpret_cast<int16_t*>(p.data()->gradient);
    if (settings[0] == 0) {
        memset(p.data()->gradient, 0, sizeof p.data()->gradient);
        settings[0] = 2;
        settings[3] = 16;
    }
    return page;
}
