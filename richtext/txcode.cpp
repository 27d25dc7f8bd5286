// Code primitives: measuring, stepping, writing, classes, removal and the
// validity check of rich-text strings.
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txshared.h"
#include <cstring>

namespace {

// Length of the unit at p in a checked string: a whole code, else one byte.
inline int32_t codeUnitLen(const char* p)
{
    // A code is its opening byte, L, the kind, the payload, L again and the closing byte. L is the
    // payload size plus 3, so the unit takes L + 2 bytes. Payloads may hold zeros or bytes that
    // look like an opening, so text must be stepped through by units, not byte by byte.
    unsigned char b = at(p, 0);
    if (b == kTxCodeOpen || b == kTxObjOpen) return at(p, 1) + 2;
    return 1;
}

bool isFlagKind(int k)
{
    // No payload: L is 3 and the code takes 5 bytes. These lists steer both txPutCode and the
    // validity check, so a kind belongs in one of them at most.
    return (k >= 1 && k <= 12) || (k >= 22 && k <= 25) || k == 47 || k == 48 || k == 60 || k == 61 ||
           k == 67 || (k >= 96 && k <= 99) || k == 101 || k == 102 || k == 103 || k == 110 || k == 111 ||
           k == 113 || k == 114 || k == 116;
}
bool isShortKind(int k)
{
    // A 16-bit payload: L is 5, 7 bytes in all.
    return k == 13 || (k >= 15 && k <= 21) || k == 32 || k == 45 || k == 46 || k == 62 || k == 80 || k == 81 ||
           k == 180;
}
bool isIntKind(int k) { return k == 42 || k == 50 || k == 51 || k == 63 || (k >= 70 && k <= 72); }
bool isStrKind(int k) { return k == 14 || k == 112 || k == 117; }

bool acceptedKind(int k)
{
    // Separate from the size lists: kind 80 has a known payload but is not accepted in a checked
    // text, so txCheckCode answers -3 for it.
    return (k >= 1 && k <= 25) || k == 32 || k == 40 || k == 42 || k == 43 || (k >= 45 && k <= 48) || k == 50 ||
           k == 51 || (k >= 60 && k <= 63) || (k >= 70 && k <= 74) || (k >= 98 && k <= 103) ||
           (k >= 110 && k <= 114) || k == 116 || k == 117 || k == 180;
}

// Whether L fits the payload the kind carries, so that whoever applies the
// code reads only inside it.
bool payloadFits(int kind, const char* p, int L)
{
    if (isFlagKind(kind)) return L == 3;
    if (isShortKind(kind)) return L == 5;
    if (isIntKind(kind)) return L == 7;
    // The last payload byte, just before the second L, must be the NUL: "ab" has L = 6 and its NUL
    // at byte 5.
    if (isStrKind(kind)) return L >= 4 && at(p, L - 1) == 0;
    switch (kind) {
    case kTxPos: case kTxMoveRect: case kTxLineInfo: return L == 11;
    case kTxSetRect: return L == 19;
    case kTxGlyph: return L == 35;
    case kTxTabArray: case kTxAppendTabs: {
        if (L < 5) return false;
        int16_t n;
        memcpy(&n, p + 3, 2);
        // A 16-bit count followed by n values of 16 bits: three tabs need L = 11.
        return n >= 0 && L == 2 * n + 5;
    }
    // Accepts kinds whose layout is not listed here, so acceptedKind has to be asked first.
    default: return true;
    }
}

// Removes, in one pass, every attribute code the predicate picks.
template <class Pick>
int32_t removeWhere(char* s, Pick pick)
{
    // The write position never overtakes the read position, so no second buffer is needed. The
    // stretches may overlap, hence memmove.
    char* w = s;
    const char* r = s;
    for (;;) {
        const char* c = txFindCode(r);
        if (!c) {
            int32_t tail = txstrlen(r);
            // One byte more than the tail, to carry the NUL along.
            memmove(w, r, tail + 1);
            return static_cast<int32_t>(w - s) + tail;
        }
        int32_t stretch = static_cast<int32_t>(c - r);
        memmove(w, r, stretch);
        w += stretch;
        int32_t n = txCodeLen(c);
        // A picked code is simply not copied; the next stretch closes the gap.
        if (!pick(at(c, 2))) {
            memmove(w, c, n);
            w += n;
        }
        r = c + n;
    }
}

} // namespace

