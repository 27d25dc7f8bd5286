// Thin version: the design frame's colour window (frame area 128), until the
// design frame lands: start-up, creation, placement, its commands and what
// the shutdown keeps.
#pragma once
#include <windows.h>

enum { kAreaColour = 128, kColourBarHeight = 36 };

// Class registration, the palette path and the custom colours (before the
// frame exists).
void mwColorStart(HINSTANCE inst);
void mwColorCreate(HWND frame);
// Places the colour window at the top of the rectangle; answers its height.
int mwColorLayout(const RECT& room);
// 20-25 to the active page view, 620-623 and 1243 to the palette commands.
bool mwColorCommand(HWND frame, WPARAM wp, LPARAM lp);
// The custom colours back and the palette into the home folder.
void mwColorShutdown();
