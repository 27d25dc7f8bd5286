// Colour codes of a text object's text that give way to the object's colour.
#include "richtext/txcolor.h"
#include "richtext/txcode.h"
#include "richtext/txtext.h"
#include "model/obj.h"

void txResetColor(HWND frame, GmHandle textObj, int32_t color, int role)
{
    (void)frame;
    (void)color;
    {
        GmLock<ObjRec> r(textObj);
        TxFormat* f = txFormatOf(r.get());
        char* t = txTextOf(r.get());
        if (!f || !t) return;
        int32_t len = txRemoveCodes(t, role == kRoleBack ? kTxBackColor : kTxColor);
        f->textLen = len ? len + 1 : 0;
        txCalcSizeLocked(r.get());
    }
    txRemeasureLines(textObj);
}
