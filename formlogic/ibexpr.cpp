// Thin version: every field and cell is reported missing until the fill-in
// engine installs its input-box tables (ibSetExprLookups).
#include "formlogic/ibexpr.h"

namespace {
int noField(const char*, double* out)
{
    if (out) *out = 0.0;
    return kIbExprNoField;
}

int noCell(const char*, int32_t, int32_t, double* out)
{
    if (out) *out = 0.0;
    return kIbExprNoCell;
}

const IbExprLookups kEngine = {noField, noCell};
IbExprLookups g_lookups = kEngine;
}  // namespace

int ibExprFieldValue(const char* name, double* out) { return g_lookups.field(name, out); }

int ibExprCellValue(const char* table, int32_t column, int32_t row, double* out)
{
    return g_lookups.cell(table, column, row, out);
}

IbExprLookups ibSetExprLookups(const IbExprLookups* lookups)
{
    IbExprLookups previous = g_lookups;
    g_lookups = lookups ? *lookups : kEngine;
    if (!g_lookups.field) g_lookups.field = kEngine.field;
    if (!g_lookups.cell) g_lookups.cell = kEngine.cell;
    return previous;
}
