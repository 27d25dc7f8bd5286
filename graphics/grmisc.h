// Brush lines, dimension spans, grids, type-55 rectangles,
// ratings, charts, notes and rules. Until their own operations are written
// they draw nothing and keep their stored length and rectangle
// (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void dimDraw(HDC dc, ObjRec* r);
int32_t dimCalcSize(ObjRec* r);
void dimRotate(GmHandle h, PagePoint pivot, int16_t angle);
void dimScale(GmHandle h, const PageRect* rect);
PageRect* dimCalcRect(PageRect* out, GmHandle h);

void grdDraw(HDC dc, ObjRec* r);
int32_t grdCalcSize(ObjRec* r);
void grdRotate(GmHandle h, PagePoint pivot, int16_t angle);
void grdSetRect(GmHandle h, const PageRect* rect);
PageRect* grdSnapSize(PageRect* out, GmHandle h);
PageRect* grdPartCalcRect(PageRect* out, GmHandle h);
PageRect* grdPartCalcRect2(PageRect* out, GmHandle h);
GmHandle grdGetOutline(ObjRec* r, int16_t* count);

void mrkDraw(HDC dc, ObjRec* r);
int32_t mrkCalcSize(ObjRec* r);
void mrkScale(GmHandle h, const PageRect* rect);

void rtgDraw(HDC dc, ObjRec* r);
int32_t rtgCalcSize(ObjRec* r);
void rtgScale(GmHandle h, const PageRect* rect);

void grfDraw(HDC dc, ObjRec* r);  // graphics/grfdraw.h
bool grfSetRect(GmHandle h, const PageRect* rect);  // graphics/grfdraw.h

void noteDraw(HDC dc, ObjRec* r);
int32_t noteCalcSize(ObjRec* r);

void rulDraw(HDC dc, ObjRec* r);
int32_t rulCalcSize(ObjRec* r);
void rulScale(GmHandle h, const PageRect* rect);
PageRect* rulCalcRect(PageRect* out, GmHandle h);

void hruleDraw(HDC dc, ObjRec* r);
int32_t hruleCalcSize(ObjRec* r);
