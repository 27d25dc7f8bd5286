// Freeing and copying whole trees.
#include "model/objtree.h"
#include <cstring>
#include "model/pg.h"

namespace {
// Pushes a record onto the stack of records still to be freed, threading the
// stack through their prev slots: they are about to go, and a stack held in
// the records themselves needs neither recursion nor an allocation.
void pushPending(GmHandle* stack, GmHandle h)
{
    if (!h) return;
    GmLock<ObjRec> r(h);
    if (!r) return;
    r->prev = *stack;
    *stack = h;
}

GmHandle popPending(GmHandle* stack)
{
    GmHandle h = *stack;
    *stack = obGetPrev(h);
    return h;
}

bool prefixIsSound(GmHandle h)
{
    int32_t n = gmPrefixSize(h);
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(h);
}

bool copyChain(GmHandle src, GmHandle parent, int depth, GmHandle* out);

// Copies one record with its extra data, members and attached object; its
// following siblings are left to the caller. None on failure, with nothing
// of the copy left behind.
GmHandle copyRecord(GmHandle s, GmHandle parent, int depth, GmHandle* sibling)
{
    if (depth >= kObMaxTreeDepth) return nullptr;
    GmHandle extra, child, attached;
    {
        GmLock<ObjRec> r(s);
        if (!r) return nullptr;
        extra = r->extra;
        child = r->firstChild;
        attached = r->attached;
        *sibling = r->nextSibling;
    }
    GmHandle c = obDupRecord(s);
    if (!c) return nullptr;
    {
        // The duplicate still names the source's owned blocks: cleared at
        // once, so that freeing a partial copy never frees them.
        GmLock<ObjRec> r(c);
        r->extra = nullptr;
        r->firstChild = nullptr;
        r->attached = nullptr;
        r->nextSibling = nullptr;
        r->parent = parent;
    }
    GmHandle part = nullptr;
    if (extra && prefixIsSound(extra)) {
        part = gmPrefixDup(extra);
        if (!part) {
            obFreeTree(c);
            return nullptr;
        }
        obSetExtra(c, part);
    }
    if (!copyChain(child, c, depth + 1, &part)) {
        obFreeTree(c);
        return nullptr;
    }
    obSetFirstChild(c, part);
    if (!copyChain(attached, nullptr, depth + 1, &part)) {
        obFreeTree(c);
        return nullptr;
    }
    obSetAttached(c, part);
    return c;
}

// Copies the sibling chain that starts at src, every copy with the given
// parent. On failure frees whatever it copied and answers false.
bool copyChain(GmHandle src, GmHandle parent, int depth, GmHandle* out)
{
    *out = nullptr;
    GmHandle last = nullptr;
    for (GmHandle s = src; s;) {
        GmHandle sibling = nullptr;
        GmHandle c = copyRecord(s, parent, depth, &sibling);
        if (!c) {
            obFreeTree(*out);
            *out = nullptr;
            return false;
        }
        if (last)
            obSetNextSibling(last, c);
        else
            *out = c;
        last = c;
        s = sibling;
    }
    return true;
}
}  // namespace

void obFreeRecord(GmHandle h)
{
    // Pages own more than their header names: their object list, layer
    // state, palette and extra block.
    if (obGetType(h) == kObtPage)
        pgFreeRecord(h);
    else
        gmFree(h);
}

void obFreeTree(GmHandle h)
{
    GmHandle pending = nullptr;
    while (h || pending) {
        if (!h) h = popPending(&pending);
        GmHandle extra, child, sibling, attached;
        {
            GmLock<ObjRec> r(h);
            if (!r) {
                h = nullptr;
                continue;
            }
            extra = r->extra;
            child = r->firstChild;
            sibling = r->nextSibling;
            attached = r->attached;
        }
        gmFree(extra);
        pushPending(&pending, attached);
        pushPending(&pending, sibling);
        obFreeRecord(h);
        h = child;
    }
}

int obDelete(GmHandle h)
{
    if (!h) return 0;
    obUnlink(h);
    obFreeTree(h);
    return 1;
}

void obFreeList(GmHandle head)
{
    while (head) {
        GmHandle next = obGetNext(head);
        obDelete(head);
        head = next;
    }
}

void obFreeListTrees(GmHandle head)
{
    while (head) {
        GmHandle next = obGetNext(head);
        obFreeTree(head);
        head = next;
    }
}

GmHandle obSnapshotLocked(ObjRec* r)
{
    if (!r) return nullptr;
    int32_t length = obSizeByType(r, 0);
    return gmFromBytes(r, length);
}

GmHandle obDupRecord(GmHandle h)
{
    if (!obIsWellFormed(h)) return nullptr;
    obGetRecSize(h, 0);
    return gmPrefixDup(h);
}

GmHandle obCopyTree(GmHandle h, GmHandle parent)
{
    GmHandle copy;
    return copyChain(h, parent, 0, &copy) ? copy : nullptr;
}
