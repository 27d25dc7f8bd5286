// The colour window's commands in table edit mode: 21 applies the colour of
// the bar's active swatch, 22-24 a text, background or frame colour, 25
// switches the bar between its two styles. The colour comes in lParam.
#pragma once
#include <windows.h>
#include <cstdint>

bool tbApplyCurColor(HWND view, int32_t colour);
// False for 25 (nothing in the table changed) and for other ids.
bool tbColorCmd(HWND view, int id, int32_t colour);
