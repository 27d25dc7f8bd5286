// Selection mode: the window procedure of mode 2 and what its mouse
// messages do.
#include "editing/selmode.h"
#include "editing/ctxmenu.h"
#include <cstdlib>
#include <vector>
#include "editing/arcmode.h"
#include "editing/cubemode.h"
#include "editing/dimmode.h"
#include "editing/eddraw.h"
#include "editing/edghost.h"
#include "editing/epmode.h"
#include "editing/epstate.h"
#include "editing/gptmode.h"
#include "editing/pen.h"
#include "editing/rrmode.h"
#include "editing/edhandle.h"
#include "editing/edmove.h"
#include "editing/edresize.h"
#include "editing/edstatus.h"
#include "editing/cmpcenter.h"
#include "editing/edrotate.h"
#include "editing/edtrack.h"
#include "editing/guide.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "formlogic/fldpropwnd.h"
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "foundation/mnu.h"
#include "foundation/mwrec.h"
#include "foundation/wnd.h"
#include "graphics/imgfile.h"
#include "model/envsetup.h"
#include "model/frm.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "editing/uoactivate.h"
#include "store/uoobj.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// Runs the mode in which the pointer picks, drags and edits objects of the page view. A mouse move
// classifies the point as handle, margin, guide or none of these and keeps that code in a window
// word; the next press reads the code to choose its drag, so the move has to come first. A press
// tries handles, then activated user objects, and then splits into click, double click and drag.
// Move and guide drags pass data to their feedback callbacks through module state that is valid
// only while they track. The paint entry draws the marks of whichever edit mode is active.
const int kCmdEditObj = 401, kCmdSingle = 440, kCmdContinuous = 442;
const int kPromptSelect = 903;
const uint32_t kViewMargins = 0x1 | 0x2;
const COLORREF kMoveGrey = RGB(196, 196, 196);
const int16_t kSelModeMoving = 3;

