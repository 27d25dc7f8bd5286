// Alignment of objects, of their content and of group members; even spacing.
#include "editing/edalign.h"
#include <algorithm>
#include <vector>
#include "editing/grparrange.h"
#include "editing/msel.h"
#include "editing/note.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editor/txanywnd.h"
#include "formlogic/fldquery.h"
#include "formlogic/propattr.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "workspace/wsrelink.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// Applies alignment in three ways: to the content of a text, field, label or note, to the members
// of a group or chain, and as equal gaps between members. edAlignCmd picks the route from the
// workspace mode and the object type. Content changes and even spacing record their undo step
// before touching anything. edAlignMembers instead takes a snapshot of the members' centres, moves
// them and then records the snapshot, which restoreArrangement plays back once
// edInstallArrangeUndo has registered it.
const int kTextLocked = 889;
const int kAlignCmdStatusRefresh = 910;
const uint16_t kHorzBits = 0x103, kVertBits = 0x1C;

bool isGroupLike(GmHandle h)
{
    const int16_t t = obGetType(h);
    return h && (t == kObtGroup || t == kObtChain);
}

void alignRepaint(HWND ws, GmHandle obj)
{
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
}

// The content alignment of a text: only the part the text's direction uses
// counts as a change.
int alignText(HWND ws, GmHandle text, int cmd)
{
    uint16_t old = 0;
    if (TxFormat* f = txLockFormat(text)) {
        old = f->align;
        gmUnlock(text);
    } else {
        return 0;
    }
    // For horizontal text holding 0x2, command 422 gives 0x6, but the 0x103 part is 0x2 before and
    // after, so the call ends without an undo step or a repaint.
    const uint16_t now = edAlignFlagsForCmd(old, cmd);
    const uint16_t part = txIsVertical(text) ? kVertBits : kHorzBits;
    if ((old & part) == (now & part)) return 0;
    // The step has to exist before the format changes; if it can't be recorded, the text is left
    // as it was.
    if (!udRecordDelete(ws, text)) return 0;
    alignRepaint(ws, text);
    if (!txSetAlign(ws, text, now)) {
        // The change failed, so the step just recorded is dropped; otherwise Undo would offer to
        // reverse something that never happened.
        udClear(ws);
        return 0;
    }
    alignRepaint(ws, text);
    wsSetModified(ws);
    return 1;
}

// Fields, labels and notes: the stored alignment word, when it changes.
int alignWord(HWND ws, GmHandle obj, int cmd)
{
    const int16_t t = obGetType(obj);
    const uint16_t old = t == kObtNote ? noteGetAlign(obj) : static_cast<uint16_t>(propGetAlign(obj));
    const uint16_t now = edAlignFlagsForCmd(old, cmd);
    if (now == old) return 0;
    if (!udRecordDelete(ws, obj)) return 0;
    alignRepaint(ws, obj);
    GmHandle out = obj;
    // The setters for notes and labels hand back a handle that may differ from obj, so the code
    // below works with out. The property setter changes obj in place.
    if (t == kObtNote) {
        out = noteSetAlign(ws, obj, now);
    } else if (t == kObtLabel) {
        out = txSetSimpleAlign(obj, static_cast<int16_t>(now));
        if (out && out != obj) wsRelinkObj(ws, out);
    } else {
        propSetAlign(obj, static_cast<int16_t>(now));
    }
    // A null result falls back to the old handle, so the repaint below still has an object.
    if (!out) out = obj;
    alignRepaint(ws, out);
    // When the object now lives under another handle, the selection has to follow it.
    if (out != obj) selSelectObj(ws, out);
    wsSetModified(ws);
    return 1;
}

bool isFieldWithAlign(int16_t t) { return fldIsEntryType(t) || t == kObtSimpleField; }

// Collects the children in sibling order. The cap of 32767 also ends the walk should the sibling
// links form a ring.
std::vector<GmHandle> membersOf(GmHandle group)
{
    std::vector<GmHandle> out;
    for (GmHandle m = obGetFirstChild(group); m && out.size() < 32767; m = obGetNextSibling(m)) out.push_back(m);
    return out;
}

PageRect rectOf(GmHandle h)
{
    PageRect r = {0, 0, 0, 0};
    obGetRect(h, &r);
    return r;
}

