// The multiple-selection list, the chain made of it and its undo.
#include "editing/msel.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "editing/edhandle.h"
#include "editing/edmake.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txtext.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// One list serves all windows. g_count, not the block, tells how many entries are valid:
// msMergeText sets the count to 0 and leaves the block for msClear to free. The list refers to
// objects on the page and does not own them.
GmHandle g_list = nullptr;   // object handles
int16_t g_count = 0;

// The page order a chain was made from. Dissolving the chain compares the
// page with it: a chain of every object (Select All) gives the page back as
// it was, and so changes nothing the form stores.
struct ChainOrigin {
    GmHandle chain;
    std::vector<GmHandle> order;
};
std::vector<ChainOrigin> g_origins;
// Chains live one at a time per page view; a few are plenty.
const size_t kMaxOrigins = 8;

// Called when a chain becomes a group or is taken apart, so that a later chain with the same
// handle cannot meet a stale order.
void forgetOrigin(GmHandle chain)
{
    g_origins.erase(std::remove_if(g_origins.begin(), g_origins.end(),
                                   [&](const ChainOrigin& o) { return o.chain == chain; }),
                    g_origins.end());
}

void rememberOrigin(GmHandle chain, std::vector<GmHandle> order)
{
    forgetOrigin(chain);
    // The oldest entry makes room for the ninth. A chain whose order was dropped this way counts
    // as a change when msDissolveChain takes it apart.
    if (g_origins.size() >= kMaxOrigins) g_origins.erase(g_origins.begin());
    g_origins.push_back({chain, std::move(order)});
}

// The order is moved out and its entry removed, so it can be taken once. False leaves *order as it
// was.
bool takeOrigin(GmHandle chain, std::vector<GmHandle>* order)
{
    for (auto it = g_origins.begin(); it != g_origins.end(); ++it)
        if (it->chain == chain) {
            *order = std::move(it->order);
            g_origins.erase(it);
            return true;
        }
    return false;
}

// Answers a copy, so callers may toggle, clear or relink while they walk it, and no lock is held
// meanwhile. A list that cannot be locked reads as empty.
std::vector<GmHandle> listed()
{
    std::vector<GmHandle> out;
    GmLock<GmHandle> p(g_list);
    for (int16_t i = 0; p && i < g_count; ++i) out.push_back(p.get()[i]);
    return out;
}

void storeList(const std::vector<GmHandle>& v)
{
    if (v.empty()) {
        msClear();
        return;
    }
    GmHandle grown = gmReAlloc(g_list, static_cast<int32_t>(v.size() * sizeof(GmHandle)));
    // When the block cannot grow, the old list and count stay valid. append notices this by the
    // count not rising.
    if (!grown) return;
    g_list = grown;
    GmLock<GmHandle> p(g_list);
    for (size_t i = 0; i < v.size(); ++i) p.get()[i] = v[i];
    g_count = static_cast<int16_t>(v.size());
}

// storeList reports nothing, so success is read from g_count. The selection loops stop at the
// first false.
bool append(GmHandle obj)
{
    std::vector<GmHandle> v = listed();
    v.push_back(obj);
    const int16_t before = g_count;
    storeList(v);
    return g_count > before;
}

// Touching edges count as inside.
bool inside(const PageRect& inner, const PageRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Counts from 0 and answers -1 for an object not in the page's list. Each call walks the list from
// its start, which the sort in msMakeChain pays for at every comparison.
int32_t pagePosition(HWND ws, GmHandle obj)
{
    int32_t i = 0;
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h), ++i)
        if (h == obj) return i;
    return -1;
}

// The page's list relinked in the given order.
void relinkPage(HWND ws, const std::vector<GmHandle>& order)
{
    GmHandle page = wsGetCurPage(ws);
    if (!page) return;
    GmHandle prev = nullptr;
    for (GmHandle h : order) {
        obSetPrev(h, prev);
        // The next link is cleared first and filled in when the following object comes, so the
        // last one ends the list. Objects missing from order drop out of the page's list; for that
        // reason msRestoreOrder appends the ones its snapshot does not name.
        obSetNext(h, nullptr);
        if (prev) obSetNext(prev, h);
        prev = h;
    }
    pgSetFirstObj(page, order.empty() ? nullptr : order.front());
}

