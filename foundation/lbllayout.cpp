// Label sheet geometry and the conversion of a layout to page units.
#include "foundation/lbl.h"
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// Page units are kept well inside int32 so that extents over 100 labels
// cannot overflow.
const double kMaxPage = 16777216.0;

// Centimetres per unit, and units per centimetre, by display unit code.
double toCm(int unit)
{
    // Codes not listed, among them 3 and 0, count as inches.
    switch (unit) {
    case 2: return 0.0017638889220500007;   // one page unit
    case 4: return 30.480000882700825;      // feet
    case 5: return 100;                     // metres
    case 6: return 1;                       // centimetres
    default: return 2.540000047752001;      // inches
    }
}

double fromCm(int unit)
{
    // Each factor is the reciprocal of the one in toCm, so a new unit must be added to both
    // switches.
    switch (unit) {
    case 2: return 566.9291231999999;
    case 4: return 0.032808398;
    case 5: return 0.01;
    case 6: return 1;
    default: return 0.39370078;
    }
}

// Inches to page units, truncated towards zero.
int32_t inchToPage(double inches)
{
    // An inch has 1440 page units, so 2.625 inches become 3780.
    double v = inches * 1440.0;
    if (std::isnan(v)) return 0;
    // The limits come before the cast, as converting a double outside int32 is undefined. With 100
    // columns the widest extent is 99 + 2 + 1 = 102 times kMaxPage, or 1711276032, which still
    // fits.
    if (v > kMaxPage) v = kMaxPage;
    if (v < -kMaxPage) v = -kMaxPage;
    // The fraction is dropped: 0.99999998 inches come to about 1439.99997 and give 1439.
    return static_cast<int32_t>(v);
}

// A count of 0, which both the parser and the editor accept, is taken as 1.
int32_t boundCount(int32_t n)
{
    if (n < 1) return 1;
    return n > kLblMaxCount ? kLblMaxCount : n;
}

// The field is cleared first, so text must not point into it. Null text leaves the field empty.
void copyCut(char* field, size_t fieldSize, const char* text, size_t max)
{
    memset(field, 0, fieldSize);
    if (text) memcpy(field, text, strnlen(text, max));
}
}  // namespace

// Goes through centimetres: 10 in unit 6 becomes 10 * 1 * 0.39370078 = 3.9370078 inches. Equal
// units return the value untouched, free of rounding.
double unConvert(double value, int from, int to)
{
    if (from == to) return value;
    return value * toCm(from) * fromCm(to);
}

// Turns the layout on its side. All four pairs must change together, and a second call restores
// the record.
void lblSwapXY(LabelLayoutRec* rec)
{
    if (!rec) return;
    std::swap(rec->sideMargin, rec->topMargin);
    std::swap(rec->labelWidth, rec->labelHeight);
    std::swap(rec->pitchX, rec->pitchY);
    std::swap(rec->columns, rec->rows);
}

// With a null argument *out is left as it was, so callers zero it beforehand.
void lblLayoutToPage(LabelSheetLayout* out, const LabelLayoutRec* rec)
{
    if (!out || !rec) return;
    auto inches = [rec](double v) { return unConvert(v, rec->unit, kLblUnitInches); };
    out->sideMargin = inchToPage(inches(rec->sideMargin));
    out->topMargin = inchToPage(inches(rec->topMargin));
    out->labelWidth = inchToPage(inches(rec->labelWidth));
    out->labelHeight = inchToPage(inches(rec->labelHeight));
    out->pitchX = inchToPage(inches(rec->pitchX));
    out->pitchY = inchToPage(inches(rec->pitchY));
    out->columns = boundCount(rec->columns);
    out->rows = boundCount(rec->rows);
}

void lblFillDefaults(LabelSheetLayout* layout)
{
    if (!layout) return;
    // A pitch of 0 means labels without a gap: a width of 3780 gives a pitch of 3780.
    if (layout->pitchX == 0) layout->pitchX = layout->labelWidth;
    if (layout->pitchY == 0) layout->pitchY = layout->labelHeight;
    layout->columns = boundCount(layout->columns);
    layout->rows = boundCount(layout->rows);
}

// Both outputs must be valid pointers, as they are zeroed before layout is tested. Three columns
// with pitch 3960, margin 270 and width 3780 give 2 * 3960 + 2 * 270 + 3780 = 12240.
void lblSheetExtents(const LabelSheetLayout* layout, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    if (!layout) return;
    int32_t cols = boundCount(layout->columns), rows = boundCount(layout->rows);
    *width = (cols - 1) * layout->pitchX + 2 * layout->sideMargin + layout->labelWidth;
    *height = (rows - 1) * layout->pitchY + 2 * layout->topMargin + layout->labelHeight;
}

// The same sum in the record's own unit, without truncation to page units. A pitch of 0 is used as
// it stands.
void lblSheetSize(const LabelLayoutRec* rec, double* width, double* height)
{
    *width = *height = 0;
    if (!rec) return;
    int32_t cols = boundCount(rec->columns), rows = boundCount(rec->rows);
    *width = (cols - 1) * rec->pitchX + 2 * rec->sideMargin + rec->labelWidth;
    *height = (rows - 1) * rec->pitchY + 2 * rec->topMargin + rec->labelHeight;
}

void lblSheetSizePage(const LabelLayoutRec* rec, int32_t* width, int32_t* height)
{
    // Zeroed, so a null record yields a size of 0 by 0.
    LabelSheetLayout layout = {};
    lblLayoutToPage(&layout, rec);
    lblSheetExtents(&layout, width, height);
}

bool lblGetCellRect(const LabelSheetLayout* layout, int32_t column, int32_t row, RECT* rect)
{
    // The counts are taken as stored, so a layout with 0 columns has no cells until
    // lblFillDefaults has raised it to 1. On false *rect is untouched.
    if (!layout || !rect || column < 0 || row < 0 || column >= layout->columns || row >= layout->rows ||
        column >= kLblMaxCount || row >= kLblMaxCount)
        return false;
    // Column 2 with pitch 3960, margin 270 and width 3780 runs from 8190 to 11970.
    rect->left = column * layout->pitchX + layout->sideMargin;
    rect->right = rect->left + layout->labelWidth;
    rect->top = row * layout->pitchY + layout->topMargin;
    rect->bottom = rect->top + layout->labelHeight;
    return true;
}

void lblSetNames(LabelLayoutRec* rec, const char* maker, const char* type)
{
    if (!rec) return;
    copyCut(rec->maker, sizeof rec->maker, maker, kLblMakerMax);
    copyCut(rec->type, sizeof rec->type, type, kLblTypeMax);
    rec->zero3 = 0;
}

bool lblIsValid(const void* p, int32_t n)
{
    if (!p || n < kLblRecSize) return false;
    LabelLayoutRec rec;
    // The bytes are copied because p need not be aligned for the record.
    memcpy(&rec, p, sizeof rec);
    // The names are measured with a bound, since raw data may lack a closing NUL.
    return rec.length == kLblRecSize && rec.columns >= 0 && rec.columns <= kLblMaxCount &&
           rec.rows >= 0 && rec.rows <= kLblMaxCount &&
           strnlen(rec.maker, sizeof rec.maker) <= kLblMakerMax &&
           strnlen(rec.type, sizeof rec.type) <= kLblTypeMax;
}
