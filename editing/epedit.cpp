// The node commands on the selected nodes: Delete, Align, the size and move
// steps, Smooth Node and Snap to Node, and the flips.
#include <vector>
#include "editing/epcmd.h"
#include "editing/epmode.h"
#include "editing/epnodes.h"
#include "editing/eppoints.h"
#include "editing/epstate.h"
#include "editing/edhandle.h"
#include "editing/selhit.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "workspace/wsview.h"

namespace {
// Applies the node commands to the selection of the running node edit. Most commands check the
// selection, write new positions into the shared node state, then commit them to the object and
// repaint. Where end nodes of a closed curve may have moved, epEditKeepClosed has to run before
// the commit. Size and move steps can also come as a series of ticks: g_rep carries their state
// from message to message, and the commit waits for the final one. Flip works the other way round,
// changing the object and reloading the nodes from it.
const char kOnlyControls[] =
    "Nothing deleted because only control points were selected.  To delete, you must select node(s)";
const char kAlignFirst[] = "Before using the alignment command, you must first select the nodes to align.";

std::vector<int> selectedList()
{
    std::vector<int> v;
    for (int i = 0; i < epSelectedCount(); ++i) v.push_back(epSelectedAt(i));
    return v;
}

std::vector<PagePoint> allNodes()
{
    std::vector<PagePoint> v(static_cast<size_t>(epNodeCount()));
    for (size_t i = 0; i < v.size(); ++i) epGetNode(static_cast<int>(i), &v[i]);
    return v;
}

// Keeps a Closed Curve closed after its selected nodes moved.
void epEditKeepClosed(const std::vector<int>& sel)
{
    const int n = epNodeCount();
    if (epGetKind() != kObtClosedCurve || n < 2) return;
    PagePoint q;
    // Node 0 has precedence: if it is selected, its position goes to the last node and the second
    // loop is not reached.
    for (int i : sel) {
        if (i == 0 && epGetNode(0, &q)) {
            epSetNode(n - 1, q);
            return;
        }
    }
    for (int i : sel)
        if (i == n - 1 && epGetNode(n - 1, &q)) epSetNode(0, q);
}

void commitChange(HWND ws)
{
    epCommit(ws, epGetObj(), false);
    epUpdateSelBox(nullptr);
    epInvalidateNodes(ws);
    wsSetModified(ws);
}

// ---- The steps of the repeat buttons ----

// What a repeat keeps between its messages: the working box and the frame
// shown for it (NOT-XOR, drawn again to erase).
struct Repeat {
    bool active = false;
    int cmd = 0;
    PageRect box = {};
    PageRect from = {};
    bool shown = false;
    PageRect shownBox = {};
    bool hasArea = false;
    PageRect area = {};   // the node area when the repeat began
};
// There is one record for the process, so one repeat can run at a time. epEditEndRepeat resets it.
Repeat g_rep;

void xorFrame(HWND ws, const PageRect& r)
{
    EdPageDc dc(ws, nullptr);
    if (!dc.get()) return;
    COLORREF colour = 0;
    {
        GmLock<ObjRec> o(epGetObj());
        if (o) colour = static_cast<COLORREF>(o->lineColor);
    }
    HPEN pen = CreatePen(PS_SOLID, 0, colour);
    HGDIOBJ oldPen = SelectObject(dc.get(), pen);
    // The null brush keeps Rectangle from filling the inside, so the frame alone is inverted.
    HGDIOBJ oldBrush = SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc.get(), R2_NOTXORPEN);
    Rectangle(dc.get(), r.left, r.top, r.right, r.bottom);
    SetROP2(dc.get(), oldRop);
    SelectObject(dc.get(), oldBrush);
    SelectObject(dc.get(), oldPen);
    DeleteObject(pen);
}

void showFrame(HWND ws, const PageRect* r)
{
    // The old frame is erased with the exact box it was drawn with, before shownBox is
    // overwritten.
    if (g_rep.shown) xorFrame(ws, g_rep.shownBox);
    g_rep.shown = r != nullptr;
    if (r) {
        g_rep.shownBox = *r;
        xorFrame(ws, *r);
    }
}

// 0 a single step, 1 a repeat tick, 2 the final message of a repeat.
int stepKind(LPARAM lp)
{
    // A zero lp is a plain command. A high word of 1 marks the release of the button, and other
    // values are ticks.
    if (lp == 0) return 0;
    if (HIWORD(lp) == 1) return g_rep.active ? 2 : 0;   // released before the first tick
    return 1;
}

