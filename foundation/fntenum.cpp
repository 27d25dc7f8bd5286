// Font enumeration: face and size lists, the nearest size of a face, face
// tests and family lists, on the screen or the printer.
//
// The printer's fonts are enumerated on its information context: making a
// full printer context would rewrite the stored printer set-up's paper and
// copies just to list fonts.
#include "foundation/fnt.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/dlist.h"
#include "foundation/fntstate.h"
#include "foundation/prn.h"

// In rising order and in points; these stand in for the sizes of a scalable face, which has no
// fixed ones to enumerate.
const int16_t kFontStdSizes[kFontStdSizeCount] = {6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                  15, 16, 18, 20, 22, 24, 28, 32, 36,
                                                  48, 60, 72, 84, 90, 100, 110, 120, 140};

namespace {
FontState g_state;

// The size list: int16 sizes in a block that lives until shutdown.
GmHandle g_sizes = nullptr;
// The number of valid entries, kept apart from the block: setting it to 0 starts a new list while
// the old block is reused.
int16_t g_sizeCount = 0;
// Describes the last font that the size enumeration met, and is what the size dialog's label
// reports.
bool g_scalable = false;

// fntFindFace's search, shared with its callback.
struct NearestSearch {
    const char* face;
    // In points, compared with heights in twips, unless deviceUnits is set; then it is compared
    // with the cell height directly.
    int16_t wanted;
    int16_t deviceUnits;
    // The smallest distance so far, used for raster fonts only, since a scalable face is taken at
    // once.
    int32_t best;
    bool found;
    LOGFONTA* out;
};

int16_t fntFindSize(int16_t size)
{
    GmLock<int16_t> p(g_sizes);
    if (!p) return -1;
    for (int16_t i = 0; i < g_sizeCount; ++i)
        if (p.get()[i] == size) return i;
    return -1;
}

// A size already listed is skipped, because one face is often enumerated several times at the same
// height.
void fntAddSize(int16_t size)
{
    if (fntFindSize(size) >= 0) return;
    // The block may move as it grows, so the returned handle replaces the old one. On failure the
    // old handle and count stay, and the list is only missing this size.
    GmHandle h = gmPutElem(g_sizes, g_sizeCount, &size, sizeof size);
    if (!h) return;
    g_sizes = h;
    ++g_sizeCount;
}

void fntSetStdSizes()
{
    // Drops whatever sizes were gathered before the scalable font turned up.
    g_sizeCount = 0;
    for (int16_t s : kFontStdSizes) {
        GmHandle h = gmPutElem(g_sizes, g_sizeCount, &s, sizeof s);
        if (!h) return;
        g_sizes = h;
        ++g_sizeCount;
    }
}

int fntCompareSizes(const void* a, const void* b)
{
    // Both values are promoted to int before the subtraction, so it cannot overflow.
    return *static_cast<const int16_t*>(a) - *static_cast<const int16_t*>(b);
}

void fntSortSizes()
{
    GmLock<int16_t> p(g_sizes);
    if (p && g_sizeCount > 1) qsort(p.get(), g_sizeCount, sizeof(int16_t), fntCompareSizes);
}

int CALLBACK fntEnumAddFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    HWND combo = reinterpret_cast<HWND>(arg);
    if ((fntGetListFlags() & kFontListTrueTypeOnly) && !(type & TRUETYPE_FONTTYPE)) return 1;
    if (!cbHasString(combo, lf->lfFaceName))
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lf->lfFaceName));
    return 1;
}

int CALLBACK fntEnumAddSize(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM)
{
    g_scalable = !(type & RASTER_FONTTYPE);
    if (g_scalable) {
        fntSetStdSizes();
        // Returning 0 ends the enumeration: the standard sizes are complete, and further styles
        // would add nothing.
        return 0;
    }
    // The height without internal leading is the point size in twips, given the mapping set by
    // fntPrepareEnumDC: 240 is listed as 12. Italic variants are left out.
    if (!lf->lfItalic)
        fntAddSize(static_cast<int16_t>(unTwipsToPointsAbs(tm->tmHeight - tm->tmInternalLeading)));
    return 1;
}

