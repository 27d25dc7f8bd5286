#include "model/obkind.h"

namespace {
// Every type code lies below this; the table is looked up on each dispatch,
// so it is indexed directly.
constexpr int kKindSlots = 2048;
const ObKindOps* g_rows[kKindSlots] = {};

bool inTable(int16_t type) { return type >= 0 && type < kKindSlots; }
}  // namespace

void obRegisterKind(int16_t type, const ObKindOps* ops)
{
    if (inTable(type)) g_rows[type] = ops;
}

void obRegisterKinds(const int16_t* types, int count, const ObKindOps* ops)
{
    for (int i = 0; types && i < count; ++i) obRegisterKind(types[i], ops);
}

const ObKindOps* obKindOps(int16_t type) { return inTable(type) ? g_rows[type] : nullptr; }

void obClearKinds()
{
    for (auto& row : g_rows) row = nullptr;
}
