// Thin version: straightening a fitted text.
#include "richtext/txunfit.h"
#include <initializer_list>
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"

GmHandle txUnfit(GmHandle h)
{
    if (!txIsCurved(h)) return h;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        f->flags &= ~(kTxfCurve | kTxfNodes | kTxfOrigin);
        f->flags |= kTxfWrap;
        f->originX = f->originY = 0;
        r->rotation = 0;
        // Vertical text keeps its no-rotate flag.
        if (!(f->flags & kTxfVertical)) r->flags &= ~kObfNoRotate;
        if (char* t = txTextOf(r.get())) {
            for (int kind : {kTxEscapement, kTxOrientation, kTxFitA, kTxFitB, kTxPos}) txRemoveCodes(t, kind);
            txFixLineCounts(t);
            // The count includes the NUL, so "abc" gives 4, and an empty text gives 0. It must be
            // set before the size is calculated, since the record size depends on it.
            f->textLen = *t ? txstrlen(t) + 1 : 0;
            txCalcSizeLocked(r.get());
        }
    }
    // The relayout may replace the record, so it runs after the lock has ended.
    return txRelayoutFit(nullptr, h);
}
