#include "graphics/grgroup.h"
#include "model/objtree.h"
#include "graphics/grplace.h"

PageRect* obGetGroupRect(PageRect* out, GmHandle group)
{
    if (!out) return out;
    obGetRect(group, out);
    GmHandle m = obGetFirstChild(group);
    if (!m) return out;
    obGetRect(m, out);
    for (m = obGetNextSibling(m); m; m = obGetNextSibling(m)) {
        PageRect r;
        obGetRect(m, &r);
        if (r.left < out->left) out->left = r.left;
        if (r.top < out->top) out->top = r.top;
        if (r.right > out->right) out->right = r.right;
        if (r.bottom > out->bottom) out->bottom = r.bottom;
    }
    obSetRect(group, out);
    return out;
}

int32_t grpCalcSize(ObjRec* r) { return grKeepLength(r); }
