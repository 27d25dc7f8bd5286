// Thin version: the runtime's zoom popup, Environment sheet and label source commands, until the view options land.
#include "runtime/rviewthin.h"
int rmwZoomPopup(HWND, POINT) { return 0; }
int rmwEnvironmentSheet(HWND) { return 0; }
int rmwEditLabelSource(HWND) { return 0; }
