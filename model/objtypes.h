// Object type codes and the type groups built on them. This header is the one
// list of codes: dispatchers switch over these names, never over literals.
#pragma once
#include <cstdint>

enum ObTypeCode : int16_t {
    kObtLine = 2,
    kObtInternalLine = 3,
    kObtHLine = 4,
    kObtVLine = 5,
    kObtSquare = 6,
    kObtRectangle = 7,
    kObtRoundRect = 8,
    kObtCircle = 9,
    kObtEllipse = 10,
    kObtPie = 11,
    kObtArc = 12,
    kObtDiamond = 13,
    kObtPolyline = 14,
    kObtPolygon = 15,
    kObtPolyHV = 17,
    kObtBezier = 18,
    kObtClosedCurve = 19,
    kObtLineKind22 = 22,
    kObtStar = 24,
    kObtBrushLine = 26,
    kObtDimensionSpan = 31,
    kObtGrid = 35,
    kObtCube = 36,
    kObt3DText = 39,
    kObtText = 40,
    kObtEntry = 41,
    kObtListField = 42,
    kObtButton = 43,
    kObtCheckbox = 44,
    kObtTable = 45,
    kObtSimpleField = 51,
    kObtCalendar = 52,
    kObtReport = 54,
    kObtMarkRect = 55,
    kObtRadioButton = 57,
    kObtGroupBox = 58,
    kObtNeverDrawn = 59,
    kObtBitmap = 60,
    kObtMetaPict = 61,
    kObtRating = 65,
    kObtImageFile = 78,
    kObtImage = 79,
    kObtGroup = 80,
    kObtTag = 81,
    kObtLibrary = 82,
    kObtChain = 84,
    kObtOldComposite = 85,
    kObtKnown88 = 88,
    kObtKnown90 = 90,
    kObtCounter = 96,
    kObtEntryReference = 116,
    kObtEquationField = 124,
    kObtXYPlot = 134,
    kObtBarChart = 135,
    kObtTSPlot = 136,
    kObtPieChart = 137,
    kObtLabel = 138,
    kObtReportData = 140,
    kObtReportRows = 142,
    kObtKnown146 = 146,
    kObtAnchor = 199,
    kObtUserObject = 210,
    kObtEnhancedMF = 293,
    kObtNote = 297,
    kObtKnown303 = 303,
    kObtArrow = 402,
    kObtRulerLine1 = 411,
    kObtRulerLine2 = 412,
    kObtHorzRule = 414,
    kObtGridPart1 = 491,
    kObtGridPart2 = 492,
    kObtComposite = 500,
    kObtPlaceable800 = 800,
    kObtPlaceable801 = 801,
    kObtPlaceable802 = 802,
    kObtPlaceable803 = 803,
    kObtPage = 1000,
    kObtKnown1001 = 1001,
    kObtFormHeader = 1002,
    kObtPagePicture = 1006,
    kObtViewState = 1020,
};

// Type groups: each answers for one type code.
bool obIsOtherType(int16_t type);        // routed to the second-level dispatchers
bool obIsPlaceableType(int16_t type);    // kinds that can be put on a page
bool obIsKnownType(int16_t type);        // records the page-file reader keeps
bool obIsClosedShape(int16_t type);
bool obCanFill(int16_t type);
bool obIsLineType(int16_t type);
bool obIsPathType(int16_t type);
bool obIsChart(int16_t type);
bool obIsFieldType(int16_t type);
bool obHasFont(int16_t type);
bool obHasPropsOther(int16_t type);
bool obIsDbBound(int16_t type);
bool obIsNotTextual(int16_t type);
