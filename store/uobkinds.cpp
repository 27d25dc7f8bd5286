// Each operation of the model's kind table for user objects and anchors.
#include "store/uobkinds.h"
#include "store/ancobj.h"
#include "store/uoobj.h"
#include "model/obkind.h"
#include "model/objtree.h"

namespace {
bool draw(HDC dc, ObjRec* r)
{
    switch (r->type) {
    case kObtAnchor: ancDraw(dc, r); return true;
    case kObtUserObject: uoDraw(dc, r); return true;
    default: return false;
    }
}

bool size(ObjRec* r, int32_t* n)
{
    switch (r->type) {
    case kObtAnchor: *n = ancRecordLength(r); return true;
    case kObtUserObject: *n = uoRecordSize(r); return true;
    default: return false;
    }
}

// Anchors are left alone by a scale.
ObkDone scale(GmHandle h, const PageRect* rect)
{
    // An anchor gets NotMine, as does a type outside the table, so uoResize sees user objects
    // only.
    if (obGetType(h) != kObtUserObject) return ObkDone::NotMine;
    uoResize(h, rect);
    return ObkDone::Done;
}

// The answer is false even when the margin was set. The rectangle is not touched, and for an
// anchor the margin stays as the caller passed it.
bool extents(ObjRec* r, PageRect*, int32_t* margin)
{
    if (r->type == kObtUserObject) *margin = uoFrameWidth(r);
    return false;
}

const ObKindOps kUserObjectOps = [] {
    ObKindOps k = {};
    k.draw = draw;
    k.size = size;
    k.scale = scale;
    k.extents = extents;
    return k;
}();

const int16_t kUserObjectTypes[] = {kObtAnchor, kObtUserObject};
}  // namespace

void uobRegisterKind()
{
    // The sizeof counts a type added to kUserObjectTypes, but the type also needs its own case in
    // draw and size, which answer false without one.
    obRegisterKinds(kUserObjectTypes, static_cast<int>(sizeof kUserObjectTypes / sizeof kUserObjectTypes[0]),
                    &kUserObjectOps);
}
