// The frames' last pass over a popup about to open (and over the menu bar
// when it is set): commands not built yet are greyed (foundation/cmdpend.*),
// and so are those that would do nothing now: the history list with no
// history kept, Arrange Icons with no document minimised, and the design
// program's User Key for a form without a password.
#pragma once
#include <windows.h>

// Greys them in the popup; the view is the active page view or none.
void mwGreySilent(HWND frame, HWND view, HMENU popup);
// The menu bar's pass: whole popups of pending commands greyed; the bar is
// redrawn when one changed.
void mwGreyPendingBar(HWND frame);
