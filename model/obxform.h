// Rotation, scaling and mirroring of whole object trees, the angle
// arithmetic in tenths of a degree, fitting into rectangles, the mirroring
// of point lists, arcs and arrows, and the adjustment of a gradient fill to
// each transform.
//
// Angles are int16 tenths of a degree, counter-clockwise on the page; a
// stored rotation lies in 0 ... 3599. Scale factors are doubles (1.0 keeps
// the size); integer results are rounded halves away from zero.
#pragma once
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obfill.h"

// Turns points about the pivot by the angle (page y grows downwards, so the
// angle enters the rotation as -(angle * 0.1 * pi / 180)).
void obTurnPoints(PagePoint* pts, int16_t count, PagePoint pivot, int16_t angle);

// Tree walks: the first child's tree and the next sibling's tree, then the
// object. Rotation leaves the attached object alone; scaling and mirroring
// take it along. Each does nothing for none.
void obRotateTree(GmHandle h, PagePoint pivot, int16_t angle);
// Nothing when both factors are 0, when either is not a finite number, or
// when both are exactly 1.0 and the origin does not move. (ox, oy) moves
// to (nx, ny).
void obScaleTree(GmHandle h, double xf, double yf, int32_t ox, int32_t oy, int32_t nx,
                 int32_t ny);
void obScaleAbout(GmHandle h, double factor);
void obFlipHTree(GmHandle h, int32_t x);
void obFlipVTree(GmHandle h, int32_t y);

// Fitting.
int obFitToRect(GmHandle h, const PageRect* rect);
void obFitInto(GmHandle h, const PageRect* rect, uint16_t fit, int16_t align);
void obFitProportional(GmHandle h, const PageRect* rect);
GmHandle obResizePercent(GmHandle h, int16_t percent);

// Angles.
int16_t obNormAngle(int32_t angle);
int16_t obFoldSymAngle(int16_t angle);
int16_t obMirrorAngleH(int16_t angle);
int16_t obMirrorAngleV(int16_t angle);
void obSwapSizeLocked(ObjRec* r);

// Mirroring of type data (the centre has been moved by the dispatcher).
GmHandle plnMirrorH(GmHandle h);
GmHandle plnMirrorV(GmHandle h);
void arcMirrorH(GmHandle h);
void arcMirrorV(GmHandle h);
void pieMirrorH(GmHandle h);
void pieMirrorV(GmHandle h);
void arwMirrorH(GmHandle h);
void arwMirrorV(GmHandle h);
void arwGetEndPoints(GmHandle h, PagePoint out[2]);

// Gradient fills.
void gradRotate(FillGradient* g, PagePoint oldCentre, PagePoint newCentre, PagePoint pivot,
                int16_t angle);
void gradScale(FillGradient* g, double xf, double yf);
void gradMirrorH(FillGradient* g);
void gradMirrorV(FillGradient* g);
int16_t gradScaledAngle(int16_t angle, double xf, double yf);