std::vector<GmHandle> pageObjects(HWND ws)
{
    std::vector<GmHandle> out;
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h)) out.push_back(h);
    return out;
}

std::vector<GmHandle> handlesOf(GmHandle block, int32_t count)
{
    std::vector<GmHandle> out;
    GmLock<GmHandle> p(block);
    if (!p || count < 0) return out;
    // The count comes from a stored record, so it is also held to what the block can contain.
    const uint32_t room = gmSize(block) / sizeof(GmHandle);
    for (int32_t i = 0; i < count && static_cast<uint32_t>(i) < room; ++i) out.push_back(p.get()[i]);
    return out;
}

GmHandle mselBlockOf(const std::vector<GmHandle>& v, bool terminated)
{
    // terminated asks for one slot beyond the handles. An empty list still asks for one slot, so
    // that the requested size is not zero.
    const size_t n = v.size() + (terminated ? 1 : 0);
    GmHandle b = gmReAlloc(nullptr, static_cast<int32_t>((n ? n : 1) * sizeof(GmHandle)));
    if (!b) return nullptr;
    GmLock<GmHandle> p(b);
    for (size_t i = 0; i < v.size(); ++i) p.get()[i] = v[i];
    return b;
}

// The extents are widened by the handle margin so that the selection marks are repainted too.
// Callers that move an object call this before and after, to cover the old place and the new one.
// A null object is ignored.
void mselRepaint(HWND ws, GmHandle obj)
{
    if (!obj) return;
    wsSelectMapping(ws);
    PageRect r;
    obGetExtents(obj, &r);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
    obInvalidate(ws, obj);
}

// The marks' points: the corners of the extents; the two ends of a line's
// extents that its ends lie at; an arrow's two end points.
int markPoints(GmHandle obj, PagePoint out[4])
{
    const int16_t type = obGetType(obj);
    PageRect e;
    obGetExtents(obj, &e);
    if (type == kObtArrow) {
        const HandleSet s = edHandlesOf(obj);
        out[0] = s.pts[0];
        out[1] = s.pts[1];
        return 2;
    }
    if (type >= 2 && type <= 5) {
        const HandleSet s = edHandlesOf(obj);
        // The product's sign tells which diagonal the line lies on. Ends (0,0) and (10,5) give 50,
        // so the marks go top left and bottom right; (0,5) and (10,0) give -50, so top right and
        // bottom left. A level or upright line gives 0 and counts as falling.
        const bool falling = (static_cast<int64_t>(s.pts[1].x) - s.pts[0].x) *
                                 (static_cast<int64_t>(s.pts[1].y) - s.pts[0].y) >= 0;
        out[0] = falling ? PagePoint{e.left, e.top} : PagePoint{e.right, e.top};
        out[1] = falling ? PagePoint{e.right, e.bottom} : PagePoint{e.left, e.bottom};
        return 2;
    }
    out[0] = {e.left, e.top};
    out[1] = {e.right, e.top};
    out[2] = {e.right, e.bottom};
    out[3] = {e.left, e.bottom};
    return 4;
}

void toggleAt(HWND ws, PagePoint pt)
{
    GmHandle found = selHitTestUnlocked(ws, wsGetSelObj(ws), pt);
    if (!found) return;
    msToggle(found);
    msDrawMarksOf(ws, nullptr, found);
}

// An empty list answers true, so callers test g_count first.
bool allText()
{
    for (GmHandle h : listed())
        if (obGetType(h) != kObtText) return false;
    return true;
}

GmHandle restoreMultiSel(HWND ws, GmHandle current, const UndoStep* step)
{
    // A current object that is no longer a chain, such as a single selected object or a chain made
    // into a group, is left alone and stays current. Otherwise the chain is dissolved and nothing
    // remains to be current.
    if (obGetType(current) != kObtChain) return current;
    msRestoreOrder(ws, step->saved, current);
    return nullptr;
}

