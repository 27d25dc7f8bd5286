// Plain-text measurement, aligned and cut output, and multi-line text.
#include "foundation/txt.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "foundation/map.h"

namespace {
// Measures and draws text through GDI. txtExtent is the base: its packed width and height go to
// the alignment helpers, whose positions go to TextOutA. The multi-line functions walk the text
// with txtNextLine and add up the line heights. Where a LOGFONT is given, a font is created,
// selected through FontGuard and deleted after the guard has put the old one back. txtParseNumbers
// stands apart and only cuts up text.
const char kEllipsis[] = "...";

// The low half is read as signed, so widths hold only up to 32767; 40000 would come back as
// -25536.
int16_t packedWidth(int32_t extent) { return static_cast<int16_t>(extent & 0xFFFF); }
int16_t packedHeight(int32_t extent) { return static_cast<int16_t>((extent >> 16) & 0xFFFF); }

// Selects a font for the guard's lifetime.
class FontGuard {
public:
    // With a null font nothing is selected, old_ stays null and the destructor changes nothing.
    FontGuard(HDC dc, HFONT font) : dc_(dc), old_(font ? SelectObject(dc, font) : nullptr) {}
    ~FontGuard()
    {
        if (old_) SelectObject(dc_, old_);
    }
    // A copy would restore the old font a second time, possibly after another one was selected.
    FontGuard(const FontGuard&) = delete;
    FontGuard& operator=(const FontGuard&) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
};
}  // namespace

int32_t txtExtent(HDC dc, const char* text, int32_t count)
{
    SIZE s = {0, 0};
    // Null text, a negative count and a failed measurement all give 0, which callers read as zero
    // width and height.
    if (!text || count < 0 || !GetTextExtentPoint32A(dc, text, count, &s)) return 0;
    return (s.cx & 0xFFFF) | (static_cast<int32_t>(s.cy & 0xFFFF) << 16);
}

int32_t txtWidth(HDC dc, const char* text, int32_t count) { return packedWidth(txtExtent(dc, text, count)); }

// Halves the range between lo, a count that fits, and hi, one too wide, until the midpoint falls
// on lo. With n 10, characters 10 wide and W 45, k runs 10, 5, 2, 3, 4 and the answer is 4. It
// relies on the width not shrinking as characters are added.
int16_t txtFitCount(HDC dc, const char* s, int16_t n, int32_t W)
{
    if (n <= 0) return 0;
    int16_t lo = 0, hi = n, k = n;
    for (;;) {
        int32_t w = txtWidth(dc, s, k);
        if (w == W) return k;
        if (w > W) {
            hi = k;
            k = static_cast<int16_t>((lo + k) / 2);
            if (k == lo) return k;
        } else {
            // Reached with k equal to n only on the first pass, when the whole text fits.
            if (k >= n) return n;
            lo = k;
            k = static_cast<int16_t>((k + hi) / 2);
            if (k == lo) return k;
        }
    }
}

void txtMeasureFontOn(HDC dc, const char* text, int32_t count, const LOGFONTA* lf, PageRect* out)
{
    // Zeroed first, so each early return leaves an empty rectangle.
    rcSet(out, 0, 0, 0, 0);
    if (!dc) return;
    HFONT font = fntCreate(lf);
    if (!font) return;
    int32_t e;
    {
        // The inner block ends the guard before DeleteObject, because a font still selected into a
        // context must not be deleted.
        FontGuard sel(dc, font);
        e = txtExtent(dc, text, count);
    }
    DeleteObject(font);
    rcSet(out, 0, 0, packedWidth(e), packedHeight(e));
}

void txtMeasureFont(const char* text, int32_t count, const LOGFONTA* lf, PageRect* out)
{
    HDC screen = GetDC(nullptr);
    rcSet(out, 0, 0, 0, 0);
    if (!screen) return;
    txtMeasureFontOn(screen, text, count, lf, out);
    ReleaseDC(nullptr, screen);
}

int32_t txtAlignX(const PageRect* r, int32_t width, int16_t flags)
{
    switch (flags & 0x103) {
    case 1: return (r->left + r->right - width) / 2;
    case 2: return r->right - width;
    default: return r->left;
    }
}

int32_t txtAlignY(const PageRect* r, int32_t height, int16_t flags)
{
    // Text taller than the box is centred whatever the flags say, so it sticks out equally at both
    // ends: height 14 in a box from 0 to 10 starts at -2.
    if (r->bottom - r->top < height) return (r->top + r->bottom - height) / 2;
    switch (flags & 0x1C) {
    case 8: return (r->top + r->bottom - height) / 2;
    case 16: return r->bottom - height;
    default: return r->top;
    }
}

void txtOutAligned(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags)
{
    int32_t e = txtExtent(dc, text, count);
    TextOutA(dc, txtAlignX(r, packedWidth(e), flags), txtAlignY(r, packedHeight(e), flags), text,
             count);
}

void txtOutAlignedVert(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags)
{
    int32_t e = txtExtent(dc, text, count);
    int32_t w = packedWidth(e), h = packedHeight(e);
    // The text runs down the page, so its height is aligned across and its width down. The start
    // lies one height to the right of the aligned left edge.
    TextOutA(dc, txtAlignX(r, h, flags) + h, txtAlignY(r, w, flags), text, count);
}

