// Ratings (type 65), field placeholders (type 55) and dimension spans
// (type 31): their operations. Their type data: graphics/grratspandata.h.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

const int32_t kRatingRecSize = 120;
const int32_t kRatingDataSize = 34;
const int32_t kDimSpanDataSize = 32;
// The two fields of a placeholder's type data that make up its size.
const int32_t kFstSizeAt = 0;
const int32_t kFstExtraAt = 62;
// The fewest type data bytes a placeholder holds: its two size fields.
const int32_t kFstMinData = 64;

// Ratings.
void ratDraw(HDC dc, ObjRec* r);
int32_t ratCalcSize(ObjRec* r);
void ratScale(GmHandle h, const PageRect* rect);
// New 120-byte rating over the rectangle, colours line, fill, background;
// the caller frees it. None when out of memory.
GmHandle ratNewObj(const PageRect* rect, int16_t value, int16_t style, const int32_t colours[3]);

// Field placeholders.
void fstDraw(HDC dc, ObjRec* r);
int32_t fstCalcSize(ObjRec* r);
void fstScale(GmHandle h, const PageRect* rect);

// Dimension spans.
void dimDraw(HDC dc, ObjRec* r);
int32_t dimCalcSize(ObjRec* r);
void dimRotate(GmHandle h, PagePoint pivot, int16_t angle);
void dimScale(GmHandle h, const PageRect* rect);
PageRect* dimCalcRect(PageRect* out, GmHandle h);
// The extension line through pts[1] (reach a one side, b the other), and
// the same line through pts[0].
void dimExtLine(const PagePoint pts[2], int32_t a, int32_t b, PagePoint out[2]);
void dimExtLineStart(const PagePoint pts[2], int32_t a, int32_t b, PagePoint out[2]);
