/*
 * Keeps one process-wide flag, 0 at start and stored as 0 or 1.
 */
#include "designer/app.h"

static int g_runtime = 0;

void appSetRuntime(int on) { g_runtime = on ? 1 : 0; }
int appIsRuntime() { return g_runtime; }
