// Columns of a text object and the tab-array code.
#include "richtext/txcolumns.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txrelayout.h"
#include "richtext/txresize.h"
#include "richtext/txtext.h"
#include "richtext/txshared.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct LineSpan {
    int32_t start;   // offset of the line in the text
    int32_t height;
};

// The lines of a laid-out text with their heights (a line without its
// line-info code counts 0 high).
std::vector<LineSpan> linesOf(const char* text)
{
    std::vector<LineSpan> out;
    for (const char* p = text && *text ? text : nullptr; p;) {
        LineSpan s{static_cast<int32_t>(p - text), 0};
        if (txIsLineInfo(p)) {
            TxLineInfo li;
            memcpy(&li, p, sizeof li);
            s.height = li.H;
        }
        out.push_back(s);
        p = txNextLine(p, nullptr, nullptr);
    }
    return out;
}

// Shares the lines out among at most `count` columns; answers the index of
// the first line of each column and the target height used. Lines that
// would open a column beyond the count stay in the last one, so there are
// never more than count - 1 breaks.
std::vector<size_t> distribute(const std::vector<LineSpan>& lines, int count, int32_t minTarget, int32_t* targetOut)
{
    int64_t total = 0;
    for (const LineSpan& l : lines) total += l.height;
    const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(lines.size()));
    const int64_t average = total / n;
    int64_t target = std::max<int64_t>(total / count + average, minTarget);
    std::vector<size_t> starts;
    for (int round = 0; round < 64; ++round) {
        starts.assign(1, 0);
        int64_t sum = 0, tallest = -1;
        std::vector<int64_t> heights;
        bool overflow = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int64_t h = lines[i].height;
            // A column takes at least one line, even if that line alone is taller than the target;
            // without the second test such a line would open empty columns.
            if (sum + h > target && i > starts.back()) {
                if (static_cast<int>(starts.size()) < count) {
                    heights.push_back(sum);
                    tallest = std::max(tallest, sum);
                    starts.push_back(i);
                    sum = 0;
                } else {
                    overflow = true;
                }
            }
            sum += h;
        }
        heights.push_back(sum);
        if (tallest < 0) tallest = heights.front();
        bool differ = false;
        for (int64_t h : heights) differ |= h != tallest;
        // Another round with a higher target follows when lines were left over for the last
        // column, or when the last column is as tall as the tallest one before it while another is
        // shorter.
        const bool again = overflow || (heights.size() >= 2 && heights.back() == tallest && differ);
        // Lines without heights average 0; the target could then not grow, so the first result
        // stands.
        if (!again || average <= 0) break;
        target += average;
    }
    *targetOut = static_cast<int32_t>(std::min<int64_t>(target, INT32_MAX / 2));
    return starts;
}

// Writes the text of the columns into dst: the stretch of each column, a
// column-break code with the payload after each but the last; no NUL.
int32_t putColumns(char* dst, const char* text, int32_t len, const std::vector<LineSpan>& lines,
                   const std::vector<size_t>& starts, int32_t payload)
{
    int32_t w = 0;
    for (size_t c = 0; c < starts.size(); ++c) {
        int32_t from = c == 0 ? 0 : lines[starts[c]].start;
        int32_t to = c + 1 < starts.size() ? lines[starts[c + 1]].start : len;
        memmove(dst + w, text + from, to - from);
        w += to - from;
        // Each break adds 9 bytes (27, 7, 63, four payload bytes, 7, 28), so dst needs len + 9 *
        // (columns - 1) bytes and one more for the caller's NUL.
        if (c + 1 < starts.size()) w += txPutIntCode(dst + w, kTxColBreak, payload);
    }
    return w;
}

int clampCount(int count) { return std::max(1, std::min<int>(count, kTxMaxColumns)); }

// A copy of the record alone (the caller frees it).
GmHandle unlinkedCopy(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    GmHandle copy = gmFromBytes(r.get(), std::min<int32_t>(r->length, static_cast<int32_t>(gmSize(h))));
    if (!copy) return nullptr;
    GmLock<ObjRec> c(copy);
    obClearLinks(c.get());
    return copy;
}

} // namespace

