// Thin version: node editing does not start.
#include "editing/epeditthin.h"

int epEditShape(HWND, GmHandle, WPARAM) { return 0; }
int epEditCurve(HWND, GmHandle, WPARAM) { return 0; }
