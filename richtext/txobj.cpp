// Text objects as the object model dispatches them. Until the text layout
// exists they draw nothing, keep their stored length and rectangle, follow
// a rotation with their centre and take the rectangle a scale computes.
#include "richtext/txobj.h"
#include "graphics/grplace.h"
#include "model/obdata.h"

bool txIsRightFixed(GmHandle textObj)
{
    GmLock<ObjRec> r(textObj);
    if (!r || r->type != kObtText) return false;
    return (obDataI32(r.get(), 68) & 0x800) != 0;
}

void txDrawObj(HDC, ObjRec*) {}
void txRotateObj(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void txScaleObj(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* txCalcObjRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }

void lblDraw(HDC, ObjRec*) {}

void tx3dDraw(HDC, ObjRec*) {}
int32_t tx3dCalcSize(ObjRec* r) { return grKeepLength(r); }
void tx3dRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void tx3dScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* tx3dCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