// Raster fonts are compared one by one and the nearest is kept. The first scalable font ends the
// search, replacing any raster choice, because it can be scaled to the wanted size.
int CALLBACK fntEnumNearest(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM arg)
{
    NearestSearch& s = *reinterpret_cast<NearestSearch*>(arg);
    if (_stricmp(lf->lfFaceName, s.face) != 0 || lf->lfItalic) return 1;
    int32_t cell = tm->tmHeight - tm->tmInternalLeading;
    if (type & RASTER_FONTTYPE) {
        int32_t d = s.deviceUnits ? abs(cell - s.wanted) : abs(unTwipsToPointsAbs(cell) - s.wanted);
        // The strict comparison keeps the first font met when two are equally near.
        if (d < s.best) {
            *s.out = *lf;
            s.out->lfWidth = 0;
            s.best = d;
            s.found = true;
        }
        return 1;
    }
    *s.out = *lf;
    int32_t height = lf->lfHeight;
    if (!s.deviceUnits) {
        // A cell that rounds to 0 points keeps the enumerated height rather
        // than dividing by it.
        int32_t p = unTwipsToPointsAbs(cell);
        // Scales the enumerated height by wanted size over enumerated size. With a height of 276,
        // a cell of 240 (12 points) and 10 wanted, the result is 276 * 10 / 12 = 230.
        if (p > 0) height = MulDiv(s.wanted, lf->lfHeight, p);
    } else {
        height = static_cast<int32_t>(s.wanted * 1.6);
    }
    // Zero weight and width leave both to the font mapper.
    s.out->lfWeight = 0;
    s.out->lfWidth = 0;
    s.out->lfHeight = height;
    s.found = true;
    return 0;
}

struct ExistsSearch {
    const char* face;
    bool found;
    bool trueType;
};

// Stops at the first font of that name, so trueType describes that one font.
int CALLBACK fntEnumExists(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    ExistsSearch& s = *reinterpret_cast<ExistsSearch*>(arg);
    if (_stricmp(lf->lfFaceName, s.face) != 0) return 1;
    s.found = true;
    s.trueType = (type & TRUETYPE_FONTTYPE) != 0;
    return 0;
}

// Leaves 1 for a raster font and 2 for any other. The caller's starting 0 survives when nothing
// was enumerated, which keeps an unknown face apart from both.
int CALLBACK fntEnumFirstType(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    *reinterpret_cast<int*>(arg) = (type & RASTER_FONTTYPE) ? 1 : 2;
    return 0;
}

int CALLBACK fntEnumFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM arg)
{
    GmHandle* list = reinterpret_cast<GmHandle*>(arg);
    if (lf->lfFaceName[0]) {
        // The list may be reallocated as it grows; a null result keeps the list gathered so far.
        GmHandle h = dlAppendUnique(*list, '\n', lf->lfFaceName);
        if (h) *list = h;
    }
    return 1;
}
}  // namespace

FontState& fntState() { return g_state; }

// Without a printer context it falls back to the window's, and onPrinter() tells the two cases
// apart. The state is saved before the mapping changes, so the destructor can undo it.
FontEnumDC::FontEnumDC(HWND window, bool printer, bool prepare) : window_(window)
{
    if (printer) {
        dc_ = prnGetIC();
        printer_ = dc_ != nullptr;
    }
    if (!dc_) dc_ = GetDC(window_);
    if (!dc_) return;
    saved_ = SaveDC(dc_);
    if (prepare) fntPrepareEnumDC(dc_);
}

FontEnumDC::~FontEnumDC()
{
    if (!dc_) return;
    // The printer's context is not released here, so restoring it matters: otherwise the mapping
    // would stay on it for its next user. Only a context from GetDC is given back.
    if (saved_) RestoreDC(dc_, saved_);
    if (!printer_) ReleaseDC(window_, dc_);
}

void fntInit(HWND frame)
{
    g_state.sizeDlgPrinter = 1;
    // 1440 units to the inch make one logical unit a twip, which the conversions by 20 in this
    // module rely on.
    fntSetEnumExtent(frame, 1440, 1440);
}

void fntSetEnumExtent(HWND window, int32_t x, int32_t y)
{
    g_state.enumWindow = window;
    g_state.enumExtX = x;
    g_state.enumExtY = y;
}

