// The drawing walk of one line and justified lines. The measuring walk of
// line layout follows the same rules, so drawn and measured text agree.
#include "richtext/txdraw.h"
#include "richtext/txbullet.h"
#include "richtext/txcode.h"
#include "richtext/tximage.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const COLORREF kTemporaryColour = 0x00C00000;

// Halves go away from zero on both sides (2.5 to 3, -2.5 to -3), so steps in opposite directions
// stay equally long.
int32_t roundHalfAway(double v) { return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// The fonts a walk selects as codes change the state; the fonts that were
// selected when it began are put back at the end and its own deleted.
class WalkFonts {
public:
    WalkFonts(HDC target, HDC measure) : target_(target), measure_(measure != target ? measure : nullptr) {}
    ~WalkFonts()
    {
        // Without a select the device contexts were never touched. The fonts go back before the
        // delete because GDI must not delete a font that is still selected.
        if (!font_) return;
        SelectObject(target_, oldTarget_);
        if (measure_) SelectObject(measure_, oldMeasure_);
        DeleteObject(font_);
    }
    WalkFonts(const WalkFonts&) = delete;
    WalkFonts& operator=(const WalkFonts&) = delete;
    // The new font goes in before the previous one is deleted. Only the first call keeps what
    // SelectObject answers, as later answers are the walk's own fonts.
    void select(const TxFmtState* st)
    {
        HFONT f = txCreateStateFont(st);
        HGDIOBJ a = SelectObject(target_, f);
        HGDIOBJ b = measure_ ? SelectObject(measure_, f) : nullptr;
        if (font_) {
            DeleteObject(font_);
        } else {
            oldTarget_ = a;
            oldMeasure_ = b;
        }
        font_ = f;
    }
private:
    HDC target_;
    HDC measure_;
    HFONT font_ = nullptr;
    HGDIOBJ oldTarget_ = nullptr;
    HGDIOBJ oldMeasure_ = nullptr;
};

// Restores the character extra of a DC when the walk ends.
class KeepExtra {
public:
    explicit KeepExtra(HDC dc) : dc_(dc), extra_(GetTextCharacterExtra(dc)) {}
    ~KeepExtra() { SetTextCharacterExtra(dc_, extra_); }
    KeepExtra(const KeepExtra&) = delete;
    KeepExtra& operator=(const KeepExtra&) = delete;
private:
    HDC dc_;
    int extra_;
};

// End of a run of character bytes (32 and above) within the line.
const char* lineRunEnd(const char* p, const char* end)
{
    const char* q = p;
    while (q < end && at(q) >= 32) ++q;
    return q;
}

// Only the byte right after a run is looked at: blanks in front of a code stay counted even if
// nothing visible follows the code.
bool endsLine(const char* q, const char* end) { return q >= end || at(q) == 0 || at(q) == kTxReturn || at(q) == kTxSoftEol; }

int countBlanks(const char* p, int32_t n)
{
    int b = 0;
    for (int32_t i = 0; i < n; ++i) b += p[i] == ' ';
    return b;
}

// The pen of a walk: the start, the distance along the line and the
// direction the line runs.
struct Pen {
    int32_t startX, startY;
    int32_t x, y;
    int32_t angle;      // tenths of a degree; 0 = along x
    bool vertical;

    // A rotated pen adds up steps of w; an upright one is set from the total width instead, so it
    // follows width exactly. Callers must keep both in step, since each kind of pen reads only
    // one.
    void advance(int32_t w, int32_t width)
    {
        if (angle != 0) {
            txAdvance(&x, &y, w, angle);
        } else if (vertical) {
            y = startY + width;
        } else {
            x = startX + width;
        }
    }
    void moveTo(int32_t width) { advance(0, width); }
};

// Where a run is drawn for sub- and superscript.
void scriptShift(const TxFmtState* st, const Pen& pen, int32_t* x, int32_t* y)
{
    // A font 240 high moves superscript up by 120 and subscript down by 48. In vertical text the
    // shift runs sideways, and layout flag 0x8 turns its direction round.
    int32_t h = std::abs(st->font.lfHeight);
    *x = pen.x;
    *y = pen.y;
    if (!st->superscript && !st->subscript) return;
    if (!pen.vertical) {
        *y += st->superscript ? -h / 2 : h / 5;
    } else if (st->layoutFlags & 0x8) {
        *x += st->superscript ? h / 2 : -h / 5;
    } else {
        *x += st->superscript ? -h / 2 : std::abs(st->font.lfHeight / 2);
    }
}

void outRunColoured(HDC target, const TxFmtState* st, int32_t x, int32_t y, const char* p, int32_t n)
{
    // The state's colour goes back after the run because within a line colours are set only at
    // codes; the next run would otherwise keep the temporary colour.
    if (st->temporary) {
        COLORREF old = SetTextColor(target, kTemporaryColour);
        txOutRun(target, x, y, p, n, st->fixedPitch);
        SetTextColor(target, old);
    } else {
        txOutRun(target, x, y, p, n, st->fixedPitch);
    }
}

// Applies a run of codes with the line start as the origin of position
// codes; answers its length.
int32_t applyCodes(const char* p, const char* end, TxFmtState* st, Pen* pen, bool* fontChanged, int32_t* angleBefore)
{
    // Codes that follow one another are taken together, so a caller selects one font for all of
    // them. Only kTxOffset and kTxPos may move the pen; the angle is noted before the first code
    // so that the caller can work out the turn.
    const char* q = p;
    *angleBefore = st->font.lfOrientation;
    while (q < end && at(q) == kTxCodeOpen) {
        int32_t x = pen->x, y = pen->y;
        int32_t n = txApplyCodeEx(st, q, pen->startX, pen->startY, &x, &y, nullptr, nullptr, fontChanged);
        if (n <= 0) break;
        if (at(q, 2) == kTxOffset || at(q, 2) == kTxPos) {
            pen->x = x;
            pen->y = y;
        }
        q += n;
    }
    return static_cast<int32_t>(q - p);
}

int32_t penWidth(const Pen& pen)
{
    // A rotated pen 300 across and 400 down from the start has gone 500. Upright, a position code
    // behind the start gives a negative width, which is why callers keep the larger of this and
    // their own width.
    if (pen.angle != 0) {
        double dx = pen.x - pen.startX, dy = pen.y - pen.startY;
        return roundHalfAway(std::sqrt(dx * dx + dy * dy));
    }
    return pen.vertical ? pen.y - pen.startY : pen.x - pen.startX;
}

// A tab or indent code with stops: the pen moves on to the next stop; an
// indent code takes the level of the stop it starts from.
void tabAtPen(unsigned char code, TxFmtState* st, int tabCount, const int32_t* stops, Pen* pen, int32_t* width)
{
    // The level must be read before the width moves to the next stop. From 300 to a stop at 500
    // the pen goes 200 on.
    if (code == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(*width, tabCount, stops));
    int32_t next = txNextTab(*width, tabCount, stops);
    int32_t step = next - *width;
    *width = next;
    pen->advance(step, *width);
}

// A paragraph end: the width of an "f"; indent and justification end.
void returnAtPen(HDC m, TxFmtState* st, Pen* pen, int32_t* width)
{
    int32_t f = txRunWidth(m, "f", 1, 0);
    *width += f;
    pen->advance(f, *width);
    st->indentLevel = st->indentCompanion = 0;
    st->justify = 0;
}

// An embedded object at the pen, drawn or only measured: the line's metrics
// are taken first when nothing has set them, and the pen moves past it.
void objectAtPen(HDC target, HDC m, const TxFmtState* st, const char* code, bool draw, Pen* pen, int32_t* width,
                 int32_t* lineH, int32_t* blo)
{
    if (!*lineH) txAccumLineMetrics(m, st, lineH, blo);
    COLORREF colour = st->hyperlink ? txGetLinkColor() : st->textColor;
    int32_t w = txExtentWidth(txDrawObjCode(target, m, pen->x, pen->y, pen->angle, code, draw, colour, lineH, blo));
    *width += w;
    pen->advance(w, *width);
}

// The packed extent of a walked line: the metrics of the state when nothing
// on the line set them, the ruled pitch for ruled text.
int32_t lineExtent(HDC m, const TxFmtState* st, int32_t width, int32_t lineH, int32_t blo)
{
    if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);
    if (st->layoutFlags & 0x2) lineH = txRuledPitchOf(st);
    return txPackExtent(std::max(width, 0), lineH);
}

