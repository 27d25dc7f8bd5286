/*
 * Stores a zeroed counter block as a form resource, with its length, type and limit filled in.
 */
#include "model/nm.h"
#include "model/frm.h"

GmHandle nmNewCounters(GmHandle form)
{
    if (!form) return nullptr;
    NameCounters c = {};
    c.length = kNmCountersSize;
    c.type = kNmCountersType;
    c.limit = kNmCounterLimit;
    return frmSetRes(form, kFrmResCounters, &c, sizeof c);
}
