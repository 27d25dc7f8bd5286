/*
 * Stores two int32 values directly behind a record's header and name, leaving records too short
 * for both untouched.
 */
#include "model/obtypesize.h"
#include "model/obj.h"
#include <cstring>

void obSetTypeSize(GmHandle h, int32_t a, int32_t b)
{
    GmLock<ObjRec> r(h);
    if (!r || r->length < kObHeaderSize + r->nameLen + 8) return;
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
    memcpy(d, &a, 4);
    memcpy(d + 4, &b, 4);
}
