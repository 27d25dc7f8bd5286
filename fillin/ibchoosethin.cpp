// Thin version: the picture, picture-link and text-file choosers of boxes
// choose nothing until they are written.
#include "fillin/ibchoosethin.h"

bool ibChooseImage(HWND, int16_t) { return false; }
bool ibChooseImageFile(HWND, int16_t) { return false; }
bool ibChooseTextFile(HWND, int16_t) { return false; }
