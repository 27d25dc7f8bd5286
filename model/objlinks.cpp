// Link slots, page lists and groups.
#include "model/objtree.h"
#include "model/objgeom.h"
#include "model/obgroup.h"
#include <cstdarg>
#include <cstring>

namespace {
// A missing object is skipped silently, which lets obLink take a null neighbour at either end of a
// list.
void setSlot(GmHandle h, GmHandle ObjRec::*slot, GmHandle v)
{
    GmLock<ObjRec> r(h);
    if (r) r.get()->*slot = v;
}

// Handles held in an array block, never more than the block holds.
int32_t arrayRoom(GmHandle array, int32_t count)
{
    int32_t room = static_cast<int32_t>(gmSize(array) / sizeof(GmHandle));
    if (count < 0) return 0;
    return count < room ? count : room;
}

}  // namespace

void obSetExtra(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::extra, v); }
void obSetPrev(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::prev, v); }
void obSetNext(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::next, v); }
void obSetParent(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::parent, v); }
void obSetFirstChild(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::firstChild, v); }
void obSetNextSibling(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::nextSibling, v); }
void obSetAttached(GmHandle h, GmHandle v) { setSlot(h, &ObjRec::attached, v); }

// The 28 bytes are the seven 4-byte handles from extra at offset 58 to the header's end at 86.
// Nothing is freed, so owned blocks must be held elsewhere or not belong to this record.
void obClearLinks(ObjRec* r)
{
    if (r) memset(reinterpret_cast<unsigned char*>(r) + offsetof(ObjRec, extra), 0, 28);
}

void obLink(GmHandle a, GmHandle b)
{
    obSetNext(a, b);
    obSetPrev(b, a);
}

// Joins the two neighbours to each other. The record keeps its own prev and next, so it must be
// relinked or freed before those are followed again.
void obUnlink(GmHandle h)
{
    if (h) obLink(obGetPrev(h), obGetNext(h));
}

// Membership is checked first, so a record from another list is not pulled out of it. The head may
// change, so the caller has to keep the answer.
GmHandle obListRemove(GmHandle head, GmHandle h)
{
    if (!h || !obInList(head, h)) return head;
    GmHandle next = obGetNext(h);
    obUnlink(h);
    return h == head ? next : head;
}

bool obInList(GmHandle head, GmHandle h)
{
    if (!h) return false;
    for (GmHandle s = head; s; s = obGetNext(s))
        if (s == h) return true;
    return false;
}

GmHandle obGetFirst(GmHandle h)
{
    for (GmHandle p = obGetPrev(h); p; p = obGetPrev(h)) h = p;
    return h;
}

GmHandle obGetLast(GmHandle h)
{
    for (GmHandle n = obGetNext(h); n; n = obGetNext(h)) h = n;
    return h;
}

// Counts above 32767 are answered as 32767.
int16_t obCountList(GmHandle h)
{
    int32_t n = 0;
    for (; h; h = obGetNext(h)) ++n;
    return static_cast<int16_t>(n > 0x7FFF ? 0x7FFF : n);
}

GmHandle obGetRoot(GmHandle h)
{
    for (GmHandle p = obGetParent(h); p; p = obGetParent(h)) h = p;
    return h;
}

GmHandle obListToArray(GmHandle head, int16_t* count)
{
    if (count) *count = 0;
    int32_t n = 0;
    for (GmHandle s = head; s; s = obGetNext(s)) ++n;
    // The count travels as an int16: a longer list cannot be answered whole.
    if (n == 0 || n > 0x7FFF) return nullptr;
    GmHandle block = gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(GmHandle)));
    if (!block) return nullptr;
    GmLock<GmHandle> out(block);
    int32_t i = 0;
    for (GmHandle s = head; s; s = obGetNext(s)) out.get()[i++] = s;
    if (count) *count = static_cast<int16_t>(n);
    return block;
}

// The block starts with its own size in bytes, not the number of handles: three records give 4 * 3
// + 4 = 16, then the three handles.
GmHandle obListToCountedArray(GmHandle head)
{
    int32_t n = 0;
    for (GmHandle s = head; s; s = obGetNext(s)) ++n;
    if (n == 0) return nullptr;
    int32_t size = 4 * n + 4;
    GmHandle block = gmNewCounted(size);
    if (!block) return nullptr;
    GmLock<unsigned char> out(block);
    int32_t at = 4;
    for (GmHandle s = head; s; s = obGetNext(s), at += 4) memcpy(out.get() + at, &s, 4);
    return block;
}

// Rewrites prev and next in array order and answers the new head. A count larger than the block is
// cut to what it holds, and records absent from the array keep their old links.
GmHandle obRelinkFromArray(GmHandle array, int32_t count)
{
    int32_t n = arrayRoom(array, count);
    if (n == 0) return nullptr;
    GmLock<GmHandle> a(array);
    for (int32_t i = 0; i < n; ++i) {
        obSetPrev(a.get()[i], i > 0 ? a.get()[i - 1] : nullptr);
        obSetNext(a.get()[i], i + 1 < n ? a.get()[i + 1] : nullptr);
    }
    return a.get()[0];
}