void epEditInvalidateArea(HWND ws, const PageRect& r)
{
    wsSelectMapping(ws);
    PageRect copy = r;
    wndInvalidatePage(ws, &copy, TRUE);
}

void beginRepeat(int cmd, const PageRect& box)
{
    g_rep.active = true;
    g_rep.cmd = cmd;
    g_rep.box = box;
    g_rep.from = box;
    g_rep.hasArea = epNodeArea(&g_rep.area);
}

// The frame erased and the area the marks stood in when the repeat began
// repainted.
void epEditEndRepeat(HWND ws)
{
    // The frame has to go first, since the reset below forgets shownBox.
    showFrame(ws, nullptr);
    if (g_rep.hasArea) epEditInvalidateArea(ws, g_rep.area);
    g_rep = Repeat{};
}
}  // namespace

bool epCanDelete()
{
    const int sel = epSelectedCount();
    if (sel <= 0) return false;
    // A curve must keep one whole Bezier segment of four nodes, other kinds two nodes. A curve of
    // 7 nodes can lose 3 but not 4.
    const int keep = epIsCurveKind(epGetKind()) ? 4 : 2;
    return epNodeCount() - sel >= keep;
}

void epDeleteNodes(HWND ws)
{
    if (!epCanDelete() || !epGetObj()) return;
    // Deletion works on a copy, so the early returns below leave the node edit unchanged.
    std::vector<PagePoint> pts = allNodes();
    const std::vector<int> sel = selectedList();
    int removed = 0;
    if (epIsCurveKind(epGetKind())) {
        removed = epDeleteCurveNodes(pts, sel, epGetKind() == kObtClosedCurve);
        if (removed == 0) {
            msgError(ws, kOnlyControls);
            return;
        }
    } else {
        removed = epDeleteShapeNodes(pts, sel);
    }
    if (removed == 0) return;
    epInvalidateNodes(ws);
    // After the removal the old indexes would name other nodes or lie past the end.
    epClearSelection();
    if (!epSetNodes(pts.data(), static_cast<int16_t>(pts.size()))) return;
    epCommit(ws, epGetObj(), false);
    epInvalidateNodes(ws);
}

void epAlignNodes(HWND ws, int cmd)
{
    PageRect b;
    if (epSelectedCount() < 2 || !epGetSelBox(&b)) {
        msgMessage(ws, kAlignFirst, MB_OK);
        return;
    }
    epInvalidateNodes(ws);
    const std::vector<int> sel = selectedList();
    for (int i : sel) {
        PagePoint q;
        // All nodes are aligned to the box measured before the loop, so moving one does not shift
        // the target of the next.
        if (epGetNode(i, &q)) epSetNode(i, epAlignPoint(cmd, q, b));
    }
    epEditKeepClosed(sel);
    epCommit(ws, epGetObj(), false);
    // Every node within the old box is selected now, new ones too.
    epSelectInRect(&b);
    epInvalidateNodes(ws);
    wsSetModified(ws);
}

void epStepSize(HWND ws, int cmd, LPARAM lp)
{
    PageRect box;
    if (epSelectedCount() < 2 || !epGetSelBox(&box)) return;
    const int kind = stepKind(lp);
    int32_t dx = 0, dy = 0;
    // The final message adds no step of its own; dx and dy stay 0 and the box remains as the last
    // tick left it.
    if (kind != 2) wsGetSnapStep(ws, &dx, &dy);
    if (kind == 1 && !g_rep.active) beginRepeat(cmd, box);
    PageRect work = kind == 0 ? box : g_rep.box;
    epStepBox(cmd, dx, dy, &work);   // a change that turns it inside out is dropped
    if (kind == 1) {
        // Ticks resize just the frame, and the nodes wait for the final message.
        g_rep.box = work;
        showFrame(ws, &work);
        return;
    }
    // Copied before epEditEndRepeat clears g_rep. Scaling once from the starting box to the final
    // one keeps rounding from building up over the ticks.
    const PageRect from = kind == 2 ? g_rep.from : box;
    if (kind == 2) epEditEndRepeat(ws);
    else epInvalidateNodes(ws);
    for (int i : selectedList()) {
        PagePoint q;
        if (epGetNode(i, &q)) epSetNode(i, epScaleInBox(q, from, work));
    }
    epEditKeepClosed(selectedList());
    commitChange(ws);
}

