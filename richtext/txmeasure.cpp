// The measuring DC, metrics, fonts and colours of a format state. One
// measuring context and one run context per program: module state.
#include "richtext/txmeasure.h"
#include "richtext/txformat.h"
#include "foundation/app.h"
#include "foundation/map.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A non-null metafileDC is itself the sign that metafile mode is on; the window is kept because
// ReleaseDC needs the one the DC came from.
struct MeasureContext {
    HDC metafileDC = nullptr;
    HWND metafileWnd = nullptr;
    bool colours = true;
};

// Holds what txEndRuns must put back. measureOld stays null when the target also does the
// measuring, so the font is not restored twice.
struct RunContext {
    HDC measure = nullptr;
    HFONT font = nullptr;
    HFONT targetOld = nullptr;
    HFONT measureOld = nullptr;
};

MeasureContext g_m;
RunContext g_run;

HFONT stateFont(const TxFmtState* st) { return txCreateStateFont(st); }

} // namespace

// Changes a copy of the font, so the state keeps its full height: -240 becomes -160 in the font
// only, while txAccumLineMetrics still works out the raise from 240.
HFONT txCreateStateFont(const TxFmtState* st)
{
    LOGFONTA lf = st->font;
    if (st->subscript || st->superscript) lf.lfHeight = MulDiv(lf.lfHeight, 2, 3);
    if (st->hyperlink) lf.lfUnderline = 1;
    return fntCreate(&lf);
}

void txSetMetafileMode(bool on)
{
    if (on) {
        // A second switch-on keeps the DC already held; taking another would lose the handle that
        // has to be released.
        if (g_m.metafileDC) return;
        g_m.metafileWnd = mwGetFrame();
        g_m.metafileDC = dcGetPage(g_m.metafileWnd);
    } else if (g_m.metafileDC) {
        ReleaseDC(g_m.metafileWnd, g_m.metafileDC);
        g_m.metafileDC = nullptr;
        g_m.metafileWnd = nullptr;
    }
}

HDC txMeasureDCFor(HDC target)
{
    if (g_m.metafileDC) return g_m.metafileDC;
    if (txUseRefDC() && txGetRefDC()) return txGetRefDC();
    return target;
}

HDC txGetMeasureDC(HWND window, bool useRef)
{
    if (useRef && txGetRefDC()) return txGetRefDC();
    HWND w = window ? window : GetDesktopWindow();
    HDC dc = dcGetPage(w);
    if (!dc) return nullptr;
    // Push and pop must stay paired around the zoom call, which is why the test for a missing DC
    // comes before them.
    dcPushMapping();
    dcSetZoomOnDC(dc, 100);
    dcPopMapping();
    return dc;
}

void txReleaseMeasureDC(HWND window, HDC dc, bool useRef)
{
    // The reference DC is recognised by its handle and not by useRef, so it must still be the
    // current one when this is called. The window must be the same as was given to txGetMeasureDC.
    if (!dc || dc == txGetRefDC()) return;
    (void)useRef;
    ReleaseDC(window ? window : GetDesktopWindow(), dc);
}

bool txGetFontTMOn(HDC dc, const LOGFONTA* lf, TEXTMETRICA* tm)
{
    if (!dc) return false;
    HFONT f = fntCreate(lf);
    HGDIOBJ old = SelectObject(dc, f);
    BOOL ok = GetTextMetricsA(dc, tm);
    SelectObject(dc, old);
    DeleteObject(f);
    return ok != 0;
}

// Tries the measuring DC, then the kept reference DC, then the screen. The metrics are cleared
// first because txGetLineHeight and txGetFontMetrics use them without looking at the answer.
bool txGetTextMetrics(HDC target, const LOGFONTA* lf, TEXTMETRICA* tm)
{
    memset(tm, 0, sizeof *tm);
    if (txGetFontTMOn(txMeasureDCFor(target), lf, tm)) return true;
    if (txKeptRefDC() && txGetFontTMOn(txKeptRefDC(), lf, tm)) return true;
    HDC screen = GetDC(nullptr);
    dcPreparePage(screen);
    bool ok = txGetFontTMOn(screen, lf, tm);
    ReleaseDC(nullptr, screen);
    return ok;
}

// The font belongs to the caller, so it is deselected here but not deleted.
bool txGetFontTM(HDC target, HFONT font, TEXTMETRICA* tm)
{
    HDC dc = txMeasureDCFor(target);
    memset(tm, 0, sizeof *tm);
    if (!dc) return false;
    HGDIOBJ old = SelectObject(dc, font);
    BOOL ok = GetTextMetricsA(dc, tm);
    SelectObject(dc, old);
    return ok != 0;
}