void fntPrepareEnumDC(HDC dc)
{
    if (!dc) return;
    // The map mode comes first, since the extents are ignored in the fixed modes. At 96 dots per
    // inch 1440 units cover 96 pixels, so a 16 pixel height reads as 240, or 12 points.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, g_state.enumExtX, g_state.enumExtY, nullptr);
    SetViewportExtEx(dc, GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), nullptr);
}

void fntFreeSizes()
{
    gmFree(g_sizes);
    // With handle and count both cleared, a later enumeration starts a fresh block.
    g_sizes = nullptr;
    g_sizeCount = 0;
}

int16_t fntSizeCount() { return g_sizeCount; }

int16_t fntSizeAt(int16_t index)
{
    // The count is the limit, not the block's size, as the block may hold leftovers of a longer
    // earlier list.
    if (index < 0 || index >= g_sizeCount) return 0;
    GmLock<int16_t> p(g_sizes);
    return p ? p.get()[index] : 0;
}

bool fntSizesScalable() { return g_scalable; }

static int CALLBACK addFaceToList(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM arg)
{
    auto* faces = reinterpret_cast<std::vector<std::string>*>(arg);
    if ((fntGetListFlags() & kFontListTrueTypeOnly) && !(type & TRUETYPE_FONTTYPE)) return 1;
    // Names that differ only in case count as one face.
    for (const std::string& f : *faces)
        if (_stricmp(f.c_str(), lf->lfFaceName) == 0) return 1;
    faces->push_back(lf->lfFaceName);
    return 1;
}

std::vector<std::string> fntListFaces(HWND window, bool printer)
{
    std::vector<std::string> faces;
    FontEnumDC dc(window, printer, true);
    if (dc.get()) EnumFontsA(dc.get(), nullptr, addFaceToList, reinterpret_cast<LPARAM>(&faces));
    return faces;
}

void fntFillFaceCombo(HWND combo, int16_t printer)
{
    if (!combo) return;
    // The combo is not emptied first; the check keeps a face found on both devices from appearing
    // twice when fntFillFaceList makes two passes.
    for (const std::string& face : fntListFaces(combo, printer != 0))
        if (!cbHasString(combo, face.c_str()))
            SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
}

void fntFillFaceList(HWND combo)
{
    bool done = false;
    if ((fntGetListFlags() & kFontListPrinter) && prnGetIC()) {
        fntFillFaceCombo(combo, 1);
        done = true;
    }
    // The screen's fonts also fill in when the printer was asked for but has no context, even if
    // the screen was not requested.
    if (!done || (fntGetListFlags() & kFontListScreen)) fntFillFaceCombo(combo, 0);
}

// Enumerates the sizes of a face into the size list; true when the list
// block exists afterwards.
static bool enumSizes(HWND window, const char* face, int16_t printer)
{
    g_sizeCount = 0;
    FontEnumDC dc(window, printer != 0, true);
    if (dc.get() && face && *face) EnumFontsA(dc.get(), face, fntEnumAddSize, 0);
    // A block left from an earlier face makes this true even when the new face yields no sizes,
    // and the combo then ends up empty.
    return g_sizes != nullptr;
}

static void addSizes(HWND combo)
{
    fntSortSizes();
    char text[16];
    for (int16_t i = 0; i < g_sizeCount; ++i) {
        snprintf(text, sizeof text, "%d", fntSizeAt(i));
        cbAddString(combo, text);
    }
}

void fntFillSizeCombo(HWND combo, const char* face, int16_t printer)
{
    if (!combo) return;
    // The sizes are gathered before the combo is reset, and the reset happens even without a list.
    bool have = enumSizes(combo, face, printer);
    cbReset(combo);
    if (have) addSizes(combo);
}

void fntFillSizeDlgItem(HWND dlg, int16_t id, const char* face, int16_t printer)
{
    HWND combo = GetDlgItem(dlg, id);
    if (!combo) return;
    // Unlike fntFillSizeCombo, this keeps the box's contents when no size block exists.
    if (enumSizes(combo, face, printer)) {
        cbReset(combo);
        addSizes(combo);
    }
    // The label is optional: a dialog without this control simply does not show the kind of face.
    if (GetDlgItem(dlg, 1303)) SetDlgItemTextA(dlg, 1303, g_scalable ? "[Scalable]" : "[Non-scalable]");
}

bool fntIsWholePoints(int32_t n)
{
    // 240 gives 120 on both sides, so it is whole. 210 gives 105 against 110, so it is not.
    return unTwipsToPointsAbs(n * 10) == unTwipsToPointsAbs(n) * 10;
}