// ---- measuring and stepping ----

int32_t txCodeLen(const char* p) { return at(p, 0) == kTxCodeOpen ? at(p, 1) + 2 : 0; }
int32_t txCodeEnd(const char* s, int32_t pos) { return pos + txCodeLen(s + pos); }
int32_t txObjCodeLen(const char* p) { return at(p, 0) == kTxObjOpen ? at(p, 1) + 2 : 0; }
int32_t txSkipObjCode(const char* s, int32_t pos) { return pos + txObjCodeLen(s + pos); }
// 0 where no code starts, which is not the number of a kind.
int txCodeKind(const char* p) { return at(p, 0) == kTxCodeOpen ? at(p, 2) : 0; }

int32_t txSkipCodes(const char* s, int32_t pos)
{
    while (at(s, pos) == kTxCodeOpen) pos += txCodeLen(s + pos);
    // Stops at the first byte that does not open an attribute code; an object code ends the run
    // too.
    return pos;
}

int32_t txSkipParaCodes(const char* s, int32_t pos)
{
    while (at(s, pos) == kTxCodeOpen && txIsParaKind(at(s, pos + 2))) pos += txCodeLen(s + pos);
    // Another kind of code ends the run even if more paragraph codes follow it.
    return pos;
}

const char* txSkipAnyCodes(const char* p)
{
    while (at(p, 0) == kTxCodeOpen || at(p, 0) == kTxObjOpen) p += at(p, 1) + 2;
    return p;
}

namespace {
int32_t codeBack(const char* s, int32_t pos, unsigned char open, unsigned char close)
{
    if (pos <= 0 || at(s, pos) != close) return kTxBroken;
    // The second L allows stepping backwards. A flag code in bytes 4 to 8 ends at pos 8 with L =
    // 3, so it starts at 8 - 1 - 3 = 4 and the answer is 3, the byte before it.
    int32_t start = pos - 1 - at(s, pos - 1);
    if (start < 0 || at(s, start) != open) return kTxBroken;
    // This is -1 for a code that opens the text.
    return start - 1;
}
} // namespace

int32_t txCodeBack(const char* s, int32_t pos) { return codeBack(s, pos, kTxCodeOpen, kTxCodeClose); }
int32_t txObjCodeBack(const char* s, int32_t pos) { return codeBack(s, pos, kTxObjOpen, kTxObjClose); }

int32_t txSkipCodesBack(const char* s, int32_t pos)
{
    // No code can end at the first byte.
    if (pos == 0 && at(s, 0) == kTxCodeClose) return kTxBroken;
    while (pos > 0 && at(s, pos) == kTxCodeClose) {
        pos = txCodeBack(s, pos);
        // A closing byte without a matching opening means damaged text; going on would misread
        // what lies before it.
        if (pos == kTxBroken) return kTxBroken;
    }
    return pos;
}

const char* txFindCode(const char* p)
{
    while (at(p, 0)) {
        if (at(p, 0) == kTxCodeOpen) return p;
        // Object codes are stepped over whole, so a payload byte equal to the opening of a code is
        // not mistaken for one.
        p += codeUnitLen(p);
    }
    return nullptr;
}

const char* txFindKind(const char* p, int kind)
{
    for (const char* c = txFindCode(p); c; c = txFindCode(c + txCodeLen(c)))
        if (at(c, 2) == kind) return c;
    return nullptr;
}

int32_t txDeleteCode(char* s, int32_t pos)
{
    int32_t n = txCodeLen(s + pos);
    // Moves the rest with its NUL down over the code. Without a code at pos nothing changes and
    // the answer is 0.
    if (n) memmove(s + pos, s + pos + n, txstrlen(s + pos + n) + 1);
    return n;
}

