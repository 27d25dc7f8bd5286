// New objects reaching the page: ready objects added, creations finished,
// objects dropped from a tool palette, date stamps and notes.
#include <cstring>
#include "editing/clipfmt.h"
#include "editing/eddraw.h"
#include "editing/edcmds.h"
#include "editing/edmake.h"
#include "editing/note.h"
#include "editing/pictconv.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/fldrec.h"
#include "foundation/dt.h"
#include "foundation/map.h"
#include "foundation/mwrec.h"
#include "model/envsetup.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txrelayout.h"
#include "workspace/bl.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Brings new objects onto the current page, whether ready made, just drawn, dropped from a
// palette, or made as a date stamp or a note. edAddNewObj, edFinishNewObj and edDropMakeObj make
// sure the object is on the page, do any selecting, and only then record the undo step.
// edDropCommand serves the palette drop, which arrives as separate commands: one ends the present
// mode, one turns a command number into a default rectangle, and one makes the object.
const int kPlaceCentre = 9;

// Selected first, then recorded: making another object current discards
// the step.
void selectAndRecord(HWND ws, GmHandle obj, int16_t kind)
{
    selSelectObj(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    udRecord(ws, obj, nullptr, kind, 0);
}

PageRect defaultFieldRect(HWND ws)
{
    unsigned char rec[100] = {};
    wsGetPageProp(ws, kPgaFieldProps, rec);
    EntryFieldData d;
    std::memcpy(&d, rec, sizeof d);
    PageRect r = {0, 0, 0, 0};
    fldDefaultRect(&d.font, 16, &r);
    return r;
}
}  // namespace

void edAddNewObj(HWND ws, GmHandle obj, int placement)
{
    if (!wsGetState(ws) || !obj) return;
    GmHandle cur = wsGetSelObj(ws);
    selToggleHandles(ws, cur);
    // A multiple selection lives only while it is current.
    if (cur && obGetType(cur) == kObtChain) selSetCurrent(ws, nullptr);
    // Placed before it joins the page, so the area invalidated later is the final one; a placement
    // of 0 leaves the object where it is.
    if (placement) obAlignInView(ws, obj, placement);
    wsAppendObj(ws, obj);
    selectAndRecord(ws, obj, kUdNewObj);
    wsSetModified(ws);
}

void edFinishNewObj(HWND ws, GmHandle obj)
{
    if (!wsGetState(ws) || !obj) return;
    // The test keeps an object that is already on the page from being appended twice.
    if (!wsHasObj(ws, obj)) wsAppendObj(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    // With continuous creation on, the mode stays active and the new object is not selected, but
    // its step is still recorded below.
    if (!envGetContinuousCreate()) {
        wsExitMode(ws, false);
        selSelectObj(ws, obj);
    }
    udRecord(ws, obj, nullptr, kUdDrawn, 0);
    wsSetModified(ws);
}

// Only the right and bottom edges change, so the top-left corner stays. For a field 1000 wide and
// 300 high, 346 gives 1000 + 666 = 1666 wide and 600 high, as the integer division drops the
// fraction.
PageRect edDropRectFor(int command, PageRect field)
{
    PageRect r = field;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    switch (command) {
    case 306: case 309: case 310: r.right = r.left + 1440; r.bottom = r.top + 720; break;
    case 322: case 345: r.right = r.left + w + w / 2; break;
    case 346: r.right = r.left + w + w * 2 / 3; r.bottom = r.top + 2 * h; break;
    case 1392: r.right = r.left + w + w / 4; break;
    default: break;
    }
    return r;
}

// The record works both ways: its first value comes in as the command number and goes out as the
// left edge, so the command has to be read before anything is written.
void edDropDefaultRect(HWND ws, int32_t* record)
{
    if (!record) return;
    const PageRect r = edDropRectFor(record[0], defaultFieldRect(ws));
    record[0] = r.left;
    record[1] = r.top;
    record[2] = r.right;
    record[3] = r.bottom;
}

void edDropMakeObj(HWND ws, const int32_t* record)
{
    if (!record || !wsGetState(ws)) return;
    const ToolEntry* tool = reinterpret_cast<const ToolEntry*>(static_cast<intptr_t>(record[0]));
    const int16_t kind = tool ? tool->objType : 0;
    if (!kind) return;
    PagePoint pts[2] = {{record[1], record[2]}, {record[3], record[4]}};
    if (wsIsSnapOn(ws)) {
        wsSelectMapping(ws);
        dcSnapPts(pts, 2, wsGetDivisions(ws));
    }
    GmHandle obj = edMakeObj(nullptr, kind, pts, 2);
    if (!obj) return;
    wsAppendObj(ws, obj);
    selectAndRecord(ws, obj, kUdDrawn);
    // Posted, so the edit command is handled after this function has finished, with the step
    // recorded and the form marked as modified.
    if (kind != kObtRectangle) PostMessageA(ws, WM_COMMAND, kEdCmdEditObj, 0);
    wsSetModified(ws);
}

void edDropCommand(HWND ws, int id, LPARAM lp)
{
    switch (id) {
    case kEdCmdDropEnter:
        wsEndMode(ws, 1);
        selSetCurrent(ws, nullptr);
        if (HWND frame = mwGetFrame()) UpdateWindow(frame);
        break;
    case kEdCmdDropMake: edDropMakeObj(ws, reinterpret_cast<const int32_t*>(lp)); break;
    case kEdCmdDropRect: edDropDefaultRect(ws, reinterpret_cast<int32_t*>(lp)); break;
    default: break;
    }
}

void edInsertDateStamp(HWND ws, bool sql)
{
    if (wsGetMode(ws) != kSelMode) return;
    GmHandle text = sql ? dtChooseSqlStampStyle(ws) : dtChooseStampStyle(ws);
    if (!text) return;
    GmHandle obj = clipMakeTextObj(ws, text, kClipTextPlain);
    // The text is released before the null test, so it is freed whether or not an object was made
    // from it.
    gmFree(text);
    if (!obj) return;
    txRelayout(obj, true, true);
    edAddNewObj(ws, obj, kPlaceCentre);
}

GmHandle edNewNote(HWND ws)
{
    // The top-left corner of the visible page area.
    wsSelectMapping(ws);
    PagePoint corner;
    dcDevToPagePt(MAKELPARAM(0, 0), &corner);
    // Created before any mode is ended, so a failure returns without this function having changed
    // the mode or the selection.
    GmHandle note = noteCreate(ws, corner.x, corner.y);
    if (!note) return nullptr;
    wsEndMode(ws, 1);
    if (wsGetMode(ws) == kEdDrawMode) wsExitMode(ws, false);
    else selSetCurrent(ws, nullptr);
    wsAppendObj(ws, note);
    selSelectObj(ws, note);
    wsSelectMapping(ws);
    obInvalidate(ws, note);
    noteEdit(ws, note);
    return note;
}
