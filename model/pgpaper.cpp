// Paper presets and sizes, the paper a page prints on, default margins and
// the unit and paper combo boxes.
#include <cstring>
#include "foundation/map.h"
#include "model/pgdata.h"

namespace {
// Ties paper codes to sizes and combo entries through one table, and works out from a page record
// which paper it prints on and which margins it starts with. Sizes stay in inches until
// pgPaperSize turns them into page units. The combo helpers store a row's code as item data when
// filling and read it back for the selection, so callers deal in codes and not in list positions.
struct Paper {
    int code;
    const char* text;
    double width, height;   // inches, portrait
};

// In the order the paper combo lists them.
const Paper kPapers[] = {
    {0, "Letter 8 1/2 x 11 in", 8.5, 11},
    {1, "Legal 8 1/2 x 14 in", 8.5, 14},
    {4, "Ledger 17 x 11 in", 17, 11},
    {8, "A3 297 x 420 mm", 11.69, 16.54},
    {9, "A4 210 x 297 mm", 8.268, 11.69},
    {11, "A5 148 x 210 mm", 5.827, 8.268},
    {12, "B4 250 x 354 mm", 9.843, 13.94},
    {13, "B5 182 x 257 mm", 7.165, 10.12},
    {10, "Business card, 3 1/2 x 2 in", 3.5, 2},
    {40, "Index Card 5 x 3 in", 5, 3},
    {19, "Envelope #9 3 7/8 x 8 7/8 in", 3.875, 8.875},
    {20, "Envelope #10 4 1/8 x 9 1/2 in", 4.125, 9.5},
    {21, "Envelope #11 4 1/2 x 10 3/8 in", 4.5, 10.375},
    {22, "Envelope #12 4 x 11 in", 4, 11},
    {23, "Envelope #14 5 x 11 1/2 in", 5, 11.5},
    {50, "C Sheet 17 x 22 in", 17, 22},
    {53, "Tabloid 11 x 17 in", 11, 17},
    {54, "Statement 5 1/2 x 8 1/2 in", 5.5, 8.5},
    {55, "Executive 7 1/4 x 10 1/2 in", 7.25, 10.5},
    {56, "Folio 8 1/2 x 13 ", 8.5, 13},
    {57, "10 x 14 in", 10, 14},
    {58, "11 x 17 in", 11, 17},
};

struct Unit {
    int code;
    const char* text;
};
const Unit kUnits[] = {{3, "Inch"}, {4, "Feet"}, {6, "cm"}};

// Fills a combo box with texts whose item data are their codes and selects
// the entry of the given code.
template <class Row, size_t N>
void fillCombo(HWND dialog, int item, const Row (&rows)[N], int code)
{
    HWND combo = GetDlgItem(dialog, item);
    if (!combo) return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (const Row& row : rows) {
        LRESULT i = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text));
        // A negative result means the text was not added. Later rows then sit at other positions
        // than in the table, which is why the code is attached at the index the box returned.
        if (i < 0) continue;
        SendMessageA(combo, CB_SETITEMDATA, i, row.code);
        if (row.code == code) SendMessageA(combo, CB_SETCURSEL, i, 0);
    }
}

// Answers -1 for a missing box or no selection; 0 would not do, since it is the code of a real
// paper.
int selectedCode(HWND dialog, int item)
{
    HWND combo = GetDlgItem(dialog, item);
    if (!combo) return -1;
    LRESULT i = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (i < 0) return -1;
    return static_cast<int>(SendMessageA(combo, CB_GETITEMDATA, i, 0));
}
}  // namespace

void pgPaperSizeInch(int code, int orientation, double* width, double* height)
{
    // An unknown code keeps the first row, Letter, so there is a size to return in any case.
    const Paper* found = &kPapers[0];
    for (const Paper& p : kPapers)
        if (p.code == code) found = &p;
    double w = found->width, h = found->height;
    if (orientation == kOrientLandscape) {
        double t = w;
        w = h;
        h = t;
    }
    if (width) *width = w;
    if (height) *height = h;
}

void pgPaperSize(int code, int orientation, int32_t* width, int32_t* height)
{
    double w, h;
    pgPaperSizeInch(code, orientation, &w, &h);
    if (width) *width = unInchToPageX(w);
    if (height) *height = unInchToPageY(h);
}

int pgGetPaper(GmHandle page, int* paperOut, int* orientOut, LabelSheetLayout* layout)
{
    int paper = 0, orientation = kOrientPortrait;
    int32_t width = 0, height = 0;
    LabelLayoutRec label;
    bool hasLabel = false;
    {
        PgLock p(page);
        if (p) {
            paper = p.data()->paper;
            orientation = p.data()->orientation;
            width = p.rec()->width;
            height = p.rec()->height;
        }
    }
    // The label layout comes through the one checked reader of that resource.
    hasLabel = pgGetLabelSpec(page, &label) != 0;
    // Any paper starts as a sheet with one cell of the page's own size. Just a label paper whose
    // layout could be read replaces that.
    if (layout) {
        memset(layout, 0, sizeof *layout);
        layout->pitchX = width;
        layout->pitchY = height;
        layout->columns = 1;
        layout->rows = 1;
        if (paper == kPaperLabel && hasLabel) lblLayoutToPage(layout, &label);
    }
    // The size decides here: 8.5 x 14 gives Legal, 8.5 x 11 Letter, and 11 x 12 Legal by the
    // second test. Anything else, such as 17 x 11, becomes Letter and keeps its stored
    // orientation. The extra 0.01 inch absorbs rounding from the unit conversion.
    if (paper == kPaperAuto) {
        double w = unPageToInchX(width), h = unPageToInchY(height);
        paper = kPaperLetter;
        if (w <= 8.51) {
            paper = h > 11.01 ? kPaperLegal : kPaperLetter;
            orientation = kOrientPortrait;
        } else if (h >= 11.01 && h <= 14.01) {
            paper = kPaperLegal;
            orientation = kOrientPortrait;
        }
    }
    if (paperOut) *paperOut = paper;
    if (orientOut) *orientOut = orientation;
    return paper;
}

void pgDefaultMargins(GmHandle page, PageRect* out)
{
    if (!out) return;
    // Page units run 1440 to the inch, so this is a quarter inch, and the three papers below get a
    // full inch. A page that cannot be locked gets the quarter inch too.
    int32_t m = 360;
    PgLock p(page);
    if (p) {
        int paper = p.data()->paper;
        if (paper == kPaperLetter || paper == kPaperLegal || paper == kPaperLedger) m = 1440;
    }
    rcSet(out, m, m, m, m);
}

GmHandle pgEnsureMargins(GmHandle page)
{
    if (!page) return nullptr;
    int16_t n = 0;
    {
        PgLock p(page);
        if (!p) return page;
        // findRes sets n to 0 when it finds nothing, so n alone tells whether usable margins
        // exist. The lock ends before pgSetRes changes the record.
        p.findRes(kPgResMargins, &n);
    }
    // A damaged margins record counts as none and is replaced.
    if (n == kPgMarginsSize) return page;
    PageRect m;
    pgDefaultMargins(page, &m);
    return pgSetRes(page, kPgResMargins, &m, sizeof m);
}

void pgFillUnitCombo(HWND dialog, int item, int unit) { fillCombo(dialog, item, kUnits, unit); }

int pgGetSelUnit(HWND dialog, int item) { return selectedCode(dialog, item); }

void pgFillPaperCombo(HWND dialog, int item, int code) { fillCombo(dialog, item, kPapers, code); }

int pgGetSelPaper(HWND dialog, int item) { return selectedCode(dialog, item); }
