// Chart objects: XY plot (134), bar chart (135), time-series plot (136) and
// pie chart (137). Their type data is a file format, stored byte for byte;
// offsets are from the start of the type data, integers little-endian.
//
// Type data, in this order:
//   fixed part      PlotChartData (208) / BarChartData (204) / PieChartData (98)
//   tagged texts    entries of model/tag.h (int32 tag, int16 n, n bytes);
//                   mask, count and byte length live in the fixed part
//   series list     a packed list (foundation/plist.h) of kind 0, present
//                   when the fixed part's series-list length is not 0
// The fixed part's first field is the length of the fixed part and the
// tagged texts together: the series list begins at that offset. The record's
// size is 86 + name + that length + the series-list length.
//
// Series items (each begins with its int32 length and int16 code):
//   152 XY values    ChartSeries (36), then n pairs of doubles (x, y)
//   153 TS values    ChartSeries (36), then n doubles
//   154 XY text      ChartSeries (36), then the data text and its NUL
//   155 TS text      ChartSeries (36), then the data text and its NUL
//   232 slice        ChartSlice (38), then the label and its NUL
//   234 bar          ChartBar (18), then the label and its NUL
//
// Every walk here checks what it reads first (grfCheckRec): the fixed-part
// length, the tagged entries, the series-list length and each item, so a
// damaged record read from outside answers null instead of being walked.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "model/obj.h"

// Object types.
enum : int16_t {
    kGrfXY = 134,
    kGrfBar = 135,
    kGrfTS = 136,
    kGrfPie = 137,
};

// Record codes of the fixed parts and the series items.
enum : int16_t {
    kGrfCodePlot = 231,
    kGrfCodeBar = 233,
    kGrfCodePie = 235,
    kGrfItemXYPairs = 152,
    kGrfItemTSValues = 153,
    kGrfItemXYText = 154,
    kGrfItemTSText = 155,
    kGrfItemSlice = 232,
    kGrfItemBar = 234,
};

// Tags of the tagged texts.
enum : uint32_t {
    kGrfTagLeft = 0x1,          // y-axis title, drawn rotated left of the plot
    kGrfTagRight = 0x2,         // drawn rotated right of the plot
    kGrfTagTop = 0x4,           // chart title
    kGrfTagBottom = 0x8,        // x-axis title
    kGrfTagData = 0x80000000u,  // data text of pie and bar charts, not drawn
};

// Axis flags.
enum : uint16_t {
    kGrfAxisLeft = 0x1,
    kGrfAxisBottom = 0x2,
    kGrfAxisTop = 0x4,
    kGrfAxisRight = 0x8,
    kGrfGridHorz = 0x100,
    kGrfGridVert = 0x200,
    kGrfBaseLine = 0x400,
};

// Font style flags.
enum : uint16_t { kGrfFontBold = 1, kGrfFontItalic = 2, kGrfFontUnderline = 4, kGrfFontStrike = 8 };

// Data-source flags of bar and pie charts: set when the items were built
// from value arrays, clear when built from the data text.
enum : uint16_t { kGrfSourceArrays = 0x1 };

// Display types of a series.
enum : int16_t {
    kGrfShowSymbols = 0,
    kGrfShowLine = 1,
    kGrfShowStep = 2,
    kGrfShowBar = 3,
    kGrfShowSymbol = 4,
    kGrfShowSymbolLine = 5,
};

// Sizes.
enum : int32_t {
    kGrfPlotFixed = 208,
    kGrfBarFixed = 204,
    kGrfPieFixed = 98,
    kGrfListHead = 8,
    kGrfSeriesHead = 36,
    kGrfStyleSize = 26,
    kGrfSliceHead = 38,
    kGrfBarHead = 18,
    kGrfFaceLen = 32,
};

#pragma pack(push, 1)
struct ChartSeriesStyle {
    uint16_t lineStyle;      // bits 8-11: 4 dash, 5 dot, 6 dash-dot, 7-15 none, else solid
    int32_t penWidth;        // page units
    int16_t symbol;          // symbol kind, 0 none
    int32_t symbolHalf;      // half the side of the symbol's square, page units
    COLORREF color;          // lines and symbols
    int16_t display;         // kGrfShow...
    uint8_t reserved[8];
};

