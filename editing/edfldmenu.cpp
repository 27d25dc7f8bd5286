// Field menu commands: focus, number format, conversions and heights.
#include "editing/edfldmenu.h"
#include "editing/edflddefaults.h"
#include "editing/note.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldconv.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "formlogic/propattr.h"
#include "formlogic/stydlg.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txtext.h"
#include "workspace/wsrelink.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
bool isEntryOrList(int16_t t) { return t == kObtEntry || t == kObtListField; }
bool fldMenuIsGroupLike(int16_t t) { return t == kObtGroup || t == kObtChain; }

// The first field of the kinds in the tree (the object itself first).
template <class Pred>
GmHandle findInTree(GmHandle sel, Pred pred)
{
    GmHandle found = nullptr;
    if (!sel) return nullptr;
    // The object's own type comes first, so a single field is found without a walk. Anything else
    // that is no group or chain ends the search with null, and in a tree the walk stops at the
    // first match.
    if (pred(obGetType(sel))) return sel;
    if (!fldMenuIsGroupLike(obGetType(sel))) return nullptr;
    obWalkTree(obGetFirstChild(sel), false, [&](GmHandle s) {
        if (pred(obGetType(s))) found = s;
        return found != nullptr;
    });
    return found;
}


// The second half of a change: callers invalidate the old area themselves before changing the
// object, and this repaints the new one. Pass the handle that is valid after the change.
void afterChange(HWND ws, GmHandle obj)
{
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    wsSetModified(ws);
}

bool singleLineField(int16_t t) { return fldIsEntryType(t); }

// Whether the tree holds a single-line entry-type field.
bool holdsSingleLine(GmHandle sel)
{
    // An entry-type field answers for itself, so a multi-line one gives false and fitTree shows
    // its message. A group needs only one single-line field among its members.
    if (fldIsEntryType(obGetType(sel))) return fldIsSingleLine(sel);
    if (!fldMenuIsGroupLike(obGetType(sel))) return false;
    bool found = false;
    obWalkTree(obGetFirstChild(sel), false, [&](GmHandle s) {
        found = singleLineField(obGetType(s)) && fldIsSingleLine(s);
        return found;
    });
    return found;
}

