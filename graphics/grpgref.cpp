// Page references: the drawing of another page through the page view.
#include "graphics/grpgref.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"

namespace {
PgrPageDrawer g_drawer = nullptr;
// Set while a page reference draws its page, so that page references on that
// page (its own page among them) draw nothing instead of nesting pages.
bool g_drawing = false;

int32_t storedSize(const ObjRec* r) { return obDataI32(r, offsetof(PageRefData, size), -1); }
}  // namespace

void pgrSetPageDrawer(PgrPageDrawer drawer) { g_drawer = drawer; }

bool pgrDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || !g_drawer || g_drawing) return false;
    int32_t size = storedSize(r);
    if (size < static_cast<int32_t>(sizeof(PageRefData)) || !obDataAt(r, 0, size)) return false;
    int16_t page = obDataI16(r, offsetof(PageRefData, page), -1);
    if (page < 0) return false;
    g_drawing = true;
    bool drawn = g_drawer(obGetDrawWnd(), dc, page);
    g_drawing = false;
    return drawn;
}

int32_t pgrCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t size = storedSize(r);
    int64_t need = static_cast<int64_t>(kObHeaderSize) + r->nameLen + size;
    // A size word that does not fit the bytes held keeps the stored length.
    if (size < static_cast<int32_t>(sizeof(PageRefData)) || need > r->length) return grKeepLength(r);
    r->length = static_cast<int32_t>(need);
    return r->length;
}
