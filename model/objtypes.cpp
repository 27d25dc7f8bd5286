// Type groups over the object type codes.
#include "model/objtypes.h"

namespace {
// Both ends belong to the range, and the test is on numbers alone: a code added to the enum
// between two ends joins each group that spans it.
bool inRange(int16_t t, int lo, int hi) { return t >= lo && t <= hi; }
}  // namespace

// Charts (134 to 137) and codes 800 to 803 join the listed kinds by range.
bool obIsOtherType(int16_t t)
{
    switch (t) {
    case kObtBrushLine: case kObtDimensionSpan: case kObtGrid: case kObt3DText:
    case kObtCalendar: case kObtMarkRect: case kObtNeverDrawn: case kObtMetaPict:
    case kObtRating: case kObtImageFile: case kObtImage: case kObtCounter:
    case kObtEntryReference: case kObtAnchor: case kObtUserObject:
    case kObtEnhancedMF: case kObtNote: case kObtRulerLine1: case kObtRulerLine2:
    case kObtHorzRule: case kObtGridPart1: case kObtGridPart2: case kObtPagePicture:
        return true;
    default:
        return obIsChart(t) || inRange(t, kObtPlaceable800, kObtPlaceable803);
    }
}

bool obIsPlaceableType(int16_t t)
{
    // kObtLine is tested apart from the range so that kObtInternalLine (3) stays out; 16, between
    // the two ranges, has no name and is refused too.
    if (t == kObtLine || inRange(t, kObtHLine, kObtPolygon) || inRange(t, kObtPolyHV, kObtClosedCurve))
        return true;
    // The second range runs from 57 to 61, so it takes in kObtGroupBox, kObtNeverDrawn and
    // kObtBitmap without naming them.
    if (inRange(t, kObtText, kObtTable) || inRange(t, kObtRadioButton, kObtMetaPict))
        return true;
    // 78 to 81 covers image files, images, groups and tags. The range stops just before
    // kObtLibrary (82), which only obIsKnownType accepts.
    if (inRange(t, kObtImageFile, kObtTag) || obIsChart(t) || inRange(t, kObtPlaceable800, kObtPlaceable803))
        return true;
    switch (t) {
    case kObtBrushLine: case kObtDimensionSpan: case kObtGrid: case kObtCube: case kObt3DText:
    case kObtSimpleField: case kObtCalendar: case kObtReport: case kObtMarkRect: case kObtRating:
    case kObtChain: case kObtOldComposite: case kObtCounter: case kObtEntryReference:
    case kObtEquationField: case kObtLabel: case kObtAnchor: case kObtUserObject:
    case kObtEnhancedMF: case kObtNote: case kObtArrow: case kObtRulerLine1:
    case kObtRulerLine2: case kObtHorzRule: case kObtGridPart1: case kObtGridPart2:
    case kObtComposite: case kObtPagePicture:
        return true;
    default:
        return false;
    }
}

// A superset of the placeable kinds: the cases add codes that obIsPlaceableType refuses. Codes in
// neither list, such as kObtFormHeader (1002) and kObtViewState (1020), answer false.
bool obIsKnownType(int16_t t)
{
    switch (t) {
    case kObtLibrary: case kObtKnown88: case kObtKnown90: case kObtReportData:
    case kObtReportRows: case kObtKnown146: case kObtKnown303: case kObtPage:
    case kObtKnown1001:
        return true;
    default:
        return obIsPlaceableType(t);
    }
}

bool obIsClosedShape(int16_t t)
{
    // Codes 6 to 11. The range ends before kObtArc (12), which is open, so kObtDiamond (13) has to
    // be listed by itself.
    if (inRange(t, kObtSquare, kObtPie)) return true;
    switch (t) {
    case kObtDiamond: case kObtPolygon: case kObtClosedCurve: case kObtCube: case kObtArrow:
    case kObtGrid: case kObtRating: case kObtGridPart1: case kObtGridPart2:
    case kObtPlaceable802: case kObtPlaceable803:
        return true;
    default:
        return false;
    }
}

// Each closed shape and chart can be filled, so a kind added to obIsClosedShape becomes fillable
// here as well. kObtText, kObtButton and kObtGroup answer false.
bool obCanFill(int16_t t)
{
    switch (t) {
    case kObtEntry: case kObtListField: case kObtTable: case kObtSimpleField: case kObtCalendar:
    case kObtReport: case kObtCounter: case kObtEntryReference: case kObtEquationField:
    case kObtLabel: case kObtUserObject:
        return true;
    default:
        return obIsChart(t) || obIsClosedShape(t);
    }
}

// Shares no code with obIsClosedShape, but the two do not cover everything drawn: kObtArc and
// kObtStar are in neither.
bool obIsLineType(int16_t t)
{
    return inRange(t, kObtLine, kObtVLine) || t == kObtPolyline || t == kObtPolyHV ||
           t == kObtBezier || t == kObtLineKind22;
}

// Cuts across the open and closed groups: 14, 17 and 18 are also line types, 15 and 19 also closed
// shapes.
bool obIsPathType(int16_t t)
{
    return t == kObtPolyline || t == kObtPolygon || inRange(t, kObtPolyHV, kObtClosedCurve);
}

bool obIsChart(int16_t t) { return inRange(t, kObtXYPlot, kObtPieChart); }

// kObtSimpleField is left out here, while the tree predicate obTreeHasField counts it.
bool obIsFieldType(int16_t t)
{
    switch (t) {
    case kObtEntry: case kObtListField: case kObtButton: case kObtCheckbox: case kObtTable:
    case kObtReport: case kObtRadioButton: case kObtGroupBox: case kObtCounter:
    case kObtEquationField:
        return true;
    default:
        return false;
    }
}

bool obHasFont(int16_t t)
{
    switch (t) {
    case kObtSimpleField: case kObtReport: case kObtRadioButton: case kObtGroupBox:
    case kObtEntryReference: case kObtEquationField: case kObtLabel: case kObtUserObject:
    case kObtNote:
        return true;
    default:
        return inRange(t, kObtText, kObtTable);
    }
}

// Each type accepted here is also accepted by obIsOtherType, but not the reverse: kObtCalendar,
// for one, is only in the larger group.
bool obHasPropsOther(int16_t t)
{
    switch (t) {
    case kObtBrushLine: case kObtDimensionSpan: case kObtGrid: case kObt3DText:
    case kObtNeverDrawn: case kObtAnchor: case kObtRulerLine1: case kObtRulerLine2:
    case kObtHorzRule: case kObtGridPart1: case kObtGridPart2:
        return true;
    default:
        return obIsChart(t);
    }
}

// These codes have no names in ObTypeCode, and obIsKnownType answers false for them.
bool obIsDbBound(int16_t t) { return inRange(t, 91, 94); }

// Not the opposite of obHasFont: checkboxes, radio buttons, group boxes and notes have a font yet
// count as not textual, and kObtCounter is the reverse. Unlisted codes answer true.
bool obIsNotTextual(int16_t t)
{
    switch (t) {
    case kObtText: case kObtEntry: case kObtListField: case kObtButton: case kObtTable:
    case kObtSimpleField: case kObtReport: case kObtCounter: case kObtEntryReference:
    case kObtEquationField: case kObtLabel: case kObtUserObject:
        return false;
    default:
        return true;
    }
}
