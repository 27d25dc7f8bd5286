// Thin version: the picture effect dialogs do nothing yet.
#include "editing/edimgdlg.h"

int imgColorCommand(HWND, GmHandle) { return 0; }
int imgEffectsCommand(HWND, GmHandle) { return 0; }
int imgSoftenCommand(HWND, GmHandle) { return 0; }
int imgNoiseCommand(HWND, GmHandle) { return 0; }
int imgOilCommand(HWND, GmHandle) { return 0; }
