// The hook table of cell editing.
#include "tables/tbhooks.h"

namespace {
TbViewHooks g_hooks = {};
}  // namespace

void tbSetViewHooks(const TbViewHooks* hooks)
{
    g_hooks = hooks ? *hooks : TbViewHooks{};
}

const TbViewHooks& tbGetViewHooks() { return g_hooks; }