int32_t symbolKind(const char* code)
{
    // L counts 3 bytes besides the payload, so an L below 5 leaves no room for the two-byte kind
    // and 0 is answered.
    if (at(code, 1) < 5) return 0;
    int16_t k;
    memcpy(&k, code + 3, 2);
    return k;
}

// Per-character advances of a run on the measuring DC: ABC widths where the
// font has them, else plain advance widths; false when neither is to be had.
bool advancesOf(HDC measure, const char* p, int32_t n, int fixedPitch, int extra, std::vector<INT>* dx)
{
    dx->assign(static_cast<size_t>(n), 0);
    // In fixed pitch each byte advances by the pitch alone, without extra.
    if (fixedPitch) {
        for (int32_t i = 0; i < n; ++i) (*dx)[i] = fixedPitch;
        return true;
    }
    // The A, B and C widths of a character add up to its full advance. GetCharABCWidths works only
    // for TrueType fonts, hence the second try with plain widths.
    ABC abc[256];
    if (GetCharABCWidthsA(measure, 0, 255, abc)) {
        for (int32_t i = 0; i < n; ++i) {
            const ABC& c = abc[at(p, i)];
            (*dx)[i] = c.abcA + static_cast<int>(c.abcB) + c.abcC + extra;
        }
        return true;
    }
    INT w[256];
    if (GetCharWidth32A(measure, 0, 255, w)) {
        for (int32_t i = 0; i < n; ++i) (*dx)[i] = w[at(p, i)] + extra;
        return true;
    }
    return false;
}

} // namespace