GmHandle restoreMerge(HWND ws, GmHandle, const UndoStep* step) { return msMergeUndo(ws, step->saved); }
// Runs when a merge step is dropped instead of undone. The merged text stays on the page, and the
// originals held by the step are freed.
void cleanupMerge(const UndoStep* step) { msMergeDiscard(nullptr, step->saved); }
}  // namespace

// Answers the new count. Taking out the last entry frees the block through storeList, and a failed
// append leaves the count as it was.
int16_t msToggle(GmHandle obj)
{
    if (!obj) return g_count;
    std::vector<GmHandle> v = listed();
    auto at = std::find(v.begin(), v.end(), obj);
    if (at != v.end()) {
        v.erase(at);
        storeList(v);
    } else {
        append(obj);
    }
    return g_count;
}

// Frees the list alone; the objects stay on the page.
void msClear()
{
    gmFree(g_list);
    g_list = nullptr;
    g_count = 0;
}

int16_t msCount() { return g_count; }

GmHandle msAt(int16_t i)
{
    GmLock<GmHandle> p(g_list);
    return p && i >= 0 && i < g_count ? p.get()[i] : nullptr;
}

bool msHas(GmHandle obj)
{
    const std::vector<GmHandle> v = listed();
    return obj && std::find(v.begin(), v.end(), obj) != v.end();
}

int16_t msSelectInRect(GmHandle first, const PageRect* rect)
{
    msClear();
    if (!rect) return 0;
    for (GmHandle h = first; h; h = obGetNext(h)) {
        // Objects that cannot be edited are passed over here, while msSelectAll takes them too.
        if (!obIsEditable(nullptr, h)) continue;
        PageRect e;
        obGetExtents(h, &e);
        // An object must lie wholly within the rectangle. A failed append ends the search and
        // keeps what was gathered so far.
        if (inside(e, *rect) && !append(h)) break;
    }
    return g_count;
}

int16_t msSelectByLayers(GmHandle first, const int16_t* layers, int16_t n)
{
    msClear();
    for (GmHandle h = first; h && layers; h = obGetNext(h)) {
        int16_t layer = 0;
        {
            GmLock<ObjRec> r(h);
            // The walk stops at a record that cannot be locked; the objects after it are not
            // looked at.
            if (!r) break;
            layer = r->layer;
        }
        if (std::find(layers, layers + n, layer) != layers + n && !append(h)) break;
    }
    return g_count;
}

GmHandle msSelectAll(HWND ws)
{
    msClear();
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h))
        if (!append(h)) break;
    return msMakeChain(ws);
}

GmHandle msMakeChain(HWND ws)
{
    std::vector<GmHandle> v = listed();
    // From here on v is the sole copy of the selection. The list is empty afterwards whatever the
    // outcome, so msFinish takes its snapshot and repaints first.
    msClear();
    if (v.empty()) return nullptr;
    // A single object needs no chain and is answered itself. Callers must therefore check the type
    // before treating the result as a chain.
    if (v.size() == 1) return v.front();
    PageRect bounds;
    obGetExtents(v.front(), &bounds);
    for (GmHandle h : v) {
        PageRect e;
        obGetExtents(h, &e);
        rcUnion(&bounds, &bounds, &e);
    }
    GmHandle rec = gmNewCounted(kObHeaderSize);
    if (!rec) return nullptr;
    const PagePoint corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
    GmHandle chain = edMakeObj(rec, kObtChain, corners, 2);
    if (!chain) {
        gmFree(rec);
        return nullptr;
    }
    {
        GmLock<ObjRec> r(chain);
        r->flags = 0;
    }
    // The list is in the order of clicking; the members take the page's order instead. Clicking C
    // and then A gives the chain A, C, so the stacking among them is kept.
    std::sort(v.begin(), v.end(), [&](GmHandle a, GmHandle b) { return pagePosition(ws, a) < pagePosition(ws, b); });
    // Has to come before the loop below, which takes the members out of the page's list.
    rememberOrigin(chain, pageObjects(ws));
    GmHandle page = wsGetCurPage(ws);
    GmHandle head = pgGetFirstObj(page);
    GmHandle prev = nullptr;
    for (GmHandle h : v) {
        // Removing the first object changes the head, so it is carried along and written back
        // after the loop. The object's links are cleared after the removal, as they tie it to its
        // neighbours until then.
        head = obListRemove(head, h);
        obSetPrev(h, nullptr);
        obSetNext(h, nullptr);
        obSetNextSibling(h, nullptr);
        obSetParent(h, chain);
        if (prev)
            obSetNextSibling(prev, h);
        else
            obSetFirstChild(chain, h);
        prev = h;
    }
    pgSetFirstObj(page, head);
    // The chain goes to the end of the page's list, behind the objects that were not selected.
    wsAppendObj(ws, chain);
    return chain;
}

