// The brush line tool: entry and end, the mode procedure, its commands and
// the settings for new strokes. The mouse work is in edbrushmouse.cpp.
#include "editing/edbrush.h"
#include <cstdlib>
#include <cstring>
#include "editing/edbrushint.h"
#include "editing/edmake.h"
#include "editing/edstatus.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/mrk.h"
#include "foundation/msg.h"
#include "graphics/grbrush.h"
#include "graphics/grprofile.h"
#include "model/obdraw.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "workspace/clr.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/tooltables.h"
#include "workspace/wsview.h"

// Runs the brush line tool as a workspace mode with two states, one for drawing strokes and one
// for editing them. blnStartTool sets up or adopts an object and installs blnModeProc, which
// routes mouse, paint and command messages until blnEndTool takes the mode down. This record holds
// the object, the state and the settings for new strokes, and nearly every function here relies on
// it. The current stroke's index is kept with the object; changes to a stroke repaint its area
// before and after.
BlnToolState g_bln = {kBlnStateCreate, 200, 3, nullptr, nullptr, nullptr};

namespace {

// The snap step turned into a direction by the move commands: 760 right,
// 761 left, 762 up, 763 down, 764 up-right, 765 up-left, 766 down-left,
// 767 down-right; 830-833 right, left, up, down by eight steps.
bool moveStep(int cmd, int32_t sx, int32_t sy, int32_t* dx, int32_t* dy)
{
    // Indexed by command minus 760, with y growing downwards: 764 picks {1, -1}, one snap step
    // right and one up.
    static const int8_t dirs[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
    if (cmd >= 760 && cmd <= 767) {
        *dx = dirs[cmd - 760][0] * sx;
        *dy = dirs[cmd - 760][1] * sy;
        return true;
    }
    // The long moves reuse the first four directions, so 831 with a snap step of 10 gives dx =
    // -80. For other commands the outputs stay untouched.
    if (cmd >= 830 && cmd <= 833) {
        *dx = 8 * dirs[cmd - 830][0] * sx;
        *dy = 8 * dirs[cmd - 830][1] * sy;
        return true;
    }
    return false;
}

void toggleState(HWND ws)
{
    GmHandle obj = g_bln.obj;
    if (g_bln.state == kBlnStateCreate && blnSegCount(obj) == 0) {
        msgMessage(ws, "You must draw lines first before you can switch to edit mode", MB_OK);
        return;
    }
    g_bln.state = g_bln.state == kBlnStateCreate ? kBlnStateEdit : kBlnStateCreate;
    // Has to come before the index is cleared, because blnInvalidateSeg includes the end handles
    // only for the current stroke.
    blnInvalidateSeg(ws, obj, blnGetCurSeg(obj));
    blnSetCurSeg(obj, -1);
    blnRetitleAttrWindow();
}

void stepSegment(HWND ws, GmHandle obj, int cmd)
{
    int32_t n = blnSegCount(obj), cur = blnGetCurSeg(obj), next = 0;
    if (n <= 0) return;
    // The index wraps at both ends: of three strokes, 408 goes from 0 to 2 and 409 from 2 to 0.
    // With no current stroke, both commands pick stroke 0.
    if (cur >= 0 && cur < n) next = cmd == 408 ? (cur == 0 ? n - 1 : cur - 1) : (cur + 1 >= n ? 0 : cur + 1);
    // The old stroke is invalidated while it is still current and the new one after it has become
    // current, so the handles of both are covered.
    blnInvalidateSeg(ws, obj, cur);
    blnSelectSegment(ws, obj, next);
    blnInvalidateSeg(ws, obj, next);
}

void sizeCommand(HWND ws, GmHandle obj, int cmd)
{
    int32_t sx = 0, sy = 0;
    wsGetSnapStep(ws, &sx, &sy);
    // Entries for 751 to 756: wider, taller, narrower, lower, larger both ways, smaller both ways.
    static const int8_t grow[6][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, -1}};
    int32_t dx = grow[cmd - 751][0] * sx, dy = grow[cmd - 751][1] * sy;
    int32_t cur = blnGetCurSeg(obj);
    obInvalidate(ws, obj);
    // Without a current stroke the whole object is resized. Its header is copied so that the lock
    // is gone before obFitToRect runs.
    if (cur < 0) {
        ObjRec hd;
        {
            GmLock<ObjRec> r(obj);
            if (!r) return;
            hd = *r.get();
        }
        // Each side moves by the step, so the size changes by twice that amount: centre 50, width
        // 100 and dx 10 give -10 to 110. Adding the full width to the left edge keeps an odd width
        // exact.
        PageRect r = {hd.cx - hd.width / 2 - dx, hd.cy - hd.height / 2 - dy, hd.cx - hd.width / 2 + hd.width + dx,
                      hd.cy - hd.height / 2 + hd.height + dy};
        // A shrink that would leave no width or height is refused and the object keeps its size.
        if (r.right <= r.left || r.bottom <= r.top) return;
        obFitToRect(obj, &r);
    } else {
        blnGrowCurSeg(obj, dx, dy);
    }
    obInvalidate(ws, obj);
    wsSetModified(ws);
}

bool editCommand(HWND ws, int cmd, LPARAM lp)
{
    GmHandle obj = g_bln.obj;
    int32_t cur = blnGetCurSeg(obj);
    switch (cmd) {
    case 21:
        // The colour applies only while the swatch kind is 6, but the command counts as taken
        // either way.
        if (clrGetSwatchKind() == 6 && blnSetSegColour(obj, cur, static_cast<COLORREF>(lp)))
            blnInvalidateSeg(ws, obj, cur);
        return true;
    case 203: return true;
    case 201: case 205:
        // The area must be invalidated first, since the stroke's rectangle can't be found once it
        // is deleted.
        blnInvalidateSeg(ws, obj, cur);
        if (cur >= 0) {
            blnDeleteSegment(obj, cur);
            wsSetModified(ws);
        }
        // Deleting shifts what an index refers to, so the current stroke is reset instead of
        // carried over.
        blnSetCurSeg(obj, -1);
        return true;
    case 408: case 409: stepSegment(ws, obj, cmd); return true;
    default: break;
    }
    if (cmd >= 751 && cmd <= 756) {
        sizeCommand(ws, obj, cmd);
        return true;
    }
    int32_t sx = 0, sy = 0, dx = 0, dy = 0;
    wsGetSnapStep(ws, &sx, &sy);
    if (moveStep(cmd, sx, sy, &dx, &dy)) {
        // Without a current stroke the move does nothing, yet it is still taken and doesn't reach
        // the base procedure.
        if (cur >= 0) {
            blnInvalidateSeg(ws, obj, cur);
            blnMoveCurSeg(obj, dx, dy);
            blnInvalidateSeg(ws, obj, cur);
            wsSetModified(ws);
        }
        return true;
    }
    return false;
}

// True when the command was taken by the tool.
bool brushCommand(HWND ws, int cmd, LPARAM lp)
{
    switch (cmd) {
    case 808: hlpShowKeyword(ws, "Brush Line"); return true;
    // Posted, so the mode ends after this command has been handled and not in the middle of it.
    case kBlnCmdDone: PostMessageA(ws, kWsMsgEndMode, 0, 0); return true;
    case kBlnCmdToggle: toggleState(ws); return true;
    default: break;
    }
    // While drawing, these commands are swallowed without effect; others go on to the base
    // procedure.
    if (g_bln.state == kBlnStateCreate) return cmd == 21 || cmd == 22 || cmd == 201 || cmd == 203 || cmd == 205;
    return editCommand(ws, cmd, lp);
}

}  // namespace