int32_t txOutJustified(HDC target, HDC measure, const TxFmtState* st, int32_t x, int32_t y, const char* p, int32_t n,
                       int32_t perBlank, int32_t remainder, bool draw)
{
    // Character spacing is folded into the advances here, and the target's own extra is set to 0
    // while drawing; otherwise GDI would add it twice.
    int extra = txSpacingUnits(st->charSpacing);
    std::vector<INT> dx;
    if (!advancesOf(measure, p, n, st->fixedPitch, extra, &dx)) {
        // No advances to be had: the run still shows, unstretched.
        int32_t w = txRunWidth(measure, p, n, st->fixedPitch) + countBlanks(p, n) * perBlank + std::min<int32_t>(remainder, countBlanks(p, n));
        if (draw) outRunColoured(target, st, x, y, p, n);
        return w;
    }
    int32_t total = 0, extraLeft = remainder;
    for (int32_t i = 0; i < n; ++i) {
        // With 3 per blank and a remainder of 2, five blanks in a run widen by 4, 4, 3, 3 and 3.
        if (p[i] == ' ') {
            dx[i] += perBlank;
            if (extraLeft > 0) {
                ++dx[i];
                --extraLeft;
            }
        }
        total += dx[i];
    }
    if (draw) {
        int oldExtra = SetTextCharacterExtra(target, 0);
        COLORREF old = st->temporary ? SetTextColor(target, kTemporaryColour) : 0;
        ExtTextOutA(target, x, y, 0, nullptr, p, static_cast<UINT>(n), dx.data());
        if (st->temporary) SetTextColor(target, old);
        SetTextCharacterExtra(target, oldExtra);
    }
    return total;
}

void txAdvance(int32_t* x, int32_t* y, int32_t w, int32_t angle)
{
    // Angles turn counter-clockwise while y grows downward, hence the minus: 100 along an angle of
    // 900 leaves x alone and takes 100 from y.
    double a = -angle * kTenthToRad;
    *x += roundHalfAway(w * std::cos(a));
    *y += roundHalfAway(w * std::sin(a));
}