struct ChartSeries {
    int32_t length;          // 36 + 16n, 36 + 8n, or 37 + text length
    int16_t code;            // 152 ... 155
    int32_t n;               // pairs, values, or non-empty lines of the text
    ChartSeriesStyle style;
};

struct ChartSlice {
    int32_t length;
    int16_t code;            // 232
    int32_t dx;              // offset of the slice from the pie centre
    int32_t dy;
    COLORREF color;
    double value;
    double fraction;         // value / sum of all values
    int16_t startAngle;      // tenths of a degree
    int16_t endAngle;
};

struct ChartBar {
    int32_t length;
    int16_t code;            // 234
    COLORREF color;
    double value;
};

struct ChartSeriesList {
    int32_t length;          // 8 + the items
    int16_t kind;            // 0
    int16_t count;
};

struct PlotChartData {
    int32_t length;          // 208 + tag bytes
    int16_t code;            // 231
    int32_t marginLeft;      // points
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    double dataXMin;         // in a TS plot the x of the first value
    double dataXMax;
    double dataYMin;
    double dataYMax;
    double plotXMin;
    double plotXMax;
    double plotYMin;
    double plotYMax;
    double xIncrement;       // TS plots only
    double baseValue;
    int16_t reserved1;
    uint16_t axisFlags;
    int32_t xDecimals;
    int32_t yDecimals;
    int32_t xDivisions;
    int32_t yDivisions;
    int32_t xSubDivisions;
    int32_t ySubDivisions;
    int32_t tickLen;         // points, signed
    int32_t subTickLen;
    uint16_t borderStyle;
    int32_t borderCorner;    // x low word, y high word
    int32_t fontSize;        // points
    uint16_t fontStyle;
    char face[32];
    uint32_t tagMask;
    int16_t tagCount;
    int16_t tagBytes;
    int16_t reserved2;
    int32_t listLen;         // 0 without a series list
    uint8_t reserved3[12];
};

struct BarChartData {
    int32_t length;          // 204 + tag bytes
    int16_t code;            // 233
    int32_t marginLeft;
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    uint8_t reserved1[16];
    double dataYMin;
    double dataYMax;
    double axisXStart;       // never set
    double axisXEnd;         // never set
    double plotYMin;
    double plotYMax;
    double baseValue;
    int16_t reserved2;
    uint16_t axisFlags;
    int32_t reserved3;
    int32_t yDecimals;
    int32_t xDivisions;      // vertical grid divisions, never set
    int32_t yDivisions;
    int32_t xSubDivisions;   // edited, not drawn
    int32_t ySubDivisions;
    int32_t tickLen;
    int32_t subTickLen;
    int16_t reserved4;
    int32_t barWidth;        // points; 0 computed
    uint16_t borderStyle;
    int32_t borderCorner;
    int32_t fontSize;
    uint16_t fontStyle;
    char face[32];
    int16_t reserved5;
    uint32_t tagMask;
    int16_t tagCount;
    int16_t tagBytes;
    uint16_t sourceFlags;
    int32_t listLen;
    uint8_t reserved6[8];
};

struct PieChartData {
    int32_t length;          // 98 + tag bytes
    int16_t code;            // 235
    int32_t marginLeft;
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    int32_t radius;          // page units, derived
    int32_t reserved1;
    uint16_t borderStyle;
    int32_t borderCorner;
    uint8_t showPercent;
    uint8_t percentDecimals;
    int32_t fontSize;
    uint16_t fontStyle;
    char face[32];
    uint32_t tagMask;
    int16_t tagCount;
    int16_t tagBytes;
    uint16_t sourceFlags;
    int32_t listLen;
    uint8_t reserved2[8];
};
#pragma pack(pop)

