// The default fonts of the design shell.
#include "foundation/mwfont.h"
#include <cstring>
#include "foundation/mwrec.h"
#include "foundation/fnt.h"
#include "foundation/map.h"

namespace {
// Makes the program's fonts from one remembered face and size. mwCreateFont sets that pair and
// returns a font in screen pixels; the default font and default description reuse it in page
// units, so they give Arial until it has run. mwDrawText instead uses the font stored with the
// frame window.
char g_face[LF_FACESIZE] = "Arial";
int g_points = 9;
}  // namespace

HFONT mwCreateFont(HWND frame, const char* face, int points)
{
    if (!face || !face[0]) face = "Arial";
    // A size out of range becomes 9, not the nearest limit: 20 gives 9, not 14.
    if (points < 6 || points > 14) points = 9;
    strncpy(g_face, face, LF_FACESIZE - 1);
    g_face[LF_FACESIZE - 1] = 0;
    g_points = points;
    HDC dc = GetDC(frame);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(frame, dc);
    LOGFONTA lf = {};
    // Negative means character height without internal leading: 9 points at 96 dpi give -12.
    lf.lfHeight = -MulDiv(points, dpi, 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    strcpy(lf.lfFaceName, g_face);
    HFONT font = CreateFontIndirectA(&lf);
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Its callers select it into contexts prepared for page units, so the height
// is in twips like every font description of a page.
HFONT mwCreateDefaultFont()
{
    LOGFONTA lf = {};
    lf.lfHeight = -unPointsToTwips(g_points);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    strcpy(lf.lfFaceName, g_face);
    HFONT font = fntCreate(&lf);
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void mwDeleteFont(HFONT font)
{
    // The creating functions may return the stock font as a fallback, so callers can pass their
    // result here unchecked.
    if (font && font != GetStockObject(SYSTEM_FONT)) DeleteObject(font);
}

void mwFillDefaultLogFont(LOGFONTA* out)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    strcpy(out->lfFaceName, g_face);
    out->lfHeight = unPointsToTwips(10);
}

int mwDrawText(HDC dc, const char* text, int length, RECT* rect, UINT format, COLORREF colour)
{
    if (!dc || !text) return 0;
    HFONT font = reinterpret_cast<HFONT>(wndGetData(mwGetFrame()));
    // Without a frame font the text is drawn in the context's current font.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    COLORREF oldColour = SetTextColor(dc, colour);
    int h = DrawTextA(dc, text, length, rect, format);
    SetTextColor(dc, oldColour);
    if (old) SelectObject(dc, old);
    return h;
}
