// Report-table data turned into a chart: series texts, the wizard, the
// graph command.
#include "rtdatabase/rptbgraph.h"
#include <commctrl.h>
#include <cstring>
#include <string>
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/numfmt.h"
#include "foundation/dlgwizard.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/grfnew.h"
#include "graphics/grfsel.h"
#include "model/objtree.h"
#include "rtdatabase/rptbdata.h"

namespace {
const char kGraphError[] = "Could not graph because of missing data or data error";
RptbGraphWindowMaker g_maker = nullptr;

// A null value counts as having no number, so callers may pass a missing column straight in.
bool numberOf(const uint8_t* v, double* out) { return v && valGetDoubleLocked(v, rptbU32At(v), out) != 0; }

std::string formatted(double n, int32_t format)
{
    char buf[kFmtTextMax];
    // Leaves an empty string if the formatter writes nothing.
    buf[0] = 0;
    fmtFormatNumber(buf, n, fmtKindDecimals(format));
    return buf;
}

// Common exit of both series builders: reports the error, 0 included, and makes a text block only
// when there is none.
GmHandle finishGraph(const std::string& text, int32_t error, int32_t* errorOut)
{
    if (errorOut) *errorOut = error;
    if (error) return nullptr;
    return gmFromStr(text.c_str());
}

// Wizard state while the sheet runs.
struct GraphWizard {
    // Borrowed from the caller of grfWizard and not freed by the wizard.
    GmHandle data;
    int16_t kind;
    // Room for 32 characters and the terminator; readField and the copies in grfWizard rely on
    // this size.
    char name[33];
    char yName[33];
    bool finished;
};
// Points at a local of grfWizard, so it is valid only while the sheet runs.
GraphWizard* g_wizard = nullptr;

void fillFieldCombo(HWND page, int id, const char* selected)
{
    HWND combo = GetDlgItem(page, id);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    GmHandle names = rptbGraphFieldNames(g_wizard->data, '\n');
    std::string all;
    if (names) {
        GmLock<char> p(names);
        // The length is bounded by the block size in case the names carry no terminator.
        all.assign(p.get(), strnlen(p.get(), gmSize(names)));
    }
    gmFree(names);
    size_t at = 0;
    // Cuts the list at line feeds: "Qty\nPrice" adds "Qty", then "Price", where no further line
    // feed is found and the loop ends. Empty pieces are skipped.
    while (!all.empty()) {
        const size_t end = all.find('\n', at);
        const std::string one = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!one.empty()) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(one.c_str()));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    // Restores an earlier choice when the page is built. CB_SELECTSTRING takes the first item that
    // begins with the text, ignoring case, and -1 starts the search at the top.
    if (selected && selected[0])
        SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(selected));
}

void readField(HWND page, int id, char* out)
{
    // Keeps the field empty if the control gives no text, which the Finish check then notices.
    out[0] = 0;
    GetDlgItemTextA(page, id, out, 33);
}

// A dialog procedure's return value only says that the message was handled; the sheet reads the
// actual answer from this slot.
void pageResult(HWND page, LONG_PTR r) { SetWindowLongPtrA(page, DWLP_MSGRESULT, r); }

