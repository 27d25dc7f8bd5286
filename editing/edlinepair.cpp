// The two-line chain test.
#include "editing/edlinepair.h"
#include "model/objtree.h"
#include "model/objtypes.h"

bool obIsLinePair(GmHandle obj)
{
    if (!obj || obGetType(obj) != kObtChain) return false;
    int n = 0;
    for (GmHandle m = obGetFirstChild(obj); m; m = obGetNextSibling(m)) {
        if (++n > 2 || !obIsLineType(obGetType(m))) return false;
    }
    return n == 2;
}
