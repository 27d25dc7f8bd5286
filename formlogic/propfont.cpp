// Fonts by object kind, their copy over a tree and the font attributes of
// controls and buttons.
#include "formlogic/propfont.h"
#include "formlogic/fld51font.h"
#include <cstring>
#include "formlogic/btnobj.h"
#include "formlogic/cntobj.h"
#include "formlogic/ctlobj.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "formlogic/proptree.h"
#include "model/obdata.h"
#include "model/obgroup.h"
#include "model/objtypes.h"
#include "richtext/tx3d.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txnote.h"
#include "richtext/txtext.h"

namespace {
bool isControlKind(int16_t t) { return t == kObtCheckbox || t == kObtRadioButton || t == kObtGroupBox; }
bool isFieldObjKind(int16_t t) { return fldIsEntryType(t) || t == kObtSimpleField; }

// Runs fn on the locked fixed part of the kind's record; false when the
// record is not of that kind or too short.
template <class T, class Fn>
bool withData(GmHandle h, T* (*dataOf)(ObjRec*), bool (*accept)(int16_t), Fn&& fn)
{
    GmLock<ObjRec> r(h);
    if (!r || !accept(r->type)) return false;
    T* d = dataOf(r.get());
    if (!d) return false;
    fn(d);
    return true;
}

NoteData* noteDataOf(ObjRec* r) { return reinterpret_cast<NoteData*>(obDataAt(r, 0, kNoteDataSize)); }
bool isNote(int16_t t) { return t == kObtNote; }
bool isButton(int16_t t) { return t == kObtButton; }

bool hasFontKind(int16_t t)
{
    return (t >= 40 && t <= 45) || t == 51 || t == 54 || t == 57 || t == 58 || t == 116 || t == 124 || t == 138 ||
           t == 210 || t == 297;
}

bool attrOf(const LOGFONTA& lf, int attribute) { return txLfGetAttr(&lf, attribute); }

// The font with the attribute turned on or off; false when it already was.
bool withAttr(LOGFONTA* lf, int attribute, bool on)
{
    if (attrOf(*lf, attribute) == on) return false;
    txLfSetAttr(lf, attribute, on);
    return true;
}

bool btnGetFont(GmHandle h, LOGFONTA* out)
{
    return withData<ButtonData>(h, btnDataOf, isButton, [&](ButtonData* d) { *out = d->font; });
}
}  // namespace

bool propGetFont(GmHandle obj, LOGFONTA* out)
{
    if (!obj || !out) return false;
    LOGFONTA lf;
    memset(&lf, 0, sizeof lf);
    bool found = false;
    const int16_t type = obGetType(obj);
    switch (type) {
    case kObt3DText: tx3dGetFont(obj, &lf); found = true; break;
    case kObtText:
        if (TxFormat* f = txLockFormat(obj)) {
            lf = f->font;
            gmUnlock(obj);
            found = true;
        }
        break;
    case kObtEntry:
    case kObtListField:
    case kObtEquationField:
    case kObtSimpleField:
        found = withData<EntryFieldData>(obj, fldDataOf, isFieldObjKind, [&](EntryFieldData* d) { lf = d->font; });
        break;
    case kObtButton: found = btnGetFont(obj, &lf); break;
    case kObtCheckbox:
    case kObtRadioButton:
    case kObtGroupBox: found = ctlGetLogFont(obj, &lf); break;
    case kObtCounter: found = cntGetFont(obj, &lf); break;
    case kObtEntryReference: found = erfGetFont(obj, &lf); break;
    case kObtLabel: txGetSimpleFont(obj, &lf); found = true; break;
    case kObtNote:
        found = withData<NoteData>(obj, noteDataOf, isNote, [&](NoteData* d) { lf = d->format.font; });
        break;
    default: break;
    }
    if (found) *out = lf;
    return found;
}

