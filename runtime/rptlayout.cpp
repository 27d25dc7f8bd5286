// Report tables laid out over the report's pages: each table with row data
// is filled on its page and continued on inserted pages; the objects below
// it follow its last rows.
#include "runtime/rptwnd.h"
#include <algorithm>
#include <vector>
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obgeo.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "runtime/rptbspread.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
struct Placed {
    GmHandle obj;
    PageRect rect;
};

PageRect rectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}

bool carriesData(GmHandle h)
{
    if (obGetType(h) != kObtReport) return false;
    GmHandle a = obGetAttached(h);
    return a && obGetType(a) == kObtKnown146;
}

// The page's report tables with row data in reading order: by top, then
// by left, no tolerance.
std::vector<Placed> tablesWithData(GmHandle page)
{
    std::vector<Placed> out;
    for (GmHandle o = pgGetFirstObj(page); o; o = obGetNext(o))
        if (carriesData(o)) out.push_back({o, rectOf(o)});
    std::stable_sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    return out;
}

// Takes the objects whose top lies below the cut out of the page, in list
// order.
std::vector<GmHandle> takeBelow(GmHandle page, int32_t cut)
{
    std::vector<GmHandle> out;
    GmHandle head = pgGetFirstObj(page);
    for (GmHandle o = head; o;) {
        GmHandle next = obGetNext(o);
        if (rectOf(o).top > cut) {
            head = obListRemove(head, o);
            out.push_back(o);
        }
        o = next;
    }
    pgSetFirstObj(page, head);
    return out;
}

void shift(const std::vector<GmHandle>& list, int32_t dy)
{
    if (dy)
        for (GmHandle o : list) obOffset(o, 0, dy);
}

int32_t topOf(const std::vector<GmHandle>& list)
{
    int32_t top = rectOf(list.front()).top;
    for (GmHandle o : list) top = std::min(top, rectOf(o).top);
    return top;
}

void append(GmHandle page, GmHandle obj) { pgAppendList(page, obj); }

// The table's row data taken off it: the data block, none without sound
// data (the attached object is freed either way).
GmHandle takeData(GmHandle table)
{
    GmHandle a = obGetAttached(table);
    obSetAttached(table, nullptr);
    if (!a) return nullptr;
    // Only the data object itself is taken over: what hangs on it goes.
    GmHandle more[3] = {obGetNext(a), obGetFirstChild(a), obGetAttached(a)};
    {
        GmLock<ObjRec> r(a);
        if (r) obClearLinks(r.get());
    }
    for (GmHandle m : more)
        if (m) obFreeTree(m);
    return rptbDetachData(a);
}
}  // namespace

int rptMoveTrailing(HWND report, int16_t first, int32_t cut, int16_t* last, bool* dropped)
{
    if (dropped) *dropped = false;
    GmHandle from = wsGetPage(report, first);
    if (!from || !last) return 0;
    std::vector<GmHandle> list = takeBelow(from, cut);
    if (list.empty()) return 0;
    wsStampPage(report, from, first);
    const int moved = static_cast<int>(list.size());
    GmHandle to = wsGetPage(report, *last);
    PageRect inner = {};
    if (to) pgGetInnerRect(to, &inner);
    const int32_t listTop = topOf(list);
    int32_t target = inner.top;
    if (to && pgGetFirstObj(to)) {
        int32_t bottom = rectOf(pgGetFirstObj(to)).bottom;
        for (GmHandle o = pgGetFirstObj(to); o; o = obGetNext(o)) bottom = std::max(bottom, rectOf(o).bottom);
        target = bottom + (listTop - cut);
    }
    if (to && target < inner.bottom) {
        shift(list, target - listTop);
        // The limit rises above every object it would cut through.
        int32_t limit = inner.bottom;
        for (GmHandle o : list) {
            const PageRect r = rectOf(o);
            if (r.top < limit && r.bottom > limit) limit = r.top - 1;
        }
        std::vector<GmHandle> rest;
        bool any = false;
        for (GmHandle o : list) {
            const PageRect r = rectOf(o);
            if (r.top >= target && r.top <= limit && r.bottom <= inner.bottom) {
                append(to, o);
                any = true;
            } else {
                rest.push_back(o);
            }
        }
        if (any) wsStampPage(report, to, *last);
        list.swap(rest);
    }
    if (list.empty()) return moved;
    // The rest goes onto a new page after the last one.
    GmHandle fresh = to ? rtNewPageLike(to) : nullptr;
    const int16_t at = fresh ? rtInsertPageAfter(report, fresh, *last) : -1;
    if (at < 0) {
        if (fresh) pgFree(fresh);
        for (GmHandle o : list) obFreeTree(o);
        if (dropped) *dropped = true;
        return moved;
    }
    PageRect room;
    if (!pgGetInnerRect(fresh, &room)) room = inner;
    shift(list, room.top - topOf(list));
    for (GmHandle o : list) append(fresh, o);
    wsStampPage(report, fresh, at);
    frmStorePage(wsGetState(report), fresh, at);
    *last = at;
    return moved;
}

int rptLayoutTables(HWND report, bool* overflow, bool* dropped)
{
    if (overflow) *overflow = false;
    if (dropped) *dropped = false;
    for (int16_t n = 0; n < wsGetPageCount(report);) {
        GmHandle page = wsGetPage(report, n);
        if (!page) {
            ++n;
            continue;
        }
        bool again = false;
        for (const Placed& t : tablesWithData(page)) {
            GmHandle data = takeData(t.obj);
            if (!data) continue;
            int16_t last = n;
            bool added = false;
            const int r = rptbSpreadRows(report, &last, t.obj, data, &added);
            gmFree(data);
            if (r != 0) return 0;
            if (!added) continue;
            if (overflow) *overflow = true;
            bool lost = false;
            rptMoveTrailing(report, n, t.rect.bottom, &last, &lost);
            if (lost && dropped) *dropped = true;
            // The page is scanned anew: a table beside this one is found
            // again (the filled ones carry no data now); the tables that
            // moved with the objects below are filled on the page they
            // reached when the loop gets there.
            again = true;
            break;
        }
        if (!again) ++n;
    }
    return 1;
}
