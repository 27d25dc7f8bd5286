// The guide block's check and its drawing.
#include "model/guideblk.h"
#include <cstring>

namespace {
int32_t read32(const unsigned char* p, int32_t at)
{
    int32_t v;
    memcpy(&v, p + at, 4);
    return v;
}

// A one-pixel dotted pen of the colour with a transparent background, put
// back as it was when the guard goes.
class DottedPen {
public:
    DottedPen(HDC dc, COLORREF colour) : dc_(dc), pen_(CreatePen(PS_DOT, 0, colour))
    {
        oldPen_ = SelectObject(dc_, pen_ ? static_cast<HGDIOBJ>(pen_) : GetStockObject(BLACK_PEN));
        oldMode_ = SetBkMode(dc_, TRANSPARENT);
    }
    ~DottedPen()
    {
        SetBkMode(dc_, oldMode_);
        SelectObject(dc_, oldPen_);
        if (pen_) DeleteObject(pen_);
    }
    DottedPen(const DottedPen&) = delete;
    DottedPen& operator=(const DottedPen&) = delete;
    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
    {
        MoveToEx(dc_, x1, y1, nullptr);
        LineTo(dc_, x2, y2);
    }

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ oldPen_;
    int oldMode_;
};
}  // namespace

int32_t gbLength(const void* p, int64_t avail)
{
    if (!p || avail < kGuideEmptySize) return 0;
    const unsigned char* b = static_cast<const unsigned char*>(p);
    const int32_t length = read32(b, offsetof(GuideBlock, length));
    const int64_t nv = read32(b, offsetof(GuideBlock, nv)), nh = read32(b, offsetof(GuideBlock, nh));
    // Counts and length come from page files: each is checked against the
    // others and the bytes that hold them before any position is read.
    if (length < kGuideEmptySize || nv < 0 || nh < 0) return 0;
    if (kGuideEmptySize + 4 * (nv + nh) > length || length > avail) return 0;
    return length;
}

bool gbIsSound(const void* p, int64_t avail) { return gbLength(p, avail) > 0; }

bool gbDraw(HDC dc, const void* p, int64_t avail, const PageRect& rect, COLORREF colour)
{
    if (!dc || !gbIsSound(p, avail)) return false;
    const unsigned char* b = static_cast<const unsigned char*>(p);
    const int32_t nv = read32(b, offsetof(GuideBlock, nv)), nh = read32(b, offsetof(GuideBlock, nh));
    if (nv + nh == 0) return false;
    DottedPen pen(dc, colour);
    for (int32_t i = 0; i < nv; ++i) {
        const int32_t x = read32(b, kGuideHeadSize + 4 * i);
        pen.line(x, rect.top, x, rect.bottom);
    }
    for (int32_t i = 0; i < nh; ++i) {
        const int32_t y = read32(b, kGuideHeadSize + 4 * (nv + i));
        pen.line(rect.left, y, rect.right, y);
    }
    return true;
}