PagePoint selModePageAt(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

// Either of the two bits is enough.
bool marginsShown(HWND ws) { return (frmGetViewFlags(wsGetForm(ws)) & kViewMargins) != 0; }

bool innerRect(HWND ws, PageRect* out)
{
    GmHandle page = wsGetCurPage(ws);
    return page && pgGetInnerRect(page, out);
}

// The guide under the point: its direction and index (vertical first).
bool guideUnder(HWND ws, PagePoint pt, int* dir, int* index)
{
    // The snap call gets a copy through its pointer, so the caller's point stays as it was.
    PagePoint p = pt;
    const LONG found = guideSnapPoint(ws, &p);
    if (found == -1) return false;
    // The low word is the vertical index and the high word the horizontal one, both signed. A half
    // of 0xFFFF reads as -1, no guide in that direction, so 0xFFFF0002 answers vertical guide 2.
    const int v = static_cast<int16_t>(LOWORD(found)), h = static_cast<int16_t>(HIWORD(found));
    if (v >= 0) {
        *dir = kGuideVert;
        *index = v;
        return true;
    }
    if (h >= 0) {
        *dir = kGuideHorz;
        *index = h;
        return true;
    }
    return false;
}

// ---- Move drag feedback ----

struct MoveFeedback {
    GmHandle obj;
    HWND ws;
    PagePoint start;
};
// Filled by selMoveDrag just before tracking and cleared right after it; moveFeedback reads the
// object and window from here, not from its own last parameter.
MoveFeedback g_move = {};

void moveFeedback(HDC dc, PagePoint* pts, void*)
{
    const int32_t dx = pts[1].x - pts[0].x, dy = pts[1].y - pts[0].y;
    edGhostBy(dc, g_move.obj, dx, dy);
    PageRect at;
    // The object keeps its old place while the drag runs, so the position shown is its rectangle
    // plus the offset from the press, pts[0], to the pointer, pts[1].
    obGetRect(g_move.obj, &at);
    edStatusShowPagePos(at.left + dx, at.top + dy);
    if (envGetMoveCrossHair()) {
        PageRect view;
        wndGetClientPage(g_move.ws, &view);
        // With R2_NOTXORPEN, drawing the same line a second time restores the pixels beneath it.
        edDottedLine(dc, PagePoint{pts[1].x, view.top}, PagePoint{pts[1].x, view.bottom}, R2_NOTXORPEN);
        edDottedLine(dc, PagePoint{view.left, pts[1].y}, PagePoint{view.right, pts[1].y}, R2_NOTXORPEN);
    }
}

// ---- Guide drag feedback (module state while the drag runs) ----

struct GuideDrag {
    HWND ws;
    int dir;
    // The guide's position at the press; the feedback adds the drag distance to it.
    int32_t pos;
    // Stays empty unless Shift was held at the press.
    std::vector<GmHandle> objs;
};
GuideDrag g_guide;

void guideFeedback(HDC dc, PagePoint* pts, void*)
{
    // Only movement across the guide counts: a vertical guide follows x and ignores y.
    const int32_t d = g_guide.dir == kGuideVert ? pts[1].x - pts[0].x : pts[1].y - pts[0].y;
    PageRect view;
    wndGetClientPage(g_guide.ws, &view);
    const int32_t at = g_guide.pos + d;
    if (g_guide.dir == kGuideVert)
        edDottedLine(dc, PagePoint{at, view.top}, PagePoint{at, view.bottom}, R2_NOTXORPEN);
    else
        edDottedLine(dc, PagePoint{view.left, at}, PagePoint{view.right, at}, R2_NOTXORPEN);
    for (GmHandle h : g_guide.objs)
        edGhostBy(dc, h, g_guide.dir == kGuideVert ? d : 0, g_guide.dir == kGuideVert ? 0 : d);
}

// The top-level objects with an edge exactly on the guide.
std::vector<GmHandle> objectsOnGuide(HWND ws, int dir, int32_t pos)
{
    std::vector<GmHandle> out;
    for (GmHandle h = wsGetFirstObj(ws); h; h = obGetNext(h)) {
        PageRect r;
        obGetRect(h, &r);
        // The match is exact, so an object one page unit off the guide does not travel with it.
        const bool on = dir == kGuideVert ? (r.left == pos || r.right == pos) : (r.top == pos || r.bottom == pos);
        if (on) out.push_back(h);
    }
    return out;
}

void handleDrag(HWND ws, GmHandle cur, int16_t code, LPARAM lp)
{
    // This toggle pairs with the one at the end, which runs only when the drag changed nothing.
    selToggleHandles(ws, cur);
    bool changed = false;
    if (code == kHandleRotate) {
        // Taken before the drag because the rotation may answer with a different handle, and the
        // old area still has to be repainted.
        const PageRect before = [&] {
            PageRect r;
            obGetRect(cur, &r);
            return r;
        }();
        int16_t angle = 0;
        GmHandle result = edRotateDrag(ws, cur, lp, nullptr, &angle);
        // An angle of 0 counts as no change, and the selection stays on cur.
        changed = angle != 0;
        if (changed) {
            selSetCurrentEx(ws, result, true);
            PageRect old = before;
            rcAddHandleMargin(&old);
            wndInvalidatePage(ws, &old, 1);
            selRedrawObj(ws, result);
        }
    } else if (edIsTwoPointType(obGetType(cur))) {
        changed = edLineEndDrag(ws, cur, lp, code);
    } else {
        // A fixed object is not resized: the press on its handle only toggles the handles off and
        // on again.
        bool fixed = false;
        {
            GmLock<ObjRec> r(cur);
            fixed = r && (r->flags & kObfFixed);
        }
        if (!fixed) changed = edResizeDrag(ws, cur, lp, code);
    }
    // The drag may have left cur off the page or no longer selected, so both are checked before
    // its handles are toggled back.
    if (!changed && wsHasObj(ws, cur) && wsGetSelObj(ws) == cur) selToggleHandles(ws, cur);
}
}  // namespace

// The window word is unsigned. The cast turns a stored 0xFFFF back into -1, which is kHoverNone,
// and a window that is not a page view gives the same answer.
int16_t selGetHover(HWND ws) { return wsIsPageView(ws) ? static_cast<int16_t>(GetWindowWord(ws, kWsWordHover)) : -1; }

void selSetHover(HWND ws, int16_t code)
{
    if (wsIsPageView(ws)) SetWindowWord(ws, kWsWordHover, static_cast<WORD>(code));
}

bool selGetFocusClick(HWND ws) { return wsIsPageView(ws) && GetWindowWord(ws, kWsWordFocusClick) != 0; }

void selSetFocusClick(HWND ws, bool on)
{
    if (wsIsPageView(ws)) SetWindowWord(ws, kWsWordFocusClick, on ? 1 : 0);
}

