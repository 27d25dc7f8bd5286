// Thin version: the crop mode and the pixel-range crop do nothing yet.
#include "editing/edcrop.h"

void cropEnterMode(HWND, GmHandle, int16_t) {}
int cropByPixelsCommand(HWND, GmHandle) { return 0; }
void cropDrawOutline(HWND, HDC) {}
