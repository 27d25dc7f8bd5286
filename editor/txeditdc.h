// The edit window's device context while it holds the focus: prepared for
// page units, with the frame rectangle and the background brush of the text.
#pragma once
#include <windows.h>

// Releases a held context, records the window as the edit window, takes its
// context in page units, sets the frame to the text's inner rectangle, makes
// the background brush and stores the base font's height as the line
// extent. Answers whether the text is vertical.
int txPrepareEditDC(HWND window);
// Releases the context and deletes the brush.
void txReleaseEditDC(HWND window);
// The held context, prepared first when none is held.
HDC txGetEditDC();
