// Positions inside one line: where a line of fitted text may break, which
// byte lies under an x position and where a byte offset is drawn, the
// re-measuring walk of stored lines, and snapping an offset to a unit.
#include "richtext/txlinepos.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// End of a run of characters of 32 and above, a double-byte character as
// one unit, not beyond `end`.
const char* charRunEnd(const char* p, const char* end, int codePage)
{
    // A lead byte standing last before end counts as one byte, so the run does not pass end even
    // when an offset cuts a double-byte character in two.
    const char* q = p;
    while (q < end && at(q) >= 32) {
        if (txIsLeadByte(codePage, q) && q + 1 < end) q += 2;
        else ++q;
    }
    return q;
}

int32_t indentOf(const TxFmtState* st, int tabCount, const int32_t* stops)
{
    return (st->indentLevel && tabCount) ? txTabAt(st->indentLevel, tabCount, stops) : 0;
}

// Where x starts on a line: at the indent for left-aligned lines, at 0 for
// centred, right-aligned and justified ones.
int32_t lineStartX(const TxFmtState* st, int tabCount, const int32_t* stops)
{
    return (st->align & 0x103) ? 0 : indentOf(st, tabCount, stops);
}

// Byte length of the unit at p: a code, an object code, a double-byte
// character or one byte.
int32_t mbUnitLen(const char* p, int codePage)
{
    if (at(p) == kTxCodeOpen) return txCodeLen(p);
    if (at(p) == kTxObjOpen) return txObjCodeLen(p);
    if (txIsLeadByte(codePage, p)) return 2;
    return 1;
}

} // namespace

// Returns where the next line starts, or null when the rest of the text fits. The state ends up at
// the break, or at the text's end with null. Unlike in txBreakLines, a blank counts towards the
// width here, so a line can also overflow by its blank.
const char* txFindBreak(HDC dc, const char* text, TxFmtState* st, int32_t width, int tabCount, const int32_t* stops)
{
    if (!text || !at(text)) return nullptr;
    if (width < 1) width = 1;
    HDC m = txMeasureDCFor(dc);
    const TxFmtState atStart = *st;
    TxFmtState atBreak = *st;
    const char* brk = nullptr;
    const char* p = text;
    const char* stop = nullptr;
    {
        // wf ends with this block, before txHardBreak selects fonts for itself.
        TxMeasureFont wf(m, st);
        int32_t x = indentOf(st, tabCount, stops);
        while (!stop) {
            unsigned char b = at(p);
            if (b == 0) return nullptr;
            if (b >= 32) {
                // Characters above the blank, then one blank, as one piece.
                const char* q = p;
                while (at(q) > 32) q += (txIsLeadByte(st->codePage, q) ? 2 : 1);
                bool blank = at(q) == ' ';
                if (blank) ++q;
                if (!st->skip) x += txRunWidth(m, p, static_cast<int32_t>(q - p), st->fixedPitch);
                if (x >= width) {
                    // stop marks how far the text has been walked, the piece that did not fit
                    // included; txHardBreak needs that much to find its cut.
                    stop = q;
                    break;
                }
                p = q;
                if (blank) {
                    // The break lies behind the blank. In "aa bb" with "bb" not fitting, the
                    // answer is offset 3.
                    brk = p;
                    atBreak = *st;
                }
            } else if ((b == kTxTab || b == kTxIndent) && tabCount) {
                int32_t before = x;
                x = txNextTab(x, tabCount, stops);
                if (x >= width) {
                    stop = p + 1;
                    break;
                }
                if (b == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(before, tabCount, stops));
                ++p;
                brk = p;
                atBreak = *st;
            } else if (b == kTxSoftEol) {
                return p + 1;
            } else if (b == kTxReturn) {
                // The return needs room too, the width of an "f". If it does not fit, the line
                // goes back to its last break, if it has one, and the return moves to the next
                // line.
                x += txRunWidth(m, "f", 1, 0);
                if (x >= width) {
                    stop = p + 1;
                    break;
                }
                st->indentLevel = st->indentCompanion = 0;
                return p + 1;
            } else if (b == kTxCodeOpen) {
                int32_t off = 0;
                bool changed = false;
                p += txApplyCodeRun(st, p, &off, &changed);
                x += off & 0xFFFF;
                if (changed) wf.reselect(st);
                if (x >= width) {
                    stop = p;
                    break;
                }
            } else if (b == kTxObjOpen) {
                if (!st->skip) x += txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
                p += txObjCodeLen(p);
                if (x >= width) {
                    stop = p;
                    break;
                }
            } else {
                ++p;
            }
        }
    }
    // Codes applied after the break are undone with the saved state; the walk of the next line
    // will meet them again.
    if (brk) {
        *st = atBreak;
        return brk;
    }
    *st = atStart;
    return txHardBreak(dc, text, static_cast<int32_t>(stop - text), st, width, tabCount, stops);
}

