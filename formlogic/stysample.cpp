// The owner-drawn samples of the style dialogs: one line per line type and
// a frame of the chosen border kind and line type, drawn in black.
#include <algorithm>
#include "foundation/geo.h"
#include "formlogic/stydlg.h"

namespace {
// Paints one owner-drawn control: styDrawSample sends control 1400 to the frame sample and
// controls 200 to 207 to the line samples. Both turn a line type into a pen through
// geoLineStyleToPen, with penPixels giving the width on the device, and hold that pen in a
// DcObject so that the DC gets its old objects back on leaving the scope. A double line is drawn
// as two strokes or two nested outlines.
enum { kSampleUnitsPerInch = 1440, kSampleInset = 4, kSampleDoubleGap = 2 };
enum { kKindNone = 0, kKindRect = 1, kKindUnderline = 2, kKindRound = 3, kKindEllipse = 4, kKindSides = 12 };

// Selects an object into a DC for one scope and deletes it afterwards.
class DcObject {
public:
    DcObject(HDC dc, HGDIOBJ obj, bool own) : dc_(dc), obj_(obj), own_(own), old_(SelectObject(dc, obj)) {}
    ~DcObject()
    {
        // The old object must go back first, because DeleteObject fails on a pen or brush still
        // selected into a DC.
        SelectObject(dc_, old_);
        if (own_) DeleteObject(obj_);
    }
    DcObject(const DcObject&) = delete;
    DcObject& operator=(const DcObject&) = delete;
private:
    HDC dc_;
    HGDIOBJ obj_;
    bool own_;
    HGDIOBJ old_;
};

// The pen width of a line type in device pixels, at least 1.
int penPixels(HDC dc, int32_t lineType)
{
    int32_t width = 0;
    int16_t style = 0;
    geoLineStyleToPen(lineType, &width, &style);
    // Pen widths are in 1440ths of an inch: 30 units at 96 dots per inch give 30 * 96 / 1440 = 2
    // pixels.
    const int px = MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), kSampleUnitsPerInch);
    return std::max(px, 1);
}

HPEN makePen(HDC dc, int32_t lineType)
{
    int32_t width = 0;
    int16_t style = 0;
    geoLineStyleToPen(lineType, &width, &style);
    // CreatePen keeps a dashed or dotted style only at width 1, so the line's own width is not
    // used here.
    if (style != PS_SOLID) return CreatePen(style, 1, RGB(0, 0, 0));
    const int px = penPixels(dc, lineType);
    if (px == 1) return CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // Flat ends, so that a wide line starts and stops where a thin one does.
    LOGBRUSH lb = {BS_SOLID, RGB(0, 0, 0), 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, static_cast<DWORD>(px), &lb, 0,
                        nullptr);
}

void hline(HDC dc, int x0, int x1, int y)
{
    MoveToEx(dc, x0, y, nullptr);
    LineTo(dc, x1, y);
}

void drawLineSample(HDC dc, int control, const RECT& r)
{
    // Control 204 gives 4 << 8 = 0x400, the dashed line; 207 would give 0x700 and is left blank
    // instead.
    const int32_t lineType = (control - kStySampleFirst) << 8;
    if (lineType == kLineNone || control == kStySampleLast) return;
    const int x0 = r.left + kSampleInset, x1 = r.right - kSampleInset, y = (r.top + r.bottom) / 2;
    if (lineType == kLineDouble) {
        DcObject pen(dc, makePen(dc, kLineSingle), true);
        hline(dc, x0, x1, y - 1);
        hline(dc, x0, x1, y + 1);
        return;
    }
    DcObject pen(dc, makePen(dc, lineType), true);
    hline(dc, x0, x1, y);
}

void drawOutline(HDC dc, int kind, RECT r, int half)
{
    switch (kind) {
    case kKindRect:
        // The pen is centred on the outline, so the outline moves inwards by half the pen to stay
        // inside the rectangle.
        if (half > 0) InflateRect(&r, -half, -half);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
    case kKindUnderline:
        hline(dc, r.left, r.right, r.bottom - 1 - half);
        break;
    case kKindRound:
        RoundRect(dc, r.left, r.top, r.right, r.bottom, (r.right - r.left) / 6, (r.bottom - r.top) / 6);
        break;
    case kKindEllipse:
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        break;
    case kKindSides:
        MoveToEx(dc, r.left + half, r.top, nullptr);
        LineTo(dc, r.left + half, r.bottom);
        MoveToEx(dc, r.right - 1 - half, r.top, nullptr);
        LineTo(dc, r.right - 1 - half, r.bottom);
        break;
    default: break;
    }
}

void drawFrameSample(HDC dc, int32_t word, const RECT& r)
{
    // Painted before the early return, so choosing no border or the blank line wipes the former
    // frame.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int kind = word & 0xFF;
    const int32_t lineType = word & kLineTypeMask;
    if (kind == kKindNone || lineType == kLineNone) return;
    const int px = penPixels(dc, lineType);
    const int half = px > 1 ? px / 2 : 0;
    DcObject pen(dc, makePen(dc, lineType), true);
    DcObject brush(dc, GetStockObject(HOLLOW_BRUSH), false);
    drawOutline(dc, kind, r, half);
    if (lineType == kLineDouble) {
        RECT inner = r;
        // A 3-pixel pen gives 3 / 2 + 2 = 3, so the inner outline lies 3 pixels inside the outer
        // one on each side.
        const int step = px / 2 + kSampleDoubleGap;
        InflateRect(&inner, -step, -step);
        if (inner.right > inner.left && inner.bottom > inner.top) drawOutline(dc, kind, inner, half);
    }
}
}  // namespace

void styDrawSample(HWND, int32_t mode, HDC dc, int control, const RECT* rect)
{
    if (!dc || !rect) return;
    if (control == kStyFrameSample) drawFrameSample(dc, mode, *rect);
    else if (control >= kStySampleFirst && control <= kStySampleLast) drawLineSample(dc, control, *rect);
}
