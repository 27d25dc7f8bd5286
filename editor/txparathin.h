// Thin version: the tab stops and reflow of the edited text, until the
// paragraphs of the edit land. The tab table is kept and freed; nothing is
// shown on the rulers, and reflow re-measures the lines.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Makes the table (the editor owns it from now on) the edit's tab table.
void txSetTabRuler(HWND window, const RECT* frame, GmHandle table, int32_t count, int32_t spacing);
void txClearTabRuler(HWND window);
void txSetRulerMode(HWND window, bool grows);
// Re-measures every line with the base format.
void txReflowAll();