void blnInvalidateSeg(HWND ws, GmHandle obj, int32_t i)
{
    PageRect r;
    if (!blnSegmentPageRect(obj, i, &r)) return;
    // The handles stick out past the stroke, so the rectangle is widened around both ends. An end
    // at x = 100 with a half width of 30 pulls the left edge to 70 or less.
    if (i == blnGetCurSeg(obj)) {
        PagePoint ends[2];
        if (blnSegEnds(obj, i, ends)) {
            int32_t hw = 0, hh = 0;
            dcHandleSize(&hw, &hh);
            for (PagePoint p : ends) {
                r.left = p.x - hw < r.left ? p.x - hw : r.left;
                r.top = p.y - hh < r.top ? p.y - hh : r.top;
                r.right = p.x + hw > r.right ? p.x + hw : r.right;
                r.bottom = p.y + hh > r.bottom ? p.y + hh : r.bottom;
            }
        }
    }
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}

bool blnSegEnds(GmHandle obj, int32_t i, PagePoint ends[2])
{
    BrushLineSegment* s = blnLockSegment(obj, i);
    if (!s) return false;
    bool ok = s->pointCount > 0;
    if (ok) {
        // The points are stored relative to the object's centre, so cx and cy turn them into page
        // coordinates. A stroke with one point yields the same point twice.
        const ObjRec* r = static_cast<const ObjRec*>(gmLock(obj));
        PagePoint* p = blnSegPoints(s);
        ends[0] = {p[0].x + r->cx, p[0].y + r->cy};
        ends[1] = {p[s->pointCount - 1].x + r->cx, p[s->pointCount - 1].y + r->cy};
        gmUnlock(obj);
    }
    // Releases the lock that blnLockSegment took; the header's own lock was released inside the
    // block above.
    gmUnlock(obj);
    return ok;
}

