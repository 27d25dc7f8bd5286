// The wipe transition: strip by strip from a memory DC holding the bitmap.
#include "graphics/imgtrans.h"

namespace {
ImgTransHook gHook = nullptr;

void report(const int32_t params[kImgTransParams], int strips)
{
    if (gHook) gHook(params, strips);
}

// Owns a memory DC and puts its former bitmap back before deleting it, so the caller's bitmap is
// no longer selected anywhere when the painting ends.
class MemDc {
public:
    explicit MemDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemDc()
    {
        if (dc_ && old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
    }
    bool select(HBITMAP b)
    {
        if (!dc_ || !b) return false;
        old_ = SelectObject(dc_, b);
        // SelectObject gives null when it fails, for instance for a bitmap already selected into
        // another DC.
        return old_ != nullptr && old_ != HGDI_ERROR;
    }
    HDC get() const { return dc_; }
    MemDc(const MemDc&) = delete;
    MemDc& operator=(const MemDc&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};
}  // namespace

ImgTransHook imgSetTransHook(ImgTransHook hook)
{
    ImgTransHook old = gHook;
    gHook = hook;
    return old;
}

// The product is formed in 64 bits. For w = 100 and n = 8 the edges are 12, 25, 37 and so on; the
// last strip returns w itself.
int imgWipeStripRight(int w, int i, int n)
{
    if (n <= 0 || w <= 0) return 0;
    if (i >= n - 1) return w;
    return static_cast<int>(static_cast<int64_t>(w) * (i + 1) / n);
}

bool imgPaintTransition(HDC dc, HBITMAP bitmap, const RECT* rect, const int32_t params[kImgTransParams])
{
    static const int32_t kNone[kImgTransParams] = {0};
    if (!params) params = kNone;
    MemDc mem(dc);
    if (!dc || !rect || !mem.select(bitmap)) {
        report(params, 0);
        return false;
    }
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    const int n = params[0] != 0 ? kImgTransSteps : 1;
    int left = 0;
    for (int i = 0; i < n; ++i) {
        const int right = imgWipeStripRight(w, i, n);
        // A narrow picture has empty strips, which are skipped: w = 4 in 8 steps gives the edges
        // 0, 1, 1, 2, 2, 3, 3, 4.
        if (right > left) BitBlt(dc, rect->left + left, rect->top, right - left, h, mem.get(), left, 0, SRCCOPY);
        left = right;
        // GDI may batch calls; flushing after each strip lets the strips appear one by one.
        if (n > 1) GdiFlush();
    }
    report(params, n);
    return true;
}
