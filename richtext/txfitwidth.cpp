// Refitting a pasted one-line text to its own width.
#include "richtext/txresize.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "model/objgeom.h"

namespace {
// Sets or clears the wrap flag; answers the flags before, -1 for no text object.
int32_t setWrap(GmHandle h, bool on)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = r ? txFormatOf(r.get()) : nullptr;
    if (!f) return -1;
    int32_t before = f->flags;
    if (on) f->flags |= kTxfWrap;
    else f->flags &= ~kTxfWrap;
    return before;
}
} // namespace

GmHandle txFitWidth(GmHandle h, int16_t extraPts)
{
    int32_t before = setWrap(h, false);
    if (before < 0) return h;
    const bool wasFixed = (before & kTxfFixed) && (before & kTxfWrap);
    txRelayout(h, true, true);
    PageRect rc;
    obGetRect(h, &rc);
    rc.right += extraPts * 20;   // 20 page units to the point
    if (!wasFixed || extraPts == 0) obSetRect(h, &rc);
    if (!wasFixed) return h;
    setWrap(h, true);
    if (!txIsFixedFrame(h)) txRelayout(h, true, true);
    if (extraPts != 0) {
        // Forced: the frame's text is wrapped again into the wider frame.
        GmHandle moved = txResizeEx(h, &rc, true);
        if (moved) h = moved;
    }
    return h;
}