// A frame from 0 to 1000 with three columns and borders of 20 has a pitch of 333: column 1 runs
// from 353 to 646.
bool txColumnRect(const PageRect* rect, int count, int32_t hBorder, int32_t vBorder, int index, PageRect* out)
{
    if (count < 1) count = 1;
    if (!rect || !out || index < 0 || index >= count) return false;
    const int32_t w = (rect->right - rect->left) / count;
    out->left = rect->left + index * w + hBorder;
    out->right = out->left + w - 2 * hBorder;
    out->top = rect->top + vBorder;
    out->bottom = rect->bottom - vBorder;
    return out->right > out->left && out->bottom > out->top;
}

void txGetColumns(GmHandle h, ColumnSettings* cs)
{
    // frameCorner is not read from the object: the caller's value is carried over the clearing, so
    // a caller must set it first, as txRefitColumns does.
    const int32_t corner = cs->frameCorner;
    memset(cs, 0, sizeof *cs);
    cs->frameCorner = corner;
    cs->size = sizeof *cs;
    cs->fixed = 180;
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return;
    PageRect rc;
    obGetRectLocked(r.get(), &rc);
    cs->left = rc.left;
    cs->top = rc.top;
    cs->right = rc.right;
    cs->bottom = rc.bottom;
    cs->count = f->columnCount;
    // The format holds borders in steps of 20 page units; txBalanceColumns divides by 20 when
    // storing, so a border of 50 is kept as 2 and comes back as 40.
    cs->hBorder = 20 * f->hBorder;
    cs->vBorder = 20 * f->vBorder;
    cs->frameStyle = f->frameStyle;
    cs->columnRule = f->columnRule;
}

// The source must already be wrapped to one column's width, since its lines are only shared out
// here, not broken anew. The tests come before the first write, so a false answer leaves the
// target's bytes alone.
bool txBalanceColumns(GmHandle target, GmHandle source, ColumnSettings* cs)
{
    cs->count = static_cast<int16_t>(clampCount(cs->count));
    const int count = cs->count;
    GmLock<ObjRec> src(source);
    char* text = txTextOf(src.get());
    TxFormat* sf = txFormatOf(src.get());
    if (!text || !sf || sf->textLen <= 1) return false;
    const int32_t len = txstrlen(text);
    std::vector<LineSpan> lines = linesOf(text);
    int32_t colTarget = 0;
    std::vector<size_t> starts = distribute(lines, count, 0, &colTarget);
    // The text lies behind the header, the name, the fixed data and the tab stops of 4 bytes each;
    // head is its offset, and everything before it is copied in one piece.
    const int32_t head = kObHeaderSize + src->nameLen + kTxDataFixed + 4 * std::max(sf->tabCount, 0);
    const int32_t need = head + len + kTxColBreakLen * (count - 1) + 1;
    if (static_cast<int32_t>(gmSize(target)) < need) return false;
    PageRect srcRect;
    obGetRectLocked(src.get(), &srcRect);
    int32_t srcWidth;
    memcpy(&srcWidth, dataOf(src.get()), 4);
    GmLock<ObjRec> t(target);
    if (!t) return false;
    if (t.get() != src.get()) memmove(t.get(), src.get(), head);
    // A source 300 wide with borders of 20 gives a pitch of 340, so three columns make a frame of
    // 1020. Moving the corner out by the borders keeps the first column's text where the source
    // text stood.
    const int32_t pitch = srcWidth + 2 * cs->hBorder;
    const int32_t size[2] = {count * pitch, colTarget + 2 * cs->vBorder};
    memcpy(dataOf(t.get()), size, 8);
    PageRect rc = {srcRect.left - cs->hBorder, srcRect.top - cs->vBorder, 0, 0};
    rc.right = rc.left + size[0];
    rc.bottom = rc.top + size[1];
    obSetRectLocked(t.get(), &rc);
    TxFormat* f = txFormatOf(t.get());
    f->hBorder = static_cast<uint8_t>(std::min(cs->hBorder / 20, 255));
    f->vBorder = static_cast<uint8_t>(std::min(cs->vBorder / 20, 255));
    f->frameStyle = cs->frameStyle;
    f->columnCount = static_cast<int16_t>(count);
    f->columnRule = cs->columnRule;
    char* dst = reinterpret_cast<char*>(t.get()) + head;
    // The source's text is read from its own block: target and source are
    // never the same block here.
    int32_t w = putColumns(dst, text, len, lines, starts, pitch);
    dst[w] = 0;
    f->textLen = w + 1;
    t->length = head + w + 1;
    txCalcSizeLocked(t.get());
    return true;
}

