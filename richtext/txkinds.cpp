// Each operation of the model's kind table for the text types: a switch
// over the types of this library that calls the type's own function.
#include "richtext/txkinds.h"
#include "richtext/txcode.h"
#include "richtext/txcolor.h"
#include "richtext/txobj.h"
#include "richtext/tx3d.h"
#include "richtext/txpaint.h"
#include "richtext/txresize.h"
#include "richtext/txtext.h"
#include "richtext/txnote.h"
#include "model/obkind.h"
#include "model/objtree.h"

namespace {
// False tells the caller that the type has no drawing here. A type added to kTextTypes needs its
// own case in these switches, or it ends in their default.
bool textKindDraw(HDC dc, ObjRec* r)
{
    switch (r->type) {
    case kObtText: txDraw(dc, r); break;
    case kObtLabel: txDrawSimpleObj(dc, r); break;
    case kObt3DText: tx3dDraw(dc, r); break;
    default: return false;
    }
    return true;
}

// On false *n is left unset, so the caller must test the answer first.
bool textKindSize(ObjRec* r, int32_t* n)
{
    switch (r->type) {
    case kObtText: *n = txCalcSizeLocked(r); break;
    case kObtLabel: *n = txSimpleSize(r); break;
    case kObt3DText: *n = tx3dCalcSize(r); break;
    default: return false;
    }
    return true;
}

// Labels have no case here and answer NotMine, as they do in rect.
ObkDone rotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    switch (obGetType(h)) {
    case kObtText: txRotate(h, &pivot, angle); return ObkDone::Done;
    case kObt3DText: tx3dRotate(h, pivot, angle); return ObkDone::Done;
    default: return ObkDone::NotMine;
    }
}

// Text and labels answer DoneNoFill while 3D text answers Done, so the two results must not be
// merged.
ObkDone scale(GmHandle h, const PageRect* rect)
{
    switch (obGetType(h)) {
    case kObtText: txResize(h, rect); return ObkDone::DoneNoFill;
    case kObtLabel: txResizeSimpleObj(h, rect); return ObkDone::DoneNoFill;
    case kObt3DText: tx3dScale(h, rect); return ObkDone::Done;
    default: return ObkDone::NotMine;
    }
}

bool rect(GmHandle h, PageRect* out)
{
    PageRect own;
    switch (obGetType(h)) {
    // The recalculation runs even when the caller wants no rectangle; own then takes the result
    // and is dropped.
    case kObtText: txRecalcRect(out ? out : &own, h); return true;
    case kObt3DText:
        // Stored by the operation; the stored one is answered.
        tx3dCalcRect(&own, h);
        if (out) obGetRect(h, out);
        return true;
    default: return false;
    }
}

bool rightFixed(GmHandle h) { return obGetType(h) == kObtText && txIsRightFixed(h); }

// 3D text has no case and answers false, leaving its colours unchanged by this call.
bool resetColor(GmHandle h, int32_t color, int role)
{
    switch (obGetType(h)) {
    case kObtText: txResetColor(nullptr, h, color, role); return true;
    case kObtLabel: txResetSimpleColor(nullptr, h, color, role); return true;
    default: return false;
    }
}

int32_t checkText(const char* s, int32_t room) { return txCheckText(s, room); }

// Operations not set here stay null from the empty initializer. The table may be filled during
// static initialization, so txRegisterKinds should not be called from another file's static
// initializer.
const ObKindOps kTextOps = [] {
    ObKindOps k = {};
    k.draw = textKindDraw;
    k.size = textKindSize;
    k.rotate = rotate;
    k.scale = scale;
    k.rect = rect;
    k.rightFixed = rightFixed;
    k.resetColor = resetColor;
    k.checkText = checkText;
    return k;
}();

const int16_t kTextTypes[] = {kObtText, kObtLabel, kObt3DText};
}  // namespace

void txRegisterKinds()
{
    // The count follows from the array, 6 bytes over 2 giving 3. The table is passed by address
    // and lives as long as the program.
    obRegisterKinds(kTextTypes, static_cast<int>(sizeof kTextTypes / sizeof kTextTypes[0]), &kTextOps);
    noteRegisterKind();
}
