// Page references (type 1006): another page of the form drawn in place.
// Type data: int32 size of the type data (+0), int16 page index (+4).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"

#pragma pack(push, 1)
struct PageRefData {
    int32_t size;
    int16_t page;
};
#pragma pack(pop)
static_assert(sizeof(PageRefData) == 6, "page reference type data is 6 bytes");
static_assert(offsetof(PageRefData, page) == 4, "page index");

// Draws page n of the form shown in the window into the DC; answers false
// when there is no such page. The page view installs it; without one a page
// reference draws nothing.
typedef bool (*PgrPageDrawer)(HWND view, HDC dc, int16_t page);
void pgrSetPageDrawer(PgrPageDrawer drawer);

// False when the page is missing, the record too short or a page reference
// is already being drawn.
bool pgrDraw(HDC dc, ObjRec* r);
int32_t pgrCalcSize(ObjRec* r);
