// The program's own help window: shows the local help pages (headings,
// paragraphs, lists, tables, links) with Back and Contents buttons. One per
// program; asking for another page brings it forward showing that page.
// Keys on the page: Tab and Shift+Tab pick a link, Enter follows it,
// Backspace or Alt+Left goes back, Alt+C shows the contents, Esc closes.
#pragma once
#include <windows.h>

extern const char kHlpWindowClass[];
extern const char kHlpPageClass[];

// Shows the page in the help window, making the window (over the owner's
// top window) when there is none. Answers the window, or null (and the user
// told) when the page cannot be read.
HWND hlpShowWindow(HWND owner, const char* page);
// The help window, null when none is open.
HWND hlpGetWindow();
// The page the window shows (empty when none).
const char* hlpWindowPage();
// For the programs' message loops: a key meant for the help window is
// handed to it before the frame's keyboard shortcuts could take it.
bool hlpWindowTakes(MSG* msg);
// Closes the window and lets its window classes go.
void hlpCloseWindow();
