// Calendar edit command and fonts.
#include "editing/clndr.h"
#include <cstring>
#include "editing/edtxcmd.h"
#include "editing/udstep.h"
#include "formlogic/calobj.h"
#include "formlogic/clndrdlg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Height of the bands the options include.
int32_t heightOf(const CalData& d)
{
    // The title band counts only while its option is set: bands of 300, 200 and 1200 give 1700
    // with the title and 1400 without it.
    return ((d.options & kCalOptTitle) ? d.titleHeight : 0) + d.dayNameHeight + d.gridHeight;
}

// Copies the calendar data out of the record, so callers work on a copy that a dialog can change
// freely. A handle that is no calendar gives false and leaves both outputs untouched.
bool readData(GmHandle cal, CalData* out, int* paint)
{
    GmLock<ObjRec> r(cal);
    const CalData* d = r && r->type == kObtCalendar ? calDataOf(r.get()) : nullptr;
    if (!d) return false;
    *out = *d;
    if (paint) *paint = r->fillKind == kFillSolid;
    return true;
}
}  // namespace

int clndrEdit(HWND ws, GmHandle cal)
{
    CalData data;
    int paint = 0;
    if (!readData(cal, &data, &paint)) return 0;
    if (!clndrEditDlg(ws, &data, &paint)) return 0;
    // The dialog may have run a message loop: the record is looked up again.
    CalData check;
    if (!readData(cal, &check, nullptr)) return 0;
    // Marked before the rectangle changes, so the old area is repainted even when the calendar
    // gets shorter.
    if (ws) wsInvalidateObj(ws, cal);
    GmLock<ObjRec> r(cal);
    *calDataOf(r.get()) = data;
    r->fillKind = static_cast<uint8_t>(paint ? kFillSolid : kFillNone);
    PageRect rect;
    obGetRectLocked(r.get(), &rect);
    // Only the bottom edge moves, and it must be set before calLayout so that the layout works
    // with the new height.
    rect.bottom = rect.top + heightOf(data);
    obSetRectLocked(r.get(), &rect);
    calLayout(r.get());
    return 1;
}

bool clndrGetFont(GmHandle cal, LOGFONTA* out)
{
    CalData d;
    if (!out || !readData(cal, &d, nullptr)) return false;
    *out = d.titleFont;
    return true;
}

void clndrSetFonts(GmHandle cal, const LOGFONTA* lf)
{
    if (!lf) return;
    GmLock<ObjRec> r(cal);
    CalData* d = r && r->type == kObtCalendar ? calDataOf(r.get()) : nullptr;
    if (!d) return;
    d->titleFont = *lf;
    d->dayNameFont = *lf;
    d->dayFont = *lf;
}

int clndrFontCmd(HWND ws, GmHandle cal, bool size)
{
    udClear(ws);
    LOGFONTA lf;
    if (!clndrGetFont(cal, &lf)) return 0;
    if (!edAskFont(ws, &lf, size)) return 0;
    LOGFONTA check;
    // The calendar is looked up again after the dialog, and the undo record has to be taken while
    // the old fonts are still in place.
    if (!clndrGetFont(cal, &check) || !udRecordDelete(ws, cal)) return 0;
    // Invalidated twice: here for the old area, and after the layout for the new one.
    wsInvalidateObj(ws, cal);
    clndrSetFonts(cal, &lf);
    calLayoutHandle(cal);
    wsInvalidateObj(ws, cal);
    wsSetModified(ws);
    return 1;
}
