// Thin version: the Paste button is left as it is until the runtime clipboard lands.
#include "runtime/rmwpastetool.h"

void rmwUpdatePasteTool() {}
