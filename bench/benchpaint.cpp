// benchpaint: a page of 1,000 drawn objects painted by the drawing loop
// against the same GDI calls made directly, on a 32-bpp DIB section.
// Prints the medians in ms and their ratio.
#include "bench/benchutil.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "shell/mwservices.h"

namespace {
// Builds one linked list of shapes and paints it twice a round on the same canvas, first through
// obDrawList, then by walking the list with drawDirect. Both paintings start from a white canvas
// and end with a flush inside the timed span, so their medians compare like with like. The mapping
// and zoom are set before the first painting and released after the last.
const int kObjects = 1000, kRounds = 9;

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height makes the bitmap top-down, with its first row in memory at the top.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // The bitmap must leave the DC first, since GDI does not delete a bitmap that is still
        // selected.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// The calls the loop makes for one filled, framed shape, made directly.
void drawDirect(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldBk = SetBkColor(dc, static_cast<COLORREF>(r->backColor));
    HPEN pen = CreatePen(PS_SOLID, r->lineWidth, static_cast<COLORREF>(r->lineColor));
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(r->fillColor));
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    // The record holds a centre and a size, while GDI takes corners: cx 1000 and width 400 give a
    // left edge of 800 and a right edge of 1200.
    const int l = r->cx - r->width / 2, t = r->cy - r->height / 2;
    if (r->type == kObtEllipse) Ellipse(dc, l, t, l + r->width, t + r->height);
    else Rectangle(dc, l, t, l + r->width, t + r->height);
    // The old pen and brush go back before the deletes, because a selected pen or brush must not
    // be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    SetBkColor(dc, oldBk);
    SetBkMode(dc, oldMode);
}
}  // namespace

int main()
{
    mwInstallServices();
    msgSetSink(benchPrintBox);
    appSetRuntime(0);
    Canvas canvas(816, 1056);
    dcSetScrollOrg(0, 0);
    dcInitMapping(nullptr);
    dcSetZoomOnDC(canvas.dc, 100);
    lyrResetState();
    GmHandle head = nullptr, last = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        const int16_t type = i % 3 == 2 ? kObtEllipse : kObtRectangle;
        // Rows of 25 make 40 rows, and the last shape, i = 999, gets 11880 and 15180, still inside
        // the 12240 by 15840 area cleared below.
        GmHandle h = benchShape(type, i, 360 + (i % 25) * 480, 360 + (i / 25) * 380, 400, 300,
                                0x00203040 + i);
        // Linking to the tail keeps the list in creation order without walking it; head stays for
        // drawing and freeing.
        if (last) obLink(last, h);
        else head = h;
        last = h;
    }
    std::vector<double> a, b;
    for (int r = 0; r < kRounds; ++r) {
        PatBlt(canvas.dc, 0, 0, 12240, 15840, WHITENESS);
        double t0 = benchNow();
        obDrawList(nullptr, canvas.dc, head, nullptr);
        // GDI may queue calls in a batch, so the flush makes the queued drawing count in this
        // time.
        GdiFlush();
        a.push_back(benchNow() - t0);
        PatBlt(canvas.dc, 0, 0, 12240, 15840, WHITENESS);
        t0 = benchNow();
        for (GmHandle h = head; h; h = obGetNext(h)) drawDirect(canvas.dc, h);
        GdiFlush();
        b.push_back(benchNow() - t0);
    }
    obFreeList(head);
    dcExitMapping();
    const double ma = benchMedian(a), mb = benchMedian(b);
    printf("paint\t%d objects\t%.2f\t%.2f\t%.2f\n", kObjects, ma, mb, mb > 0 ? ma / mb : 0);
    return 0;
}
