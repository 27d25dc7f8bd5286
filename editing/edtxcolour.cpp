// The text colour of a new object made from the page's colours.
#include "editing/edtxcolour.h"
#include "model/obj.h"

bool edReadableTextColour(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (!r || r->fillColor != r->backColor) return false;
    r->fillColor = r->lineColor != r->backColor ? r->lineColor : (r->backColor ^ 0xFFFFFF);
    return true;
}