void msChainToGroup(GmHandle chain)
{
    if (obGetType(chain) != kObtChain) return;
    // A group is not dissolved by msDissolveChain, so its remembered order would stay behind
    // unused.
    forgetOrigin(chain);
    {
        GmLock<ObjRec> r(chain);
        r->type = kObtGroup;
    }
    const uint8_t layer = static_cast<uint8_t>(lyrGetCurrent());
    obSetAttrTree(chain, kAttrLayer, &layer);
}

void msDissolveChain(HWND ws, GmHandle chain)
{
    GmHandle page = wsGetCurPage(ws);
    if (!page || obGetType(chain) != kObtChain) return;
    std::vector<GmHandle> origin;
    const bool known = takeOrigin(chain, &origin);
    wsUnlinkGroup(ws, chain);
    // The form counts as changed unless the page reads exactly as before the chain was made. With
    // A B C on the page, a chain of all three can give back A B C, but a chain of A and B was put
    // behind C. Without a remembered order a change is assumed.
    if (!known || pageObjects(ws) != origin) wsSetModified(ws);
}

GmHandle msSnapshotOrder(HWND ws) { return mselBlockOf(pageObjects(ws), true); }

// Rebuilds the page order from the snapshot, allowing for changes since. With snapshot A B C and
// the page now B D A, C is skipped as gone, D is appended as new, and the result is A B D. The
// snapshot is read here and not freed.
void msRestoreOrder(HWND ws, GmHandle snapshot, GmHandle chain)
{
    // Without this test a chain already dissolved or off the page would be ungrouped again.
    if (obGetType(chain) != kObtChain || !wsHasObj(ws, chain)) return;
    mselRepaint(ws, chain);
    // The chain goes: nothing may stay current on it.
    if (wsGetSelObj(ws) == chain) selClearCurrent(ws);
    forgetOrigin(chain);
    wsUngroupObj(ws, chain);
    const std::vector<GmHandle> now = pageObjects(ws);
    std::vector<GmHandle> order;
    {
        GmLock<GmHandle> p(snapshot);
        const uint32_t room = p ? gmSize(snapshot) / sizeof(GmHandle) : 0;
        // The snapshot ends at the first null handle or at the block's size, whichever comes
        // first. The second search keeps a repeated handle from being linked twice, which would
        // break the list.
        for (uint32_t i = 0; i < room && p.get()[i]; ++i)
            if (std::find(now.begin(), now.end(), p.get()[i]) != now.end() &&
                std::find(order.begin(), order.end(), p.get()[i]) == order.end())
                order.push_back(p.get()[i]);
    }
    for (GmHandle h : now)
        if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
    relinkPage(ws, order);
    for (GmHandle h : order) mselRepaint(ws, h);
}

// Undo is cleared and the running mode ended before the new one starts; edMultiSelProc then
// empties the list when it is told that the mode has been entered.
void msEnterMode(HWND ws)
{
    udClear(ws);
    wsEndMode(ws, 1);
    wsEnterMode(ws, kMsMode, edMultiSelProc, kMsToolCmd, 0);
}

