/*
 * Builds an array with one box per character of a text. txCharBoxes walks the bytes, lets format
 * codes change the state and font, measures each character on its own and hands the record to
 * txGlyphPut, which grows the block as needed. The caller's state is left as the last code set it.
 */
#include "richtext/txglyph.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txmeasure.h"
#include "richtext/txshared.h"
#include <cstring>

bool txGlyphPut(GmHandle* glyphs, int32_t i, const TxGlyph* g)
{
    if (!glyphs || i < 0) return false;
    const uint32_t need = static_cast<uint32_t>(i + 1) * sizeof(TxGlyph);
    // Storing record 9 in a full block needs 360 bytes and asks for 540, room for 15 records.
    if (!*glyphs || gmSize(*glyphs) < need) {
        // Grow by half again so a long text does not reallocate per character.
        uint32_t want = need + need / 2;
        GmHandle h = gmReAlloc(*glyphs, static_cast<int32_t>(want));
        if (!h) return false;
        *glyphs = h;
    }
    GmLock<TxGlyph> a(*glyphs);
    if (!a) return false;
    a.get()[i] = *g;
    return true;
}

GmHandle txCharBoxes(HDC dc, const char* text, int32_t len, TxFmtState* st, int32_t* count)
{
    if (count) *count = 0;
    if (!text || len <= 0 || !st) return nullptr;
    HDC m = txMeasureDCFor(dc);
    GmHandle glyphs = nullptr;
    int32_t n = 0;
    bool failed = false;
    txBeginRuns(m, st);
    for (int32_t i = 0; i < len && at(text, i) && !failed;) {
        const char* p = text + i;
        const unsigned char b = at(p);
        if (b == kTxCodeOpen) {
            bool changed = false;
            int32_t packed = 0;
            int32_t k = txApplyCodeRun(st, p, &packed, &changed);
            // A code that is unreadable or runs past len ends the walk, but the boxes gathered so
            // far are still returned.
            if (k <= 0 || i + k > len) break;
            if (changed) txReselectFont(m, st);
            i += k;
        } else if (b == kTxObjOpen) {
            int32_t k = txObjCodeLen(p);
            if (k <= 0 || i + k > len) break;
            txMeasureObjCode(m, p, nullptr, nullptr);
            i += k;
        } else if (b < 32) {
            ++i;
        } else {
            // A lead byte at the very end of the text counts as a single byte, so the trail byte
            // is never read beyond len.
            int32_t k = (i + 1 < len && txDbcsEnabled() && txIsLeadByte(st->codePage, p)) ? 2 : 1;
            int32_t ext = txRunExtent(m, p, k, st->fixedPitch);
            TxGlyph g = {};
            g.right = txExtentWidth(ext);
            g.bottom = txExtentHeight(ext);
            g.offset = i;
            g.length = k;
            if (txGlyphPut(&glyphs, n, &g)) ++n;
            else failed = true;
            i += k;
        }
    }
    txEndRuns(m);
    // After a failed store the whole array is dropped, so a caller never gets a partial one for
    // lack of memory.
    if (failed || n == 0) {
        gmFree(glyphs);
        return nullptr;
    }
    if (count) *count = n;
    return glyphs;
}
