// Hyperlinks in text: their colour, the flag of a format state, the link
// enclosing a position and the link under a point of a text object.
#include "richtext/txpaint.h"
#include "richtext/txcode.h"
#include "richtext/txcolumns.h"
#include "richtext/txlayout.h"
#include "richtext/txlineinfo.h"
#include "richtext/txmeasure.h"
#include "richtext/rtflag.h"
#include "richtext/txtext.h"
#include "richtext/txlinepos.h"
#include "richtext/txshared.h"
#include "foundation/map.h"
#include "model/objgeom.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One colour serves every text in the program; txApplyStateColours asks for it whenever a state's
// hyperlink flag is set.
COLORREF g_linkColour = RGB(0, 0, 255);

} // namespace

COLORREF txGetLinkColor() { return g_linkColour; }
void txSetLinkColor(COLORREF colour) { g_linkColour = colour; }
// Null leaves the colour alone; otherwise the array must hold at least two entries, because entry
// 1 is read.
void rtSetFlagColor(const int32_t* colors)
{
    if (colors) g_linkColour = static_cast<COLORREF>(colors[1]);
}

// Sets only the flag. The underline and the colour come from txCreateStateFont and
// txApplyStateColours, so a font selected earlier must be made again to show the change.
void txFmtLinkOn(TxFmtState* st) { st->hyperlink = 1; }
void txFmtLinkOff(TxFmtState* st) { st->hyperlink = 0; }

// Walks the pairs of link start and link off codes from the beginning of the text until one pair
// encloses pos.
GmHandle txFindLinkAt(const char* text, int32_t pos)
{
    if (!text || pos < 0) return nullptr;
    const char* from = text;
    const char* start = nullptr;
    for (;;) {
        const char* s = txFindKind(from, kTxLinkStart);
        if (!s) return nullptr;
        // A start code without an off code behind it encloses nothing, so the search ends there.
        const char* e = txFindKind(s + txCodeLen(s), kTxLinkOff);
        if (!e) return nullptr;
        // Both ends count as inside: with the start code at 10 and the off code at 40, positions
        // 10 to 40 match and 41 goes on to the next pair.
        if (s - text <= pos && e - text >= pos) {
            start = s;
            break;
        }
        from = e + txCodeLen(e);
    }
    // Nested links: the innermost start before the position wins.
    for (;;) {
        // The off code found above is the first one after s, so each start met here up to pos is
        // still open and the last one is the innermost.
        const char* n = txFindKind(start + txCodeLen(start), kTxLinkStart);
        if (!n || n - text > pos) break;
        start = n;
    }
    return txLinkTarget(start);
}

GmHandle txLinkTarget(const char* p)
{
    if (!p || at(p) != kTxCodeOpen || txCodeKind(p) != kTxLinkStart) return nullptr;
    const int32_t L = at(p, 1);
    if (L <= 3) return nullptr;
    const char* payload = p + 3;
    // The terminator must lie inside the code, or gmFromStr would read on into the text. With a
    // length byte of 10, the seven bytes from p + 3 are searched.
    const void* nul = memchr(payload, 0, static_cast<size_t>(L - 3));
    if (!nul) return nullptr;
    return gmFromStr(payload);
}

