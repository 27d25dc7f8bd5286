// The Parameters page of the chart property sheets: ranges, base value,
// divisions, decimals, tick length, bar width, percentages and the margins
// of the working fixed part, with the range rules run on new data.
#include <climits>
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "graphics/grfcalc.h"
#include "graphics/grfdraw.h"
#include "graphics/grfsheetpages.h"
#include "graphics/grfsheetrange.h"

namespace {
const char kMarginNotInt[] = "The enter integer numbers for the margin.";
const char kTooWide[] = "The horizontal margins exceed object width. Please reduce them.";
const char kTooHigh[] = "The vertical margins exceed object height. Please reduce them.";
const char kBadIncrement[] = "Please enter a number for X-Increment.";
const char kEqualRange[] = "Plot range error.  The max value must not equal to the min value.";

// Margin controls in the order they are read, and the fields' order
// (left, top, right, bottom).
const int16_t kMarginIds[4] = {kGrfIdMarginLeft, kGrfIdMarginRight, kGrfIdMarginTop, kGrfIdMarginBottom};
// Typed as left 1, right 2, top 3, bottom 4, the margins land in the array as 1, 3, 2, 4.
const int kMarginField[4] = {0, 2, 1, 3};

void showDouble(HWND page, int16_t id, double v, int16_t width = 12) { dlgSetDouble(page, id, v, width, 2); }
// The largest 32-bit value has ten digits, so 16 characters hold it with its terminator.
void showUnsigned(HWND page, int16_t id, int32_t v)
{
    char buf[16];
    wsprintfA(buf, "%u", static_cast<unsigned>(v));
    SetDlgItemTextA(page, id, buf);
}

void readDouble(HWND page, int16_t id, double* field) { dlgGetDouble(page, id, field); }
// Goes through a local, so an edit that does not parse leaves the field at its stored value,
// without a message.
void readInt(HWND page, int16_t id, int32_t* field)
{
    int32_t v = 0;
    if (grfPageInt(page, id, true, &v)) *field = v;
}
// Divisions: greater than 0 and at most what is drawn.
void readDivisions(HWND page, int16_t id, int32_t* field)
{
    int32_t v = 0;
    // Zero, a negative number or one past kGrfMaxDivisions is dropped and the old count kept.
    if (grfPageInt(page, id, true, &v) && v > 0 && v <= kGrfMaxDivisions) *field = v;
}

// Returns false in every case, so that a caller can report and refuse in one statement. With null
// text the focus moves without a message.
bool fail(HWND page, int16_t id, const char* text)
{
    if (text) msgError(page, text);
    dlgFocusSelectAll(page, id);
    return false;
}

// Steps common to all kinds: the margins read, checked against the
// object's size and stored.
bool applyMargins(HWND page, const GrfSheetState* s, int32_t* margins)
{
    // Collected in field order; the caller's array is written only after all checks pass.
    int32_t m[4] = {};
    for (int i = 0; i < 4; ++i) {
        int32_t v = 0;
        // Signs are not allowed, so every margin that gets past this line is 0 or more.
        if (!grfPageInt(page, kMarginIds[i], false, &v)) return fail(page, kMarginIds[i], kMarginNotInt);
        m[kMarginField[i]] = v;
    }
    // Slots 0 and 2 are left and right. The sum is made in 64 bits because two large margins would
    // overflow 32. With a width of 2000, margins adding to 95 give 1980 and pass; 96 gives 2000
    // and is refused.
    if ((int64_t(m[0]) + m[2]) * 20 + 80 >= s->width) return fail(page, kGrfIdMarginLeft, kTooWide);
    // The same test for top and bottom, slots 1 and 3, against the height.
    if ((int64_t(m[1]) + m[3]) * 20 + 80 >= s->height) return fail(page, kGrfIdMarginTop, kTooHigh);
    for (int i = 0; i < 4; ++i) margins[i] = m[i];
    return true;
}

// Callers pass the address of marginLeft, so the record must keep left, top, right and bottom as
// four adjacent 32-bit fields in that order.
void showMargins(HWND page, const int32_t* margins)
{
    for (int i = 0; i < 4; ++i) showUnsigned(page, kMarginIds[i], margins[kMarginField[i]]);
}

void showPlotRanges(HWND page, const PlotChartData* d)
{
    showDouble(page, kGrfIdDataXMin, d->dataXMin);
    showDouble(page, kGrfIdDataXMax, d->dataXMax);
    showDouble(page, kGrfIdDataYMin, d->dataYMin);
    showDouble(page, kGrfIdDataYMax, d->dataYMax);
    showDouble(page, kGrfIdPlotXMin, d->plotXMin);
    showDouble(page, kGrfIdPlotXMax, d->plotXMax);
    showDouble(page, kGrfIdPlotYMin, d->plotYMin);
    showDouble(page, kGrfIdPlotYMax, d->plotYMax);
    showDouble(page, kGrfIdBase, d->baseValue);
}

// A bar chart has no X range here; only the Y limits and the base value are shown.
void showBarRanges(HWND page, const BarChartData* d)
{
    showDouble(page, kGrfIdDataYMin, d->dataYMin);
    showDouble(page, kGrfIdDataYMax, d->dataYMax);
    showDouble(page, kGrfIdPlotYMin, d->plotYMin);
    showDouble(page, kGrfIdPlotYMax, d->plotYMax);
    showDouble(page, kGrfIdBase, d->baseValue);
}

// Takes its own lock and shows nothing for a pie, which has no ranges.
void showRanges(HWND page, GrfSheetState* s)
{
    GrfWorkLock w(s);
    if (PlotChartData* d = w.plot()) showPlotRanges(page, d);
    else if (BarChartData* b = w.bar()) showBarRanges(page, b);
}

// The plot range and base value the user typed, taken before a rule runs
// on them.
void takeTypedRanges(HWND page, GrfSheetState* s)
{
    GrfWorkLock w(s);
    // The data limits are not read back, because the rule that follows computes them from the
    // text.
    if (PlotChartData* d = w.plot()) {
        for (auto [id, f] : {std::pair<int16_t, double*>{kGrfIdPlotXMin, &d->plotXMin}, {kGrfIdPlotXMax, &d->plotXMax},
                             {kGrfIdPlotYMin, &d->plotYMin}, {kGrfIdPlotYMax, &d->plotYMax}, {kGrfIdBase, &d->baseValue}})
            readDouble(page, id, f);
    } else if (BarChartData* b = w.bar()) {
        readDouble(page, kGrfIdPlotYMin, &b->plotYMin);
        readDouble(page, kGrfIdPlotYMax, &b->plotYMax);
        readDouble(page, kGrfIdBase, &b->baseValue);
    }
}

// The rules' results are ignored: text that does not parse leaves the earlier ranges in place.
// Each rule also accepts the null that the lock gives for a wrong kind. The TS rule refreshes
// s->values, which takeIncrement depends on; a pie has no rule.
void runRule(GrfSheetState* s)
{
    GrfWorkLock w(s);
    const char* text = s->text.c_str();
    if (s->type == kGrfXY) grfRangeRuleXY(w.plot(), text);
    else if (s->type == kGrfTS) grfRangeRuleTS(w.plot(), text, &s->values);
    else if (s->type == kGrfBar) grfRangeRuleBar(w.bar(), text);
}

// X increment rule: a number in 140 becomes the increment; Max. X shown.
bool takeIncrement(HWND page, GrfSheetState* s)
{
    // Read into a local before locking, so a text that is no number changes nothing in the working
    // copy.
    double inc = 0;
    if (!dlgGetDouble(page, kGrfIdIncrement, &inc)) return false;
    GrfWorkLock w(s);
    PlotChartData* d = w.plot();
    if (!d) return false;
    // Uses the count of the last rule run: 10 values with an increment of 0.5 make the last X 5.
    grfIncrementRule(d, inc, s->values);
    showDouble(page, kGrfIdDataXMin, d->dataXMin);
    showDouble(page, kGrfIdDataXMax, d->dataXMax);
    return true;
}

// XY and TS share these controls; ts adds only the increment.
void initPlot(HWND page, const PlotChartData* d, bool ts)
{
    showPlotRanges(page, d);
    showUnsigned(page, kGrfIdXDiv, d->xDivisions);
    showUnsigned(page, kGrfIdYDiv, d->yDivisions);
    showUnsigned(page, kGrfIdXDec, d->xDecimals);
    showUnsigned(page, kGrfIdYDec, d->yDecimals);
    dlgSetLong(page, kGrfIdTick, d->tickLen);
    if (ts) showDouble(page, kGrfIdIncrement, d->xIncrement, 10);
    showMargins(page, &d->marginLeft);
}

// Ranges, divisions, decimals and tick length go into the working copy at once, and stay there if
// the increment or the margins are then refused. The margins are held in a local array until they
// pass.
bool applyPlot(HWND page, GrfSheetState* s)
{
    int32_t margins[4] = {};
    {
        GrfWorkLock w(s);
        PlotChartData* d = w.plot();
        // Without a plot there is nothing to take, and the page is not held back.
        if (!d) return true;
        readDouble(page, kGrfIdPlotXMin, &d->plotXMin);
        readDouble(page, kGrfIdPlotXMax, &d->plotXMax);
        readDouble(page, kGrfIdPlotYMin, &d->plotYMin);
        readDouble(page, kGrfIdPlotYMax, &d->plotYMax);
        readDouble(page, kGrfIdBase, &d->baseValue);
        readDivisions(page, kGrfIdXDiv, &d->xDivisions);
        readDivisions(page, kGrfIdYDiv, &d->yDivisions);
        readInt(page, kGrfIdXDec, &d->xDecimals);
        readInt(page, kGrfIdYDec, &d->yDecimals);
        readInt(page, kGrfIdTick, &d->tickLen);
    }
    // Stands after the block above because takeIncrement makes its own lock. Only TS needs a
    // number here; XY skips the test.
    if (s->type == kGrfTS && !takeIncrement(page, s)) return fail(page, kGrfIdIncrement, kBadIncrement);
    if (!applyMargins(page, s, margins)) return false;
    // Locked afresh for the store, as the first lock ended before the margin checks and their
    // messages.
    GrfWorkLock w(s);
    if (PlotChartData* d = w.plot()) {
        d->marginLeft = margins[0];
        d->marginTop = margins[1];
        d->marginRight = margins[2];
        d->marginBottom = margins[3];
    }
    return true;
}

void initBar(HWND page, const BarChartData* d)
{
    showBarRanges(page, d);
    showUnsigned(page, kGrfIdYDiv, d->yDivisions);
    showUnsigned(page, kGrfIdYDec, d->yDecimals);
    showUnsigned(page, kGrfIdBarWidth, d->barWidth);
    showMargins(page, &d->marginLeft);
}

// Follows the order of applyPlot, without X fields or an increment, and with a test of the plot
// range.
bool applyBar(HWND page, GrfSheetState* s)
{
    int32_t margins[4] = {};
    {
        GrfWorkLock w(s);
        BarChartData* d = w.bar();
        if (!d) return true;
        readDouble(page, kGrfIdPlotYMin, &d->plotYMin);
        readDouble(page, kGrfIdPlotYMax, &d->plotYMax);
        // Compares the fields as just read, so it also catches a range that was already equal in
        // the working copy.
        if (d->plotYMin == d->plotYMax) return fail(page, kGrfIdPlotYMin, kEqualRange);
        readDouble(page, kGrfIdBase, &d->baseValue);
        readDivisions(page, kGrfIdYDiv, &d->yDivisions);
        readInt(page, kGrfIdYDec, &d->yDecimals);
        readInt(page, kGrfIdBarWidth, &d->barWidth);
    }
    if (!applyMargins(page, s, margins)) return false;
    GrfWorkLock w(s);
    if (BarChartData* d = w.bar()) {
        d->marginLeft = margins[0];
        d->marginTop = margins[1];
        d->marginRight = margins[2];
        d->marginBottom = margins[3];
    }
    return true;
}

// The X decimals edit serves a pie as the decimals of its percentages.
void initPie(HWND page, const PieChartData* d)
{
    CheckDlgButton(page, kGrfIdPercent, d->showPercent ? BST_CHECKED : BST_UNCHECKED);
    showUnsigned(page, kGrfIdXDec, d->percentDecimals);
    showMargins(page, &d->marginLeft);
}

// The percentage box is taken first and stays taken if a number is refused later; decimals and
// margins are stored together at the end.
bool applyPie(HWND page, GrfSheetState* s)
{
    {
        GrfWorkLock w(s);
        if (PieChartData* d = w.pie()) d->showPercent = IsDlgButtonChecked(page, kGrfIdPercent) == BST_CHECKED;
    }
    int32_t margins[4] = {};
    // Only tests that the margins are numbers, so that a bad margin is reported before bad
    // decimals. The values are dropped here; applyMargins reads them again for the size check.
    for (int i = 0; i < 4; ++i) {
        int32_t v = 0;
        if (!grfPageInt(page, kMarginIds[i], false, &v)) return fail(page, kMarginIds[i], kMarginNotInt);
    }
    int32_t decimals = 0;
    // Null text: the focus returns to the edit and no message appears.
    if (!grfPageInt(page, kGrfIdXDec, true, &decimals)) return fail(page, kGrfIdXDec, nullptr);
    if (!applyMargins(page, s, margins)) return false;
    GrfWorkLock w(s);
    if (PieChartData* d = w.pie()) {
        d->percentDecimals = static_cast<uint8_t>(decimals);
        d->marginLeft = margins[0];
        d->marginTop = margins[1];
        d->marginRight = margins[2];
        d->marginBottom = margins[3];
    }
    return true;
}

// Copies style and corner to locals, lets the lock go while the dialog is open, and locks again to
// store them. When the dialog answers false the record stays as it was.
void borderStyle(HWND page, GrfSheetState* s)
{
    GrfFixedFields f;
    int16_t style = 0;
    uint32_t corner = 0;
    {
        GrfWorkLock w(s);
        if (!grfFixedFields(w.rec(), &f)) return;
        style = static_cast<int16_t>(*f.borderStyle);
        corner = static_cast<uint32_t>(*f.borderCorner);
    }
    if (!grfBorderDlg(page, "Border Style", &style, &corner)) return;
    GrfWorkLock w(s);
    // The earlier pointers belong to a lock that has ended, so they are fetched anew.
    if (!grfFixedFields(w.rec(), &f)) return;
    *f.borderStyle = static_cast<uint16_t>(style);
    *f.borderCorner = static_cast<int32_t>(corner);
}
}  // namespace

