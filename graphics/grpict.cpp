// Page pictures: another page of the form drawn through the page drawer
// that the page drawing installs.
#include "graphics/grpict.h"
#include "graphics/grplace.h"
#include "model/obdata.h"

namespace {
PgimgPageDrawer g_pageDrawer = nullptr;
}  // namespace

void pgimgSetPageDrawer(PgimgPageDrawer drawer) { g_pageDrawer = drawer; }

void pgimgDraw(HDC dc, ObjRec* r)
{
    if (!r || !g_pageDrawer) return;
    g_pageDrawer(dc, obDataI16(r, 0));
}

int32_t pgimgCalcSize(ObjRec* r) { return grKeepLength(r); }
