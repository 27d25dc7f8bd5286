// Pictures: bitmaps (60), metafiles (61), image files (78), images (79),
// enhanced metafiles (293) and page pictures (1006). Until their own
// drawing is written they draw nothing and keep their stored length and
// rectangle (graphics/grplace.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

void bmpDraw(HDC dc, ObjRec* r);
int32_t bmpCalcSize(ObjRec* r);
void bmpDrawTiledAll(HDC dc, GmHandle h, const PageRect* rect);
void bmpDrawTiledRow(HDC dc, GmHandle h, const PageRect* rect);
void bmpDrawTiledColumn(HDC dc, GmHandle h, const PageRect* rect);
// Picture effects: 7 reverses left to right, 6 flips top to bottom.
int imgApplyEffect(GmHandle h, int16_t effect, int32_t a, int32_t b, void* out);

void wmfDraw(HDC dc, ObjRec* r);
int32_t wmfCalcSize(ObjRec* r);
void wmfScale(GmHandle h, const PageRect* rect);
PageRect* wmfCalcRect(PageRect* out, GmHandle h);

void imfDraw(HDC dc, ObjRec* r);
// 86 + name + the int32 at the start of the type data.
int32_t imfCalcSize(ObjRec* r);
// The file kind from the file name's extension; 40 marks a drawing file.
const int16_t kImfKindDrawing = 40;
int16_t imfGetFileKind(ObjRec* r, int16_t type);

void imgDraw(HDC dc, ObjRec* r);
int32_t imgCalcSize(ObjRec* r);
void imgRotate(GmHandle h, PagePoint pivot, int16_t angle);
void imgScale(GmHandle h, const PageRect* rect);
PageRect* imgCalcRect(PageRect* out, GmHandle h);

void emfDraw(HDC dc, ObjRec* r);
int32_t emfCalcSize(ObjRec* r);
void emfRotate(GmHandle h, PagePoint pivot, int16_t angle);
void emfScale(GmHandle h, const PageRect* rect);
PageRect* emfCalcRect(PageRect* out, GmHandle h);

// A page picture draws another page of the form (its number in the first
// int16 of the type data) through the page drawer that the page drawing
// installs; without one it draws nothing.
typedef void (*PgimgPageDrawer)(HDC dc, int16_t page);
void pgimgSetPageDrawer(PgimgPageDrawer drawer);
void pgimgDraw(HDC dc, ObjRec* r);
int32_t pgimgCalcSize(ObjRec* r);
