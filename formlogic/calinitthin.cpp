// A new calendar's defaults.
#include "formlogic/calinitthin.h"
#include <cstring>
#include "model/obj.h"
#include "model/objgeom.h"

// Turns an object record into a calendar by growing it behind its header and name and copying a
// complete default block there. The block is built on the stack, so the record is locked only to
// read the offset and, after the resize, to write the result.
GmHandle calInit(GmHandle rec, const PageRect* rect, const LOGFONTA* font)
{
    if (!rect || !font) return nullptr;
    int32_t at;
    {
        GmLock<ObjRec> r(rec);
        if (!r) return nullptr;
        at = kObHeaderSize + r->nameLen;
    }
    if (!obReAlloc(rec, at + static_cast<int32_t>(sizeof(CalData)))) return nullptr;
    SYSTEMTIME now;
    GetSystemTime(&now);
    CalData d = {};
    d.ownLength = sizeof d;
    d.year = static_cast<int16_t>(now.wYear);
    // wMonth runs from 1 to 12 and the field from 0 to 11, so January is stored as 0.
    d.month = static_cast<int16_t>(now.wMonth - 1);
    d.drawGrid = 1;
    d.weekRows = 6;
    d.titleFont = *font;
    d.titleFont.lfWeight = FW_BOLD;
    d.titleAlign = d.dayNameAlign = d.dayAlign = 9;
    d.options = 0x1;
    d.dayNameFont = d.dayFont = d.fourthFont = *font;
    d.separateDayNames = 1;
    d.version = 20;
    GmLock<ObjRec> r(rec);
    r->type = kObtCalendar;
    r->length = at + static_cast<int32_t>(sizeof d);
    memcpy(reinterpret_cast<unsigned char*>(r.get()) + at, &d, sizeof d);
    obSetRectLocked(r.get(), rect);
    return rec;
}
