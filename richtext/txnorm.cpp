// Normalising code runs, tidying hyperlinks and the clipboard text.
#include "richtext/txnorm.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txshared.h"
#include <cstring>

namespace {

// Codes whose effect a difference of two states cannot carry: they travel
// through a rewritten run unchanged, so text keeps its columns, tab arrays,
// text rectangles, offsets, page breaks and anchors.
bool passesThrough(int kind)
{
    switch (kind) {
    case kTxPos: case kTxColBreak: case kTxMoveRect: case kTxSetRect: case kTxRestoreRect:
    case kTxAddTab: case kTxDelTab: case kTxRepTab: case kTxTabArray: case kTxAppendTabs:
    case kTxLeftOffset: case kTxRightOffset: case kTxLineInfo: case kTxPageBreak: case kTxAnchor:
        return true;
    default:
        return false;
    }
}

// Marks of the editor that never outlive a rewrite.
bool isEditMark(int kind) { return kind == kTxSpanStart || kind == kTxSpanEnd || kind == kTxCaret; }

// Rewrites one run [c, end) into out; answers the bytes written.
int32_t rewriteRun(const char* c, const char* end, const TxFmtState* from, const TxFmtState* to, int32_t offset,
                   char* out)
{
    int32_t kept = 0;
    // Counts the codes that must survive, since they take up room in the rewritten run as well.
    for (const char* q = c; q < end; q += txCodeLen(q))
        if (passesThrough(at(q, 2))) kept += txCodeLen(q);
    // Nine bytes are allowed for the offset code. A run of 10 bytes with 5 bytes of differences
    // and an offset needs 14, so it is kept as it was and the output does not outgrow the input.
    int32_t need = txDiffCodesSize(from, to) + (offset ? 9 : 0) + kept;
    char* o = out;
    if (need > end - c) {
        // The shortest form would be longer than the run (a lone weight code
        // turns into bold-off plus the weight): keep the run, which has the
        // same effect and fits where it was.
        for (const char* q = c; q < end; q += txCodeLen(q)) {
            // Marks of the editor are dropped even when the run is kept.
            if (isEditMark(at(q, 2))) continue;
            memcpy(o, q, txCodeLen(q));
            o += txCodeLen(q);
        }
        return static_cast<int32_t>(o - out);
    }
    // The differences come first, then the offset, then the codes passed through in their old
    // order.
    o += txPutDiffCodes(o, from, to);
    if (offset) o += txPutOffsetCode(o, offset);
    for (const char* q = c; q < end; q += txCodeLen(q)) {
        if (!passesThrough(at(q, 2))) continue;
        memcpy(o, q, txCodeLen(q));
        o += txCodeLen(q);
    }
    return static_cast<int32_t>(o - out);
}

// The normaliser's walk; out holds at least the string's length + 1.
int32_t normalizeInto(const char* s, TxFmtState* st, char* out)
{
    // The caller's state is only replaced after the walk; until then work holds the state at the
    // read position.
    TxFmtState work = *st;
    char* o = out;
    const char* r = s;
    for (;;) {
        const char* c = txFindCode(r);
        if (!c) {
            int32_t tail = txstrlen(r);
            // Copies the terminator too, but the length answered does not count it.
            memcpy(o, r, tail + 1);
            o += tail;
            break;
        }
        memcpy(o, r, c - r);
        o += c - r;
        int kind = at(c, 2);
        int32_t n = txCodeLen(c);
        // These two are copied as they stand and leave the state alone.
        if (kind == kTxLineInfo || kind == kTxAnchor) {
            memcpy(o, c, n);
            o += n;
            r = c + n;
            continue;
        }
        // This code is dropped without touching the hyperlink flag, so it does not make a
        // following off code count.
        if (kind == kTxLinkOn) {
            r = c + n;
            continue;
        }
        if (kind == kTxLinkOff || kind == kTxLinkStart) {
            // A start is kept in any case, an off code only while a link is open, so a second off
            // code in a row disappears.
            if (kind == kTxLinkStart || work.hyperlink) {
                memcpy(o, c, n);
                o += n;
                work.hyperlink = kind == kTxLinkStart;
            }
            r = c + n;
            continue;
        }
        TxFmtState next = work;
        int32_t offset = 0;
        // Moves next over the whole run, so that the run can be replaced by the difference between
        // the states before and after it.
        int32_t runLen = txApplyRunNoLink(&next, c, &offset, nullptr);
        o += rewriteRun(c, c + runLen, &work, &next, offset, o);
        work = next;
        r = c + runLen;
    }
    *st = work;
    return static_cast<int32_t>(o - out);
}

// Start of the unit that holds pos, so a cut never falls inside a code.
int32_t unitStart(const char* s, int32_t pos)
{
    int32_t p = 0;
    while (at(s, p)) {
        unsigned char b = at(s, p);
        // A code or object takes its length byte plus 2: one at 4 with length byte 3 covers 4 to
        // 8, so position 6 gives 4 and position 9 stays 9.
        int32_t n = (b == kTxCodeOpen || b == kTxObjOpen) ? at(s, p + 1) + 2 : 1;
        if (p + n > pos) return p;
        p += n;
    }
    return p;
}

} // namespace

