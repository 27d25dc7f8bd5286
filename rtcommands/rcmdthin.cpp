// Thin version: the command groups that later work builds answer 0 (failed) and do nothing.
#include "rtcommands/rcmdhandlers.h"

int16_t rcmdReportTableCommand(const RcmdCall&) { return 0; }
