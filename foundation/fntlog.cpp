// Font descriptions, point and page-unit conversions, the default face and
// size, the set-up file's font form and the list options.
#include "foundation/fnt.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "foundation/geo.h"
#include "foundation/map.h"
#include "foundation/str.h"


namespace {
char g_defaultFace[LF_FACESIZE] = "Arial";
int16_t g_defaultSize = 12;
int16_t g_listOptions = 0;
// Until fntSetListOptions runs, only the screen's fonts are listed.
int16_t g_listFlags = kFontListScreen;

// A LOGFONT face holds 31 characters and its NUL; longer faces are cut.
void copyFace(char* dst, const char* face)
{
    strCopyN(dst, face, kFontFaceMax);
}
}  // namespace

void fntMakeLogFont(LOGFONTA* out, const char* face, int16_t size, int16_t flags)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    // A size of 12 becomes -240, a character height in twips. Widening before abs keeps -32768
    // from overflowing.
    out->lfHeight = -(abs(static_cast<int32_t>(size)) * 20);
    out->lfWeight = (flags & kFontBold) ? FW_BOLD : FW_NORMAL;
    out->lfItalic = (flags & kFontItalic) ? 1 : 0;
    out->lfUnderline = (flags & kFontUnderline) ? 1 : 0;
    out->lfStrikeOut = (flags & kFontStrikeOut) ? 1 : 0;
    copyFace(out->lfFaceName, face);
}

void fntMakeLogFontPlain(LOGFONTA* out, const char* face, int16_t size)
{
    fntMakeLogFont(out, face, size, 0);
}

int16_t fntStyleFlags(const LOGFONTA* lf)
{
    if (!lf) return 0;
    int16_t f = 0;
    // Only a weight of exactly 700 sets the flag, so 600 or 800 is not reported as bold.
    if (lf->lfWeight == FW_BOLD) f |= kFontBold;
    if (lf->lfItalic) f |= kFontItalic;
    if (lf->lfUnderline) f |= kFontUnderline;
    if (lf->lfStrikeOut) f |= kFontStrikeOut;
    return f;
}

void fntSetDefault(const char* face, int16_t size)
{
    copyFace(g_defaultFace, face);
    g_defaultSize = size;
}

void fntMakeDefaultLogFont(LOGFONTA* out) { fntMakeLogFontPlain(out, g_defaultFace, g_defaultSize); }
const char* fntDefaultFace() { return g_defaultFace; }
int16_t fntDefaultSize() { return g_defaultSize; }

void fntSpecMake(FontSpec* out, const char* face, int32_t size)
{
    if (!out) return;
    memset(out, 0, sizeof *out);
    out->size = size;
    strCopyN(out->face, face, 32);
}

void fntSpecToLogFont(LOGFONTA* out, const FontSpec* spec)
{
    if (!out || !spec) return;
    // A face read from a file may lack its NUL: never read past the field,
    // and never more than a LOGFONT face holds.
    char face[LF_FACESIZE];
    // The search for the NUL stops at the end of the field, and the cut below leaves room for the
    // one added after the copy.
    size_t n = strnlen(spec->face, sizeof spec->face);
    if (n > kFontFaceMax) n = kFontFaceMax;
    memcpy(face, spec->face, n);
    face[n] = '\0';
    fntMakeLogFontPlain(out, face, static_cast<int16_t>(spec->size));
}

int fntSetFace(LOGFONTA* lf, const char* face)
{
    if (!lf || !face) return 0;
    char cut[LF_FACESIZE];
    // The new name is cut before it is compared. Otherwise a name over 31 characters would never
    // equal its stored form, and each call would report a change.
    copyFace(cut, face);
    if (_stricmp(lf->lfFaceName, cut) == 0) return 0;
    memcpy(lf->lfFaceName, cut, sizeof cut);
    return 1;
}

int fntSetPointSize(LOGFONTA* lf, double points)
{
    if (!lf) return 0;
    int32_t h = unPointsToTwipsAbsD(points);
    // Only the magnitude is compared, so the same size under either sign counts as unchanged.
    if (h == abs(lf->lfHeight)) return 0;
    // The sign tells character height from cell height, so it is kept: -240 set to 10.5 points
    // becomes -210.
    lf->lfHeight = lf->lfHeight < 0 ? -h : h;
    return 1;
}

// MulDiv rounds to the nearest whole point, halves upwards: 229 gives 11 and 230 gives 12.
// unTwipsToPointsAbsD keeps the fraction.
int32_t unTwipsToPointsAbs(int32_t n) { return MulDiv(abs(n), 1, 20); }
double unTwipsToPointsAbsD(int32_t n) { return abs(n) / 20.0; }
int32_t unPointsToTwipsAbs(int16_t points) { return abs(static_cast<int32_t>(points)) * 20; }
// The magnitude is scaled first and rounded afterwards, so half points survive: 10.5 gives 210.
int32_t unPointsToTwipsAbsD(double points) { return geoRound(fabs(points) * 20.0); }

// Turns the "leave out" options into "include" flags. The options are kept as well, because the
// chooser's flags are built from them and the enumeration uses the list flags.
void fntSetListOptions(int16_t options)
{
    g_listOptions = options;
    int16_t f = 0;
    if (!(options & kFontOptNoScreen)) f |= kFontListScreen;
    if (!(options & kFontOptNoPrinter)) f |= kFontListPrinter;
    // Leaving out both devices still lists the screen's fonts.
    if (f == 0) f = kFontListScreen;
    // Added after the test for zero, since this flag names no device and would hide that both were
    // left out.
    if (options & kFontOptTrueTypeOnly) f |= kFontListTrueTypeOnly;
    g_listFlags = f;
}

int16_t fntGetListOptions() { return g_listOptions; }
int16_t fntGetListFlags() { return g_listFlags; }
