// The Attribute menu's fill commands: the fill pattern (501), the gradient
// points (502) and type (503), and the fill kinds Hollow, Solid, Pattern
// and Gradient... (531-534). Each changes the selected object (a
// composite's attached object) or, without a selection that can take it,
// the page's defaults for new objects. Hatches are in editing/hatchcmd.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kEdCmdFillPattern = 501, kEdCmdGradientEdit = 502, kEdCmdGradientType = 503,
       kEdCmdFillHollow = 531, kEdCmdFillSolid = 532, kEdCmdFillPatternKind = 533, kEdCmdFillGradient = 534 };

// Fill kind 0, 1 or 4 on one record: a pattern or gradient record it held
// is cut out and the record given back its size. False when the record is
// not sound.
bool edSetPlainFill(GmHandle obj, uint8_t kind);

// The Pattern dialog from the shape's pattern (or the default pattern); OK
// gives the shape a pattern fill. A selection that is no closed shape, or
// none, edits the page's default pattern. True when something was stored.
bool edFillPattern(HWND ws, GmHandle sel);
// A closed shape (no composite) with a gradient fill enters the gradient
// points mode under an undo step; 1 when it started, else 0 and nothing.
int edGradientEdit(HWND ws, GmHandle sel);
// The Color Gradient dialog on a closed shape's gradient (the default one
// when it has none) with a preview; OK gives the shape the gradient and
// the preview's colours. Other selections do nothing; without a selection
// the default gradient is edited. True when something was stored.
bool edGradientType(HWND ws, GmHandle sel);
// Fill kind 0 hollow, 1 solid, 2 pattern, 3 gradient (commands 531-534).
// A pattern or gradient the target already has, or an empty default
// pattern or no default gradient, posts 501 or 503 to the view instead.
// Without a target that takes a fill the default fill kind is set. True
// when the object or the default changed.
bool edSetFillKind(HWND ws, GmHandle sel, int kind);
