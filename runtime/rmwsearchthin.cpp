// Thin version: the record search of the frame and its dialog, until the database tools land.
#include "runtime/rmwsearchthin.h"
int rmwSearchNoDoc(HWND) { return 0; }
HWND dbsrhGetDialog() { return nullptr; }