bool alignEach(GmHandle group, int cmd)
{
    // The bounds are taken once, before the first move, so the members are all measured against
    // the same rectangle even while they shift. A group without bounds reports failure and nothing
    // moves.
    PageRect b;
    if (!grpMembersBounds(group, &b)) return false;
    for (GmHandle m : membersOf(group)) {
        const PagePoint d = msAlignOffset(b, rectOf(m), cmd);
        if (d.x || d.y) obOffsetAlone(m, d.x, d.y);
    }
    return true;
}

// LOWORD and HIWORD yield unsigned words; the cast brings negative gaps and angles back, so 0xFFF6
// becomes -10.
int16_t lowSigned(LPARAM lp) { return static_cast<int16_t>(LOWORD(lp)); }
int16_t highSigned(LPARAM lp) { return static_cast<int16_t>(HIWORD(lp)); }

// Undo callback for an arrangement. The members move inside the same group, so the current handle
// is returned unchanged.
GmHandle restoreArrangement(HWND ws, GmHandle current, const UndoStep* step)
{
    edRestoreMemberPos(ws, step->obj, step->saved);
    wsSetModified(ws);
    return current;
}

// Members left to right (top to bottom) with equal gaps; the first stays.
int evenSpace(HWND ws, GmHandle sel, bool across)
{
    udClear(ws);
    if (wsGetMode(ws) == kMsMode) {
        msFinish(ws);
        // Leaving multiple selection can change what is selected, so the handle passed in is
        // replaced by the present selection.
        sel = wsGetSelObj(ws);
    }
    if (!isGroupLike(sel)) {
        msgWarningId(ws, kEdTextNotGroup);
        return 0;
    }
    std::vector<GmHandle> v = membersOf(sel);
    // Two members have a single gap between them, so there is nothing to even out.
    if (v.size() < 3) return 0;
    if (wsGetMode(ws) != kSelMode) {
        if (!across) msgWarningId(ws, kEdTextNotGroup);
        return 0;
    }
    if (!udRecordDelete(ws, sel)) return 0;
    alignRepaint(ws, sel);
    auto lo = [across](GmHandle h) { return across ? rectOf(h).left : rectOf(h).top; };
    auto hi = [across](GmHandle h) { return across ? rectOf(h).right : rectOf(h).bottom; };
    // A stable sort keeps sibling order for members that start at the same coordinate, which makes
    // the result predictable.
    std::stable_sort(v.begin(), v.end(), [&](GmHandle a, GmHandle b) { return lo(a) < lo(b); });
    int64_t sizes = 0, first = lo(v.front()), last = hi(v.front());
    for (GmHandle h : v) {
        sizes += hi(h) - lo(h);
        first = std::min<int64_t>(first, lo(h));
        // The member that starts last need not reach farthest, so the far edge is searched over
        // the whole list.
        last = std::max<int64_t>(last, hi(h));
    }
    // Members at 0-10, 20-30 and 90-100 have sizes of 30 in a span of 100, so the gap is 70 / 2 =
    // 35. The gap turns negative when the members together are longer than the span. The division
    // drops its remainder, which shows up as a small shift at the far end.
    const int64_t gap = (last - first - sizes) / static_cast<int64_t>(v.size() - 1);
    for (size_t i = 1; i < v.size(); ++i) {
        // The previous member's edge is read again after its own move, so the loop must run in
        // sorted order. With the gap of 35 above, the second member moves by 10 + 35 - 20 = 25 to
        // 45-55, and the third then needs 55 + 35 - 90 = 0.
        const int32_t d = static_cast<int32_t>(hi(v[i - 1]) + gap - lo(v[i]));
        if (d) obOffsetAlone(v[i], across ? d : 0, across ? 0 : d);
    }
    grpFitRect(sel);
    alignRepaint(ws, sel);
    wsSetModified(ws);
    return 1;
}
}  // namespace

