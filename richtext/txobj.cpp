// Text objects as the object model dispatches them: scaling takes the
// rectangle it is given until resizing re-wraps the text.
#include "richtext/txobj.h"
#include "graphics/grplace.h"
#include "model/obdata.h"

bool txIsRightFixed(GmHandle textObj)
{
    GmLock<ObjRec> r(textObj);
    if (!r || r->type != kObtText) return false;
    return (obDataI32(r.get(), 68) & 0x800) != 0;
}

void txScaleObj(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

void tx3dDraw(HDC, ObjRec*) {}
int32_t tx3dCalcSize(ObjRec* r) { return grKeepLength(r); }
void tx3dRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void tx3dScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* tx3dCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
