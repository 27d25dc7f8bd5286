// The edit-object command by type, the in-place text edit and its end, the
// Text Property and user-object commands and the multiple-selection tool.
#include <cstring>
#include <vector>
#include "editing/arrpoly.h"
#include "editing/clndr.h"
#include "editing/edbrush.h"
#include "editing/edcmds.h"
#include "editing/edfldcmd.h"
#include "editing/edfldprops.h"
#include "editing/epmode.h"
#include "editing/fldsheet.h"
#include "editing/grddlg.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/arcmode.h"
#include "editing/cubemode.h"
#include "editing/dimmode.h"
#include "editing/note.h"
#include "editing/rrmode.h"
#include "editing/spoobj.h"
#include "editing/tbmode.h"
#include "editing/udstep.h"
#include "editor/txanywnd.h"
#include "editor/txmode.h"
#include "editor/txprop.h"
#include "foundation/msg.h"
#include "formlogic/clndrdlg.h"
#include "formlogic/fldpropwnd.h"
#include "graphics/grarrow.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obpack.h"
#include "graphics/grfsheet.h"
#include "richtext/tx3d.h"
#include "store/uodlg.h"
#include "store/uoobj.h"
#include "workspace/btndefdlg.h"
#include "workspace/ctledit.h"
#include "workspace/erfdlg.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {

// A dialog confirmed: the object repainted, the form modified.
int confirmed(HWND ws, GmHandle obj)
{
    wsInvalidateObj(ws, obj);
    wsSetModified(ws);
    return 1;
}

// Dialogs that may be cancelled: the change recorded first (kind 1), the
// step dropped again on Cancel.
template <class Dialog>
int withUndo(HWND ws, GmHandle sel, Dialog dialog)
{
    // Recording comes before the dialog opens; if it fails, the dialog is never shown and the
    // result is 0, so no change is made without an undo step.
    if (!udRecordDelete(ws, sel)) return 0;
    GmHandle obj = sel;
    // The dialog gets the address of a local copy and may hand back a different handle, while sel
    // still names the object that was recorded.
    if (!dialog(&obj)) {
        udClear(ws);
        return 0;
    }
    // A changed handle means the dialog built a new record, which must take the old one's place on
    // the page before the repaint below uses it.
    if (obj != sel) wsReplaceObj(ws, sel, obj);
    return confirmed(ws, obj);
}

// Same record, dialog, then drop or confirm sequence as withUndo, but the dialog depends on the
// type and there is no replacement step. The last branch serves kObtGridPart2, the only other type
// edEditObj sends here.
int editGrid(HWND ws, GmHandle sel, int16_t type)
{
    if (!udRecordDelete(ws, sel)) return 0;
    int ok = 0;
    if (type == kObtGrid)
        ok = grdColRowDialog(ws, sel);
    else if (type == kObtGridPart1)
        ok = grdRowsDialog(ws, sel);
    else
        ok = grdColsDialog(ws, sel);
    if (!ok) {
        udClear(ws);
        return 0;
    }
    return confirmed(ws, sel);
}

int editCalendar(HWND ws, GmHandle sel)
{
    return withUndo(ws, sel, [&](GmHandle* o) { return clndrEdit(ws, *o); });
}

// A new polygon record of the arrow's outline, or none.
GmHandle polygonOfArrow(GmHandle arrow)
{
    int16_t n = 0;
    GmHandle outline;
    {
        GmLock<ObjRec> r(arrow);
        outline = arwGetOutline(r.get(), &n);
    }
    if (!outline) return nullptr;
    // The buffer is a 2-byte point count followed by the outline's bytes: an outline block of 56
    // bytes gives 58, with the count in bytes 0 and 1 and the points from byte 2.
    std::vector<unsigned char> counted(2 + gmSize(outline));
    memcpy(counted.data(), &n, 2);
    {
        GmLock<unsigned char> p(outline);
        if (p) memcpy(counted.data() + 2, p.get(), gmSize(outline));
    }
    // The points are already copied into the vector, so the outline is released before the polygon
    // is built.
    gmFree(outline);
    return arrPolygonFromPoints(arrow, counted.data(), static_cast<int32_t>(counted.size()));
}