// The caller's buffer must hold at least 16 characters. A fractional size is padded to six places,
// so 210 comes out as "10.5" with two leading spaces.
void fntFormatSize(int32_t n, char* out)
{
    if (!out) return;
    if (fntIsWholePoints(n))
        snprintf(out, 16, "%d", static_cast<int>(unTwipsToPointsAbs(n)));
    else
        snprintf(out, 16, "%6.1f", unTwipsToPointsAbs(n * 10) / 10.0);
}

static bool findOn(HWND window, bool printer, int16_t deviceUnits, const char* face,
                   int16_t wanted, LOGFONTA* out)
{
    // A raster font has to be closer than 9999 to be accepted at all.
    NearestSearch s{face, wanted, deviceUnits, 9999, false, out};
    // The twip mapping is set for point sizes only; with device units the heights are compared in
    // the context's own units.
    FontEnumDC dc(window, printer, deviceUnits == 0);
    if (!dc.get()) return false;
    if (printer && !dc.onPrinter()) return false;   // no printer: the screen pass follows
    EnumFontsA(dc.get(), face, fntEnumNearest, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

int16_t fntFindFace(HWND window, int16_t printer, int16_t deviceUnits, const char* face,
                    int16_t wanted, LOGFONTA* out)
{
    if (!out) return 0;
    const char* f = face ? face : "";
    strncpy(out->lfFaceName, f, kFontFaceMax);
    out->lfFaceName[kFontFaceMax] = '\0';
    // Tries the requested device, then the screen if the printer was asked for, and last the stock
    // system font. Only the first two count as found; the last fills *out but returns 0.
    if (*f && findOn(window, printer != 0, deviceUnits, f, wanted, out)) return 1;
    if (*f && printer == 1) {
        // The screen pass gathers into its own record, and *out changes only if that pass
        // succeeds.
        LOGFONTA screen = {};
        if (findOn(window, false, deviceUnits, f, wanted, &screen)) {
            *out = screen;
            return 1;
        }
    }
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof *out, out);
    if (!deviceUnits) {
        out->lfHeight *= 20;
        out->lfWidth *= 20;
    }
    return 0;
}

int16_t fntFaceExists(HWND window, int16_t printer, const char* face, int16_t* trueType)
{
    // Cleared before the early returns, so a missing face always reads as not TrueType.
    if (trueType) *trueType = 0;
    if (!face || !*face) return 0;
    FontEnumDC dc(window, printer != 0, false);
    if (!dc.get()) return 0;
    ExistsSearch s{face, false, false};
    EnumFontsA(dc.get(), face, fntEnumExists, reinterpret_cast<LPARAM>(&s));
    if (s.found && trueType) *trueType = s.trueType ? 1 : 0;
    return s.found ? 1 : 0;
}

int16_t fntFaceIsTrueType(int16_t mode, const char* face, int16_t* trueType)
{
    HWND desktop = GetDesktopWindow();
    // The printer is tried only in mode 2 with a context at hand. If the face is not there the
    // screen decides, and its call sets *trueType afresh.
    if (mode == 2 && prnGetIC() && fntFaceExists(desktop, 1, face, trueType)) return 1;
    return fntFaceExists(desktop, 0, face, trueType);
}

bool fntIsScalable(HDC dc, const char* face)
{
    if (!dc || !face || !*face) return false;
    int kind = 0;
    EnumFontsA(dc, face, fntEnumFirstType, reinterpret_cast<LPARAM>(&kind));
    return kind == 2;
}

// Returns a list that the caller owns, or null when there is no context or no name was added.
GmHandle fntListFamilies(HWND window, int16_t printer)
{
    FontEnumDC dc(window, printer != 0, false);
    if (!dc.get()) return nullptr;
    LOGFONTA lf = {};
    // This character set asks for fonts of every set, so a family can be reported once for each
    // set it supports; the unique append reduces these to one entry.
    lf.lfCharSet = DEFAULT_CHARSET;
    GmHandle list = nullptr;
    EnumFontFamiliesExA(dc.get(), &lf, reinterpret_cast<FONTENUMPROCA>(fntEnumFamily),
                        reinterpret_cast<LPARAM>(&list), 0);
    return list;
}
