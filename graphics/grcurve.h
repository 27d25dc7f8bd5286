// Rounded rectangles, pies, arcs,
// diamonds and arrows. Until their own geometry is written they draw
// nothing and keep their stored length and rectangle (graphics/grplace.h);
// their outlines are the corners of the local rectangle.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void rrcDraw(HDC dc, ObjRec* r);
int32_t rrcCalcSize(ObjRec* r);
void rrcRotate(GmHandle h, PagePoint pivot, int16_t angle);
void rrcScale(GmHandle h, const PageRect* rect);
GmHandle rrcGetOutline(ObjRec* r, int16_t* count);

void pieDraw(HDC dc, ObjRec* r);
int32_t pieCalcSize(ObjRec* r);
void pieScale(GmHandle h, const PageRect* rect);
PageRect* pieCalcRect(PageRect* out, GmHandle h);
GmHandle pieGetOutline(ObjRec* r, int16_t* count);

void arcDraw(HDC dc, ObjRec* r);
int32_t arcCalcSize(ObjRec* r);
void arcRotate(GmHandle h, PagePoint pivot, int16_t angle);
void arcScale(GmHandle h, const PageRect* rect);
PageRect* arcFitRect(PageRect* out, GmHandle h);
GmHandle arcGetOutline(ObjRec* r, int16_t* count);

void dmdDraw(HDC dc, ObjRec* r);
int32_t dmdCalcSize(ObjRec* r);
void dmdRotate(GmHandle h, PagePoint pivot, int16_t angle);
void dmdScale(GmHandle h, const PageRect* rect);
PageRect* dmdCalcRect(PageRect* out, GmHandle h);
GmHandle dmdGetCorners(ObjRec* r, int16_t* count);

void arwDraw(HDC dc, ObjRec* r);
int32_t arwCalcSize(ObjRec* r);
void arwRotate(GmHandle h, PagePoint pivot, int16_t angle);
void arwScale(GmHandle h, const PageRect* rect);
PageRect* arwCalcRect(PageRect* out, GmHandle h);
GmHandle arwGetOutline(ObjRec* r, int16_t* count);
void arwGetExtents(ObjRec* r, PageRect* out);