// Measures a line in smaller pieces than txMeasureLine: blanks and words are separate runs,
// measured without the fixed pitch, and code offsets are signed. Blanks and tabs move x but not
// ink, so at the end of a line they stay out of the width. The baseline found is not passed on to
// txLastBaseline.
int32_t txMeasureLineRuns(HDC dc, const char* line, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops)
{
    HDC m = txRunMeasureDC();
    if (!m) m = txMeasureDCFor(dc);
    TxMeasureFont wf(m, st);
    int32_t x = indentOf(st, tabCount, stops), ink = x, dy = 0, lineH = 0, blo = 0;
    const char* p = line;
    const char* end = line + std::max<int32_t>(len, 0);
    while (p < end && at(p)) {
        unsigned char b = at(p);
        if (b == ' ') {
            const char* q = p;
            while (q < end && at(q) == ' ') ++q;
            if (!st->skip) x += txRunWidth(m, p, static_cast<int32_t>(q - p), 0);
            p = q;
        } else if (b > 32) {
            const char* q = p;
            while (q < end && at(q) > 32) q += (txIsLeadByte(st->codePage, q) && q + 1 < end) ? 2 : 1;
            if (!st->skip) {
                txAccumLineMetrics(m, st, &lineH, &blo);
                x += txRunWidth(m, p, static_cast<int32_t>(q - p), 0);
                ink = x;
            }
            p = q;
        } else if (b == kTxTab || b == kTxIndent) {
            if (tabCount) {
                if (b == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(x, tabCount, stops));
                x = txNextTab(x, tabCount, stops);
            }
            ++p;
        } else if (b == kTxReturn) {
            st->indentLevel = st->indentCompanion = 0;
            ++p;
        } else if (b == kTxCodeOpen) {
            int32_t off = 0;
            bool changed = false;
            p += txApplyCodeRun(st, p, &off, &changed);
            // The low word is a signed shift in x, the high word a signed change of the height:
            // 0x0003FFFE moves x by -2 and adds 3 to the height.
            x += static_cast<int16_t>(off & 0xFFFF);
            dy += static_cast<int16_t>((static_cast<uint32_t>(off) >> 16) & 0xFFFF);
            if (off) ink = x;
            if (changed) wf.reselect(st);
        } else if (b == kTxObjOpen) {
            if (!st->skip) {
                if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);
                x += txExtentWidth(txMeasureObjCode(m, p, &lineH, &blo));
                ink = x;
            }
            p += txObjCodeLen(p);
        } else {
            ++p;
        }
    }
    if (!lineH) txAccumLineMetrics(m, st, &lineH, &blo);
    if (st->layoutFlags & 0x2) {
        int32_t h = std::abs(st->font.lfHeight);
        lineH = h + h / 3 + txSpacingUnits(st->lineExtra);
    }
    // Shifts can be negative, so both values are held at zero or above before packing.
    return txPackExtent(std::max(ink, 0), std::max(lineH + dy, 0));
}

// Walks the line until the unit under x is reached and returns a boundary in bytes from line. A
// negative x gives 0, an x beyond the text gives len. The state has to be the one at the line's
// start and is advanced by the codes passed.
int32_t txXToOffset(HDC dc, const char* line, int32_t len, TxFmtState* st, int32_t x, int tabCount,
                    const int32_t* stops)
{
    if (!line || len <= 0 || x < 0) return 0;
    HDC m = txMeasureDCFor(dc);
    TxMeasureFont wf(m, st);
    int32_t cur = lineStartX(st, tabCount, stops);
    const char* p = line;
    const char* end = line + len;
    while (p < end && at(p)) {
        unsigned char b = at(p);
        int32_t off = static_cast<int32_t>(p - line);
        if (b >= 32) {
            const char* q = charRunEnd(p, end, st->codePage);
            int32_t w = st->skip ? 0 : txRunWidth(m, p, static_cast<int32_t>(q - p), st->fixedPitch);
            if (x < cur + w) {
                // Boundaries one unit at a time; ties go to the later one.
                int32_t prevX = cur;
                const char* c = p;
                while (c < q) {
                    const char* n = c + (txIsLeadByte(st->codePage, c) && c + 1 < q ? 2 : 1);
                    // Each boundary is measured from the run's start instead of adding up single
                    // characters, so it matches the width used for the whole run.
                    int32_t nx = cur + txRunWidth(m, p, static_cast<int32_t>(n - p), st->fixedPitch);
                    if (x <= nx) {
                        // With boundaries at 10 and 20, x = 14 gives the first and x = 15 the
                        // second.
                        return static_cast<int32_t>((x - prevX < nx - x ? c : n) - line);
                    }
                    prevX = nx;
                    c = n;
                }
                return static_cast<int32_t>(q - line);
            }
            cur += w;
            p = q;
        } else if (b == kTxTab || b == kTxIndent) {
            if (tabCount) {
                int32_t next = txNextTab(cur, tabCount, stops);
                // A tab is not split: an x anywhere before the next stop gives the position in
                // front of it.
                if (x < next) return off;
                if (b == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(cur, tabCount, stops));
                cur = next;
            }
            ++p;
        } else if (b == kTxReturn) {
            int32_t w = txRunWidth(m, "f", 1, 0);
            if (x < cur + w) return off;
            cur += w;
            ++p;
        } else if (b == kTxCodeOpen) {
            int32_t packed = 0;
            bool changed = false;
            p += txApplyCodeRun(st, p, &packed, &changed);
            cur += static_cast<int16_t>(packed & 0xFFFF);
            if (changed) wf.reselect(st);
        } else if (b == kTxObjOpen) {
            int32_t n = txObjCodeLen(p);
            int32_t w = st->skip ? 0 : txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
            if (x < cur + w) {
                // Nearer its end: the position after the whole code, so the
                // answer is always a boundary between units.
                return (x - cur < cur + w - x) ? off : off + n;
            }
            cur += w;
            p += n;
        } else {
            ++p;
        }
    }
    return len;
}