// Walks to the last member so that insertion order is kept. The new member's nextSibling is not
// cleared: a chain hanging from it would come along, but only the member itself gets the parent.
void obAppendChild(GmHandle group, GmHandle member)
{
    if (!group || !member) return;
    GmHandle last = obGetFirstChild(group);
    if (!last) {
        obSetFirstChild(group, member);
    } else {
        for (GmHandle s = obGetNextSibling(last); s; s = obGetNextSibling(last)) last = s;
        obSetNextSibling(last, member);
    }
    obSetParent(member, group);
}

// The variable arguments must end with a null GmHandle, since that is the only thing that stops
// the loop.
GmHandle obMakeGroup(int16_t type, GmHandle first, ...)
{
    if (!first) return nullptr;
    GmHandle group = gmNewCounted(kObHeaderSize);
    if (!group) return nullptr;
    {
        GmLock<ObjRec> r(group);
        r->type = type;
    }
    PageRect rect;
    obGetRect(first, &rect);
    // Gives the group a rectangle of its own before the union is taken.
    obSetRect(group, &rect);
    obAppendChild(group, first);
    va_list args;
    va_start(args, first);
    for (GmHandle m = va_arg(args, GmHandle); m; m = va_arg(args, GmHandle)) obAppendChild(group, m);
    va_end(args);
    // Called for its effect on the group, whose stored rectangle becomes the union; the local copy
    // is not used further.
    obGetGroupRect(&rect, group);
    return group;
}

int16_t obCountChildren(GmHandle group)
{
    int32_t n = 0;
    for (GmHandle s = obGetFirstChild(group); s; s = obGetNextSibling(s)) ++n;
    return static_cast<int16_t>(n > 0x7FFF ? 0x7FFF : n);
}

GmHandle obGetChildArray(GmHandle group, int16_t* count)
{
    if (count) *count = 0;
    int32_t n = 0;
    for (GmHandle s = obGetFirstChild(group); s; s = obGetNextSibling(s)) ++n;
    if (n == 0 || n > 0x7FFF) return nullptr;
    GmHandle block = gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(GmHandle)));
    if (!block) return nullptr;
    GmLock<GmHandle> out(block);
    int32_t i = 0;
    for (GmHandle s = obGetFirstChild(group); s; s = obGetNextSibling(s)) out.get()[i++] = s;
    if (count) *count = static_cast<int16_t>(n);
    return block;
}

// The array is built before any link is cut, so when it cannot be made the group keeps its
// members. Afterwards the array is the only record of their order, and their parent slots still
// name the group.
GmHandle obDetachChildren(GmHandle group, int16_t* count)
{
    int16_t n = 0;
    GmHandle block = obGetChildArray(group, &n);
    if (count) *count = n;
    if (!block) return nullptr;
    obSetFirstChild(group, nullptr);
    GmLock<GmHandle> a(block);
    for (int16_t i = 0; i < n; ++i) obSetNextSibling(a.get()[i], nullptr);
    return block;
}

// Counterpart of obDetachChildren. Parents are not set, and the last member's nextSibling is left
// as it is, so it must already be null for the chain to end there.
void obSetChildren(GmHandle group, GmHandle array, int32_t count)
{
    int32_t n = arrayRoom(array, count);
    if (!group || n == 0) return;
    GmLock<GmHandle> a(array);
    obSetFirstChild(group, a.get()[0]);
    for (int32_t i = 0; i + 1 < n; ++i) obSetNextSibling(a.get()[i], a.get()[i + 1]);
}

// Puts the members into the page list at the group's place and frees the group: P, G, Q with
// members A and B becomes P, A, B, Q. A group without members is answered unchanged.
GmHandle obUngroup(GmHandle group)
{
    GmHandle p = obGetPrev(group);
    GmHandle q = obGetNext(group);
    GmHandle first = obGetFirstChild(group);
    if (!first) return group;
    for (GmHandle s = first; s;) {
        obLink(p, s);
        // Each member is first linked to q, and the next pass replaces that link, so the list is
        // complete after every step.
        obLink(s, q);
        // Has to be read before the slot is cleared, or the walk would stop after the first
        // member.
        GmHandle following = obGetNextSibling(s);
        obSetNextSibling(s, nullptr);
        obSetParent(s, nullptr);
        p = s;
        s = following;
    }
    {
        // The links must go before obDelete: obUnlink would otherwise join the old neighbours past
        // the members, and obFreeTree would free the members through firstChild.
        GmLock<ObjRec> r(group);
        r->next = nullptr;
        r->prev = nullptr;
        r->firstChild = nullptr;
    }
    obDelete(group);
    return first;
}
