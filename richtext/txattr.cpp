// Format commands over whole text objects and simple-text blocks.
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txplain.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "richtext/txshared.h"
#include "foundation/fnt.h"
#include "model/objgeom.h"
#include "model/obtypesize.h"
#include "model/objtypes.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Applies a setting to a whole text object: the base format changes under a lock, the codes in the
// text that compete with it are removed or rewritten, and the layout is redone once the lock is
// gone. Rich text goes through editText, which works in place because its edits cannot lengthen
// the text; simple blocks go through editSimple, which edits a copy and stores it back. Storing or
// fitting can answer another handle, so callers go on with the returned one. Switching between
// horizontal and vertical combines these steps: choose a face, write the format, turn the frame,
// set the flags, then store the text again.
bool isAttrKind(int kind)
{
    return kind == kTxBoldOn || kind == kTxItalicOn || kind == kTxUnderOn || kind == kTxStrikeOn;
}

// Removes the codes of the kind and its pair (plain: kinds 1 to 8) in place;
// answers the new length.
int32_t removeAttrCodes(char* t, int kind)
{
    int32_t len = txstrlen(t);
    if (kind == kTxAttrPlain) {
        // Plain is a command and has no pair, so the eight on and off kinds are removed one by
        // one.
        for (int k = kTxBoldOn; k <= kTxStrikeOff; ++k) len = txRemoveCodes(t, k);
    } else {
        txRemoveCodes(t, kind);
        // txPairKind answers 0 for a kind without a pair, and txRemoveCodes takes 0 as every kind.
        // Callers therefore let just the paired attribute kinds through to this branch: kind 1
        // removes 1, then 2.
        len = txRemoveCodes(t, txPairKind(kind));
    }
    return len;
}

// On when the font has it and no code turning it off has a character after it.
bool attrOf(const LOGFONTA* lf, const char* text, int kind)
{
    // The base font decides first. Text that is bold through codes over a regular font answers
    // false.
    if (!isAttrKind(kind) || !txLfGetAttr(lf, kind)) return false;
    const int off = txPairKind(kind);
    for (const char* p = text ? txFindKind(text, off) : nullptr; p && at(p); p = txFindKind(p + txCodeLen(p), off))
        if (txCountVisible(p, false) > 0) return false;
    return true;
}

// Edits the text of a type-40 object in place (it never grows) and stores
// its new length.
template <class Edit>
bool editText(GmHandle h, Edit edit)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return false;
    // Null when the object has no text. The edit still runs then, so the format changes, and it
    // must test the pointer itself.
    char* t = txTextOf(r.get());
    edit(f, t);
    if (t) {
        int32_t len = txstrlen(t);
        // The stored length counts the closing NUL, except that empty text is stored as 0: "abc"
        // gives 4, "" gives 0.
        f->textLen = len ? len + 1 : 0;
    }
    txCalcSizeLocked(r.get());
    return true;
}

// The relayout after a change of the font: fixed frames re-wrap, other
// text recomputes its width.
GmHandle afterFontChange(HWND owner, GmHandle h, bool fitOnlyWithText)
{
    txCalcSize(h);
    txRemeasureLines(h);
    if (txIsFixedFrame(h)) {
        // A fixed frame with a text length of 1 or less keeps its size when the caller asks for
        // that, as txSetSize does.
        if (fitOnlyWithText && txGetTextLen(h) <= 1) return h;
        return txRelayoutFit(owner, h);
    }
    txRelayout(h, true, true);
    return h;
}

// Sets the low byte (or the whole word) of every code of the kind.
void setCodePayloads(char* t, int kind, uint16_t value, bool lowByteOnly)
{
    // Searching on from the end of the code just changed keeps payload bytes from being taken for
    // a new code. Overwriting a payload leaves the length of the text as it was.
    for (char* p = t ? txFindKind(t, kind) : nullptr; p && *p; p = txFindKind(p + txCodeLen(p), kind)) {
        if (lowByteOnly) {
            // The payload starts at byte 3, after the opening byte, the length and the kind. Its
            // low byte comes first, and the high byte keeps its value.
            p[3] = static_cast<char>(value & 0xFF);
        } else {
            memcpy(p + 3, &value, 2);
        }
    }
}

// Codes left behind would switch parts of the text back to the former face or angle, against the
// new base font.
void removeFaceCodes(char* t)
{
    txRemoveCodes(t, kTxFace);
    txRemoveCodes(t, kTxOrientation);
    txRemoveCodes(t, kTxEscapement);
}

bool faceInstalled(const char* face) { return face && *face && fntFaceExists(nullptr, 0, face, nullptr) != 0; }

