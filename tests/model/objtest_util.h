// Helpers shared by the object-model tests.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "model/obj.h"
#include "model/objtree.h"

// A record of the type with the given bytes of zero-filled type data.
inline GmHandle newObj(int16_t type, int32_t dataBytes = 0)
{
    GmHandle h = gmNewCounted(kObHeaderSize + dataBytes);
    GmLock<ObjRec> r(h);
    r->type = type;
    r->layer = 1;
    r->xScale = kObScaleOne;
    r->yScale = kObScaleOne;
    return h;
}

inline ObjRec header(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return *r.get();
}

inline std::string nameOf(GmHandle h)
{
    char buf[32];
    obGetName(h, buf);
    return buf;
}

// Links the records into a page list in the order given.
inline GmHandle linkList(const std::vector<GmHandle>& objs)
{
    for (size_t i = 0; i + 1 < objs.size(); ++i) obLink(objs[i], objs[i + 1]);
    return objs.empty() ? nullptr : objs[0];
}

// The list from head, read forwards.
inline std::vector<GmHandle> listOf(GmHandle head)
{
    std::vector<GmHandle> v;
    for (GmHandle s = head; s; s = obGetNext(s)) v.push_back(s);
    return v;
}
