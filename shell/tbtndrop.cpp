// The tool buttons' popups: object editing's tool popups.
#include "shell/tbtndrop.h"
#include "editing/ctxmenu.h"

int tbtnDropDown(HWND frame, int id, LPARAM button) { return ctxToolPopup(frame, id, button); }
