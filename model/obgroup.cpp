/*
 * Recomputes a group's stored rectangle as the union of its members' extents, so line widths and
 * shadows count.
 */
#include "model/obgroup.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include <vector>

int grpUnionExtents(const GmHandle* members, int32_t count, PageRect* out)
{
    if (!members || !out) return 0;
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        if (!members[i]) continue;
        PageRect e;
        obGetExtents(members[i], &e);
        // The first member's extents replace whatever out held, so old contents never enter the
        // union.
        if (any)
            rcUnion(out, out, &e);
        else
            *out = e;
        any = true;
    }
    return any ? 1 : 0;
}

PageRect* obGetGroupRect(PageRect* out, GmHandle group)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    obGetRect(group, dst);
    std::vector<GmHandle> members;
    for (GmHandle m = obGetFirstChild(group); m && members.size() < 65536; m = obGetNextSibling(m))
        members.push_back(m);
    // A group without members keeps its stored rectangle, which out already holds.
    if (members.empty()) return out;
    if (grpUnionExtents(members.data(), static_cast<int32_t>(members.size()), dst)) obSetRect(group, dst);
    return out;
}
