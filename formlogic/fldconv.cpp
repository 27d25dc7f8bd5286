// Entry field <-> list field.
#include "formlogic/fldconv.h"
#include "formlogic/fldrec.h"
#include "model/objtypes.h"

namespace {
bool setType(GmHandle field, int16_t from, int16_t to, int32_t linkOn)
{
    GmLock<ObjRec> r(field);
    EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    // The kind is tested before the first write, so a refused record stays as it was.
    if (!d || r->type != from) return false;
    r->type = to;
    d->linkOptions |= linkOn;
    return true;
}
}  // namespace

GmHandle fldToListField(GmHandle field)
{
    if (!setType(field, kObtEntry, kObtListField, kFloDropDown)) return nullptr;
    GmHandle h = fldSetProp(field, kFpLinkedDb, nullptr, 0);
    return fldSetProp(h, kFpLinkMap, nullptr, 0);
}

GmHandle fldToEntryField(GmHandle field)
{
    if (obGetType(field) != kObtListField) return nullptr;
    GmHandle h = fldSetProp(field, kFpListOptions, nullptr, 0);
    h = fldSetProp(h, kFpListSource, nullptr, 0);
    h = fldSetProp(h, kFpListItems, nullptr, 0);
    // The type changes last, once the list properties have been dealt with; passing 0 clears
    // nothing, so a drop-down bit stays in the link options.
    setType(h, kObtListField, kObtEntry, 0);
    return h;
}