int32_t txDeleteObjCode(char* s, int32_t pos)
{
    int32_t n = txObjCodeLen(s + pos);
    if (n) memmove(s + pos, s + pos + n, txstrlen(s + pos + n) + 1);
    return n;
}

// ---- writing ----

namespace {
int32_t putFrame(char* buf, int kind, const void* payload, int32_t n)
{
    // L must fit in one byte, so the payload may have at most 252 bytes, and the buffer needs n +
    // 5. A 16-bit value gives L = 5 and 7 bytes written. No NUL is added after the code.
    int L = 3 + n;
    buf[0] = static_cast<char>(kTxCodeOpen);
    buf[1] = static_cast<char>(L);
    buf[2] = static_cast<char>(kind);
    if (n) memcpy(buf + 3, payload, n);
    buf[L] = static_cast<char>(L);
    buf[L + 1] = static_cast<char>(kTxCodeClose);
    return L + 2;
}
} // namespace

int32_t txPutFlagCode(char* buf, int kind) { return putFrame(buf, kind, nullptr, 0); }
int32_t txPutShortCode(char* buf, int kind, int16_t value) { return putFrame(buf, kind, &value, 2); }
int32_t txPutIntCode(char* buf, int kind, int32_t value) { return putFrame(buf, kind, &value, 4); }

// A payload is at most 252 bytes: longer texts are cut so L stays one byte.
int32_t txPutStrCode(char* buf, int kind, const char* text)
{
    int32_t n = text ? static_cast<int32_t>(strlen(text)) : 0;
    // 251 characters and the NUL make 252 bytes, and L is 255.
    if (n > 251) n = 251;
    char payload[252];
    if (n) memcpy(payload, text, n);
    payload[n] = 0;
    return putFrame(buf, kind, payload, n + 1);
}

int32_t txPutFaceCode(char* buf, const char* face)
{
    char name[LF_FACESIZE];
    // Cuts the name to 31 characters and closes it with a NUL; a null face becomes an empty name.
    lstrcpynA(name, face ? face : "", LF_FACESIZE);
    return txPutStrCode(buf, kTxFace, name);
}

int32_t txPutOffsetCode(char* buf, int32_t packed) { return txPutIntCode(buf, kTxOffset, packed); }

int32_t txPutCode(char* buf, int kind, const void* payload)
{
    // A page break is not written as a code. An answer of 0 means nothing was put in the buffer.
    if (kind == kTxPageBreak) return 0;
    if (isFlagKind(kind)) return txPutFlagCode(buf, kind);
    if (isShortKind(kind)) {
        int16_t v;
        // The payload comes as raw bytes with no promise of alignment, so it is copied rather than
        // cast.
        memcpy(&v, payload, 2);
        return txPutShortCode(buf, kind, v);
    }
    if (isIntKind(kind)) {
        int32_t v;
        memcpy(&v, payload, 4);
        return txPutIntCode(buf, kind, v);
    }
    switch (kind) {
    case kTxFace: return txPutFaceCode(buf, static_cast<const char*>(payload));
    case kTxLinkStart: case kTxAnchor: return txPutStrCode(buf, kind, static_cast<const char*>(payload));
    case kTxPos: case kTxMoveRect: return putFrame(buf, kind, payload, 8);
    case kTxSetRect: return putFrame(buf, kind, payload, 16);
    case kTxTabArray: case kTxAppendTabs: {
        int16_t n;
        memcpy(&n, payload, 2);
        if (n <= 0) return 0;
        if (n > 125) n = 125;   // L = 2n + 5 must stay one byte
        char tmp[252];
        // The count is written after the cut, so it matches the values that follow.
        memcpy(tmp, &n, 2);
        memcpy(tmp + 2, static_cast<const char*>(payload) + 2, 2 * n);
        return putFrame(buf, kind, tmp, 2 * n + 2);
    }
    default: return 0;
    }
}

