// Hiding and showing input boxes.
#include "fillin/ibhidden.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibsetup.h"
#include "fillin/ibtable.h"
#include "formlogic/fdo.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
bool isFieldOrCounter(int16_t kind)
{
    return kind == kObtEntry || kind == kObtListField || kind == kObtEquationField || kind == kObtCounter;
}

// Buttons, check boxes and radio buttons take the focus as they were built
// to: always, unless hidden (and hidden boxes may not have it).
bool controlTabs(int16_t kind) { return kind == kObtButton || kind == kObtCheckbox || kind == kObtRadioButton; }
}  // namespace

bool ibSetHidden(HWND w, int16_t n, bool on)
{
    const int16_t count = ibCount(w);
    InputBoxRec* b = ibLockList(w);
    if (!b) return false;
    if (n < 0 || n >= count) {
        ibUnlockList(w);
        return false;
    }
    GmHandle form = wsGetState(w) ? wsGetForm(w) : nullptr;
    const bool enabled = form && fdoHiddenBoxesEnabled(form);
    const bool noTabs = fisIsDisplayOnly(w);
    InputBoxRec& x = b[n];
    // A hidden box is not repainted, so its place is invalidated while it
    // still shows, and again once it shows.
    if (on) ibInvalidateRec(w, &x);
    if (x.object) obSetHiddenTree(x.object, on);
    if (x.kind == kObtTable) {
        const int16_t head = ibTableHeadIndex(b, count, n);
        if (head >= 0) {
            ibSetTableTabStops(b, count, head, enabled && !noTabs, on);
            ibInvalidateRec(w, &b[head]);
        }
    } else {
        bool tab = false;
        if (isFieldOrCounter(x.kind) && x.kind != kObtEquationField && x.kind != kObtCounter)
            tab = ibTabStopRule(enabled, on, x.propMask, x.dataType, x.inputMode);
        else if (controlTabs(x.kind))
            tab = !on || enabled;
        if (noTabs) tab = false;
        x.flags = static_cast<uint16_t>(tab ? (x.flags | kIbfTabStop) : (x.flags & ~kIbfTabStop));
        x.flags = static_cast<uint16_t>(on ? (x.flags | kIbfHidden) : (x.flags & ~kIbfHidden));
        x.enterable = tab ? 1 : 0;
    }
    if (!on) ibInvalidateRec(w, &x);
    ibUnlockList(w);
    return true;
}
