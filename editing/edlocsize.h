// The location and size dialog ("loc_n_size", or "loc" for objects whose
// size may not be typed) and command 839, which the status window sends
// when its position fields are clicked: the selected object's position and
// size typed in the display unit.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kEdCmdLocSize = 839 };
// Controls of both templates: number boxes and their spins.
enum { kLocX = 100, kLocY = 101, kLocSpinX = 102, kLocSpinY = 103, kLocWidth = 200, kLocHeight = 201,
       kLocSpinWidth = 202, kLocSpinHeight = 203 };

// The four values with their spin limits (display unit).
struct LocSizeValues {
    double x, y, width, height;
    double maxX, maxY, maxWidth, maxHeight;
};

// Opens "loc_n_size" (withSize) or "loc" with its right edge at ref.x and
// its top at ref.y (screen). OK needs a number in each box, in the order x,
// y, width, height: the first that holds none gets a beep, the focus and
// its text selected, and the dialog stays. A box whose text is as it was
// shown answers its start value exactly. 1 when OK changed any value, 0
// otherwise (Cancel: the start values).
int locSizeDialog(HWND owner, POINT ref, LocSizeValues* values, bool withSize);
// What the typed values ask of the object's rectangle r (page units; the
// values in the display unit of the current mapping): a move (the new
// top-left corner less the old) and, when the size changed, the rectangle.
// Answers 0 nothing, 1 a move only, 2 a new rectangle.
int edLocSizeChange(const PageRect& r, const LocSizeValues& start, const LocSizeValues& typed, PagePoint* move,
                    PageRect* fitted);
// Command 839: an editable selected object only; no undo step is recorded.
// True when the object changed.
bool edLocSizeCmd(HWND ws, GmHandle obj);
