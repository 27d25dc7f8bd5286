// The hook table of the cell clipboard and the table's undo step.
#include "tables/tbcliphooks.h"

namespace {
TbClipHooks g_hooks = {};
}  // namespace

void tbSetClipHooks(const TbClipHooks* hooks) { g_hooks = hooks ? *hooks : TbClipHooks{}; }
const TbClipHooks& tbGetClipHooks() { return g_hooks; }
