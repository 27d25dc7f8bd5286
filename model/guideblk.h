// The design guides of a page: one block, stored in this form as the page
// resource kPgResGuides and so written with the page into page files.
//
//   +0   int32  block length: 38 + 4 x number of guides
//   +4   int16  zero
//   +6   int32  number of vertical guides (nv)
//   +10  int32  number of horizontal guides (nh)
//   +14  20     zero
//   +34  4 x nv int32 x positions of the vertical guides, ascending
//   +34 + 4 nv  4 x nh int32 y positions of the horizontal guides, ascending
//   +34 + 4 (nv + nh)  4 zero bytes
//
// Positions are page units. Direction 1 means the vertical guides, any other
// value the horizontal ones. The operations on the block live with object
// editing (editing/guide.h); the model reads, stores and draws it.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"

#pragma pack(push, 1)
struct GuideBlock {
    int32_t length;
    int16_t zero4;
    int32_t nv;
    int32_t nh;
    unsigned char zero14[20];
    int32_t pos[1];   // nv x positions, nh y positions, then one zero int32
};
#pragma pack(pop)

enum {
    kGuideHeadSize = 34,    // where the positions start
    kGuideEmptySize = 38,   // a block without guides
    kGuideVert = 1,         // direction: guides across x (vertical lines)
    kGuideHorz = 2,         // direction: guides across y (horizontal lines)
};
enum : COLORREF { kGuideColor = 0x004040 };

static_assert(offsetof(GuideBlock, length) == 0, "guide block length");
static_assert(offsetof(GuideBlock, zero4) == 4, "guide block word 4");
static_assert(offsetof(GuideBlock, nv) == 6, "vertical guide count");
static_assert(offsetof(GuideBlock, nh) == 10, "horizontal guide count");
static_assert(offsetof(GuideBlock, zero14) == 14, "guide block reserved bytes");
static_assert(offsetof(GuideBlock, pos) == kGuideHeadSize, "guide positions");
static_assert(sizeof(GuideBlock) == kGuideEmptySize, "an empty guide block is 38 bytes");

// Whether the bytes hold a block that can be walked: length >= 38, both
// counts >= 0, 38 + 4 (nv + nh) <= length <= avail.
bool gbIsSound(const void* p, int64_t avail);
// The block's length when gbIsSound, else 0.
int32_t gbLength(const void* p, int64_t avail);
// The guides of a sound block as dotted one-pixel lines of the colour:
// vertical ones from rect's top to its bottom at their x, horizontal ones
// from its left to its right at their y (page units of the DC's mapping).
// Answers whether any was drawn; nothing for a block that is not sound.
bool gbDraw(HDC dc, const void* p, int64_t avail, const PageRect& rect, COLORREF colour);