int16_t selMarginCode(const PageRect& in, PagePoint pt, int32_t tol)
{
    // The span along an edge is widened by tol too, so corners match two edges and the order of
    // the tests decides. With left = 100, top = 100 and tol = 20, the point (110, 95) is near both
    // and answers left.
    const bool acrossY = pt.y >= in.top - tol && pt.y <= in.bottom + tol;
    const bool acrossX = pt.x >= in.left - tol && pt.x <= in.right + tol;
    if (acrossY && std::abs(pt.x - in.left) <= tol) return kHoverMarginLeft;
    if (acrossX && std::abs(pt.y - in.top) <= tol) return kHoverMarginTop;
    if (acrossY && std::abs(pt.x - in.right) <= tol) return kHoverMarginRight;
    if (acrossX && std::abs(pt.y - in.bottom) <= tol) return kHoverMarginBottom;
    return kHoverNone;
}

HCURSOR selCodeCursor(int16_t code, bool overMovableCurrent)
{
    switch (code) {
    case kHoverMarginLeft:
    case kHoverMarginRight:
    case kHoverGuideV: return LoadCursor(nullptr, IDC_SIZEWE);
    case kHoverMarginTop:
    case kHoverMarginBottom:
    case kHoverGuideH: return LoadCursor(nullptr, IDC_SIZENS);
    default: return overMovableCurrent ? edMoveCursor() : LoadCursor(nullptr, IDC_ARROW);
    }
}

// The order of the tests sets the priority: the current object's small-object test, its rotate
// handle, its other handles, then what lies on the page. The code is stored for selOnMouseDown,
// which does not work out handles or margins again.
int16_t selOnMouseMove(HWND ws, WPARAM, LPARAM lp)
{
    selSetFocusClick(ws, false);
    const PagePoint pt = selModePageAt(ws, lp);
    GmHandle cur = wsGetSelObj(ws);
    int16_t code = kHoverNone;
    // A hit here leaves the code at kHoverNone, so the next press goes on to picking or moving and
    // not to a handle drag.
    if (cur && edHitSmallObj(cur, pt)) {
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    } else if (cur && edHitRotateHandle(cur, pt)) {
        code = kHandleRotate;
        edRotateCursor(ws);
    } else if (cur && (edCalcHandles(cur), edHitHandle(pt)) >= 0) {
        code = static_cast<int16_t>(edHitHandle(pt));
        edHandleCursor(ws, code);
    } else {
        PageRect inner;
        if (marginsShown(ws) && innerRect(ws, &inner)) {
            int32_t tx = 0;
            selPickTolerance(ws, &tx, nullptr);
            // The horizontal tolerance serves all four margins.
            code = selMarginCode(inner, pt, tx);
        }
        GmHandle under = selHitTest(ws, nullptr, pt);
        int dir = 0, index = 0;
        // An object over a margin or guide wins, even a locked one, since this test does not skip
        // them. Guides are asked only when no margin matched.
        if (under)
            code = kHoverNone;
        else if (code == kHoverNone && guideUnder(ws, pt, &dir, &index))
            code = dir == kGuideVert ? kHoverGuideV : kHoverGuideH;
        SetCursor(selCodeCursor(code, under && under == cur && selIsMovable(cur)));
    }
    selSetHover(ws, code);
    return code;
}

void selAddToMultiSel(HWND ws, GmHandle obj)
{
    GmHandle cur = wsGetSelObj(ws);
    selToggleHandles(ws, cur);
    std::vector<GmHandle> list;
    // A chain is handed over as its members, not as one object.
    if (obGetType(cur) == kObtChain) {
        for (GmHandle m = obGetFirstChild(cur); m; m = obGetNextSibling(m)) list.push_back(m);
    } else if (cur) {
        list.push_back(cur);
    }
    if (obj) list.push_back(obj);
    // The message carries no count, only the block, so a null handle closes the list. A chain of 3
    // plus obj gives 5 entries.
    list.push_back(nullptr);
    GmHandle block = gmReAlloc(nullptr, static_cast<int32_t>(list.size() * sizeof(GmHandle)));
    if (!block) return;
    {
        GmLock<GmHandle> p(block);
        for (size_t i = 0; i < list.size(); ++i) p.get()[i] = list[i];
    }
    msEnterMode(ws);
    // Being posted, the command is handled only after this press has been dealt with. The block
    // travels in lp and is not freed here.
    PostMessageA(ws, WM_COMMAND, kMsCmdTakeList, reinterpret_cast<LPARAM>(block));
}