// An object with one column or none comes back as it is. The lock ends before txAdjustTabs and
// txRelayoutFit, which work on the handle.
GmHandle txSingleColumn(GmHandle h)
{
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f || f->columnCount <= 1) return h;
        f->columnCount = 0;
        f->columnRule = 0;
        char* t = txTextOf(r.get());
        if (t) {
            int32_t len = txRemoveCodes(t, kTxColBreak);
            f->textLen = len > 0 ? len + 1 : 0;
            txCalcSizeLocked(r.get());
        }
    }
    GmHandle out = txAdjustTabs(h);
    if (!out) out = h;
    return txRelayoutFit(nullptr, out);
}

// A copy is brought to one column, wrapped to the first column's text width and then shared out
// into h, so the final line breaks exist before balancing. A count of 1 or less works on h
// directly.
GmHandle txSetColumns(GmHandle h, ColumnSettings* cs)
{
    if (!h || !cs) return nullptr;
    if (cs->count <= 1) return txSingleColumn(h);
    cs->count = static_cast<int16_t>(clampCount(cs->count));
    PageRect all = {cs->left, cs->top, cs->right, cs->bottom}, col0;
    if (!txColumnRect(&all, cs->count, cs->hBorder, cs->vBorder, 0, &col0)) return nullptr;
    {
        GmLock<ObjRec> r(h);
        if (!txTextOf(r.get())) return nullptr;
    }
    // All the work is done on a copy, so a failure leaves the object as it was.
    GmHandle copy = unlinkedCopy(h);
    if (!copy) return nullptr;
    // Columns need a frame the text wraps in. Flipping the wrap flag (as a
    // toggle would) un-wraps a text that had it without the fixed flag, so
    // it is set.
    if (!txIsFixedFrame(copy)) {
        GmLock<ObjRec> c(copy);
        txFormatOf(c.get())->flags |= kTxfWrap;
    }
    bool several;
    {
        GmLock<ObjRec> c(copy);
        several = txFormatOf(c.get())->columnCount > 1;
    }
    if (several) {
        GmHandle single = txSingleColumn(copy);
        bool stillSeveral;
        {
            GmLock<ObjRec> c(copy);
            stillSeveral = txFormatOf(c.get())->columnCount > 1;
        }
        if (!single || stillSeveral) {
            gmFree(copy);
            return h;
        }
    }
    GmHandle fitted = txResize(copy, &col0);
    if (!fitted) {
        gmFree(copy);
        return nullptr;
    }
    // The copy's block holds the whole one-column record, so adding the breaks satisfies the size
    // test in txBalanceColumns: three columns need 2 * 9 + 1 = 19 bytes more.
    const int32_t need = static_cast<int32_t>(gmSize(copy)) + (cs->count - 1) * kTxColBreakLen + 1;
    if (static_cast<int32_t>(gmSize(h)) < need && !gmReAlloc(h, need)) {
        gmFree(copy);
        return nullptr;
    }
    // Links and owned blocks stay the object's own.
    ObjRec links;
    {
        GmLock<ObjRec> r(h);
        // txBalanceColumns copies the unlinked copy's header over h, which would cut the object
        // off from its links; the seven handles from extra on are put back afterwards, whether
        // balancing succeeded or not.
        links = *r.get();
    }
    bool ok = txBalanceColumns(h, copy, cs);
    gmFree(copy);
    {
        GmLock<ObjRec> r(h);
        memcpy(&r->extra, &links.extra, 7 * sizeof(GmHandle));
    }
    return ok ? h : nullptr;
}

