// Tables as the object model dispatches them. Until the sizes of cells
// follow a scale the object takes the rectangle it computes.
#include "tables/tbobj.h"
#include "formlogic/fldobj.h"
#include "graphics/grplace.h"
#include "tables/tbops.h"

int32_t tbCalcSize(ObjRec* r)
{
    TbAreas a;
    if (!tbAreasOf(r, &a)) return grKeepLength(r);
    const TbHead* h = a.head;
    r->length = kObHeaderSize + r->nameLen + tbBlockSize(h) + 4 * (h->columns + h->rows) + h->cellBytes +
                h->extraBytes + h->textBytes;
    return r->length;
}

void tbScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

int32_t tbFrameWidth(ObjRec* r)
{
    TbAreas a;
    return tbAreasOf(r, &a) ? fldFrameWidth(a.head->frameStyle) : 0;
}
