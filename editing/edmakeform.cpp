// New form objects: fields, buttons, check boxes, radio buttons, group
// boxes, calendars and labels, with the page's field record and font and
// the next automatic name of their kind.
#include <cstring>
#include "editing/edmake.h"
#include "editing/edmakeint.h"
#include "formlogic/btnobj.h"
#include "formlogic/calobj.h"
#include "formlogic/cntmake.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldrec.h"
#include "model/objgeom.h"
#include "richtext/txtext.h"
#include "workspace/wsnames.h"

namespace {
const int32_t kWhite = 0xFFFFFF, kLightGrey = 0xC0C0C0;

unsigned char* at(ObjRec* r, int32_t offset) { return reinterpret_cast<unsigned char*>(r) + offset; }

EdDone makeField(EdMakeCtx& c)
{
    const int32_t offset = edGrow(c.h, kFldFixedSize);
    if (offset < 0) return EdDone::Failed;
    {
        GmLock<ObjRec> r(c.h);
        r->fillKind = kFillSolid;
        EntryFieldData d;
        memcpy(&d, c.fieldRec, sizeof d);
        // The page's record is the head of a field; the properties it may
        // count belong to no new field.
        d.propMask = 0;
        d.propCount = 0;
        d.propBytes = 0;
        if (c.kind == kObtEquationField) fldInitComputed(&d, true);
        if (c.kind == kObtListField) fldSetListFlag(&d, true);
        memcpy(at(r.get(), offset), &d, sizeof d);
    }
    return edApplyAutoName(c, nmNextField) ? EdDone::Ok : EdDone::Failed;
}

EdDone makeButton(EdMakeCtx& c)
{
    const int32_t offset = edGrow(c.h, kBtnFixedSize);
    if (offset < 0) return EdDone::Failed;
    {
        GmLock<ObjRec> r(c.h);
        r->fillKind = kFillSolid;
        ButtonData b = {};
        b.ownLength = kBtnFixedSize;
        b.font = edDefaultFont(c);
        b.align = kBtnAlignCentred;
        memcpy(at(r.get(), offset), &b, sizeof b);
        if (r->backColor == kWhite) r->backColor = kLightGrey;
    }
    return edApplyAutoName(c, nmNextButton) ? EdDone::Ok : EdDone::Failed;
}

EdDone makeControl(EdMakeCtx& c)
{
    int32_t length, need;
    {
        GmLock<ObjRec> r(c.h);
        length = r->length;
        need = ctlFixedSize + r->nameLen;
    }
    if (length < need && edGrow(c.h, need - length) < 0) return EdDone::Failed;
    {
        GmLock<ObjRec> r(c.h);
        CtlFieldData d = {};
        d.flags = kCtl3D;
        d.font = edDefaultFont(c);
        memcpy(at(r.get(), kObHeaderSize + r->nameLen), &d, sizeof d);
    }
    bool (*next)(HWND, GmHandle, char*) = c.kind == kObtCheckbox      ? nmNextCheckBox
                                          : c.kind == kObtRadioButton ? nmNextRadioBtn
                                                                      : nmNextGroupBox;
    return edApplyAutoName(c, next) ? EdDone::Ok : EdDone::Failed;
}

// Counters and entry references take the page field record's alignment
// and frame and the page's font.
EdDone makeCounterOrRef(EdMakeCtx& c)
{
    EntryFieldData f;
    memcpy(&f, c.fieldRec, sizeof f);
    GmHandle h = c.kind == kObtCounter ? cntNew(c.h, &edDefaultFont(c), f.align, f.frameStyle, f.corner)
                                       : erfNew(c.h, &edDefaultFont(c), f.align, f.frameStyle, f.corner);
    if (!h) return EdDone::Failed;
    c.h = h;
    return EdDone::Ok;
}

// Type 131: fill kind 1 and 26 bytes of type data holding their own length.
EdDone makeObj131(EdMakeCtx& c)
{
    const int32_t offset = edGrow(c.h, kEdObj131DataSize);
    if (offset < 0) return EdDone::Failed;
    GmLock<ObjRec> r(c.h);
    r->fillKind = kFillSolid;
    memcpy(at(r.get(), offset), &kEdObj131DataSize, sizeof kEdObj131DataSize);
    return EdDone::Ok;
}

EdDone makeLabel(EdMakeCtx& c)
{
    // The block's head and the NUL of its empty text.
    const int32_t offset = edGrow(c.h, kTxSimpleFixed - kObHeaderSize);
    if (offset < 0) return EdDone::Failed;
    GmLock<ObjRec> r(c.h);
    r->fillKind = kFillSolid;
    TxSimpleBlock b = {};
    b.font = edDefaultFont(c);
    memcpy(at(r.get(), offset), &b, sizeof b);
    return EdDone::Ok;
}
}  // namespace

EdDone edMakeFormObj(EdMakeCtx& c)
{
    switch (c.kind) {
    case kObtEntry: case kObtListField: case kObtEquationField: return makeField(c);
    case kObtButton: return makeButton(c);
    case kObtCheckbox: case kObtRadioButton: case kObtGroupBox: return makeControl(c);
    case kObtCalendar: return calCreate(c.h, &c.rect, &edDefaultFont(c)) ? EdDone::Ok : EdDone::Failed;
    case kObtLabel: return makeLabel(c);
    case kObtCounter: case kObtEntryReference: return makeCounterOrRef(c);
    case kEdObj131: return makeObj131(c);
    default: return EdDone::Failed;
    }
}
