// Applying codes to a format state and writing states back as codes.
#include "richtext/txstate.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txshared.h"
#include <cstring>

namespace {

// Payload bytes a kind reads; codes shorter than that are left alone so a
// damaged code never makes the state read outside it.
int payloadNeed(int kind)
{
    // Only the payload is counted. A code is its opener, length byte and kind, then the payload
    // and two closing bytes, so the length byte is the payload plus 3 and the whole code the
    // length byte plus 2.
    switch (kind) {
    case 13: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 32: case 45: case 46:
    case 62: case 80: case 81: case 180: return 2;
    case 42: case 50: case 51: case 63: return 4;
    case 43: case 65: return 8;
    case 66: return 16;
    case 75: return 32;
    default: return 0;
    }
}

// Goes by the kind alone, so a code that sets the value already in force still counts as a font
// change.
bool changesFont(int kind)
{
    return (kind >= 1 && kind <= 21) || kind == 32 || kind == 62 || kind == 111 || kind == 112 || kind == 180;
}

// Folds an angle into 0 to 1800 and so drops its direction: 2700 becomes 900, and -900 becomes
// 2700 and then 900 as well.
int32_t normAngle(int32_t a)
{
    a %= 3600;
    if (a < 0) a += 3600;
    if (a >= 1800) a = 3600 - a;
    return a;
}

} // namespace

// Maps a Windows character set to the code page its bytes are read in. Greek, Hebrew and Baltic go
// to the DOS pages 737, 862 and 775, not the Windows ones, and sets not listed use the system's
// ANSI page.
int txCodePageOf(int charSet)
{
    switch (charSet) {
    case 128: return 932;
    case 129: return 949;
    case 136: return 950;
    case 161: return 737;
    case 177: return 862;
    case 178: case 255: return CP_OEMCP;
    case 186: return 775;
    default: return CP_ACP;
    }
}

// Adds the code's size and angle changes to the state's font and reports its offsets. The offsets
// are cleared first, so a code of another kind or one too short reports 0 and leaves the state
// alone.
void txApplyGlyphCode(const char* p, TxFmtState* st, int32_t* x, int32_t* y)
{
    if (x) *x = 0;
    if (y) *y = 0;
    // A length byte of 35 stands for 32 payload bytes; the reads below use the first 24 of them.
    if (at(p, 0) != kTxCodeOpen || at(p, 2) != kTxGlyph || at(p, 1) < 35) return;
    const char* q = p + 3;
    if (st) {
        st->font.lfHeight += rd32(q);
        st->font.lfWidth += rd32(q + 4);
        st->font.lfOrientation += rd32(q + 16);
        st->font.lfEscapement += rd32(q + 20);
    }
    if (x) *x = rd32(q + 8);
    if (y) *y = rd32(q + 12);
}