void selMoveDrag(HWND ws, GmHandle obj, LPARAM press)
{
    selToggleHandles(ws, obj);
    // The mode word holds 3 only while the drag runs. wsSetModeCursor follows each change of it,
    // and kSelMode has to be back before the handles are toggled again.
    wsSetModeWord(ws, kSelModeMoving);
    wsSetModeCursor(ws);
    g_move = {obj, ws, {0, 0}};
    PagePoint pts[2] = {};
    const bool moved =
        edTrackMove(ws, press, wsIsSnapOn(ws), wsGetDivisions(ws), pts, moveFeedback, obj, kMoveGrey, true);
    g_move = {};
    wsSetModeWord(ws, kSelMode);
    wsSetModeCursor(ws);
    selToggleHandles(ws, obj);
    const int32_t dx = pts[1].x - pts[0].x, dy = pts[1].y - pts[0].y;
    // A drag that ends where it began moves nothing.
    if (moved && (dx || dy)) edMoveObjBy(ws, obj, dx, dy);
}

void selMarginDrag(HWND ws, LPARAM press)
{
    GmHandle page = wsGetCurPage(ws);
    PageRect before;
    if (!page || !pgGetInnerRect(page, &before)) return;
    wsSelectMapping(ws);
    // The tracker works on this copy, so the old rectangle remains for the repaint below.
    PageRect after = before;
    if (!edTrackEdge(ws, press, static_cast<int16_t>(dcDevToPageCX(2)), &after, true)) return;
    // Recorded before pgSetInnerRect, while the page still has its old margins.
    udRecord(ws, nullptr, nullptr, kUdMargins, 0);
    // An empty or inverted rectangle is not stored.
    if (after.left < after.right && after.top < after.bottom) {
        pgSetInnerRect(page, &after);
        wsSetModified(ws);
    }
    // The union takes in both the old and the new margin lines, so one invalidation repaints the
    // two.
    PageRect both;
    rcUnion(&both, &before, &after);
    wsSelectMapping(ws);
    rcAddHandleMargin(&both);
    wndInvalidatePage(ws, &both, 1);
}

void selGuideDrag(HWND ws, WPARAM keys, LPARAM press)
{
    const PagePoint pt = selModePageAt(ws, press);
    int dir = 0, index = 0;
    // The guide is looked up again because the hover code tells only its direction, not its index.
    if (!guideUnder(ws, pt, &dir, &index)) return;
    // This block is the method's to free until it is passed to guideRecordMoveUndo; the exits
    // before that call free it, the ones after do not.
    GmHandle guides = pgGetGuides(wsGetState(ws));
    int32_t pos = 0;
    {
        GmLock<GuideBlock> b(guides);
        if (b) pos = guideAt(b.get(), index, dir);
    }
    g_guide.ws = ws;
    g_guide.dir = dir;
    g_guide.pos = pos;
    // Collected before the guide moves, since afterwards the objects' edges no longer match its
    // position.
    g_guide.objs = (keys & MK_SHIFT) ? objectsOnGuide(ws, dir, pos) : std::vector<GmHandle>{};
    PagePoint pts[2] = {};
    const bool moved = edTrackPoint(ws, WM_LBUTTONDOWN, press, wsIsSnapOn(ws), wsGetDivisions(ws), pts,
                                    guideFeedback, nullptr, false, kMoveGrey, true);
    // Copied out because the reset on the next line empties the shared state.
    const std::vector<GmHandle> objs = g_guide.objs;
    g_guide = GuideDrag{};
    const int32_t d = dir == kGuideVert ? pts[1].x - pts[0].x : pts[1].y - pts[0].y;
    if (!moved || d == 0 || !guideMove(ws, index, pos + d, dir)) {
        gmFree(guides);
        return;
    }
    if (objs.empty()) {
        gmFree(guides);
        return;
    }
    // The step of the guide alone becomes the step of the guide with the
    // objects on it.
    if (!guideRecordMoveUndo(ws, guides, static_cast<int32_t>(objs.size()), dir, d, objs.data())) return;
    wsSelectMapping(ws);
    for (GmHandle h : objs) {
        // Invalidated before and after the shift, so that both the old and the new area are
        // repainted.
        obInvalidate(ws, h);
        obOffset(h, dir == kGuideVert ? d : 0, dir == kGuideVert ? 0 : d);
        obInvalidate(ws, h);
    }
    wsSetModified(ws);
}