int editArrow(HWND ws, GmHandle sel, WPARAM command)
{
    // The question comes before the undo record, so declining leaves the arrow and the undo state
    // as they are at this point.
    if (msgMessage(ws, "Change to polygon object and edit?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    if (!udRecordDelete(ws, sel)) return 0;
    wsInvalidateObj(ws, sel);
    // The arrow is still the page's object here, so when no polygon comes back it is enough to
    // drop the undo step and leave.
    GmHandle poly = polygonOfArrow(sel);
    if (!poly) {
        udClear(ws);
        return 0;
    }
    // The polygon is a new record: it becomes current keeping the step.
    wsReplaceObj(ws, sel, poly);
    selSetCurrentEx(ws, poly, true);
    wsSetModified(ws);
    selSelectObj(ws, poly);
    // The outcome of the shape edit is not passed on: once the arrow has been replaced, the result
    // is 1.
    epEditShape(ws, poly, command);
    return 1;
}

// Whether starting the edit must repaint the text and the edit area: an
// object later in the list overlaps it, or it is rotated.
bool editNeedsRepaint(GmHandle text)
{
    {
        GmLock<ObjRec> r(text);
        if (!r) return false;
        if (r->rotation != 0) return true;
    }
    // Only objects after the text in the list are tested, and the first overlap settles it. The
    // intersection itself is not used.
    PageRect own;
    obGetExtents(text, &own);
    for (GmHandle h = obGetNext(text); h; h = obGetNext(h)) {
        PageRect e, both;
        obGetExtents(h, &e);
        if (rcIntersect(&both, &own, &e)) return true;
    }
    return false;
}
// The chart's property sheet, with an undo step dropped again on Cancel;
// the old area is repainted as well as the new one.
int editChart(HWND ws, GmHandle sel)
{
    // Invalidated before the sheet opens, because the chart may have other extents afterwards;
    // confirmed() then covers the new area.
    wsInvalidateObj(ws, sel);
    // Only a positive result counts as confirmed; zero and negative results both take the Cancel
    // path and drop the undo step.
    return withUndo(ws, sel, [&](GmHandle* o) { return grfPropSheet(ws, o) > 0 ? 1 : 0; });
}
}  // namespace

// Dispatches on the object type in two ways. Cases that return directly either hand over to an
// in-place editor or do nothing; cases that set done run a property dialog and leave through the
// tool reset at the end.
int edEditObj(HWND ws, GmHandle sel, LPARAM lp)
{
    const int16_t mode = wsGetMode(ws);
    if (mode != 0 && mode != kSelMode && mode != 5) return 0;
    // Undo is cleared before the selection is checked, so even a call without an object or on a
    // locked one loses the previous step. A call refused for its mode keeps it.
    udClear(ws);
    if (!sel) return 0;
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "edit");
        return 0;
    }
    const WPARAM command = static_cast<WPARAM>(lp);
    const int16_t type = obGetType(sel);
    int done = 0;
    bool dialog = true;
    switch (type) {
    case kObtCircle:
    case kObtEllipse:
    case kObtBitmap:
    case 61:
    case 62:
    case 63:
    case kObtGroup:
    case kObtChain:
    // These types have no edit here, yet they report 1, unlike the default case, which reports 0.
    case kObtPage: return 1;
    case kObtLine:
    case kObtHLine:
    case kObtVLine:
    case kObtSquare:
    case kObtRectangle:
    case kObtDiamond:
    case kObtPolyline:
    case kObtPolygon:
    case kObtPolyHV: return epEditShape(ws, sel, command);
    case kObtRoundRect: return rrEnterEdit(ws, sel);
    case kObtPie:
    case kObtArc: return arcEnterEdit(ws, sel);
    case kObtBezier:
    case kObtClosedCurve: return epEditCurve(ws, sel, command);
    case kObtDimensionSpan: return dimEnterEdit(ws, sel);
    case kObtCube: return cubeEnterEdit(ws, sel);
    case kObtBrushLine: return blnStartTool(ws, sel);
    case kObtNote: return noteEdit(ws, sel);
    case kObtTable:
    case kObtReport: return tbBeginEdit(ws, sel, lp) ? 1 : 0;
    // Posted, not called, so the text edit starts only after the current message has been handled;
    // the 1 says nothing about whether it started.
    case kObtText: PostMessageA(ws, WM_COMMAND, kEdCmdEditText, 0); return 1;
    case kObtLabel: return txBeginEdit(ws, sel, 0, 0);
    case kObtComposite: return edComposite(ws, sel, 0);
    case kObtArrow: return editArrow(ws, sel, command);
    case kObtGrid:
    case kObtGridPart1:
    case kObtGridPart2: done = editGrid(ws, sel, type); break;
    case kObt3DText: {
        GmHandle obj = sel;
        done = spoEdit3dText(ws, &obj);
        break;
    }
    case kObtEntry:
    case kObtListField:
    case kObtEquationField:
    case kObtCounter:
        // The window's outcome is not looked at: done is 1 as soon as the call returns.
        fldPropOpen(ws, sel);
        done = 1;
        break;
    case kObtButton:
        done = withUndo(ws, sel, [&](GmHandle* o) { return btnDefineDlg(ws, o, 1); });
        break;
    case kObtCheckbox:
    case kObtRadioButton:
    case kObtGroupBox: done = withUndo(ws, sel, [&](GmHandle* o) { return ctlEditDlg(ws, o, 1); }); break;
    case kObtCalendar: done = editCalendar(ws, sel); break;
    case kObtImageFile: {
        GmHandle obj = sel;
        done = usrImageFileDlg(ws, &obj);
        break;
    }
    case kObtEntryReference: done = withUndo(ws, sel, [&](GmHandle* o) { return erfEdit(ws, *o); }); break;
    case 133:
    case kObtXYPlot:
    case kObtBarChart:
    case kObtTSPlot:
    case kObtPieChart: done = editChart(ws, sel); break;
    case kObtAnchor: done = spoAnchor(ws, sel, nullptr); break;
    case kObtUserObject: done = withUndo(ws, sel, [&](GmHandle* o) { return uoPropertiesDlg(ws, o) ? 1 : 0; }); break;
    default:
        // The types without an edit of their own: nothing.
        dialog = false;
        break;
    }
    // Runs for cancelled dialogs too, since it depends on dialog and not on done. In-place edits
    // have returned before this point, so the tool is not switched under them.
    if (dialog) tboxSelectTool(kSelToolCmd);
    return done;
}

