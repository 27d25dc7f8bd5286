// Record size: the one place where a record's length is recomputed from
// its content, by the type's own size operation.
//
// Types that no table lists but that hold type data (tags, libraries, the
// form header, the view state and the like) keep their stored length:
// answering "header and name" for them would cut their type data off at
// the next save. Only codes outside the type list get header and name.
#include "model/obdisp.h"
#include "model/obdata.h"
#include "model/pg.h"
#include "graphics/grarrow.h"
#include "graphics/grgroup.h"
#include "graphics/grfill.h"
#include "graphics/grmisc.h"
#include "graphics/grpict.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "graphics/grplace.h"
#include "richtext/txobj.h"
#include "tables/tbobj.h"
#include "formlogic/fldobj.h"
#include "store/uobobj.h"
#include <cstring>

namespace {
int32_t headerAndName(ObjRec* r)
{
    r->length = kObHeaderSize + r->nameLen;
    return r->length;
}

// A page: its fixed part, its name and its resource bytes (as
// pgUpdateLength computes it on a handle). A page too short for its fixed
// part, or with a negative resource count, keeps its stored length.
int32_t pageLength(ObjRec* r)
{
    const unsigned char* d = obDataAt(r, 0, static_cast<int32_t>(sizeof(PageData)));
    if (!d) return grKeepLength(r);
    PageData page;
    memcpy(&page, d, sizeof page);
    if (page.res.bytes < 0) return grKeepLength(r);
    int32_t len = kPgFixedSize + r->nameLen + page.res.bytes;
    if (len > r->length) return grKeepLength(r);
    r->length = len;
    return len;
}
}  // namespace

int32_t obSizeByType(ObjRec* r, int32_t total)
{
    if (!r) return total;
    int32_t n;
    switch (r->type) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtInternalLine: case kObtHLine:
    case kObtVLine: case kObtBezier:
        n = plnCalcSize(r);
        break;
    case kObtPolygon: case kObtClosedCurve: n = polyCalcSize(r); break;
    case kObtCube: n = cubeCalcSize(r); break;
    case kObtSquare: case kObtRectangle: n = rctCalcSize(r); break;
    case kObtRoundRect: n = rrCalcSize(r); break;
    case kObtCircle: case kObtEllipse: n = ellCalcSize(r); break;
    case kObtPie: n = pieCalcSize(r); break;
    case kObtArc: n = arcCalcSize(r); break;
    case kObtDiamond: n = dmdCalcSize(r); break;
    case kObtArrow: n = arwCalcSize(r); break;
    case kObtText: n = txCalcSizeLocked(r); break;
    case kObtEntry: case kObtListField: case kObtEquationField: n = fldCalcSize(r); break;
    case kObtButton: n = btnCalcSize(r); break;
    case kObtCheckbox: n = ctlCalcSize(r); break;
    case kObtRadioButton: n = ctlCalcSize(r); break;
    case kObtGroupBox: n = ctlCalcSize(r); break;
    case kObtSimpleField: n = fldCalcSize(r); break;
    case kObtTable: case kObtReport: n = tbCalcSize(r); break;
    case kObtBitmap: n = bmpCalcSize(r); break;
    case kObtGroup: case kObtChain: n = grpCalcSize(r); break;
    case kObtOldComposite: case kObtComposite: n = cmpCalcSize(r); break;
    case kObtLabel: n = txSimpleSize(r); break;
    case kObtReportRows: case kObtKnown146: n = grKeepLength(r); break;
    case kObtPage: n = pageLength(r); break;
    default: n = obSizeOther(r); break;
    }
    return total + n;
}

int32_t obGetRecSize(GmHandle h, int32_t total)
{
    if (!obIsWellFormed(h)) return total;
    GmLock<ObjRec> r(h);
    return obSizeByType(r.get(), total);
}

int32_t obSizeOther(ObjRec* r)
{
    if (!r) return 0;
    switch (r->type) {
    case kObtBrushLine: return brlCalcSize(r);
    case kObtDimensionSpan: return dimCalcSize(r);
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: return grdCalcSize(r);
    case kObt3DText: return tx3dCalcSize(r);
    case kObtCalendar: return calCalcSize(r);
    case kObtMarkRect: return mrkCalcSize(r);
    case kObtMetaPict: return wmfCalcSize(r);
    case kObtRating: return rtgCalcSize(r);
    case kObtImageFile: return imgFileCalcSize(r);
    case kObtImage: return imgObjCalcSize(r);
    case kObtCounter: return cntCalcSize(r);
    case kObtEntryReference: return erfCalcSize(r);
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart: return grfCalcSize(r);
    case kObtAnchor: return ancCalcSize(r);
    case kObtUserObject: return uobCalcSize(r);
    case kObtEnhancedMF: return emfCalcSize(r);
    case kObtNote: return noteCalcSize(r);
    case kObtRulerLine1: case kObtRulerLine2: return rulCalcSize(r);
    case kObtHorzRule: return hruleCalcSize(r);
    case kObtPagePicture: return pgimgCalcSize(r);
    case kObtNeverDrawn: return headerAndName(r);
    // Their outline reads the two int32 of their type data, so the data is
    // theirs: cutting the length back to header and name would drop it.
    case kObtPlaceable802: case kObtPlaceable803: return grKeepLength(r);
    default:
        if (obIsListedType(r->type)) return grKeepLength(r);
        obNoteUnknownType(r->type);
        return headerAndName(r);
    }
}

int32_t obGetSizeOther(GmHandle h)
{
    if (!obIsWellFormed(h)) return 0;
    GmLock<ObjRec> r(h);
    return obSizeOther(r.get());
}
