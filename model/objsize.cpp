// Record size: the one place where a record's length is recomputed from its
// content. Each type's own size operation is reached from here once its type
// exists; until then the stored length stands. Answering "header and name"
// for such a type would cut its type data off at the next save.
#include "model/obj.h"

int32_t obSizeByType(ObjRec* r, int32_t total)
{
    if (!r) return total;
    int32_t len = r->length;
    int32_t header = kObHeaderSize + r->nameLen;
    if (len < header) len = header;
    r->length = len;
    return total + len;
}

int32_t obGetRecSize(GmHandle h, int32_t total)
{
    if (!obIsWellFormed(h)) return total;
    GmLock<ObjRec> r(h);
    return obSizeByType(r.get(), total);
}
