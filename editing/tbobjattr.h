// Colour and font commands on a table object selected on the page (not in
// table edit mode): the whole table changes, with the object undo step.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The colour attribute on a table: records the object undo step, turns the
// fill on for a background colour on an unfilled table, and colours the
// object and every cell (tbSetAllColor). False, with no step kept, for no
// object, a kind other than 6, 10 and 14, or when the step could not be
// recorded. The caller repaints and marks the form modified.
bool tbColorAttr(HWND view, GmHandle obj, int32_t colour, int kind);
// The Font (sizeOnly false) or Size command on a table: the chooser or the
// size dialog on the table font, then "Change all the cell font?" (975) or
// "Change all the cell font size?" (880). OK sets the font (or only the
// size) of the whole table with the object undo step, makes the table
// current when its handle moved (*obj follows), marks the form modified and
// repaints. False for Cancel at either step or when nothing could be
// changed.
bool tbFontCmd(HWND view, GmHandle* obj, bool sizeOnly);
