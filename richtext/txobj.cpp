// Text objects as the object model dispatches them: scaling takes the
// rectangle it is given until resizing re-wraps the text.
#include "richtext/txobj.h"
#include "model/obdata.h"

bool txIsRightFixed(GmHandle textObj)
{
    GmLock<ObjRec> r(textObj);
    if (!r || r->type != kObtText) return false;
    return (obDataI32(r.get(), 68) & 0x800) != 0;
}

void txScaleObj(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