int blnStartTool(HWND ws, GmHandle obj)
{
    // An existing object opens for editing with no stroke current. Otherwise an empty record is
    // built and added to the page, and drawing starts.
    if (obj) {
        g_bln.state = kBlnStateEdit;
        blnSetCurSeg(obj, -1);
        obInvalidate(ws, obj);
    } else {
        obj = gmReAlloc(nullptr, kBlnNewRecSize);
        if (!obj) return 0;
        edInitObjHdr(ws, obj, kObtBrushLine);
        {
            GmLock<ObjRec> r(obj);
            r->length = kBlnNewRecSize;
            BrushLineData* d = blnData(r.get());
            d->size = 12;
            d->count = 0;
            d->current = -1;
        }
        wsAppendObj(ws, obj);
        wsSetSelObj(ws, obj);
        wsSetModified(ws);
        g_bln.state = kBlnStateCreate;
    }
    // The tool's object and window are set before the mode is entered, because blnModeProc works
    // on them.
    g_bln.obj = obj;
    g_bln.ws = ws;
    blnShowAttrWindow(ws, 0, 18);
    wsEnterMode(ws, kBlnToolMode, blnModeProc, kObtBrushLine, 0);
    return 1;
}

void blnEndTool(HWND ws)
{
    GmHandle obj = g_bln.obj;
    // Cleared at once, so a paint or query during the teardown finds no tool object.
    g_bln.obj = nullptr;
    if (obj) {
        blnSetCurSeg(obj, -1);
        obInvalidate(ws, obj);
        // An object that never received a stroke is removed, so starting and leaving the tool
        // leaves no empty object on the page.
        if (blnSegCount(obj) == 0) {
            wsDeleteObj(ws, obj);
            obj = nullptr;
        }
    }
    wsExitMode(ws, false);
    // Selection waits until the mode has ended, and the object must still be in the workspace by
    // then.
    if (obj && wsHasObj(ws, obj)) selSelectObj(ws, obj);
    HWND attr = g_bln.attr;
    // Cleared before DestroyWindow, which sends messages to the window while it runs; code reached
    // from there no longer sees the old handle.
    g_bln.attr = nullptr;
    if (attr && IsWindow(attr)) DestroyWindow(attr);
}

static void paintHandles(HWND ws, GmHandle obj);

// The mode's prompt in the status window and its button on the tool palette.
static void modeEntered()
{
    edStatusShowPrompt(kBlnPrompt);
    tboxSelectTool(kBlnToolButton);
}