GmHandle txRefitColumns(GmHandle h, int32_t newHeight)
{
    ColumnSettings cs;
    cs.frameCorner = 0;
    txGetColumns(h, &cs);
    if (cs.count < 2) return nullptr;
    const int count = clampCount(cs.count);
    std::string work;
    int32_t head;
    {
        GmLock<ObjRec> r(h);
        char* t = txTextOf(r.get());
        if (!t) return nullptr;
        // The text is copied out because putColumns writes over the same record: each inserted
        // break moves later text 9 bytes on, over text not yet read.
        work.assign(t, txstrlen(t) + 1);
        head = kObHeaderSize + r->nameLen + kTxDataFixed + 4 * std::max(txFormatOf(r.get())->tabCount, 0);
    }
    const int32_t len = txRemoveCodes(&work[0], kTxColBreak);
    std::vector<LineSpan> lines = linesOf(work.c_str());
    int32_t colTarget = 0;
    std::vector<size_t> starts = distribute(lines, count, newHeight - 2 * cs.vBorder, &colTarget);
    const int32_t need = head + len + kTxColBreakLen * (count - 1) + 1;
    // Growing comes before the first change to the object, and the record is locked only after it,
    // because growing may move the block.
    if (static_cast<int32_t>(gmSize(h)) < need && !gmReAlloc(h, need)) return nullptr;
    GmLock<ObjRec> r(h);
    // The frame grows past the asked height when the lines need it: a target of 433 with borders
    // of 40 makes 513 even if 400 was asked.
    const int32_t height = std::max(colTarget + 2 * cs.vBorder, newHeight);
    memcpy(dataOf(r.get()) + 4, &height, 4);
    PageRect rc;
    obGetRectLocked(r.get(), &rc);
    rc.bottom = rc.top + height;
    obSetRectLocked(r.get(), &rc);
    PageRect col0;
    int32_t payload = 0;
    if (txColumnRect(&rc, count, cs.hBorder, cs.vBorder, 0, &col0)) payload = col0.right - col0.left;
    char* dst = reinterpret_cast<char*>(r.get()) + head;
    int32_t w = putColumns(dst, work.c_str(), len, lines, starts, payload);
    dst[w] = 0;
    TxFormat* f = txFormatOf(r.get());
    f->textLen = w + 1;
    f->columnCount = static_cast<int16_t>(count);
    r->length = head + w + 1;
    txCalcSizeLocked(r.get());
    return h;
}

int32_t txPutTabArray(char* buf, const int32_t* stops, int n)
{
    if (n <= 0 || !stops) return 0;
    // L is one byte, so 125 stops are the limit: 2 count bytes and 250 bytes of stops make a
    // payload of 252 and L = 255. Further stops are dropped.
    n = std::min(n, 125);
    int16_t payload[126];
    payload[0] = static_cast<int16_t>(n);
    for (int i = 0; i < n; ++i) payload[i + 1] = static_cast<int16_t>(stops[i]);
    return txPutCode(buf, kTxTabArray, payload);
}

GmHandle txReadTabArray(const char* text, int* count)
{
    *count = 0;
    if (!text || txCodeKind(text) != kTxTabArray) return nullptr;
    int16_t n;
    memcpy(&n, text + 3, 2);
    const int L = static_cast<unsigned char>(text[1]);
    // L counts 3 bytes besides the payload, which is the count and n stops: three stops need an L
    // of at least 3 + 2 + 6 = 11.
    if (n <= 0 || 2 * n + 5 > L) return nullptr;
    GmHandle h = gmReAlloc(nullptr, 4 * n);
    if (!h) return nullptr;
    GmLock<int32_t> s(h);
    for (int i = 0; i < n; ++i) {
        uint16_t v;
        memcpy(&v, text + 5 + 2 * i, 2);
        s.get()[i] = v;
    }
    *count = n;
    return h;
}
