// Equations of input boxes, their failures and their lookups.
#include "fillin/ibeqerr.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fiserrlist.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibfind.h"
#include "fillin/ibnumber.h"
#include "fillin/ibtable.h"
#include "foundation/dw.h"
#include "foundation/msg.h"
#include "formlogic/expr.h"
#include "formlogic/exprprep.h"
#include "formlogic/ibexpr.h"
#include "model/nm.h"
#include "model/objtypes.h"
#include "tables/tbops.h"
#include "workspace/wsview.h"

namespace {
HWND g_window = nullptr;
int16_t g_box = -1;
bool g_quiet = false;
bool g_running = false;

const char kEquationFailed[] = "Error processing equation.  \r\nPlease see the Error Report window for details";

// Clears the running box on every way out, so that a box or report shown
// afterwards (which may run messages) never sees a stale context.
struct ContextGuard {
    ContextGuard(HWND w, int16_t n, bool quiet)
    {
        g_window = w;
        g_box = n;
        g_quiet = quiet;
        g_running = true;
    }
    ~ContextGuard()
    {
        g_box = -1;
        g_quiet = false;
        g_running = false;
    }
};

int evaluate(HWND w, int16_t n, const char* equation, double* number, bool quiet)
{
    double ignored = 0;
    if (!number) number = &ignored;
    *number = 0;
    if (!equation || !*equation) return 0;
    ibInstallEqLookups();
    ContextGuard context(w, n, quiet);
    return exprEval(equation, number);
}

std::string takeText(GmHandle h)
{
    std::string s;
    if (!h) return s;
    {
        GmLock<char> t(h);
        if (t) s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    gmFree(h);
    return s;
}

// A failed equation told: the box (unless the report window is open), the
// report's entry and the beep.
void tellFailure(HWND w, int16_t n, const char* equation)
{
    const std::string reason = takeText(exprLastErrText());
    // The report window, once open, tells the user; a box for every
    // failing equation of a recalculation would bury them.
    if (!(w && wsGetState(w) && wsGetOutputWnd(w))) msgMessage(w, kEquationFailed, MB_OK | MB_ICONERROR);
    errReportEquation(w, n, equation, reason.c_str());
    msgBeep();
}

bool isPlacedCell(const InputBoxRec& b)
{
    return b.kind == kObtTable && b.column != kIbTableHead && b.column != kIbNotInTable && b.column >= 0 &&
           b.row >= 0;
}
}  // namespace

void ibInstallEqLookups()
{
    const IbExprLookups engine = {ibEqNamedField, ibEqCellRef};
    ibSetExprEngine(&engine);
}

HWND ibEqContextWindow() { return g_window; }
int16_t ibEqContextBox() { return g_box; }

int ibEvalEquation(HWND w, int16_t n, const char* equation, double* number)
{
    const int code = evaluate(w, n, equation, number, false);
    if (code >= 0 || code == kExprEmpty) return code;
    tellFailure(w, n, equation);
    return code;
}

int ibEvalPrepared(HWND w, int16_t n, const IbPreparedEq& eq, double* number)
{
    double ignored = 0;
    if (!number) number = &ignored;
    *number = 0;
    if (!eq.text || !*eq.text) return 0;
    ibInstallEqLookups();
    int code;
    {
        ContextGuard context(w, n, false);
        // A table of lookups a test installed reads every reference by name.
        const bool bound = eq.reader && ibExprEngineInForce();
        code = exprRunPrepared(*eq.prepared, bound ? eq.reader : nullptr, eq.context, number);
    }
    if (code >= 0 || code == kExprEmpty) return code;
    tellFailure(w, n, eq.text);
    return code;
}

int ibEvalQuiet(HWND w, int16_t n, const char* equation, double* number)
{
    return evaluate(w, n, equation, number, true);
}

void errReportEquation(HWND w, int16_t n, const char* equation, const char* errorText)
{
    HWND report = errReportOpen(w);
    if (!report) return;
    std::string text = errorText ? errorText : "";
    if (text.empty() || text.back() != '\n') text += "\r\n";
    InputBoxRec box;
    memset(&box, 0, sizeof box);
    box.column = box.row = kIbNotInTable;
    if (const InputBoxRec* b = ibLockBox(w, n)) {
        box = *b;
        ibUnlockList(w);
    }
    char type[64] = "", head[160];
    obGetTypeName(box.kind, type);
    snprintf(head, sizeof head, "At field no. = %d, Type = %s, Name = ", n + 1, type);
    text += head;
    char name[33];
    memcpy(name, box.name, 32);
    name[32] = 0;
    text += name[0] ? name : "-No name-";
    if (isPlacedCell(box)) {
        char cell[32];
        tbCellName(cell, box.column, box.row);
        text += std::string(", Cell Location = ") + cell;
    }
    text += " \r\n Equation = ";
    text += equation ? equation : "";
    text += "\r\n\r\n";
    dwAppendText(report, text.c_str());
}

int ibEqNamedField(const char* name, double* out)
{
    // An equation computed outside the wrappers (the design program's typed
    // "eval") has no form to read: the window of an earlier evaluation may
    // be gone or show another form.
    if (!g_running) {
        if (out) *out = 0;
        return kIbExprNoField;
    }
    const int r = ibNumberByName(g_window, name, out);
    if (r == kIbExprNoField && !g_quiet) errReportAdd(g_window, g_box, kIbMsgUnknownField, name, nullptr);
    return r;
}

int ibEqCellRef(const char* table, int32_t column, int32_t row, double* out)
{
    if (out) *out = 0;
    if (!g_running) return kIbExprNoCell;
    HWND w = g_window;
    const bool inRange = column >= 0 && column < 0x7FFF && row >= 0 && row < 0x7FFF;
    const int16_t c = static_cast<int16_t>(inRange ? column : -1), r = static_cast<int16_t>(inRange ? row : -1);
    if (inRange) {
        const int16_t cell = ibFindCell(w, table, c, r);
        if (cell >= 0) return ibNumberForEq(w, cell, out);
    }
    const char* name = table ? table : "";
    if (*name == '$') ++name;
    if (inRange && *name && fisTableCount(fisGetPageTable(w)) > 1) {
        InputBoxRec found;
        if (fisFindBoxRec(w, name, c, r, &found) >= 0 && found.index >= 0)
            // The box lies on another page: its errors name no box here.
            return valNumberForEq(w, found.value, -1, out);
    }
    if (!g_quiet) errReportAdd(w, -1, kIbMsgUnknownCell, table ? table : "", nullptr);
    return kIbExprNoCell;
}
