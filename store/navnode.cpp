// Tree nodes and their keyed properties.
#include "store/navnode.h"
#include <cstring>
#include <vector>

namespace {
// Keeps each tree node in one memory block: a NavNode header, then packed entries made of a size,
// a key and the value. Links are stored in the header as 32-bit handle values, so handles must fit
// in 32 bits. The accessors reach the header through head, which refuses a block too small for
// one, and findEntry walks the entries. navSetProp keeps the header's length, byte count, key
// count and key mask in step with the entries, and navRecordIsSound checks that same agreement.
int32_t toLink(GmHandle h) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(h)); }
// The step through uint32_t keeps a link with its top bit set from being sign-extended into a
// wider pointer.
GmHandle fromLink(int32_t v) { return reinterpret_cast<GmHandle>(static_cast<uintptr_t>(static_cast<uint32_t>(v))); }

// The pointer leads into the block and must be fetched again after a reallocation.
NavNode* head(GmHandle node) { return gmSize(node) >= sizeof(NavNode) ? reinterpret_cast<NavNode*>(node->bytes) : nullptr; }

// Offset of the key's entry within the record, or 0 when absent.
int32_t findEntry(const uint8_t* p, int32_t key)
{
    // Entries start behind the header, so 0 is free to mean absent.
    const NavNode* n = reinterpret_cast<const NavNode*>(p);
    int32_t at = sizeof(NavNode);
    for (int32_t i = 0; i < n->keyCount && at + 8 <= n->length; ++i) {
        int32_t size, k;
        memcpy(&size, p + at, 4);
        memcpy(&k, p + at + 4, 4);
        // The size counts its own 8-byte prefix; anything smaller would stall or reverse the walk.
        if (size < 8 || at + size > n->length) return 0;
        if (k == key) return at;
        at += size;
    }
    return 0;
}
}  // namespace

GmHandle navNewNode(int16_t type)
{
    GmHandle h = gmReAlloc(nullptr, sizeof(NavNode));
    if (!h) return nullptr;
    NavNode n = {};
    n.length = sizeof n;
    n.type = type;
    memcpy(h->bytes, &n, sizeof n);
    return h;
}

int16_t navGetType(GmHandle node)
{
    const NavNode* n = head(node);
    return n ? n->type : 0;
}

GmHandle navGetParent(GmHandle node) { const NavNode* n = head(node); return n ? fromLink(n->parent) : nullptr; }
GmHandle navGetFirstChild(GmHandle node) { const NavNode* n = head(node); return n ? fromLink(n->firstChild) : nullptr; }
GmHandle navGetPrevSibling(GmHandle node) { const NavNode* n = head(node); return n ? fromLink(n->prevSibling) : nullptr; }
GmHandle navGetNextSibling(GmHandle node) { const NavNode* n = head(node); return n ? fromLink(n->nextSibling) : nullptr; }
void navSetParent(GmHandle node, GmHandle v) { if (NavNode* n = head(node)) n->parent = toLink(v); }
void navSetFirstChild(GmHandle node, GmHandle v) { if (NavNode* n = head(node)) n->firstChild = toLink(v); }
void navSetPrevSibling(GmHandle node, GmHandle v) { if (NavNode* n = head(node)) n->prevSibling = toLink(v); }
void navSetNextSibling(GmHandle node, GmHandle v) { if (NavNode* n = head(node)) n->nextSibling = toLink(v); }

void navLinkSiblings(GmHandle a, GmHandle b)
{
    navSetNextSibling(a, b);
    navSetPrevSibling(b, a);
}

void navClearLinks(GmHandle node)
{
    if (NavNode* n = head(node)) n->parent = n->firstChild = n->prevSibling = n->nextSibling = 0;
}

int32_t navGetViewState(GmHandle node) { const NavNode* n = head(node); return n ? n->viewState : 0; }
void navSetViewState(GmHandle node, int32_t s) { if (NavNode* n = head(node)) n->viewState = s; }

