/*
 * Keeps two process-wide values, the runtime switch reduced to 0 or 1 and the level, behind
 * setters and getters, while the remaining queries answer constants.
 */
#include "foundation/app.h"

static int g_runtime = 0;
static int16_t g_level = 0;

void appSetRuntime(int on) { g_runtime = on ? 1 : 0; }
int appIsRuntime() { return g_runtime; }
void appSetLevel(int16_t level) { g_level = level; }
int16_t appGetLevel() { return g_level; }
bool appIsLevelSet() { return g_level > 0; }
bool appIsLevel2() { return g_level == 2; }
int appIsMdiMode() { return 1; }
int appGetFlag1() { return 0; }
int appGetFlag2() { return 0; }
int appIsMasterMode() { return 0; }
