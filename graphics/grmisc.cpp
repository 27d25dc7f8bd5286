// Placeholder operations of brush lines, dimension spans,
// grids, charts, notes and rules: nothing drawn, stored length and
// rectangle kept, the centre follows a rotation, a scale stores the
// computed rectangle.
#include "graphics/grmisc.h"
#include "graphics/grplace.h"
#include "model/obdisp.h"

void brlDraw(HDC, ObjRec*) {}
int32_t brlCalcSize(ObjRec* r) { return grKeepLength(r); }
void brlRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void brlScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* brlCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
void brlDrawOutline(HDC, ObjRec*) {}
void brlMirrorH(GmHandle) {}
void brlMirrorV(GmHandle) {}

