// Rich-text strings: the byte format every formatted text of both programs
// uses, and the code primitives that walk it.
//
// A rich-text string is bytes ended by one NUL. Formatting travels inline:
//
//   attribute code   27, L, kind, payload (L - 3 bytes), L, 28   (L + 2 bytes)
//   object code      29, L, type, payload (L - 3 bytes), L, 30   (L + 2 bytes)
//
// A payload may hold any byte, 0 included, so nothing here ever searches a
// string for NUL, 13 or 28 byte by byte: a scan at a 27 or 29 steps L + 2
// bytes on, and a backward scan at a 28 or 30 steps back over the code by the
// trailing L and checks that it lands on the opening byte.
//
// Bytes outside codes: 0 end, 5 indent mark, 9 tab, 10 soft line end, 13 hard
// return, 32..255 characters (a lead byte and its trail byte are one).
//
// Text from outside (page files, the clipboard, fields) must pass
// txCheckText before any other scan: only checked text keeps the promises the
// scans rely on (both L copies equal, closing byte in place, every code
// inside the string).
#pragma once
#include <windows.h>
#include <cstdint>

enum : unsigned char {
    kTxEnd = 0,
    kTxIndent = 5,
    kTxTab = 9,
    kTxSoftEol = 10,
    kTxReturn = 13,
    kTxCodeOpen = 27,
    kTxCodeClose = 28,
    kTxObjOpen = 29,
    kTxObjClose = 30,
};

// Attribute code kinds.
enum TxKind : int {
    kTxBoldOn = 1, kTxBoldOff = 2, kTxItalicOn = 3, kTxItalicOff = 4,
    kTxUnderOn = 5, kTxUnderOff = 6, kTxStrikeOn = 7, kTxStrikeOff = 8,
    kTxSubOn = 9, kTxSubOff = 10, kTxSupOn = 11, kTxSupOff = 12,
    kTxHeight = 13, kTxFace = 14, kTxCharSet = 15, kTxOutPrec = 16, kTxClipPrec = 17,
    kTxQuality = 18, kTxPitch = 19, kTxEscapement = 20, kTxOrientation = 21,
    kTxInverseOn = 22, kTxInverseOff = 23, kTxOpaqueOn = 24, kTxOpaqueOff = 25,
    kTxWeight = 32, kTxFitA = 38, kTxFitB = 39, kTxKind40 = 40,
    kTxOffset = 42, kTxPos = 43, kTxAlign = 45, kTxSpacing = 46,
    kTxJustifyOn = 47, kTxJustifyOff = 48, kTxColor = 50, kTxBackColor = 51,
    kTxOverOn = 60, kTxOverOff = 61, kTxWidth = 62, kTxColBreak = 63,
    kTxMoveRect = 65, kTxSetRect = 66, kTxRestoreRect = 67,
    kTxAddTab = 70, kTxDelTab = 71, kTxRepTab = 72, kTxTabArray = 73, kTxAppendTabs = 74,
    kTxGlyph = 75, kTxLeftOffset = 80, kTxRightOffset = 81,
    kTxSpanStart = 96, kTxSpanEnd = 97, kTxTempOn = 98, kTxTempOff = 99,
    kTxLineInfo = 100, kTxPageBreak = 101, kTxSkipOn = 102, kTxSkipOff = 103,
    kTxLinkOn = 110, kTxLinkOff = 111, kTxLinkStart = 112,
    kTxSelOn = 113, kTxSelOff = 114, kTxCaret = 116, kTxAnchor = 117,
    kTxCharSpacing = 180,
};

// Object code types.
enum : int { kTxObjSymbol = 1, kTxObjObject = 2, kTxObjImage = 3 };

// Results of the scans.
enum : int32_t { kTxNone = -1, kTxBroken = -2 };

// String-table texts of the backward scans that meet a broken code.
enum { kTxTextStrChrRev = 979, kTxTextStrChrSkipRev = 981, kTxTextDecrCodes = 982, kTxTextDecrObject = 983 };

// The longest code: L is one byte.
enum { kTxMaxCode = 257 };

// ---- measuring and stepping ----
int32_t txCodeLen(const char* p);
int32_t txCodeEnd(const char* s, int32_t pos);
int32_t txObjCodeLen(const char* p);
int32_t txSkipObjCode(const char* s, int32_t pos);
int txCodeKind(const char* p);
int32_t txSkipCodes(const char* s, int32_t pos);
int32_t txSkipParaCodes(const char* s, int32_t pos);
const char* txSkipAnyCodes(const char* p);
int32_t txCodeBack(const char* s, int32_t pos);
int32_t txObjCodeBack(const char* s, int32_t pos);
int32_t txSkipCodesBack(const char* s, int32_t pos);
const char* txFindCode(const char* p);
const char* txFindKind(const char* p, int kind);
inline char* txFindCode(char* p) { return const_cast<char*>(txFindCode(static_cast<const char*>(p))); }
inline char* txFindKind(char* p, int kind) { return const_cast<char*>(txFindKind(static_cast<const char*>(p), kind)); }
int32_t txDeleteCode(char* s, int32_t pos);
int32_t txDeleteObjCode(char* s, int32_t pos);