void txtBoundRect(HDC dc, PageRect* r, const char* text, int16_t count, int16_t flags)
{
    int32_t e = txtExtent(dc, text, count);
    int32_t w = packedWidth(e), h = packedHeight(e);
    // Both positions are worked out before r changes, since they are aligned within it. The edges
    // then only move outwards.
    int32_t x = txtAlignX(r, w, flags), y = txtAlignY(r, h, flags);
    r->left = std::min(r->left, x);
    r->right = std::max(r->right, x + w);
    r->top = std::min(r->top, y);
    r->bottom = std::max(r->bottom, y + h);
}

void txtOutEllipsis(HDC dc, const PageRect* r, const char* s, int16_t n, int16_t flags)
{
    int32_t e = txtExtent(dc, s, n);
    int32_t w = packedWidth(e);
    int32_t y = txtAlignY(r, packedHeight(e), flags);
    int32_t available = r->right - r->left;
    if (w <= available) {
        TextOutA(dc, txtAlignX(r, w, flags), y, s, n);
        return;
    }
    int32_t dots = txtWidth(dc, kEllipsis, 3);
    // Keeps room for the dots plus a third of their width. With dots 12 wide and 100 available, 16
    // are set aside and 84 are left for text.
    int32_t room = available - (dots + dots / 3);
    if (room > 0) {
        int16_t k = txtFitCount(dc, s, n, room);
        TextOutA(dc, r->left, y, s, k);
        TextOutA(dc, r->left + txtWidth(dc, s, k), y, kEllipsis, 3);
        return;
    }
    // Too narrow for text and dots together: as many dots as fit are drawn, and at least one.
    int16_t k = std::max<int16_t>(txtFitCount(dc, kEllipsis, 3, available), 1);
    TextOutA(dc, r->left, y, kEllipsis, k);
}

const char* txtNextLine(const char* text, int32_t* length)
{
    *length = 0;
    if (!text) return nullptr;
    const char* p = text;
    while (*p && *p != '\n' && *p != '\r') ++p;
    *length = static_cast<int32_t>(p - text);
    if (*p == '\r') {
        ++p;
        if (*p == '\n') ++p;
    } else if (*p == '\n') {
        ++p;
    }
    // A line end that closes the text starts no further line: "a\n" is one line, while "a\n\nb" is
    // three with an empty one between.
    return *p ? p : nullptr;
}

int32_t txtMultiLineSize(HDC dc, const char* text, int32_t* width, int32_t* height)
{
    *width = 0;
    *height = 0;
    const char* line = text;
    while (line) {
        int32_t len;
        const char* next = txtNextLine(line, &len);
        int32_t e = txtExtent(dc, line, len);
        *width = std::max<int32_t>(*width, packedWidth(e));
        *height += packedHeight(e);
        line = next;
    }
    return *height;
}

void txtMultiLineSizeFont(HDC dc, const char* text, const LOGFONTA* lf, int32_t* width,
                          int32_t* height)
{
    HFONT font = fntCreate(lf);
    // Without a font, width and height are left as the caller had them.
    if (!font) return;
    {
        FontGuard sel(dc, font);
        txtMultiLineSize(dc, text, width, height);
    }
    DeleteObject(font);
}

int32_t txtOutLines(HDC dc, const PageRect* r, const char* text, int16_t flags)
{
    if (!text || !*text) return 0;
    PageRect box = *r;
    // Only middle and bottom need the block's size beforehand. Otherwise the lines start at the
    // left and top of r.
    if (flags & (8 | 16)) {
        int32_t w, h;
        txtMultiLineSize(dc, text, &w, &h);
        rcSet(&box, 0, 0, w, h);
        rcAlignTo(&box, r, flags);
    }
    // This mode stays set on the context after the call.
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    int32_t total = 0;
    const char* line = text;
    while (line) {
        int32_t len;
        const char* next = txtNextLine(line, &len);
        TextOutA(dc, box.left, box.top + total, line, len);
        total += packedHeight(txtExtent(dc, line, len));
        line = next;
    }
    return total;
}

UINT txtAlignToDrawText(int16_t flags)
{
    UINT dt = 0;
    switch (flags & 0x103) {
    case 1: dt = DT_CENTER; break;
    case 2: dt = DT_RIGHT; break;
    default: break;
    }
    switch (flags & 0x1C) {
    case 8: dt += DT_VCENTER; break;
    case 16: dt += DT_BOTTOM; break;
    default: break;
    }
    return dt;
}

// Cuts with strtok, so text is changed and no other strtok scan may be under way on this thread.
// The answer is 0 either way; the result is in count.
int txtParseNumbers(char* text, int32_t* count, double* values, int32_t size)
{
    *count = 0;
    if (!text) return 0;
    for (char* tok = strtok(text, " ,\t"); tok; tok = strtok(nullptr, " ,\t")) {
        // Tokens beyond size are counted but not stored: "1 2 3" with size 2 stores two values and
        // counts 3, so callers must compare count with size. Null values only counts, but the text
        // is cut all the same.
        if (values && *count < size) values[*count] = atof(tok);
        ++*count;
    }
    return 0;
}