static_assert(sizeof(ChartSeriesStyle) == 26, "series style is 26 bytes");
static_assert(offsetof(ChartSeriesStyle, lineStyle) == 0, "style line style at 0");
static_assert(offsetof(ChartSeriesStyle, penWidth) == 2, "style pen width at 2");
static_assert(offsetof(ChartSeriesStyle, symbol) == 6, "style symbol at 6");
static_assert(offsetof(ChartSeriesStyle, symbolHalf) == 8, "style symbol size at 8");
static_assert(offsetof(ChartSeriesStyle, color) == 12, "style colour at 12");
static_assert(offsetof(ChartSeriesStyle, display) == 16, "style display at 16");
static_assert(offsetof(ChartSeriesStyle, reserved) == 18, "style reserved at 18");

static_assert(sizeof(ChartSeries) == 36, "series head is 36 bytes");
static_assert(offsetof(ChartSeries, length) == 0, "series length at 0");
static_assert(offsetof(ChartSeries, code) == 4, "series code at 4");
static_assert(offsetof(ChartSeries, n) == 6, "series n at 6");
static_assert(offsetof(ChartSeries, style) == 10, "series style at 10");

static_assert(sizeof(ChartSlice) == 38, "slice head is 38 bytes");
static_assert(offsetof(ChartSlice, code) == 4, "slice code at 4");
static_assert(offsetof(ChartSlice, dx) == 6, "slice dx at 6");
static_assert(offsetof(ChartSlice, dy) == 10, "slice dy at 10");
static_assert(offsetof(ChartSlice, color) == 14, "slice colour at 14");
static_assert(offsetof(ChartSlice, value) == 18, "slice value at 18");
static_assert(offsetof(ChartSlice, fraction) == 26, "slice fraction at 26");
static_assert(offsetof(ChartSlice, startAngle) == 34, "slice start angle at 34");
static_assert(offsetof(ChartSlice, endAngle) == 36, "slice end angle at 36");

static_assert(sizeof(ChartBar) == 18, "bar head is 18 bytes");
static_assert(offsetof(ChartBar, code) == 4, "bar code at 4");
static_assert(offsetof(ChartBar, color) == 6, "bar colour at 6");
static_assert(offsetof(ChartBar, value) == 10, "bar value at 10");

static_assert(sizeof(ChartSeriesList) == 8, "series list head is 8 bytes");
static_assert(offsetof(ChartSeriesList, kind) == 4, "list kind at 4");
static_assert(offsetof(ChartSeriesList, count) == 6, "list count at 6");