// Applies one code to the state and answers its full length, so a caller can step to the next one;
// 0 means p is not at a code. The state and each out pointer may be null, but angle is only filled
// when there is a state.
int32_t txApplyCodeEx(TxFmtState* st, const char* p, int32_t originX, int32_t originY, int32_t* x, int32_t* y,
                      int32_t* packed, int32_t* angle, bool* fontChanged)
{
    if (packed) *packed = 0;
    if (angle) *angle = 0;
    if (!p || at(p, 0) != kTxCodeOpen) return 0;
    int L = at(p, 1);
    int kind = at(p, 2);
    int32_t len = L + 2;
    // A code with too little payload is stepped over without effect: a length byte of 4 leaves one
    // payload byte, too few for a kind that reads a short.
    if (L < 3 || L - 3 < payloadNeed(kind)) return len;
    const char* q = p + 3;
    if (fontChanged && st && changesFont(kind)) *fontChanged = true;

    // Offsets and positions are reported with or without a state.
    if (kind == kTxOffset) {
        // The low half is x and the high half y, both unsigned: 0x00140028 adds 40 to x and 20 to
        // y. The sums build on what the caller passed in, whereas a position code replaces it.
        uint32_t v = static_cast<uint32_t>(rd32(q));
        if (x) *x += static_cast<int32_t>(v & 0xFFFF);
        if (y) *y += static_cast<int32_t>(v >> 16);
        if (packed) *packed = static_cast<int32_t>(v);
    } else if (kind == kTxPos) {
        if (x) *x = originX + rd32(q);
        if (y) *y = originY + rd32(q + 4);
    } else if (kind == kTxGlyph) {
        int32_t gx, gy;
        txApplyGlyphCode(p, st, &gx, &gy);
        // The mask keeps a negative x out of the y half: -1 fills only the low 16 bits. The
        // glyph's offsets are reported through packed alone; x and y are not moved.
        if (packed) *packed = static_cast<int32_t>((static_cast<uint32_t>(gy) << 16) | (static_cast<uint32_t>(gx) & 0xFFFF));
    }
    if (!st) return len;
    LOGFONTA& f = st->font;
    switch (kind) {
    case kTxBoldOn: f.lfWeight = 700; break;
    case kTxBoldOff: f.lfWeight = 400; break;
    case kTxItalicOn: case kTxItalicOff: f.lfItalic = kind == kTxItalicOn; break;
    case kTxUnderOn: case kTxUnderOff: f.lfUnderline = kind == kTxUnderOn; break;
    case kTxStrikeOn: case kTxStrikeOff: f.lfStrikeOut = kind == kTxStrikeOn; break;
    case kTxSubOn: case kTxSubOff: st->subscript = kind == kTxSubOn; break;
    case kTxSupOn: case kTxSupOff: st->superscript = kind == kTxSupOn; break;
    case kTxHeight: f.lfHeight = rd16(q); break;
    case kTxFace: {
        int n = 0;
        // The copy stops at the buffer's end, the payload's end or a zero, whichever comes first,
        // so an unterminated or overlong name is cut to 31 bytes.
        while (n < LF_FACESIZE - 1 && n < L - 3 && q[n]) {
            f.lfFaceName[n] = q[n];
            ++n;
        }
        f.lfFaceName[n] = 0;
        break;
    }
    case kTxCharSet:
        f.lfCharSet = static_cast<BYTE>(rd16(q));
        // The code page follows the character set here so that the two never disagree after a
        // code.
        st->codePage = txCodePageOf(f.lfCharSet);
        break;
    case kTxOutPrec: f.lfOutPrecision = static_cast<BYTE>(rd16(q)); break;
    case kTxClipPrec: f.lfClipPrecision = static_cast<BYTE>(rd16(q)); break;
    case kTxQuality: f.lfQuality = static_cast<BYTE>(rd16(q)); break;
    case kTxPitch: f.lfPitchAndFamily = static_cast<BYTE>(rd16(q)); break;
    // Escapement and orientation add to the state where the other font codes replace a value. The
    // writers below depend on this: txPutStateCodes writes 0 and diffCodes writes the difference.
    case kTxEscapement: f.lfEscapement += rd16(q); break;
    case kTxOrientation:
        f.lfOrientation += rd16(q);
        if (angle) *angle = normAngle(rd16(q));
        break;
    case kTxInverseOn: case kTxInverseOff: st->inverse = kind == kTxInverseOn; break;
    case kTxOpaqueOn: st->bkMode = 2; break;
    case kTxOpaqueOff: st->bkMode = 1; break;
    case kTxWeight: f.lfWeight = rd16(q); break;
    case kTxAlign: st->align = static_cast<uint16_t>(rd16(q)); break;
    case kTxSpacing: {
        // Only the low byte counts, and a zero stands for a spacing of 4.
        uint8_t v = static_cast<uint8_t>(rd16(q));
        st->lineSpacing = v ? v : 4;
        break;
    }
    case kTxJustifyOn: case kTxJustifyOff: st->justify = kind == kTxJustifyOn; break;
    case kTxColor: st->textColor = static_cast<uint32_t>(rd32(q)); break;
    case kTxBackColor: st->backColor = static_cast<uint32_t>(rd32(q)); break;
    case kTxOverOn: case kTxOverOff: st->overstrike = kind == kTxOverOn; break;
    case kTxWidth: f.lfWidth = rd16(q); break;
    case kTxColBreak: st->columnFlags |= 0x1; break;
    // Moves add up from wherever the rectangle is now; only the restore code brings back the
    // frame.
    case kTxMoveRect: OffsetRect(&st->textRect, rd32(q), rd32(q + 4)); break;
    case kTxSetRect: SetRect(&st->textRect, rd32(q), rd32(q + 4), rd32(q + 8), rd32(q + 12)); break;
    case kTxRestoreRect: st->textRect = st->frame; break;
    case kTxLeftOffset: st->leftOffset = rd16(q); break;
    case kTxRightOffset: st->rightOffset = rd16(q); break;
    case kTxTempOn: case kTxTempOff: st->temporary = kind == kTxTempOn; break;
    case kTxSkipOn: case kTxSkipOff: st->skip = kind == kTxSkipOn; break;
    case kTxLinkOff: st->hyperlink = 0; break;
    case kTxLinkStart: st->hyperlink = 1; break;
    case kTxSelOn: case kTxSelOff: st->selection = kind == kTxSelOn; break;
    case kTxCharSpacing: st->charSpacing = rd16(q); break;
    default: break;
    }
    return len;
}

