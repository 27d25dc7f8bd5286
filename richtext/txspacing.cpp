// Extra character spacing of a text object.
#include "richtext/txtext.h"
#include "richtext/txrelayout.h"
#include "richtext/txcode.h"
#include "foundation/valdlg.h"
#include <cmath>

// Makes one spacing hold for the whole text: the value goes into the format and spacing codes
// inside the text, which would override it, are removed. Relayout runs only if either step changed
// something.
GmHandle txSetCharSpacing(HWND owner, GmHandle h, int16_t spacing)
{
    bool changed = false;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return h;
        if (f->charSpacing != spacing) {
            f->charSpacing = spacing;
            changed = true;
        }
        char* t = txTextOf(r.get());
        if (t && txFindKind(t, kTxCharSpacing)) {
            int32_t n = txRemoveCodes(t, kTxCharSpacing);
            // Here textLen counts the terminator, but an empty text is 0: 12 bytes left give 13.
            f->textLen = n ? n + 1 : 0;
            txCalcSizeLocked(r.get());
            changed = true;
        }
    }
    return changed ? txRelayoutFitEx(owner, h, true) : h;
}

int txCharSpacingDlg(HWND owner, int16_t* spacing)
{
    const double step = 0.1, minimum = 0.0, maximum = 2560.0;
    // The value is held in tenths of a point, so 25 is shown as 2.5; it is written back only when
    // the dialog is accepted, rounded to the nearest tenth.
    double points = *spacing / 10.0;
    // One decimal place in a field of width 6.
    if (!dlgValue(owner, "Extra Character Spacing", "Points", kValDouble, &step, &minimum, &maximum, &points,
                  6, 1))
        return 0;
    double tenths = points * 10.0;
    *spacing = static_cast<int16_t>(tenths < 0 ? -std::floor(-tenths + 0.5) : std::floor(tenths + 0.5));
    return 1;
}
