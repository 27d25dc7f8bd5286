// Drawing a 3-D text: everything converted to device pixels, the gradient
// face prepared in a memory bitmap, the lettering drawn by the effect module.
#include "richtext/tx3d.h"
#include <cstdlib>
#include <cstring>
#include "foundation/efx.h"
#include "graphics/grplace.h"

namespace {
// A page-unit distance along x or y in device pixels, keeping its sign.
int32_t toDevice(HDC dc, int32_t n, bool vertical)
{
    POINT p[2] = {{0, 0}, {vertical ? 0 : n, vertical ? n : 0}};
    LPtoDP(dc, p, 2);
    const int32_t d = vertical ? std::abs(p[1].y - p[0].y) : std::abs(p[1].x - p[0].x);
    return n < 0 ? -d : d;
}

struct DevicePlan {
    RECT box;
    int32_t dx, dy;
    LOGFONTA font;
};

void planOf(HDC dc, const ObjRec* r, const Tx3dData* d, DevicePlan* out)
{
    POINT c = {r->cx, r->cy};
    LPtoDP(dc, &c, 1);
    const int32_t w = std::abs(toDevice(dc, r->width, false)), h = std::abs(toDevice(dc, r->height, true));
    out->box = RECT{c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h};
    out->dx = toDevice(dc, d->depthX, false);
    out->dy = toDevice(dc, d->depthY, true);
    out->font = d->font;
    out->font.lfFaceName[LF_FACESIZE - 1] = 0;
    out->font.lfHeight = toDevice(dc, d->font.lfHeight, true);
    out->font.lfWidth = toDevice(dc, d->font.lfWidth, false);
}
}  // namespace

void tx3dDraw(HDC dc, ObjRec* r)
{
    int32_t held = 0;
    Tx3dData* d = tx3dDataOf(r, &held);
    const char* text = tx3dGetText(d, held);
    if (!dc || !text || !tx3dSizesSane(d) || !grDrawable(r)) return;
    DevicePlan plan;
    planOf(dc, r, d, &plan);
    // A device far beyond the screen's scale draws nothing rather than
    // stepping a block shadow or building a font of that size.
    const int32_t kDeviceLimit = 1 << 15;
    if (std::abs(plan.font.lfHeight) >= kDeviceLimit || std::abs(plan.font.lfWidth) >= kDeviceLimit ||
        std::abs(plan.dx) >= kDeviceLimit || std::abs(plan.dy) >= kDeviceLimit)
        return;

    // Pixels for the duration: identity mapping, restored with the DC.
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    HPALETTE oldPal = nullptr;
    if (GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 8) {
        oldPal = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        RealizePalette(dc);
    }

    HDC mem = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ oldBmp = nullptr;
    const int w = plan.box.right - plan.box.left, h = plan.box.bottom - plan.box.top;
    if ((d->options & kTx3dGradient) && w > 0 && h > 0) {
        if (d->gradSteps == 0) d->gradSteps = kTx3dSteps;
        mem = CreateCompatibleDC(dc);
        bmp = mem ? CreateCompatibleBitmap(dc, w, h) : nullptr;
        if (bmp) {
            oldBmp = SelectObject(mem, bmp);
            RECT all = {0, 0, w, h};
            efxGradientFill(mem, &all, d->gradKind, static_cast<COLORREF>(d->faceColor),
                            static_cast<COLORREF>(d->endColor), d->gradSteps);
        }
    }
    if (HFONT font = CreateFontIndirectA(&plan.font)) {
        efx3dText(dc, text, &plan.box, r->rotation, d->style, plan.dx, plan.dy, static_cast<COLORREF>(d->faceColor),
                  static_cast<COLORREF>(d->shadowColor), static_cast<COLORREF>(d->edgeColor), font,
                  bmp ? mem : nullptr);
        DeleteObject(font);
    }
    if (mem) {
        if (oldBmp) SelectObject(mem, oldBmp);
        DeleteDC(mem);
    }
    if (bmp) DeleteObject(bmp);
    if (oldPal) {
        SelectPalette(dc, oldPal, FALSE);
        RealizePalette(dc);
    }
    RestoreDC(dc, saved);
}
