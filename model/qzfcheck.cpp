#include "model/qzfcheck.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "graphics/grarrow.h"
#include "graphics/grgroup.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"

bool qzfTypeDataFits(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return false;
    const int64_t data = static_cast<int64_t>(r->length) - kObHeaderSize - r->nameLen;
    if (data < 0) return false;
    switch (r->type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolygon: case kObtPolyHV: case kObtBezier: case kObtClosedCurve: case kObtCube: {
        int64_t need = plnDataNeed(r.get());
        return need >= 0 && need <= data;
    }
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtCircle: case kObtEllipse:
    case kObtPie: case kObtArc: case kObtDiamond: {
        int64_t need = shpBoxDataSize(r->type) + (shpBoxHasFill(r->type) ? obFillExtraSize(r->fillKind) : 0);
        return need <= data;
    }
    case kObtArrow:
        return static_cast<int64_t>(sizeof(ArrowData)) + obFillExtraSize(r->fillKind) <= data;
    case kObtComposite: case kObtOldComposite: {
        // The size word names the whole type data.
        int32_t size = obDataI32(r.get(), 0, -1);
        return size >= static_cast<int32_t>(sizeof(CmpData)) && size == data;
    }
    default:
        return true;
    }
}
