// Shape templates: ready-made shapes (block and double arrows, a cross,
// triangles, a trapezoid, a diamond and a callout bubble) built from a
// template kind and a dragged rectangle, as the points of a polygon or, for
// the callout (408), of a closed Bezier chain.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

const int16_t kShpTemplateMaxPts = 34;

// Fills out (room for 34 points) and answers true for a known kind; any
// other kind answers false and leaves the output alone.
bool shpTemplatePoints(const PageRect* rect, int16_t kind, PagePoint* out, int16_t* count);
bool shpTemplateIsPolygon(int16_t kind);
// Makes the record (none: a new one) a closed curve for kind 408, else a
// polygon, with the template's points; none for an unknown kind or when
// memory runs out.
GmHandle shpTemplateMakeObj(GmHandle h, const PageRect* rect, int16_t kind);
// The template's points as a polygon with the DC's pen and brush.
void shpTemplateDraw(HDC dc, const PageRect* rect, int16_t kind);