// Page 0: the kind; 1 one field; 2 X and Y.
INT_PTR pageNotify(HWND page, int index, const NMHDR* n)
{
    HWND sheet = GetParent(page);
    switch (n->code) {
    case PSN_SETACTIVE:
        // The first page offers only Next. Both field pages offer Back and Finish, since either
        // one is the last step for its kind.
        PropSheet_SetWizButtons(sheet, index == 0 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_FINISH);
        pageResult(page, 0);
        return TRUE;
    case PSN_WIZNEXT: {
        const int16_t k = grfGetSelKind(page, kRptbGraphKindList);
        // A result of 0 means no selection, and the earlier kind is kept.
        if (k) g_wizard->kind = k;
        // The sheet finds a page named by its template only by its own
        // copy, so the page is chosen by index and the default move refused.
        PropSheet_SetCurSel(sheet, nullptr, g_wizard->kind == 134 ? 2 : 1);
        pageResult(page, -1);
        return TRUE;
    }
    case PSN_WIZBACK:
        // Both field pages return to the kind page. The default move would take page 2 back to
        // page 1, which belongs to the other kinds.
        PropSheet_SetCurSel(sheet, nullptr, 0);
        pageResult(page, -1);
        return TRUE;
    case PSN_WIZFINISH: {
        bool ok = true;
        if (index == 1) {
            readField(page, kRptbGraphField, g_wizard->name);
            if (!g_wizard->name[0]) {
                msgError(page, "Please select a data field for graphing.");
                ok = false;
            }
        } else if (index == 2) {
            readField(page, kRptbGraphField, g_wizard->name);
            readField(page, kRptbGraphYField, g_wizard->yName);
            if (!g_wizard->name[0] || !g_wizard->yName[0]) {
                msgError(page, "Must select both fields for graphing.");
                ok = false;
            }
        }
        // The only place that marks success; closing the sheet any other way leaves it false and
        // grfWizard reports a cancel.
        g_wizard->finished = ok;
        // A nonzero answer keeps the sheet open so the user can choose the missing field.
        pageResult(page, ok ? 0 : 1);
        return TRUE;
    }
    case PSN_HELP: hlpShowKeyword(page, index == 0 ? "Graph Type" : "Select Fields"); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK graphPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const int index = static_cast<int>(reinterpret_cast<const PROPSHEETPAGEA*>(lp)->lParam);
        // The index arrives only with WM_INITDIALOG, so it is kept in the window for the later
        // notifications.
        SetWindowLongPtrA(page, GWLP_USERDATA, index);
        if (index == 0) {
            grfFillKindList(GetDlgItem(page, kRptbGraphKindList), g_wizard->kind);
        } else if (index == 1) {
            fillFieldCombo(page, kRptbGraphField, g_wizard->name);
        } else {
            fillFieldCombo(page, kRptbGraphField, g_wizard->name);
            fillFieldCombo(page, kRptbGraphYField, g_wizard->yName);
        }
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == kRptbGraphKindList && HIWORD(wp) == LBN_DBLCLK) {
            const int16_t k = grfGetSelKind(page, kRptbGraphKindList);
            if (k) g_wizard->kind = k;
            if (g_wizard->kind == 134) PropSheet_SetCurSel(GetParent(page), nullptr, 2);
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
        // The state pointer is tested because a notification outside the wizard's run would have
        // none to work on.
        return g_wizard ? pageNotify(page, static_cast<int>(GetWindowLongPtrA(page, GWLP_USERDATA)),
                                     reinterpret_cast<const NMHDR*>(lp))
                        : FALSE;
    default: return FALSE;
    }
}
}  // namespace

void rptbSetGraphWindowMaker(RptbGraphWindowMaker maker) { g_maker = maker; }

GmHandle rptbSeriesOne(GmHandle data, const char* name, int32_t* rows, int32_t* error)
{
    // Cleared first, so each failure reports 0 rows.
    if (rows) *rows = 0;
    RptbFieldLink link;
    const int32_t column = name && name[0] ? rptbFindField(data, name, &link) : -1;
    if (column < 0) return finishGraph("", kRptbSeriesNoY, error);
    if (!fldIsNumericType(link.dataType)) return finishGraph("", kRptbSeriesYNotNumber, error);
    std::string text;
    int32_t count = 0;
    GmLock<uint8_t> p(data);
    for (const uint8_t* row = rptbFirstRow(p.get(), gmSize(data)); row; row = rptbNextRow(p.get(), row)) {
        const uint8_t* v = rptbRowValue(row, column);
        double n = 0;
        // One value without a number drops the whole series, so a chart is never drawn with a row
        // silently left out. Kind 0 is reported apart from other unreadable values.
        if (!numberOf(v, &n))
            return finishGraph("", rptbValueKind(v) == 0 ? kRptbSeriesEmpty : kRptbSeriesValue, error);
        // If the format writes 3 and 4.5 that way, two rows give "3\r\n4.5\r\n" and a row count of
        // 2.
        const std::string s = formatted(n, link.format);
        if (!s.empty()) text += s + "\r\n";
        ++count;
    }
    if (rows) *rows = count;
    return finishGraph(text, 0, error);
}

