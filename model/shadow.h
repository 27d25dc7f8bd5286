// The shadow setting of the page being drawn: offset and colour of every
// object shadow. Each page keeps its own; the drawer installs it and gives
// the previous one back afterwards.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/objgeom.h"

struct ShadowSpec {
    int16_t dx;       // page units, positive: right
    int16_t dy;       // positive: down
    int32_t color;    // 0x00BBGGRR
};
static_assert(sizeof(ShadowSpec) == 8, "shadow setting is 8 bytes");
static_assert(offsetof(ShadowSpec, dy) == 2, "shadow dy");
static_assert(offsetof(ShadowSpec, color) == 4, "shadow colour");

// All three 0 stands for the default; the record is filled in with it.
// Answers the setting that was current, for the caller to restore.
ShadowSpec shdSetCurrent(ShadowSpec* setting);
void shdSetDefault(ShadowSpec* out);    // 5 points right and down, grey
int32_t shdGetColor();
void shdGetOffset(int32_t* dx, int32_t* dy);
HBRUSH shdCreateBrush();                // the caller deletes it
void shdOffsetPoints(PagePoint* pts, int16_t count);
void shdUnoffsetPoints(PagePoint* pts, int16_t count);
void shdExtendRect(PageRect* r);
void shdFillShadowRect(HDC dc, const PageRect* r);
