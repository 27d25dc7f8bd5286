// The display texts that fields and buttons keep under tag 2 of their
// tagged lists, found without reading past the record.
#include <cstring>
#include "formlogic/fldquery.h"
#include "formlogic/objname.h"
#include "model/obj.h"

const unsigned char* fldFindTagBounded(const unsigned char* list, int count, const unsigned char* end,
                                       uint32_t tag, int16_t* length)
{
    const unsigned char* p = list;
    for (int i = 0; p && i < count; ++i) {
        if (end - p < 6) return nullptr;
        uint32_t t;
        int16_t n;
        memcpy(&t, p, 4);
        memcpy(&n, p + 4, 2);
        if (n < 0 || end - (p + 6) < n) return nullptr;
        if (t == tag) {
            if (length) *length = n;
            return p + 6;
        }
        p += 6 + n;
    }
    return nullptr;
}

namespace {
// Locks the object and finds tag 2 in the list at listAt with its count at
// countAt; the object stays locked only when text is answered.
const char* tag2Text(GmHandle obj, int32_t countAt, int32_t listAt, bool (*accept)(const unsigned char*, int32_t))
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(obj));
    if (!r) return nullptr;
    int32_t total = static_cast<int32_t>(gmSize(obj));
    if (r->length > 0 && r->length < total) total = r->length;
    int32_t at = kObHeaderSize + r->nameLen;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(r) + at;
    int32_t n = total - at;
    const char* answer = nullptr;
    if (n >= listAt && (!accept || accept(data, n))) {
        int16_t count;
        memcpy(&count, data + countAt, 2);
        int16_t len = 0;
        const unsigned char* text =
            fldFindTagBounded(data + listAt, count, data + n, kFldTextTag, &len);
        if (text && len > 0 && memchr(text, 0, static_cast<size_t>(len)))
            answer = reinterpret_cast<const char*>(text);
    }
    if (!answer) gmUnlock(obj);
    return answer;
}

bool buttonShowsText(const unsigned char* data, int32_t)
{
    uint32_t flags;
    memcpy(&flags, data + kBtnFlagsAt, 4);
    return (flags & 4) != 0;
}
}  // namespace

const char* fldGetTag2Text(GmHandle obj)
{
    int16_t type = obGetType(obj);
    if (type != kObtEntry && type != kObtSimpleField) return nullptr;
    return tag2Text(obj, kFldPropCountAt, kFldPropListAt, nullptr);
}

const char* btnGetTag2Text(GmHandle obj)
{
    if (obGetType(obj) != kObtButton) return nullptr;
    return tag2Text(obj, kBtnPropCountAt, kBtnPropListAt, buttonShowsText);
}

int fldCheckName(HWND ws, HWND owner, const char* name)
{
    return objNameCheckNew(ws, owner, name) ? 1 : 0;
}
