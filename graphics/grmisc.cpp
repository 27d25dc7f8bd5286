// Placeholder operations of brush lines, dimension spans,
// grids, charts, notes and rules: nothing drawn, stored length and
// rectangle kept, the centre follows a rotation, a scale stores the
// computed rectangle.
#include "graphics/grmisc.h"
#include "graphics/grplace.h"
#include "model/obdisp.h"

// Fills the operation slots of seven groups of objects with bodies that hold no logic of their
// own. The draw functions are empty, and the others pass their arguments straight to one shared
// helper, so a change to grKeepLength, grTurnCentre, obSetRect or grStoredRect reaches every group
// that forwards to it. The functions keep no state and need no order of calls.
void dimDraw(HDC, ObjRec*) {}
int32_t dimCalcSize(ObjRec* r) { return grKeepLength(r); }
void dimRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void dimScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* dimCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }

void grdDraw(HDC, ObjRec*) {}
int32_t grdCalcSize(ObjRec* r) { return grKeepLength(r); }
// The angle is handed on unchanged, and what happens to it is decided in grTurnCentre, as for
// dimRotate.
void grdRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void grdSetRect(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* grdSnapSize(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
PageRect* grdPartCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
// Gives the same result as grdPartCalcRect and grdSnapSize, so no size is snapped here.
PageRect* grdPartCalcRect2(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
// The outline comes from obCornerOutline, which also receives count to fill in.
GmHandle grdGetOutline(ObjRec* r, int16_t* count) { return obCornerOutline(r, count); }

void mrkDraw(HDC, ObjRec*) {}
int32_t mrkCalcSize(ObjRec* r) { return grKeepLength(r); }
void mrkScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

void rtgDraw(HDC, ObjRec*) {}
int32_t rtgCalcSize(ObjRec* r) { return grKeepLength(r); }
void rtgScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

void noteDraw(HDC, ObjRec*) {}
int32_t noteCalcSize(ObjRec* r) { return grKeepLength(r); }

void rulDraw(HDC, ObjRec*) {}
int32_t rulCalcSize(ObjRec* r) { return grKeepLength(r); }
void rulScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* rulCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }

void hruleDraw(HDC, ObjRec*) {}
int32_t hruleCalcSize(ObjRec* r) { return grKeepLength(r); }
