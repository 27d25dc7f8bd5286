// The fill commands of the Attribute menu and the Fill button.
#include "editing/edfill.h"
#include <cstring>
#include "editing/cgdlg.h"
#include "editing/edattr.h"
#include "editing/gptmode.h"
#include "editing/kinddata.h"
#include "editing/ptndlg.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "model/obfill.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Null answers false, so a missing selection and an open shape take the same branch in callers
// that test only this.
bool isClosedShape(GmHandle obj) { return obj && obIsClosedShape(obGetType(obj)); }

// The kinds whose presence in a tree lets the fill kind commands change it.
bool fieldLike(int16_t t)
{
    switch (t) {
    case kObtEntry: case kObtEquationField: case kObtListField: case kObtEntryReference: case kObtUserObject:
    case kObtCalendar: case kObtCounter: case kObtSimpleField: case kObtLabel:
        return true;
    default:
        return false;
    }
}

// The object's own type is asked first. Failing that, one field-like member anywhere in the tree
// is enough. Other members are not tested with obCanFill, so a group whose own type takes no fill
// and that holds no field-like member sends the command to the page defaults.
bool takesFillKind(GmHandle obj)
{
    if (!obj) return false;
    if (obCanFill(obGetType(obj))) return true;
    return obWalkTree(obj, true, [](GmHandle s) { return fieldLike(obGetType(s)); });
}

FillPattern defaultPattern(HWND ws)
{
    FillPattern p;
    // Initialised first because the answer of wsGetPageProp is not checked here; without a stored
    // pattern the initial one is returned.
    obPatternInit(&p);
    wsGetPageProp(ws, kPgaPattern, &p);
    return p;
}

// The empty pattern: not a whole 8 x 8 record, or nothing but background.
bool isEmptyPattern(const FillPattern& p)
{
    // A record of the wrong size counts as empty whatever its rows hold. In a whole record 0xFF is
    // a row of background, so a single row of 0xFE already makes the pattern non-empty.
    if (p.size != 24 || p.width != 8 || p.height != 8) return true;
    for (uint8_t b : p.rows)
        if (b != 0xFF) return false;
    return true;
}

bool readDefaultGradient(HWND ws, FillGradient* g)
{
    // Cleared first so that kind stays 0, and the answer false, when the page yields no gradient.
    memset(g, 0, sizeof *g);
    wsGetPageProp(ws, kPgaGradient, g);
    return g->kind > 0;
}

bool readPattern(GmHandle obj, FillPattern* out)
{
    // The lock lasts to the end of the function, because p points into the record and is valid
    // only while it is held. On false, out is left untouched and the caller supplies its own
    // default.
    GmLock<ObjRec> r(obj);
    const unsigned char* p = r ? obGetPatternFill(r.get()) : nullptr;
    if (!p) return false;
    memcpy(out, p, sizeof *out);
    return true;
}

bool readGradient(GmHandle obj, FillGradient* out)
{
    GmLock<ObjRec> r(obj);
    const FillGradient* g = r ? obGradFill(r.get()) : nullptr;
    if (!g) return false;
    memcpy(out, g, sizeof *out);
    return true;
}

bool editDefaultPattern(HWND ws)
{
    FillPattern p = defaultPattern(ws);
    if (!ptnSelectDialog(ws, &p)) return false;
    wsSetPageProp(ws, kPgaPattern, &p);
    return true;
}

bool editDefaultGradient(HWND ws)
{
    FillGradient g;
    readDefaultGradient(ws, &g);
    obGradInit(&g);
    // A page default has no object to preview on, hence the null object and rectangle.
    if (!cgDialog(ws, nullptr, &g, nullptr)) return false;
    wsSetPageProp(ws, kPgaGradient, &g);
    return true;
}

// A scratch copy for the gradient dialog's preview: the record alone, its
// links cleared so that nothing reaches the page through it.
GmHandle previewCopy(GmHandle obj)
{
    // The caller owns the copy and must release it with gmFree on each way out.
    GmHandle copy = obDupRecord(obj);
    if (!copy) return nullptr;
    GmLock<ObjRec> r(copy);
    r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    return copy;
}

// Hollow or solid on every member of the tree that takes a fill.
void setPlainFillTree(GmHandle obj, uint8_t kind)
{
    // Answering false keeps the walk going, so the whole tree is visited and members that take no
    // fill are just passed over.
    obWalkTree(obj, true, [kind](GmHandle s) {
        if (obCanFill(obGetType(s))) edSetPlainFill(s, kind);
        return false;
    });
}

// Posted rather than sent, so the dialog command runs only after the current command has returned.
void fillPost(HWND ws, int id) { PostMessageA(ws, WM_COMMAND, static_cast<WPARAM>(id), 0); }

// The kind is stored even when the pattern or gradient to go with it is still empty; the posted
// command then lets the user choose one. The answer tells only whether the kind differs: going
// from 1 to 2 gives true, choosing 2 again gives false.
bool setDefaultFillKind(HWND ws, int kind)
{
    if (kind == kFillPattern && isEmptyPattern(defaultPattern(ws))) fillPost(ws, kEdCmdFillPattern);
    FillGradient g;
    if (kind == kFillGradient && !readDefaultGradient(ws, &g)) fillPost(ws, kEdCmdGradientType);
    uint8_t old = 0;
    wsGetPageProp(ws, kPgaFillKind, &old);
    const uint8_t k = static_cast<uint8_t>(kind);
    wsSetPageProp(ws, kPgaFillKind, &k);
    return old != k;
}
}  // namespace

