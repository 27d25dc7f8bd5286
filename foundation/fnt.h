// Fonts: LOGFONT records with their height in page units (-(points x 20)),
// the default face and size of new text, face and size lists from the
// screen's or the printer's fonts, finding the nearest size of a face, the
// font dialogs, metrics and family lists.
//
// The enumeration callbacks, the size list and the size and weight dialogs
// keep module state: UI thread only, none of it re-entrant.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

// Style flags.
enum FontStyle : int16_t {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeOut = 8,
};

// List options (from the preferences) and the list flags derived from them.
enum FontListOption : int16_t {
    kFontOptNoScreen = 1,
    kFontOptNoPrinter = 2,
    kFontOptTrueTypeOnly = 8,
};
enum FontListFlag : int16_t {
    kFontListScreen = 1,
    kFontListPrinter = 2,
    kFontListTrueTypeOnly = 4,
};

// A font as the set-up file keeps it: the size in points, then the face.
struct FontSpec {
    int32_t size;
    char face[36];   // at most 32 characters and the NUL, the rest zero
};
static_assert(sizeof(FontSpec) == 40, "FontSpec is 40 bytes");
static_assert(offsetof(FontSpec, face) == 4, "FontSpec face after the size");
static_assert(sizeof(LOGFONTA) == 60, "LOGFONT is 60 bytes");

enum { kFontFaceMax = LF_FACESIZE - 1 };   // 31 characters in a LOGFONT
enum { kFontDialogTemplate = 1543 };
enum { kFontStdSizeCount = 27 };
extern const int16_t kFontStdSizes[kFontStdSizeCount];

// Descriptions and units.
void fntMakeLogFont(LOGFONTA* out, const char* face, int16_t size, int16_t flags);
void fntMakeLogFontPlain(LOGFONTA* out, const char* face, int16_t size);
int16_t fntStyleFlags(const LOGFONTA* lf);
void fntSetDefault(const char* face, int16_t size);
void fntMakeDefaultLogFont(LOGFONTA* out);
const char* fntDefaultFace();
int16_t fntDefaultSize();
void fntSpecMake(FontSpec* out, const char* face, int32_t size);
void fntSpecToLogFont(LOGFONTA* out, const FontSpec* spec);
// 1 when the face changed (compared ignoring case), else 0.
int fntSetFace(LOGFONTA* lf, const char* face);
// 1 when the height changed; a negative height stays negative.
int fntSetPointSize(LOGFONTA* lf, double points);
int32_t unTwipsToPointsAbs(int32_t n);
double unTwipsToPointsAbsD(int32_t n);
int32_t unPointsToTwipsAbs(int16_t points);
int32_t unPointsToTwipsAbsD(double points);

// Start-up, list options and enumeration set-up.
void fntInit(HWND frame);
void fntSetEnumExtent(HWND window, int32_t x, int32_t y);
// Maps the context so that one logical unit is one page unit.
void fntPrepareEnumDC(HDC dc);
void fntSetListOptions(int16_t options);
int16_t fntGetListOptions();
int16_t fntGetListFlags();
void fntFreeSizes();

// Face and size lists. The size list (module state) holds the sizes of the
// face enumerated last.
void fntFillFaceCombo(HWND combo, int16_t printer);
// The installed faces of the reference (printer) device, or of the window's
// screen device, each once in the order enumerated; TrueType faces only when
// the list options ask for them.
std::vector<std::string> fntListFaces(HWND window, bool printer);
void fntFillFaceList(HWND combo);
void fntFillSizeCombo(HWND combo, const char* face, int16_t printer);
void fntFillSizeDlgItem(HWND dlg, int16_t id, const char* face, int16_t printer);
int16_t fntSizeCount();
int16_t fntSizeAt(int16_t index);   // 0 outside the list
bool fntSizesScalable();
bool fntIsWholePoints(int32_t n);
// out holds 16 bytes.
void fntFormatSize(int32_t n, char* out);

// Finding faces.
int16_t fntFindFace(HWND window, int16_t printer, int16_t deviceUnits, const char* face,
                    int16_t wanted, LOGFONTA* out);
int16_t fntFaceExists(HWND window, int16_t printer, const char* face, int16_t* trueType);
int16_t fntFaceIsTrueType(int16_t mode, const char* face, int16_t* trueType);
bool fntIsScalable(HDC dc, const char* face);

// Font dialogs. Cancel leaves the record and the flags alone and answers 0.
bool fntChooseFont(HWND owner, LOGFONTA* lf, int32_t* changed);
bool fntChooseVerticalFont(HWND owner, LOGFONTA* lf, int32_t* changed);
bool fntChooseFontPlain(HWND owner, LOGFONTA* lf);
// The dialogs' flag words, by the list options and whether a printer
// context is given to the dialog.
DWORD fntChooseFontFlags(int16_t options, bool printerDC);
DWORD fntChooseVerticalFlags(int16_t options, bool printerDC);
DWORD fntChooseFontPlainFlags(bool hasRecord);
// The height stored for a size chosen in the font dialog (tenths of a
// point): the fraction of a point is dropped.
int32_t fntChosenHeight(int32_t tenths);
// Deletes every entry of the combo box that does not begin with '@';
// answers the number left.
// Selects the size list's line that reads like the box's text; its index,
// or -1 when no line does (no line is then selected; the text stays).
int32_t fntSelectShownSize(HWND combo);
// Puts a whole point size in the box and selects its line when it has one.
void fntShowSize(HWND combo, int32_t points);
int32_t fntKeepVerticalFaces(HWND combo);
int fntSelectSize(HWND owner, const char* face, int32_t* height);
int fntSelectSizeAt(HWND owner, const char* face, int32_t* height, const POINT* position);
int fntSelectWeight(HWND owner, int32_t* weight);

// Metrics and families.
int fntGetLogFontMetrics(HDC dc, const LOGFONTA* lf, int32_t* avgWidth, int32_t* height,
                         int32_t* extLeading, int32_t* lineHeight, int32_t* ascent);
void fntSetAvgWidth(HWND window, LOGFONTA* lf);
// New '\n'-delimited list of family names, each once; none when nothing.
GmHandle fntListFamilies(HWND window, int16_t printer);

// Fitting a non-scalable face into a box.
int16_t fntMeasureLines(HDC dc, const char* text, int16_t length, const LOGFONTA* lf, RECT* out);
void fntScalableOrArial(HDC dc, LOGFONTA* lf);
void fntFitToBox(HDC dc, const char* text, int16_t length, LOGFONTA* lf, const RECT* box,
                 int16_t flag);

// The bold dialog font of property pages: "MS Sans Serif", 13 pixels (or h).
// New fonts the caller deletes.
HFONT fntCreateDlgFont();
HFONT fntCreateDlgFontH(int32_t height);
