// Etched separator lines (types 411, 412) and the rule record (414).
#include "graphics/grrule.h"
#include "foundation/drw.h"
#include "foundation/geo.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include <cstdlib>

namespace {
const COLORREF kEtchDark = RGB(0x40, 0x40, 0x40);
const COLORREF kEtchBlack = RGB(0, 0, 0);

// Gives page coordinates. Any count other than two fails and leaves out unset.
bool twoPoints(ObjRec* r, PagePoint out[2])
{
    int16_t n = 0;
    PagePoint* p = obPointList(r, &n);
    if (!p || n != 2) return false;
    out[0] = {p[0].x + r->cx, p[0].y + r->cy};
    out[1] = {p[1].x + r->cx, p[1].y + r->cy};
    return true;
}
}  // namespace

void rulEtchH(HDC dc, int32_t x0, int32_t x1, int32_t y, int32_t w, HPEN first, HPEN second)
{
    // Relies on SelectObject keeping the current position, so the second pen starts where the
    // first ended. With y 10 and w 1, the first pen goes from (x0,11) up to 9 and across to x1;
    // the second goes down to 13 and back to x0.
    SelectObject(dc, first);
    MoveToEx(dc, x0, y + w, nullptr);
    LineTo(dc, x0, y - w);
    LineTo(dc, x1, y - w);
    SelectObject(dc, second);
    LineTo(dc, x1, y + w);
    LineTo(dc, x1, y + 3 * w);
    LineTo(dc, x0, y + 3 * w);
}

void rulEtchV(HDC dc, int32_t y0, int32_t y1, int32_t x, int32_t w, HPEN first, HPEN second)
{
    // Unlike the horizontal form, this traces a closed frame from x - w to x + w.
    SelectObject(dc, first);
    MoveToEx(dc, x - w, y1, nullptr);
    LineTo(dc, x - w, y0);
    LineTo(dc, x + w, y0);
    SelectObject(dc, second);
    LineTo(dc, x + w, y1);
    LineTo(dc, x - w, y1);
}

void rulDrawLine(HDC dc, ObjRec* r)
{
    if (!dc || !r || r->type == kObtHorzRule) return;
    PagePoint p[2];
    if (!twoPoints(r, p)) return;
    int32_t w = r->lineWidth;
    // Counts the width four times because the etching reaches up to 3 * w beyond a point. Summed
    // in 64 bits so that damaged coordinates cannot overflow before the check.
    int64_t reach = std::llabs(static_cast<int64_t>(p[0].x)) + std::llabs(static_cast<int64_t>(p[1].x)) +
                    std::llabs(static_cast<int64_t>(p[0].y)) + std::llabs(static_cast<int64_t>(p[1].y)) +
                    4 * std::llabs(static_cast<int64_t>(w));
    if (!grDrawable(r, reach)) return;
    bool blackFirst = r->fillKind == kRulBlackFirst;
    int16_t style = geoLineStyleToPenStyle((r->lineStyle & 0xF) << 8);
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        ObGdiOwn a(CreatePen(style, w, blackFirst ? kEtchBlack : kEtchDark));
        ObGdiOwn b(CreatePen(style, w, blackFirst ? kEtchDark : kEtchBlack));
        ObGdiSelect keep(dc, GetStockObject(BLACK_PEN));
        if (r->type == kObtRulerLine1)
            rulEtchH(dc, p[0].x, p[1].x, p[0].y, w, static_cast<HPEN>(a.get()), static_cast<HPEN>(b.get()));
        else if (r->type == kObtRulerLine2)
            rulEtchV(dc, p[0].y, p[1].y, p[0].x, w, static_cast<HPEN>(a.get()), static_cast<HPEN>(b.get()));
        // The etch functions leave the second pen selected; a stock pen replaces it before a and b
        // go out of scope.
        SelectObject(dc, GetStockObject(BLACK_PEN));
    }
    obEndDraw(dc, &saved);
}

int32_t rulCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t need = kObHeaderSize + r->nameLen + kRulDataSize;
    // The length may shrink to header, name and 18 bytes, but never grows.
    if (need > r->length) return grKeepLength(r);
    r->length = need;
    return need;
}
