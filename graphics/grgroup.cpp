// Groups and chains as drawn objects.
#include "graphics/grgroup.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include "graphics/grplace.h"
#include <vector>

int grpUnionExtents(const GmHandle* members, int32_t count, PageRect* out)
{
    if (!members || !out) return 0;
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        if (!members[i]) continue;
        PageRect e;
        obGetExtents(members[i], &e);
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
    if (members.empty()) return out;
    if (grpUnionExtents(members.data(), static_cast<int32_t>(members.size()), dst)) obSetRect(group, dst);
    return out;
}

int grpSwapPair(GmHandle group)
{
    GmHandle a = obGetFirstChild(group);
    GmHandle b = a ? obGetNextSibling(a) : nullptr;
    if (!b || obGetNextSibling(b)) return 0;
    PageRect ra, rb;
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    obOffset(b, ra.left - rb.left, ra.top - rb.top);
    // The first member moves alone: its sibling link would take the second
    // along.
    obOffsetAlone(a, rb.left - ra.left, rb.top - ra.top);
    obGetGroupRect(nullptr, group);
    return 1;
}

// Groups hold no type data of their own, but a stored group may carry
// bytes after its name: the stored length is kept so none is lost.
int32_t grpCalcSize(ObjRec* r) { return grKeepLength(r); }