int32_t txApplyCode(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged)
{
    return txApplyCodeEx(st, p, 0, 0, nullptr, nullptr, packed, nullptr, fontChanged);
}

namespace {
// Applies consecutive codes up to the first byte that is not a code, and answers the bytes passed.
// With stopAtLink a link code also ends the run and is left unread for the caller.
int32_t applyRun(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged, bool stopAtLink)
{
    uint16_t sx = 0, sy = 0;
    bool changed = false;
    const char* q = p;
    while (at(q, 0) == kTxCodeOpen) {
        if (stopAtLink && txIsLinkKind(at(q, 2))) break;
        int32_t off = 0;
        q += txApplyCode(st, q, &off, &changed);
        // The halves are summed apart, modulo 65536, so x never carries into y: 0xFFFF, which is
        // -1, plus 2 gives 1 and leaves y as it was.
        sx = static_cast<uint16_t>(sx + (off & 0xFFFF));
        sy = static_cast<uint16_t>(sy + (static_cast<uint32_t>(off) >> 16));
    }
    if (packed) *packed = static_cast<int32_t>((static_cast<uint32_t>(sy) << 16) | sx);
    // Written either way, so the caller need not clear it first; txApplyCodeEx only ever sets its
    // flag to true.
    if (fontChanged) *fontChanged = changed;
    return static_cast<int32_t>(q - p);
}
} // namespace

int32_t txApplyCodeRun(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged)
{
    return applyRun(st, p, packed, fontChanged, false);
}

int32_t txApplyRunNoLink(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged)
{
    return applyRun(st, p, packed, fontChanged, true);
}

// Searches the whole string for codes, passing over plain text, and applies just the kinds listed;
// every other code is stepped over and leaves the state as it was.
void txApplyOffCodes(const char* s, TxFmtState* st)
{
    for (const char* c = txFindCode(s); c; c = txFindCode(c + txCodeLen(c))) {
        int k = at(c, 2);
        if (k == 2 || k == 4 || k == 6 || k == 8 || k == 10 || k == 12 || k == 23) txApplyCode(st, c, nullptr, nullptr);
    }
}

// Reads the angle of an orientation code without needing a state, folded as in normAngle: -450
// gives 450. Other codes give 0, but len is filled for them too.
int32_t txCodeAngle(const char* p, int32_t* len)
{
    if (len) *len = txCodeLen(p);
    if (at(p, 0) != kTxCodeOpen || at(p, 2) != kTxOrientation || at(p, 1) < 5) return 0;
    return normAngle(rd16(p + 3));
}

// ---- states back to codes ----

int32_t txStateCodesSize(const TxFmtState* st)
{
    // An upper bound for txPutStateCodes, which must be kept in step with it. The 133 is nine
    // flags of 5 bytes, ten shorts of 7 and two colours of 9 (45 + 70 + 18); the face takes its
    // name plus 6. The weight is always counted though often not written, so the result may be 7
    // too large.
    int32_t n = static_cast<int32_t>(strnlen(st->font.lfFaceName, LF_FACESIZE - 1)) + 6 + 133;
    if (!st->hyperlink) n += 5;
    if (st->font.lfWidth) n += 7;
    return n;
}

