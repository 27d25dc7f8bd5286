// Where text is measured, the base format state of a text block, fonts and
// colours of a state on a DC, font metrics and run widths.
//
// Text is measured on one DC so that it breaks the same way on the screen,
// in print and in pictures: the metafile being recorded, else the reference
// (printer) DC, else the target itself. Extents are packed into one int:
// width in the low 16 bits, height in the high 16 bits.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/refdc.h"
#include "richtext/txstate.h"

struct TxFormat;

// ---- the measuring DC (the reference DC: foundation/refdc.h) ----
// On: takes a page DC of the main frame window; off: releases it.
void txSetMetafileMode(bool on);
HDC txMeasureDCFor(HDC target);
// The reference DC when asked for and set; else a page DC of the window (the
// desktop when none) at 100 %. Release it with txReleaseMeasureDC.
HDC txGetMeasureDC(HWND window, bool useRef);
void txReleaseMeasureDC(HWND window, HDC dc, bool useRef);

// ---- metrics ----
bool txGetTextMetrics(HDC target, const LOGFONTA* lf, TEXTMETRICA* tm);
bool txGetFontTM(HDC target, HFONT font, TEXTMETRICA* tm);
bool txGetFontTMOn(HDC dc, const LOGFONTA* lf, TEXTMETRICA* tm);
void txGetFontMetrics(HDC target, const LOGFONTA* lf, int spacing, int32_t* avgWidth, int32_t* height,
                      int32_t* extLeading, int32_t* lineHeight, int32_t* ascent);
int32_t txGetLineHeight(HDC target, const LOGFONTA* lf);

// ---- format state ----
void txInitFmtStateEx(TxFmtState* st, const void* lfBlock, uint16_t align, int lineSpacing, int charSpacing,
                      uint32_t textColor, uint32_t backColor);
void txInitFmtState(TxFmtState* st, const TxFormat* fmt, const RECT* frame, uint32_t textColor, uint32_t backColor);
int32_t txSpacingUnits(int tenths);

// ---- fonts and colours on a DC ----
// New font (the caller deletes it) of a state as it is drawn: two thirds high
// for sub- and superscript, underlined inside a hyperlink.
HFONT txCreateStateFont(const TxFmtState* st);
// The font made for the state, selected into the target and the measuring
// DC. The font it replaces in the target is handed back through oldFont when
// asked for, else deleted (it is the font the previous call made).
HFONT txSelectStateFont(HDC target, HDC measure, const TxFmtState* st, HFONT* oldFont);
void txApplyStateColours(HDC target, HDC measure, const TxFmtState* st);
HFONT txApplyState(HDC target, HDC measure, const TxFmtState* st, HFONT* oldFont, HFONT current, bool fontChanged);
void txBeginRuns(HDC target, const TxFmtState* st);
void txEndRuns(HDC target);
void txReselectFont(HDC target, const TxFmtState* st);
HDC txRunMeasureDC();
void txSetColourMode(bool on);
COLORREF txGetLinkColor();
// Hyperlink colour of the program run; blue until the set-up file sets it.
void txSetLinkColor(COLORREF colour);
// Whether text is being recorded into a metafile (measured on its own DC).
bool txIsMetafileMode();

// ---- runs ----
int32_t txRunExtent(HDC dc, const char* text, int32_t n, int fixedPitch);
void txAccumLineMetrics(HDC dc, const TxFmtState* st, int32_t* lineHeight, int32_t* baseline);

// The state's font and character spacing selected into the measuring DC for
// one walk over a line; reselect follows a change of state. Everything is
// put back at the end.
class TxMeasureFont {
public:
    TxMeasureFont(HDC dc, const TxFmtState* st);
    ~TxMeasureFont();
    TxMeasureFont(const TxMeasureFont&) = delete;
    TxMeasureFont& operator=(const TxMeasureFont&) = delete;
    void reselect(const TxFmtState* st);

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
    int oldExtra_;
};

inline int32_t txExtentWidth(int32_t packed) { return static_cast<int32_t>(static_cast<uint32_t>(packed) & 0xFFFF); }
inline int32_t txExtentHeight(int32_t packed) { return static_cast<int32_t>(static_cast<uint32_t>(packed) >> 16); }
inline int32_t txPackExtent(int32_t w, int32_t h)
{
    return static_cast<int32_t>((static_cast<uint32_t>(h) << 16) | (static_cast<uint32_t>(w) & 0xFFFF));
}
// The width of n bytes of text measured on the DC.
inline int32_t txRunWidth(HDC dc, const char* text, int32_t n, int fixedPitch)
{
    return txExtentWidth(txRunExtent(dc, text, n, fixedPitch));
}
