// Object records: well-formedness, creation, size and name.
#include "model/nm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/wsmodel.h"
#include "foundation/str.h"
#include <cstring>

namespace {
// The bytes of an extra-data block that a copy or a file would carry; a
// length word that does not fit its block counts as no content.
int32_t prefixSizeChecked(GmHandle h)
{
    int32_t n = gmPrefixSize(h);
    if (n < 4 || static_cast<uint32_t>(n) > gmSize(h)) return 0;
    return n;
}
}  // namespace

bool obIsWellFormedBytes(const void* p, uint32_t available)
{
    if (!p || available < static_cast<uint32_t>(kObHeaderSize)) return false;
    ObjRec r;
    memcpy(&r, p, sizeof r);
    if (r.nameLen > kObMaxNameLen) return false;
    if (r.length < kObHeaderSize + r.nameLen) return false;
    if (static_cast<uint32_t>(r.length) > available) return false;
    // The name now lies within the bytes held; it must end in its NUL.
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    if (r.nameLen > 0 && bytes[kObHeaderSize + r.nameLen - 1] != 0) return false;
    if (r.width < 0 || r.height < 0) return false;
    return r.fillKind < 5;
}

bool obIsWellFormed(GmHandle h)
{
    uint32_t size = gmSize(h);
    if (size < static_cast<uint32_t>(kObHeaderSize)) return false;
    GmLock<unsigned char> p(h);
    return obIsWellFormedBytes(p.get(), size);
}

GmHandle gmNewCounted(int32_t n)
{
    if (n < 4) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n);
    if (!h) return nullptr;
    GmLock<int32_t> p(h);
    *p.get() = n;
    return h;
}

int16_t obGetHdrLen(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r || gmSize(h) < static_cast<uint32_t>(kObHeaderSize)) return 0;
    return static_cast<int16_t>(kObHeaderSize + r->nameLen);
}

int32_t obTreeSize(GmHandle h, int32_t total)
{
    obWalkTree(h, true, [&total](GmHandle s) {
        total += prefixSizeChecked(obGetExtra(s));
        total = obGetRecSize(s, total);
        return false;
    });
    return total;
}

int32_t obFillExtraSize(int kind)
{
    if (kind == kFillPattern) return 24;
    if (kind == kFillGradient) return 40;
    return 0;
}

GmHandle obReAlloc(GmHandle h, int32_t size)
{
    if (!h) return nullptr;
    // A record never shrinks, and a size of 0 must not free it.
    if (size <= static_cast<int32_t>(gmSize(h))) return h;
    GmHandle grown = gmReAlloc(h, size);
    if (!grown) return nullptr;
    if (grown != h) wsRelinkGrown(nullptr, grown);
    return grown;
}


int16_t obGetFillKind(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->fillKind : 0;
}

void obGetName(GmHandle h, char out[32])
{
    if (!out) return;
    out[0] = 0;
    if (!obIsWellFormed(h)) return;
    GmLock<ObjRec> r(h);
    if (r->nameLen == 0) return;
    memcpy(out, reinterpret_cast<const char*>(r.get()) + kObHeaderSize, r->nameLen);
    out[kObMaxNameLen - 1] = 0;
}

GmHandle obGetNameDup(GmHandle h)
{
    char name[kObMaxNameLen];
    obGetName(h, name);
    return gmFromStr(name);
}

GmHandle obSetName(GmHandle h, char* name)
{
    if (!obIsWellFormed(h)) return nullptr;
    int32_t n = strSizeZ(name);
    if (n > kObMaxNameLen) {
        name[kObMaxNameLen - 1] = 0;
        n = kObMaxNameLen;
    }
    int32_t length = obGetRecSize(h, 0);
    int32_t old;
    {
        GmLock<ObjRec> r(h);
        old = r->nameLen;
    }
    // The type data moves with the name; a failed growth leaves the record
    // as it was, so the header is only changed afterwards.
    if (!gmReplaceBytes(h, length, kObHeaderSize, old, name, n)) return nullptr;
    GmLock<ObjRec> r(h);
    r->nameLen = static_cast<uint8_t>(n);
    r->length = length + n - old;
    nmShowNamesRefresh();
    return h;
}

bool obIsUnscaled(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && r->xScale == kObScaleOne && r->yScale == kObScaleOne;
}

int16_t obGetEntryOptions(GmHandle h)
{
    if (!obIsWellFormed(h)) return 0;
    GmLock<ObjRec> r(h);
    if (r->type != kObtEntry && r->type != kObtListField) return 0;
    int32_t at = kObHeaderSize + r->nameLen + 76;
    if (at + 2 > r->length) return 0;
    int16_t options;
    memcpy(&options, reinterpret_cast<const unsigned char*>(r.get()) + at, 2);
    return options;
}

void obSetDataHead(GmHandle h, int32_t first, int32_t second)
{
    if (!obIsWellFormed(h)) return;
    GmLock<ObjRec> r(h);
    int32_t at = kObHeaderSize + r->nameLen;
    if (at + 8 > r->length) return;
    unsigned char* p = reinterpret_cast<unsigned char*>(r.get()) + at;
    memcpy(p, &first, 4);
    memcpy(p + 4, &second, 4);
}
