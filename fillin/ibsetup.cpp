// Set-up of field and counter boxes.
#include "fillin/ibsetup.h"
#include <cstring>
#include <string>
#include "fillin/fisaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/ibmsgtext.h"
#include "fillin/ibvalue.h"
#include "formlogic/cntobj.h"
#include "formlogic/fdo.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "formlogic/fldvaluetype.h"
#include "model/layer.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// The form is asked for when the window has workspace state; without a window, state or form the
// answer is no.
bool hiddenBoxesEnabled(HWND w)
{
    GmHandle form = w && wsGetState(w) ? wsGetForm(w) : nullptr;
    return form && fdoHiddenBoxesEnabled(form);
}

// Narrower than ibIsStampType, which also counts type 17.
bool isStampType(int16_t t)
{
    switch (t) {
    case 8: case 9: case 15: case 16: case 18: case 19: return true;
    default: return false;
    }
}
}  // namespace

int16_t ibBoxDataType(int32_t propMask, int16_t dataType)
{
    if (!(propMask & 4)) return dataType;
    return fldIsNumericType(dataType) ? dataType : 7;
}

bool ibTabStopRule(bool hiddenEnabled, bool hidden, int32_t propMask, int16_t dataType, int16_t inputMode)
{
    if (hidden && !hiddenEnabled) return false;
    if (isStampType(dataType)) return false;
    return !(propMask & 4) && (inputMode == 1 || inputMode == 3);
}

bool ibObjIsHidden(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    // An object that cannot be locked counts as visible.
    if (!r) return false;
    return lyrIsHidden(r->layer) || (r->flags & kObfHide) != 0;
}

bool ibInitEntryBox(HWND w, InputBoxRec* box, int16_t index, GmHandle obj, bool withValues)
{
    if (!box) return false;
    const int16_t kind = obGetType(obj);
    if (kind != kObtEntry && kind != kObtListField && kind != kObtEquationField) return false;
    EntryFieldData d;
    {
        GmLock<ObjRec> r(obj);
        const EntryFieldData* p = r ? fldDataOf(r.get()) : nullptr;
        if (!p) return false;
        // The field data is copied out, so the calls below can use it after the lock has ended.
        d = *p;
    }
    const int32_t mask = static_cast<int32_t>(d.propMask);
    // The derived type, not the field's own, goes into both the tab rule and the box. A field with
    // an equation and a non-numeric type therefore gets a box of type 7.
    const int16_t type = ibBoxDataType(mask, d.dataType);
    const bool hidden = ibObjIsHidden(obj);
    // An equation field is no tab stop whatever its mask says, so the kind is tested before the
    // rule.
    const bool tab = kind != kObtEquationField && ibTabStopRule(hiddenBoxesEnabled(w), hidden, mask, type, d.fillMode);
    PageRect rect;
    obGetRect(obj, &rect);
    ibInit(box, obj, kind, type, d.fillMode, d.align, d.frameStyle, d.displayFormat, mask, index, kIbNotInTable,
           kIbNotInTable, -1, hidden, tab, tab, fldIsSingleLine(obj), &rect);
    box->maxChars = d.maxChars;
    // Without values, neither the default text nor the linked database is touched.
    if (!withValues) return true;
    ibFreeValue(box);
    if (mask & kFpDefault) {
        // kFpDefault serves twice: as the bit in the mask that tells the property is there, and as
        // the id it is read by.
        GmHandle text = fldGetPropDup(obj, kFpDefault);
        if (text) {
            std::string s;
            {
                GmLock<char> t(text);
                s.assign(t.get(), strnlen(t.get(), gmSize(text)));
            }
            gmFree(text);
            // The result is not looked at: a default that the entry check refuses leaves the box
            // empty, and the set-up still succeeds.
            if (!s.empty()) ibSetValueText(w, box, s.c_str(), static_cast<int32_t>(s.size()) + 1);
        }
    }
    ibInitLinkedDb(w, box);
    return true;
}

bool ibInitCounterBox(HWND w, InputBoxRec* box, int16_t index, GmHandle obj, bool withValues)
{
    (void)w;
    if (!box || obGetType(obj) != kObtCounter) return false;
    CounterData d;
    {
        GmLock<ObjRec> r(obj);
        const CounterData* p = r ? cntDataOf(r.get()) : nullptr;
        if (!p) return false;
        d = *p;
    }
    PageRect rect;
    obGetRect(obj, &rect);
    // The number format sits in the counter's data after the step.
    ibInit(box, obj, kObtCounter, 5, 2, d.align, d.frameStyle, d.reserved3, 0, index, kIbNotInTable, kIbNotInTable,
           -1, ibObjIsHidden(obj), false, false, true, &rect);
    // With values, the box is just emptied. The number itself comes later from ibInitialValue,
    // which copies the window's counter value.
    if (withValues) ibFreeValue(box);
    return true;
}

void fisNoteCounter(HWND w, GmHandle obj)
{
    if (obGetType(obj) != kObtCounter) return;
    CounterData d;
    {
        GmLock<ObjRec> r(obj);
        const CounterData* p = r ? cntDataOf(r.get()) : nullptr;
        if (!p) return;
        d = *p;
    }
    fis::change(w, [&](FillStateRec* s) {
        // Once a counter is noted, later ones change nothing: after one with start 100 and step 5,
        // a second with start 1 and step 1 leaves 100 and 5 in place.
        if (s->counterFound) return;
        s->counterFound = 1;
        s->counterSource = d.counterType;
        s->counterStart = d.base;
        s->counterStep = d.increment;
    });
}
