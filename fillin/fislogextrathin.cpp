// Thin version: the extra block a page window keeps with its form log (the shopping cart's columns), held in memory per window until the form log carries it.
#include "fillin/fislogextrathin.h"
#include <map>

namespace {
std::map<HWND, GmHandle>& kept()
{
    static std::map<HWND, GmHandle> m;
    return m;
}
}  // namespace

void fisSetLogExtra(HWND w, GmHandle block)
{
    auto it = kept().find(w);
    if (it != kept().end()) {
        if (it->second != block) gmFree(it->second);
        kept().erase(it);
    }
    if (block) kept()[w] = block;
}

GmHandle fisGetLogExtra(HWND w)
{
    auto it = kept().find(w);
    return it == kept().end() ? nullptr : it->second;
}
