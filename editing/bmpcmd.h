// The bitmap commands of the page view: Copy and And display modes, Make
// Bitmap Copy, Convert to Bitmap, the shadowed bitmap copies and the
// transparent colour of pictures.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kBmpCmdCopyMode = 510, kBmpCmdAndMode = 511, kBmpCmdMakeCopy = 513, kBmpCmdConvert = 517,
    kBmpCmdShadowCopy = 1140, kBmpCmdShadowDlg = 1141, kBmpCmdShadowDlg2 = 1142, kBmpCmdShadowGroup = 1143,
    kBmpCmdTransDialog = 1240, kBmpCmdTransPoint = 1241, kBmpCmdTransRemove = 1242,
};
// Raster modes kept in bits 16-31 of a picture's flags word.
enum { kBmpRasterCopy = 1, kBmpRasterAnd = 2 };
// Blur passes of a shadowed bitmap copy are at most this many.
enum { kBmpMaxShadowPasses = 64 };

// 510, 511 on a bitmap or image-file object; 1 when set.
int bmpSetMode(HWND ws, GmHandle sel, int id);
// 513: a bitmap of the object with 3 screen pixels of margin, placed at the
// top-left of the visible area and added (undo kind 7).
int bmpMakeCopy(HWND ws, GmHandle sel);
// 517: the same bitmap in the object's place (undo kind 11).
int bmpConvert(HWND ws, GmHandle sel);
// Places a new bitmap object at the top-left of the visible area, adds
// and selects it with undo kind 7; 1.
int bmpPlaceNewCopy(HWND ws, GmHandle made);
// 1140: the object rendered with the shadow offset as margins and blurred
// passes times (6 for 0, at most kBmpMaxShadowPasses), added like 513.
int bmpShadowCopy(HWND ws, GmHandle sel, int passes);
// 1143: the object over a soft shadow of the given offset and colour,
// rendered into one bitmap and added like 513; the softness index 0-9
// chooses the blur passes (bmpShadowPasses). Intermediate objects are freed
// and nothing is added when a step fails.
int bmpShadowGroup(HWND ws, GmHandle sel, int softness, int32_t dx, int32_t dy, COLORREF colour);
int bmpShadowGroupCurrent(HWND ws, GmHandle sel, int softness);
// Blur passes by softness index: 20, 18, ... 2 (clamped to 0-9).
int bmpShadowPasses(int softness);
// 1141, 1142: the "sdosel_a" dialog, then bmpShadowGroup with its offset,
// colour and sharpness - 1.
int bmpShadowDlgCmd(HWND ws, GmHandle sel);
// The sharpness the shadow dialog starts from (1-10, 7 at start).
int bmpGetShadowSharpness();
void bmpSetShadowSharpness(int sharpness);
// 1240-1242; always 0 for the dispatcher (the object may have changed).
int bmpTransparentCmd(HWND ws, GmHandle sel, int id);
