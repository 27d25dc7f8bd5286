// Thin version: no form carries a database link yet.
#include "fillin/fdolink.h"

GmHandle fdoGetLinkText(GmHandle) { return nullptr; }

uint32_t fdoGetDisplayFlags(GmHandle) { return 0; }
