// Links, lists, groups and trees of object records.
//
// A page holds its objects in a list through prev/next; a group holds its
// members as a sibling chain under firstChild, each pointing back through
// parent; any record may own one attached object and one extra-data block.
// A tree is an object with the tree of its first child, of its next sibling
// and of its attached object. Walks iterate sibling chains and descend at
// most kObMaxTreeDepth levels, so neither a long page nor a deep tree can
// exhaust the stack.
#pragma once
#include <cstdint>
#include "model/obj.h"

// Link accessors: getters answer none for none, setters do nothing for none.
// The getters are inline: every walk over a page asks them for each record.
inline GmHandle obLinkSlot(GmHandle h, GmHandle ObjRec::*slot)
{
    GmLock<ObjRec> r(h);
    return r ? r.get()->*slot : nullptr;
}
inline GmHandle obGetExtra(GmHandle h) { return obLinkSlot(h, &ObjRec::extra); }
inline GmHandle obGetPrev(GmHandle h) { return obLinkSlot(h, &ObjRec::prev); }
inline GmHandle obGetNext(GmHandle h) { return obLinkSlot(h, &ObjRec::next); }
inline GmHandle obGetParent(GmHandle h) { return obLinkSlot(h, &ObjRec::parent); }
inline GmHandle obGetFirstChild(GmHandle h) { return obLinkSlot(h, &ObjRec::firstChild); }
inline GmHandle obGetNextSibling(GmHandle h) { return obLinkSlot(h, &ObjRec::nextSibling); }
inline GmHandle obGetAttached(GmHandle h) { return obLinkSlot(h, &ObjRec::attached); }
void obSetExtra(GmHandle h, GmHandle v);
void obSetPrev(GmHandle h, GmHandle v);
void obSetNext(GmHandle h, GmHandle v);
void obSetParent(GmHandle h, GmHandle v);
void obSetFirstChild(GmHandle h, GmHandle v);
void obSetNextSibling(GmHandle h, GmHandle v);
void obSetAttached(GmHandle h, GmHandle v);
void obClearLinks(ObjRec* r);

// Lists.
void obLink(GmHandle a, GmHandle b);
void obUnlink(GmHandle h);
GmHandle obListRemove(GmHandle head, GmHandle h);
bool obInList(GmHandle head, GmHandle h);
GmHandle obGetFirst(GmHandle h);
GmHandle obGetLast(GmHandle h);
int16_t obCountList(GmHandle h);
GmHandle obGetRoot(GmHandle h);
// New blocks the caller frees; none for an empty list or a failed allocation.
GmHandle obListToArray(GmHandle head, int16_t* count);
GmHandle obListToCountedArray(GmHandle head);   // {int32 4 * count + 4, handles}
GmHandle obRelinkFromArray(GmHandle array, int32_t count);

// Groups.
void obAppendChild(GmHandle group, GmHandle member);
// Further members follow `first`; the list ends with a none handle.
GmHandle obMakeGroup(int16_t type, GmHandle first, ...);
int16_t obCountChildren(GmHandle group);
GmHandle obGetChildArray(GmHandle group, int16_t* count);    // new block
GmHandle obDetachChildren(GmHandle group, int16_t* count);   // new block
void obSetChildren(GmHandle group, GmHandle array, int32_t count);
GmHandle obUngroup(GmHandle group);

// Freeing.
void obFreeRecord(GmHandle h);
void obFreeTree(GmHandle h);
int obDelete(GmHandle h);
void obFreeList(GmHandle head);
void obFreeListTrees(GmHandle head);

// Copying. Each answers a new block (tree) the caller frees. A record that
// is not well-formed is not copied, and a copy that fails part-way frees
// what it had copied and answers none.
GmHandle obSnapshotLocked(ObjRec* r);
GmHandle obDupRecord(GmHandle h);
GmHandle obCopyTree(GmHandle h, GmHandle parent);

// Counting and flattening.
int16_t obCountTree(GmHandle h);
int32_t obCountListTrees(GmHandle head);
GmHandle obListToTreeArray(GmHandle head, int32_t* count);   // new block

// Tree predicates (false for none).
bool obTreeHasType(GmHandle h, int16_t type);
bool obTreeHasField(GmHandle h);
bool obTreeHasArea(GmHandle h);
bool obTreeHasLine(GmHandle h);
bool obTreeIsPlainGraphic(GmHandle h);
bool obTreeHasSingleLineField(GmHandle h);
bool obTreeHasBitmap(GmHandle h);

// Setting on trees.
void obSetAttrTree(GmHandle h, int code, const void* value);
void obSetFlagsTree(GmHandle h, uint32_t bits, bool on);
void obToggleFlagsTree(GmHandle h, uint32_t bits);
void obClearUntouchedTree(GmHandle h);
void obSetFlagsSubtree(GmHandle h, uint32_t bits, bool on);   // attached left out
void obSetHiddenTree(GmHandle h, bool on);                    // attached left out
bool obSetPatternFillTree(GmHandle h, const void* pattern24);
void obSetFillKindTree(GmHandle h, int kind);
void obSetColorTree(GmHandle h, int role, int32_t color);
void obSetFillColor(GmHandle h, int32_t color);
void obSetBackColor(GmHandle h, int32_t color);
void obSetFrameColor(GmHandle h, int32_t color);

// Visits h, its members and its following siblings (and, with attached,
// every attached object), each record before the trees it holds. The visitor
// takes a handle and answers true to stop; the walk answers whether it was
// stopped. The visitor may grow a record but must not change its links.
template <class Visit>
bool obWalkTree(GmHandle h, bool withAttached, Visit&& visit, int depth = 0)
{
    for (GmHandle s = h; s;) {
        if (visit(s)) return true;
        GmHandle child = nullptr, attached = nullptr, sibling = nullptr;
        {
            GmLock<ObjRec> r(s);
            if (!r) return false;
            child = r->firstChild;
            attached = withAttached ? r->attached : nullptr;
            sibling = r->nextSibling;
        }
        if (depth + 1 < kObMaxTreeDepth) {
            if (child && obWalkTree(child, withAttached, visit, depth + 1)) return true;
            if (attached && obWalkTree(attached, withAttached, visit, depth + 1)) return true;
        }
        s = sibling;
    }
    return false;
}
