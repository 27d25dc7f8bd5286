// The design frame's floating tool grids: "Text Tool" (749) and "More
// Objects" (331). While the colour window is the classic palette, the text
// tool is shown as 7 buttons appended to the palette's button strip instead
// of the floating grid.
#pragma once
#include <windows.h>
#include <cstddef>

// What the settings hold for a text tool in the classic palette's strip.
constexpr char kMwTextToolAttached[] = "Attached to Color Win";

// Hides the text tool in whichever form shows it; else shows it.
void mwToggleTextTool(HWND frame);
// Focuses an open grid. Else, with the classic palette, appends the text
// tools to its strip (answers the strip); else creates the grid at rect
// (screen), or without one at the top right of the MDI client, inside the
// desktop's work area.
HWND mwShowTextTool(HWND frame, const RECT* rect);
HWND mwShowMoreObjects(HWND frame, const RECT* rect);
// Either form: the grid exists, or its buttons are in the classic strip.
bool mwIsTextToolShown();
bool mwIsTextToolAttached();
HWND mwGetMoreObjectsWnd();
// The floating grid only.
HWND mwGetTextToolWnd();
// A grid being destroyed: its handle is forgotten.
void mwToolPopForget(HWND window);
// The setting kept at exit: kMwTextToolAttached, the grid's screen
// rectangle "%d %d %d %d", or "None".
void mwTextToolPlace(char* out, size_t size);
// At start: a rectangle of positive size opens the grid there; another
// non-empty text other than "None" puts the buttons back in the classic
// strip when that style is active.
void mwRestoreTextTool(HWND frame, const char* place);
