// Thin version: the special drawing tools take their kinds and cancel until the object libraries fill them in.
#pragma once
#include <windows.h>
#include <cstdint>

// Offers a drawing tool's kind: 1 when the special tools take it (133
// graph, 414 horizontal rule, 78 image frame, 26 brush line, 39 3-D text),
// with cancelled set when nothing came of it; 0 for any
// other kind (the drawing mode then draws it).
int usrSpecialTool(HWND ws, int16_t kind, bool* cancelled);
