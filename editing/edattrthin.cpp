// The Pattern, Gradient Type and Line Ends commands on the page's defaults.
#include "editing/edattrthin.h"
#include "editing/cgdlg.h"
#include "editing/linesym.h"
#include "editing/ptndlg.h"
#include "foundation/lbl.h"
#include "foundation/map.h"
#include "model/obfill.h"
#include "model/pg.h"
#include "workspace/wsobj.h"

namespace {
// Edits three groups of page defaults in the same way: load the stored value, let a dialog change
// a local copy, and write it back on OK. Cancel returns 0 before anything is stored. The selection
// handle is ignored, so no object is changed.
const int kPageUnit = 2;
}  // namespace

int edFillPattern(HWND ws, GmHandle)
{
    FillPattern p;
    // Initialised before the read, so the dialog gets a defined pattern even if the page supplies
    // none.
    obPatternInit(&p);
    wsGetPageProp(ws, kPgaPattern, &p);
    if (!ptnSelectDialog(ws, &p)) return 0;
    wsSetPageProp(ws, kPgaPattern, &p);
    return 1;
}

int edGradientType(HWND ws, GmHandle)
{
    FillGradient g = {};
    wsGetPageProp(ws, kPgaGradient, &g);
    if (!cgDialog(ws, nullptr, &g, nullptr)) return 0;
    wsSetPageProp(ws, kPgaGradient, &g);
    return 1;
}

int edLineEnds(HWND ws, GmHandle)
{
    int16_t startKind = 0, endKind = 0, startSize = 0, endSize = 0;
    wsGetPageProp(ws, kPgaLineEndStyleStart, &startKind);
    wsGetPageProp(ws, kPgaLineEndStyleEnd, &endKind);
    wsGetPageProp(ws, kPgaLineEndSizeStart, &startSize);
    wsGetPageProp(ws, kPgaLineEndSizeEnd, &endSize);
    const int16_t unit = unGetUnit();
    double left = unConvert(startSize, kPageUnit, unit), right = unConvert(endSize, kPageUnit, unit);
    if (!lnEndsDialog(ws, &startKind, &left, &endKind, &right, unit)) return 0;
    // Converts a dialog value to page units, rounds by adding 0.5 and limits it to 0 to 32767, the
    // range of the 16-bit sizes; -3 is stored as 0.
    const auto toPage = [&](double v) {
        const double p = unConvert(v, unit, kPageUnit) + 0.5;
        return static_cast<int16_t>(p > 32767 ? 32767 : p < 0 ? 0 : p);
    };
    startSize = toPage(left);
    endSize = toPage(right);
    wsSetPageProp(ws, kPgaLineEndStyleStart, &startKind);
    wsSetPageProp(ws, kPgaLineEndStyleEnd, &endKind);
    wsSetPageProp(ws, kPgaLineEndSizeStart, &startSize);
    wsSetPageProp(ws, kPgaLineEndSizeEnd, &endSize);
    return 1;
}
