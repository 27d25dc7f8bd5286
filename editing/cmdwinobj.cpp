// The typed command window's object commands: exact sizes, scales, angles
// and positions in the display unit, the conversions and flows of texts and
// groups, and the handlers of their own (editing/tccmds.h). Each acts on the
// editable selected object inside the undo step its caller recorded.
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include "editing/cmdwin.h"
#include "editing/cmdwinint.h"
#include "editing/edrotate.h"
#include "editing/edtxvert.h"
#include "editing/spoobj.h"
#include "editing/tccmds.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/obxform.h"

namespace {
const int kCmdFlowToCurve = 2201;
const int kCmdFlowNextPage = 2206;
const int kCmdToVertical = 2224;
const int kCmdToHorizontal = 2225;
const int kCmdShadowBlur = 1140;
const int kCmdShadowSoft = 1143;
const int kShadowDefault = 6;

// Limits a value to plus or minus 1073741823, half the int32 range, so that the sum or difference
// of two limited values still fits in an int32.
int32_t clampPage(int64_t v)
{
    if (v > INT32_MAX / 2) return INT32_MAX / 2;
    if (v < -(INT32_MAX / 2)) return -(INT32_MAX / 2);
    return static_cast<int32_t>(v);
}

// A size has no sign; the largest stays well inside the page's range.
int32_t unsignedPage(int32_t v) { return clampPage(std::llabs(static_cast<int64_t>(v))); }

// A width or height typed in the display unit.
bool readLength(const char* args, bool vertical, int32_t* out)
{
    double v = 0;
    // Text that is no number passes as a length of 0, so the callers have to refuse 0 themselves.
    // A minus sign is dropped: -3 gives the same length as 3.
    if (!tcParseReals(args, &v, 1)) return false;
    *out = unsignedPage(vertical ? unToPageY(v) : unToPageX(v));
    return true;
}

// The object fitted to a new width and height about its own centre.
void fitAboutCentre(GmHandle obj, int32_t w, int32_t h)
{
    PageRect r;
    obGetRect(obj, &r);
    // Summed in 64 bits, since two large edges could overflow an int32.
    const int64_t cx = (static_cast<int64_t>(r.left) + r.right) / 2;
    const int64_t cy = (static_cast<int64_t>(r.top) + r.bottom) / 2;
    PageRect to;
    // A rectangle from 100 to 300 has its centre at 200; a new width of 100 puts the left edge at
    // 150 and the right at 250. The right and bottom edges are derived from the left and top, so
    // an odd size loses nothing to the halving.
    to.left = clampPage(cx - w / 2);
    to.top = clampPage(cy - h / 2);
    to.right = clampPage(static_cast<int64_t>(to.left) + w);
    to.bottom = clampPage(static_cast<int64_t>(to.top) + h);
    obFitToRect(obj, &to);
}

int sizeX(GmHandle obj, const char* args)
{
    int32_t w = 0;
    if (!readLength(args, false, &w) || w == 0) return 0;
    // An unchanged width skips the fit but still counts as success. The height is passed on as it
    // is, so the object is resized in one direction only.
    if (w != obGetWidth(obj)) fitAboutCentre(obj, w, obGetHeight(obj));
    return 1;
}

int sizeY(GmHandle obj, const char* args)
{
    int32_t h = 0;
    if (!readLength(args, true, &h) || h == 0) return 0;
    if (h != obGetHeight(obj)) fitAboutCentre(obj, obGetWidth(obj), h);
    return 1;
}

int sizeBoth(GmHandle obj, const char* args)
{
    int32_t v[2];
    // Both values are required: "size 3" fails and leaves the object as it was.
    if (!tcParseXY(args, v, 1)) return 0;
    fitAboutCentre(obj, unsignedPage(v[0]), unsignedPage(v[1]));
    return 1;
}

// A percentage, whole, rounded half away from zero.
bool readPercents(const char* args, int32_t* out, int n)
{
    // Room for two values, so n must not be more than 2.
    double v[2] = {0, 0};
    if (!tcParseReals(args, v, n)) return false;
    for (int i = 0; i < n; ++i) out[i] = tcRoundHalfAway(v[i]);
    return true;
}

int scale(GmHandle obj, const char* args)
{
    int32_t p = 0;
    // 0 would leave no size and 100 would change nothing; both fail, and cmdWinExec then drops its
    // undo step.
    if (!readPercents(args, &p, 1) || p == 0 || p == 100) return 0;
    // obResizePercent takes a 16-bit percentage, so larger values are limited to 32767 either way.
    // The sign is passed on, unlike in scaleXY.
    if (p > INT16_MAX) p = INT16_MAX;
    if (p < -INT16_MAX) p = -INT16_MAX;
    obResizePercent(obj, static_cast<int16_t>(p));
    return 1;
}

int scaleXY(GmHandle obj, const char* args)
{
    int32_t p[2];
    if (!readPercents(args, p, 2) || p[0] == 0 || p[1] == 0 || (p[0] == 100 && p[1] == 100)) return 0;
    // The product is formed in 64 bits, then divided, and the fraction is cut off. The sign is
    // dropped: a width of 2000 at -150 percent becomes 3000.
    const int64_t w = static_cast<int64_t>(obGetWidth(obj)) * std::llabs(p[0]) / 100;
    const int64_t h = static_cast<int64_t>(obGetHeight(obj)) * std::llabs(p[1]) / 100;
    fitAboutCentre(obj, clampPage(w), clampPage(h));
    return 1;
}

int rotate(HWND ws, GmHandle obj, const char* args)
{
    double degrees = 0;
    if (!tcParseReals(args, &degrees, 1)) return 0;
    // A whole number of turns is no turn: the angle is kept within one.
    const int32_t tenths = tcRoundHalfAway(std::fmod(degrees, 360.0) * 10.0) % 3600;
    // Angles that come to nothing fail: 720 leaves 0 after the fmod, and 359.96 rounds to 3600
    // tenths, which the remainder turns into 0.
    if (tenths == 0) return 0;
    if (!edCanRotate(ws, obj)) return 0;
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    // The turn is about the object's own centre. The tenths can still be negative here, -90
    // degrees being -900, so they go through obNormAngle first.
    obRotateTree(obj, c, obNormAngle(tenths));
    return 1;
}

// Turns each kind of move into one offset from the present rectangle. The first switch reads two
// values or one, the second works out dx and dy. A direction the command does not name keeps an
// offset of 0.
int move(GmHandle obj, uint16_t number, const char* args)
{
    PageRect r;
    obGetRect(obj, &r);
    int32_t dx = 0, dy = 0;
    int32_t v[2] = {0, 0};
    double one = 0;
    switch (number) {
    case kTcMove:
    case kTcMoveCentre:
    case kTcMoveTopLeft:
        if (!tcParseXY(args, v, 1)) return 0;
        break;
    default:
        if (!tcParseReals(args, &one, 1)) return 0;
        break;
    }
    // The centre is kept in 64 bits, which also makes the subtractions from it below 64-bit before
    // clampPage limits them.
    const int64_t hc = (static_cast<int64_t>(r.left) + r.right) / 2;
    const int64_t vc = (static_cast<int64_t>(r.top) + r.bottom) / 2;
    switch (number) {
    case kTcMove:
        // Here the values are distances already; the other commands give a target position, from
        // which the present one is subtracted.
        dx = clampPage(v[0]);
        dy = clampPage(v[1]);
        break;
    case kTcMoveLeft: dx = clampPage(static_cast<int64_t>(unToPageX(one)) - r.left); break;
    case kTcMoveTop: dy = clampPage(static_cast<int64_t>(unToPageY(one)) - r.top); break;
    // With the right edge at 500 and a target of 800 the offset is 300; the object keeps its
    // width.
    case kTcMoveRight: dx = clampPage(static_cast<int64_t>(unToPageX(one)) - r.right); break;
    case kTcMoveBottom: dy = clampPage(static_cast<int64_t>(unToPageY(one)) - r.bottom); break;
    case kTcMoveHCentre: dx = clampPage(unToPageX(one) - hc); break;
    case kTcMoveVCentre: dy = clampPage(unToPageY(one) - vc); break;
    case kTcMoveCentre:
        dx = clampPage(v[0] - hc);
        dy = clampPage(v[1] - vc);
        break;
    case kTcMoveTopLeft:
        dx = clampPage(static_cast<int64_t>(v[0]) - r.left);
        dy = clampPage(static_cast<int64_t>(v[1]) - r.top);
        break;
    default: return 0;
    }
    // An object already in place is not touched, and the command still succeeds.
    if (dx || dy) obOffset(obj, dx, dy);
    return 1;
}

// The count of shadowb and shadowedb: none or 0 is the default.
LPARAM shadowCount(const char* args)
{
    double v = 0;
    // The rounding comes before the test for 0, so 0.4 also gives the default of 6. Negative
    // counts are passed on as typed.
    int32_t n = tcParseReals(args, &v, 1) ? tcRoundHalfAway(v) : 0;
    return n ? n : kShadowDefault;
}

bool isGroupOrChain(int16_t type) { return type == kObtGroup || type == kObtChain; }

int flowToCurve(HWND ws, GmHandle obj)
{
    const int16_t type = obGetType(obj);
    if (type != kObtText && !isGroupOrChain(type)) return 0;
    // Posted, so the conversion starts only after cmdWinExec has finished its redraw and its other
    // work on the selection.
    PostMessageA(ws, WM_COMMAND, kCmdFlowToCurve, 0);
    return 1;
}

int flowToNodes(HWND ws, GmHandle obj)
{
    if (!isGroupOrChain(obGetType(obj)))
        msgMessage(ws, "You must select a group or chain object in order to use the flow command.",
                   MB_OK | MB_ICONINFORMATION);
    return 0;
}

int flowNextPage(HWND ws, GmHandle obj)
{
    // The type is tested here so that the user gets a message that names the needed object; the 0
    // then also brings up the general one in cmdWinExec.
    if (obGetType(obj) != kObtText) {
        msgMessage(ws, "You must select a text object in order to flow the text into the next page",
                   MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    PostMessageA(ws, WM_COMMAND, kCmdFlowNextPage, 0);
    return 1;
}
}  // namespace

// The verb completes the refusal that cmdWinExec shows for a locked object; null means that no
// message appears.
const char* cmdWinLockedVerb(uint16_t number)
{
    switch (number) {
    case kTcSizeX:
    case kTcSizeY:
    case kTcSize: return "resize";
    case kTcScale:
    case kTcXYScale: return "scale";
    case kTcRotate: return "rotate";
    case kTcArc: return "set arc angle";
    // Relies on the nine move numbers, 20219 to 20227, following each other without a gap. A
    // number added between them would be given "move" as well.
    default: return number >= kTcMove && number <= kTcMoveTopLeft ? "move" : nullptr;
    }
}

// Runs with the undo step already recorded. A 0 makes cmdWinExec drop that step and report an
// incorrect line, so a handler should answer 0 only when it has left the object unchanged.
int cmdWinObject(HWND ws, GmHandle sel, uint16_t number, const char* args)
{
    switch (number) {
    case kTcSizeX: return sizeX(sel, args);
    case kTcSizeY: return sizeY(sel, args);
    case kTcSize: return sizeBoth(sel, args);
    case kTcScale: return scale(sel, args);
    case kTcXYScale: return scaleXY(sel, args);
    case kTcRotate: return rotate(ws, sel, args);
    case kTcMove:
    case kTcMoveLeft:
    case kTcMoveTop:
    case kTcMoveRight:
    case kTcMoveBottom:
    case kTcMoveHCentre:
    case kTcMoveVCentre:
    case kTcMoveCentre:
    case kTcMoveTopLeft: return move(sel, number, args);
    case kTcArc: return tcArcAngles(ws, sel, args);
    case kTcZipToCell: return tcZipToCell(ws, sel, args);
    case kTcLineCount: return tcLineCount(ws, sel, args);
    case kTcFlowObj: return tcFlowObj(ws, sel, args);
    // Sent, not posted, so the shadow is handled before cmdWinExec looks up the selected object
    // again and redraws it.
    case kTcShadowBlur: SendMessageA(ws, WM_COMMAND, kCmdShadowBlur, shadowCount(args)); return 1;
    case kTcShadowSoft: SendMessageA(ws, WM_COMMAND, kCmdShadowSoft, shadowCount(args)); return 1;
    case kTcFlowCurve: return flowToCurve(ws, sel);
    case kTcFlowNodes: return flowToNodes(ws, sel);
    case kTcFlowNextPage: return flowNextPage(ws, sel);
    case kTcVertical: return edTypedVertical(ws, sel);
    case kTcFontWeight: return tcFontWeight(ws, sel, args);
    // Sent for the same reason: a conversion may put another object in the selection, and the
    // caller picks that one up afterwards.
    case kTcToVertical: SendMessageA(ws, WM_COMMAND, kCmdToVertical, 0); return 1;
    case kTcToHorizontal: SendMessageA(ws, WM_COMMAND, kCmdToHorizontal, 0); return 1;
    case kTcSetColSel: return tcSetColSel(ws, sel, args);
    case kTcLineRuler: return tcLineRuler(ws, sel, args);
    case kTcTransparent: return tcTransparentWhite(ws, sel, args);
    case kTcAnchor:
        // On an anchor its name, on anything else a new anchor at its corner.
        spoAnchor(ws, sel, nullptr);
        return 1;
    // "deltemp" has no operation of its own: it fails like an unknown word.
    default: return 0;
    }
}