// Replaces a value by removing the old entry and appending the new one, so entries can change
// order; size 0 only removes. The bytes must not lie in this node, whose contents shift before
// they are copied.
GmHandle navSetProp(GmHandle node, int32_t key, const void* bytes, int32_t size)
{
    NavNode* n = head(node);
    if (!n || size < 0) return nullptr;
    if (size > 0 && !bytes) return nullptr;
    const int32_t at = findEntry(node->bytes, key);
    int32_t oldSize = 0;
    if (at) memcpy(&oldSize, node->bytes + at, 4);
    // With length 100, an old entry of 13 bytes and a new value of 20, this is 100 - 13 + 28 =
    // 115.
    const int32_t newLength = n->length - oldSize + (size > 0 ? size + 8 : 0);
    // Grow first, so that running out of memory leaves the node as it was.
    if (static_cast<uint32_t>(newLength) > gmSize(node) && !gmReAlloc(node, newLength)) return nullptr;
    n = head(node);
    uint8_t* p = node->bytes;
    if (at) {
        // The later entries slide down over the old one, and the ranges may overlap.
        memmove(p + at, p + at + oldSize, n->length - at - oldSize);
        n->length -= oldSize;
        n->keyBytes -= oldSize;
        n->keyCount -= 1;
        // Keys must not share bits: removing key 3 would also clear the bit of key 1.
        n->keyMask &= ~key;
    }
    if (size > 0) {
        const int32_t entry = size + 8;
        memcpy(p + n->length, &entry, 4);
        memcpy(p + n->length + 4, &key, 4);
        memcpy(p + n->length + 8, bytes, size);
        n->length += entry;
        n->keyBytes += entry;
        n->keyCount += 1;
        n->keyMask |= key;
    }
    return node;
}

GmHandle navSetText(GmHandle node, int32_t key, const char* text)
{
    // The terminator is stored as well, so "abc" takes 4 bytes in an entry of 12. Null or empty
    // text removes the key.
    const int32_t size = text && *text ? static_cast<int32_t>(strlen(text)) + 1 : 0;
    return navSetProp(node, key, text, size);
}

// On success the block is left locked and the caller must unlock it; on null there is nothing to
// unlock.
void* navGetProp(GmHandle node, int32_t key)
{
    const NavNode* n = head(node);
    if (!n || !(n->keyMask & key)) return nullptr;
    const int32_t at = findEntry(node->bytes, key);
    if (!at) return nullptr;
    return static_cast<uint8_t*>(gmLock(node)) + at + 8;
}

bool navGetText(GmHandle node, int32_t key, char* out, int32_t size)
{
    if (!out || size <= 0) return false;
    out[0] = 0;
    const uint8_t* v = static_cast<const uint8_t*>(navGetProp(node, key));
    if (!v) return false;
    const int32_t at = findEntry(node->bytes, key);
    int32_t entry = 0;
    memcpy(&entry, node->bytes + at, 4);
    int32_t n = 0;
    // Stops at the value's end, at a zero byte or when the buffer is full, so "abcdef" read into 4
    // bytes gives "abc".
    while (n < entry - 8 && n < size - 1 && v[n]) {
        out[n] = static_cast<char>(v[n]);
        ++n;
    }
    out[n] = 0;
    gmUnlock(node);
    return n > 0;
}

bool navGetName(GmHandle node, char* out, int32_t size) { return navGetText(node, kNavKeyName, out, size); }

// Leaves the node's siblings alone, while navFreeTree also frees those that follow.
void navFreeSubtree(GmHandle node)
{
    if (!node) return;
    navFreeTree(navGetFirstChild(node));
    gmFree(node);
}

void navFreeTree(GmHandle node)
{
    // An explicit stack, so a long chain or a deep tree cannot overflow the
    // program's stack.
    std::vector<GmHandle> todo;
    if (node) todo.push_back(node);
    while (!todo.empty()) {
        GmHandle n = todo.back();
        todo.pop_back();
        // Both links are read before the node holding them is freed.
        if (GmHandle s = navGetNextSibling(n)) todo.push_back(s);
        if (GmHandle c = navGetFirstChild(n)) todo.push_back(c);
        gmFree(n);
    }
}

GmHandle navCopyNode(GmHandle node)
{
    const NavNode* n = head(node);
    if (!n) return nullptr;
    GmHandle c = gmFromBytes(node->bytes, n->length);
    // The children and neighbours belong to the original, so the copy must not point at them.
    navClearLinks(c);
    return c;
}

bool navRecordIsSound(const uint8_t* p, int32_t size)
{
    if (!p || size < static_cast<int32_t>(sizeof(NavNode))) return false;
    NavNode n;
    memcpy(&n, p, sizeof n);
    if (n.length != size || n.keyBytes != size - static_cast<int32_t>(sizeof n)) return false;
    int32_t at = sizeof n, count = 0, mask = 0;
    while (at < size) {
        int32_t entry, key;
        if (size - at < 8) return false;
        memcpy(&entry, p + at, 4);
        memcpy(&key, p + at + 4, 4);
        // Compared with the bytes left, because at + entry could overflow for a huge size.
        if (entry < 8 || entry > size - at) return false;
        // Refuses repeated keys and keys sharing a bit, which the mask could not tell apart.
        if (mask & key) return false;
        mask |= key;
        ++count;
        at += entry;
    }
    // Entries with keys 1 and 4 must come with a count of 2 and a mask of 5.
    return count == n.keyCount && mask == n.keyMask;
}