GmHandle rptbSeriesTwo(GmHandle data, const char* xName, const char* yName, int32_t* rows, int32_t* error)
{
    if (rows) *rows = 0;
    RptbFieldLink xl, yl;
    const int32_t x = xName && xName[0] ? rptbFindField(data, xName, &xl) : -1;
    const int32_t y = yName && yName[0] ? rptbFindField(data, yName, &yl) : -1;
    // The first failing check decides the error: both fields must exist before either type is
    // tested, and X comes before Y. A missing X with a text field for Y gives 1, not 4.
    if (x < 0) return finishGraph("", kRptbSeriesNoX, error);
    if (y < 0) return finishGraph("", kRptbSeriesNoY, error);
    if (!fldIsNumericType(xl.dataType)) return finishGraph("", kRptbSeriesXNotNumber, error);
    if (!fldIsNumericType(yl.dataType)) return finishGraph("", kRptbSeriesYNotNumber, error);
    std::string text;
    int32_t count = 0;
    GmLock<uint8_t> p(data);
    for (const uint8_t* row = rptbFirstRow(p.get(), gmSize(data)); row; row = rptbNextRow(p.get(), row)) {
        double a = 0, b = 0;
        // A bad X gives 5 and a bad Y gives 6; an empty value is not told apart here.
        if (!numberOf(rptbRowValue(row, x), &a)) return finishGraph("", kRptbSeriesXMissing, error);
        if (!numberOf(rptbRowValue(row, y), &b)) return finishGraph("", kRptbSeriesValue, error);
        text += formatted(a, xl.format) + "\t" + formatted(b, yl.format) + "\r\n";
        ++count;
    }
    if (rows) *rows = count;
    return finishGraph(text, 0, error);
}

GmHandle rptbMakeChart(HWND page, const PageRect* rect, int16_t kind, GmHandle data, const char* name,
                       const char* yName)
{
    GmHandle series = nullptr;
    int32_t rows = 0, error = 0;
    const char *top = "", *left = "", *bottom = "";
    // The kind decides both the series and where the field names go: 134 puts X at the bottom and
    // Y on the left, 135 and 136 put the one field on the left, 137 puts it on top. Another kind
    // leaves the series null and ends in the message.
    if (kind == 134) {
        series = rptbSeriesTwo(data, name, yName, &rows, &error);
        left = yName;
        bottom = name;
    } else if (kind == 135 || kind == 136) {
        series = rptbSeriesOne(data, name, &rows, &error);
        left = name;
    } else if (kind == 137) {
        series = rptbSeriesOne(data, name, &rows, &error);
        top = name;
    }
    GmHandle chart = nullptr;
    // The inner block ends the lock before the series is freed; the chart is made while the text
    // is still locked.
    if (series) {
        GmLock<char> t(series);
        chart = grfCreateFromText(rect, kind, t.get(), top, left, bottom);
    }
    gmFree(series);
    if (!chart) msgError(page, kGraphError);
    return chart;
}

bool grfWizard(HWND page, GmHandle data, int16_t* kind, char* name, char* yName)
{
    if (!kind || !name || !yName) return false;
    // A kind of 0 starts the wizard at 134. The names always start empty, whatever the caller's
    // buffers hold.
    GraphWizard w = {data, *kind ? *kind : static_cast<int16_t>(134), "", "", false};
    // The previous state is saved and put back after the run, so a wizard opened within another
    // does not leave the outer one with a dangling pointer.
    GraphWizard* outer = g_wizard;
    g_wizard = &w;
    static const DlgWizardPage kPageRows[3] = {
        {"g_rdseltype", "Select a Graph Type", PSP_USETITLE | PSP_HASHELP},
        {"g_rdsel1fld", "Select a Data Field", PSP_USETITLE | PSP_HASHELP},
        {"g_rdsel2flds", "Select Data Fields", PSP_USETITLE | PSP_HASHELP},
    };
    dlgRunWizard(page, "Create Graph", kPageRows, 3, graphPageProc, PSH_HASHELP);
    g_wizard = outer;
    // On a cancel the caller's kind and names stay untouched.
    if (!w.finished) return false;
    *kind = w.kind;
    memcpy(name, w.name, 33);
    memcpy(yName, w.yName, 33);
    return true;
}

bool rptbGraph(HWND page, GmHandle data)
{
    if (!rptbIsData(data)) return false;
    int16_t kind = 134;
    char name[33] = "", yName[33] = "";
    if (!grfWizard(page, data, &kind, name, yName)) return false;
    // At 1440 units to the inch, 7200 by 5760 is 5 by 4 inches; the window maker below is given
    // the same size.
    const PageRect rect = {0, 0, 7200, 5760};
    GmHandle chart = rptbMakeChart(page, &rect, kind, data, name, yName);
    if (!chart) return false;
    // Without a maker nobody takes over the chart, so it is freed here.
    if (!g_maker) {
        obFreeTree(chart);
        return false;
    }
    HWND w = g_maker(page, 0, 0, 7200, 5760, chart);
    // The maker owns the chart from the call on, also when it fails, so freeing it here would free
    // it twice.
    if (!w) return false;
    wndCenterOnScreen(w);
    return true;
}
