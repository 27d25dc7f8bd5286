// Thin version: a box's equation evaluated with the fields of the current
// page and its tables, without error messages or report entries.
#include "fillin/fispend_eval.h"
#include "fillin/fisstate.h"
#include "fillin/ibnumber.h"
#include "fillin/ibtable.h"
#include "formlogic/expr.h"
#include "formlogic/ibexpr.h"

namespace {
HWND g_window = nullptr;

int fieldOf(const char* name, double* out) { return ibNumberByName(g_window, name, out); }

int cellOf(const char* table, int32_t column, int32_t row, double* out)
{
    if (out) *out = 0;
    if (column < 0 || row < 0 || column > 0x7FFF || row > 0x7FFF) return kIbExprNoCell;
    const int16_t n = ibFindCell(g_window, table ? table : "", static_cast<int16_t>(column),
                                 static_cast<int16_t>(row));
    return n >= 0 ? ibNumberForEq(g_window, n, out) : kIbExprNoCell;
}
}  // namespace

int ibEvalEquation(HWND w, int16_t, const char* equation, double* number)
{
    if (number) *number = 0;
    if (!equation || !equation[0]) return 0;
    const IbExprLookups mine = {fieldOf, cellOf};
    HWND outer = g_window;
    g_window = w;
    const IbExprLookups previous = ibSetExprLookups(&mine);
    const int code = exprEval(equation, number);
    ibSetExprLookups(&previous);
    g_window = outer;
    return code;
}
