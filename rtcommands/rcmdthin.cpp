// Thin version: the command groups that later work builds answer 0 (failed) and do nothing.
#include "rtcommands/rcmdhandlers.h"

int16_t rcmdOutputCommand(const RcmdCall&) { return 0; }
int16_t rcmdDataViewCommand(const RcmdCall&) { return 0; }
int16_t rcmdMergeCommand(const RcmdCall&) { return 0; }
int16_t rcmdBatchCommand(const RcmdCall&) { return 0; }