void msFinish(HWND ws)
{
    if (wsGetMode(ws) != kMsMode) return;
    // The marks are repainted while the list still names the objects; msMakeChain empties it.
    for (GmHandle h : listed()) mselRepaint(ws, h);
    // The order must be read before msMakeChain moves the members off the page's list.
    GmHandle snapshot = msSnapshotOrder(ws);
    GmHandle result = msMakeChain(ws);
    wsExitMode(ws, false);
    mselRepaint(ws, result);
    selSelectObj(ws, result);
    // The step holds the snapshot from here on, so it is not freed on this path. A single object
    // gets a step as well, and restoreMultiSel then just answers the current object.
    if (result && snapshot && udRecord(ws, nullptr, snapshot, kUdMultiSel, 0)) return;
    if (!result) gmFree(snapshot);
}

// Takes over the block and frees it in every case, also when the mode is not active. The handles
// are toggled, so one that is already listed is taken out.
void msTakeList(HWND ws, GmHandle handles)
{
    if (wsGetMode(ws) == kMsMode) {
        std::vector<GmHandle> v;
        {
            GmLock<GmHandle> p(handles);
            const uint32_t room = p ? gmSize(handles) / sizeof(GmHandle) : 0;
            for (uint32_t i = 0; i < room && p.get()[i]; ++i) v.push_back(p.get()[i]);
        }
        for (GmHandle h : v)
            if (wsHasObj(ws, h)) {
                msToggle(h);
                mselRepaint(ws, h);
            }
    }
    gmFree(handles);
}

void msDrawMarksOf(HWND ws, HDC given, GmHandle obj)
{
    if (!obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    PagePoint pts[4];
    const int n = markPoints(obj, pts);
    edDrawHandleSquares(dc.get(), pts, n, true, -1);
}

void msDrawMarks(HWND ws, HDC dc)
{
    for (GmHandle h : listed()) msDrawMarksOf(ws, dc, h);
}

PagePoint msAlignOffset(const PageRect& b, const PageRect& o, int cmd)
{
    // Both centres round down when right is not less than left, so an object that fills the bounds
    // does not move: left -3 and right 0 give -2 by either formula.
    const int32_t cx = (b.left + b.right) >> 1, cy = (b.top + b.bottom) >> 1;
    const int32_t ox = o.left + (o.right - o.left) / 2, oy = o.top + (o.bottom - o.top) / 2;
    switch (cmd) {
    // The cases are, in order, left, right, top and bottom edges, then the centres across, down
    // and both ways. With bounds starting at 10 and an object at 25, 420 answers -15 across and 0
    // down.
    case 420: return {b.left - o.left, 0};
    case 421: return {b.right - o.right, 0};
    case 422: return {0, b.top - o.top};
    case 423: return {0, b.bottom - o.bottom};
    case 424: return {cx - ox, 0};
    case 425: return {0, cy - oy};
    case 426: return {cx - ox, cy - oy};
    default: return {0, 0};
    }
}

bool msAlign(HWND ws, int cmd)
{
    if (wsGetMode(ws) != kMsMode || g_count < 2 || cmd < 420 || cmd > 426) return false;
    udClear(ws);
    const std::vector<GmHandle> v = listed();
    PageRect b;
    obGetExtents(v.front(), &b);
    // The bounds are complete before the first object moves; otherwise each move would shift the
    // target for the next.
    for (GmHandle h : v) {
        PageRect e;
        obGetExtents(h, &e);
        rcUnion(&b, &b, &e);
    }
    // Two 32-bit offsets, 8 bytes, for each object in list order. msUndoAlign pairs them with the
    // list by position.
    GmHandle offsets = gmReAlloc(nullptr, static_cast<int32_t>(v.size() * 8));
    if (!offsets) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        PageRect r;
        obGetRect(v[i], &r);
        const PagePoint d = msAlignOffset(b, r, cmd);
        {
            GmLock<int32_t> p(offsets);
            p.get()[2 * i] = d.x;
            p.get()[2 * i + 1] = d.y;
        }
        // The zero offset has been stored already, so skipping the move does not upset the
        // numbering.
        if (!d.x && !d.y) continue;
        mselRepaint(ws, v[i]);
        obOffset(v[i], d.x, d.y);
        mselRepaint(ws, v[i]);
    }
    udRecord(ws, nullptr, offsets, kUdPart, kUdPartArrange);
    wsSetModified(ws);
    return true;
}

