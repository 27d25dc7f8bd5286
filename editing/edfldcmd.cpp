// Field menu dialog commands.
#include "editing/edfldcmd.h"
#include <cstring>
#include "editing/udstep.h"
#include "formlogic/cntmake.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/fldattr.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/fldrec.h"
#include "formlogic/numdlg.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
bool isField(int16_t t) { return t == kObtEntry || t == kObtListField || t == kObtEquationField; }

// The change of an object under an undo step dropped again when the
// dialog is cancelled.
template <class Change>
int onObject(HWND ws, GmHandle sel, Change change)
{
    if (!udRecordDelete(ws, sel)) return 0;
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    if (!change()) {
        udClear(ws);
        return 0;
    }
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

// The page's default field record, changed and stored back on OK.
template <class Change>
int onDefaults(HWND ws, Change change)
{
    EntryFieldData d = {};
    if (!wsGetPageProp(ws, kPgaFieldProps, &d)) return 0;
    if (!change(&d)) return 0;
    if (!wsSetPageProp(ws, kPgaFieldProps, &d)) return 0;
    wsSetModified(ws);
    return 1;
}

int refuse()
{
    msgBeep();
    return 0;
}
}  // namespace

int edFieldAlignCmd(HWND ws, GmHandle sel)
{
    if (!sel) {
        return onDefaults(ws, [&](EntryFieldData* d) {
            uint16_t align = static_cast<uint16_t>(d->align);
            if (!fldAlignDlg(ws, nullptr, &align)) return false;
            d->align = static_cast<int16_t>(align);
            return true;
        });
    }
    const int16_t t = obGetType(sel);
    uint16_t align;
    if (isField(t)) {
        GmLock<ObjRec> r(sel);
        EntryFieldData* d = fldDataOf(r.get());
        if (!d) return refuse();
        align = static_cast<uint16_t>(d->align);
    } else if (t == kObtCounter) {
        align = static_cast<uint16_t>(cntGetAlign(sel));
    } else if (t == kObtEntryReference) {
        align = static_cast<uint16_t>(erfGetAlign(sel));
    } else {
        return refuse();
    }
    return onObject(ws, sel, [&] {
        if (!fldAlignDlg(ws, nullptr, &align)) return false;
        const int16_t a = static_cast<int16_t>(align);
        if (isField(t)) fldSetAlign(sel, a);
        else if (t == kObtCounter) cntSetAlign(sel, a);
        else erfSetAlign(sel, a);
        return true;
    });
}

int edFieldDataTypeCmd(HWND ws, GmHandle sel)
{
    if (!sel) {
        return onDefaults(ws, [&](EntryFieldData* d) {
            int16_t type = d->dataType;
            int32_t flags = d->textFlags;
            if (!fldDataTypeDlg(ws, "Default Data Type", &type, &flags)) return false;
            fldDefaultsTakeType(d, type);
            return true;
        });
    }
    int16_t type = 0;
    int32_t flags = 0;
    if (!isField(obGetType(sel)) || !fldGetTypeFlags(sel, &type, &flags)) return refuse();
    return onObject(ws, sel, [&] {
        if (!fldDataTypeDlg(ws, "Data Type", &type, &flags)) return false;
        fldSetTypeFlags(sel, type, flags);
        return true;
    });
}

int edFieldEditOptCmd(HWND ws, GmHandle sel)
{
    if (!sel) {
        return onDefaults(ws, [&](EntryFieldData* d) {
            uint16_t word = static_cast<uint16_t>(d->textFlags & 0xFFFF);
            if (!fldEditOptDlg(ws, &word, 0, true)) return false;
            d->textFlags = static_cast<int32_t>((d->textFlags & ~0xFFFF) | word);
            return true;
        });
    }
    const int16_t t = obGetType(sel);
    int16_t type = 0;
    int32_t flags = 0;
    if ((t != kObtEntry && t != kObtListField) || !fldGetTypeFlags(sel, &type, &flags)) return refuse();
    uint16_t word = static_cast<uint16_t>(flags & 0xFFFF);
    return onObject(ws, sel, [&] {
        if (!fldEditOptDlg(ws, &word, 0, type == 3)) return false;
        fldSetEditWord(sel, word);
        return true;
    });
}

int edFieldLineCountCmd(HWND ws, GmHandle sel)
{
    if (!isField(obGetType(sel))) return refuse();
    int32_t lines = fldGetLineCount(sel);
    if (lines < 1) lines = 1;
    return onObject(ws, sel, [&] {
        if (!dlgNumberScroll(ws, "Set Number of Lines", "Number of Lines", 1, 32, 1, 4, &lines)) return false;
        fldSetLineCount(sel, lines);
        return true;
    });
}
