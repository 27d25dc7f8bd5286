// Thin version: choosing a value from a field's choice list and the
// picture, picture-link and text-file choosers of boxes choose nothing
// until they are written.
#include "fillin/ibchoosethin.h"

int ibChooseFromList(HWND, int16_t) { return 0; }
bool ibChooseImage(HWND, int16_t) { return false; }
bool ibChooseImageFile(HWND, int16_t) { return false; }
bool ibChooseTextFile(HWND, int16_t) { return false; }
