// Record size: the one place where a record's length is recomputed from
// its content, by the type's own size operation.
//
// Types that no table lists but that hold type data (tags, libraries, the
// form header, the view state and the like) keep their stored length:
// answering "header and name" for them would cut their type data off at
// the next save. Only codes outside the type list get header and name.
#include "model/obdisp.h"
#include "model/obdata.h"
#include "model/pg.h"
#include "model/obkind.h"
#include <cstring>

namespace {
// The stored length, raised to cover at least header and name; stored.
int32_t keepLength(ObjRec* r)
{
    int32_t header = kObHeaderSize + r->nameLen;
    if (r->length < header) r->length = header;
    return r->length;
}

bool kindSize(ObjRec* r, int32_t* n)
{
    auto size = obKindSlot(r->type, &ObKindOps::size);
    return size && size(r, n);
}

int32_t headerAndName(ObjRec* r)
{
    r->length = kObHeaderSize + r->nameLen;
    return r->length;
}

// A page: its fixed part, its name and its resource bytes (as
// pgUpdateLength computes it on a handle). A page too short for its fixed
// part, or with a negative resource count, keeps its stored length.
int32_t pageLength(ObjRec* r)
{
    const unsigned char* d = obDataAt(r, 0, static_cast<int32_t>(sizeof(PageData)));
    if (!d) return keepLength(r);
    PageData page;
    memcpy(&page, d, sizeof page);
    if (page.res.bytes < 0) return keepLength(r);
    int32_t len = kPgFixedSize + r->nameLen + page.res.bytes;
    if (len > r->length) return keepLength(r);
    r->length = len;
    return len;
}
}  // namespace

int32_t obSizeByType(ObjRec* r, int32_t total)
{
    if (!r) return total;
    int32_t n;
    switch (r->type) {
    case kObtReportRows: case kObtKnown146: n = keepLength(r); break;
    case kObtPage: n = pageLength(r); break;
    default:
        if (!kindSize(r, &n)) n = obSizeOther(r);
        break;
    }
    return total + n;
}

int32_t obGetRecSize(GmHandle h, int32_t total)
{
    if (!obIsWellFormed(h)) return total;
    GmLock<ObjRec> r(h);
    return obSizeByType(r.get(), total);
}

int32_t obSizeOther(ObjRec* r)
{
    if (!r) return 0;
    switch (r->type) {
    case kObtNeverDrawn: return headerAndName(r);
    // Their outline reads the two int32 of their type data, so the data is
    // theirs: cutting the length back to header and name would drop it.
    case kObtPlaceable802: case kObtPlaceable803: return keepLength(r);
    default: {
        int32_t n = 0;
        if (obIsOtherType(r->type) && kindSize(r, &n)) return n;
        if (obIsListedType(r->type)) return keepLength(r);
        obNoteUnknownType(r->type);
        return headerAndName(r);
    }
    }
}

int32_t obGetSizeOther(GmHandle h)
{
    if (!obIsWellFormed(h)) return 0;
    GmLock<ObjRec> r(h);
    return obSizeOther(r.get());
}