// Walks the lines from the top with a running format state, works out the box of each line, and
// turns a hit into a byte offset for txFindLinkAt.
GmHandle txHitLink(HWND window, GmHandle h, PagePoint pt)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f || f->textLen <= 0) return nullptr;
    PageRect o;
    obGetRectLocked(r.get(), &o);
    if (pt.x < o.left || pt.x > o.right || pt.y < o.top || pt.y > o.bottom) return nullptr;
    const char* text = txTextOf(r.get());
    if (!text || txCheckText(text, f->textLen) < 0) return nullptr;

    HDC dc = dcGetPage(window);
    if (!dc) return nullptr;
    TxDrawSave save;
    PageRect textRect;
    txBeginDraw(dc, r.get(), &textRect, &save);
    PageRect work = textRect;
    txInsetBorders(&work, f);
    int columnCount = std::min<int>(f->columnCount, 16);
    bool columns = columnCount >= 2;
    if (columns) {
        PageRect col;
        if (txColumnRect(&textRect, columnCount, f->hBorder * 20, f->vBorder * 20, 0, &col)) work = col;
    }
    std::vector<int32_t> stops;
    {
        int count = 0;
        TxFormat probe;
        // The tab count is cleared in a copy, so the object's own format stays unchanged when it
        // has a count but no stored stops.
        memcpy(&probe, f, sizeof probe);
        if (probe.tabCount > 0 && !txStopsOf(r.get())) probe.tabCount = 0;
        GmHandle list = txGetTabStops(&work, probe.tabCount ? f : &probe, &count, nullptr, (f->flags & kTxfVertical) != 0);
        {
            GmLock<int32_t> l(list);
            if (l && count > 0) stops.assign(l.get(), l.get() + count);
        }
        gmFree(list);
    }
    int tabCount = static_cast<int>(stops.size());
    const int32_t* sl = tabCount ? stops.data() : nullptr;
    TxFmtState st;
    txInitFmtStateObj(r.get(), &st);
    HFONT font = txCreateStateFont(&st);
    HGDIOBJ oldFont = SelectObject(dc, font);

    GmHandle found = nullptr;
    // Columns are reached by shifting the first one: a width of 6000 in three columns gives shifts
    // of 0, 2000 and 4000.
    int32_t pitch = columns ? r->width / columnCount : 0;
    int32_t top = work.top, shift = 0;
    for (const char* p = text; p;) {
        int32_t n1, n2;
        const char* next = txNextLine(p, &n1, &n2);
        const char* body = p;
        int32_t len = n2, W, H;
        if (txIsLineInfo(p)) {
            TxLineInfo li;
            memcpy(&li, p, sizeof li);
            body = p + kTxLineInfoLen;
            len = std::max<int32_t>(0, n2 - kTxLineInfoLen);
            W = li.W;
            H = li.H;
        } else {
            // Measuring gets a copy, because the walk's own state must still stand at the start of
            // the line for the lead codes below.
            TxFmtState copy = st;
            int32_t ext = txMeasureLine(dc, p, n2, &copy, tabCount, sl);
            W = txExtentWidth(ext);
            H = txExtentHeight(ext);
        }
        int32_t lead = 0;
        // The lead codes come before indent and alignment are read, so codes opening a line
        // already count for its own box.
        txApplyLeadCodes(body, &st, &lead);
        if (lead > len) lead = len;
        if (lead) {
            HFONT g = txCreateStateFont(&st);
            SelectObject(dc, g);
            DeleteObject(font);
            font = g;
        }
        int32_t indent = txTabAt(st.indentLevel, tabCount, sl);
        int32_t width = indent + W;
        int32_t left = work.left + shift;
        int32_t right = work.right + shift;
        // With edges 100 and 1100 and a width of 400, the line starts at 400 when centred and at
        // 700 when right aligned.
        switch (st.align & 0x3) {
        case 1: left = (left + right - width) / 2; break;
        case 2: left = right - width; break;
        default: break;
        }
        if (pt.x >= left && pt.x < left + width && pt.y >= top && pt.y < top + H) {
            int32_t off = txXToOffset(dc, body + lead, len - lead, &st, pt.x - left, tabCount, sl);
            int32_t pos = static_cast<int32_t>(body + lead - text) + off;
            found = txFindLinkAt(text, pos);
            break;
        }
        bool colBreak = false;
        // Applies the codes in the rest of the line, so that the next line starts from the right
        // state. Text and objects are only stepped over.
        for (const char* c = body + lead; c < body + len && at(c);) {
            if (at(c) == kTxCodeOpen) {
                int32_t n = txApplyCode(&st, c, nullptr, nullptr);
                if (n <= 0) break;
                c += n;
            } else {
                c += (at(c) == kTxObjOpen) ? std::max<int32_t>(1, txObjCodeLen(c)) : 1;
            }
        }
        if (columns && (st.columnFlags & 0x1)) {
            // The column flag is cleared once used, or each later line would start another column.
            st.columnFlags &= static_cast<uint16_t>(~0x1);
            shift += pitch;
            top = work.top;
            colBreak = true;
        } else {
            top += H;
        }
        if (top < -kTextLimit || top > kTextLimit) break;
        // Without columns the lines only move down, so once the next top is below the point no
        // later line can contain it.
        if (!columns && pt.y < top) break;
        if (columns && !colBreak && pt.x < work.left + shift) break;
        p = next;
    }
    // The old font goes back first, since a font still selected into a DC cannot be deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    txEndDraw(dc, &save);
    ReleaseDC(window, dc);
    return found;
}