int32_t txInsertShortCode(char* s, int kind, int16_t value)
{
    int32_t len = txstrlen(s);
    // Needs 7 free bytes behind the text. The move comes first, since the code is written over the
    // old start.
    memmove(s + 7, s, len + 1);
    txPutShortCode(s, kind, value);
    return len + 7;
}

int32_t txInsertPosCode(char* s, const int32_t* xy)
{
    int32_t len = txstrlen(s);
    memmove(s + 13, s, len + 1);
    putFrame(s, kTxPos, xy, 8);
    // Answers the bytes inserted, whereas txInsertShortCode answers the new length of the whole
    // text.
    return 13;
}

// ---- kinds ----

int32_t txCodeSize(int kind, const void* payload)
{
    // Sizes here are those of the whole code, the payload plus 5, and must agree with what
    // txPutCode writes.
    if ((kind >= 1 && kind <= 12) || (kind >= 22 && kind <= 25) || kind == 47 || kind == 48 || kind == 60 ||
        kind == 61 || (kind >= 96 && kind <= 99) || kind == 102 || kind == 103 || kind == 110 || kind == 111 ||
        kind == 113 || kind == 114)
        return 5;
    if (kind == 13 || (kind >= 15 && kind <= 21) || kind == 32 || kind == 45 || kind == 46 || kind == 62 ||
        kind == 80 || kind == 81 || kind == 180)
        return 7;
    if (isStrKind(kind)) {
        int32_t n = payload ? static_cast<int32_t>(strlen(static_cast<const char*>(payload))) : 0;
        // Text, NUL and 5 bytes of frame, with the same cut as in txPutStrCode: "abc" needs 9.
        return (n > 251 ? 251 : n) + 6;
    }
    if (isIntKind(kind)) return 9;
    if (kind == kTxTabArray || kind == kTxAppendTabs) {
        int16_t n = 0;
        if (payload) memcpy(&n, payload, 2);
        if (n <= 0) return 0;
        // Three tabs need 13 bytes: 2 for the count, 6 for the values and 5 for the frame.
        return 2 * (n > 125 ? 125 : n) + 7;
    }
    return 0;
}

int txPairKind(int kind)
{
    // Works in both directions: 1 answers 2 and 2 answers 1. Test for 0 before handing the result
    // to txRemoveCodes, where 0 stands for every kind.
    static const int pairs[][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {22, 23}, {24, 25},
                                   {47, 48}, {60, 61}, {96, 97}, {98, 99}, {102, 103}, {110, 111}, {113, 114}};
    for (const auto& p : pairs) {
        if (p[0] == kind) return p[1];
        if (p[1] == kind) return p[0];
    }
    return 0;
}

bool txIsFontKind(int k) { return (k >= 1 && k <= 8) || (k >= 13 && k <= 21) || k == 32 || k == 62; }
bool txIsAttrKind(int k) { return k >= 1 && k <= 12; }
bool txIsSubSupKind(int k) { return k >= 9 && k <= 12; }
bool txIsParaKind(int k) { return k >= 45 && k <= 48; }
bool txIsLinkKind(int k) { return k >= 110 && k <= 112; }

// ---- removing and testing ----

int32_t txRemoveCodes(char* s, int kind)
{
    int32_t n = removeWhere(s, [kind](int k) { return kind == 0 || k == kind; });
    txFixLineCounts(s);
    return n;
}

int32_t txRemoveFontCodes(char* s)
{
    int32_t n = removeWhere(s, txIsFontKind);
    txFixLineCounts(s);
    return n;
}

int32_t txRemoveParaCodes(char* s) { return removeWhere(s, txIsParaKind); }
// Removes attribute codes alone; symbols, images and other object codes stay in the text.
int32_t txStripAllCodes(char* s) { return txRemoveCodes(s, 0); }

bool txHasFontCodes(const char* s)
{
    for (const char* c = txFindCode(s); c; c = txFindCode(c + txCodeLen(c)))
        if (txIsFontKind(at(c, 2))) return true;
    return false;
}

