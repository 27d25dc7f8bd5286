// The working state of the chart property sheet that is open and the pages
// that edit it (grfsheet*.cpp).
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "graphics/grfdata.h"

enum GrfPageKind { kGrfPageData, kGrfPageParams, kGrfPageLabels, kGrfPageExt };

// Control ids of the pages.
enum : int16_t {
    // Data
    kGrfIdDataEdit = 200, kGrfIdDataPlace = 201, kGrfIdColours = 450, kGrfIdDisplay = 330,
    kGrfIdSymbolType = 300, kGrfIdSymbolSize = 301, kGrfIdSymbolSpin = 302,
    // Parameters
    kGrfIdDataXMin = 100, kGrfIdDataXMax = 101, kGrfIdDataYMin = 102, kGrfIdDataYMax = 103,
    kGrfIdPlotXMin = 104, kGrfIdPlotXMax = 105, kGrfIdPlotYMin = 106, kGrfIdPlotYMax = 107,
    kGrfIdBase = 411, kGrfIdXDiv = 110, kGrfIdYDiv = 111, kGrfIdXDec = 120, kGrfIdYDec = 121,
    kGrfIdTick = 490, kGrfIdIncrement = 140, kGrfIdBarWidth = 410, kGrfIdPercent = 420,
    kGrfIdMarginLeft = 400, kGrfIdMarginRight = 401, kGrfIdMarginTop = 402, kGrfIdMarginBottom = 403,
    kGrfIdBorder = 320,
    // Labels
    kGrfIdTitleBottom = 130, kGrfIdTitleLeft = 131, kGrfIdTitleTop = 132, kGrfIdTitleRight = 133,
    kGrfIdFont = 310,
    // Extended Properties
    kGrfIdAxisLeft = 460, kGrfIdAxisBottom = 461, kGrfIdAxisRight = 462, kGrfIdAxisTop = 463,
    kGrfIdGridHorz = 464, kGrfIdGridVert = 465, kGrfIdBaseLine = 466,
    kGrfIdSubTick = 491, kGrfIdXSub = 492, kGrfIdYSub = 493,
};

struct GrfSheetState {
    int16_t type = 0;
    GmHandle work = nullptr;        // working copy of the record; its fixed part is edited
    std::string titles[4];          // left, bottom, top, right
    std::string text;               // data text as last accepted
    bool hasDataPage = true;
    ChartSeriesStyle style = {};    // XY and TS: style of item 0
    int32_t values = 0;             // TS: values of the data text as last parsed
    int32_t width = 0, height = 0;  // the object's size, for the margin checks
    HFONT font = nullptr;
    int first = 1;
    HWND params = nullptr;          // the Parameters page once made
};

// The sheet that is open; null when none.
GrfSheetState* grfSheetState();

// Checked access to the working copy's fixed part (the locked record is
// kept locked only for the call that uses it).
struct GrfWorkLock {
    explicit GrfWorkLock(GrfSheetState* s);
    ~GrfWorkLock();
    GrfWorkLock(const GrfWorkLock&) = delete;
    GrfWorkLock& operator=(const GrfWorkLock&) = delete;
    PlotChartData* plot() const;
    BarChartData* bar() const;
    PieChartData* pie() const;
    ObjRec* rec() const { return rec_; }
private:
    GmHandle h_;
    ObjRec* rec_;
};

// Data page.
void grfDataInit(HWND page, GrfSheetState* s);
void grfDataCommand(HWND page, GrfSheetState* s, int id, int code);
// Validates the text; on OK the empty text asks. True when the page may be
// left (or the sheet closed); the text, style and ranges then taken.
bool grfDataLeave(HWND page, GrfSheetState* s, bool ok);

// Parameters page.
void grfParamsInit(HWND page, GrfSheetState* s);
void grfParamsCommand(HWND page, GrfSheetState* s, int id, int code);
bool grfParamsApply(HWND page, GrfSheetState* s);
// The range rule of the kind on the working text, then the range fields of
// the page (when it is made) shown again.
void grfParamsRunRule(GrfSheetState* s);

// Labels and Extended Properties pages.
void grfLabelsInit(HWND page, GrfSheetState* s);
void grfLabelsCommand(HWND page, GrfSheetState* s, int id, int code);
void grfLabelsApply(HWND page, GrfSheetState* s);
void grfExtInit(HWND page, GrfSheetState* s);
bool grfExtApply(HWND page, GrfSheetState* s);

// An edit's text (at most 4095 characters) and integer readers.
std::string grfPageText(HWND page, int id);
bool grfPageInt(HWND page, int id, bool allowSign, int32_t* out);