// Writes the font, flags, colours and character spacing in full, whatever state the reader is in,
// and answers the bytes written. Alignment, line spacing and justification are not among them, and
// no terminator is added. The buffer must hold txStateCodesSize bytes.
int16_t txPutStateCodes(char* buf, const TxFmtState* st)
{
    const LOGFONTA& f = st->font;
    char* p = buf;
    char face[LF_FACESIZE];
    lstrcpynA(face, st->font.lfFaceName, LF_FACESIZE);
    p += txPutFlagCode(p, st->selection ? kTxSelOn : kTxSelOff);
    // Only the end of a link can be expressed here; a state inside a link writes nothing about it.
    if (!st->hyperlink) p += txPutFlagCode(p, kTxLinkOff);
    p += txPutFaceCode(p, face);
    p += txPutFlagCode(p, f.lfItalic ? kTxItalicOn : kTxItalicOff);
    p += txPutFlagCode(p, f.lfStrikeOut ? kTxStrikeOn : kTxStrikeOff);
    p += txPutFlagCode(p, f.lfUnderline ? kTxUnderOn : kTxUnderOff);
    p += txPutFlagCode(p, f.lfWeight >= 700 ? kTxBoldOn : kTxBoldOff);
    // Must follow the bold flag, since reading that flag sets the weight to 400 or 700: a weight
    // of 600 is written as bold off, then 600.
    if (f.lfWeight != 700 && f.lfWeight != 400) p += txPutShortCode(p, kTxWeight, static_cast<int16_t>(f.lfWeight));
    p += txPutFlagCode(p, st->subscript ? kTxSubOn : kTxSubOff);
    p += txPutFlagCode(p, st->superscript ? kTxSupOn : kTxSupOff);
    p += txPutFlagCode(p, st->inverse ? kTxInverseOn : kTxInverseOff);
    p += txPutFlagCode(p, st->bkMode == 2 ? kTxOpaqueOn : kTxOpaqueOff);
    p += txPutShortCode(p, kTxHeight, static_cast<int16_t>(f.lfHeight));
    if (f.lfWidth) p += txPutShortCode(p, kTxWidth, static_cast<int16_t>(f.lfWidth));
    // These codes add when read, so 0 leaves the reader's angles as they are; the state's own
    // rotation is not carried over.
    p += txPutShortCode(p, kTxEscapement, 0);
    p += txPutShortCode(p, kTxOrientation, 0);
    p += txPutShortCode(p, kTxCharSet, f.lfCharSet);
    p += txPutShortCode(p, kTxOutPrec, f.lfOutPrecision);
    p += txPutShortCode(p, kTxClipPrec, f.lfClipPrecision);
    p += txPutShortCode(p, kTxQuality, f.lfQuality);
    p += txPutShortCode(p, kTxPitch, f.lfPitchAndFamily);
    p += txPutIntCode(p, kTxColor, static_cast<int32_t>(st->textColor));
    p += txPutIntCode(p, kTxBackColor, static_cast<int32_t>(st->backColor));
    p += txPutShortCode(p, kTxCharSpacing, st->charSpacing);
    return static_cast<int16_t>(p - buf);
}

GmHandle txStateToCodes(const TxFmtState* st)
{
    // One byte more than the bound leaves room for the terminator; the block may be longer than
    // the string in it. The caller frees it.
    GmHandle h = gmReAlloc(nullptr, txStateCodesSize(st) + 1);
    if (!h) return nullptr;
    GmLock<char> p(h);
    int16_t n = txPutStateCodes(p.get(), st);
    p.get()[n] = 0;
    return h;
}