// ---- writing: the caller's buffer has room; no NUL is written ----
int32_t txPutFlagCode(char* buf, int kind);
int32_t txPutShortCode(char* buf, int kind, int16_t value);
int32_t txPutIntCode(char* buf, int kind, int32_t value);
int32_t txPutStrCode(char* buf, int kind, const char* text);
int32_t txPutFaceCode(char* buf, const char* face);
int32_t txPutOffsetCode(char* buf, int32_t packed);
int32_t txPutCode(char* buf, int kind, const void* payload);
int32_t txInsertShortCode(char* s, int kind, int16_t value);
int32_t txInsertPosCode(char* s, const int32_t* xy);

// ---- kinds ----
int32_t txCodeSize(int kind, const void* payload);
int txPairKind(int kind);
bool txIsFontKind(int kind);
bool txIsAttrKind(int kind);
bool txIsSubSupKind(int kind);
bool txIsParaKind(int kind);
bool txIsLinkKind(int kind);

// ---- removing and testing ----
int32_t txRemoveCodes(char* s, int kind);
int32_t txRemoveFontCodes(char* s);
int32_t txRemoveParaCodes(char* s);
int32_t txStripAllCodes(char* s);
bool txHasFontCodes(const char* s);
bool txHasJustify(const char* s);
// Well-formed code at p: its length; -1 not a code or malformed frame,
// -3 a kind (type) that stored text never holds; object codes answer -2 for a
// wrong closing byte. `room` bounds the bytes that may be read from p.
int32_t txCheckCode(const char* p, int32_t room = INT32_MAX);
int32_t txCheckObjCode(const char* p, int32_t room = INT32_MAX);
// Length of a well-formed string, -1 otherwise. `room` is the number of
// bytes the caller holds from s (the NUL included): every code must end before
// the NUL inside it. Text from files, the clipboard and fields passes its
// block's size.
int32_t txCheckText(const char* s, int32_t room = INT32_MAX);

// ---- LOGFONT attributes (kinds 1, 3, 5, 7; 30 = plain) ----
bool txLfGetAttr(const LOGFONTA* lf, int kind);
void txLfSetAttr(LOGFONTA* lf, int kind, bool on);

// ---- string library: codes are units, only bytes outside codes are seen ----
int32_t txstrlen(const char* s);
char* txstrcpy(char* dst, const char* src);
char* txstrcat(char* dst, const char* src);
const char* txstrchr(const char* s, int c);
const char* txstrnchr(const char* s, int32_t n, int c);
const char* txstrchrrev(const char* s, int32_t pos, int c);
const char* txstrpbrk(const char* s, const char* set);
int32_t txstrrevpbrk(const char* s, int32_t pos, const char* set);
int txstrstr(const char* s, const char* text, int32_t* start, int32_t* end);
int txstristr(const char* s, const char* text, int32_t* start, int32_t* end);
void txstrremove(char* s, int c);
// Case conversion steps over double-byte characters of the code page (0 =
// the system's ANSI code page) so trail bytes are never changed.
void txstrupr(char* s, int codePage = 0);
void txstrlwr(char* s, int codePage = 0);
void txstrcapwords(char* s, int codePage = 0);
int32_t txNextPos(const char* s, int32_t pos);
int32_t txNextCharPos(const char* s, int32_t pos, int codePage);
int32_t txNextDbcsPos(const char* s, int32_t pos);
int32_t txstrdecrindex(const char* s, int32_t pos);
int32_t txSkipRun(const char* s, int32_t pos, int c);
int32_t txstrchrskiprev(const char* s, int32_t pos, int c);
const char* txNextWord(const char* p);
int32_t txCharCount(const char* s, bool countObjects);
int32_t txCharCountAll(const char* s);
struct TxFmtState;
int32_t txCharCountMb(const char* s, bool countObjects, TxFmtState* state);
bool txHasText(const char* s, bool countObjects);
const char* txCharAt(const char* s, int32_t n);
bool txTruncate(char* s, int32_t n);
const char* txNextLine(const char* p, int32_t* count, int32_t* countWithReturn);
int32_t txLineCount(const char* s);
bool txIsLeadByte(int codePage, const char* p);
// The double-byte switch of the program: when off, every byte is a character
// of its own for the glyph boxes and the dump.
bool txDbcsEnabled();
void txSetDbcsEnabled(bool on);

inline char* txstrchr(char* s, int c) { return const_cast<char*>(txstrchr(static_cast<const char*>(s), c)); }
inline char* txCharAt(char* s, int32_t n) { return const_cast<char*>(txCharAt(static_cast<const char*>(s), n)); }
