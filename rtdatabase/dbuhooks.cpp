// The database utilities' bodies of the fill-in engine's hooks.
#include "rtdatabase/dbuhooks.h"
#include "fillin/fishooks.h"
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbukeys.h"

namespace {
// The engine's key data of a drop-down field: the field's keys, the filter
// field checked by name (it carries no value here), and the item count.
GmHandle createKeyData(const char* path, const char* keyField, int32_t* count, const char* filter, GmHandle* desc,
                       int32_t* stamp)
{
    GmHandle list = dbuCreateKeyData(path, keyField, filter, nullptr, desc, stamp);
    if (count) *count = dbuKeyCount(list);
    return list;
}

GmHandle pickRecord(HWND w, const char* path, const char* key, GmHandle keyData)
{
    return dbuPickRecordByKey(w, path, key, keyData, nullptr);
}
}  // namespace

void dbuFillHooks(FisHooks* h)
{
    if (!h) return;
    h->dbuGetError = dbuGetErr;
    h->dbuClearError = dbuClearErr;
    h->dbuGetKeyList = dbuGetKeyList;
    h->dbuCreateKeyData = createKeyData;
    h->dbuPickRecord = pickRecord;
}