namespace {

// Walks the difference once; with a buffer it writes, without it counts.
int32_t diffCodes(char* buf, const TxFmtState* a, const TxFmtState* b)
{
    // When counting, each code is still written, over and over into this scratch space, so the
    // count comes from the same calls as the real output and the two cannot drift apart.
    char scratch[kTxMaxCode];
    int32_t n = 0;
    auto out = [&]() { return buf ? buf + n : scratch; };
    auto flag = [&](int kind) { n += txPutFlagCode(out(), kind); };
    auto shortCode = [&](int kind, int32_t v) { n += txPutShortCode(out(), kind, static_cast<int16_t>(v)); };
    auto intCode = [&](int kind, uint32_t v) { n += txPutIntCode(out(), kind, static_cast<int32_t>(v)); };
    const LOGFONTA& fa = a->font;
    const LOGFONTA& fb = b->font;

    if (a->selection != b->selection) flag(b->selection ? kTxSelOn : kTxSelOff);
    // Leaving the temporary state is written ahead of the other changes and entering it, further
    // down, after them, so the codes between fall outside the temporary stretch.
    if (a->temporary != b->temporary && !b->temporary) flag(kTxTempOff);
    // A link that begins in b is not written; only closing one is.
    if (a->hyperlink && !b->hyperlink) flag(kTxLinkOff);
    if (a->align != b->align) shortCode(kTxAlign, b->align);
    if (a->lineSpacing != b->lineSpacing) shortCode(kTxSpacing, b->lineSpacing);
    if (a->justify != b->justify) flag(b->justify == 1 ? kTxJustifyOn : kTxJustifyOff);
    char fa32[LF_FACESIZE], fb32[LF_FACESIZE];
    lstrcpynA(fa32, fa.lfFaceName, LF_FACESIZE);
    lstrcpynA(fb32, fb.lfFaceName, LF_FACESIZE);
    // Names are compared without regard to case, so a difference in case alone yields no code.
    if (lstrcmpiA(fa32, fb32) != 0) n += txPutFaceCode(out(), fb32);
    // The negations reduce both bytes to yes or no, so 1 and 255 count as the same setting.
    if (!fa.lfItalic != !fb.lfItalic) flag(fb.lfItalic ? kTxItalicOn : kTxItalicOff);
    if (!fa.lfStrikeOut != !fb.lfStrikeOut) flag(fb.lfStrikeOut ? kTxStrikeOn : kTxStrikeOff);
    if (!fa.lfUnderline != !fb.lfUnderline) flag(fb.lfUnderline ? kTxUnderOn : kTxUnderOff);
    if (fa.lfWeight != fb.lfWeight) {
        // The flag comes first because reading it resets the weight; an in-between weight must
        // come after it to last.
        flag(fb.lfWeight >= 700 ? kTxBoldOn : kTxBoldOff);
        if (fb.lfWeight != 700 && fb.lfWeight != 400) shortCode(kTxWeight, fb.lfWeight);
    }
    if (a->subscript != b->subscript) flag(b->subscript ? kTxSubOn : kTxSubOff);
    if (a->superscript != b->superscript) flag(b->superscript ? kTxSupOn : kTxSupOff);
    if (a->inverse != b->inverse) flag(b->inverse ? kTxInverseOn : kTxInverseOff);
    if (a->bkMode != b->bkMode) flag(b->bkMode == 2 ? kTxOpaqueOn : kTxOpaqueOff);
    if (fa.lfHeight != fb.lfHeight) shortCode(kTxHeight, fb.lfHeight);
    if (a->charSpacing != b->charSpacing) shortCode(kTxCharSpacing, b->charSpacing);
    if (fa.lfWidth != fb.lfWidth) shortCode(kTxWidth, fb.lfWidth);
    // The reader adds angles, so the difference is written: from 900 to 450 gives -450.
    if (fa.lfEscapement != fb.lfEscapement) shortCode(kTxEscapement, fb.lfEscapement - fa.lfEscapement);
    if (fa.lfOrientation != fb.lfOrientation) shortCode(kTxOrientation, fb.lfOrientation - fa.lfOrientation);
    if (fa.lfCharSet != fb.lfCharSet) shortCode(kTxCharSet, fb.lfCharSet);
    if (fa.lfOutPrecision != fb.lfOutPrecision) shortCode(kTxOutPrec, fb.lfOutPrecision);
    if (fa.lfClipPrecision != fb.lfClipPrecision) shortCode(kTxClipPrec, fb.lfClipPrecision);
    if (fa.lfQuality != fb.lfQuality) shortCode(kTxQuality, fb.lfQuality);
    if (fa.lfPitchAndFamily != fb.lfPitchAndFamily) shortCode(kTxPitch, fb.lfPitchAndFamily);
    if (a->textColor != b->textColor) intCode(kTxColor, b->textColor);
    if (a->backColor != b->backColor) intCode(kTxBackColor, b->backColor);
    if (a->temporary != b->temporary && b->temporary) flag(kTxTempOn);
    if (a->skip != b->skip) flag(b->skip ? kTxSkipOn : kTxSkipOff);
    return n;
}

} // namespace

int32_t txDiffCodesSize(const TxFmtState* from, const TxFmtState* to) { return diffCodes(nullptr, from, to); }

// Writes the codes that lead from one state to the other, without a terminator; the buffer must
// hold what txDiffCodesSize answers for the same two states.
int16_t txPutDiffCodes(char* buf, const TxFmtState* from, const TxFmtState* to)
{
    return static_cast<int16_t>(diffCodes(buf, from, to));
}

// Brings the state to where it stands after the first n bytes, or at a terminating zero if that
// comes sooner. Without an indent mark the bytes are simply walked, and neither dc nor the tab
// stops are used.
void txApplyCodesTo(HDC dc, const char* s, int32_t n, TxFmtState* st, int tabCount, const int32_t* stops)
{
    if (txstrnchr(s, n, kTxIndent)) {
        // The indent level depends on where the mark falls: measure.
        txMeasureLine(dc, s, n, st, tabCount, stops);
        return;
    }
    int32_t pos = 0;
    while (pos < n && at(s, pos)) {
        unsigned char b = at(s, pos);
        if (b == kTxCodeOpen) {
            pos += txApplyCode(st, s + pos, nullptr, nullptr);
        } else if (b == kTxObjOpen) {
            // An embedded object is passed over whole, so bytes inside it are not taken for codes
            // or returns.
            pos += txObjCodeLen(s + pos);
        } else {
            // Indents last only to the end of their line, so a return clears both fields.
            if (b == kTxReturn) st->indentLevel = st->indentCompanion = 0;
            ++pos;
        }
    }
}
