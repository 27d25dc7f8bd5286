#include "model/obkind.h"
#include <unordered_map>

namespace {
std::unordered_map<int16_t, const ObKindOps*>& rows()
{
    static std::unordered_map<int16_t, const ObKindOps*> table;
    return table;
}
}  // namespace

void obRegisterKind(int16_t type, const ObKindOps* ops)
{
    if (ops)
        rows()[type] = ops;
    else
        rows().erase(type);
}

void obRegisterKinds(const int16_t* types, int count, const ObKindOps* ops)
{
    for (int i = 0; types && i < count; ++i) obRegisterKind(types[i], ops);
}

const ObKindOps* obKindOps(int16_t type)
{
    const auto& t = rows();
    auto it = t.find(type);
    return it == t.end() ? nullptr : it->second;
}

void obClearKinds() { rows().clear(); }
