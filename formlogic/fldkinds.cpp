// Each operation of the model's kind table for the fields and controls: a
// switch over the types of this library that calls the type's own function.
#include "formlogic/fldkinds.h"
#include "formlogic/btnobj.h"
#include "formlogic/calobj.h"
#include "formlogic/cntobj.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldobj.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "richtext/txtext.h"
#include "model/obdata.h"
#include "model/obkind.h"
#include "model/objtree.h"

namespace {
// False means that the type is not handled here and nothing was drawn.
bool draw(HDC dc, ObjRec* r)
{
    switch (r->type) {
    // The three entry kinds and the simple field share one record layout, so one function serves
    // them all, here and in the other switches.
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtSimpleField:
        fldDraw(dc, r);
        break;
    case kObtButton: btnDraw(dc, r); break;
    case kObtCheckbox: ckbDraw(dc, r); break;
    case kObtRadioButton: radDraw(dc, r); break;
    case kObtGroupBox: gbxDraw(dc, r); break;
    case kObtCalendar: calDraw(dc, r); break;
    case kObtCounter: cntDraw(dc, r); break;
    case kObtEntryReference: erfDraw(dc, r); break;
    default: return false;
    }
    return true;
}

// The size is set only when the answer is true; for a foreign type the caller's value stays.
bool size(ObjRec* r, int32_t* n)
{
    switch (r->type) {
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtSimpleField:
        *n = fldCalcSize(r);
        break;
    case kObtButton: *n = btnCalcSize(r); break;
    case kObtCheckbox: case kObtRadioButton: case kObtGroupBox: *n = ctlCalcSize(r); break;
    case kObtCalendar: *n = calCalcSize(r); break;
    case kObtCounter: *n = cntCalcSize(r); break;
    case kObtEntryReference: *n = erfCalcSize(r); break;
    default: return false;
    }
    return true;
}

// The answer tells the caller whether the type was handled, and for handled types which of the two
// done codes applies. Fields, buttons and the box controls give DoneNoFill; calendars, references
// and counters give Done.
ObkDone scale(GmHandle h, const PageRect* rect)
{
    switch (obGetType(h)) {
    case kObtEntry: case kObtListField: case kObtEquationField: case kObtSimpleField:
        fldSetRect(h, rect);
        return ObkDone::DoneNoFill;
    case kObtButton: btnSetRect(h, rect); return ObkDone::DoneNoFill;
    case kObtCheckbox: case kObtRadioButton: case kObtGroupBox:
        ctlSetRectMin(h, rect);
        return ObkDone::DoneNoFill;
    case kObtCalendar: calSetRect(h, rect); return ObkDone::Done;
    case kObtEntryReference: erfSetRect(h, rect); return ObkDone::Done;
    case kObtCounter: cntSetRect(h, rect); return ObkDone::Done;
    default: return ObkDone::NotMine;
    }
}

// An entry reference shows the name it refers to when its option is on.
bool captionText(ObjRec* r, char* text, int16_t* flags)
{
    if (r->type != kObtEntryReference) return false;
    const unsigned char* opt = obDataAt(r, 78, 1);
    // The byte at 78 switches the name on. The first 32-bit value of the data is used as its
    // length, and obDataAt must answer for that whole span before the label is read.
    if (!opt || !*opt || !obDataAt(r, 0, obDataI32(r, 0))) return false;
    erfLabelText(obDataAt(r, 0, 0), text);
    *flags = obDataI16(r, 6);
    return true;
}

// The type is tested first, so fldIsSingleLine is asked only about entry kinds.
bool singleLine(GmHandle h) { return fldIsEntryType(obGetType(h)) && fldIsSingleLine(h); }

// Old entry fields read from a file become simple-text objects.
GmHandle upgrade(GmHandle h) { return obGetType(h) == kObtSimpleField ? txUpgradeType51(h) : h; }

const ObKindOps kFieldOps = [] {
    // Starts zeroed, so an operation not assigned below stays empty.
    ObKindOps k = {};
    k.draw = draw;
    k.size = size;
    k.scale = scale;
    k.captionText = captionText;
    k.singleLine = singleLine;
    k.upgrade = upgrade;
    return k;
}();

// Has to agree with the switches above: a type listed here but missing there falls to their
// default, and one handled there but not listed is not registered.
const int16_t kFieldTypes[] = {
    kObtEntry, kObtListField, kObtEquationField, kObtSimpleField, kObtButton, kObtCheckbox,
    kObtRadioButton, kObtGroupBox, kObtCalendar, kObtCounter, kObtEntryReference,
};
}  // namespace

void fldRegisterKinds()
{
    // The count comes from the array itself, so a new row needs no change here. Both tables are
    // static and last for the whole run.
    obRegisterKinds(kFieldTypes, static_cast<int>(sizeof kFieldTypes / sizeof kFieldTypes[0]), &kFieldOps);
}
