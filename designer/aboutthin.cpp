// Thin version: the About box and the tip of the day of the frame, until they land.
#include "designer/aboutthin.h"
int aboutShow(HWND) { return 0; }
int tipShow(HWND) { return 0; }
