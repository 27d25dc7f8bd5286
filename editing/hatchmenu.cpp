// Owner-drawn hatch samples of the fill menu.
#include "editing/hatchmenu.h"

namespace {
const int kGdiHatch[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};

// Restores the DC's pen, brush, background mode and colour on every exit.
class DcState {
public:
    explicit DcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~DcState() { RestoreDC(dc_, saved_); }
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

class GdiObject {
public:
    explicit GdiObject(HGDIOBJ o) : o_(o) {}
    ~GdiObject()
    {
        if (o_) DeleteObject(o_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ get() const { return o_; }

private:
    HGDIOBJ o_;
};

int checkWidth() { return GetSystemMetrics(SM_CXMENUCHECK); }

// The frame lies just outside the sample, in the margin the inset leaves,
// so a full draw's hatch never covers it.
void drawFrame(HDC dc, const RECT& sample, HBRUSH brush)
{
    RECT r = sample;
    InflateRect(&r, 1, 1);
    FrameRect(dc, &r, brush);
}

// Two strokes of a tick, centred on the item's middle row.
void drawTick(HDC dc, const RECT& item)
{
    const int x = item.left + (checkWidth() - 9) / 2;
    const int y = (item.top + item.bottom) / 2;
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + 3, y + 3);
    LineTo(dc, x + 9, y - 3);
}
}  // namespace

int hatchStyleOfCmd(int cmd) { return cmd > kHatchCmdFirst && cmd <= kHatchCmdLast ? cmd - kHatchCmdFirst : 0; }

int hatchGdiStyle(int style) { return style >= 0 && style < 6 ? kGdiHatch[style] : HS_HORIZONTAL; }

bool hatchIsMenuCmd(int cmd) { return cmd >= kHatchCmdFirst && cmd <= kHatchCmdLast; }

void hatchMeasureItem(MEASUREITEMSTRUCT* item)
{
    if (!item) return;
    item->itemWidth = kHatchItemWidth;
    item->itemHeight = kHatchItemHeight;
}

void hatchDrawItem(const DRAWITEMSTRUCT* item)
{
    if (!item || !item->hDC) return;
    HDC dc = item->hDC;
    DcState keep(dc);
    RECT sample = item->rcItem;
    sample.left += checkWidth() + 2;
    sample.right -= 2;
    sample.top += 1;
    sample.bottom -= 1;
    const bool full = (item->itemAction & ODA_DRAWENTIRE) != 0;
    const bool select = (item->itemAction & ODA_SELECT) != 0;
    if (full) {
        GdiObject hatch(CreateHatchBrush(hatchGdiStyle(hatchStyleOfCmd(static_cast<int>(item->itemID))), RGB(0, 0, 0)));
        // The gaps between the lines take the menu's own colour.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_MENU));
        if (hatch.get()) FillRect(dc, &sample, static_cast<HBRUSH>(hatch.get()));
        if (item->itemState & ODS_CHECKED) drawTick(dc, item->rcItem);
    }
    if (full || select) {
        if (item->itemState & ODS_SELECTED)
            drawFrame(dc, sample, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        else if (select)
            drawFrame(dc, sample, GetSysColorBrush(COLOR_MENU));
    }
}
