// The line style, width and line-end commands of the Attribute menu.
#include "editing/edattr.h"
#include "editing/kinddata.h"
#include "editing/linesym.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "formlogic/stydlg.h"
#include "foundation/lbl.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/prn.h"
#include "graphics/imgfile.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Changes pen and line ends on a selected object or on the page defaults. Both commands resolve
// the target with edAttrTarget, check that the selection is editable, load the present values, run
// a dialog and write the result over the target's tree between two repaints. Values are stored in
// page units and converted to dialog units and back. edLineAttr records its undo step after the
// dialog, edLineEnds before it.
const int kPageUnit = 2;
const int32_t kPageUnitsPerInch = 1440;
const int32_t kPageUnitsPerPoint = 20;

int32_t printerDpi()
{
    // If the printer query leaves these at 0, the width conversions fall back to 300 dpi.
    int32_t x = 0, y = 0;
    prnGetResolution(&x, &y);
    return x;
}

// The kinds that take a pen besides lines and area shapes.
bool takesPenItself(int16_t type)
{
    switch (type) {
    case kObtArc: case kObtDimensionSpan: case kObtGrid: case kObtGridPart1: case kObtGridPart2:
    case kObtCalendar:
        return true;
    default:
        return false;
    }
}

// Lines and areas are searched for in the whole tree, while the special kinds count only when obj
// itself is one.
bool holdsPen(GmHandle obj)
{
    return obTreeHasLine(obj) || obTreeHasArea(obj) || takesPenItself(obGetType(obj));
}

// The dialog on a style word and stored width; false for Cancel.
bool askPen(HWND ws, bool drawingFile, uint16_t* style, int16_t* width)
{
    // Read once, so that both conversions use the same resolution even if the dialog is open for a
    // while.
    const int32_t dpi = printerDpi();
    int32_t shown = edPenShownWidth(*style, *width, dpi);
    int32_t word = *style;
    const bool ok = drawingFile ? dlgLineWidth(ws, &shown, &word) : dlgPenAttr(ws, &shown, &word);
    if (!ok) return false;
    // The Hair bit is tested in the word the dialog returned, because the user may have switched
    // units there.
    int32_t stored = edPenStoredWidth(shown, (word & kLineHair) != 0, dpi);
    // The field is 16 bits wide: 1638 points give 32760 and fit, while 1639 would give 32780 and
    // are held at 32767.
    if (stored > 32767) stored = 32767;
    *style = static_cast<uint16_t>(word);
    *width = static_cast<int16_t>(stored);
    return true;
}

bool defaultPen(HWND ws)
{
    ObjRec h = {};
    // The whole header record is read and later written back with two fields changed, so its other
    // defaults survive.
    if (!wsGetPageProp(ws, kPgaHeader, &h)) return false;
    uint16_t style = h.lineStyle;
    int16_t width = h.lineWidth;
    if (!askPen(ws, false, &style, &width)) return false;
    h.lineStyle = style;
    h.lineWidth = width;
    wsSetPageProp(ws, kPgaHeader, &h);
    return true;
}

int16_t toPageSize(double v, int16_t unit)
{
    // Adding 0.5 before the cast rounds to the nearest unit, so 10.6 gives 11; the limits keep the
    // result within 0 to 32767.
    const double p = unConvert(v, unit, kPageUnit) + 0.5;
    return static_cast<int16_t>(p > 32767 ? 32767 : p < 0 ? 0 : p);
}

bool defaultEnds(HWND ws)
{
    int16_t startKind = 0, endKind = 0, startSize = 0, endSize = 0;
    wsGetPageProp(ws, kPgaLineEndStyleStart, &startKind);
    wsGetPageProp(ws, kPgaLineEndStyleEnd, &endKind);
    wsGetPageProp(ws, kPgaLineEndSizeStart, &startSize);
    wsGetPageProp(ws, kPgaLineEndSizeEnd, &endSize);
    const int16_t unit = unGetUnit();
    double left = unConvert(startSize, kPageUnit, unit), right = unConvert(endSize, kPageUnit, unit);
    // Cancel returns before the first write, so the four defaults change together or not at all.
    if (!lnEndsDialog(ws, &startKind, &left, &endKind, &right, unit)) return false;
    startSize = toPageSize(left, unit);
    endSize = toPageSize(right, unit);
    wsSetPageProp(ws, kPgaLineEndStyleStart, &startKind);
    wsSetPageProp(ws, kPgaLineEndStyleEnd, &endKind);
    wsSetPageProp(ws, kPgaLineEndSizeStart, &startSize);
    wsSetPageProp(ws, kPgaLineEndSizeEnd, &endSize);
    return true;
}
}  // namespace

