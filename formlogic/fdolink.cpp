// Thin version: no form carries a database link yet.
#include "formlogic/fdolink.h"

GmHandle fdoGetLinkText(GmHandle) { return nullptr; }

uint32_t fdoGetDisplayFlags(GmHandle) { return 0; }

int16_t fdoGetDisplayAlign(GmHandle) { return 0; }