void selRubberBand(HWND ws, LPARAM press)
{
    PageRect band;
    if (!edTrackRect(ws, WM_LBUTTONDOWN, press, &band)) return;
    // A count below 1 means the band caught nothing, and the marks are cleared.
    if (msSelectInRect(wsGetFirstObj(ws), &band) < 1) {
        msClear();
        return;
    }
    // The order is saved and recorded before the chain is made, while the page still has its
    // objects as they were.
    GmHandle snapshot = msSnapshotOrder(ws);
    if (!snapshot || !udRecord(ws, nullptr, snapshot, kUdMultiSel, 0)) {
        msClear();
        return;
    }
    GmHandle result = msMakeChain(ws);
    if (!result) {
        // Without a chain the step just recorded stands for nothing that happened, so undo is
        // dropped.
        udClear(ws);
        return;
    }
    // Unlike a click, which calls udClear before it switches, this has to keep the step recorded
    // above.
    selSwitchToKeepUndo(ws, result);
    selRedrawObj(ws, result);
}

void selOnMouseDown(HWND ws, WPARAM keys, LPARAM lp)
{
    if (GetFocus() != ws) SetFocus(ws);
    // SetFocus sends WM_SETFOCUS before it returns, and selModeProc sets the flag there. A press
    // that brings the focus therefore takes this branch too, and the frame is painted before any
    // tracking starts.
    if (selGetFocusClick(ws)) {
        selSetFocusClick(ws, false);
        if (HWND frame = mwGetFrame()) UpdateWindow(frame);
    }
    const PagePoint pt = selModePageAt(ws, lp);
    GmHandle cur = wsGetSelObj(ws);
    const int16_t code = selGetHover(ws);
    // A locked current object gets no handle drags: the press picks.
    if (cur && !obIsLocked(cur) && code >= 0 && code <= kHandleRotate) {
        handleDrag(ws, cur, code, lp);
        return;
    }
    // Unlike the picks further down, this test takes locked objects as well, so a locked user
    // object that is activated still answers the press.
    GmHandle under = selHitTest(ws, cur, pt);
    if (obGetType(under) == kObtUserObject && uoIsActivated(under)) {
        if (under != cur) selToggleHandles(ws, cur);
        selSetCurrent(ws, under);
        char home[kFlPathMax] = "";
        appGetHomeDir(home);
        uoActivate(ws, under, home);
        return;
    }
    // An answer of 1 is handled as a click and 2 as a double click; any other goes on to the drags
    // below.
    switch (wndTrackLeftClick(ws, lp)) {
    case 1: {
        // Starting behind cur lets repeated clicks step down through a stack: with A beneath B and
        // B current, the next click picks A. The walk wraps, so cur itself is found when nothing
        // else lies there, and the selection stays.
        GmHandle found = selHitTestUnlocked(ws, selBehind(ws, cur), pt);
        if (found && found == cur) return;
        if (found && (keys & MK_CONTROL)) {
            selAddToMultiSel(ws, found);
            return;
        }
        udClear(ws);
        selSwitchTo(ws, found);
        // Posted, so the edit command runs after this handler has returned.
        if (found && obIsEditOnClick(found)) PostMessageA(ws, WM_COMMAND, kCmdEditObj, lp);
        return;
    }
    case 2: {
        // Starts at cur, not behind it, so a double click stays on the current object when that
        // holds the point.
        GmHandle found = selHitTestUnlocked(ws, cur, pt);
        if (found && found == cur && obIsEditable(ws, cur)) {
            PostMessageA(ws, WM_COMMAND, kCmdEditObj, lp);
            return;
        }
        selSwitchTo(ws, found);
        if (!found && wsGetScrollStyle(ws) != kWsStyleSingle) wsClickNeighbour(ws, pt);
        return;
    }
    default: break;
    }
    // Starting at cur lets a covered object that was picked by repeated clicks be dragged,
    // although another lies above it.
    GmHandle found = selHitTestUnlocked(ws, cur, pt);
    if (found && found != cur) selSwitchTo(ws, found);
    if (found)
        selMoveDrag(ws, found, lp);
    else if (code >= kHoverMarginLeft && code <= kHoverMarginBottom)
        selMarginDrag(ws, lp);
    else if (code == kHoverGuideV || code == kHoverGuideH)
        selGuideDrag(ws, keys, lp);
    else
        selRubberBand(ws, lp);
}