bool txHasJustify(const char* s)
{
    for (const char* c = txFindKind(s, kTxAlign); c; c = txFindKind(c + txCodeLen(c), kTxAlign)) {
        uint16_t w;
        memcpy(&w, c + 3, 2);
        // The whole word must match, so a value that has further bits set is not counted as
        // justified.
        if (w == 0x100) return true;
    }
    return false;
}

int32_t txCheckCode(const char* p, int32_t room)
{
    if (room < 2 || at(p, 0) != kTxCodeOpen) return -1;
    int L = at(p, 1);
    // Tested before the closing bytes are read, because L decides where they lie; L + 2 must not
    // go past the room.
    if (L < 3 || L + 2 > room) return -1;
    if (at(p, L + 1) != kTxCodeClose || at(p, L) != L) return -1;
    int kind = at(p, 2);
    // -3 sets apart a well-formed code of an unknown kind from a damaged one, which answers -1.
    if (!acceptedKind(kind)) return -3;
    if (!payloadFits(kind, p, L)) return -1;
    return L + 2;
}

int32_t txCheckObjCode(const char* p, int32_t room)
{
    if (room < 2 || at(p, 0) != kTxObjOpen) return -1;
    int L = at(p, 1);
    if (L < 3 || L + 2 > room) return -1;
    // A wrong closing byte has an answer of its own and is tested before the second L.
    if (at(p, L + 1) != kTxObjClose) return -2;
    if (at(p, L) != L) return -1;
    switch (at(p, 2)) {
    case kTxObjSymbol: return L == 5 ? L + 2 : -1;
    case kTxObjObject: return L + 2;
    // The payload of an image has at least 29 bytes and must end in a NUL.
    case kTxObjImage: return (L >= 32 && at(p, L - 1) == 0) ? L + 2 : -1;
    default: return -3;
    }
}

int32_t txCheckText(const char* s, int32_t room)
{
    if (!s) return -1;
    int32_t pos = 0;
    for (;;) {
        // The NUL has to lie inside the room; text that fills it without one is refused.
        if (pos >= room) return -1;
        unsigned char b = at(s, pos);
        if (b == 0) return pos;
        // Of the control characters just these four may stand in a text; others fail unless they
        // open a code.
        if (b >= 32 || b == kTxIndent || b == kTxTab || b == kTxSoftEol || b == kTxReturn) {
            ++pos;
            continue;
        }
        // A code must end before the NUL that closes the room.
        int32_t left = room - pos - 1;
        // With room 6, a flag code at 0 has 5 bytes left and fits exactly, with the NUL at byte 5.
        int32_t n = b == kTxCodeOpen ? txCheckCode(s + pos, left) : b == kTxObjOpen ? txCheckObjCode(s + pos, left) : -1;
        if (n < 0) return -1;
        pos += n;
    }
}

// ---- LOGFONT attributes ----

bool txLfGetAttr(const LOGFONTA* lf, int kind)
{
    switch (kind) {
    // Exactly 700: a font of weight 600 or 800 does not count as bold.
    case kTxBoldOn: return lf->lfWeight == 700;
    case kTxItalicOn: return lf->lfItalic != 0;
    case kTxUnderOn: return lf->lfUnderline != 0;
    case kTxStrikeOn: return lf->lfStrikeOut != 0;
    default: return false;
    }
}

void txLfSetAttr(LOGFONTA* lf, int kind, bool on)
{
    switch (kind) {
    // Switching off sets 400, so a former weight such as 300 is not brought back.
    case kTxBoldOn: lf->lfWeight = on ? 700 : 400; break;
    case kTxItalicOn: lf->lfItalic = on ? 1 : 0; break;
    case kTxUnderOn: lf->lfUnderline = on ? 1 : 0; break;
    case kTxStrikeOn: lf->lfStrikeOut = on ? 1 : 0; break;
    // The plain command, kTxAttrPlain, which resets the four attributes whatever on says.
    case 30:
        lf->lfWeight = 400;
        lf->lfItalic = lf->lfUnderline = lf->lfStrikeOut = 0;
        break;
    default: break;
    }
}
