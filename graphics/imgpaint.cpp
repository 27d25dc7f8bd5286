// Painting descriptors and pictures held in memory, parts of picture files,
// and the once-per-path memory of unreadable files.
#include "graphics/imglayer.h"
#include "foundation/dib.h"
#include "foundation/map.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {
// Paints pictures from descriptors, files and memory, and remembers which paths have failed.
// Descriptor painting goes through drawDib, which stretches or fits a whole DIB in page units and
// can treat one colour as transparent; crops, file parts and imgPaintMemory go through drawPart,
// which copies a pixel rectangle. The loaders hand over a descriptor that must be freed or
// consumed, and a DIB taken from it is freed after painting. The set of failed paths is shared by
// the whole program.
std::set<std::string> g_failed;

// Lower case makes PIC.BMP and pic.bmp one entry; a null path counts as the empty one.
std::string foldedPath(const char* path)
{
    std::string s = path ? path : "";
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

int32_t dibPixW(const void* dib) { return static_cast<const BITMAPINFOHEADER*>(dib)->biWidth; }
int32_t dibPixH(const void* dib)
{
    int32_t h = static_cast<const BITMAPINFOHEADER*>(dib)->biHeight;
    // Top-down DIBs store a negative height.
    return h < 0 ? -h : h;
}

// The DIB drawn stretched over the page rectangle, or its fitted size.
void drawDib(HDC dc, GmHandle dib, const PageRect* rect, DWORD rop, uint16_t fit, int16_t align,
             bool transparent, COLORREF colour, bool pixelsArePage)
{
    if (dibTotalSizeOf(dib) <= 0) return;
    PagePoint size;
    {
        GmLock<unsigned char> p(dib);
        // With neither fit nor alignment the DIB fills the whole rectangle, whatever its
        // proportions.
        if (fit == 0 && align == 0) {
            dibDrawInRect(dc, p.get(), *rect, transparent, colour, rop);
            return;
        }
        size = PagePoint{dibPixW(p.get()), dibPixH(p.get())};
    }
    // The pixel size at screen resolution, 100 percent zoom.
    if (!pixelsArePage) size = PagePoint{unScreenToPageX(size.x), unScreenToPageY(size.y)};
    PageRect fitted = {0, 0, size.x, size.y};
    rcFitInto(&fitted, rect, fit, align);
    // A picture still larger than the rectangle in either direction is clipped to it.
    // dibDrawClipped takes the handle, not a locked pointer, so the lock above has ended by now.
    if (fitted.right - fitted.left > rect->right - rect->left ||
        fitted.bottom - fitted.top > rect->bottom - rect->top) {
        dibDrawClipped(dc, dib, *rect, fitted, transparent, colour, rop);
        return;
    }
    GmLock<unsigned char> p(dib);
    dibDrawInRect(dc, p.get(), fitted, transparent, colour, rop);
}

// The part of the DIB (pixels, y counted from the top) into a rectangle in
// the context's own coordinates.
void drawPart(HDC dc, const void* dib, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
              int32_t dy, int32_t dw, int32_t dh, DWORD rop)
{
    // COLORONCOLOR drops surplus rows and columns instead of combining their bits; the old mode is
    // put back after the copy.
    int old = SetStretchBltMode(dc, COLORONCOLOR);
    // StretchDIBits counts source rows from the bottom of a bottom-up DIB: in a height of 100, a
    // part at y 10 that is 30 high starts at 60.
    int32_t bottomY = dibPixH(dib) - sy - sh;
    StretchDIBits(dc, dx, dy, dw, dh, sx, bottomY, sw, sh, dibBits(const_cast<void*>(dib)),
                  static_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS, rop);
    SetStretchBltMode(dc, old);
}

// Works in plain device pixels between construction and destruction.
class DevicePixels {
public:
    // Saves the context before changing it, so that the destructor brings back mapping mode and
    // origins together.
    explicit DevicePixels(HDC dc) : dc_(dc), saved_(SaveDC(dc))
    {
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
    }
    ~DevicePixels() { RestoreDC(dc_, saved_); }
    // A copy would restore the same saved state a second time.
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;
private:
    HDC dc_;
    int saved_;
};
}  // namespace

// True only for a path not yet in the set, so a caller can report it just once until it is
// forgotten.
bool imgFirstFailureOf(const char* path) { return g_failed.insert(foldedPath(path)).second; }
void imgForgetFailure(const char* path) { g_failed.erase(foldedPath(path)); }
void imgForgetAllFailures() { g_failed.clear(); }

// For "a.olb\nlogo" the path gets "a.olb" and the answer points at "logo" inside ref, so it lives
// as long as ref does. Without a line feed the whole text is the path and the answer is null.
const char* imgSplitRef(const char* ref, char* path, size_t room)
{
    if (!path || room == 0) return nullptr;
    path[0] = 0;
    if (!ref) return nullptr;
    const char* lf = strchr(ref, '\n');
    size_t n = lf ? static_cast<size_t>(lf - ref) : strlen(ref);
    // A path too long for the buffer is cut to fit, with the closing zero kept.
    if (n >= room) n = room - 1;
    memcpy(path, ref, n);
    path[n] = 0;
    return lf ? lf + 1 : nullptr;
}

// Answers 1 once a DIB was obtained, even if a null context or rectangle meant that nothing was
// drawn. Without consume the descriptor remains usable.
int imgPaintDescEx(HDC dc, ImgBitmapDesc* desc, const PageRect* rect, DWORD rop, uint16_t fit,
                   int16_t align, bool transparent, COLORREF colour, bool consume)
{
    GmHandle dib = consume ? imgDescToDibConsume(desc) : imgDescToDibCopy(desc);
    if (!dib) return 0;
    if (dc && rect) drawDib(dc, dib, rect, rop, fit, align, transparent, colour, false);
    gmFree(dib);
    return 1;
}

