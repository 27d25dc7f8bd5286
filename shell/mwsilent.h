// The frames' last pass over a popup about to open: commands that would do
// nothing now are greyed: the history list with no history kept, Arrange
// Icons with no document minimised, and the design program's User Key for a
// form without a password.
#pragma once
#include <windows.h>

// Greys them in the popup; the view is the active page view or none.
void mwGreySilent(HWND frame, HWND view, HMENU popup);