void txRotateAdjust(HDC measure, int32_t oldAngle, int32_t change, int32_t* x, int32_t* y)
{
    TEXTMETRICA tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(measure, &tm);
    // Turning a character by change swings its top along a circle with the ascent as radius; e is
    // the chord, 2 * ascent * sin(change / 2), laid along the middle angle. An ascent of 100
    // turned from 0 to 900 gives e = 141 and moves the pen by 100 in x and -100 in y.
    double theta = (oldAngle + change / 2.0) * kTenthToRad;
    double e = 2.0 * tm.tmAscent * std::cos((900 - change / 2.0) * kTenthToRad);
    *x += roundHalfAway(e * std::cos(-theta));
    *y += roundHalfAway(e * std::sin(-theta));
}

// lfHeight may be negative, so only its size counts: 240 and -240 both give 160.
int32_t txSubSupHeight(int32_t fontHeight) { return std::abs(fontHeight) * 2 / 3; }

void txSpreadBlanks(int32_t spare, int blanks, int32_t* perBlank, int32_t* remainder)
{
    *perBlank = 0;
    *remainder = 0;
    // Fewer than two blanks are not stretched, and an overfull line is not squeezed. Otherwise 100
    // spare over 7 blanks makes 14 each and a remainder of 2.
    if (blanks < 2 || spare <= 0) return;
    *perBlank = spare / blanks;
    *remainder = spare % blanks;
}

void txOutRun(HDC target, int32_t x, int32_t y, const char* text, int32_t n, int fixedPitch)
{
    if (n <= 0) return;
    SIZE wext, vext;
    GetWindowExtEx(target, &wext);
    GetViewportExtEx(target, &vext);
    if (!fixedPitch) {
        TextOutA(target, x, y, text, n);
    } else {
        // Each character stands centred in its cell: a glyph 60 wide in a pitch of 100 starts 20
        // in. A lead byte and its trail byte share one cell; a lead byte with nothing behind it is
        // drawn alone.
        for (int32_t i = 0; i < n;) {
            int32_t len = (i + 1 < n && IsDBCSLeadByte(at(text, i))) ? 2 : 1;
            SIZE sz = {0, 0};
            GetTextExtentPoint32A(target, text + i, len, &sz);
            TextOutA(target, x + (fixedPitch - sz.cx) / 2, y, text + i, len);
            x += fixedPitch;
            i += len;
        }
    }
    // Extents can only be set in these two modes. The window goes first because isotropic mode
    // fits the viewport to the window extent already set.
    int mode = GetMapMode(target);
    if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        SetWindowExtEx(target, wext.cx, wext.cy, nullptr);
        SetViewportExtEx(target, vext.cx, vext.cy, nullptr);
    }
}

// Brings the run on the target towards w, its width on the measuring device: first through
// character spacing, then through the blanks, if it has some. The justification set here holds
// until the caller clears it after drawing.
void txFitRunWidth(HDC target, const TxFmtState* st, const char* text, int32_t n, int32_t w)
{
    SetTextJustification(target, 0, 0);
    if (n <= 1) return;
    int32_t pixel = txPixelStep();
    // A difference of up to 2 percent of the width, or four pixels if that is less, is left to the
    // blanks: a w of 1000 and a pixel of 15 make 20. Ten bytes measuring 900 exceed that and get
    // 100 / 10 = 10 more each.
    int32_t tol = std::min<int32_t>(w / 50, 4 * pixel);
    int extra = txSpacingUnits(st->charSpacing);
    SetTextCharacterExtra(target, extra);
    int32_t a = txRunWidth(target, text, n, 0);
    int32_t d = w - a;
    if (d > tol) {
        int32_t p = d / n;
        if (p >= pixel) p += 1 - pixel / 2;
        SetTextCharacterExtra(target, extra + p);
        a = txRunWidth(target, text, n, 0);
    } else if (d < -tol) {
        int32_t p = d / n;
        if (p <= -pixel) p += pixel / 2 + 1;
        SetTextCharacterExtra(target, extra + p);
        a = txRunWidth(target, text, n, 0);
    }
    int blanks = countBlanks(text, n);
    if (blanks && w != a) SetTextJustification(target, w - a, blanks);
}

