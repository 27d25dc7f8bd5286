// The Data page of the chart property sheets: the data edit, the colour
// names (pie and bar charts) or the display type and symbol of the series
// (plots), and the check of the data text when the page is left.
#include <windows.h>
#include <commctrl.h>
#include <climits>
#include <cstdio>
#include "foundation/dlg.h"
#include "foundation/dlgdataedit.h"
#include "foundation/geo.h"
#include "foundation/msg.h"
#include "foundation/rgb.h"
#include "graphics/grfdraw.h"
#include "graphics/grfsheetpages.h"
#include "graphics/grfsheetrange.h"

namespace {
// The ids are the values kept in style.display, not positions in the combo box. XY plots offer no
// 2 or 3, so the same id sits at different positions in the two tables.
const IdTextItem kTSDisplays[5] = {{1, "Line"}, {2, "Step"}, {3, "Bar"}, {4, "Symbol"}, {5, "Symbol & Line"}};
const IdTextItem kXYDisplays[3] = {{1, "Line"}, {4, "Symbol"}, {5, "Symbol & Line"}};

const char kBadFormat[] = "Incorrect data format.";
const char kBadLine[] = "Incorrect data format at line number: %d.";
const char kSigns[] = "Data Error. All the data values in a pie chart must be of the same sign.";
const char kNoData[] = "No data provided.  OK to exit?";

bool isPlot(const GrfSheetState* s) { return s->type == kGrfXY || s->type == kGrfTS; }

const IdTextItem* displays(const GrfSheetState* s, int16_t* count)
{
    *count = s->type == kGrfTS ? 5 : 3;
    return s->type == kGrfTS ? kTSDisplays : kXYDisplays;
}

int32_t selectedDisplay(HWND page, const GrfSheetState* s)
{
    int16_t n = 0;
    const IdTextItem* table = displays(s, &n);
    return cbGetSelId(page, kGrfIdDisplay, table, n);
}

// Reads the combo box, not the style, so it must run after the combo box is filled and again after
// each change of selection.
void enableSymbol(HWND page, const GrfSheetState* s)
{
    const int32_t d = selectedDisplay(page, s);
    const bool on = d == kGrfShowSymbol || d == kGrfShowSymbolLine;
    for (int16_t id : {kGrfIdSymbolType, kGrfIdSymbolSize, kGrfIdSymbolSpin}) dlgEnableItem(page, id, on);
}

// The check of a non-empty text by kind; the message shown on failure.
bool checkText(HWND page, const GrfSheetState* s, const char* text)
{
    int32_t a = 0, b = 0;
    if (isPlot(s)) {
        // An XY text must give 2 as its first count and a TS text 1, and the second count must be
        // above 0.
        const bool ok = grfCountDataText(text, &a, &b) == 0 && b > 0 && a == (s->type == kGrfXY ? 2 : 1);
        if (!ok) msgMessage(page, kBadFormat, MB_OK | MB_ICONINFORMATION);
        return ok;
    }
    const int status = s->type == kGrfPie ? grfCheckItemText(text, &a, &b) : grfCheckBarText(text, &a, &b);
    if (status == kGrfTextOk) return true;
    if (status == kGrfTextSigns && s->type == kGrfPie) {
        msgMessage(page, kSigns, MB_OK | MB_ICONINFORMATION);
    } else {
        char buf[96];
        // b counts lines from 0: a fault with b at 2 is reported as line number 3.
        snprintf(buf, sizeof buf, kBadLine, static_cast<int>(b + 1));
        msgMessage(page, buf, MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

// The display type and the symbol size into the working style; false
// (no message) when the size is no unsigned integer.
bool takeStyle(HWND page, GrfSheetState* s)
{
    const int32_t d = selectedDisplay(page, s);
    // Without a selection the style keeps the display type it had.
    if (d > 0) s->style.display = static_cast<int16_t>(d);
    // Other display types have the size field disabled, so its contents are not read and cannot
    // block leaving the page.
    if (d != kGrfShowSymbol && d != kGrfShowSymbolLine) return true;
    int32_t points = 0;
    // The size is stored times 20, so 6 becomes 120. The largest accepted value is 107374182,
    // giving 2147483640; one more would overflow 32 bits.
    if (!grfPageInt(page, kGrfIdSymbolSize, false, &points) || points > INT32_MAX / 20) {
        dlgFocusSelectAll(page, kGrfIdSymbolSize);
        return false;
    }
    s->style.symbolHalf = points * 20;
    return true;
}
}  // namespace

void grfDataInit(HWND page, GrfSheetState* s)
{
    if (HWND edit = dlgDataEdit(page, kGrfIdDataPlace, kGrfIdDataEdit)) {
        SendMessageA(edit, WM_SETFONT, SendMessageA(page, WM_GETFONT, 0, 0), FALSE);
        SetWindowTextA(edit, s->text.c_str());
    }
    if (!isPlot(s)) {
        GmHandle names = rgbNameList('\n');
        cbFillFromListItem(page, kGrfIdColours, names, '\n');
        gmFree(names);
        return;
    }
    int16_t n = 0;
    const IdTextItem* table = displays(s, &n);
    // kGrfShowSymbols is shown as the kGrfShowSymbol entry, and leaving the page then stores the
    // selected entry's value in the style.
    const int32_t display = s->style.display == kGrfShowSymbols ? int32_t(kGrfShowSymbol) : s->style.display;
    cbFillSelect(page, kGrfIdDisplay, table, n, display);
    SendDlgItemMessageA(page, kGrfIdSymbolSpin, UDM_SETRANGE32, 1, 64);
    // Reverses the factor of 20 applied in takeStyle: a stored 120 shows as 6.
    dlgSetLong(page, kGrfIdSymbolSize, geoRound(s->style.symbolHalf / 20.0));
    enableSymbol(page, s);
}

void grfDataCommand(HWND page, GrfSheetState* s, int id, int code)
{
    if (!isPlot(s)) return;
    if (id == kGrfIdDisplay && code == CBN_SELCHANGE) enableSymbol(page, s);
    if (id == kGrfIdSymbolType && code == BN_CLICKED) grfChooseSymbol(page, &s->style.symbol);
}

// ok is true only for PSN_APPLY, so the question about an empty text comes with OK and not when
// changing tabs. The text is stored only after all checks have passed.
bool grfDataLeave(HWND page, GrfSheetState* s, bool ok)
{
    const std::string text = grfPageText(page, kGrfIdDataEdit);
    if (!text.empty()) {
        if (!checkText(page, s, text.c_str())) {
            dlgFocusItem(page, kGrfIdDataEdit);
            return false;
        }
    } else if (ok && msgMessage(page, kNoData, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        if (s->type != kGrfXY) dlgFocusItem(page, kGrfIdDataEdit);
        return false;
    }
    if (isPlot(s) && !takeStyle(page, s)) return false;
    // Compared before the new text is stored. On OK the first pass stores an edited text, so the
    // second finds it unchanged and the rule runs once per edit.
    const bool changed = text != s->text;
    s->text = text;
    // The rule receives only the state, so the new text must already be in it.
    if (changed && !text.empty()) grfParamsRunRule(s);
    return true;
}
