// The format block of a text object: the base font and paragraph format of
// the whole text, its frame, borders, tab stops and columns.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TxFormat {
    LOGFONTA font;          // height in page units, negative = character height
    int32_t flags;          // kTxf* below
    uint16_t align;         // 0 left, 0x1 centre, 0x2 right, 0x100 justified; 0x1C vertical placement
    uint8_t background;     // 1 transparent, 2 opaque
    uint8_t lineSpacing;    // quarters of a line; 0 means 4
    int16_t frameStyle;
    int32_t frameCorner;    // low word x, high word y
    uint8_t hBorder;        // points
    uint8_t vBorder;        // points
    int32_t tabCount;
    int32_t tabSpacing;     // 0 or less means 720
    int32_t textLen;        // bytes with the NUL; 0 = no text
    int16_t columnCount;
    int16_t columnRule;
    int16_t layoutFlags;
    int16_t charSpacing;    // tenths of a point
    int32_t originX;
    int32_t originY;
    int16_t ruledPen;
    uint16_t ruledExtra;    // tenths of a point
    int16_t fixedPitch;
    int16_t reserved;
    uint8_t unsaved[10];
};
#pragma pack(pop)
static_assert(sizeof(TxFormat) == 122, "format block is 122 bytes");
static_assert(offsetof(TxFormat, flags) == 60, "flags at 60");
static_assert(offsetof(TxFormat, align) == 64, "alignment at 64");
static_assert(offsetof(TxFormat, background) == 66, "background at 66");
static_assert(offsetof(TxFormat, lineSpacing) == 67, "line spacing at 67");
static_assert(offsetof(TxFormat, frameStyle) == 68, "frame style at 68");
static_assert(offsetof(TxFormat, frameCorner) == 70, "frame corner at 70");
static_assert(offsetof(TxFormat, hBorder) == 74, "borders at 74");
static_assert(offsetof(TxFormat, tabCount) == 76, "tab count at 76");
static_assert(offsetof(TxFormat, tabSpacing) == 80, "tab spacing at 80");
static_assert(offsetof(TxFormat, textLen) == 84, "text length at 84");
static_assert(offsetof(TxFormat, columnCount) == 88, "column count at 88");
static_assert(offsetof(TxFormat, columnRule) == 90, "column rule at 90");
static_assert(offsetof(TxFormat, layoutFlags) == 92, "layout flags at 92");
static_assert(offsetof(TxFormat, charSpacing) == 94, "character spacing at 94");
static_assert(offsetof(TxFormat, originX) == 96, "origin at 96");
static_assert(offsetof(TxFormat, ruledPen) == 104, "ruled pen at 104");
static_assert(offsetof(TxFormat, ruledExtra) == 106, "ruled extra at 106");
static_assert(offsetof(TxFormat, fixedPitch) == 108, "fixed pitch at 108");
static_assert(offsetof(TxFormat, reserved) == 110, "reserved at 110");

enum : int32_t {
    kTxfFixed = 0x1,
    kTxfWrap = 0x8,
    kTxfTableCell = 0x10,
    kTxfVertical = 0x80,
    kTxfPlainBox = 0x200,
    kTxfRightToLeft = 0x800,
    kTxfOrigin = 0x1000000,
    kTxfNodes = 0x2000000,
    kTxfCurve = 0x4000000,
    kTxfRuled = 0x10000000,
    kTxfPlainOnly = 0x40000000,
};
