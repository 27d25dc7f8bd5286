// Tables as the object model dispatches them. Until the table block exists
// they draw nothing, keep their stored length and take the rectangle a
// scale computes; their frame adds nothing to the extents.
#include "tables/tbobj.h"
#include "graphics/grplace.h"

void tbDraw(HDC, ObjRec*) {}
int32_t tbCalcSize(ObjRec* r) { return grKeepLength(r); }
void tbScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
int32_t tbFrameWidth(ObjRec*) { return 0; }
