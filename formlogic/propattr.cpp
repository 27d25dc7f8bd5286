// Alignment and frame by object kind.
#include "formlogic/propattr.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "formlogic/proptree.h"
#include "model/obdata.h"
#include "model/objtypes.h"
#include "richtext/txattr.h"
#include "richtext/txnote.h"

namespace {
bool isFieldKind(int16_t t) { return fldIsEntryType(t) || t == kObtSimpleField; }

// Locked fixed parts by kind; null for another kind or a short record.
struct Parts {
    explicit Parts(GmHandle h) : lock(h)
    {
        if (!lock) return;
        const int16_t t = lock->type;
        if (isFieldKind(t)) field = fldDataOf(lock.get());
        else if (t == kObtCounter) counter = cntDataOf(lock.get());
        else if (t == kObtEntryReference) ref = erfDataOf(lock.get());
        else if (t == kObtNote) note = reinterpret_cast<NoteData*>(obDataAt(lock.get(), 0, kNoteDataSize));
    }
    GmLock<ObjRec> lock;
    EntryFieldData* field = nullptr;
    CounterData* counter = nullptr;
    EntryRefData* ref = nullptr;
    NoteData* note = nullptr;
};
}  // namespace

int16_t propGetAlign(GmHandle obj)
{
    if (obGetType(obj) == kObtLabel) return txGetSimpleAlign(obj);
    Parts p(obj);
    if (p.field) return p.field->align;
    if (p.counter) return p.counter->align;
    if (p.ref) return p.ref->align;
    if (p.note) return static_cast<int16_t>(p.note->format.align);
    return 0;
}

int16_t propGetAlignTree(GmHandle obj) { return propFirstInTree<int16_t>(obj, propGetAlign); }

void propSetAlign(GmHandle obj, int16_t align)
{
    const int16_t t = obGetType(obj);
    if (t == kObtLabel) {
        txSetSimpleAlign(obj, align);
        return;
    }
    if (isFieldKind(t)) {
        fldSetAlign(obj, align);
        return;
    }
    Parts p(obj);
    if (p.counter) p.counter->align = align;
    if (p.ref) p.ref->align = align;
    if (p.note) p.note->format.align = static_cast<uint16_t>(align);
}

void propSetAlignTree(GmHandle obj, int16_t align)
{
    propSetInTree(obj, [align](GmHandle s) { propSetAlign(s, align); });
}

bool propGetFrame(GmHandle obj, int16_t* style, uint32_t* corner)
{
    int16_t s = 0;
    uint32_t c = 0;
    bool found = true;
    if (obGetType(obj) == kObtLabel) {
        int32_t packed = 0;
        txGetSimpleFrame(obj, &s, &packed);
        c = static_cast<uint32_t>(packed);
    } else {
        Parts p(obj);
        if (p.field) s = p.field->frameStyle, c = p.field->corner;
        else if (p.counter) s = p.counter->frameStyle;
        else if (p.ref) s = p.ref->frameStyle, c = p.ref->corner;
        else if (p.note) s = p.note->frameStyle;
        else found = false;
    }
    if (style) *style = s;
    if (corner) *corner = c;
    return found;
}

bool propGetFrameTree(GmHandle obj, int16_t* style, uint32_t* corner)
{
    GmHandle found = nullptr;
    propWalkTree(obj, [&](GmHandle s) {
        int16_t st = 0;
        if (propGetFrame(s, &st, nullptr) && st != 0) found = s;
        return found != nullptr;
    });
    if (found) return propGetFrame(found, style, corner);
    if (style) *style = 0;
    if (corner) *corner = 0;
    return false;
}

void propSetFrame(GmHandle obj, int16_t style, uint32_t corner)
{
    if (obGetType(obj) == kObtLabel) {
        txSetSimpleFrame(obj, style, static_cast<int32_t>(corner));
        return;
    }
    Parts p(obj);
    if (p.field) {
        if (style != p.field->frameStyle || (style & 3) == 0) p.field->corner = 0;
        p.field->frameStyle = style;
    } else if (p.counter) {
        p.counter->frameStyle = style;
        p.counter->corner = corner;
    } else if (p.ref) {
        p.ref->frameStyle = style;
        p.ref->corner = corner;
    } else if (p.note) {
        p.note->frameStyle = style;
    }
}

void propSetFrameTree(GmHandle obj, int16_t style, uint32_t corner)
{
    propSetInTree(obj, [=](GmHandle s) { propSetFrame(s, style, corner); });
}
