// Placeholder operations of the curved and composed shapes: nothing drawn,
// stored length and rectangle kept, the centre follows a rotation, a scale
// stores the computed rectangle.
#include "graphics/grcurve.h"
#include "graphics/grplace.h"
#include "model/obdisp.h"

// The draw routines leave both the device context and the record untouched, so a caller needs no
// device state restored after them.
void rrcDraw(HDC, ObjRec*) {}
int32_t rrcCalcSize(ObjRec* r) { return grKeepLength(r); }
void rrcRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void rrcScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
GmHandle rrcGetOutline(ObjRec* r, int16_t* count) { return obCornerOutline(r, count); }

void pieDraw(HDC, ObjRec*) {}
int32_t pieCalcSize(ObjRec* r) { return grKeepLength(r); }
void pieScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* pieCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
// pieToCurve calls this through outlineOf while the record is locked, then copies count points and
// frees the block. The block therefore has to belong to the caller, and its points must be
// relative to the centre with any rotation applied, because convert sets the rotation to 0
// afterwards.
GmHandle pieGetOutline(ObjRec* r, int16_t* count) { return obCornerOutline(r, count); }

void arcDraw(HDC, ObjRec*) {}
int32_t arcCalcSize(ObjRec* r) { return grKeepLength(r); }
void arcRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void arcScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* arcFitRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
// arcToBezier stores these points without bounding them, so the record keeps its header rectangle
// whatever extent the points have.
GmHandle arcGetOutline(ObjRec* r, int16_t* count) { return obCornerOutline(r, count); }

void dmdDraw(HDC, ObjRec*) {}
int32_t dmdCalcSize(ObjRec* r) { return grKeepLength(r); }
void dmdRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void dmdScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* dmdCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
GmHandle dmdGetCorners(ObjRec* r, int16_t* count) { return obCornerOutline(r, count); }

void arwDraw(HDC, ObjRec*) {}
int32_t arwCalcSize(ObjRec* r) { return grKeepLength(r); }
void arwRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void arwScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* arwCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }
GmHandle arwGetOutline(ObjRec* r, int16_t* count) { return obCornerOutline(r, count); }

// Works on a record the caller has already locked, whereas arwCalcRect starts from the handle. A
// null out is skipped, but r must be a valid record.
void arwGetExtents(ObjRec* r, PageRect* out)
{
    if (out) obGetRectLocked(r, out);
}