static_assert(sizeof(PlotChartData) == 208, "plot fixed part is 208 bytes");
static_assert(offsetof(PlotChartData, code) == 4, "plot code at 4");
static_assert(offsetof(PlotChartData, marginLeft) == 6, "plot left margin at 6");
static_assert(offsetof(PlotChartData, marginTop) == 10, "plot top margin at 10");
static_assert(offsetof(PlotChartData, marginRight) == 14, "plot right margin at 14");
static_assert(offsetof(PlotChartData, marginBottom) == 18, "plot bottom margin at 18");
static_assert(offsetof(PlotChartData, dataXMin) == 22, "plot data x min at 22");
static_assert(offsetof(PlotChartData, dataXMax) == 30, "plot data x max at 30");
static_assert(offsetof(PlotChartData, dataYMin) == 38, "plot data y min at 38");
static_assert(offsetof(PlotChartData, dataYMax) == 46, "plot data y max at 46");
static_assert(offsetof(PlotChartData, plotXMin) == 54, "plot x min at 54");
static_assert(offsetof(PlotChartData, plotXMax) == 62, "plot x max at 62");
static_assert(offsetof(PlotChartData, plotYMin) == 70, "plot y min at 70");
static_assert(offsetof(PlotChartData, plotYMax) == 78, "plot y max at 78");
static_assert(offsetof(PlotChartData, xIncrement) == 86, "plot x increment at 86");
static_assert(offsetof(PlotChartData, baseValue) == 94, "plot base value at 94");
static_assert(offsetof(PlotChartData, reserved1) == 102, "plot reserved at 102");
static_assert(offsetof(PlotChartData, axisFlags) == 104, "plot axis flags at 104");
static_assert(offsetof(PlotChartData, xDecimals) == 106, "plot x decimals at 106");
static_assert(offsetof(PlotChartData, yDecimals) == 110, "plot y decimals at 110");
static_assert(offsetof(PlotChartData, xDivisions) == 114, "plot x divisions at 114");
static_assert(offsetof(PlotChartData, yDivisions) == 118, "plot y divisions at 118");
static_assert(offsetof(PlotChartData, xSubDivisions) == 122, "plot x secondary at 122");
static_assert(offsetof(PlotChartData, ySubDivisions) == 126, "plot y secondary at 126");
static_assert(offsetof(PlotChartData, tickLen) == 130, "plot tick length at 130");
static_assert(offsetof(PlotChartData, subTickLen) == 134, "plot secondary tick at 134");
static_assert(offsetof(PlotChartData, borderStyle) == 138, "plot border style at 138");
static_assert(offsetof(PlotChartData, borderCorner) == 140, "plot border corner at 140");
static_assert(offsetof(PlotChartData, fontSize) == 144, "plot font size at 144");
static_assert(offsetof(PlotChartData, fontStyle) == 148, "plot font style at 148");
static_assert(offsetof(PlotChartData, face) == 150, "plot face at 150");
static_assert(offsetof(PlotChartData, tagMask) == 182, "plot tag mask at 182");
static_assert(offsetof(PlotChartData, tagCount) == 186, "plot tag count at 186");
static_assert(offsetof(PlotChartData, tagBytes) == 188, "plot tag bytes at 188");
static_assert(offsetof(PlotChartData, reserved2) == 190, "plot reserved at 190");
static_assert(offsetof(PlotChartData, listLen) == 192, "plot list length at 192");
static_assert(offsetof(PlotChartData, reserved3) == 196, "plot reserved at 196");

static_assert(sizeof(BarChartData) == 204, "bar fixed part is 204 bytes");
static_assert(offsetof(BarChartData, code) == 4, "bar code at 4");
static_assert(offsetof(BarChartData, marginLeft) == 6, "bar left margin at 6");
static_assert(offsetof(BarChartData, marginTop) == 10, "bar top margin at 10");
static_assert(offsetof(BarChartData, marginRight) == 14, "bar right margin at 14");
static_assert(offsetof(BarChartData, marginBottom) == 18, "bar bottom margin at 18");
static_assert(offsetof(BarChartData, reserved1) == 22, "bar reserved at 22");
static_assert(offsetof(BarChartData, dataYMin) == 38, "bar data y min at 38");
static_assert(offsetof(BarChartData, dataYMax) == 46, "bar data y max at 46");
static_assert(offsetof(BarChartData, axisXStart) == 54, "bar axis start at 54");
static_assert(offsetof(BarChartData, axisXEnd) == 62, "bar axis end at 62");
static_assert(offsetof(BarChartData, plotYMin) == 70, "bar plot y min at 70");
static_assert(offsetof(BarChartData, plotYMax) == 78, "bar plot y max at 78");
static_assert(offsetof(BarChartData, baseValue) == 86, "bar base value at 86");
static_assert(offsetof(BarChartData, reserved2) == 94, "bar reserved at 94");
static_assert(offsetof(BarChartData, axisFlags) == 96, "bar axis flags at 96");
static_assert(offsetof(BarChartData, reserved3) == 98, "bar reserved at 98");
static_assert(offsetof(BarChartData, yDecimals) == 102, "bar y decimals at 102");
static_assert(offsetof(BarChartData, xDivisions) == 106, "bar x divisions at 106");
static_assert(offsetof(BarChartData, yDivisions) == 110, "bar y divisions at 110");
static_assert(offsetof(BarChartData, xSubDivisions) == 114, "bar x secondary at 114");
static_assert(offsetof(BarChartData, ySubDivisions) == 118, "bar y secondary at 118");
static_assert(offsetof(BarChartData, tickLen) == 122, "bar tick length at 122");
static_assert(offsetof(BarChartData, subTickLen) == 126, "bar secondary tick at 126");
static_assert(offsetof(BarChartData, reserved4) == 130, "bar reserved at 130");
static_assert(offsetof(BarChartData, barWidth) == 132, "bar width at 132");
static_assert(offsetof(BarChartData, borderStyle) == 136, "bar border style at 136");
static_assert(offsetof(BarChartData, borderCorner) == 138, "bar border corner at 138");
static_assert(offsetof(BarChartData, fontSize) == 142, "bar font size at 142");
static_assert(offsetof(BarChartData, fontStyle) == 146, "bar font style at 146");
static_assert(offsetof(BarChartData, face) == 148, "bar face at 148");
static_assert(offsetof(BarChartData, reserved5) == 180, "bar reserved at 180");
static_assert(offsetof(BarChartData, tagMask) == 182, "bar tag mask at 182");
static_assert(offsetof(BarChartData, tagCount) == 186, "bar tag count at 186");
static_assert(offsetof(BarChartData, tagBytes) == 188, "bar tag bytes at 188");
static_assert(offsetof(BarChartData, sourceFlags) == 190, "bar source flags at 190");
static_assert(offsetof(BarChartData, listLen) == 192, "bar list length at 192");
static_assert(offsetof(BarChartData, reserved6) == 196, "bar reserved at 196");

