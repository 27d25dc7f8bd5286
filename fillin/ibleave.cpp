// The leave sequence of a box and the guard that lets a nested leave of
// the same box pass.
#include "fillin/ibleave.h"
#include <algorithm>
#include <utility>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fiserrlist.h"
#include "fillin/fishooks.h"
#include "fillin/ibevent.h"
#include "fillin/ibrecalc.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalid.h"
#include "formlogic/fldrec.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// The leaves running now. A leave is keyed by its window as well as its
// box, so that leaving box 3 of one page window while box 3 of another is
// being left still runs its checks.
std::vector<std::pair<HWND, int16_t>> g_leaving;

// Enters a leave into the guard for as long as it runs.
class LeaveGuard {
public:
    LeaveGuard(HWND w, int16_t n) : key_(w, n) { g_leaving.push_back(key_); }
    ~LeaveGuard()
    {
        auto at = std::find(g_leaving.begin(), g_leaving.end(), key_);
        if (at != g_leaving.end()) g_leaving.erase(at);
        if (g_leaving.empty()) g_leaving.shrink_to_fit();
    }
    LeaveGuard(const LeaveGuard&) = delete;
    LeaveGuard& operator=(const LeaveGuard&) = delete;

private:
    std::pair<HWND, int16_t> key_;
};

const char kNotInList[] = "The entry is not in the list.  Please reselect or clear it before leaving the field.";

enum : int32_t {
    kLinkRetrieveOnLeave = 0x1000000, kLinkKeepAssociates = 0x2000000, kLinkSelectOnly = 0x800,
};

bool typedKind(int16_t k) { return k == kObtEntry || k == kObtListField || k == kObtTable; }
bool endsEditFirst(int16_t t) { return (t >= 3 && t <= 7) || t == 14 || t == 31; }

int32_t linkOptionsOf(GmHandle field)
{
    GmLock<ObjRec> r(field);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    return d ? d->linkOptions : 0;
}

void clearFocusFrame(HWND w, int16_t n)
{
    if (InputBoxRec* b = ibLockBox(w, n)) {
        b->flags = static_cast<uint16_t>(b->flags & ~kIbfHighlighted);
        ibUnlockList(w);
    }
    ibInvalidate(w, n);
}

// The checks and the exit commands; the result of the sequence.
int leaveChecks(HWND w, int16_t n, InputBoxRec box, bool current)
{
    const FisHooks& h = fisHooks();
    if (box.kind == kObtButton || box.kind == kObtCheckbox || box.kind == kObtRadioButton) {
        if (current) clearFocusFrame(w, n);
        return kIbLeft;
    }
    if ((box.propMask & 0x0400) && !ibValidate(w, n)) return kIbStay;
    if (box.kind == kObtListField && h.ibListOnly(box.object)) {
        if (!h.ibEntryInList(w, &box)) {
            ibActivate(w, n, PagePoint{0, 0});
            msgError(w, kNotInList);
            return kIbStay;
        }
        ibInvalidate(w, n);
        h.fisClearListRequest(w, n);
    }
    const int32_t link = box.kind == kObtEntry ? linkOptionsOf(box.object) : 0;
    if (box.kind == kObtEntry && box.linkedDbPath && box.changed && box.value && (link & kLinkRetrieveOnLeave)) {
        const bool clearIfNone = (link & kLinkKeepAssociates) == 0;
        const bool found = h.rwsRetrieveRecord(w, &box, clearIfNone);
        if (!found && (link & kLinkSelectOnly) && clearIfNone) {
            ibActivate(w, n, PagePoint{0, 0});
            return kIbStay;
        }
    }
    ibSetChanged(w, n, 0);
    h.rcmdClearResult(w);
    ibRunEntryExit(w, n, false, 32);
    int result = kIbLeft;
    const int16_t last = h.rcmdLastResult(w);
    if (last == 3) result = kIbFocusMoved;
    else if (last == 2 || last == 11) result = kIbWindowChanged;
    // The exit commands may have closed the window.
    if (!IsWindow(w)) return kIbWindowChanged;
    const int16_t t = box.dataType;
    if (t >= 4 && t <= 7) ibRecalcAll(w);
    else if ((t == 10 || t == 11 || t == 12 || t == 23 || t == 110) && current) clearFocusFrame(w, n);
    return result;
}
}  // namespace

bool ibIsLeaving(HWND w, int16_t n)
{
    return std::find(g_leaving.begin(), g_leaving.end(), std::make_pair(w, n)) != g_leaving.end();
}

int ibLeaveEx(HWND w, int16_t n)
{
    if (!ibIsValid(w, n)) return kIbLeft;
    if (ibIsLeaving(w, n)) return kIbLeft;
    LeaveGuard guard(w, n);
    const int16_t kind = ibGetKind(w, n);
    if (typedKind(kind) && endsEditFirst(ibGetDataType(w, n))) ibEndTextEdit(w, 1);
    InputBoxRec box;
    {
        const InputBoxRec* b = ibLockBox(w, n);
        if (!b) return kIbLeft;
        box = *b;
        ibUnlockList(w);
    }
    const int result = leaveChecks(w, n, box, n == fisCurBox(w));
    // Exit commands that turned the page or opened a form have left the box
    // for good: it is no longer current, so the page turn they asked for
    // does not leave it, and run them, a second time.
    if (result == kIbWindowChanged && IsWindow(w) && fisCurBox(w) == n) ibSetCurrent(w, -1);
    if (result == kIbLeft && IsWindow(w)) {
        if (wsIsModified(w)) fisRefreshCountersIfStale(w);
        fisCloseErrorTip(w);
    }
    return result;
}

int ibLeave(HWND w, int16_t n)
{
    fisHooks().rcmdAllowFocus(w, 0);
    const int r = ibLeaveEx(w, n);
    fisHooks().rcmdAllowFocus(w, 1);
    return r;
}

bool ibLeaveCurrent(HWND w)
{
    const int16_t cur = fisCurBox(w);
    if (cur < 0 || !ibEndTextEdit(w, 0)) return false;
    if (ibLeaveEx(w, cur) == kIbStay) return false;
    ibSetCurrent(w, -1);
    return true;
}