// The frame turned a quarter: width and height swap, one corner stays.
void turnFrame(GmHandle h, bool keepRight)
{
    PageRect rc;
    obGetRect(h, &rc);
    // Both sides are taken before anything moves. A frame with left 10, right 110, top 20 and
    // bottom 60 becomes 100 high and 40 wide: left 70 to right 110 with keepRight, otherwise left
    // 10 to right 50.
    const int32_t w = rc.right - rc.left, hh = rc.bottom - rc.top;
    PageRect n = rc;
    n.bottom = n.top + w;
    if (keepRight) n.left = n.right - hh;
    else n.right = n.left + hh;
    obSetRect(h, &n);
    GmLock<ObjRec> r(h);
    if (!txFormatOf(r.get())) return;
    int32_t size[2];
    // The two sizes lie behind the header and a name of variable length, so they may be unaligned
    // and are copied out rather than read through a pointer.
    unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + r->nameLen;
    memcpy(size, d, 8);
    obSetTypeSize(h, size[1], size[0]);
}

// The text with the face, orientation and escapement codes removed, stored
// again and re-wrapped.
GmHandle restoreText(HWND owner, GmHandle h)
{
    GmHandle text = txGetText(h);
    // An object without text still has to be stored once, so that it takes up the new format.
    if (!text) return txSetText(owner, h, "", kTxKindRich);
    GmHandle out;
    {
        // The inner block ends the lock before the copy is freed; the text must stay locked while
        // txSetText reads it.
        GmLock<char> t(text);
        removeFaceCodes(t.get());
        out = txSetText(owner, h, t.get(), kTxKindRich);
    }
    gmFree(text);
    return out;
}

} // namespace

GmHandle txSetAttr(HWND owner, GmHandle h, int kind, bool on)
{
    if (!isAttrKind(kind) && kind != kTxAttrPlain) return h;
    if (!editText(h, [kind, on](TxFormat* f, char* t) {
            if (t) removeAttrCodes(t, kind);
            // For the plain command the value of on plays no part: weight 400 and no attributes
            // result either way.
            txLfSetAttr(&f->font, kind, on);
        }))
        return h;
    return afterFontChange(owner, h, false);
}

bool txGetAttr(GmHandle h, int kind)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    return f && attrOf(&f->font, txTextOf(r.get()), kind);
}

GmHandle txSetFont(HWND owner, GmHandle h, const LOGFONTA* lf)
{
    if (!lf || !editText(h, [lf](TxFormat* f, char* t) {
            // Subscript and superscript codes, kinds 9 to 12, are not font codes and stay in the
            // text.
            if (t) txRemoveFontCodes(t);
            f->font = *lf;
        }))
        return h;
    return afterFontChange(owner, h, false);
}

GmHandle txSetSize(HWND owner, GmHandle h, int32_t height)
{
    if (!editText(h, [height](TxFormat* f, char* t) {
            if (t) txRemoveCodes(t, kTxHeight);
            f->font.lfHeight = height;
        }))
        return h;
    return afterFontChange(owner, h, true);
}

bool txSetAlign(HWND owner, GmHandle h, uint16_t align)
{
    bool vertical = false;
    if (!editText(h, [align, &vertical](TxFormat* f, char* t) {
            f->align = align;
            // Alignment codes are rewritten, not removed, so they stay where they are and carry
            // the new value.
            setCodePayloads(t, kTxAlign, align, false);
            // Noted here because the format can be reached just while the record is locked.
            vertical = (f->flags & kTxfVertical) != 0;
        }))
        return false;
    txRemeasureLines(h);
    if (!vertical) txFitHeight(owner, h);
    return true;
}

bool txSetSpacing(HWND owner, GmHandle h, int quarters)
{
    bool vertical = false;
    if (!editText(h, [quarters, &vertical](TxFormat* f, char* t) {
            // Base and codes both keep the low byte, so they agree even for a large value: 260 is
            // stored as 4 in both.
            f->lineSpacing = static_cast<uint8_t>(quarters);
            setCodePayloads(t, kTxSpacing, static_cast<uint16_t>(quarters), true);
            vertical = (f->flags & kTxfVertical) != 0;
        }))
        return false;
    txRemeasureLines(h);
    // Lines of vertical text stand side by side, so their spacing changes the width of the frame
    // instead of its height.
    if (vertical) txFitVertWidth(owner, h);
    else txFitHeight(owner, h);
    return true;
}

