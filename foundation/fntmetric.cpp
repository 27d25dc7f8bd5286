// Font metrics, average widths, measuring lines and fitting a non-scalable
// face into a box, and the dialog font of property pages.
#include "foundation/fnt.h"
#include <cstring>
#include "foundation/fntstate.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include "foundation/txt.h"

namespace {
// Creates the font and selects it; restores and deletes it at scope end.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONTA* lf) : dc_(dc), font_(fntCreate(lf))
    {
        // If the font could not be created nothing is selected, and measurements then describe the
        // font already in the context.
        if (font_) old_ = SelectObject(dc_, font_);
    }
    ~SelectedFont()
    {
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a context.
        if (old_) SelectObject(dc_, old_);
        if (font_) DeleteObject(font_);
    }
    // A copy would restore and delete the same font a second time.
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    explicit operator bool() const { return font_ != nullptr; }
private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_ = nullptr;
};
}  // namespace

int fntGetLogFontMetrics(HDC dc, const LOGFONTA* lf, int32_t* avgWidth, int32_t* height,
                         int32_t* extLeading, int32_t* lineHeight, int32_t* ascent)
{
    TEXTMETRICA tm = {};
    {
        // The font is needed only while the metrics are read; the inner scope removes it before
        // the results go out. Any output pointer may be null.
        SelectedFont f(dc, lf);
        GetTextMetricsA(dc, &tm);
    }
    if (avgWidth) *avgWidth = tm.tmAveCharWidth;
    if (height) *height = tm.tmHeight;
    if (extLeading) *extLeading = tm.tmExternalLeading;
    if (lineHeight) *lineHeight = tm.tmHeight + tm.tmExternalLeading;
    if (ascent) *ascent = tm.tmAscent;
    return 1;
}

void fntSetAvgWidth(HWND window, LOGFONTA* lf)
{
    if (!lf) return;
    HDC dc = prnGetIC();
    bool own = false;
    if (!dc) {
        dc = GetDC(window);
        // Only a context obtained here is released; the printer's is left alone.
        own = true;
    }
    if (!dc) return;
    int32_t avg = 0;
    fntGetLogFontMetrics(dc, lf, &avg, nullptr, nullptr, nullptr, nullptr);
    if (own) ReleaseDC(window, dc);
    // The width is written into the record as a fixed value, so a later change of height will not
    // adapt it.
    lf->lfWidth = avg;
}

// Returns the number of lines; the rectangle is as wide as the widest line and as high as all
// lines together. Null text or a zero length gives 0 lines and an empty rectangle.
int16_t fntMeasureLines(HDC dc, const char* text, int16_t length, const LOGFONTA* lf, RECT* out)
{
    RECT r = {0, 0, 0, 0};
    int16_t lines = 0;
    {
        SelectedFont f(dc, lf);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        int32_t lineHeight = tm.tmHeight + tm.tmExternalLeading;
        // Left in the shared state for fntFitToBox, which reads it straight after its call.
        fntState().measuredAvgWidth = tm.tmAveCharWidth;
        int32_t consumed = 0;
        while (text && consumed < length) {
            const char* line = text + consumed;
            int32_t n = 0;
            while (consumed + n < length && line[n] && line[n] != '\n' && line[n] != '\r') ++n;
            // The extent is packed with the width in the low word.
            int32_t w = LOWORD(txtExtent(dc, line, n));
            if (n && w > r.right) r.right = w;
            r.bottom += lineHeight;
            // One terminating character per line: CR LF ends two lines.
            consumed += n + 1;
            ++lines;
        }
    }
    if (out) *out = r;
    return lines;
}

void fntScalableOrArial(HDC dc, LOGFONTA* lf)
{
    if (!lf || fntIsScalable(dc, lf->lfFaceName)) return;
    strcpy(lf->lfFaceName, "Arial");
}

void fntFitToBox(HDC dc, const char* text, int16_t length, LOGFONTA* lf, const RECT* box,
                 int16_t flag)
{
    // A scalable face is left exactly as it is, size included; the rest applies to faces that are
    // not, or that the context does not know.
    if (!lf || !box || fntIsScalable(dc, lf->lfFaceName)) return;
    strcpy(lf->lfFaceName, "Arial");
    lf->lfPitchAndFamily = 18;
    lf->lfCharSet = 255;
    RECT r;
    fntMeasureLines(dc, text, length, lf, &r);
    // The measured average width replaces the record's width, so there is a real number to scale
    // below.
    lf->lfWidth = fntState().measuredAvgWidth;
    int32_t boxW = box->right - box->left;
    int32_t boxH = box->bottom - box->top;
    // With the flag set, text already narrower than the box keeps its size, though the face and
    // width have been replaced by then.
    if (flag && r.right < boxW) return;
    // Width and height are scaled separately: an average width of 10 with text 200 wide and a box
    // of 100 becomes 5. The tests avoid a zero divisor, for which MulDiv returns -1.
    if (r.right > 0) lf->lfWidth = MulDiv(lf->lfWidth, boxW, r.right);
    if (r.bottom > 0) lf->lfHeight = MulDiv(lf->lfHeight, boxH, r.bottom);
}

HFONT fntCreateDlgFontH(int32_t height)
{
    LOGFONTA lf;
    fntMakeLogFont(&lf, "MS Sans Serif", 0, kFontBold);
    // The size of 0 passed above is only a placeholder; the height is given in the units of the
    // context and negated to mean character height. The caller owns the returned font.
    lf.lfHeight = -height;
    return fntCreate(&lf);
}

HFONT fntCreateDlgFont() { return fntCreateDlgFontH(13); }
