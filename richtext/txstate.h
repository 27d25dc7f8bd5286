// The format state: font and character and paragraph properties in force at
// a position of rich text, what each code does to it, and the two ways back
// from states to codes (the full set, the difference of two states).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct TxFmtState {
    LOGFONTA font;            // heights and widths in page units
    int32_t codePage;         // follows the character set
    uint32_t textColor;       // 0x00BBGGRR
    uint32_t backColor;
    uint16_t align;           // alignment word (0 left, 1 centre, 2 right, 0x100 justified; 0x1C vertical)
    uint8_t subscript;
    uint8_t superscript;
    uint8_t inverse;
    uint8_t bkMode;           // 1 transparent, 2 opaque
    uint8_t lineSpacing;      // quarters of a line; never 0
    uint8_t indentLevel;
    uint8_t indentCompanion;
    uint8_t justify;
    uint8_t overstrike;
    uint8_t hyperlink;
    uint8_t selection;
    uint8_t temporary;
    uint8_t skip;
    int16_t leftOffset;
    int16_t rightOffset;
    uint16_t layoutFlags;     // 0x2 ruled plain text, 0x4 vertical, 0x8 vertical right to left
    RECT frame;
    RECT textRect;
    int32_t hBorder;
    int32_t vBorder;
    int16_t columnCount;
    int16_t currentColumn;
    uint16_t columnFlags;     // 0x1: a column break waits
    int16_t fixedPitch;
    int16_t charSpacing;      // tenths of a point
    int16_t lineExtra;        // tenths of a point
    uint8_t reserved[12];
};
#pragma pack(pop)
static_assert(sizeof(TxFmtState) == 157, "format state is 157 bytes");
static_assert(offsetof(TxFmtState, codePage) == 60, "code page after the font");
static_assert(offsetof(TxFmtState, frame) == 93, "frame after the layout flags");

// Code page of a character set: 0 stands for the system's ANSI code page and
// 1 for its OEM code page.
int txCodePageOf(int charSet);

int32_t txApplyCodeEx(TxFmtState* st, const char* p, int32_t originX, int32_t originY, int32_t* x, int32_t* y,
                      int32_t* packed, int32_t* angle, bool* fontChanged);
int32_t txApplyCode(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged);
int32_t txApplyCodeRun(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged);
int32_t txApplyRunNoLink(TxFmtState* st, const char* p, int32_t* packed, bool* fontChanged);
// Applies the codes of the first n bytes; a stretch holding an indent mark is
// measured as a line on dc so the indent level is found.
void txApplyCodesTo(HDC dc, const char* s, int32_t n, TxFmtState* st, int tabCount, const int32_t* stops);
void txApplyOffCodes(const char* s, TxFmtState* st);
int32_t txCodeAngle(const char* p, int32_t* len);
void txApplyGlyphCode(const char* p, TxFmtState* st, int32_t* x, int32_t* y);

int32_t txStateCodesSize(const TxFmtState* st);
int16_t txPutStateCodes(char* buf, const TxFmtState* st);
// New block (the caller frees) with the full code set and a NUL.
GmHandle txStateToCodes(const TxFmtState* st);
int32_t txDiffCodesSize(const TxFmtState* from, const TxFmtState* to);
int16_t txPutDiffCodes(char* buf, const TxFmtState* from, const TxFmtState* to);