int32_t txDrawObjCode(HDC target, HDC measure, int32_t x, int32_t y, int32_t angle, const char* code, bool draw,
                      COLORREF colour, int32_t* lineHeight, int32_t* baseline)
{
    if (at(code) != kTxObjOpen) return 0;
    switch (at(code, 2)) {
    case kTxObjSymbol: {
        int32_t size = txBulletSize(measure);
        if (draw) {
            RECT r = {x, y - txExtentHeight(size), x + txExtentWidth(size), y};
            txDrawBullet(target, &r, angle, symbolKind(code), colour);
        }
        return size;
    }
    case kTxObjImage: {
        if (!draw) return txMeasureObjCode(measure, code, lineHeight, baseline);
        int32_t w = 0, h = 0;
        txDrawImage(target, code, x, y, &w, &h);
        if (!w && !h) return 0;
        int32_t ih;
        memcpy(&ih, code + 23, 4);
        // An image taller than the baseline raises line height and baseline by the same amount, so
        // the space below the baseline stays: 300 over a baseline of 200 adds 100 to both.
        if (lineHeight && baseline && ih > *baseline) {
            *lineHeight += ih - *baseline;
            *baseline = ih;
        }
        return txPackExtent(w, h);
    }
    default: return 0;
    }
}

// The state changes as codes are met and is left as it stands after the line, ready for the next
// one. The caller must have the state's font selected already, because a font is made here only
// when a code changes it.
int32_t txWalkLine(HDC target, HDC measure, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st,
                   int tabCount, const int32_t* stops, bool draw)
{
    HDC m = measure ? measure : target;
    bool vertical = (st->layoutFlags & 0x4) != 0;
    if (draw) y += txSpacingUnits(st->lineExtra);
    x += st->leftOffset;
    KeepExtra keepTarget(target);
    KeepExtra keepMeasure(m);
    WalkFonts fonts(target, m);
    SetTextJustification(target, 0, 0);
    int extra = txSpacingUnits(st->charSpacing);
    SetTextCharacterExtra(target, extra);
    if (m != target) SetTextCharacterExtra(m, extra);
    // Fitting makes up for a target whose text widths differ from the measuring device's, so it
    // needs two different devices.
    bool fit = draw && m != target && !txIsMetafileMode();

    int32_t indent = txLeftIndent(st, tabCount, stops);
    Pen pen = {x, y, x, y, st->font.lfOrientation, vertical};
    int32_t width = indent, lineH = 0, blo = 0;
    pen.moveTo(width);
    const char* p = text;
    const char* end = text + len;
    while (p < end && at(p)) {
        unsigned char b = at(p);
        if (b >= 32) {
            const char* q = lineRunEnd(p, end);
            int32_t n = static_cast<int32_t>(q - p);
            // Skipped runs take neither width nor height, yet the codes between them still apply.
            if (!st->skip) {
                int32_t w = txRunWidth(m, p, n, st->fixedPitch);
                txAccumLineMetrics(m, st, &lineH, &blo);
                if (draw) {
                    if (fit && !st->fixedPitch) txFitRunWidth(target, st, p, n, w);
                    int32_t dx, dy;
                    scriptShift(st, pen, &dx, &dy);
                    outRunColoured(target, st, dx, dy, p, n);
                    if (fit) SetTextJustification(target, 0, 0);
                }
                width += w;
                pen.advance(w, width);
            }
            p = q;
        } else if (b == kTxIndent || b == kTxTab) {
            if (tabCount) tabAtPen(b, st, tabCount, stops, &pen, &width);
            ++p;
        } else if (b == kTxReturn) {
            returnAtPen(m, st, &pen, &width);
            ++p;
        } else if (b == kTxCodeOpen) {
            bool changed = false;
            int32_t before = 0;
            int32_t n = applyCodes(p, end, st, &pen, &changed, &before);
            // A code that cannot be applied ends the walk, and the extent reached so far is
            // answered.
            if (n <= 0) break;
            p += n;
            width = std::max(width, penWidth(pen));
            int32_t turn = st->font.lfOrientation - before;
            // The new font must be in place before txRotateAdjust, which reads the ascent from the
            // measuring device.
            if (changed) fonts.select(st);
            // The pen runs along the state's orientation; only text not
            // fitted to a curve is shifted to keep turned characters in place.
            if (turn && !(st->layoutFlags & 0x1)) txRotateAdjust(m, before, turn, &pen.x, &pen.y);
            pen.angle = st->font.lfOrientation;
            txApplyStateColours(target, m, st);
            if (!fit) SetTextCharacterExtra(target, txSpacingUnits(st->charSpacing));
        } else if (b == kTxObjOpen) {
            int32_t n = txObjCodeLen(p);
            if (n <= 0 || p + n > end) break;
            if (!st->skip) objectAtPen(target, m, st, p, draw, &pen, &width, &lineH, &blo);
            p += n;
        } else {
            ++p;
        }
    }
    return lineExtent(m, st, width, lineH, blo);
}

