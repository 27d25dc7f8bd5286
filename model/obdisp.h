// Per-type operation dispatch. Every operation whose result depends on the
// kind of object is chosen here by a switch on the record's type code: a
// first-level dispatcher over the common types hands every type it does
// not list to a second-level one over the rarer types, which falls back to
// a default. The operations themselves live with their types: each kind
// library registers a row of them (model/obkind.h); a type without one
// takes the default.
//
// Contracts of a type operation:
//   draw       context with the page mapping, locked record; draws in page units
//   size       locked record -> length recomputed from the type data, stored
//   rotate     handle, pivot, tenths of a degree; moves the centre about the
//              pivot, turns the geometry, stores the new rectangle
//   scale      handle, new rectangle computed by the dispatcher
//   rectangle  handle -> bounding rectangle recomputed and stored
//   outline    locked record -> new block of points relative to the centre
//   mirror     handle; the dispatcher has already moved the centre
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

// Draw. The first level applies the skip rules and the shadow, then the
// type's draw operation; the second level is reached for obIsOtherType.
void obDrawByType(HDC dc, ObjRec* r);
void obDrawByTypeH(HDC dc, GmHandle h);
void obDrawOther(HDC dc, ObjRec* r);
void obDrawOtherH(HDC dc, GmHandle h);
void obDrawNothing(HDC dc, ObjRec* r);
void obDrawShadow(HDC dc, ObjRec* r);
void obDrawShadowH(HDC dc, GmHandle h);

// Size (declared with the record: obSizeByType, obGetRecSize).
int32_t obSizeOther(ObjRec* r);
int32_t obGetSizeOther(GmHandle h);

// Rotate, scale, rectangle, mirror.
void obRotateByType(GmHandle h, PagePoint pivot, int16_t angle);
bool obRotateOther(GmHandle h, PagePoint pivot, int16_t angle);
void obScaleByType(GmHandle h, double xf, double yf, int32_t ox, int32_t oy, int32_t nx,
                   int32_t ny);
bool obScaleOther(GmHandle h, const PageRect* rect);
PageRect* obRecalcRectByType(PageRect* out, GmHandle h);
bool obRecalcRectOther(GmHandle h, PageRect* out);
void obFlipHByType(GmHandle h, int32_t x);
void obFlipVByType(GmHandle h, int32_t y);

// Outlines: new blocks of PagePoint the caller frees, count in *count;
// none (count 0) when there is none.
GmHandle obGetOutlineByType(ObjRec* r, int16_t* count);
GmHandle obGetOutline(GmHandle h, int16_t* count);
GmHandle obGetOutlineOther(ObjRec* r, int16_t* count);
GmHandle obGetOutlineOtherH(GmHandle h, int16_t* count);
GmHandle obGetPageOutlineLocked(ObjRec* r, int16_t* count);
GmHandle obGetPageOutline(GmHandle h, int16_t* count);
GmHandle obGetFlatOutlineLocked(ObjRec* r, int16_t* count);
GmHandle obGetFlatOutline(GmHandle h, int16_t* count);
GmHandle obGetPageOutlineOther(GmHandle h, int16_t* count);
// The four corners of the local rectangle, clockwise from the top left.
GmHandle obCornerOutline(const ObjRec* r, int16_t* count);

// Every code of the type list (model/objtypes.h): the kinds the page-file
// reader keeps and the in-memory records (form header, view state) and the
// kinds no table lists.
bool obIsListedType(int16_t type);

// Unknown type codes reach the default branch of a dispatcher; each is
// counted here (tests and the trace read it) and answered like a type
// without operations.
int32_t obUnknownTypeCount();
void obResetUnknownTypeCount();
void obNoteUnknownType(int16_t type);
