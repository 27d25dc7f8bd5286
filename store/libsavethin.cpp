// Thin version: the library save dialog answers "not saved".
#include "store/libsavethin.h"

bool libSaveDlg(HWND, const char*, GmHandle, char*) { return false; }
