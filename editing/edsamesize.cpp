// Match Size: members fitted to the first member's width, height or both.
#include "editing/edsamesize.h"
#include <algorithm>
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obgeo.h"
#include "model/obgroup.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
const int kMsgGroupOnly = 994;
const int kSameSizeCmdStatusRefresh = 910;

// A stable insertion sort: "same row" within the sort tolerance is not
// transitive, which the library sorts do not allow for.
template <class Before>
void insertionSort(std::vector<int>& order, Before before)
{
    // An entry moves only past those it comes strictly before, so equal members keep their order
    // in the group. The test must answer false for equals.
    for (size_t i = 1; i < order.size(); ++i) {
        const int v = order[i];
        size_t j = i;
        while (j > 0 && before(v, order[j - 1])) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = v;
    }
}

// A member fitted alone: the fit of a record takes the siblings after it
// along.
void fitMember(GmHandle m, const PageRect& r)
{
    GmHandle next = obGetNextSibling(m);
    // Until the link is put back the later members cannot be reached from the group, so nothing
    // that walks it may run in between.
    obSetNextSibling(m, nullptr);
    obFitToRect(m, &r);
    obSetNextSibling(m, next);
}

std::vector<GmHandle> sameSizeMembersOf(GmHandle group)
{
    std::vector<GmHandle> out;
    for (GmHandle m = obGetFirstChild(group); m && out.size() < 32767; m = obGetNextSibling(m)) out.push_back(m);
    return out;
}
}  // namespace

// The strict height test asks for gaps: two members of height 20 in a union 60 high give 40 < 60
// and pass, but stacked edge to edge they give 40 < 40 and fail. So does a single member. With a
// snap step of 5 the left edges may stray by up to 9.
bool edIsLeftColumn(const std::vector<PageRect>& m, int32_t snapX)
{
    if (m.empty()) return false;
    PageRect u = m[0];
    int64_t heights = 0;
    for (const PageRect& r : m) {
        u.left = std::min(u.left, r.left);
        u.top = std::min(u.top, r.top);
        u.right = std::max(u.right, r.right);
        u.bottom = std::max(u.bottom, r.bottom);
        heights += static_cast<int64_t>(r.bottom) - r.top;
    }
    // Kept in 64 bits, like the sum of heights, so that large coordinates cannot overflow.
    int64_t farthest = 0;
    for (const PageRect& r : m) farthest = std::max(farthest, static_cast<int64_t>(r.left) - u.left);
    return heights < static_cast<int64_t>(u.bottom) - u.top && farthest < 2 * static_cast<int64_t>(snapX);
}

// Sorts indexes, not handles, so the result fits the caller's own arrays. The first index is the
// member whose size the others take.
std::vector<int> edSameSizeOrder(int cmd, const std::vector<GmHandle>& members, int32_t snapX)
{
    std::vector<PageRect> m(members.size());
    for (size_t i = 0; i < members.size(); ++i) obGetRect(members[i], &m[i]);
    std::vector<int> order(m.size());
    for (size_t i = 0; i < m.size(); ++i) order[i] = static_cast<int>(i);
    const bool byTops = cmd == kEdCmdSameHeight || (cmd == kEdCmdSameWidth && edIsLeftColumn(m, snapX));
    if (cmd == kEdCmdSameSize)
        insertionSort(order, [&](int a, int b) { return obCmpReadingOrder(members[a], members[b]) < 0; });
    else if (byTops)
        insertionSort(order, [&](int a, int b) { return m[a].top < m[b].top; });
    else
        insertionSort(order, [&](int a, int b) { return m[a].left < m[b].left; });
    return order;
}

// The new sizes are worked out from rectangles read before the first fit, so fitting one member
// does not influence the next.
bool edSameSizeCmd(HWND ws, GmHandle sel, int cmd)
{
    udClear(ws);
    if (wsGetMode(ws) == kMsMode) {
        msFinish(ws);
        // The handle passed in is out of date once the multiple selection has been finished; the
        // selection now holds the group to work on.
        sel = wsGetSelObj(ws);
        udClear(ws);
    }
    const int16_t type = obGetType(sel);
    if (!sel || (type != kObtGroup && type != kObtChain) || wsGetMode(ws) != kSelMode) {
        msgMessageId(ws, kMsgGroupOnly, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    const std::vector<GmHandle> members = sameSizeMembersOf(sel);
    if (members.size() < 2) return false;
    std::vector<PageRect> rects(members.size());
    for (size_t i = 0; i < members.size(); ++i) obGetRect(members[i], &rects[i]);
    int32_t snapX = 0, snapY = 0;
    wsGetSnapStep(ws, &snapX, &snapY);
    const std::vector<int> order = edSameSizeOrder(cmd, members, snapX);
    const PageRect& first = rects[order[0]];
    const int32_t w = first.right - first.left, h = first.bottom - first.top;
    // Recorded before the first member is touched; if it fails, nothing has changed yet.
    if (!udRecordDelete(ws, sel)) return false;
    wsInvalidateObj(ws, sel);
    bool changed = false;
    for (size_t k = 1; k < order.size(); ++k) {
        // The top left corner stays and only the right and bottom edges move. With a first member
        // 100 wide, one from (10,20) to (60,50) gets its right edge at 110 under same width and
        // keeps its bottom at 50.
        PageRect r = rects[order[k]];
        if (cmd != kEdCmdSameHeight) r.right = r.left + w;
        if (cmd != kEdCmdSameWidth) r.bottom = r.top + h;
        if (rcEqual(&r, &rects[order[k]])) continue;
        fitMember(members[order[k]], r);
        changed = true;
    }
    // All members had the size already, so the undo step recorded above is dropped again.
    if (!changed) {
        udClear(ws);
        return false;
    }
    // Called for the group itself, whose extent may have changed with its members; no rectangle is
    // asked back.
    obGetGroupRect(nullptr, sel);
    if (sel == wsGetSelObj(ws)) selSetCurrentEx(ws, sel, true);
    wsInvalidateObj(ws, sel);
    PostMessageA(ws, WM_COMMAND, kSameSizeCmdStatusRefresh, 0);
    wsSetModified(ws);
    return true;
}

bool edSameWidth(HWND ws, GmHandle sel) { return edSameSizeCmd(ws, sel, kEdCmdSameWidth); }
bool edSameHeight(HWND ws, GmHandle sel) { return edSameSizeCmd(ws, sel, kEdCmdSameHeight); }
bool edSameSize(HWND ws, GmHandle sel) { return edSameSizeCmd(ws, sel, kEdCmdSameSize); }