GmHandle edAttrTarget(GmHandle sel)
{
    if (sel && obGetType(sel) == kObtComposite && obGetAttached(sel)) return obGetAttached(sel);
    return sel;
}

int32_t edPenShownWidth(uint16_t style, int32_t stored, int32_t dpi)
{
    if (dpi <= 0) dpi = 300;
    // With 300 dpi, a stored 48 shows as 48 * 300 / 1440 = 10 dots, or as 48 / 20 = 2 points.
    // Whole-number division loses the rest: a stored 30 shows as 1 point and returns as 20.
    const int64_t shown = (style & kLineHair) ? static_cast<int64_t>(stored) * dpi / kPageUnitsPerInch
                                              : stored / kPageUnitsPerPoint;
    return shown < 1 ? 1 : static_cast<int32_t>(shown);
}

int32_t edPenStoredWidth(int32_t shown, bool hair, int32_t dpi)
{
    if (dpi <= 0) dpi = 300;
    // The product is formed in 64 bits and limited afterwards, so a large input can't overflow. 10
    // dots at 300 dpi give 48 again. The fallback resolution must match the one in
    // edPenShownWidth.
    const int64_t stored = hair ? static_cast<int64_t>(shown) * kPageUnitsPerInch / dpi
                                : static_cast<int64_t>(shown) * kPageUnitsPerPoint;
    return stored > INT32_MAX ? INT32_MAX : static_cast<int32_t>(stored);
}

bool edLineAttr(HWND ws, GmHandle sel)
{
    udClear(ws);
    GmHandle obj = edAttrTarget(sel);
    if (!obj) return defaultPen(ws);
    // Permission, undo and repaint concern sel, the whole composite, although the attribute is
    // written to the object attached to it.
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "change the line attribute of");
        return false;
    }
    const bool drawingFile = imgIsDwgObj(obj);
    if (!drawingFile && !holdsPen(obj)) {
        msgBeep();
        return false;
    }
    uint16_t style = 0;
    int16_t width = 0;
    {
        // The lock lives in its own block so that it is released before the dialog opens.
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        style = r->lineStyle;
        width = r->lineWidth;
    }
    // Asking before recording means that Cancel leaves no undo step behind.
    if (!askPen(ws, drawingFile, &style, &width)) return false;
    if (!udRecordDelete(ws, sel)) return false;
    // A thicker pen draws outside the old outline: both are repainted.
    selRedrawObj(ws, sel);
    obSetAttrTree(obj, kAttrLineStyle, &style);
    obSetAttrTree(obj, kAttrLineWidth, &width);
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}

bool edLineEnds(HWND ws, GmHandle sel)
{
    udClear(ws);
    GmHandle obj = edAttrTarget(sel);
    if (!obj) return defaultEnds(ws);
    if (!obIsEditable(ws, sel)) {
        selLockedMessage(ws, "change the line end of");
        return false;
    }
    const int16_t unit = unGetUnit();
    // A dimension span has its own end style and leaves here before the generic search for line
    // ends.
    if (obGetType(obj) == kObtDimensionSpan) return dimEndStyleCmd(ws, obj, unit) != 0;
    int16_t startKind = 0, endKind = 0, startSize = 0, endSize = 0;
    if (!lnFindEnds(obj, &startKind, &startSize, &endKind, &endSize)) {
        msgBeep();
        return false;
    }
    // A size that isn't positive is replaced by the page default, giving the dialog a usable
    // starting value.
    if (startSize <= 0) wsGetPageProp(ws, kPgaLineEndSizeStart, &startSize);
    if (endSize <= 0) wsGetPageProp(ws, kPgaLineEndSizeEnd, &endSize);
    // The step is taken before the dialog; Cancel drops it again.
    if (!udRecordDelete(ws, sel)) return false;
    double left = unConvert(startSize, kPageUnit, unit), right = unConvert(endSize, kPageUnit, unit);
    if (!lnEndsDialog(ws, &startKind, &left, &endKind, &right, unit)) {
        udClear(ws);
        return false;
    }
    startSize = toPageSize(left, unit);
    endSize = toPageSize(right, unit);
    selRedrawObj(ws, sel);
    if (!lnApplyEndsTree(obj, startKind, startSize, endKind, endSize)) {
        // Memory ran out part-way: what was changed stays undoable.
        selRedrawObj(ws, sel);
        wsSetModified(ws);
        return false;
    }
    selRedrawObj(ws, sel);
    wsSetModified(ws);
    return true;
}
