// Packed object trees: one block holding an object with everything that
// hangs off it (its extra-data block, its group members, the siblings that
// follow it inside a group, its attached object). The packed block carries
// objects through the clipboard, undo steps and object libraries; unpacking
// always builds new records.
//
// Packed tree block, offsets in bytes:
//   +0  int32  total length of the block, these 4 bytes included
//   +4         the packed root, then nothing else
// A packed object is its record in the page-file layout (model/qzfobj.h:
// its own int32 length first, its head marking which links follow), then,
// as the head marks them: its extra-data block copied raw (its first int32
// its length), the packed next sibling, the packed first child, the packed
// attached object. The root's page-list links (previous, next) are neither
// followed nor marked.
//
// Tagged block (a typed block of kind 88):
//   +0  int32  total length, these 4 bytes included (6 + the packed root)
//   +4  int16  88
//   +6         the packed root
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kObPackedHead = 4, kObTaggedHead = 6, kObTaggedKind = 88 };

// A new block (the caller frees it) holding the packed tree of obj; none for
// no object, a record that has no file layout or is damaged, a tree nested
// deeper than any reader accepts, or when memory runs out. Says nothing.
GmHandle obPackTree(GmHandle obj);
// New records (the caller owns the tree) from a packed tree block: the root,
// with no parent and no page-list links. Packed blocks may come from another
// process, so every length is checked against the bytes the block holds and
// nesting is capped; when any piece cannot be read the error box "Input file
// data error" is shown once, whatever had been built is freed and the answer
// is none.
GmHandle obUnpackTree(GmHandle block);
// The same on bytes: held is how many bytes lie at p (a clipboard block's
// size may exceed the packed total).
GmHandle obUnpackTreeBytes(const void* p, uint32_t held);

// The tagged form: a new block, none as obPackTree.
GmHandle obPackTagged(GmHandle obj);
// The root unpacked from a tagged block; none without a block or when its
// kind is not 88 (said nothing), or after a damaged packed root (said as
// obUnpackTree says it).
GmHandle obUnpackTagged(GmHandle block);
// The same on the bytes of a locked block, held of them at p.
GmHandle obUnpackTaggedLocked(const void* p, uint32_t held);
// Unpacks the tagged block, draws the objects into the context (prepared for
// page units) and frees them again. False when nothing could be unpacked.
bool obDrawTagged(HDC dc, GmHandle block);
