// Page background images: the background record (page resource
// 0x40000000) and painting the page colour and image.
//
//   +0  int32  length: 42 + name length
//   +4  int16  block type 208
//   +6  int16  kind: 12 image file, 22 named object of the page
//   +8  int16  placement flags (obDrawTiled); 0 covers the whole rectangle
//   +10 int16  0
//   +12 int16  name length (0: no image)
//   +14 int16  0
//   +16 int16  rectangle: 1 printable area, 2 inner rectangle, 3 the image's
//              own, 4 the one at +18, else the page rectangle
//   +18 16     rectangle for choice 4 (twips)
//   +34 8      0
//   +42 n      kind 12: file name (absolute or form-relative); 22: object name
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

#pragma pack(push, 1)
struct BkImageSpec {
    int32_t length;
    int16_t type;
    int16_t kind;
    int16_t placement;
    int16_t zero10;
    int16_t nameLen;
    int16_t zero14;
    int16_t rectChoice;
    PageRect rect;
    unsigned char zero34[8];
};
#pragma pack(pop)
enum { kBkSpecSize = 42, kBkSpecType = 208, kBkKindFile = 12, kBkKindObject = 22 };
static_assert(sizeof(BkImageSpec) == kBkSpecSize, "background record head is 42 bytes");
static_assert(offsetof(BkImageSpec, type) == 4, "block type");
static_assert(offsetof(BkImageSpec, kind) == 6, "kind");
static_assert(offsetof(BkImageSpec, placement) == 8, "placement");
static_assert(offsetof(BkImageSpec, nameLen) == 12, "name length");
static_assert(offsetof(BkImageSpec, rectChoice) == 16, "rectangle choice");
static_assert(offsetof(BkImageSpec, rect) == 18, "rectangle");
static_assert(offsetof(BkImageSpec, zero34) == 34, "tail");

// Checks bytes read from a page: a head, a name within the bytes and a
// length word of 42 + name length. Copies the head when it holds.
bool bkSpecValid(const void* p, int32_t n, BkImageSpec* head);
// Makes (block none) or resizes the block and fills it; answers the block,
// none when memory runs out (the old block is then freed). The caller frees it.
GmHandle bkNewSpec(GmHandle block, int kind, int placement, int zero, const char* name,
                   int nameLen);
// A new block with the name of a sound kind-12 record with a name; else none.
GmHandle bkGetFileName(GmHandle spec);

// The object named `name` among the page's objects and group members; none.
GmHandle pgFindObjByName(GmHandle page, const char* name);

// The image of a background record as an object. Kind 12 loads the file
// (resolved against the form's folder) as a new object the caller frees,
// and clears the name's first byte in the record when it cannot be loaded,
// so it is not tried again; kind 22 answers the page's own object of that
// name (*owned false: not to be freed). None otherwise.
GmHandle bkLoadImage(HWND window, unsigned char* spec, int32_t n, GmHandle page, bool* owned);

// Loading an image file as an object, filled in by the graphics library
// (grRegisterKinds). Without it a kind-12 image cannot be loaded.
struct PgbkHooks {
    // A new image object of the file at its own size, or none.
    GmHandle (*importImage)(HWND owner, const char* path);
};
void pgbkSetHooks(const PgbkHooks* hooks);

// Paints the page colour (a white one is not painted when printing) and the
// background image; answers whether anything was painted.
int pgDrawBkImage(HWND window, HDC dc, GmHandle page, bool printing);
// The same over the window's whole client area in page units.
int pgDrawBkImageClient(HWND window, HDC dc, GmHandle page);