void propSetFont(HWND ws, GmHandle obj, const LOGFONTA* lf)
{
    if (!obj || !lf) return;
    switch (obGetType(obj)) {
    case kObt3DText: tx3dSetFont(obj, lf); break;
    case kObtText: txSetFont(ws, obj, lf); break;
    case kObtEntry:
    case kObtListField:
    case kObtEquationField: fldSetFont(ws, obj, lf); break;
    case kObtSimpleField: fld51SetFont(ws, obj, lf); break;
    case kObtButton: btnSetFont(ws, obj, lf); break;
    case kObtCheckbox:
    case kObtRadioButton:
    case kObtGroupBox: ctlSetLogFont(obj, lf); break;
    case kObtCounter: cntSetFont(ws, obj, lf); break;
    case kObtEntryReference: erfSetFont(ws, obj, lf); break;
    case kObtLabel: txSetSimpleFont(ws, obj, lf); break;
    case kObtNote: withData<NoteData>(obj, noteDataOf, isNote, [&](NoteData* d) { d->format.font = *lf; }); break;
    default: break;
    }
}

bool propFindFont(GmHandle obj, LOGFONTA* out)
{
    bool found = false;
    obWalkTree(obj, true, [&](GmHandle s) {
        found = propGetFont(s, out);
        return found;
    });
    return found;
}

void propSetFontTree(HWND ws, GmHandle obj, const LOGFONTA* lf)
{
    propSetInTree(obj, [&](GmHandle s) {
        propSetFont(ws, s, lf);
        const int16_t t = obGetType(s);
        if (t == kObtGroup || t == kObtChain) obGetGroupRect(nullptr, s);
    });
}

void propSetFontSize(HWND ws, GmHandle obj, int32_t height)
{
    switch (obGetType(obj)) {
    case kObtText: txSetSize(ws, obj, height); return;
    case kObtLabel: txSetSimpleSize(ws, obj, height); return;
    default: break;
    }
    LOGFONTA lf;
    if (!propFindFont(obj, &lf)) return;
    lf.lfHeight = height;
    propSetFont(ws, obj, &lf);
}

void propSetFontSizeTree(HWND ws, GmHandle obj, int32_t height)
{
    propSetInTree(obj, [&](GmHandle s) {
        propSetFontSize(ws, s, height);
        const int16_t t = obGetType(s);
        if (t == kObtGroup || t == kObtChain) obGetGroupRect(nullptr, s);
    });
}

bool obTreeHasFont(GmHandle obj)
{
    return obWalkTree(obj, true, [](GmHandle s) { return hasFontKind(obGetType(s)); });
}

bool ctlGetLogFont(GmHandle ctl, LOGFONTA* out)
{
    if (!out) return false;
    return withData<CtlFieldData>(ctl, ctlDataOf, isControlKind, [&](CtlFieldData* d) { *out = d->font; });
}

void ctlSetLogFont(GmHandle ctl, const LOGFONTA* lf)
{
    if (!lf) return;
    if (withData<CtlFieldData>(ctl, ctlDataOf, isControlKind, [&](CtlFieldData* d) {
            d->font = *lf;
            d->labelWidth = 0;
        }))
        ctlFitRect(ctl);
}

bool ctlGetFontAttr(GmHandle ctl, int attribute)
{
    LOGFONTA lf;
    return ctlGetLogFont(ctl, &lf) && attrOf(lf, attribute);
}

void ctlSetFontAttr(HWND, GmHandle ctl, int attribute, bool on)
{
    LOGFONTA lf;
    if (ctlGetLogFont(ctl, &lf) && withAttr(&lf, attribute, on)) ctlSetLogFont(ctl, &lf);
}

void ctlSetFontAttrEx(HWND ws, GmHandle ctl, int attribute, bool on) { ctlSetFontAttr(ws, ctl, attribute, on); }

bool btnGetFontAttr(GmHandle button, int attribute)
{
    LOGFONTA lf;
    return btnGetFont(button, &lf) && attrOf(lf, attribute);
}

void btnSetFontAttr(HWND ws, GmHandle button, int attribute, bool on)
{
    LOGFONTA lf;
    if (btnGetFont(button, &lf) && withAttr(&lf, attribute, on)) btnSetFont(ws, button, &lf);
}
