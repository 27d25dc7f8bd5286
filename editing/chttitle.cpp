/*
 * Looks up a chart's tagged text under a lock and returns a copy of it.
 */
#include "editing/chttitle.h"
#include "graphics/grfdata.h"
#include "model/obj.h"

GmHandle chartGetTitle(GmHandle obj, uint32_t tag)
{
    if (!obj) return nullptr;
    GmLock<ObjRec> r(obj);
    const char* text = r.get() ? grfTagText(r.get(), tag) : nullptr;
    return text ? gmFromStr(text) : nullptr;
}
