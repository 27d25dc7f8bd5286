// The Layer drop-down of the edit-tool palette (button 450): its popup of
// the four layer commands, sent to the active page view.
#pragma once
#include <windows.h>

// Shows the popup at the cursor; answers the command chosen (0 for none).
typedef int (*LayerMenuRunFn)(HMENU menu, HWND owner, POINT screen);
int layerPopup(HWND view);
// Tests run the menu through their own function; null restores the popup.
LayerMenuRunFn layerSetMenuRun(LayerMenuRunFn run);
