// The hook table of the cell clipboard and the table's undo step.
#include "tables/tbcliphooks.h"

namespace {
TbClipHooks g_clipHooks = {};
}  // namespace

void tbSetClipHooks(const TbClipHooks* hooks) { g_clipHooks = hooks ? *hooks : TbClipHooks{}; }
const TbClipHooks& tbGetClipHooks() { return g_clipHooks; }
