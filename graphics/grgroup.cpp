// Groups and chains as drawn objects.
#include "graphics/grgroup.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include "graphics/grplace.h"
#include <vector>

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