void selOnRightClick(HWND ws, WPARAM keys, LPARAM lp)
{
    fldPropClose();
    const PagePoint pt = selModePageAt(ws, lp);
    GmHandle cur = wsGetSelObj(ws);
    if (cur) {
        PageRect r;
        obGetRect(cur, &r);
        // The current object's plain rectangle decides, without tolerance and even where another
        // object covers it.
        if (pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom) {
            ctxObjectMenu(ws, lp, cur);
            return;
        }
    }
    GmHandle found = selHitTest(ws, selBehind(ws, cur), pt);
    int dir = 0, index = 0;
    if (!found && guideUnder(ws, pt, &dir, &index)) {
        POINT at;
        ptFromLParam(lp, &at);
        guideShowPopup(ws, at, dir, index);
        return;
    }
    // This also holds when nothing was hit while an object is current, which then ends the
    // selection.
    if (found != cur) {
        udClear(ws);
        selSwitchTo(ws, found);
    }
    if (found) return;
    if (keys & MK_SHIFT) {
        const MenuItemDef styles[] = {{kCmdSingle, "&Single Page"}, {kCmdContinuous, "&Continuous"}};
        mnuPopupAt(ws, lp, styles, 2);
        return;
    }
    ctxPagePopup(ws, lp, true);
}

LRESULT CALLBACK selModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        selOnMouseMove(ws, wp, lp);
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
    // A double-click message takes the same path as a press; selOnMouseDown tells the two apart by
    // its own tracking.
    case WM_LBUTTONDBLCLK: selOnMouseDown(ws, wp, lp); return 0;
    case WM_RBUTTONUP: selOnRightClick(ws, wp, lp); return 0;
    case WM_SETFOCUS:
        selSetFocusClick(ws, true);
        return wsCallBaseProc(ws, msg, wp, lp);
    case kWsMsgEndMode: {
        GmHandle cur = wsGetSelObj(ws);
        // The handles are toggled while cur is still the selection, before it is cleared.
        selToggleHandles(ws, cur);
        selSetCurrent(ws, nullptr);
        wsExitMode(ws, false);
        return 0;
    }
    case kWsMsgModeEntered:
        (void)kPromptSelect;
        tboxSelectTool(kSelToolCmd);
        // Both window words outlive the mode, so values left from its last use are reset here.
        selSetHover(ws, kHoverNone);
        selSetFocusClick(ws, false);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kSelToolCmd) {
            selSetCurrent(ws, wsGetSelObj(ws));
            return 0;
        }
        selSetFocusClick(ws, false);
        return wsCallBaseProc(ws, msg, wp, lp);
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

void edPaintModeFeedback(HWND ws, HDC dc)
{
    if (!dc || !wsGetState(ws)) return;
    // Push and pop have to pair: every case leaves by break, and a return inside the switch would
    // leave the mapping pushed.
    dcPushMapping();
    switch (wsGetMode(ws)) {
    case kSelMode:
        // Handles are drawn only for a selection that is on the page shown.
        if (GmHandle cur = wsGetSelObj(ws))
            if (wsHasObj(ws, cur)) edDrawHandles(ws, dc, cur);
        break;
    case kMsMode: msDrawMarks(ws, dc); break;
    case kEdModeRotate: edDrawPivotMarker(ws, dc, edGetRotCtl()); break;
    case kCmpModeCenter: cmpDrawCenterFigure(ws, dc); break;
    case kRrMode: rrPaint(ws, dc); break;
    case kArcMode: arcPaint(ws, dc); break;
    case kCubeModeLeft:
    case kCubeModeRight: cubePaint(ws, dc); break;
    case kDimMode: dimPaint(ws, dc); break;
    case kGptMode: gptPaint(ws, dc); break;
    case kEdDrawMode:
        penPaintPolyline(ws, dc);
        penPaintCurve(ws, dc);
        break;
    case kEpModeReshape:
    case kEpModeInsert:
    case kEpModeRotate:
    case kEpModeAppend:
        if (wsGetMode(ws) == kEpModeAppend) {
            penPaintPolyline(ws, dc);
            penPaintCurve(ws, dc);
        }
        if (epIsCurveKind(epGetKind())) epPaintCurveNodes(ws, dc);
        else epPaintNodes(ws, dc);
        break;
    default: break;
    }
    dcPopMapping();
}
