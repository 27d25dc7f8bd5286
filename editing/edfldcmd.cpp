// Field menu dialog commands.
#include "editing/edfldcmd.h"
#include "editing/edflddefaults.h"
#include <cstring>
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/cntmake.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldquery.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/fldrec.h"
#include "formlogic/numdlg.h"
#include "formlogic/propattr.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txattr.h"
#include "workspace/eqdlg.h"
#include "workspace/wsrelink.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
bool isField(int16_t t) { return t == kObtEntry || t == kObtListField || t == kObtEquationField; }

// The change of an object under an undo step dropped again when the
// dialog is cancelled.
template <class Change>
int fldCmdOnObject(HWND ws, GmHandle sel, Change change)
{
    // The step has to exist before change runs, because change both shows the dialog and alters
    // the object. When it answers false, the step is dropped and the form is not marked modified.
    if (!udRecordDelete(ws, sel)) return 0;
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    if (!change()) {
        udClear(ws);
        return 0;
    }
    wsSelectMapping(ws);
    // Invalidated a second time because the object may now cover another area than the one
    // invalidated before the dialog.
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}


int refuse()
{
    msgBeep();
    return 0;
}

// A group or chain holding an entry, list or equation field.
bool holdsField(GmHandle sel)
{
    const int16_t t = obGetType(sel);
    if (t != kObtGroup && t != kObtChain) return false;
    bool found = false;
    // The walk starts at the first child, so the group itself is not tested. It stops at the first
    // field, which keeps found from being overwritten by a later member.
    obWalkTree(obGetFirstChild(sel), false, [&](GmHandle s) {
        found = isField(obGetType(s));
        return found;
    });
    return found;
}

// "Label Align" on a label, a kind-51 block, or every field and label of a
// group or chain.
int labelAlign(HWND ws, GmHandle sel)
{
    const int16_t t = obGetType(sel);
    const bool tree = t == kObtGroup || t == kObtChain;
    // Read before the dialog as its starting choice; a group or chain gets one value for the whole
    // tree.
    uint16_t align = static_cast<uint16_t>(tree ? propGetAlignTree(sel) : propGetAlign(sel));
    udClear(ws);
    if (!udRecordDelete(ws, sel)) return 0;
    if (!fldAlignDlg(ws, "Label Align", &align)) {
        udClear(ws);
        return 0;
    }
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    GmHandle out = sel;
    if (tree) {
        propSetAlignTree(sel, static_cast<int16_t>(align));
    } else if (t == kObtLabel) {
        // Setting the alignment may hand back another handle for the label. It is then linked into
        // the page again, and the repaint and the selection below use out, not sel. With a null
        // answer out stays sel.
        GmHandle moved = txSetSimpleAlign(sel, static_cast<int16_t>(align));
        if (moved && moved != sel) {
            out = moved;
            wsRelinkObj(ws, out);
        }
    } else {
        propSetAlign(sel, static_cast<int16_t>(align));
    }
    wsSelectMapping(ws);
    obInvalidate(ws, out);
    selSelectObj(ws, out);
    wsSetModified(ws);
    return 1;
}
}  // namespace

int edFieldAlign(HWND ws, GmHandle sel)
{
    const int16_t t = obGetType(sel);
    if (t == kObtNote) return refuse();
    // Tested before the plain field kinds, so a group or chain with a field in it goes to
    // labelAlign. One without a field falls through to the page defaults below.
    if (t == kObtLabel || t == kObtSimpleField || holdsField(sel)) return labelAlign(ws, sel);
    if (!isField(t) && t != kObtCounter && t != kObtEntryReference) {
        return edOnFieldDefaults(ws, [&](EntryFieldData* d) {
            uint16_t align = static_cast<uint16_t>(d->align);
            if (!fldAlignDlg(ws, nullptr, &align)) return false;
            d->align = static_cast<int16_t>(align);
            return true;
        });
    }
    uint16_t align;
    if (isField(t)) {
        // The lock ends with this block, so the record is not held while the dialog is open; only
        // the copied value is carried on.
        GmLock<ObjRec> r(sel);
        EntryFieldData* d = fldDataOf(r.get());
        if (!d) return refuse();
        align = static_cast<uint16_t>(d->align);
    } else if (t == kObtCounter) {
        align = static_cast<uint16_t>(cntGetAlign(sel));
    } else {
        align = static_cast<uint16_t>(erfGetAlign(sel));
    }
    // The dialog writes into align through the reference capture, and the setter for the object's
    // kind then stores it. Cancel returns before any setter runs.
    return fldCmdOnObject(ws, sel, [&] {
        if (!fldAlignDlg(ws, nullptr, &align)) return false;
        const int16_t a = static_cast<int16_t>(align);
        if (isField(t)) fldSetAlign(sel, a);
        else if (t == kObtCounter) cntSetAlign(sel, a);
        else erfSetAlign(sel, a);
        return true;
    });
}