// Order matters: what the user typed is taken first so that the rule adjusts it, and the result is
// shown last. Taken later, the typed limits would overwrite the adjusted ones. Before the page is
// made, the rule works on the stored values alone.
void grfParamsRunRule(GrfSheetState* s)
{
    if (!s) return;
    if (s->params) takeTypedRanges(s->params, s);
    runRule(s);
    if (s->params) showRanges(s->params, s);
}

// Registers the page for later calls of grfParamsRunRule. The rule runs before the controls are
// filled, so they open with adjusted ranges, and the empty edits are not read as typed values.
void grfParamsInit(HWND page, GrfSheetState* s)
{
    s->params = page;
    runRule(s);
    GrfWorkLock w(s);
    if (PlotChartData* d = w.plot()) initPlot(page, d, s->type == kGrfTS);
    else if (BarChartData* b = w.bar()) initBar(page, b);
    else if (PieChartData* p = w.pie()) initPie(page, p);
}

void grfParamsCommand(HWND page, GrfSheetState* s, int id, int code)
{
    if (id == kGrfIdBorder && code == BN_CLICKED) borderStyle(page, s);
    // The result is ignored: leaving the edit with no number in it is silent, and applyPlot
    // reports it when the page is applied.
    if (id == kGrfIdIncrement && code == EN_KILLFOCUS && s->type == kGrfTS) takeIncrement(page, s);
}

// False keeps the page, with the focus already on the control at fault; a type without a case has
// nothing to check.
bool grfParamsApply(HWND page, GrfSheetState* s)
{
    switch (s->type) {
    case kGrfXY:
    case kGrfTS: return applyPlot(page, s);
    case kGrfBar: return applyBar(page, s);
    case kGrfPie: return applyPie(page, s);
    default: return true;
    }
}
