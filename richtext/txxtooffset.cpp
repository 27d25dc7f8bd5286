/*
 * Finds the byte offset that lies under an x position by walking one line of coded text and adding
 * up widths. Printable runs, tabs, returns, format codes and embedded objects each move a running
 * left edge, x0, until the target falls inside a piece. Format codes change the caller's state and
 * the font in the measuring DC, so later runs are measured as they will look. The caller must
 * therefore pass the state that holds at the start of the line, and finds it advanced afterwards.
 */
#include "richtext/txxtooffset.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include <algorithm>

namespace {
// Bytes from 128 up must compare as large values; as signed chars they would be negative and fail
// the test for printable text.
inline unsigned char at(const char* p, int32_t i = 0) { return static_cast<unsigned char>(p[i]); }

int32_t widthOn(HDC dc, const char* p, int32_t n, int pitch) { return txExtentWidth(txRunExtent(dc, p, n, pitch)); }
} // namespace

int32_t txXToOffset(HDC dc, const char* line, int32_t len, TxFmtState* st, int32_t x, int tabCount,
                    const int32_t* stops)
{
    if (x < 0 || !line) return 0;
    HDC m = txMeasureDCFor(dc);
    HFONT font = txCreateStateFont(st);
    HGDIOBJ old = SelectObject(m, font);
    int oldExtra = SetTextCharacterExtra(m, txSpacingUnits(st->charSpacing));
    bool leftish = (st->align & 0x103) == 0;
    // The starting indent counts only when the alignment bits under 0x103 are clear and there are
    // tab stops.
    int32_t x0 = (leftish && tabCount) ? txTabAt(st->indentLevel, tabCount, stops) : 0;
    // The length is the answer whenever the walk ends without a hit, also after a code that cannot
    // be read.
    int32_t result = len;
    const char* end = line + len;
    for (const char* p = line; p < end && at(p);) {
        unsigned char b = at(p);
        int32_t off = static_cast<int32_t>(p - line);
        if (b >= 32) {
            const char* q = p;
            while (q < end && at(q) >= 32) ++q;
            int32_t n = static_cast<int32_t>(q - p);
            // Skipped text has no width, so no x can fall inside it.
            int32_t w = st->skip ? 0 : widthOn(m, p, n, st->fixedPitch);
            if (x < x0 + w) {
                int32_t prevW = 0, prevI = 0;
                for (int32_t i = 0; i < n;) {
                    // A double-byte character is stepped over whole, so the result does not land
                    // between its two bytes.
                    int32_t step = (i + 1 < n && txIsLeadByte(st->codePage, p + i)) ? 2 : 1;
                    // The width is measured from the start of the run rather than per character,
                    // so it agrees with the width of the run as a whole.
                    int32_t cw = widthOn(m, p, i + step, st->fixedPitch);
                    // With x0 10, prevW 20 and cw 30, an x of 34 is 4 past the left boundary and 6
                    // before the right one, so prevI is taken.
                    if (x < x0 + cw) {
                        // Ties go to the later boundary.
                        result = off + ((x - (x0 + prevW) < (x0 + cw) - x) ? prevI : i + step);
                        break;
                    }
                    prevW = cw;
                    prevI = i + step;
                    i += step;
                }
                if (result != len) break;
            }
            x0 += w;
            p = q;
        } else if ((b == kTxTab || b == kTxIndent) && tabCount) {
            int32_t next = txNextTab(x0, tabCount, stops);
            if (x < next) {
                // An x inside the gap of a tab gives the offset of the tab itself, however close
                // the next stop is.
                result = off;
                break;
            }
            x0 = next;
            ++p;
        } else if (b == kTxReturn) {
            x0 += widthOn(m, "f", 1, 0);
            ++p;
        } else if (b == kTxCodeOpen) {
            int32_t packed = 0;
            bool changed = false;
            int32_t n = txApplyCodeRun(st, p, &packed, &changed);
            if (n <= 0) break;
            x0 += packed & 0xFFFF;
            if (changed) {
                HFONT g = txCreateStateFont(st);
                // The new font is selected before the old one is deleted, because GDI does not
                // delete a font that is still selected.
                SelectObject(m, g);
                DeleteObject(font);
                font = g;
                SetTextCharacterExtra(m, txSpacingUnits(st->charSpacing));
            }
            p += n;
        } else if (b == kTxObjOpen) {
            int32_t n = txObjCodeLen(p);
            if (n <= 0 || p + n > end) break;
            int32_t w = txExtentWidth(txMeasureObjCode(m, p, nullptr, nullptr));
            if (x < x0 + w) {
                result = (x - x0 < x0 + w - x) ? off : off + 1;
                break;
            }
            x0 += w;
            p += n;
        } else {
            ++p;
        }
    }
    // The DC gets back its spacing and font before the last font made here is deleted.
    SetTextCharacterExtra(m, oldExtra);
    SelectObject(m, old);
    DeleteObject(font);
    return result;
}