// Builds the result in a second buffer and copies it back. It is not longer than the input, so it
// fits in place, and st ends as the state after the text.
int32_t txNormalizeCodes(char* s, TxFmtState* st)
{
    int32_t len = txstrlen(s);
    GmHandle work = gmReAlloc(nullptr, len + 1);
    if (!work) {
        // Without room the text stays as it is; the state still follows it.
        for (const char* c = txFindCode(s); c; c = txFindCode(c + txCodeLen(c))) txApplyCode(st, c, nullptr, nullptr);
        return len;
    }
    int32_t n;
    {
        GmLock<char> o(work);
        n = normalizeInto(s, st, o.get());
        memcpy(s, o.get(), n + 1);
    }
    gmFree(work);
    return n;
}

// Normalises the two sides of pos separately, so that no code run is merged across it, and moves
// pos to the new boundary.
int32_t txNormalizeAt(char* s, TxFmtState* st, int32_t* pos)
{
    if (!pos || *pos <= 0) return txNormalizeCodes(s, st);
    int32_t len = txstrlen(s);
    if (*pos >= len) {
        int32_t n = txNormalizeCodes(s, st);
        *pos = n;
        return n;
    }
    int32_t p = unitStart(s, *pos);
    char saved = s[p];
    // A temporary terminator limits the first pass to the part before the cut. The byte has to be
    // put back before the tail is moved down.
    s[p] = 0;
    int32_t n1 = txNormalizeCodes(s, st);
    s[p] = saved;
    memmove(s + n1, s + p, txstrlen(s + p) + 1);
    *pos = n1;
    return n1 + txNormalizeCodes(s + n1, st);
}

int32_t txNormalizeSpan(char* s, TxFmtState* st, int32_t* start, int32_t* end)
{
    int32_t len = txstrlen(s);
    // A reversed span, or one touching the end of the text, leaves text, state and both positions
    // as they are.
    if (*end < *start || *start >= len || *end >= len) return len;
    if (*start == *end) {
        int32_t n = txNormalizeAt(s, st, start);
        *end = *start;
        return n;
    }
    if (*start <= 0) return txNormalizeAt(s, st, end);
    int32_t p = unitStart(s, *start);
    char saved = s[p];
    s[p] = 0;
    int32_t n1 = txNormalizeCodes(s, st);
    s[p] = saved;
    memmove(s + n1, s + p, txstrlen(s + p) + 1);
    *start = n1;
    // The end is counted from the cut p, because that is where the tail began before it moved.
    // With p 8 and end 30, rel is 22; if the first part shrinks to 5 and rel to 20, the end
    // becomes 25.
    int32_t rel = *end - p;
    int32_t n2 = txNormalizeAt(s + n1, st, &rel);
    *end = n1 + rel;
    return n1 + n2;
}