uint16_t edAlignFlagsForCmd(uint16_t align, int cmd)
{
    // The word is split into three parts so that a command replaces one part and carries the
    // others through. For example, 0x112 with 421 keeps the vertical 0x10, loses 0x100 and becomes
    // 0x12; with 420 it becomes 0x10, since left has no bit of its own.
    const uint16_t horizontal = align & kHorzBits, vertical = align & kVertBits,
                   rest = align & static_cast<uint16_t>(~(kHorzBits | kVertBits));
    switch (cmd) {
    case 420: return static_cast<uint16_t>(rest | vertical);
    case 421: return static_cast<uint16_t>(rest | vertical | 0x2);
    case 424: return static_cast<uint16_t>(rest | vertical | 0x1);
    case 422: return static_cast<uint16_t>(rest | horizontal | 0x4);
    case 423: return static_cast<uint16_t>(rest | horizontal | 0x10);
    case 425: return static_cast<uint16_t>(rest | horizontal | 0x8);
    case 426: return static_cast<uint16_t>(rest | 0x9);
    default: return align;
    }
}

LRESULT edAlignCmd(HWND ws, GmHandle sel, int cmd, LPARAM lp)
{
    udClear(ws);
    const int16_t mode = wsGetMode(ws);
    // This branch comes before the test of sel because the listed objects are used here and sel
    // isn't needed.
    if (mode == kMsMode) {
        msAlign(ws, cmd);
        return 1;
    }
    if (!sel) return 0;
    if (obIsLocked(sel)) {
        msgWarningId(ws, kTextLocked);
        return 0;
    }
    // The editor aligns the paragraphs of an open edit itself.
    if (mode == kTxEditMode) return 1;
    const int16_t t = obGetType(sel);
    const bool selecting = mode == kSelMode;
    // Content alignment needs the plain selection mode, while the group branch below has no such
    // condition.
    if (t == kObtText) return selecting ? alignText(ws, sel, cmd) : 0;
    if (isFieldWithAlign(t) || t == kObtLabel || t == kObtNote) return selecting ? alignWord(ws, sel, cmd) : 0;
    if (t == kObtGroup || t == kObtChain) return edAlignMembers(ws, sel, cmd, lp);
    return 0;
}

int edAlignMembers(HWND ws, GmHandle group, int cmd, LPARAM lp)
{
    if (!isGroupLike(group)) {
        msgBeep();
        return 0;
    }
    udClear(ws);
    alignRepaint(ws, group);
    // The centres must be captured before a member moves, as they are what the undo step restores.
    GmHandle snapshot = grpMemberCentres(group);
    // Stays true for 785 as well, so the command that moves nothing still records a step and marks
    // the workspace modified.
    bool applied = true;
    if (cmd >= kEdCmdAlignFirst && cmd <= kEdCmdAlignLast) {
        applied = alignEach(group, cmd);
    } else if (cmd == kEdCmdStackV) {
        grpStackVertical(group, highSigned(lp));
    } else if (cmd == kEdCmdStackH) {
        grpStackHorizontal(group, lowSigned(lp));
    } else if (cmd == kEdCmdCircle) {
        // The radius is read as an unsigned word, the start angle as a signed one.
        grpCircle(group, nullptr, LOWORD(lp), highSigned(lp));
    } else if (cmd != kEdCmdArrangeNone) {
        applied = false;
    }
    if (!applied || !snapshot) {
        // The snapshot is freed here because no undo step will take it; on success it is passed to
        // udRecord instead.
        gmFree(snapshot);
        return 0;
    }
    grpFitRect(group);
    alignRepaint(ws, group);
    udRecord(ws, group, snapshot, kUdPart, kUdPartArrange);
    wsSetModified(ws);
    // Posted rather than sent, so the status refresh runs after this command has returned.
    PostMessageA(ws, WM_COMMAND, kAlignCmdStatusRefresh, 0);
    return 1;
}

void edRestoreMemberPos(HWND ws, GmHandle group, GmHandle snapshot)
{
    if (wsGetMode(ws) == kMsMode || !group) {
        msUndoAlign(ws, snapshot);
        return;
    }
    // The group is repainted at its old extent first and at its new one after the refit, or traces
    // of the old positions could remain.
    alignRepaint(ws, group);
    grpMoveToCentres(group, snapshot);
    grpFitRect(group);
    alignRepaint(ws, group);
}

void edInstallArrangeUndo()
{
    // The current set is read and written back with one entry replaced, so the other restorers
    // stay installed.
    UdRestorers t = udGetRestorers();
    t.arrangement = restoreArrangement;
    udSetRestorers(&t);
}

int edEvenSpaceX(HWND ws, GmHandle sel) { return evenSpace(ws, sel, true); }
int edEvenSpaceY(HWND ws, GmHandle sel) { return evenSpace(ws, sel, false); }
