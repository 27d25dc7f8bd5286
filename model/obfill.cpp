/*
 * Locates an object's gradient record, gives gradient and pattern records their defaults, and
 * turns a gradient's vector into an angle.
 */
#include "model/obfill.h"
#include "model/obj.h"
#include "model/obxform.h"
#include "foundation/geo.h"
#include <cstring>

FillGradient* obGradFill(ObjRec* r)
{
    if (!r || r->fillKind != kFillGradient) return nullptr;
    return reinterpret_cast<FillGradient*>(obGetFillRec(r));
}

void obGradInit(FillGradient* g)
{
    // A non-zero kind marks a record already set up, so repeat calls leave it alone.
    if (!g || g->kind != 0) return;
    g->kind = 2;
    g->angle = 0;
    g->steps = kGradDefaultSteps;
    g->centreX = g->centreY = 0;
    g->vectorX = g->vectorY = 0;
}

int16_t obGradAngle(const FillGradient* g)
{
    if (!g || (g->vectorX == 0 && g->vectorY == 0)) return 0;
    // Times 10 gives tenths; 90 degrees becomes 900 - 900 = 0.
    return obNormAngle(geoRound(geoAngleDeg(-static_cast<double>(g->vectorY), g->vectorX) * 10) - 900);
}

void obPatternInit(void* pattern)
{
    if (!pattern) return;
    FillPattern p;
    p.size = 24;
    p.width = 8;
    p.height = 8;
    memset(p.rows, 0xFF, sizeof p.rows);
    memcpy(pattern, &p, sizeof p);
}