namespace {
// The answer tells whether the object has a text format, not the new state of the flag.
bool setFlag(GmHandle h, int32_t bit, int mode)   // 1 set, 0 clear, -1 flip
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    if (!f) return false;
    if (mode < 0) f->flags ^= bit;
    else if (mode) f->flags |= bit;
    else f->flags &= ~bit;
    return true;
}
bool hasFlag(GmHandle h, int32_t bits)
{
    GmLock<ObjRec> r(h);
    TxFormat* f = txFormatOf(r.get());
    // One matching bit is enough, which lets txIsAnyVertical ask for two flags at once.
    return f && (f->flags & bits) != 0;
}
} // namespace

void txSetFrameWrap(GmHandle h)
{
    if (setFlag(h, kTxfWrap, 1)) txRelayout(h, true, true);
}

void txClearFrameWrap(GmHandle h)
{
    if (setFlag(h, kTxfWrap, 0)) txRelayout(h, true, true);
}

void txToggleFrameWrap(GmHandle h)
{
    // The flag flips for a fixed frame too, but the relayout is left out there.
    if (setFlag(h, kTxfWrap, -1) && !txIsFixedFrame(h)) txRelayout(h, true, true);
}

void txSetVertical(GmHandle h, bool on)
{
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return;
        // Cleared in both directions: vertical text gets its angle from the font, and kObfNoRotate
        // then bars turning the object as well.
        r->rotation = 0;
        if (on) f->flags |= kTxfVertical;
        else f->flags &= ~kTxfVertical;
        if (on) txLfVertical(&f->font);
        else f->font.lfEscapement = f->font.lfOrientation = 0;
    }
    obSetFlags(h, kObfNoRotate, on);
}

void txSetVertRightToLeft(GmHandle h, bool on) { setFlag(h, kTxfRightToLeft, on ? 1 : 0); }
bool txIsVertical(GmHandle h) { return hasFlag(h, kTxfVertical); }
bool txIsVertRightToLeft(GmHandle h) { return hasFlag(h, kTxfRightToLeft); }
bool txIsAnyVertical(GmHandle h) { return hasFlag(h, kTxfVertical | kTxfRightToLeft); }

bool txIsVerticalFace(const char* face) { return face && face[0] == '@' && faceInstalled(face); }

// Tenths of a degree: 270 degrees counter-clockwise, so the text runs downwards.
void txLfVertical(LOGFONTA* lf) { lf->lfEscapement = lf->lfOrientation = 2700; }

bool txMakeVertical(HWND owner, GmHandle h)
{
    TxFormat fmt;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return false;
        // Works on a copy, so that no lock is held while a font chooser is open and nothing has
        // changed if the user cancels.
        fmt = *f;
    }
    LOGFONTA lf = fmt.font;
    if (!txIsVerticalFace(lf.lfFaceName)) {
        char at[LF_FACESIZE + 2];
        snprintf(at, sizeof at, "@%.*s", LF_FACESIZE - 1, lf.lfFaceName);
        // With the "@" in front, a face of 31 characters becomes 32 and no longer fits lfFaceName
        // with its NUL; the user chooses a font then.
        if (strlen(at) < LF_FACESIZE && faceInstalled(at)) {
            strcpy(lf.lfFaceName, at);
        } else {
            int32_t changed = 0;
            if (!fntChooseVerticalFont(owner, &lf, &changed)) return false;
        }
    }
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return false;
        f->font = lf;
        // With bit 0x4 set, the bits in 0x1C stay, 0x2 is added and the rest are dropped: 0x105
        // becomes 0x6.
        if (f->align & 0x4) f->align = static_cast<uint16_t>((f->align & 0x1C) | 0x2);
    }
    turnFrame(h, true);
    txSetVertical(h, true);
    txSetVertRightToLeft(h, true);
    // Comes last, so that the text is wrapped with the new font, frame and flags in place.
    restoreText(owner, h);
    return true;
}

bool txMakeHorizontal(HWND owner, GmHandle h)
{
    TxFormat fmt;
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return false;
        fmt = *f;
    }
    const bool rtl = (fmt.flags & kTxfRightToLeft) != 0;
    LOGFONTA lf = fmt.font;
    if (lf.lfFaceName[0] == '@') {
        if (faceInstalled(lf.lfFaceName + 1)) {
            // The length of the name with its "@" equals the rest plus the NUL: "@Abc" moves 4
            // bytes. The ranges overlap, hence memmove.
            memmove(lf.lfFaceName, lf.lfFaceName + 1, strlen(lf.lfFaceName));
        } else {
            int32_t changed = 0;
            if (!fntChooseFont(owner, &lf, &changed)) return false;
        }
    }
    {
        GmLock<ObjRec> r(h);
        TxFormat* f = txFormatOf(r.get());
        if (!f) return false;
        f->font = lf;
        // Takes back the alignment txMakeVertical sets: 0x6 masked with 0x103 is 0x2, so it
        // returns to 0.
        if (rtl && (f->align & 0x103) == 0x2) f->align = 0;
    }
    turnFrame(h, false);
    txSetVertical(h, false);
    txSetVertRightToLeft(h, false);
    restoreText(owner, h);
    return true;
}

