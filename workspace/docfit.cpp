// Sized display windows and the bars of the document window.
#include <windows.h>
#include "foundation/app.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "model/pg.h"
#include "workspace/doc.h"
#include "formlogic/fdolink.h"
#include "workspace/wsview.h"

namespace {
// Works out how large a window must be to show a page whole, and shows or hides the document's
// bars. docCalcFitRect scales the page's inner rectangle to pixels, lets docFitWindowSize add
// these system metrics and decide on scroll bars, then aligns the result within the parent.
DocFitMetrics systemMetrics()
{
    DocFitMetrics m;
    m.caption = GetSystemMetrics(SM_CYCAPTION);
    m.frameX = GetSystemMetrics(SM_CXFRAME);
    m.frameY = GetSystemMetrics(SM_CYFRAME);
    m.menu = GetSystemMetrics(SM_CYMENU);
    // The frame's tool strips take no room until the frame's tool areas land.
    m.toolStrips = 0;
    m.hScroll = GetSystemMetrics(SM_CYHSCROLL);
    m.vScroll = GetSystemMetrics(SM_CXVSCROLL);
    return m;
}
}  // namespace

SIZE docFitWindowSize(int w, int h, int availW, int availH, const DocFitMetrics& m, int* hBar, int* vBar)
{
    SIZE s = {w + 2 * m.frameX, h + m.caption + 2 * m.frameY};
    bool hb = s.cx > availW, vb = s.cy > availH;
    if (hb && vb) {
        s.cy += m.hScroll;
        s.cx += m.vScroll;
    } else if (hb) {
        // A bar for one direction takes room from the other and may force the second bar. With 800
        // x 600 available, a 908 x 588 window needs the horizontal bar; 16 pixels more make it 604
        // high, so the vertical bar follows.
        s.cy += m.hScroll;
        if (s.cy > availH) {
            vb = true;
            s.cx += m.vScroll;
        }
    } else if (vb) {
        s.cx += m.vScroll;
        if (s.cx > availW) {
            hb = true;
            s.cy += m.hScroll;
        }
    }
    // Only the height is cut to the available size; the width may stay larger than availW.
    if (s.cy > availH) s.cy = availH;
    if (hBar) *hBar = hb;
    if (vBar) *vBar = vb;
    return s;
}

int docCalcFitRect(HWND parent, GmHandle form, GmHandle page, RECT* out, int* hBar, int* vBar, int scale)
{
    // The flags are 1 for a form without sized display and become 0 once that option is found, so
    // they hold a value on each early return.
    if (hBar) *hBar = 1;
    if (vBar) *vBar = 1;
    if (!form || !page || !out) return 0;
    if (!(fdoGetDisplayFlags(form) & kFdoSizedDisplay)) return 0;
    if (hBar) *hBar = 0;
    if (vBar) *vBar = 0;
    PageRect inner;
    if (!pgGetInnerRect(page, &inner)) return 0;
    const DocFitMetrics m = systemMetrics();
    RECT work;
    wndGetWorkArea(&work);
    const int availW = work.right - work.left;
    // This takes off the frame's caption, borders and menu; docFitWindowSize adds the document's
    // own caption and borders to the page.
    const int availH = work.bottom - work.top - m.caption - 2 * m.frameY - m.menu - m.toolStrips;
    if (scale <= 0) scale = kDocFitDefaultScale;
    const int w = static_cast<int>(geoMulDiv(unPageToScreenX(inner.right - inner.left), scale, 100));
    const int h = static_cast<int>(geoMulDiv(unPageToScreenY(inner.bottom - inner.top), scale, 100));
    SIZE s = docFitWindowSize(w, h, availW, availH, m, hBar, vBar);
    RECT client = {0, 0, 0, 0};
    if (!parent) parent = mwGetMDIClient();
    if (parent) GetClientRect(parent, &client);
    PageRect r = {0, 0, s.cx, s.cy}, within = {client.left, client.top, client.right, client.bottom};
    rcAlignWithin(&r, &within, fdoGetDisplayAlign(form));
    SetRect(out, r.left, r.top, r.right, r.bottom);
    return 1;
}

int docCalcFitRectDef(HWND parent, GmHandle form, GmHandle page, RECT* out, int* hBar, int* vBar)
{
    return docCalcFitRect(parent, form, page, out, hBar, vBar, kDocFitDefaultScale);
}

int docShowBars(HWND view, int which, bool on)
{
    HWND doc = wsGetDocWnd(view);
    if (!doc) return 1;
    const int cmd = on ? SW_SHOW : SW_HIDE;
    // Value 3 passes both tests and so switches both bars.
    if (which == 0 || which == 3)
        if (HWND bar = reinterpret_cast<HWND>(GetWindowLongA(doc, kDocLongBottomBar))) ShowWindow(bar, cmd);
    if (which == 1 || which == 3)
        if (HWND bar = reinterpret_cast<HWND>(GetWindowLongA(doc, kDocLongRightBar))) ShowWindow(bar, cmd);
    docLayout(doc);
    return 1;
}