bool edSetPlainFill(GmHandle obj, uint8_t kind)
{
    int32_t length = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        if (r->fillKind == kFillPattern || r->fillKind == kFillGradient) {
            // The size to cut follows from the old kind, so this must come before fillKind is
            // overwritten below.
            const int32_t extra = obFillExtraSize(r->fillKind);
            unsigned char* place = obGetFillRec(r.get());
            unsigned char* base = reinterpret_cast<unsigned char*>(r.get());
            if (place && extra > 0) {
                const int32_t at = static_cast<int32_t>(place - base);
                // Closes the gap by moving the tail down. With a length of 200, the fill record at
                // offset 120 and an extra of 24, the 56 bytes from offset 144 move to 120 and the
                // length becomes 176.
                memmove(place, place + extra, static_cast<size_t>(r->length - at - extra));
                r->length -= extra;
            }
        }
        r->fillKind = kind;
        // Copied out so that the reallocation can run after the lock is released at the end of
        // this block.
        length = r->length;
    }
    // Giving back the dropped bytes may fail; the record is whole either way.
    obReAlloc(obj, length);
    return true;
}

bool edFillPattern(HWND ws, GmHandle sel)
{
    udClear(ws);
    // The target may be another object than the selection. The fill is changed on obj, while the
    // lock check, the undo step and the redraw work on sel.
    GmHandle obj = edAttrTarget(sel);
    if (!isClosedShape(obj)) return editDefaultPattern(ws);
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "change the pattern of");
        return false;
    }
    FillPattern p;
    if (!readPattern(obj, &p)) p = defaultPattern(ws);
    if (!ptnSelectDialog(ws, &p)) return false;
    // Recorded only after OK and before the first change: a cancelled dialog leaves no step, and
    // without a step the object is not touched.
    if (!udRecordDelete(ws, sel)) return false;
    obSetPatternFill(obj, &p);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

int edGradientEdit(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!isClosedShape(sel) || obGetFillKind(sel) != kFillGradient) return 0;
    return gptEnterEdit(ws, sel);
}

bool edGradientType(HWND ws, GmHandle sel)
{
    udClear(ws);
    GmHandle obj = edAttrTarget(sel);
    if (!obj) return editDefaultGradient(ws);
    // Unlike the Pattern command, a selected object that is no closed shape ends here and does not
    // fall back to the page default.
    if (!isClosedShape(obj)) return false;
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "the color gradient of");
        return false;
    }
    FillGradient def;
    readDefaultGradient(ws, &def);
    obGradInit(&def);
    GmHandle copy = previewCopy(obj);
    if (!copy) return false;
    const bool hadGradient = obGetFillKind(obj) == kFillGradient;
    FillGradient g;
    // A shape without a gradient gets the default one on the copy only, so that readGradient below
    // finds a record. The real object stays as it is until OK.
    if (!hadGradient) gptApplyTemplate(copy, &def);
    if (!readGradient(copy, &g)) {
        gmFree(copy);
        return false;
    }
    PageRect rect;
    obGetRect(copy, &rect);
    if (!cgDialog(ws, copy, &g, &rect)) {
        gmFree(copy);
        return false;
    }
    // The dialog works on the copy, so its colours must be fetched before the copy is freed.
    int32_t colours[3];
    {
        GmLock<ObjRec> r(copy);
        colours[0] = r->lineColor;
        colours[1] = r->fillColor;
        colours[2] = r->backColor;
    }
    gmFree(copy);
    if (!udRecordDelete(ws, sel)) return false;
    // The shape must hold a gradient record before gptSetRecord can put the edited values into it.
    // If that fails, the undo step just made is dropped again.
    if (!hadGradient && !gptApplyTree(obj, &def)) {
        udClear(ws);
        return false;
    }
    gptSetRecord(obj, &g);
    obSetAttr(obj, kAttrColors, colours);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edSetFillKind(HWND ws, GmHandle sel, int kind)
{
    udClear(ws);
    if (kind < kFillNone || kind > kFillGradient) return false;
    GmHandle obj = edAttrTarget(sel);
    if (!takesFillKind(obj)) return setDefaultFillKind(ws, kind);
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, kind == kFillGradient ? "the color gradient of" : "change the pattern of");
        return false;
    }
    const int old = obGetFillKind(obj);
    const FillPattern pattern = defaultPattern(ws);
    FillGradient gradient;
    const bool haveGradient = readDefaultGradient(ws, &gradient);
    // Both posting branches return before udRecordDelete, so no step is left behind here; the
    // posted command records its own after OK.
    if (kind == kFillPattern && (old == kFillPattern || isEmptyPattern(pattern))) {
        fillPost(ws, kEdCmdFillPattern);
        return false;
    }
    if (kind == kFillGradient && (old == kFillGradient || !haveGradient)) {
        fillPost(ws, kEdCmdGradientType);
        return false;
    }
    if (!udRecordDelete(ws, sel)) return false;
    // Redrawn before and after the change, so that the old look is repainted as well as the new
    // one.
    selRedrawObj(ws, sel);
    // A chart gets only the kind; the page's default pattern or gradient is not handed to it.
    if (obIsChart(obGetType(obj)))
        obSetFillKind(obj, kind);
    else if (kind == kFillPattern)
        obSetPatternFillTree(obj, &pattern);
    else if (kind == kFillGradient)
        gptApplyTree(obj, &gradient);
    else
        setPlainFillTree(obj, static_cast<uint8_t>(kind));
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}
