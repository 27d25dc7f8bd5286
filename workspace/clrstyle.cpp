// Thin version: the flag alone; no colour window reads it yet.
#include "workspace/clrstyle.h"

namespace {
int g_style = 1;
}  // namespace

void clrSetStyle(int flag) { g_style = flag ? 1 : 0; }
int clrGetStyle() { return g_style; }
