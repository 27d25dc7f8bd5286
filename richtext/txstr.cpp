// The string library: the usual string operations with attribute and object
// codes treated as units, so only bytes outside codes are ever looked at.
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txstate.h"
#include "richtext/txshared.h"
#include "foundation/gm.h"
#include "foundation/msg.h"
#include <cstring>

namespace {

inline bool isCode(unsigned char b) { return b == kTxCodeOpen || b == kTxObjOpen; }
// The second byte of a code gives the number of bytes after it, so a length byte of 5 makes a unit
// of 7. The step rests on that byte alone, so the walks below need codes that end before the NUL.
inline int32_t unitLen(const char* p) { return isCode(at(p, 0)) ? at(p, 1) + 2 : 1; }
// strchr also finds the set's own terminator, so a zero byte is ruled out first.
inline bool inSet(const char* set, unsigned char b) { return b && strchr(set, b) != nullptr; }
inline int upperOf(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
inline int lowerOf(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

} // namespace

// Counts bytes, codes included and the NUL left out: a 7-byte code and three letters give 10. A
// zero byte inside a code does not end the text, because the walk jumps over it where strlen would
// stop.
int32_t txstrlen(const char* s)
{
    const char* p = s;
    while (at(p, 0)) p += unitLen(p);
    return static_cast<int32_t>(p - s);
}

char* txstrcpy(char* dst, const char* src)
{
    // The ranges may overlap, and the extra byte carries the NUL.
    memmove(dst, src, txstrlen(src) + 1);
    return dst;
}

char* txstrcat(char* dst, const char* src)
{
    txstrcpy(dst + txstrlen(dst), src);
    return dst;
}

const char* txstrchr(const char* s, int c)
{
    return txstrnchr(s, INT32_MAX, c);
}

// The limit n is in bytes and is tested where a unit starts, so a code that begins before it is
// still stepped over whole. Unlike strchr, a search for 0 gives null.
const char* txstrnchr(const char* s, int32_t n, int c)
{
    unsigned char want = static_cast<unsigned char>(c);
    for (const char* p = s; at(p, 0) && p - s < n; p += unitLen(p)) {
        unsigned char b = at(p, 0);
        if (b == want) return p;
    }
    return nullptr;
}

// Walks back from pos, which is looked at too and must not lie inside a code, since payload bytes
// would then be read as text. A plain miss gives null, but a code that cannot be walked back gives
// s itself.
const char* txstrchrrev(const char* s, int32_t pos, int c)
{
    unsigned char want = static_cast<unsigned char>(c);
    int32_t p = pos;
    while (p >= 0) {
        unsigned char b = at(s, p);
        if (b == kTxCodeClose || b == kTxObjClose) {
            int32_t q = b == kTxCodeClose ? txSkipCodesBack(s, p) : txObjCodeBack(s, p);
            if (q == kTxBroken) {
                msgErrorId(nullptr, kTxTextStrChrRev);
                return s;
            }
            p = q;
            continue;
        }
        if (b == want) return s + p;
        --p;
    }
    return nullptr;
}

const char* txstrpbrk(const char* s, const char* set)
{
    for (const char* p = s; at(p, 0); p += unitLen(p))
        if (!isCode(at(p, 0)) && inSet(set, at(p, 0))) return p;
    return nullptr;
}

// Gives -1 both for a miss and for a code that cannot be walked back; only the second case also
// shows a message.
int32_t txstrrevpbrk(const char* s, int32_t pos, const char* set)
{
    while (pos > 0) {
        unsigned char b = at(s, pos);
        if (inSet(set, b)) return pos;
        if (b == kTxCodeClose || b == kTxObjClose) {
            int32_t q = b == kTxCodeClose ? txSkipCodesBack(s, pos) : txObjCodeBack(s, pos);
            if (q == kTxBroken) {
                msgError(nullptr, "Error in txstrrevpbrk.");
                return -1;
            }
            pos = q;
            continue;
        }
        --pos;
    }
    return -1;
}

namespace {

// Tries a match that starts at the text byte at `from`: attribute code runs
// inside the match are stepped over, an object code ends it.
bool matchAt(const char* s, int32_t from, const char* text, bool fold, int32_t* end)
{
    int32_t p = from;
    for (const char* t = text; *t; ++t) {
        // Codes are skipped before a byte is compared, not after, so the end stays right behind
        // the last matched byte. With "a" at 4, a 7-byte code at 5 and "b" at 12, "ab" matches
        // from 4 to 13.
        p = txSkipCodes(s, p);
        unsigned char b = at(s, p);
        if (b == 0 || b == kTxObjOpen) return false;
        unsigned char w = static_cast<unsigned char>(*t);
        if (fold ? upperOf(b) != upperOf(w) : b != w) return false;
        ++p;
    }
    *end = p;
    return true;
}

// The two outputs are written only on a match, and either may be null. Empty or null text is never
// found.
int search(const char* s, const char* text, int32_t* start, int32_t* end, bool fold)
{
    if (!text || !*text) return 0;
    // Every text byte is tried as a start, so a partial match never hides
    // a match that begins inside it ("aab" is found in "aaab").
    for (int32_t p = 0; at(s, p); p += unitLen(s + p)) {
        if (isCode(at(s, p))) continue;
        int32_t e;
        if (matchAt(s, p, text, fold, &e)) {
            if (start) *start = p;
            if (end) *end = e;
            return 1;
        }
    }
    return 0;
}

} // namespace

int txstrstr(const char* s, const char* text, int32_t* start, int32_t* end) { return search(s, text, start, end, false); }
int txstristr(const char* s, const char* text, int32_t* start, int32_t* end) { return search(s, text, start, end, true); }

void txstrremove(char* s, int c)
{
    int32_t len = txstrlen(s);
    // The result can only be as long as the source or shorter, so a block of the source's size is
    // enough and the copy back fits. Without memory the text stays as it was.
    GmHandle work = gmReAlloc(nullptr, len + 1);
    if (!work) return;
    {
        GmLock<char> w(work);
        char* o = w.get();
        for (const char* p = s; at(p, 0);) {
            int32_t n = unitLen(p);
            // The code test comes first, so codes are kept whole even if c equals their opening
            // byte or a byte of their payload.
            if (isCode(at(p, 0)) || at(p, 0) != static_cast<unsigned char>(c)) {
                memcpy(o, p, n);
                o += n;
            }
            p += n;
        }
        *o = 0;
        txstrcpy(s, w.get());
    }
    gmFree(work);
}

namespace {
// A lead byte and its trail byte are one unit: case conversion never touches
// the trail byte, which may look like an ASCII letter.
template <class Conv>
void convertCase(char* s, int codePage, Conv conv)
{
    for (char* p = s; at(p, 0);) {
        if (isCode(at(p, 0))) {
            p += unitLen(p);
        } else if (txIsLeadByte(codePage, p)) {
            // Two bytes can be stepped at once because txIsLeadByte also demands a trail byte of
            // 32 or more, so the NUL is not jumped over.
            p += 2;
        } else {
            *p = static_cast<char>(conv(at(p, 0)));
            ++p;
        }
    }
}
} // namespace

void txstrupr(char* s, int codePage) { convertCase(s, codePage, upperOf); }
void txstrlwr(char* s, int codePage) { convertCase(s, codePage, lowerOf); }

void txstrcapwords(char* s, int codePage)
{
    char* p = const_cast<char*>(txSkipAnyCodes(s));
    if (!at(p, 0)) return;
    // The rest of a word has to be lowered before its first letter is raised: "hELLO wORLD"
    // becomes "Hello World".
    txstrlwr(p, codePage);
    while (p && at(p, 0)) {
        if (!isCode(at(p, 0)) && !txIsLeadByte(codePage, p)) *p = static_cast<char>(upperOf(at(p, 0)));
        const char* next = txNextWord(p);
        if (!next) break;
        // A word may start with codes, so they are passed to reach the letter that is to be
        // raised.
        p = const_cast<char*>(txSkipAnyCodes(next));
    }
}

// Passes the attribute codes at pos and then one byte or one object: with a 7-byte code at 0 and a
// letter at 7 the result is 8. At the NUL the position does not move, so a loop has to test for
// the end itself.
int32_t txNextPos(const char* s, int32_t pos)
{
    if (!at(s, pos)) return pos;
    int32_t q = txSkipCodes(s, pos);
    if (!at(s, q)) return q;
    if (at(s, q) == kTxObjOpen) return q + txObjCodeLen(s + q);
    return q + 1;
}

int32_t txNextCharPos(const char* s, int32_t pos, int codePage)
{
    if (!at(s, pos)) return pos;
    int32_t q = txSkipCodes(s, pos);
    if (!at(s, q)) return q;
    if (at(s, q) == kTxObjOpen) return q + txObjCodeLen(s + q);
    return q + (txIsLeadByte(codePage, s + q) ? 2 : 1);
}

// Takes no code page and makes no lead byte test: two bytes are one step unless the second is the
// NUL or opens a code. Plain "ab" is therefore passed in one step.
int32_t txNextDbcsPos(const char* s, int32_t pos)
{
    if (!at(s, pos)) return pos;
    int32_t q = txSkipCodes(s, pos);
    if (!at(s, q)) return q;
    if (at(s, q) == kTxObjOpen) return q + txObjCodeLen(s + q);
    unsigned char t = at(s, q + 1);
    return q + ((t && !isCode(t)) ? 2 : 1);
}

int32_t txstrdecrindex(const char* s, int32_t pos)
{
    if (pos <= 0) return 0;
    // The byte before pos decides the case: the end of an attribute code run is walked over first,
    // and what stands before the run may then be an object.
    int32_t p = pos - 1;
    if (at(s, p) == kTxCodeClose) {
        p = txSkipCodesBack(s, p);
        if (p == kTxBroken) {
            msgErrorId(nullptr, kTxTextDecrCodes);
            return kTxBroken;
        }
    }
    if (p >= 0 && at(s, p) == kTxObjClose) {
        int32_t q = txObjCodeBack(s, p);
        if (q == kTxBroken) {
            msgErrorId(nullptr, kTxTextDecrObject);
            return kTxBroken;
        }
        // The walk back gives the index before the object, so one more is its opening byte.
        p = q + 1;
    }
    // A code run at the very start of the text leaves p at -1, which is reported as 0.
    return p < 0 ? 0 : p;
}

int32_t txSkipRun(const char* s, int32_t pos, int c)
{
    unsigned char want = static_cast<unsigned char>(c);
    for (;;) {
        // The codes are only looked past: pos moves when the wanted byte follows them, so codes
        // behind the last match are not part of the run. A wanted 0 has to stop here, or the loop
        // would run on past the NUL.
        int32_t q = txSkipCodes(s, pos);
        if (!want || at(s, q) != want) return pos;
        pos = q + 1;
    }
}

// Gives the index of the nearest byte at or before pos that is neither c nor part of an attribute
// code: "ab" and three spaces, from 4, give 1. If nothing else is left the result is 0, the same
// as for a hit on the first byte.
int32_t txstrchrskiprev(const char* s, int32_t pos, int c)
{
    unsigned char want = static_cast<unsigned char>(c);
    int32_t p = pos;
    while (p >= 0) {
        unsigned char b = at(s, p);
        if (b == kTxCodeClose) {
            p = txSkipCodesBack(s, p);
            if (p == kTxBroken) {
                msgErrorId(nullptr, kTxTextStrChrSkipRev);
                return kTxBroken;
            }
            continue;
        }
        if (b != want) return p;
        --p;
    }
    return 0;
}

const char* txNextWord(const char* p)
{
    while (at(p, 0)) {
        unsigned char b = at(p, 0);
        if (b == kTxCodeOpen) {
            // A line info code ends a word even without a space, while other attribute codes may
            // stand inside one.
            if (at(p, 2) == kTxLineInfo) {
                const char* q = p + txSkipCodes(p, 0);
                return at(q, 0) ? q : nullptr;
            }
            p += unitLen(p);
        } else if (b == kTxObjOpen) {
            p += unitLen(p);
        } else if (b == ' ') {
            // A run of spaces is one gap, but a tab or line end below is passed singly, so after
            // the first of two tabs the result is the second.
            const char* q = p + txSkipRun(p, 0, ' ');
            return at(q, 0) ? q : nullptr;
        } else if (b == '\t' || b == '\n' || b == '\r') {
            return at(p, 1) ? p + 1 : nullptr;
        } else {
            ++p;
        }
    }
    return nullptr;
}

// Counts bytes outside codes, so a double-byte character counts as two here and as one in
// txCharCountMb.
int32_t txCharCount(const char* s, bool countObjects)
{
    int32_t n = 0;
    for (const char* p = s; at(p, 0); p += unitLen(p)) {
        unsigned char b = at(p, 0);
        if (b == kTxCodeOpen) continue;
        if (b == kTxObjOpen && !countObjects) continue;
        ++n;
    }
    return n;
}

int32_t txCharCountAll(const char* s) { return txCharCount(s, true); }

int32_t txCharCountMb(const char* s, bool countObjects, TxFmtState* state)
{
    int32_t n = 0;
    const char* p = s;
    while (at(p, 0)) {
        unsigned char b = at(p, 0);
        if (b == kTxCodeOpen) {
            // Codes are applied while counting because a change of character set changes which
            // bytes are lead bytes. The caller's state ends up as it is at the end of the text.
            p += txApplyCodeRun(state, p, nullptr, nullptr);
        } else if (b == kTxObjOpen) {
            if (countObjects) ++n;
            p += unitLen(p);
        } else {
            ++n;
            p += txIsLeadByte(state ? state->codePage : 0, p) ? 2 : 1;
        }
    }
    return n;
}

bool txHasText(const char* s, bool countObjects)
{
    for (const char* p = s; at(p, 0); p += unitLen(p)) {
        unsigned char b = at(p, 0);
        if (b != kTxCodeOpen && (b != kTxObjOpen || countObjects)) return true;
    }
    return false;
}

// n counts from 0 and objects are not counted; an n equal to the number of text bytes gives null.
const char* txCharAt(const char* s, int32_t n)
{
    if (n < 0) return nullptr;
    for (const char* p = s; at(p, 0); p += unitLen(p)) {
        if (isCode(at(p, 0))) continue;
        if (n-- == 0) return p;
    }
    return nullptr;
}

// Keeps the first n text bytes and the codes before the next one. Text of n bytes or fewer is left
// alone and gives false.
bool txTruncate(char* s, int32_t n)
{
    char* p = txCharAt(s, n);
    if (!p) return false;
    *p = 0;
    return true;
}

const char* txNextLine(const char* p, int32_t* count, int32_t* countWithReturn)
{
    const char* q = p;
    int32_t c1, c2;
    if (txIsLineInfo(p)) {
        // The stored count may be stale or damaged: walk it by units and
        // never past the NUL.
        int16_t n;
        memcpy(&n, p + 3, 2);
        const char* stop = p + kTxLineInfoLen + (n > 0 ? n : 0);
        q = p + kTxLineInfoLen;
        while (q < stop && at(q, 0)) q += unitLen(q);
        c1 = c2 = static_cast<int32_t>(q - p);
    } else {
        while (at(q, 0) && at(q, 0) != kTxSoftEol && at(q, 0) != kTxReturn && !txIsLineInfo(q)) q += unitLen(q);
        c1 = c2 = static_cast<int32_t>(q - p);
        // The return counts only in the second figure: for "ab", a return and "cd" the counts are
        // 2 and 3.
        if (at(q, 0) == kTxReturn) {
            ++c2;
            ++q;
        }
    }
    if (count) *count = c1;
    if (countWithReturn) *countWithReturn = c2;
    // A soft line end is passed but is in neither count.
    if (at(q, 0) == kTxSoftEol) ++q;
    // Null when nothing follows, so a return at the very end opens no further line in txLineCount.
    return at(q, 0) ? q : nullptr;
}

int32_t txLineCount(const char* s)
{
    int32_t n = 0;
    for (const char* p = at(s, 0) ? s : nullptr; p; p = txNextLine(p, nullptr, nullptr)) ++n;
    return n;
}

// The trail byte must be a character byte: a lead byte in front of a code
// or the NUL stands alone, so stepping never lands inside a code.
bool txIsLeadByte(int codePage, const char* p)
{
    unsigned char b = at(p, 0);
    if (b < 0x80) return false;
    unsigned char t = at(p, 1);
    if (t < 32) return false;
    return IsDBCSLeadByteEx(static_cast<UINT>(codePage), b) != 0;
}

namespace {
// Off until set. The stepping functions above do not look at it, so the caller has to choose
// between them.
bool g_dbcs;
}  // namespace

bool txDbcsEnabled() { return g_dbcs; }
void txSetDbcsEnabled(bool on) { g_dbcs = on; }
