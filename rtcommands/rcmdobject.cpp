// The object commands' target and dispatch, and the commands that act on a
// box rather than on geometry: push, fastpush, focus, redraw, evalobj and
// eval.
#include "rtcommands/rcmdobject.h"
#include <cmath>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibbutton.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibenter.h"
#include "fillin/ibeqerr.h"
#include "fillin/ibevent.h"
#include "fillin/ibfind.h"
#include "fillin/valnum.h"
#include "foundation/geo.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdstate.h"
#include "workspace/wsnames.h"
#include "workspace/wspage.h"

namespace {
// Turns the text after an object command into a target and runs the command on it.
// rcmdObjectCommand handles eval first, resolves the target to a drawn object, a box and a page,
// tries the geometry table and then its own switch. A box is named by its index in the current
// page's list, with -1 for none, and its data is copied out under the list lock so that the lock
// is not held while a command acts. The handlers that take just an object look up its box
// themselves and use the same helpers.
enum : int16_t {
    kIdSizeX = 20207,
    kIdSizeY = 20208,
    kIdSize = 20210,
    kIdScale = 20211,
    kIdXyScale = 20212,
    kIdRotate = 20213,
    kIdMoveRotate = 20214,
    kIdMove = 20219,
    kIdMoveTo = 20226,
    kIdEval = 20240,
    kIdEvalObject = 20241,
    kIdPush = 20303,
    kIdFocus = 20305,
    kIdRedraw = 20313,
    kIdFastPush = 20315,
};
// kPropEquation is a bit tested in a box's propMask, not a value to compare with.
enum { kMsgProtected = 6093, kPropEquation = 4 };
const char* const kObjectSeparators = " ,\t";

// Pairs a command id with its handler, which gets the page window, the object and the text after
// the object's name.
struct Geometry {
    int16_t id;
    int16_t (*run)(HWND, GmHandle, const char*);
};
// An id without a row here falls through to the switch in rcmdObjectCommand, which answers failure
// for ids it does not list.
const Geometry kGeometry[] = {
    {kIdMove, rcmdMove},         {kIdMoveTo, rcmdMoveTo}, {kIdSizeX, rcmdSizeX},
    {kIdSizeY, rcmdSizeY},       {kIdSize, rcmdSize},     {kIdScale, rcmdScale},
    {kIdXyScale, rcmdXyScale},   {kIdRotate, rcmdRotate}, {kIdMoveRotate, rcmdMoveRotate},
};

// What a box of the current page is, read under its lock.
struct BoxFacts {
    int16_t kind = 0;
    int32_t propMask = 0;
    PageRect rect = {0, 0, 0, 0};
};
// Copies what the callers need and unlocks at once, since they go on to scroll, move the focus or
// evaluate. On false, out is unchanged.
bool boxFacts(HWND w, int16_t n, BoxFacts* out)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) return false;
    out->kind = b->kind;
    out->propMask = b->propMask;
    out->rect = PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
    ibUnlockList(w);
    return true;
}

// A box that is no button gets the focus, while a button box is merely scrolled into view. Without
// a box, the object's type decides.
int16_t focusOn(HWND w, GmHandle object, int16_t box)
{
    // The exit commands of a box that is being left cannot move the focus.
    if (!rcmdFocusAllowed(w)) return kRcmdDone;
    BoxFacts f;
    if (box >= 0 && boxFacts(w, box, &f)) {
        if (f.kind == kObtButton) {
            ibScrollIntoView(w, &f.rect);
            return kRcmdDone;
        }
        rcmdSetFocusBox(w, box);
        return kRcmdDone;
    }
    if (!object) return kRcmdFailed;
    if (obGetType(object) == kObtButton) {
        char name[32];
        obGetName(object, name);
        // A button without a box on this page leads to the field that bears its name; another
        // button under that name is refused.
        const int16_t field = ibFindByName(w, name);
        BoxFacts ff;
        if (field < 0 || !boxFacts(w, field, &ff) || ff.kind == kObtButton) return kRcmdFailed;
        return ibGoTo(w, field) ? kRcmdDone : kRcmdFailed;
    }
    PageRect r;
    obGetRect(object, &r);
    ibScrollIntoView(w, &r);
    // The object has been scrolled into view, but no box took the focus, so the result is failure.
    return kRcmdFailed;
}

