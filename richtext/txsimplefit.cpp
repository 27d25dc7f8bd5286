// A simple-text object seen as a text object: the conversion, and the
// height its text needs.
#include "richtext/txtext.h"
#include "richtext/txrelayout.h"
#include "model/objgeom.h"
#include <cstring>

GmHandle txFromSimple(GmHandle h)
{
    PageRect rect;
    TxFormat fmt;
    int32_t colors[3];
    {
        GmLock<ObjRec> r(h);
        TxSimpleBlock* b = txSimpleOf(r.get());
        if (!b) return nullptr;
        txSimpleTextRect(r.get(), &rect);
        txFormatFromSimple(&fmt, b);
        fmt.background = r->fillKind ? 2 : 1;
        colors[0] = r->lineColor;
        colors[1] = r->fillColor;
        colors[2] = r->backColor;
    }
    GmHandle text = txGetSimpleText(h);
    GmHandle out;
    {
        GmLock<char> t(text);
        if (t) txFitRectToTextGrow(t.get(), &fmt, &rect);
        out = txCreateObj(&rect, colors, &fmt, t ? t.get() : "");
    }
    gmFree(text);
    return out;
}

void txFitSimpleHeight(GmHandle h)
{
    // Measured against the simple object's own text rectangle: the
    // conversion already grows its copy to the text, so comparing with the
    // copy would never find more room needed.
    int32_t before;
    {
        GmLock<ObjRec> r(h);
        if (!txSimpleOf(r.get())) return;
        PageRect text;
        txSimpleTextRect(r.get(), &text);
        before = text.bottom - text.top;
    }
    GmHandle tmp = txFromSimple(h);
    if (!tmp) return;
    txRelayout(tmp, false, true);
    const int32_t grown = obGetHeight(tmp) - before;
    gmFree(tmp);
    if (grown <= 0) return;
    PageRect rc;
    obGetRect(h, &rc);
    rc.bottom += grown;
    obSetRect(h, &rc);
}