static_assert(sizeof(PieChartData) == 98, "pie fixed part is 98 bytes");
static_assert(offsetof(PieChartData, code) == 4, "pie code at 4");
static_assert(offsetof(PieChartData, marginLeft) == 6, "pie left margin at 6");
static_assert(offsetof(PieChartData, marginTop) == 10, "pie top margin at 10");
static_assert(offsetof(PieChartData, marginRight) == 14, "pie right margin at 14");
static_assert(offsetof(PieChartData, marginBottom) == 18, "pie bottom margin at 18");
static_assert(offsetof(PieChartData, radius) == 22, "pie radius at 22");
static_assert(offsetof(PieChartData, reserved1) == 26, "pie reserved at 26");
static_assert(offsetof(PieChartData, borderStyle) == 30, "pie border style at 30");
static_assert(offsetof(PieChartData, borderCorner) == 32, "pie border corner at 32");
static_assert(offsetof(PieChartData, showPercent) == 36, "pie percent flag at 36");
static_assert(offsetof(PieChartData, percentDecimals) == 37, "pie percent decimals at 37");
static_assert(offsetof(PieChartData, fontSize) == 38, "pie font size at 38");
static_assert(offsetof(PieChartData, fontStyle) == 42, "pie font style at 42");
static_assert(offsetof(PieChartData, face) == 44, "pie face at 44");
static_assert(offsetof(PieChartData, tagMask) == 76, "pie tag mask at 76");
static_assert(offsetof(PieChartData, tagCount) == 80, "pie tag count at 80");
static_assert(offsetof(PieChartData, tagBytes) == 82, "pie tag bytes at 82");
static_assert(offsetof(PieChartData, sourceFlags) == 84, "pie source flags at 84");
static_assert(offsetof(PieChartData, listLen) == 86, "pie list length at 86");
static_assert(offsetof(PieChartData, reserved2) == 90, "pie reserved at 90");

// ---- Checked access to a locked chart record -------------------------------
// Every accessor below takes a locked record (or null) and answers null, 0 or
// false unless the record passes grfCheckRec; pointers answered point into
// the record and are valid while it stays locked.

// True for the four chart types.
bool grfIsChart(int16_t type);
// The fixed-part size of a chart type (208, 204, 98); 0 for other types.
int32_t grfFixedSize(int16_t type);