int edFieldDataType(HWND ws, GmHandle sel)
{
    const int16_t t = obGetType(sel);
    if (t == kObtEquationField) {
        msgBox(ws, "The data type of an equation field is always real number type and can not be changed.",
               nullptr, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    int16_t type = 0;
    int32_t flags = 0;
    // An object that is no field, or whose type cannot be read, sends the command to the page
    // defaults. Equation fields have already been turned away above.
    if (!isField(t) || !fldGetTypeFlags(sel, &type, &flags)) {
        return edOnFieldDefaults(ws, [&](EntryFieldData* d) {
            int16_t chosen = d->dataType;
            int32_t adjusted = d->textFlags;
            if (!fldDataTypeDlg(ws, "Default Data Type", &chosen, &adjusted)) return false;
            fldDefaultsTakeType(d, chosen);
            return true;
        });
    }
    // The type and flags read above serve as the dialog's starting values and are written back
    // together after OK.
    return fldCmdOnObject(ws, sel, [&] {
        if (!fldDataTypeDlg(ws, "Data Type", &type, &flags)) return false;
        fldSetTypeFlags(sel, type, flags);
        return true;
    });
}

int edFieldEditOption(HWND ws, GmHandle sel)
{
    const int16_t t = obGetType(sel);
    int16_t type = 0;
    int32_t flags = 0;
    if ((t != kObtEntry && t != kObtListField) || !fldGetTypeFlags(sel, &type, &flags)) {
        return edOnFieldDefaults(ws, [&](EntryFieldData* d) {
            uint16_t word = static_cast<uint16_t>(d->textFlags & 0xFFFF);
            if (!fldEditOptDlg(ws, &word, 0, true)) return false;
            // The dialog edits only the low 16 bits, and the high half must survive. Flags of
            // 0x00030005 with a chosen word of 0x0009 become 0x00030009.
            d->textFlags = static_cast<int32_t>((d->textFlags & ~0xFFFF) | word);
            return true;
        });
    }
    uint16_t word = static_cast<uint16_t>(flags & 0xFFFF);
    return fldCmdOnObject(ws, sel, [&] {
        if (!fldEditOptDlg(ws, &word, 0, type == 3)) return false;
        // Only the edited low word is handed over; the upper bits of flags were cut off above and
        // are not passed on.
        fldSetEditWord(sel, word);
        return true;
    });
}

int edFieldLineCount(HWND ws, GmHandle sel)
{
    if (obGetType(sel) != kObtEntry || fldIsSingleLine(sel)) {
        msgBox(ws, "Line Count command applies to multi-line field only.", nullptr, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    int32_t lines = fldGetLineCount(sel);
    // A stored count of 0 or less would start the dialog below one line, so it is raised to 1.
    if (lines < 1) lines = 1;
    return fldCmdOnObject(ws, sel, [&] {
        if (!dlgNumberScroll(ws, "Set Number of Lines", "Number of Lines", 1, 32, 1, 4, &lines)) return false;
        fldSetLineCount(sel, lines);
        return true;
    });
}

int edFieldEquation(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (obGetType(sel) != kObtEquationField) return 0;
    int32_t at = 0;
    {
        GmLock<ObjRec> r(sel);
        const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
        if (!d) return 0;
        // An offset is kept instead of the pointer, because the pointer holds only while the
        // record is locked and the lock ends before the dialog opens. Data that begins 96 bytes
        // into the record gives 96.
        at = static_cast<int32_t>(reinterpret_cast<const unsigned char*>(d) -
                                  reinterpret_cast<const unsigned char*>(r.get()));
    }
    // The equation editor's answer decides whether the undo step stays, just as OK and Cancel do
    // in the other commands.
    return fldCmdOnObject(ws, sel, [&] { return eqEditFieldEquation(ws, sel, at); });
}

int edFieldDefaults(HWND ws)
{
    // Works on a copy of the defaults, which is stored only when the dialog answers true; no undo
    // step is involved.
    return edOnFieldDefaults(ws, [&](EntryFieldData* d) { return fldDefaultsDlg(ws, d); });
}