void epStepMove(HWND ws, int cmd, LPARAM lp)
{
    if (epSelectedCount() < 1) return;
    const int kind = stepKind(lp);
    int32_t dx = 0, dy = 0;
    if (kind != 2) {
        wsGetSnapStep(ws, &dx, &dy);
        selNudgeDir(cmd, &dx, &dy);
    }
    PageRect box = {};
    // Without a selection box, a box of zero size at the first selected node stands in for the
    // frame.
    if (!epGetSelBox(&box)) {
        PagePoint q;
        epGetNode(epFirstSelected(), &q);
        box = PageRect{q.x, q.y, q.x, q.y};
    }
    if (kind == 1 && !g_rep.active) beginRepeat(cmd, box);
    if (kind == 0) epInvalidateNodes(ws);
    // Unlike the size steps, the nodes themselves move on each tick; the commit still waits for
    // the end. The final message has dx and dy 0 and moves nothing.
    if (dx || dy) {
        const std::vector<int> sel = selectedList();
        for (int i : sel) {
            PagePoint q;
            if (epGetNode(i, &q)) epSetNode(i, PagePoint{q.x + dx, q.y + dy});
        }
        epEditKeepClosed(sel);
        g_rep.box = PageRect{g_rep.box.left + dx, g_rep.box.top + dy, g_rep.box.right + dx, g_rep.box.bottom + dy};
    }
    if (kind == 1) {
        showFrame(ws, &g_rep.box);
        return;
    }
    if (kind == 2) epEditEndRepeat(ws);
    commitChange(ws);
}

GmHandle epSmoothNodes(HWND ws, GmHandle obj)
{
    const int16_t kind = epGetKind();
    const int n = epNodeCount();
    if (!epIsCurveKind(kind) || n < 4) return obj;
    // With nothing selected the whole curve is smoothed.
    if (epSelectedCount() == 0) epSelectAll();
    epInvalidateNodes(ws);
    const bool closed = kind == kObtClosedCurve;
    for (int a : selectedList()) {
        PagePoint c1, c2, p;
        // The joining node lies between controls n - 2 and 1, and both of its copies get the same
        // result. For n = 7 the controls are 5 and 1.
        if (closed && (a == 0 || a == n - 1)) {
            if (!epGetNode(n - 2, &c1) || !epGetNode(1, &c2) || !epGetNode(0, &p)) continue;
            epSmoothPoint(c1, &p, c2);
            epSetNode(0, p);
            epSetNode(n - 1, p);
            continue;
        }
        // Controls are passed over, and so are the ends of an open curve, which have a control on
        // one side only.
        if (a % 3 != 0 || a <= 0 || a >= n - 1) continue;
        if (!epGetNode(a - 1, &c1) || !epGetNode(a + 1, &c2) || !epGetNode(a, &p)) continue;
        epSmoothPoint(c1, &p, c2);
        epSetNode(a, p);
    }
    commitChange(ws);
    return epGetObj();
}

GmHandle epSnapControlsToNode(HWND ws, GmHandle obj)
{
    const int n = epNodeCount();
    if (!epIsCurveKind(epGetKind()) || epSelectedCount() == 0) return obj;
    if (epSelectedCount() == 1 && epFirstSelected() % 3 == 0) return obj;
    epInvalidateNodes(ws);
    const std::vector<int> sel = selectedList();
    for (int i : sel) {
        // A control goes onto its own anchor: 4 to 3, 5 to 6. Selected anchors give -1 and stay
        // where they are.
        const int anchor = i % 3 == 1 ? i - 1 : i % 3 == 2 ? i + 1 : -1;
        PagePoint a;
        if (anchor >= 0 && anchor < n && epGetNode(anchor, &a)) epSetNode(i, a);
    }
    commitChange(ws);
    return epGetObj();
}

GmHandle epFlip(HWND ws, GmHandle obj, bool upDown)
{
    if (!obj) return obj;
    // Pending node moves must reach the object first, or the reload after the flip would lose
    // them.
    epCommit(ws, obj, false);
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, obj);
    PagePoint c = {0, 0};
    // The centre serves as the mirror axis, so the object is flipped in place.
    obGetCenter(obj, &c);
    if (upDown) obFlipVTree(obj, c.y);
    else obFlipHTree(obj, c.x);
    epReloadNodes(ws, obj);
    epClearSelection();
    epInvalidateNodes(ws);
    wsInvalidateObj(ws, obj);
    wsSetModified(ws);
    return obj;
}
