// Thin version: the design frame's tool palettes in their areas, until the
// design frame lands. The drawing-tool row, the standard bar and the
// edit-tool column are created at start; the MDI client takes the rest.
#pragma once
#include <windows.h>

// Creates the palettes of the design program (none in the runtime).
void mwToolsCreate(HWND frame);
// Places the palettes and the MDI client; false when the frame has none.
bool mwToolsLayout(HWND frame, HWND client);
// The palettes' commands: 79 answered, 76-78 and the buttons' commands
// handed to the active page view, 970/914 forget a list. True when taken.
bool mwToolsCommand(HWND frame, WPARAM wp, LPARAM lp);
HWND mwToolsList(int area);