void txGetFontMetrics(HDC target, const LOGFONTA* lf, int spacing, int32_t* avgWidth, int32_t* height,
                      int32_t* extLeading, int32_t* lineHeight, int32_t* ascent)
{
    TEXTMETRICA tm;
    txGetTextMetrics(target, lf, &tm);
    int32_t line = tm.tmHeight + tm.tmExternalLeading;
    // Spacing counts in quarters of a line: a line of 240 with spacing 6 becomes 360. A zero low
    // byte leaves the height as it is.
    if (spacing & 0xFF) line = MulDiv(line, spacing, 4);
    if (avgWidth) *avgWidth = tm.tmAveCharWidth;
    if (height) *height = tm.tmHeight;
    if (extLeading) *extLeading = tm.tmExternalLeading;
    if (lineHeight) *lineHeight = line;
    if (ascent) *ascent = tm.tmAscent;
}

int32_t txGetLineHeight(HDC target, const LOGFONTA* lf)
{
    TEXTMETRICA tm;
    txGetTextMetrics(target, lf, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

void txInitFmtStateEx(TxFmtState* st, const void* lfBlock, uint16_t align, int lineSpacing, int charSpacing,
                      uint32_t textColor, uint32_t backColor)
{
    // Fields not set below, such as the hyperlink, inverse and script flags, start at zero.
    // lfBlock must hold a whole LOGFONTA.
    memset(st, 0, sizeof *st);
    memcpy(&st->font, lfBlock, sizeof(LOGFONTA));
    st->align = align;
    // Zero stands for 4 quarters, which is single spacing.
    st->lineSpacing = static_cast<uint8_t>(lineSpacing ? lineSpacing : 4);
    st->bkMode = 1;
    st->textColor = textColor;
    st->backColor = backColor;
    st->charSpacing = static_cast<int16_t>(charSpacing);
    st->codePage = txCodePageOf(st->font.lfCharSet);
}

void txInitFmtState(TxFmtState* st, const TxFormat* fmt, const RECT* frame, uint32_t textColor, uint32_t backColor)
{
    txInitFmtStateEx(st, &fmt->font, fmt->align, fmt->lineSpacing, fmt->charSpacing, textColor, backColor);
    // Bits 0x2, 0x4 and 0x8 are worked out from the format's flags, whatever layoutFlags holds for
    // them; the other bits pass through.
    uint16_t lf = static_cast<uint16_t>(fmt->layoutFlags);
    if ((fmt->flags & kTxfPlainOnly) && (fmt->flags & kTxfRuled)) lf |= 0x2;
    else lf &= ~0x2;
    if (fmt->flags & kTxfVertical) lf |= 0x4;
    else lf &= ~0x4;
    if (fmt->flags & kTxfRightToLeft) lf |= 0x8;
    else lf &= ~0x8;
    st->layoutFlags = lf;
    if (frame) {
        st->frame = *frame;
        st->textRect = *frame;
    }
    st->hBorder = fmt->hBorder * 20;
    st->vBorder = fmt->vBorder * 20;
    st->columnCount = fmt->columnCount > 0 ? fmt->columnCount : 1;
    st->currentColumn = 0;
    st->fixedPitch = fmt->fixedPitch;
    st->lineExtra = static_cast<int16_t>(fmt->ruledExtra);
    st->codePage = txCodePageOf(st->font.lfCharSet);
}

// Takes tenths of a point: 15 is 1.5 points, which gives 30 twips.
int32_t txSpacingUnits(int tenths) { return unPointsToTwipsRound(tenths * 0.1); }

HFONT txSelectStateFont(HDC target, HDC measure, const TxFmtState* st, HFONT* oldFont)
{
    HFONT f = stateFont(st);
    HGDIOBJ prev = SelectObject(target, f);
    // Both DCs hold the new font before the old one may be deleted, because a font cannot be
    // deleted while it is selected.
    if (measure && measure != target) SelectObject(measure, f);
    if (oldFont) *oldFont = static_cast<HFONT>(prev);
    else if (prev) DeleteObject(prev);
    return f;
}

void txSetColourMode(bool on) { g_m.colours = on; }

void txApplyStateColours(HDC target, HDC measure, const TxFmtState* st)
{
    int32_t extra = txSpacingUnits(st->charSpacing);
    SetTextCharacterExtra(target, extra);
    if (measure && measure != target) SetTextCharacterExtra(measure, extra);
    if (g_m.colours) {
        COLORREF fg = st->textColor, bg = st->backColor;
        // A link takes precedence over inverse: it gets the link colour on the state's normal
        // background.
        if (st->hyperlink) fg = txGetLinkColor();
        else if (st->inverse) {
            fg = st->backColor;
            bg = st->textColor;
        }
        SetTextColor(target, fg);
        SetBkColor(target, bg);
    }
    SetBkMode(target, st->bkMode == 2 ? OPAQUE : TRANSPARENT);
}

HFONT txApplyState(HDC target, HDC measure, const TxFmtState* st, HFONT* oldFont, HFONT current, bool fontChanged)
{
    HFONT f = current;
    // Asking for the old font forces a new one even if fontChanged is false, as a first call
    // needs; otherwise the current font is handed back.
    if (oldFont || fontChanged) f = txSelectStateFont(target, measure, st, oldFont);
    txApplyStateColours(target, measure, st);
    return f;
}

// Fills the single run context, so each call needs its txEndRuns before the next one; a nested
// call would overwrite the saved fonts.
void txBeginRuns(HDC target, const TxFmtState* st)
{
    g_run.measure = txMeasureDCFor(target);
    g_run.font = stateFont(st);
    g_run.targetOld = static_cast<HFONT>(SelectObject(target, g_run.font));
    g_run.measureOld = nullptr;
    if (g_run.measure && g_run.measure != target) g_run.measureOld = static_cast<HFONT>(SelectObject(g_run.measure, g_run.font));
    txApplyStateColours(target, g_run.measure, st);
    txRefreshPixelSteps();
}

void txEndRuns(HDC target)
{
    if (g_run.targetOld) SelectObject(target, g_run.targetOld);
    if (g_run.measureOld && g_run.measure) SelectObject(g_run.measure, g_run.measureOld);
    if (g_run.font) DeleteObject(g_run.font);
    // Cleared so that no deleted font or outdated DC remains for txRunMeasureDC or a later
    // txReselectFont.
    g_run = RunContext{};
}

// Swaps only the run's own font. The fonts saved by txBeginRuns stay untouched, so txEndRuns still
// restores the original ones.
void txReselectFont(HDC target, const TxFmtState* st)
{
    HFONT f = stateFont(st);
    SelectObject(target, f);
    if (g_run.measure && g_run.measure != target) SelectObject(g_run.measure, f);
    if (g_run.font) DeleteObject(g_run.font);
    g_run.font = f;
    txApplyStateColours(target, g_run.measure, st);
}

HDC txRunMeasureDC() { return g_run.measure; }

int32_t txRunExtent(HDC dc, const char* text, int32_t n, int fixedPitch)
{
    SIZE sz = {0, 0};
    if (n > 0) GetTextExtentPoint32A(dc, text, n, &sz);
    // A fixed pitch replaces the measured width but not the height: 8 bytes at a pitch of 120 are
    // 960 wide.
    if (fixedPitch) sz.cx = n * fixedPitch;
    return txPackExtent(sz.cx, sz.cy);
}

TxMeasureFont::TxMeasureFont(HDC dc, const TxFmtState* st) : dc_(dc)
{
    font_ = txCreateStateFont(st);
    old_ = SelectObject(dc_, font_);
    oldExtra_ = SetTextCharacterExtra(dc_, txSpacingUnits(st->charSpacing));
}

TxMeasureFont::~TxMeasureFont()
{
    SelectObject(dc_, old_);
    DeleteObject(font_);
    SetTextCharacterExtra(dc_, oldExtra_);
}

// old_ and oldExtra_ keep the values from the constructor, so the destructor restores the DC
// however often the font changed.
void TxMeasureFont::reselect(const TxFmtState* st)
{
    HFONT f = txCreateStateFont(st);
    SelectObject(dc_, f);
    DeleteObject(font_);
    font_ = f;
    SetTextCharacterExtra(dc_, txSpacingUnits(st->charSpacing));
}

// Called once for each run with the state's font already selected into dc. Adds the run to the
// line by keeping the largest ascent and the largest descent separately.
void txAccumLineMetrics(HDC dc, const TxFmtState* st, int32_t* lineHeight, int32_t* baseline)
{
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(dc, &tm);
    int32_t ascent = tm.tmExternalLeading + tm.tmAscent;
    int32_t line = tm.tmHeight + tm.tmExternalLeading;
    int s = st->lineSpacing;
    if (s != 0 && s != 4) {
        int32_t grown = MulDiv(line, s, 4);
        // Half of the added height goes above the text: a line of 240 with ascent 190 at spacing 6
        // grows to 360, with ascent 250 and descent 110.
        ascent += (grown - line) / 2;
        line = grown;
    }
    int32_t descent = line - ascent;
    int32_t h = std::abs(st->font.lfHeight);
    if (st->superscript) ascent = std::max<int32_t>(ascent, tm.tmExternalLeading + tm.tmAscent + h / 2);
    else if (st->subscript) descent = std::max<int32_t>(descent, h / 5 + tm.tmDescent);
    // The descent so far must be taken before baseline changes. A line of 240 with baseline 190
    // has descent 50; a run with ascent 250 and descent 40 makes it 300 with baseline 250.
    descent = std::max<int32_t>(descent, *lineHeight - *baseline);
    *baseline = std::max<int32_t>(*baseline, ascent);
    *lineHeight = *baseline + descent;
}

bool txIsMetafileMode() { return g_m.metafileDC != nullptr; }