// Unlike imgPaintDescEx it takes pixels as page units and draws without a transparent colour.
int imgPaintDesc(HDC dc, ImgBitmapDesc* desc, const PageRect* rect, DWORD rop, uint16_t fit,
                 int16_t align, bool consume)
{
    GmHandle dib = consume ? imgDescToDibConsume(desc) : imgDescToDibCopy(desc);
    if (!dib) return 0;
    if (dc && rect) drawDib(dc, dib, rect, rop, fit, align, false, 0, true);
    gmFree(dib);
    return 1;
}

int imgPaintFileCrop(HDC dc, const char* path, const PageRect* rect, const PageRect* crop, DWORD rop)
{
    ImgBitmapDesc desc;
    if (imgLoadFile(path, &desc) != kImgOk) {
        imgDescFree(&desc);
        return 0;
    }
    GmHandle dib = imgDescToDibConsume(&desc);
    if (!dib) return 0;
    if (dc && rect && rect->right > rect->left && rect->bottom > rect->top) {
        GmLock<unsigned char> p(dib);
        int32_t w = dibPixW(p.get()), h = dibPixH(p.get());
        // The crop rectangle picks picture pixels; cut to the picture, and an
        // empty one shows the whole picture.
        PageRect c = crop ? *crop : PageRect{0, 0, w, h};
        // Each edge is clamped on its own: on a picture 100 wide, a crop from 80 to 150 becomes 80
        // to 100.
        c.left = std::max<int32_t>(0, std::min(c.left, w));
        c.right = std::max<int32_t>(0, std::min(c.right, w));
        c.top = std::max<int32_t>(0, std::min(c.top, h));
        c.bottom = std::max<int32_t>(0, std::min(c.bottom, h));
        if (c.right <= c.left || c.bottom <= c.top) c = PageRect{0, 0, w, h};
        POINT org;
        // The rectangle's coordinates count from a zero window origin; the caller's origin is
        // restored after drawing.
        SetWindowOrgEx(dc, 0, 0, &org);
        drawPart(dc, p.get(), c.left, c.top, c.right - c.left, c.bottom - c.top, rect->left, rect->top,
                 rect->right - rect->left, rect->bottom - rect->top, rop);
        SetWindowOrgEx(dc, org.x, org.y, nullptr);
    }
    gmFree(dib);
    return 1;
}

int imgPaintFilePart(HDC dc, const char* path, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                     int32_t dx, int32_t dy, DWORD rop, bool report)
{
    ImgBitmapDesc desc;
    int rc = imgLoadFile(path, &desc);
    int ok = 0;
    if (rc == kImgOk) {
        int32_t w = desc.width, h = desc.height;
        if (sx < 0) sx = 0;
        if (sy < 0) sy = 0;
        // -1 asks for the rest of the picture from the start point.
        if (sw == -1) sw = w - sx;
        if (sh == -1) sh = h - sy;
        if (sw > w) sw = w;
        if (sh > h) sh = h;
        // Cuts the part at the picture's edge: width 100, sx 80 and sw 50 leave 20. A start at or
        // past the edge leaves nothing, which ends as kImgBadParameter.
        if (sx + sw > w) sw = w - sx;
        if (sy + sh > h) sh = h - sy;
        if (sw > 0 && sh > 0 && dc) {
            GmLock<unsigned char> p(desc.dib);
            DevicePixels px(dc);
            // Source and target sizes are equal, so pixels are drawn one to one in device units,
            // whatever the zoom.
            drawPart(dc, p.get(), sx, sy, sw, sh, dx, dy, sw, sh, rop);
            ok = 1;
        }
        rc = ok ? kImgOk : kImgBadParameter;
    }
    imgDescFree(&desc);
    if (!ok && report) imgShowLdError(nullptr, rc, "Import Image File Error", path);
    return ok;
}

int imgPaintMemory(HDC dc, const void* bytes, uint32_t count, int32_t left, int32_t top,
                   int32_t width, int32_t height)
{
    ImgBitmapDesc desc;
    if (imgLoadMemory(bytes, count, &desc) != kImgOk) {
        imgDescFree(&desc);
        return 0;
    }
    // Page units are converted here by hand, because DevicePixels takes the context's own mapping
    // away.
    int32_t dl = dcPageToDevX(left), dt = dcPageToDevY(top);
    int32_t dw = dcPageToDevCX(width), dh = dcPageToDevCY(height);
    if (dc) {
        // The lock and the saved context both end with this block, before the descriptor is freed.
        GmLock<unsigned char> p(desc.dib);
        DevicePixels px(dc);
        drawPart(dc, p.get(), 0, 0, desc.width, desc.height, dl, dt, dw, dh, SRCCOPY);
    }
    imgDescFree(&desc);
    return 1;
}

int imgPaintMemoryEx(HDC dc, const void* bytes, uint32_t count, const PageRect* rect, DWORD rop,
                     bool transparent, COLORREF colour)
{
    ImgBitmapDesc desc;
    if (imgLoadMemory(bytes, count, &desc) != kImgOk) {
        imgDescFree(&desc);
        return 0;
    }
    // Zero fit and alignment stretch the picture over the whole rectangle; consuming leaves the
    // descriptor empty.
    return imgPaintDescEx(dc, &desc, rect, rop, 0, 0, transparent, colour, true);
}