// Counterpart of txXToOffset: len is the offset asked for, and the walk adds up what stands before
// it by the same width rules, so both have to be changed together. Blanks at the end count. An
// offset of 0 gives the line's start, which is the indent for left-aligned lines.
int32_t txOffsetToX(HDC dc, const char* line, int32_t len, TxFmtState* st, int tabCount, const int32_t* stops)
{
    HDC m = txMeasureDCFor(dc);
    TxMeasureFont wf(m, st);
    int32_t x = lineStartX(st, tabCount, stops);
    if (!line || len <= 0) return x;
    const char* p = line;
    const char* end = line + len;
    while (p < end && at(p)) {
        unsigned char b = at(p);
        if (b >= 32) {
            // A run reaching the offset counts only up to it.
            const char* q = charRunEnd(p, end, st->codePage);
            if (!st->skip) x += txRunWidth(m, p, static_cast<int32_t>(q - p), st->fixedPitch);
            p = q;
        } else if (b == kTxTab || b == kTxIndent) {
            if (tabCount) {
                // The level is taken before x jumps to the stop; taken after, it could name the
                // following stop.
                if (b == kTxIndent) st->indentLevel = static_cast<uint8_t>(txLevelAt(x, tabCount, stops));
                x = txNextTab(x, tabCount, stops);
            }
            ++p;
        } else if (b == kTxReturn) {
            x += txRunWidth(m, "f", 1, 0);
            ++p;
        } else if (b == kTxCodeOpen) {
            int32_t packed = 0;
            bool changed = false;
            p += txApplyCodeRun(st, p, &packed, &changed);
            x += static_cast<int16_t>(packed & 0xFFFF);
            if (changed) wf.reselect(st);
        } else if (b == kTxObjOpen) {
            if (!st->skip) x += txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
            p += txObjCodeLen(p);
        } else {
            ++p;
        }
    }
    return x;
}

// Moves an offset back to the start of the unit it falls into and leaves one on a boundary alone.
// The walk starts at the text's beginning, since a byte alone does not tell whether it belongs to
// a code or a double-byte character. With a 13-byte code in front, 5 gives 0 and 13 stays 13;
// beyond the end the text's length is returned.
int32_t txSnapToChar(const char* text, const TxFmtState* st, int32_t offset)
{
    if (!text || offset <= 0) return 0;
    int codePage = st ? st->codePage : 0;
    int32_t pos = 0;
    while (at(text, pos)) {
        int32_t n = mbUnitLen(text + pos, codePage);
        // A unit without length would keep the loop on the same byte.
        if (n <= 0) n = 1;
        if (offset < pos + n) return offset == pos ? offset : pos;
        pos += n;
    }
    return std::min(offset, pos);
}

// angle is in tenths of a degree: 900 becomes a rotation by -pi / 2 about the rectangle's own
// centre. Whole turns, 0 included, leave the rectangle as it is.
void txRotateBound(PageRect* rect, int16_t angle)
{
    if (!rect || angle % 3600 == 0) return;
    PagePoint c;
    rcCenter(rect, &c);
    rcRotateBoundAbout(rect, c, -angle * 3.14159265358979323846 / 1800.0);
}