// Compacts the text in place, the write position staying at or behind the read position. linkOpen
// carries an open link from one piece of text to the next.
int32_t txTidyLinks(char* s, bool* linkOpen)
{
    bool open = linkOpen && *linkOpen;
    char* w = s;
    const char* r = s;
    while (at(r, 0)) {
        unsigned char b = at(r, 0);
        // Steps by whole units, so bytes inside a code or object are not mistaken for codes.
        int32_t n = (b == kTxCodeOpen || b == kTxObjOpen) ? at(r, 1) + 2 : 1;
        bool keep = true;
        if (b == kTxCodeOpen) {
            int kind = at(r, 2);
            if (kind == kTxLinkOn) {
                keep = false;
            } else if (kind == kTxLinkOff) {
                keep = open;
                open = false;
            } else if (kind == kTxLinkStart) {
                // A link whose code run closes it again has no text.
                bool empty = false;
                // Looks only through the codes directly following; the first text byte or object
                // ends the search and the link counts as having content.
                for (const char* q = r + n; at(q, 0) == kTxCodeOpen; q += txCodeLen(q))
                    if (at(q, 2) == kTxLinkOff) empty = true;
                keep = !empty;
                if (keep) open = true;
            }
        }
        if (keep) {
            memmove(w, r, n);
            w += n;
        }
        r += n;
    }
    *w = 0;
    if (linkOpen) *linkOpen = open;
    // Comes after the terminator is set, because dropped codes change how long the lines are.
    txFixLineCounts(s);
    return static_cast<int32_t>(w - s);
}

// On success this is the handle passed in. On null the caller still owns the text, which is why
// txMakeClipText frees it.
GmHandle txTidyLinksBuf(GmHandle text)
{
    int32_t len;
    bool open = false;
    {
        GmLock<char> p(text);
        if (!p) return nullptr;
        if (txCheckText(p.get(), static_cast<int32_t>(gmSize(text))) < 0) return nullptr;
        len = txTidyLinks(p.get(), &open);
    }
    if (!open) return text;
    // Room for the five bytes of the off code and the terminator. The lock above has ended by now,
    // as the block may move when it grows.
    if (static_cast<int32_t>(gmSize(text)) < len + 6 && !gmReAlloc(text, len + 6)) return nullptr;
    GmLock<char> p(text);
    txPutFlagCode(p.get() + len, kTxLinkOff);
    p.get()[len + 5] = 0;
    return text;
}

// Puts the codes of the state in front of the text, so that the copy carries its own formatting.
// Text that cannot be locked counts as empty, and a failed check answers null.
GmHandle txMakeClipText(GmHandle text, const TxFmtState* st)
{
    GmLock<char> src(text);
    const char* p = src ? src.get() : "";
    int32_t len = src ? txCheckText(p, static_cast<int32_t>(gmSize(text))) : 0;
    if (len < 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, txStateCodesSize(st) + len + 1);
    if (!out) return nullptr;
    {
        GmLock<char> o(out);
        int16_t n = txPutStateCodes(o.get(), st);
        memcpy(o.get() + n, p, len + 1);
    }
    GmHandle tidy = txTidyLinksBuf(out);
    if (!tidy) gmFree(out);
    return tidy;
}

// Builds a new block and leaves the source alone; here the codes go behind the text.
GmHandle txAppendStateCodes(GmHandle text, const TxFmtState* st)
{
    GmLock<char> src(text);
    const char* p = src ? src.get() : "";
    int32_t len = src ? txCheckText(p, static_cast<int32_t>(gmSize(text))) : 0;
    if (len < 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, len + txStateCodesSize(st) + 1);
    if (!out) return nullptr;
    GmLock<char> o(out);
    memcpy(o.get(), p, len);
    int16_t n = txPutStateCodes(o.get() + len, st);
    // Only the text without its terminator was copied, so the end is set here, behind the codes.
    o.get()[len + n] = 0;
    return out;
}
