// Placeholder operations of the pictures: nothing drawn, stored length and
// rectangle kept, the centre follows a rotation, a scale stores the
// computed rectangle. The page picture already draws through the page
// drawer when one is installed.
#include "graphics/grpict.h"
#include "graphics/grplace.h"
#include "model/obdata.h"

namespace {
PgimgPageDrawer g_pageDrawer = nullptr;
}  // namespace

void bmpDraw(HDC, ObjRec*) {}
int32_t bmpCalcSize(ObjRec* r) { return grKeepLength(r); }
void bmpDrawTiledAll(HDC, GmHandle, const PageRect*) {}
void bmpDrawTiledRow(HDC, GmHandle, const PageRect*) {}
void bmpDrawTiledColumn(HDC, GmHandle, const PageRect*) {}
int imgApplyEffect(GmHandle, int16_t, int32_t, int32_t, void*) { return 0; }

void wmfDraw(HDC, ObjRec*) {}
int32_t wmfCalcSize(ObjRec* r) { return grKeepLength(r); }
void wmfScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* wmfCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }

void imfDraw(HDC, ObjRec*) {}

int32_t imfCalcSize(ObjRec* r)
{
    if (!r) return 0;
    // The file name's byte count leads the type data; a count that does not
    // fit the stored record keeps the stored length.
    int32_t n = obDataI32(r, 0, -1);
    int64_t want = static_cast<int64_t>(kObHeaderSize) + r->nameLen + n;
    if (n < 0 || want > r->length) return grKeepLength(r);
    r->length = static_cast<int32_t>(want);
    return r->length;
}

// Without the file-name layout no kind is known; no file counts as a
// drawing file.
int16_t imfGetFileKind(ObjRec*, int16_t) { return 0; }

void imgDraw(HDC, ObjRec*) {}
int32_t imgCalcSize(ObjRec* r) { return grKeepLength(r); }
void imgRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void imgScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* imgCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }

void emfDraw(HDC, ObjRec*) {}
int32_t emfCalcSize(ObjRec* r) { return grKeepLength(r); }
void emfRotate(GmHandle h, PagePoint pivot, int16_t angle) { grTurnCentre(h, pivot, angle); }
void emfScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* emfCalcRect(PageRect* out, GmHandle h) { return grStoredRect(out, h); }

void pgimgSetPageDrawer(PgimgPageDrawer drawer) { g_pageDrawer = drawer; }

void pgimgDraw(HDC dc, ObjRec* r)
{
    if (!r || !g_pageDrawer) return;
    g_pageDrawer(dc, obDataI16(r, 0));
}

int32_t pgimgCalcSize(ObjRec* r) { return grKeepLength(r); }
