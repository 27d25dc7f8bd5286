// The owner-drawn items of the "Hatch" popup (commands 535 to 540): each
// shows a sample of its hatch style instead of a text.
#pragma once
#include <windows.h>

enum { kHatchCmdFirst = 535, kHatchCmdLast = 540 };
// The size of every owner-drawn hatch item, in pixels.
enum { kHatchItemWidth = 60, kHatchItemHeight = 36 };

// 536 to 540 give the styles 1 to 5; every other id (535 among them) gives
// 0, the horizontal style. Only the low 16 bits are the style.
int hatchStyleOfCmd(int cmd);
// The GDI hatch of a style (HS_HORIZONTAL ... HS_DIAGCROSS); a style out of
// range reads as horizontal.
int hatchGdiStyle(int style);
bool hatchIsMenuCmd(int cmd);

void hatchMeasureItem(MEASUREITEMSTRUCT* item);
// Inside the item less the check-mark column and 2 pixels at the left, 2 at
// the right and 1 above and below: a black frame around it while selected
// (erased in the menu colour when the selection leaves), the black hatch of
// the item's style on a full draw, and a tick in the check-mark column when
// the item is checked.
void hatchDrawItem(const DRAWITEMSTRUCT* item);