int32_t txDrawLineAt(HDC target, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
                     const int32_t* stops)
{
    HDC m = txMeasureDCFor(target);
    HFONT f = txCreateStateFont(st);
    HGDIOBJ oldT = SelectObject(target, f);
    HGDIOBJ oldM = m != target ? SelectObject(m, f) : nullptr;
    txApplyStateColours(target, m, st);
    int32_t ext = txWalkLine(target, m, x, y, text, len, st, tabCount, stops, true);
    // The walk has put f back into both contexts by the time it returns; f must leave them here
    // before it is deleted.
    SelectObject(target, oldT);
    if (m != target) SelectObject(m, oldM);
    DeleteObject(f);
    return ext;
}

// Unlike txDrawLineAt this selects no font and sets no colours beforehand: the caller has to
// prepare both for the state.
int32_t txWalkLineCtx(HDC target, int32_t x, int32_t y, const char* text, int32_t len, TxFmtState* st, int tabCount,
                      const int32_t* stops, bool draw)
{
    HDC m = txRunMeasureDC();
    return txWalkLine(target, m ? m : txMeasureDCFor(target), x, y, text, len, st, tabCount, stops, draw);
}

int32_t txDrawLine(HDC target, int32_t x, int32_t y, int32_t width, const char* text, int32_t len, TxFmtState* st,
                   int tabCount, const int32_t* stops, bool draw)
{
    HDC m = txRunMeasureDC();
    if (!m) m = txMeasureDCFor(target);
    // A line closed by a hard return keeps its natural width, and so does a measured line: only
    // drawing stretches the blanks.
    bool paragraphEnd = len > 0 && at(text, len - 1) == kTxReturn;
    if (((st->align & 0x100) || st->justify) && draw && !paragraphEnd)
        return txDrawJustified(target, m, x, y, width, text, len, st, tabCount, stops);
    return txWalkLine(target, m, x, y, text, len, st, tabCount, stops, draw);
}

