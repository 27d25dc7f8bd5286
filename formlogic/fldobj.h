// Form controls as the object model dispatches them: entry, list and
// equation fields (41, 42, 124), buttons (43), checkboxes (44), radio
// buttons (57), group boxes (58), type-51 fields, calendars (52), counters
// (96) and entry references (116). Until their own drawing is written they
// draw nothing and keep their stored length and rectangle
// (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// Border width (page units) of a frame style; 0 for style kind 0.
int32_t fldFrameWidth(int16_t frameStyle);

void fldDraw(HDC dc, ObjRec* r);
int32_t fldCalcSize(ObjRec* r);
void fldScale(GmHandle h, const PageRect* rect);
void btnDraw(HDC dc, ObjRec* r);
int32_t btnCalcSize(ObjRec* r);
void btnScale(GmHandle h, const PageRect* rect);
void chkDraw(HDC dc, ObjRec* r);
int32_t ctlCalcSize(ObjRec* r);
void ctlSetRectMin(GmHandle h, const PageRect* rect);
void radDraw(HDC dc, ObjRec* r);
int32_t radCalcSize(ObjRec* r);
void radScale(GmHandle h, const PageRect* rect);
void gbxDraw(HDC dc, ObjRec* r);
int32_t gbxCalcSize(ObjRec* r);
void gbxScale(GmHandle h, const PageRect* rect);
void sfldDraw(HDC dc, ObjRec* r);
int32_t sfldCalcSize(ObjRec* r);
void sfldScale(GmHandle h, const PageRect* rect);
void calDraw(HDC dc, ObjRec* r);
int32_t calCalcSize(ObjRec* r);
void calScale(GmHandle h, const PageRect* rect);
void cntDraw(HDC dc, ObjRec* r);
int32_t cntCalcSize(ObjRec* r);
void erefDraw(HDC dc, ObjRec* r);
int32_t erefCalcSize(ObjRec* r);
void erefScale(GmHandle h, const PageRect* rect);
// Display text of an entry reference into out (256 bytes); empty when
// there is none.
void erefGetText(const void* typeData, char* out);
// Stores the rectangle as the object's own (type 802).
void obStoreRect(GmHandle h, const PageRect* rect);