// Relies on the list having the same order as when msAlign ran. The loop stops at the shorter of
// block and list, and objects no longer on the page are passed over.
void msUndoAlign(HWND ws, GmHandle offsets)
{
    const std::vector<GmHandle> v = listed();
    std::vector<PagePoint> d;
    {
        GmLock<int32_t> p(offsets);
        const uint32_t room = p ? gmSize(offsets) / 8 : 0;
        for (uint32_t i = 0; i < room && i < v.size(); ++i) d.push_back({p.get()[2 * i], p.get()[2 * i + 1]});
    }
    for (size_t i = 0; i < d.size(); ++i) {
        if (!wsHasObj(ws, v[i]) || (!d[i].x && !d[i].y)) continue;
        mselRepaint(ws, v[i]);
        obOffset(v[i], -d[i].x, -d[i].y);
        mselRepaint(ws, v[i]);
    }
    wsSetModified(ws);
}

// Builds the merged text and all undo blocks before it touches the page, so a failed allocation
// there just frees what was made. After that the originals leave the page but stay alive, held by
// the merge record until undo or discard.
bool msMergeText(HWND ws)
{
    if (g_count < 2) return false;
    if (!allText()) {
        msgWarning(ws, "Must be all text object in order to merge.");
        return false;
    }
    udClear(ws);
    std::vector<GmHandle> texts = listed();
    obSetSortTolerance(0, true);
    // Reading order, not the order of clicking, decides how the texts follow each other. The first
    // one also supplies the record that the merged text starts from.
    std::sort(texts.begin(), texts.end(), [](GmHandle a, GmHandle b) { return obCmpReadingOrder(a, b) < 0; });
    GmHandle merged = obDupRecord(texts.front());
    if (!merged) return false;
    {
        GmLock<ObjRec> r(merged);
        // The duplicate carries the first text's links, which would tie it to that text's
        // neighbours.
        obClearLinks(r.get());
    }
    for (size_t i = 1; i < texts.size(); ++i) {
        // The text with its formatting, without the line layout the merged
        // text makes afresh, after a hard return.
        GmHandle text = txGetText(texts[i]);
        std::vector<char> buf(1, '\r');
        {
            GmLock<char> t(text);
            // Codes may hold zero bytes: the text's length is its own.
            const int32_t n = t ? txCheckText(t.get(), static_cast<int32_t>(gmSize(text))) : -1;
            if (n > 0) buf.insert(buf.end(), t.get(), t.get() + n);
        }
        gmFree(text);
        buf.push_back(0);
        // The layout is stripped behind the leading return, which needs the closing zero just
        // added. A buffer of 2 bytes is only the return and that zero, so an empty text adds no
        // blank line.
        txStripLayout(buf.data() + 1);
        if (buf.size() > 2) merged = txAppendText(ws, merged, buf.data(), kTxKindRich);
        mselRepaint(ws, texts[i]);
    }
    // Taken before the merged text is inserted, so the order names the originals and not the
    // merged object. That is the list msMergeUndo relinks.
    GmHandle order = mselBlockOf(pageObjects(ws), false);
    GmHandle kept = mselBlockOf(texts, false);
    GmHandle rec = gmReAlloc(nullptr, sizeof(MsMergeRec));
    if (!order || !kept || !rec) {
        gmFree(order);
        gmFree(kept);
        gmFree(rec);
        obFreeTree(merged);
        return false;
    }
    {
        GmLock<MsMergeRec> m(rec);
        m->length = sizeof(MsMergeRec);
        m->merged = merged;
        m->order = order;
        m->orderCount = static_cast<int32_t>(pageObjects(ws).size());
        m->texts = kept;
        m->textCount = static_cast<int32_t>(texts.size());
    }
    // Inserted while the first text is still there to mark the place; the originals are removed
    // afterwards.
    wsInsertObjAfter(ws, texts.front(), merged);
    for (GmHandle h : texts) {
        mselRepaint(ws, h);
        wsRemoveObj(ws, h);
    }
    // The merge record owns the texts now.
    g_count = 0;
    mselRepaint(ws, merged);
    // SendMessageA returns after the mode has ended. That handler clears the selection, so the
    // merged text must be selected after it.
    SendMessageA(ws, kWsMsgEndMode, 0, 0);
    selSelectObj(ws, merged);
    udRecord(ws, merged, rec, kUdMergeText, 0);
    wsSetModified(ws);
    return true;
}

