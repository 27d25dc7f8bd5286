// Thin version: the DataView windows are not built yet.
#include "rtdatabase/dvfind.h"

HWND dvFindByDbPath(const char*) { return nullptr; }
