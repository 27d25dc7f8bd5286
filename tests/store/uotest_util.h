// Helpers of the user object tests: type-data words and the message of a
// user object record.
#pragma once
#include <string>
#include "store/uoobj.h"
#include "model/obdata.h"

inline int32_t i32At(GmHandle h, int32_t off)
{
    GmLock<ObjRec> r(h);
    return obDataI32(r.get(), off, -999);
}

inline int16_t i16At(GmHandle h, int32_t off)
{
    GmLock<ObjRec> r(h);
    return obDataI16(r.get(), off, -999);
}

inline std::string messageOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    int32_t held = 0;
    const UoData* d = uoDataOf(r.get(), &held);
    const char* m = uoMessage(d, held);
    return m ? m : "<none>";
}