LRESULT CALLBACK blnModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgEndMode: blnEndTool(ws); return 0;
    case kWsMsgModeEntered: modeEntered(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (g_bln.state == kBlnStateCreate) blnCreateClick(ws, lp);
        else blnEditClick(ws, lp);
        return 0;
    case WM_RBUTTONDOWN: blnRightClick(ws, lp); return 0;
    case WM_PAINT: {
        // The page paints first; the current stroke's end handles go on top.
        LRESULT r = wsCallBaseProc(ws, msg, wp, lp);
        paintHandles(ws, g_bln.obj);
        return r;
    }
    case WM_MOUSEMOVE:
        // The cursor is adjusted only in edit state; in both states the move stops here and isn't
        // passed to the base procedure.
        if (g_bln.state == kBlnStateEdit) blnSetEditCursor(ws, lp);
        return 0;
    case WM_COMMAND:
        if (brushCommand(ws, LOWORD(wp), lp)) return 0;
        return wsCallBaseProc(ws, msg, wp, lp);
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

static void paintHandles(HWND ws, GmHandle obj)
{
    PagePoint ends[2];
    // Handles are drawn only in edit state and only when the current stroke has ends to show.
    if (!obj || !blnIsEditState() || !blnSegEnds(obj, blnGetCurSeg(obj), ends)) return;
    HDC dc = wsGetDC(ws);
    if (!dc) return;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    for (PagePoint p : ends) drwHandle(dc, p, 0);
    // The previous objects go back before the DC is released; the stock brush and pen need no
    // deletion.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    ReleaseDC(ws, dc);
}

bool blnIsEditState() { return g_bln.state == kBlnStateEdit; }
int32_t blnToolState() { return g_bln.state; }
GmHandle blnToolObject() { return g_bln.obj; }

void blnQuerySegSelected(HWND, int* a, int* b)
{
    if (a) *a = 0;
    // Reports 1 only when the tool is in edit state, has an object and a stroke is current.
    if (b) *b = blnIsEditState() && g_bln.obj && blnGetCurSeg(g_bln.obj) >= 0 ? 1 : 0;
}

void blnQueryMenuState(HWND ws, int* a, int* b, int* c, int* d)
{
    int sel = 0;
    blnQuerySegSelected(ws, nullptr, &sel);
    if (a) *a = sel;
    if (b) *b = 0;
    if (c) *c = 0;
    if (d) *d = 0;
}

void blnSelectSegment(HWND ws, GmHandle obj, int32_t i)
{
    int32_t n = blnSegCount(obj);
    if (i < 0 || i >= n) {
        // -1 is the agreed way to deselect; other indexes out of range leave the current stroke as
        // it is.
        if (i == -1) blnSetCurSeg(obj, -1);
        return;
    }
    blnSetCurSeg(obj, i);
    BrushLineSegment* s = blnLockSegment(obj, i);
    if (!s) return;
    // Width and colour are copied out so that the lock is released before the width display and
    // the colour setting are updated.
    int32_t width = s->width;
    COLORREF colour = static_cast<COLORREF>(s->colour);
    gmUnlock(obj);
    blnShowWidth(width);
    clrSetFgColor(colour);
    (void)ws;
}

int32_t blnGetWidthSetting() { return g_bln.width; }
int16_t blnGetProfileSetting() { return g_bln.profile; }

bool blnApplyWidthText(HWND ws, const char* text)
{
    if (!text || !*text) return false;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // The number must fill the text apart from trailing blanks and lie within 1 to 32767: "12 " is
    // accepted, "12pt" and "0" are not.
    if (!end || *end || v <= 0 || v > 32767) return false;
    // Stored at 20 units to the number entered, so 12 becomes 240. This setting changes even when
    // no stroke is current.
    g_bln.width = static_cast<int32_t>(v) * 20;
    GmHandle obj = g_bln.obj;
    int32_t cur = obj ? blnGetCurSeg(obj) : -1;
    if (blnIsEditState() && cur >= 0) {
        // Order matters: record the undo step, invalidate the old outline, change the width,
        // recalculate the object's rectangle, then invalidate the new outline.
        udRecordSel(ws);
        blnInvalidateSeg(ws, obj, cur);
        if (BrushLineSegment* s = blnLockSegment(obj, cur)) {
            s->width = g_bln.width;
            gmUnlock(obj);
        }
        blnCalcRect(nullptr, obj);
        blnInvalidateSeg(ws, obj, cur);
        wsSetModified(ws);
    }
    return true;
}

void blnApplyProfile(HWND ws, int16_t kind)
{
    g_bln.profile = kind;
    GmHandle obj = g_bln.obj;
    int32_t cur = obj ? blnGetCurSeg(obj) : -1;
    // The profile is already kept for new strokes at this point; what follows changes the current
    // stroke too.
    if (!blnIsEditState() || cur < 0) return;
    udRecordSel(ws);
    blnInvalidateSeg(ws, obj, cur);
    if (BrushLineSegment* s = blnLockSegment(obj, cur)) {
        s->profileKind = kind;
        gmUnlock(obj);
    }
    // The rectangle is recalculated before the second repaint, since a different profile can
    // change the stroke's extent.
    blnCalcRect(nullptr, obj);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

void blnPaintEdited(HWND, HDC dc, GmHandle obj)
{
    blnDrawH(dc, obj);
    PagePoint ends[2];
    // With no usable current stroke the object is drawn without handles.
    if (!blnSegEnds(obj, blnGetCurSeg(obj), ends)) return;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    for (PagePoint p : ends) drwHandle(dc, p, 0);
    // The DC belongs to the caller, so only its brush is put back and the DC isn't released.
    SelectObject(dc, oldBrush);
}
