// The last import failure.
#include "workspace/wslasterr.h"
#include "foundation/msg.h"

namespace {
// Keeps a single string id: a new failure replaces the old, and showing it does not clear it.
uint16_t g_lastError = 0;
}  // namespace

uint16_t wsLastError() { return g_lastError; }
void wsSetLastError(uint16_t stringId) { g_lastError = stringId; }

int wsShowLastError(HWND view)
{
    if (!g_lastError) return 0;
    msgErrorId(view, g_lastError);
    return 1;
}