GmHandle msMergeUndo(HWND ws, GmHandle record)
{
    MsMergeRec m = {};
    {
        GmLock<MsMergeRec> p(record);
        if (!p || gmSize(record) < sizeof m) return nullptr;
        // The fields are copied out so that the record is not locked while objects are removed and
        // freed.
        m = *p.get();
    }
    const std::vector<GmHandle> order = handlesOf(m.order, m.orderCount);
    const std::vector<GmHandle> texts = handlesOf(m.texts, m.textCount);
    // The merged text must not stay current once it is freed. It is also repainted and unlinked
    // before that, while its record still exists.
    if (wsGetSelObj(ws) == m.merged) selClearCurrent(ws);
    mselRepaint(ws, m.merged);
    wsRemoveObj(ws, m.merged);
    obFreeTree(m.merged);
    // Relinking the whole recorded order puts the originals back between their old neighbours.
    relinkPage(ws, order);
    for (GmHandle h : texts) mselRepaint(ws, h);
    // Just the two handle blocks are freed; the text objects are on the page again. The record
    // itself is left to the caller.
    gmFree(m.order);
    gmFree(m.texts);
    wsSetModified(ws);
    return texts.empty() ? nullptr : texts.front();
}

void msMergeDiscard(HWND, GmHandle record)
{
    MsMergeRec m = {};
    {
        GmLock<MsMergeRec> p(record);
        if (!p || gmSize(record) < sizeof m) return;
        m = *p.get();
    }
    // The originals are off the page and the record is their owner, so they are freed with it. The
    // merged text is not touched.
    for (GmHandle h : handlesOf(m.texts, m.textCount)) obFreeTree(h);
    gmFree(m.order);
    gmFree(m.texts);
}

LRESULT CALLBACK edMultiSelProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered:
        // Each round of selecting starts with an empty list, whatever the last one left.
        msClear();
        tboxSelectTool(static_cast<int16_t>(wp));
        tboxEnableTool(401, false);
        tboxEnableTool(217, false);
        return 0;
    case kWsMsgEndMode:
        // The repaint needs the list, so it comes before msClear; it removes the marks from the
        // screen.
        for (GmHandle h : listed()) mselRepaint(ws, h);
        msClear();
        wsExitMode(ws, false);
        if (LOWORD(lp) != 0)
            selSetCurrent(ws, nullptr);
        else
            selSelectObj(ws, nullptr);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != ws) SetFocus(ws);
        wsSelectMapping(ws);
        PagePoint pt;
        dcDevToPagePt(lp, &pt);
        // A result of 1 toggles the object under the point, 2 completes the selection through
        // msFinish, and other results do nothing.
        switch (wndTrackLeftClick(ws, lp)) {
        case 1: toggleAt(ws, pt); break;
        case 2: msFinish(ws); break;
        default: break;
        }
        return 0;
    }
    case WM_RBUTTONUP:
        // The menu appears for two or more objects that are all text, the same conditions
        // msMergeText checks again.
        if (g_count > 1 && allText()) {
            const MenuItemDef merge[] = {{kMsCmdMergeText, "Merge Text Objects"}};
            mnuPopupAt(ws, lp, merge, 1);
        }
        return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

void msInstallUndo()
{
    // The present table is read, three entries are replaced and it is written back, so the
    // restorers set by others are kept.
    UdRestorers t = udGetRestorers();
    t.multiSel = restoreMultiSel;
    t.mergedText = restoreMerge;
    t.mergedTextCleanup = cleanupMerge;
    udSetRestorers(&t);
}
