// Anchors and user objects as the object model dispatches them. Until
// their own drawing exists they draw nothing, keep their stored length and
// take the rectangle a scale computes.
#include "store/uobobj.h"
#include "graphics/grplace.h"

void ancDraw(HDC, ObjRec*) {}
int32_t ancCalcSize(ObjRec* r) { return grKeepLength(r); }
void uobDraw(HDC, ObjRec*) {}
int32_t uobCalcSize(ObjRec* r) { return grKeepLength(r); }
void uobScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
int32_t uobFrameWidth(ObjRec*) { return 0; }
