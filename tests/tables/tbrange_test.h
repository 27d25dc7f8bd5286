// Helpers of the range copy, paste and undo tests: visible cell texts and
// equations of the edit table and of table objects.
#pragma once
#include <string>
#include "richtext/txplain.h"
#include "tables/tbedit.h"
#include "tables/tbops.h"

// The cell's text without its layout codes; "<none>" without text.
inline std::string tbVisible(int c, int r)
{
    GmHandle t = tbTextDup(static_cast<int16_t>(c), static_cast<int16_t>(r));
    if (!t) return "<none>";
    char buf[256] = "";
    {
        GmLock<char> p(t);
        txToVisibleText(buf, sizeof buf, p.get());
    }
    gmFree(t);
    return buf;
}

// The equation of the cell's extra block; "<none>" without a block.
inline std::string tbEquationAt(int c, int r)
{
    GmHandle x = tbExtraDup(static_cast<int16_t>(c), static_cast<int16_t>(r));
    if (!x) return "<none>";
    char eq[256] = "";
    {
        GmLock<unsigned char> p(x);
        tbExtraGetEquation(eq, sizeof eq, p.get());
    }
    gmFree(x);
    return eq;
}