// ---- simple-text blocks ----

GmHandle txNewSimpleText(GmHandle rec, const LOGFONTA* lf, int16_t align, int16_t frameStyle, int32_t corner)
{
    GmHandle h = rec ? gmReAlloc(rec, kTxSimpleFixed) : gmReAlloc(nullptr, kTxSimpleFixed);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    // Wipes a reused record completely; the name length becomes 0, which is why the block can be
    // addressed right behind the header.
    memset(r.get(), 0, kTxSimpleFixed);
    r->length = kTxSimpleFixed;
    r->type = kObtLabel;
    TxSimpleBlock* b = reinterpret_cast<TxSimpleBlock*>(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize);
    if (lf) b->font = *lf;
    b->align = align;
    b->frameStyle = frameStyle;
    b->frameCorner = corner;
    return h;
}

GmHandle txNewSimpleTextWith(GmHandle rec, const LOGFONTA* lf, int16_t align, int16_t frameStyle, int32_t corner,
                             const char* text)
{
    GmHandle h = txNewSimpleText(rec, lf, align, frameStyle, corner);
    if (!h) return nullptr;
    return txSetSimpleText(h, text);
}

namespace {
// Edits the simple text in a copy and stores it back.
template <class Edit>
GmHandle editSimple(GmHandle h, Edit edit)
{
    GmHandle text = txGetSimpleText(h);
    if (!text) return h;
    GmHandle out;
    {
        GmLock<char> t(text);
        edit(t.get());
        out = txSetSimpleText(h, t.get());
    }
    gmFree(text);
    // If storing fails, the caller keeps the old handle.
    return out ? out : h;
}
} // namespace

GmHandle txSetSimpleAlign(GmHandle h, int16_t align)
{
    {
        // The lock ends before editSimple, which stores the text and may replace the record.
        GmLock<ObjRec> r(h);
        TxSimpleBlock* b = txSimpleOf(r.get());
        if (!b) return h;
        b->align = align;
    }
    return editSimple(h, [](char* t) { txRemoveCodes(t, kTxAlign); });
}

int16_t txGetSimpleAlign(GmHandle h)
{
    GmLock<ObjRec> r(h);
    TxSimpleBlock* b = txSimpleOf(r.get());
    return b ? b->align : 0;
}

void txSetSimpleFrame(GmHandle h, int16_t frameStyle, int32_t corner)
{
    GmLock<ObjRec> r(h);
    TxSimpleBlock* b = txSimpleOf(r.get());
    if (!b) return;
    b->frameStyle = frameStyle;
    b->frameCorner = corner;
}

void txGetSimpleFrame(GmHandle h, int16_t* frameStyle, int32_t* corner)
{
    GmLock<ObjRec> r(h);
    TxSimpleBlock* b = txSimpleOf(r.get());
    if (frameStyle) *frameStyle = b ? b->frameStyle : 0;
    if (corner) *corner = b ? b->frameCorner : 0;
}

GmHandle txSetSimpleAttr(HWND, GmHandle h, int kind, bool on)
{
    if (!isAttrKind(kind) && kind != kTxAttrPlain) return h;
    {
        GmLock<ObjRec> r(h);
        TxSimpleBlock* b = txSimpleOf(r.get());
        if (!b) return h;
        txLfSetAttr(&b->font, kind, on);
    }
    GmHandle out = editSimple(h, [kind](char* t) { removeAttrCodes(t, kind); });
    // Uses the handle from the edit, since h may be outdated by then.
    return txRelayoutSimple(out);
}

bool txGetSimpleAttr(GmHandle h, int kind)
{
    LOGFONTA lf;
    {
        GmLock<ObjRec> r(h);
        TxSimpleBlock* b = txSimpleOf(r.get());
        if (!b) return false;
        // The font is copied out so that the record is no longer locked while the text is fetched.
        lf = b->font;
    }
    GmHandle text = txGetSimpleText(h);
    bool on;
    {
        GmLock<char> t(text);
        on = attrOf(&lf, t.get(), kind);
    }
    gmFree(text);
    return on;
}
