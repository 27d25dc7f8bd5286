// The edit window's device context and the background brush.
#include "editor/txeditdc.h"
#include "editor/txeditstate.h"
#include "editor/txhost.h"
#include "model/pg.h"
#include "richtext/txtext.h"
#include <cstdlib>

namespace {
// Solid colour of the text's background: its own when it is opaque, else
// the shown page's, else white.
COLORREF backColour(HWND window, GmHandle obj)
{
    {
        GmLock<ObjRec> r(obj);
        TxFormat* f = txFormatOf(r.get());
        // The mask keeps the three colour bytes of a COLORREF, as CreateSolidBrush expects.
        if (f && f->background == 2) return static_cast<COLORREF>(r->backColor) & 0xFFFFFF;
    }
    GmHandle page = txHostCurPage(window);
    return page ? static_cast<COLORREF>(pgGetBkColor(page)) & 0xFFFFFF : 0xFFFFFF;
}
}  // namespace

int txPrepareEditDC(HWND window)
{
    // The old context is released while its window is still recorded, because ReleaseDC must be
    // given the window the context came from. It also deletes the old brush before a new one
    // replaces it.
    txReleaseEditDC(txGetEditWnd());
    txSetEditWnd(window);
    GmHandle obj = txGetEditObj();
    if (window) {
        HDC dc = txHostGetDC(window);
        if (dc) SetBkMode(dc, TRANSPARENT);
        txSetEditDCField(dc);
    }
    if (obj) {
        PageRect inner;
        if (txGetInnerRect(obj, &inner)) {
            RECT r = {inner.left, inner.top, inner.right, inner.bottom};
            txSetFrameRect(&r);
        }
        txSetBkBrush(CreateSolidBrush(backColour(window, obj)));
        TxFmtState base;
        txGetFmtState(&base, kTxFmtBase);
        // A font height may be negative, meaning character height, so -16 is stored as 16.
        txSetLineExtent(std::abs(base.font.lfHeight));
    }
    return txIsVerticalEdit();
}

// The argument is unused; the recorded edit window counts. Both fields end null, so a repeated
// call does nothing.
void txReleaseEditDC(HWND)
{
    HDC dc = txGetEditDCField();
    if (dc) ReleaseDC(txGetEditWnd(), dc);
    txSetEditDCField(nullptr);
    HBRUSH brush = txGetBkBrush();
    if (brush) DeleteObject(brush);
    txSetBkBrush(nullptr);
}

HDC txGetEditDC()
{
    if (!txGetEditDCField()) txPrepareEditDC(txGetEditWnd());
    // Still null when there is no edit window or the host gives no context.
    return txGetEditDCField();
}