// A valid box is preferred to its object. With neither there is nothing to invalidate, and the
// command still counts as done.
int16_t redrawOn(HWND w, GmHandle object, int16_t box)
{
    if (box >= 0 && ibIsValid(w, box))
        ibInvalidate(w, box);
    else if (object)
        obInvalidate(w, object);
    return kRcmdDone;
}

// A box with an equation has it run. For other boxes the value's text is evaluated as an
// expression and the number goes to the command buffer: a box holding "2+3" is evaluated as that
// text.
int16_t evalOn(HWND w, int16_t box)
{
    BoxFacts f;
    if (box < 0 || !boxFacts(w, box, &f)) return kRcmdFailed;
    if (f.propMask & kPropEquation) return ibRunEquation(w, box) ? kRcmdDone : kRcmdFailed;
    InputBoxRec* b = ibLockBox(w, box);
    if (!b) return kRcmdFailed;
    // The copy lets the list be unlocked before the value is turned into text and evaluated.
    const InputBoxRec copy = *b;
    ibUnlockList(w);
    const std::string text = rcmdBoxValueString(w, wsGetCurPageIndex(w), copy);
    double number = 0;
    // Blank text gets -1 without being evaluated and so ends in the same beep as an error or a
    // result that is not finite.
    const int code = text.find_first_not_of(' ') == std::string::npos ? -1 : ibEvalQuiet(w, box, text.c_str(), &number);
    if (code < 0 || !std::isfinite(number)) {
        msgBeep();
        return kRcmdFailed;
    }
    rcmdSetBufferValue(w, valNewDouble(nullptr, number));
    ibInvalidate(w, box);
    return kRcmdDone;
}

// The box of the script itself (evalobj without a name) and its object.
GmHandle sourceObject(HWND w, int16_t source, int16_t* box)
{
    // A negative source is never looked up; it gives a null object and box -1, which the
    // dispatcher treats as no target.
    InputBoxRec* b = source >= 0 ? ibLockBox(w, source) : nullptr;
    GmHandle object = b ? b->object : nullptr;
    *box = b ? source : -1;
    if (b) ibUnlockList(w);
    return object;
}

// Answers -1 when the id is no geometry command, so handlers in the table must return zero or
// more, or the dispatcher would go on to its switch.
int16_t geometry(const RcmdCall& c, GmHandle object, int16_t box, const char* rest)
{
    for (const Geometry& g : kGeometry) {
        if (g.id != c.id) continue;
        // Fields, tables and buttons keep the place data entry gave them.
        if (object && box >= 0) {
            msgMessageId(c.page, kMsgProtected, MB_OK | MB_ICONINFORMATION);
            return kRcmdFailed;
        }
        // The object can be null here, when the name belongs to a box of another page.
        return g.run(c.page, object, rest);
    }
    return -1;
}
}  // namespace

// Takes the first word as the target and returns the text after it, or null when nothing follows:
// "total, 10 20" gives the word "total" and the rest "10 20". A null result says nothing about the
// target; callers must look at object and page.
const char* rcmdResolveTarget(HWND w, const char* arg, GmHandle* object, int16_t* box, int16_t* page)
{
    GmHandle foundObject = nullptr;
    int16_t foundBox = -1, foundPage = -1;
    const char* rest = nullptr;
    const char* p = arg ? arg + strspn(arg, kObjectSeparators) : nullptr;
    if (p && *p) {
        const size_t len = strcspn(p, kObjectSeparators);
        const std::string word(p, len);
        rest = p + len;
        rest += strspn(rest, kObjectSeparators);
        if (!*rest) rest = nullptr;
        char name[kRcmdNameSize];
        int16_t column = -1, row = -1;
        if (rcmdSplitFieldCell(word.c_str(), name, &column, &row)) {
            InputBoxRec copy;
            const int16_t current = wsGetCurPageIndex(w);
            // The current page is searched first, and a box found there supplies all three
            // results.
            const int16_t n = ibFindBoxRec(w, name, column, row, &copy);
            if (n >= 0) {
                foundObject = copy.object;
                foundBox = n;
                foundPage = current;
            } else {
                // A box of another page gives its page only, no object to act on.
                if (wsGetPageCount(w) > 1) foundPage = fisFindBoxRec(w, name, column, row, &copy);
                // Drawn objects are searched only after the boxes, so a box hides a drawn object
                // of the same name.
                if (foundPage < 0) {
                    foundObject = wsFindObjByName(w, name);
                    if (foundObject) foundPage = current;
                }
            }
        }
    }
    // The results are written in every case, as null or -1 when nothing was found, and a caller
    // may pass null for those it does not need.
    if (object) *object = foundObject;
    if (box) *box = foundBox;
    if (page) *page = foundPage;
    return rest;
}

