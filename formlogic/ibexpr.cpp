// The lookups equations read fields and cells through. Until the fill-in
// engine installs its own (ibSetExprEngine), every field and cell is
// reported missing, which is what the design program's typed "eval" gets.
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

const IbExprLookups kNoLookups = {noField, noCell};
IbExprLookups g_engine = kNoLookups;
IbExprLookups g_lookups = kNoLookups;

IbExprLookups filled(const IbExprLookups* lookups, const IbExprLookups& fallback)
{
    IbExprLookups l = lookups ? *lookups : fallback;
    if (!l.field) l.field = fallback.field;
    if (!l.cell) l.cell = fallback.cell;
    return l;
}
}  // namespace

int ibExprFieldValue(const char* name, double* out) { return g_lookups.field(name, out); }

int ibExprCellValue(const char* table, int32_t column, int32_t row, double* out)
{
    return g_lookups.cell(table, column, row, out);
}

IbExprLookups ibSetExprLookups(const IbExprLookups* lookups)
{
    IbExprLookups previous = g_lookups;
    g_lookups = filled(lookups, g_engine);
    return previous;
}

bool ibExprEngineInForce() { return g_lookups.field == g_engine.field && g_lookups.cell == g_engine.cell; }

void ibSetExprEngine(const IbExprLookups* lookups)
{
    // A table a test installed stays in force; otherwise the engine's new
    // table takes over at once.
    const bool following = g_lookups.field == g_engine.field && g_lookups.cell == g_engine.cell;
    g_engine = filled(lookups, kNoLookups);
    if (following) g_lookups = g_engine;
}