// Goes over the line twice: first it adds up natural widths and counts blanks, then it draws with
// the spare width shared out. The state is put back in between so that both passes meet the codes
// from the same start.
int32_t txDrawJustified(HDC target, HDC measure, int32_t x, int32_t y, int32_t width, const char* text, int32_t len,
                        TxFmtState* st, int tabCount, const int32_t* stops)
{
    HDC m = measure ? measure : target;
    int32_t fill = width - st->leftOffset - st->rightOffset;
    if (fill <= 0) fill = width;
    const char* end = text + len;
    TxFmtState start = *st;

    // Measuring pass: the blank count starts again after every tab, so the
    // spare width goes to the blanks after the line's last tab.
    int32_t sum = txLeftIndent(st, tabCount, stops);
    int blanks = 0;
    bool hasTab = false;
    {
        // The enclosing block ends the measuring pass's fonts, so drawing starts with the caller's
        // font again.
        WalkFonts fonts(target, m);
        for (const char* p = text; p < end && at(p);) {
            unsigned char b = at(p);
            if (b >= 32) {
                const char* q = lineRunEnd(p, end);
                int32_t n = static_cast<int32_t>(q - p);
                // Blanks at the line's end count neither as width nor as places to stretch. Three
                // words that measure 900 with their two inner blanks, in a fill of 1000, get 50
                // more per blank.
                if (endsLine(q, end)) while (n > 0 && p[n - 1] == ' ') --n;
                if (!st->skip) {
                    blanks += countBlanks(p, n);
                    sum += txRunWidth(m, p, n, st->fixedPitch);
                }
                p = q;
            } else if ((b == kTxIndent || b == kTxTab) && tabCount) {
                sum = txNextTab(sum, tabCount, stops);
                blanks = 0;
                hasTab = true;
                ++p;
            } else if (b == kTxCodeOpen) {
                int32_t off = 0;
                bool changed = false;
                int32_t n = txApplyCodeRun(st, p, &off, &changed);
                if (n <= 0) break;
                sum += off & 0xFFFF;
                if (changed) fonts.select(st);
                p += n;
            } else if (b == kTxObjOpen) {
                int32_t n = txObjCodeLen(p);
                if (n <= 0 || p + n > end) break;
                if (!st->skip) sum += txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
                p += n;
            } else {
                ++p;
            }
        }
    }
    int32_t perBlank, remainder;
    txSpreadBlanks(fill - sum, blanks, &perBlank, &remainder);
    *st = start;

    // Drawing pass.
    x += st->leftOffset;
    KeepExtra keepTarget(target);
    WalkFonts fonts(target, m);
    SetTextJustification(target, 0, 0);
    int32_t indent = txLeftIndent(st, tabCount, stops);
    Pen pen = {x, y, x, y, st->font.lfOrientation, false};
    int32_t used = indent, lineH = 0, blo = 0;
    pen.moveTo(used);
    bool afterTab = false;
    for (const char* p = text; p < end && at(p);) {
        unsigned char b = at(p);
        if (b >= 32) {
            const char* q = lineRunEnd(p, end);
            int32_t n = static_cast<int32_t>(q - p);
            // Must trim exactly as the measuring pass did, or shares would go to blanks that were
            // not counted.
            if (endsLine(q, end)) while (n > 0 && p[n - 1] == ' ') --n;
            if (!st->skip && n > 0) {
                txAccumLineMetrics(m, st, &lineH, &blo);
                int32_t dx, dy;
                scriptShift(st, pen, &dx, &dy);
                int32_t w;
                // Ahead of the first tab runs keep their natural width, since the tab stop, not
                // the blanks, fixes where the following text starts.
                if (!hasTab || afterTab) {
                    w = txOutJustified(target, m, st, dx, dy, p, n, perBlank, remainder, true);
                } else {
                    w = txRunWidth(m, p, n, st->fixedPitch);
                    outRunColoured(target, st, dx, dy, p, n);
                }
                used += w;
                pen.advance(w, used);
            }
            p = q;
        } else if ((b == kTxIndent || b == kTxTab) && tabCount) {
            tabAtPen(b, st, tabCount, stops, &pen, &used);
            afterTab = true;
            ++p;
        } else if (b == kTxReturn) {
            returnAtPen(m, st, &pen, &used);
            ++p;
        } else if (b == kTxCodeOpen) {
            bool changed = false;
            int32_t before = 0;
            int32_t n = applyCodes(p, end, st, &pen, &changed, &before);
            if (n <= 0) break;
            p += n;
            used = std::max(used, penWidth(pen));
            if (changed) fonts.select(st);
            txApplyStateColours(target, m, st);
        } else if (b == kTxObjOpen) {
            int32_t n = txObjCodeLen(p);
            if (n <= 0 || p + n > end) break;
            if (!st->skip) objectAtPen(target, m, st, p, true, &pen, &used, &lineH, &blo);
            p += n;
        } else {
            ++p;
        }
    }
    return lineExtent(m, st, used, lineH, blo);
}
