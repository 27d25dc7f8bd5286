// The draw dispatchers: skip rules, the shadow and each type's draw.
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/layer.h"
#include "model/shadow.h"
#include "graphics/grarrow.h"
#include "graphics/grgroup.h"
#include "graphics/grfill.h"
#include "graphics/grmisc.h"
#include "graphics/grpict.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "richtext/txobj.h"
#include "tables/tbobj.h"
#include "formlogic/fldobj.h"
#include "store/uobobj.h"
#include <cstring>

namespace {
int32_t g_unknownTypes = 0;

// Page pictures draw pages, and a page may hold a picture of the page that
// shows it; nesting stops at this depth instead of exhausting the stack.
const int kMaxPagePictureDepth = 4;
int g_pagePictureDepth = 0;

void drawPagePicture(HDC dc, ObjRec* r)
{
    if (g_pagePictureDepth >= kMaxPagePictureDepth) return;
    ++g_pagePictureDepth;
    pgimgDraw(dc, r);
    --g_pagePictureDepth;
}
}  // namespace

int32_t obUnknownTypeCount() { return g_unknownTypes; }
void obResetUnknownTypeCount() { g_unknownTypes = 0; }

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
    char text[64];
    wsprintfA(text, "object type %d has no operations\n", type);
    OutputDebugStringA(text);
}

void obDrawNothing(HDC, ObjRec*) {}

void obDrawByType(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    if (obIsTypeHidden(r)) return;
    if (r->flags & kObfHide) return;
    if (lyrIsHidden(r->layer)) return;
    if (obGetNoPrintMode() && (r->flags & kObfNoPrint)) return;
    if (r->flags & kObfShadow) obDrawShadow(dc, r);
    switch (r->type) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
        plnDraw(dc, r);
        break;
    case kObtPolygon: polyDraw(dc, r); break;
    case kObtCube: cubeDraw(dc, r); break;
    case kObtBezier: bzDraw(dc, r); break;
    case kObtClosedCurve: bzDrawClosed(dc, r); break;
    case kObtSquare: case kObtRectangle: rctDraw(dc, r); break;
    case kObtRoundRect: rrDraw(dc, r); break;
    case kObtCircle: case kObtEllipse: ellDraw(dc, r); break;
    case kObtPie: pieDraw(dc, r); break;
    case kObtArc: arcDraw(dc, r); break;
    case kObtDiamond: dmdDraw(dc, r); break;
    case kObtArrow: arwDraw(dc, r); break;
    case kObtText: txDraw(dc, r); break;
    case kObtEntry: case kObtListField: case kObtEquationField: fldDraw(dc, r); break;
    case kObtButton: btnDraw(dc, r); break;
    case kObtCheckbox: ckbDraw(dc, r); break;
    case kObtRadioButton: radDraw(dc, r); break;
    case kObtGroupBox: gbxDraw(dc, r); break;
    case kObtSimpleField: fldDraw(dc, r); break;
    case kObtTable: case kObtReport: tbDraw(dc, r); break;
    case kObtBitmap: bmpDraw(dc, r); break;
    case kObtComposite: cmpDraw(dc, r); break;
    case kObtLabel: txDrawSimpleObj(dc, r); break;
    // Members are drawn by the tree walk, pages by the page drawing.
    case kObtInternalLine: case kObtGroup: case kObtChain: case kObtOldComposite:
    case kObtReportRows: case kObtKnown146: case kObtPage:
        break;
    default: obDrawOther(dc, r); break;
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
    case kObtBrushLine: brlDraw(dc, r); break;
    case kObtDimensionSpan: dimDraw(dc, r); break;
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: grdDraw(dc, r); break;
    case kObt3DText: tx3dDraw(dc, r); break;
    case kObtCalendar: calDraw(dc, r); break;
    case kObtMarkRect: mrkDraw(dc, r); break;
    case kObtMetaPict: wmfDraw(dc, r); break;
    case kObtRating: rtgDraw(dc, r); break;
    case kObtImageFile: imgFileDraw(dc, r); break;
    case kObtImage: imgObjDraw(dc, r); break;
    case kObtCounter: cntDraw(dc, r); break;
    case kObtEntryReference: erfDraw(dc, r); break;
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart: grfDraw(dc, r); break;
    case kObtAnchor: ancDraw(dc, r); break;
    case kObtUserObject: uobDraw(dc, r); break;
    case kObtEnhancedMF: emfDraw(dc, r); break;
    case kObtNote: noteDraw(dc, r); break;
    case kObtRulerLine1: case kObtRulerLine2: rulDraw(dc, r); break;
    case kObtHorzRule: hruleDraw(dc, r); break;
    case kObtPagePicture: drawPagePicture(dc, r); break;
    case kObtNeverDrawn: case kObtPlaceable802: case kObtPlaceable803: break;
    default:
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
        cmpDrawShadow(dc, r, shdGetColor(), dx, dy);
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
    if (r->fillKind != kFillNone) r->fillKind = kFillSolid;
    r->flags &= ~(kObfShadow | kObfJoinPairs);
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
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