int16_t rcmdBoxOfObject(HWND w, GmHandle object)
{
    // Without this test a null handle would match the first box that has no object.
    if (!object) return -1;
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    int16_t found = -1;
    for (int16_t i = 0; b && i < count && found < 0; ++i)
        if (b[i].object == object) found = i;
    if (b) ibUnlockList(w);
    return found;
}

// A press as a click would make it: the flash, then the button's action.
int16_t rcmdPush(HWND w, GmHandle object, const char*)
{
    if (!object || obGetType(object) != kObtButton) return kRcmdFailed;
    const int16_t box = rcmdBoxOfObject(w, object);
    // A button outside the page's box list is pressed through its object instead.
    if (box >= 0)
        ibPressBox(w, box);
    else
        ibPressButtonObject(w, object);
    return kRcmdDone;
}

// Runs the button's action directly, without the press calls rcmdPush uses. The box passed on is
// -1 when the button has none.
int16_t rcmdFastPush(HWND w, GmHandle object, const char*)
{
    if (!object || obGetType(object) != kObtButton) return kRcmdFailed;
    ibRunButton(w, object, rcmdBoxOfObject(w, object));
    return kRcmdDone;
}

int16_t rcmdFocus(HWND w, GmHandle object, const char*) { return focusOn(w, object, rcmdBoxOfObject(w, object)); }

int16_t rcmdRedraw(HWND w, GmHandle object, const char*) { return redrawOn(w, object, rcmdBoxOfObject(w, object)); }

int16_t rcmdEvalObject(HWND w, GmHandle object, const char*) { return evalOn(w, rcmdBoxOfObject(w, object)); }

// Evaluates the argument itself, with source as the box it belongs to. An empty argument is done
// and leaves the command buffer as it was; so does a failed evaluation, but with failure as the
// result.
int16_t rcmdEval(HWND w, int16_t source, const char* arg)
{
    const std::string text = rcmdTrimArg(arg);
    if (text.empty()) return kRcmdDone;
    double number = 0;
    const int code = ibEvalEquation(w, source, text.c_str(), &number);
    if (code < 0 || !std::isfinite(number)) return kRcmdFailed;
    // A truth value is a whole number; any other result stays real.
    if (code == 1)
        rcmdSetBufferLong(w, geoRound(number));
    else
        rcmdSetBufferValue(w, valNewDouble(nullptr, number));
    return kRcmdDone;
}

int16_t rcmdObjectCommand(const RcmdCall& c)
{
    // The argument of eval is an expression, so it must not reach the target search, which would
    // take its first word as a name.
    if (c.id == kIdEval) return rcmdEval(c.page, c.source, c.arg);
    GmHandle object = nullptr;
    int16_t box = -1, page = -1;
    const char* rest = nullptr;
    // evalobj without a name works on the box its script belongs to, and the page is set only when
    // that box exists.
    if (c.id == kIdEvalObject && rcmdTrimArg(c.arg).empty()) {
        object = sourceObject(c.page, c.source, &box);
        page = box >= 0 ? wsGetCurPageIndex(c.page) : -1;
    } else {
        rest = rcmdResolveTarget(c.page, c.arg, &object, &box, &page);
    }
    // A box of another page has no object but does have a page, so it passes this test. For
    // redraw, a missing or unknown name repaints the whole window.
    if (!object && page < 0) {
        if (c.id != kIdRedraw) return kRcmdFailed;
        InvalidateRect(c.page, nullptr, TRUE);
        return kRcmdDone;
    }
    // A drawn object that is also a box (a field found by its object's name).
    if (object && box < 0) box = rcmdBoxOfObject(c.page, object);
    // Geometry goes first and any result from zero up is final; -1 passes the command on to the
    // switch.
    const int16_t done = geometry(c, object, box, rest);
    if (done >= 0) return done;
    switch (c.id) {
    case kIdPush: return rcmdPush(c.page, object, rest);
    case kIdFastPush: return rcmdFastPush(c.page, object, rest);
    case kIdFocus: return focusOn(c.page, object, box);
    case kIdRedraw: return redrawOn(c.page, object, box);
    case kIdEvalObject: return evalOn(c.page, box);
    default: return kRcmdFailed;
    }
}
