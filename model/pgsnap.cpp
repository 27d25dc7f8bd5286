// Snap subdivisions of the page a workspace shows, and the snap step they
// give in the current display unit.
#include "foundation/map.h"
#include "model/pgdata.h"
#include "model/wsmodel.h"

int16_t pgGetSnapDivs(GmHandle ws)
{
    PgLock p(wsCurPageOf(ws));
    return p ? p.data()->snapDivs : 0;
}

void pgSetSnapDivs(GmHandle ws, int16_t n)
{
    PgLock p(wsCurPageOf(ws));
    if (p) p.data()->snapDivs = n;
}

// The step is worked out from the unrounded length of one unit, so that a
// unit that is not a whole number of twips (centimetres) rounds only once.
void pgGetSnapStep(GmHandle ws, int32_t* dx, int32_t* dy)
{
    int16_t divs = pgGetSnapDivs(ws);
    if (divs <= 0) divs = 1;
    if (dx) *dx = unToPageX(1.0 / divs);
    if (dy) *dy = unToPageY(1.0 / divs);
}