// Checks a chart's type data lying in avail bytes from typeData: record
// code, fixed-part length (at least the fixed part, within avail), the
// tagged entries (within the length, count, bytes and mask consistent, each
// text NUL-terminated within its entry), the series-list length (0, or a
// head of 8 within avail) and every item (at least its head, inside the
// list, count consistent, item codes of the chart's kind, text and label
// NUL-terminated inside the item, n consistent with a value item's length).
bool grfCheckData(int16_t type, const void* typeData, int32_t avail);
// grfCheckData on a locked record, with its length as the bytes held.
bool grfCheckRec(const ObjRec* r);

// The type data of a locked record (after the name); null for none.
unsigned char* grfTypeData(ObjRec* r);
// The fixed part of a checked record of the matching kind; null otherwise.
PlotChartData* grfPlotData(ObjRec* r);    // 134 and 136
BarChartData* grfBarData(ObjRec* r);      // 135
PieChartData* grfPieData(ObjRec* r);      // 137

// The common fields of the three fixed parts, by kind. grfFixedFields
// answers false (nothing filled) for a record that fails the check.
struct GrfFixedFields {
    int32_t* margins;         // left, top, right, bottom (points)
    uint16_t* borderStyle;
    int32_t* borderCorner;
    int32_t* fontSize;
    uint16_t* fontStyle;
    char* face;               // 32 bytes
    uint32_t* tagMask;
    int16_t* tagCount;
    int16_t* tagBytes;
    int32_t* listLen;
    unsigned char* tags;      // first tagged entry
};
bool grfFixedFields(ObjRec* r, GrfFixedFields* out);

// The text of a tag in a checked record, NUL-terminated inside its entry;
// null when the tag is absent.
const char* grfTagText(ObjRec* r, uint32_t tag);

// The series list of a checked record; null when it has none.
ChartSeriesList* grfSeriesList(ObjRec* r);
int16_t grfSeriesCount(ObjRec* r);                   // 0 without a list
// Item n (0-based) of the series list; null when absent.
unsigned char* grfSeriesItem(ObjRec* r, int16_t n);
// The data text of an item 154 or 155 (checked: NUL inside the item); null
// for other items.
const char* grfItemText(const unsigned char* item);
// The label of an item 232 or 234; null for other items.
const char* grfItemLabel(const unsigned char* item);

// ---- Data texts ------------------------------------------------------------
// XY and TS data texts: lines (CR, LF or CR LF) of numbers, empty lines
// skipped. Status 0 when every non-empty line holds the same count of
// numbers, 1 when two lines differ; an empty text gives status 0, 0 lines.
int grfCountDataText(const char* text, int32_t* perLine, int32_t* lines);
// New array (the caller frees it) of lines * n doubles, one n-tuple per
// non-empty line; null unless the text is well formed with n per line.
GmHandle grfParseNumbers(const char* text, int32_t n, int32_t* lines);
GmHandle grfParseValues(const char* text, int32_t* lines);
// Line by line without allocating: the next line of the text at *cursor
// (its length without the break), the cursor moved past its CR, LF or CR LF;
// false at the end of the text.
bool grfNextLine(const char** cursor, const char** line, int32_t* len);
// The numbers of one line of an XY or TS text: answers their count and
// stores at most max of them in out.
int32_t grfSplitNumbers(const char* line, int32_t len, double* out, int32_t max);

// Pie and bar data texts: each non-empty line "value [colour [label]]".
enum {
    kGrfTextOk = 0,
    kGrfTextBadLine = -2,     // with the 0-based index of the line
    kGrfTextSigns = -4,       // values of both signs (pie charts)
    kGrfTextBadColor = -5,    // line parser: the colour token is no colour
};
// Status, number of items and the bad line's index (empty lines counted).
int grfCheckItemText(const char* text, int32_t* count, int32_t* badLine);
// The bar chart's variant: values of both signs are accepted.
int grfCheckBarText(const char* text, int32_t* count, int32_t* badLine);
// One line of length bytes (no NUL needed). The label is the rest of the
// line after the separator that ends the colour; *label points into the line.
// On an error value, colour and label are cleared.
int grfParseItemLine(const char* line, int32_t length, double* value, COLORREF* color,
                     const char** label, int32_t* labelLen);
