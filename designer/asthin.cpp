// Thin version: nothing is backed up and no backup is listed.
#include "designer/asthin.h"

namespace {
int g_enabled = 0;
}  // namespace

void asSetEnabled(int on) { g_enabled = on; }
int asInit(HWND, UINT) { return 0; }
void asStop() { g_enabled = 0; }
int asBackupDoc(HWND) { return 0; }
bool asHasEntry(const char*) { return false; }
