// The design guides of a page: the guide block held in the page resource
// kPgResGuides.
#include "model/guideblk.h"
#include "model/pgdata.h"
#include "model/wsmodel.h"

GmHandle pgGetGuidesOf(GmHandle page)
{
    PgLock p(page);
    int16_t n = 0;
    const unsigned char* d = p ? p.findRes(kPgResGuides, &n) : nullptr;
    // A block read from a page file is used only when its length and counts
    // agree with each other and with the resource that holds it; otherwise
    // the page has no guides, and its resource stays as it came until the
    // guides are changed and stored again.
    const int32_t length = d ? gbLength(d, n) : 0;
    return length ? gmFromBytes(d, length) : nullptr;
}

GmHandle pgGetGuides(GmHandle ws) { return pgGetGuidesOf(wsCurPageOf(ws)); }

GmHandle pgSetGuides(GmHandle page, GmHandle guides)
{
    if (!guides) return pgSetRes(page, kPgResGuides, nullptr, 0);
    GmLock<unsigned char> g(guides);
    const int32_t length = g ? gbLength(g.get(), gmSize(guides)) : 0;
    if (!length || length > kTagEntryMaxData) return page;
    return pgSetRes(page, kPgResGuides, g.get(), length);
}
