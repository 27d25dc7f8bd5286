// The draw dispatchers: skip rules, the shadow and each type's draw.
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/layer.h"
#include "model/shadow.h"
#include "model/obkind.h"
#include <cstring>

namespace {
int32_t g_unknownTypes = 0;

// The result is false both when the type has no draw operation and when that operation declines,
// so callers fall back the same way in either case.
bool kindDraw(HDC dc, ObjRec* r)
{
    auto draw = obKindSlot(r->type, &ObKindOps::draw);
    return draw && draw(dc, r);
}
}  // namespace

int32_t obUnknownTypeCount() { return g_unknownTypes; }
void obResetUnknownTypeCount() { g_unknownTypes = 0; }

// Accepts four codes beyond those obIsKnownType accepts; obNoteUnknownType leaves listed codes
// uncounted, and obSizeOther keeps their stored length.
bool obIsListedType(int16_t type)
{
    switch (type) {
    case kObtLineKind22: case kObtStar: case kObtFormHeader: case kObtViewState:
        return true;
    default:
        return obIsKnownType(type);
    }
}

void obNoteUnknownType(int16_t type)
{
    if (obIsListedType(type)) return;
    ++g_unknownTypes;
    // The longest text needs 38 bytes: 31 fixed characters, six for a value such as -32768, and
    // the closing zero.
    char text[64];
    wsprintfA(text, "object type %d has no operations\n", type);
    OutputDebugStringA(text);
}

void obDrawNothing(HDC, ObjRec*) {}

void obDrawByType(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    // All skip rules run before the shadow, so a skipped object leaves no shadow behind.
    if (obIsTypeHidden(r)) return;
    if (r->flags & kObfHide) return;
    if (lyrIsHidden(r->layer)) return;
    if (obGetNoPrintMode() && (r->flags & kObfNoPrint)) return;
    // The shadow goes first so that the object's own drawing lies on top of it.
    if (r->flags & kObfShadow) obDrawShadow(dc, r);
    switch (r->type) {
    // Members are drawn by the tree walk, pages by the page drawing.
    case kObtInternalLine: case kObtGroup: case kObtChain: case kObtOldComposite:
    case kObtReportRows: case kObtKnown146: case kObtPage:
        break;
    default:
        if (!kindDraw(dc, r)) obDrawOther(dc, r);
        break;
    }
}

void obDrawByTypeH(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) obDrawByType(dc, r.get());
}

void obDrawOther(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    switch (r->type) {
    // These types end here without being counted as unknown.
    case kObtNeverDrawn: case kObtPlaceable802: case kObtPlaceable803: break;
    default:
        if (obIsOtherType(r->type) && kindDraw(dc, r)) break;
        obNoteUnknownType(r->type);
        obDrawNothing(dc, r);
        break;
    }
}

void obDrawOtherH(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) obDrawOther(dc, r.get());
}

void obDrawShadow(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    switch (r->type) {
    case kObtText: case kObtButton: case kObtTable: case kObtReport: case kObtBitmap:
    case kObtImageFile: case kObtGroup: case kObtChain: case kObtPage: case kObtPagePicture:
        return;
    case kObtEntry: case kObtListField: case kObtSimpleField: case kObtEquationField:
    case kObtLabel:
        // Filled fields draw their own shadow.
        if (r->fillKind != kFillNone) return;
        break;
    case kObtComposite: {
        int32_t dx = 0, dy = 0;
        shdGetOffset(&dx, &dy);
        // A composite's shadow comes from its own operation, which is handed the colour and
        // offset; without one no shadow is drawn.
        auto own = obKindSlot(r->type, &ObKindOps::drawShadow);
        if (own) own(dc, r, shdGetColor(), dx, dy);
        return;
    }
    default:
        break;
    }
    // The object is drawn once more in the shadow colour at the offset; only
    // the header changes for it, and it is put back byte for byte.
    ObjRec saved;
    memcpy(&saved, r, sizeof saved);
    int32_t color = shdGetColor();
    r->lineColor = r->fillColor = r->backColor = color;
    // An unfilled object keeps only its outline as shadow, while hatches, patterns and gradients
    // become one solid area.
    if (r->fillKind != kFillNone) r->fillKind = kFillSolid;
    // Clearing kObfShadow keeps the obDrawByType call below from entering this function again
    // without end.
    r->flags &= ~(kObfShadow | kObfJoinPairs);
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    // Moving the centre moves the whole object: centre (100, 50) with offset (5, 5) draws at (105,
    // 55).
    r->cx += dx;
    r->cy += dy;
    obDrawByType(dc, r);
    memcpy(r, &saved, sizeof saved);
}

void obDrawShadowH(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) obDrawShadow(dc, r.get());
}
