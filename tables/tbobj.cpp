// Tables as the object model dispatches them; scaling is in tbscale.cpp.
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

int32_t tbFrameWidth(ObjRec* r)
{
    TbAreas a;
    return tbAreasOf(r, &a) ? fldFrameWidth(a.head->frameStyle) : 0;
}