int edAllProperties(HWND ws, GmHandle sel)
{
    // Without a selection the entry field dialog opens with no object.
    if (!sel) return edFieldPropsDlg(ws, nullptr);
    switch (obGetType(sel)) {
    case kObtEntry: return edFieldPropsDlg(ws, sel);
    case kObtListField: return edListPropsDlg(ws, sel);
    case kObtEquationField: return edEqPropsDlg(ws, sel);
    case kObtCounter:
    case kObtCheckbox:
    case kObtRadioButton:
    // These types go through the edit command, so its mode check, undo clearing and lock check
    // apply to them as well.
    case kObtGroupBox: return edEditObj(ws, sel, 0);
    default: msgBeep(); return 0;
    }
}

bool edEditText(HWND ws, GmHandle sel)
{
    if (obGetType(sel) != kObtText || !wsHasObj(ws, sel)) {
        msgBeep();
        return false;
    }
    SetFocus(ws);
    udClear(ws);
    // Worked out before the handles are toggled and the mode is left, then passed to the editor as
    // its last argument.
    const bool repaintFirst = editNeedsRepaint(sel);
    selToggleHandles(ws, sel);
    wsExitMode(ws, false);
    return txEditObject(ws, sel, kEdCmdEndTextEdit, 0, repaintFirst ? 1 : 0) != 0;
}

bool edEndTextEdit(HWND ws, LPARAM lp)
{
    TxEditEndRec end;
    const bool read = txTakeEditEndRec(reinterpret_cast<GmHandle>(lp), &end);
    // Cleared whether or not the end record could be read.
    udClear(ws);
    if (!read) return false;
    // A child edit window took its object out of the page while it was
    // open: it comes back on top, so that it is neither lost nor left out.
    if (end.obj && !wsHasObj(ws, end.obj) && obGetType(end.obj) == kObtText) wsAppendObj(ws, end.obj);
    // An object that is still not on the page, such as a missing one of another type than text,
    // becomes null here, and null is what gets selected.
    GmHandle obj = end.obj && wsHasObj(ws, end.obj) ? end.obj : nullptr;
    selSelectObj(ws, obj);
    wsInvalidateObj(ws, obj);
    if (end.modified) wsSetModified(ws);
    // Zero means no follow-up command. The cast through uint16_t prevents sign extension: 40000
    // held in a signed 16-bit field is -25536 and would otherwise widen to a huge WPARAM. Posting
    // lets the command run after this end has been processed.
    if (end.command) PostMessageA(ws, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(end.command)), end.lParam);
    return true;
}

bool edTextProperty(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (obGetType(sel) != kObtText) {
        msgBeep();
        return false;
    }
    // The dialog works on the object itself, so its former state is packed beforehand. Unlike
    // withUndo, the step is recorded only after acceptance, and a cancel just frees the copy.
    GmHandle packed = obPackTree(sel);
    if (!packed) return false;
    if (txPropertyDlg(ws, sel) != 1) {
        gmFree(packed);
        return false;
    }
    // From here on the packed copy is left to the undo record and must not be freed in this
    // function.
    udRecord(ws, sel, packed, kUdTextProps, 0);
    wsInvalidateObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edUserObjRemove(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (obGetType(sel) != kObtUserObject || !uoHasContent(sel)) {
        msgBeep();
        return false;
    }
    if (!udRecordDelete(ws, sel)) return false;
    // Invalidated both before and after the content goes, so that the area is covered even if
    // removing it changes the extents.
    wsInvalidateObj(ws, sel);
    uoSetContent(sel, nullptr);
    wsInvalidateObj(ws, sel);
    wsSetModified(ws);
    return true;
}

void edMultiSelectTool(HWND ws, WPARAM)
{
    // Clears undo, ends the current mode and enters mode 4 with the command.
    tboxClearSel();
    msEnterMode(ws);
}
