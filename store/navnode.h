// Tree nodes of projects, groups and items: one block per node, written to a
// tree file byte for byte, so the layout below is also the file's record.
//
//   offset  size  field
//   0       4     total length: 42 + key bytes
//   4       2     node type: 1050 project, 1051 group, 1052 item
//   6       4     parent (handle)
//   10      4     first child (handle)
//   14      4     previous sibling (handle)
//   18      4     next sibling (handle)
//   22      4     key mask: bit k set when key k is present
//   26      4     key count
//   30      4     key bytes
//   34      4     flag word, always 0
//   38      4     saved view state: 0x0002 selected, 0x0020 expanded
//   42      ...   key entries {int32 entry size = value bytes + 8, int32 key, value}
//
// The links are only meaningful in a tree collected from a view (or read from
// a file); every operation accepts a null handle.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct NavNode {
    int32_t length;
    int16_t type;
    int32_t parent;
    int32_t firstChild;
    int32_t prevSibling;
    int32_t nextSibling;
    int32_t keyMask;
    int32_t keyCount;
    int32_t keyBytes;
    int32_t flags;
    int32_t viewState;
};
#pragma pack(pop)
static_assert(sizeof(NavNode) == 42, "a node's fixed part is 42 bytes");
static_assert(offsetof(NavNode, type) == 4, "type at 4");
static_assert(offsetof(NavNode, parent) == 6, "parent at 6");
static_assert(offsetof(NavNode, firstChild) == 10, "first child at 10");
static_assert(offsetof(NavNode, prevSibling) == 14, "previous sibling at 14");
static_assert(offsetof(NavNode, nextSibling) == 18, "next sibling at 18");
static_assert(offsetof(NavNode, keyMask) == 22, "key mask at 22");
static_assert(offsetof(NavNode, keyCount) == 26, "key count at 26");
static_assert(offsetof(NavNode, keyBytes) == 30, "key bytes at 30");
static_assert(offsetof(NavNode, flags) == 34, "flag word at 34");
static_assert(offsetof(NavNode, viewState) == 38, "view state at 38");

enum { kNavProject = 1050, kNavGroup = 1051, kNavItem = 1052 };
enum { kNavKeyName = 2, kNavKeyDesc = 4, kNavKeyFile = 8, kNavKeyReserved = 16 };
enum { kNavStateSelected = 0x0002, kNavStateExpanded = 0x0020 };
enum { kNavNameMax = 64, kNavDescMax = 256 };

GmHandle navNewNode(int16_t type);
int16_t navGetType(GmHandle node);

GmHandle navGetParent(GmHandle node);
GmHandle navGetFirstChild(GmHandle node);
GmHandle navGetPrevSibling(GmHandle node);
GmHandle navGetNextSibling(GmHandle node);
void navSetParent(GmHandle node, GmHandle parent);
void navSetFirstChild(GmHandle node, GmHandle child);
void navSetPrevSibling(GmHandle node, GmHandle prev);
void navSetNextSibling(GmHandle node, GmHandle next);
void navLinkSiblings(GmHandle a, GmHandle b);
void navClearLinks(GmHandle node);
int32_t navGetViewState(GmHandle node);
void navSetViewState(GmHandle node, int32_t state);

// Removes the key's entry, then appends a new one when size > 0. Answers the
// node's handle, null when memory runs out (the node is then as it was).
GmHandle navSetProp(GmHandle node, int32_t key, const void* bytes, int32_t size);
// Sets a text key with its NUL; an empty or null text removes it.
GmHandle navSetText(GmHandle node, int32_t key, const char* text);
// The value bytes of the key with the node left locked (the caller unlocks);
// null, the node not locked, when the key is absent.
void* navGetProp(GmHandle node, int32_t key);
// Copies a text key cut to the buffer; true when not empty.
bool navGetText(GmHandle node, int32_t key, char* out, int32_t size);
bool navGetName(GmHandle node, char* out, int32_t size);

// Frees the node, its children and its following siblings.
void navFreeTree(GmHandle node);
// Frees the node and its children, not its siblings.
void navFreeSubtree(GmHandle node);
// A new node with the same bytes and all links 0; null when out of memory.
GmHandle navCopyNode(GmHandle node);

// True when n bytes hold a node record whose length is n, at least 42, and
// whose key entries exactly fill it as its count, byte total and mask say.
bool navRecordIsSound(const uint8_t* bytes, int32_t n);
