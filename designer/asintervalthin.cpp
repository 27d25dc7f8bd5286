// Thin version: the auto-save interval, kept in memory.
#include "designer/asintervalthin.h"

namespace {
int16_t g_interval = 20;
}  // namespace

int16_t asGetInterval() { return g_interval; }
void asSetInterval(int16_t minutes) { g_interval = minutes; }