int fitTree(HWND ws, GmHandle sel, bool size)
{
    udClear(ws);
    if (!sel || !holdsSingleLine(sel)) {
        msgBox(ws, "Default Height command acts on singled-lined field object only.", nullptr,
               MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    udRecordDelete(ws, sel);
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    if (size) fldFitSizeTree(sel);
    else fldFitHeightTree(sel);
    afterChange(ws, sel);
    return 1;
}

int convert(HWND ws, GmHandle sel, bool toList)
{
    udClear(ws);
    // Only the exact source kind is converted: an entry when toList is set, a list field
    // otherwise. A group holding such fields is left alone.
    if (!sel || obGetType(sel) != (toList ? kObtEntry : kObtListField)) return 0;
    udRecordDelete(ws, sel);
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    GmHandle h = toList ? fldToListField(sel) : fldToEntryField(sel);
    // Without a converted field the page still holds sel, so the step is dropped and nothing is
    // replaced.
    if (!h) {
        udClear(ws);
        return 0;
    }
    // The conversion may answer a new handle, which must take the old one's place on the page.
    // From here on only h is used.
    if (h != sel) wsReplaceObj(ws, sel, h);
    afterChange(ws, h);
    selSelectObj(ws, h);
    // Posted, so command 401 is handled after this function has returned and the converted field
    // is already selected.
    PostMessageA(ws, WM_COMMAND, 401, 0);
    return 1;
}
}  // namespace

int edFieldFocus(HWND ws, GmHandle sel)
{
    udClear(ws);
    const int16_t t = obGetType(sel);
    if (t == kObtEquationField) return 0;
    // Only 2 turns into 1; any other value, a default of 0 included, turns into 2.
    auto toggle = [](int16_t m) -> int16_t { return m == 2 ? 1 : 2; };
    GmHandle field = findInTree(sel, isEntryOrList);
    const int16_t mode = field ? fldGetFillMode(field) : 0;
    // A field whose mode is neither 1 nor 2 is treated like no field at all, and the page's
    // default is toggled instead.
    if (!field || (mode != 1 && mode != 2)) {
        return edOnFieldDefaults(ws, [&](EntryFieldData* d) {
            d->fillMode = toggle(d->fillMode);
            return true;
        });
    }
    udRecordDelete(ws, sel);
    if (sel == field) fldSetFillMode(field, toggle(mode));
    else fldSetFillModeTree(sel, toggle(mode));
    afterChange(ws, sel);
    return 1;
}

int edFieldNumber(HWND ws, GmHandle sel)
{
    udClear(ws);
    GmHandle field = findInTree(sel, fldIsEntryType);
    if (!field) {
        return edOnFieldDefaults(ws, [&](EntryFieldData* d) { return fmtNumberDlg(ws, &d->displayFormat); });
    }
    // The dialog starts from the first field's format. After OK that one choice goes to the whole
    // tree, so members with different formats end up alike.
    int32_t code = fldGetFormat(field);
    udRecordDelete(ws, sel);
    if (!fmtNumberDlg(ws, &code)) {
        // The step was recorded before the dialog opened, so Cancel has to take it back.
        udClear(ws);
        return 0;
    }
    if (sel == field) fldSetFormat(field, code);
    else fldSetFormatTree(sel, code);
    afterChange(ws, sel);
    return 1;
}

int edEntryToList(HWND ws, GmHandle sel) { return convert(ws, sel, true); }
int edListToEntry(HWND ws, GmHandle sel) { return convert(ws, sel, false); }
int edFieldDefaultHeight(HWND ws, GmHandle sel) { return fitTree(ws, sel, false); }
int edFieldFitSize(HWND ws, GmHandle sel) { return fitTree(ws, sel, true); }

int edNoteAlign(HWND ws, GmHandle note)
{
    udClear(ws);
    if (obGetType(note) != kObtNote) return 0;
    uint16_t align = noteGetAlign(note);
    udRecordDelete(ws, note);
    if (!fldAlignDlg(ws, "Note It Align", &align)) {
        udClear(ws);
        return 0;
    }
    wsSelectMapping(ws);
    obInvalidate(ws, note);
    // The note may come back under another handle, so the repaint uses the returned one.
    GmHandle out = noteSetAlign(ws, note, align);
    afterChange(ws, out);
    return 1;
}

int edFieldBorder(HWND ws, GmHandle sel)
{
    udClear(ws);
    const int16_t t = obGetType(sel);
    if (t == kObtNote) {
        int16_t style = noteGetBorder(sel);
        uint32_t corner = 0;
        udRecordDelete(ws, sel);
        if (!styBorderDlg(ws, "Border Style", &style, &corner)) {
            udClear(ws);
            return 0;
        }
        wsSelectMapping(ws);
        obInvalidate(ws, sel);
        // Only the style is kept for a note; corner is there because the dialog expects it.
        noteSetBorder(sel, style);
        afterChange(ws, sel);
        return 1;
    }
    // These kinds carry a frame of their own and are changed directly. Anything else needs an
    // entry-type field in its tree: a group with an entry is framed as a tree, while a group
    // without such a field edits the page's defaults.
    const bool own = fldIsEntryType(t) || t == kObtSimpleField || t == kObtEntryReference || t == kObtLabel;
    const bool tree = !own && findInTree(sel, fldIsEntryType) != nullptr;
    if (!own && !tree) {
        return edOnFieldDefaults(ws, [&](EntryFieldData* d) {
            int16_t style = d->frameStyle;
            uint32_t corner = d->corner;
            if (!styBorderDlg(ws, "Label/Field Border Style", &style, &corner)) return false;
            d->frameStyle = style;
            d->corner = corner;
            return true;
        });
    }
    int16_t style = 0;
    uint32_t corner = 0;
    // The current frame fills the dialog's starting values; the zeros above are only initial
    // values for these calls.
    if (tree) propGetFrameTree(sel, &style, &corner);
    else propGetFrame(sel, &style, &corner);
    udRecordDelete(ws, sel);
    if (!styBorderDlg(ws, "Border Style", &style, &corner)) {
        udClear(ws);
        return 0;
    }
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    GmHandle out = sel;
    if (tree) {
        propSetFrameTree(sel, style, corner);
    } else {
        propSetFrame(sel, style, corner);
        // A label's text is laid out again inside its new frame.
        if (t == kObtLabel) {
            GmHandle moved = txRelayoutSimple(sel);
            // The new layout may answer another handle. It must be linked into the page before the
            // repaint and the selection below use it; a null or unchanged answer keeps sel.
            if (moved && moved != sel) {
                out = moved;
                wsRelinkObj(ws, out);
            }
        }
    }
    afterChange(ws, out);
    selSelectObj(ws, out);
    return 1;
}
