// The text-formatting command (707) of a selected text object: columns,
// border offsets, frame and column rules through "Text Formating".
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdTextFormat = 707 };

// Refuses, with a message, anything but a text object and any mode but
// selection. Runs the dialog on the text's column settings (a text that has
// neither columns nor border offsets starts at 4 points) with the page's
// inner rectangle; on OK lays the text out again under an undo step and
// marks the page modified. Answers 1 when the text changed; 0 on Cancel, a
// refusal or a failed layout (the undo step then dropped).
int edTextFormat(HWND ws, GmHandle sel);
