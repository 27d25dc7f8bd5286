// Calendars until their own drawing exists: they draw nothing, keep their
// stored length and take the rectangle a scale computes.
#include "formlogic/fldobj.h"
#include "graphics/grplace.h"

void calDraw(HDC, ObjRec*) {}
int32_t calCalcSize(ObjRec* r) { return grKeepLength(r); }
void calScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

void obStoreRect(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
