// The 3-D text tool: a new 3-D text in the page's colours, centred in the
// view, selected and opened in its dialog at once.
#pragma once
#include <windows.h>

// 1 when the new object stays on the page; Cancel in the dialog deletes it
// again (0).
int ed3DTextTool(HWND ws);
