// Thin version: auto save, until the auto-save module lands.
#include "workspace/envview.h"
#include <cstring>

int16_t asIntervalMinutes() { return 20; }
int asWriteBackup(HWND) { return 1; }

void asDropBackup(const char* name)
{
    if (name && name[0]) DeleteFileA(name);
}
