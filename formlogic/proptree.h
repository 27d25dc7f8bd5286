// The walk the attribute commands make over a selection: for each object of
// a sibling chain first the trees of its members, then, from the last
// object of the chain back to the first, the tree of its attached object
// and the object itself. Getters stop at the first non-zero answer, so a
// group answers what its later members say before its earlier ones and
// before itself.
#pragma once
#include <vector>
#include "foundation/gm.h"
#include "model/obj.h"
#include "model/objtree.h"

// The visitor answers true to stop; the walk answers whether it stopped.
// Chains longer than a page could hold and trees deeper than
// kObMaxTreeDepth are cut off, so a damaged tree cannot loop or exhaust the
// stack.
template <class Visit>
bool propWalkTree(GmHandle h, Visit&& visit, int depth = 0)
{
    if (!h || depth >= kObMaxTreeDepth) return false;
    std::vector<GmHandle> chain;
    for (GmHandle s = h; s && chain.size() < 32768; s = obGetNextSibling(s)) chain.push_back(s);
    for (GmHandle s : chain)
        if (propWalkTree(obGetFirstChild(s), visit, depth + 1)) return true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (propWalkTree(obGetAttached(*it), visit, depth + 1)) return true;
        if (visit(*it)) return true;
    }
    return false;
}

// The first non-zero answer of get over the tree; 0 when none.
template <class T, class Get>
T propFirstInTree(GmHandle h, Get&& get)
{
    T found = 0;
    propWalkTree(h, [&](GmHandle s) {
        found = get(s);
        return found != 0;
    });
    return found;
}

// Calls set on every object of the tree.
template <class Set>
void propSetInTree(GmHandle h, Set&& set)
{
    propWalkTree(h, [&](GmHandle s) {
        set(s);
        return false;
    });
}
