// Running the property texts of boxes.
#include "fillin/ibevent.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/fisudll.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibeqerr.h"
#include "fillin/ibnumber.h"
#include "fillin/ibrecalc.h"
#include "fillin/ibstamp.h"
#include "fillin/ibvalue.h"
#include "formlogic/fdo.h"
#include "formlogic/fldrec.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Runs the texts attached to boxes. eventFactsOf copies what is needed under a short lock, the
// callers choose a text from the box or its field object, and ibRunEvent passes it by tag and
// first character to the equation evaluator, the formula library or the script runner. An
// equation's number comes back through ibStoreEquationResult, which repaints the box when its
// value changed. Having nothing to run is answered with 1, but ibRunEquation answers 0 for a box
// without an equation.
enum : uint32_t { kComputedBits = kFpEquation | 0x1000 | 0x8000 };
enum { kTestRecordCmd = 31600, kDefaultTestRecords = 5 };

// The text of a block, cut at its NUL or its end.
std::string scriptTextOf(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return std::string();
    const size_t size = gmSize(h);
    return std::string(p.get(), strnlen(p.get(), size));
}

// fldGetPropDup hands over a duplicate, so it is freed here as soon as its text is copied.
std::string propOf(GmHandle obj, uint32_t tag)
{
    GmHandle t = obj ? fldGetPropDup(obj, tag) : nullptr;
    std::string s = scriptTextOf(t);
    gmFree(t);
    return s;
}

// Holds what is still needed once the box list is unlocked. The object is the box's own handle,
// not a duplicate, so it is not freed here.
struct EventBoxFacts {
    bool valid = false;
    GmHandle object = nullptr;
    int16_t kind = 0;
    int32_t propMask = 0;
    std::string own;   // the event-script file's commands of the asked tag
};

EventBoxFacts eventFactsOf(HWND w, int16_t n, uint32_t ownTag)
{
    EventBoxFacts f;
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return f;
    f.valid = true;
    f.object = b->object;
    f.kind = b->kind;
    f.propMask = b->propMask;
    if (ownTag == kFpEntryCmds) f.own = scriptTextOf(b->entryCommands);
    if (ownTag == kFpExitCmds) f.own = scriptTextOf(b->exitCommands);
    ibUnlockList(w);
    return f;
}
}  // namespace

int ibRunEvent(HWND w, int16_t n, const char* text, uint32_t tag)
{
    if (!text || !text[0]) return 1;
    if (tag == kFpEquation) {
        double number = 0;
        // A failed evaluation is stored as well: code -1 empties the box and answers 0, code 0
        // stores the number and answers 1.
        const int code = ibEvalEquation(w, n, text, &number);
        ibStoreEquationResult(w, n, number, code);
        return code >= 0 ? 1 : 0;
    }
    IbUnpinnedBoxes scripts(w);
    if (text[0] == '@') return ibRunDllFormula(w, n, text);
    // The runner takes the copy over.
    return fisHooks().rcmdRunScript(w, n, gmFromStr(text));
}

void ibStoreEquationResult(HWND w, int16_t n, double number, int code)
{
    int16_t r = 2;
    if (code < 0) {
        InputBoxRec* b = ibLockBox(w, n);
        if (!b) return;
        r = ibSetValueText(w, b, "", 1);
        ibUnlockList(w);
    } else {
        r = ibSetNumber(w, n, number);
    }
    if (r == 1) ibInvalidate(w, n);
}

// The box's own commands run without a look at propMask. Otherwise the mask must hold the tag:
// with tag 16 and a mask of 32 nothing runs and the answer is 1.
int ibRunEntryExit(HWND w, int16_t n, bool cell, uint32_t tag)
{
    const EventBoxFacts f = eventFactsOf(w, n, tag);
    if (!f.valid) return 1;
    if (!f.own.empty()) return ibRunEvent(w, n, f.own.c_str(), tag);
    if (!(static_cast<uint32_t>(f.propMask) & tag)) return 1;
    if (cell || f.kind == kObtTable) return ibRunCellEvent(w, n, tag);
    if (f.kind == kObtEntry || f.kind == kObtListField) return ibRunProp(w, n, tag);
    return 1;
}

int16_t ibRunProp(HWND w, int16_t n, uint32_t tag)
{
    const EventBoxFacts f = eventFactsOf(w, n, 0);
    if (!f.valid || !f.object) return 1;
    const std::string text = propOf(f.object, tag);
    if (text.empty()) return 1;
    return static_cast<int16_t>(ibRunEvent(w, n, text.c_str(), tag));
}

// Any non-zero answer repaints here, even when storing the result found no change.
int ibRunEquation(HWND w, int16_t n)
{
    const EventBoxFacts f = eventFactsOf(w, n, 0);
    if (!f.valid || !(f.propMask & kFpEquation)) return 0;
    const int r = ibRunProp(w, n, kFpEquation);
    if (r != 0) ibInvalidate(w, n);
    return r;
}

int ibRunComputed(HWND w, int16_t n)
{
    if (ibStampValue(w, n)) return 1;
    const EventBoxFacts f = eventFactsOf(w, n, 0);
    // A mask of 0x1010 leaves 0x1000, which is then the tag to run; unrelated bits drop out.
    const uint32_t bits = static_cast<uint32_t>(f.propMask) & kComputedBits;
    // Only a single bit names a property: a mask holding two runs nothing.
    if (!f.valid || !bits) return 1;
    return ibRunProp(w, n, bits);
}

bool ibAcceptsTyping(const InputBoxRec* box)
{
    if (!box || box->inputMode != 1) return false;
    if (box->kind != kObtEntry && box->kind != kObtListField && box->kind != kObtTable) return false;
    const int16_t t = box->dataType;
    return (t >= 3 && t <= 7) || t == 14 || t == 31;
}

int fisRunBeforeSave(HWND w)
{
    GmHandle cmds = fdoGetBeforeSaveRcdCmds(wsGetForm(w));
    if (!cmds) return 1;
    const std::string text = scriptTextOf(cmds);
    // The block can go before the script runs, since the runner gets a new block made from the
    // copied text.
    gmFree(cmds);
    if (text.empty()) return 1;
    return fisHooks().rcmdRunScript(w, -1, gmFromStr(text.c_str())) != 0 ? 1 : 0;
}

int ibTestRecordCommand(HWND w, int id, const char* argument)
{
    if (id != kTestRecordCmd) return 1;
    int32_t count = kDefaultTestRecords;
    // The default of 5 stands only for a missing or empty argument; "20" gives 20.
    if (argument && argument[0]) count = static_cast<int32_t>(strtol(argument, nullptr, 10));
    fisHooks().dbtSaveTestRecords(w, count);
    return 1;
}
