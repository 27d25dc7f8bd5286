// The DataView's records: the instance (one per view window, also the 232
// bytes at offset 40 of the layout file), the column entry and the record
// transfer packet. All integers little-endian; handles are 32-bit.
//
// DvInstance (232 bytes):
//   0 size 232 | 4 kind 305 | 6 version 1 | 8 columnCount | 12 rowCount
//   16 LOGFONT (60) | 76 charWidth | 80 lineHeight | 84 numberWidth
//   88 nameWidth | 92 timeWidth | 96 defaultWidth | 100 headerHeight
//   104 rowHeight | 108 minWidth | 112 firstColumn | 116 firstRow
//   120 selColumn | 124 selRow | 128 xferCommand | 130 owner | 134 flags
//   136 db | 140 dir | 144 columns | 148 rows | 152 unsaved | 153 clickActivated
//   154 title | 158 undoData | 162 undoKind | 164 two reserved handles
//   172 busy | 174 askedFileTime | 178 reserved | 186 timeStyle | 188 fileTime
//   | 192 reserved
//   handle | 196 reserved | 220 sortFlags | 222 sortKeyLength | 224 reserved
// DvColumn (18 bytes): 0 running field index | 2 field block | 4 width |
//   8 data type | 10 format code | 14 offset of the field entry in the FormID
//   (its name 6 bytes further).
// Column block: i32 length 18 n + 6, i16 307, the n entries.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "rtdatabase/rcdxfer.h"

#pragma pack(push, 1)
struct DvInstance {
    uint32_t size;
    int16_t kind;
    uint8_t version;
    uint8_t pad;
    int32_t columnCount;
    int32_t rowCount;
    LOGFONTA font;
    int32_t charWidth;
    int32_t lineHeight;
    int32_t numberWidth;
    int32_t nameWidth;
    int32_t timeWidth;
    int32_t defaultWidth;
    int32_t headerHeight;
    int32_t rowHeight;
    int32_t minWidth;
    int32_t firstColumn;
    int32_t firstRow;
    int32_t selColumn;
    int32_t selRow;
    int16_t xferCommand;
    HWND owner;
    uint16_t flags;
    GmHandle db;
    GmHandle dir;
    GmHandle columns;
    GmHandle rows;
    uint8_t unsaved;
    uint8_t clickActivated;
    GmHandle title;
    GmHandle undoData;
    int16_t undoKind;
    GmHandle reserved1[2];
    uint16_t busy;
    int32_t askedFileTime;   // the file time the reload question was asked for
    uint8_t reserved2[8];
    int16_t timeStyle;
    int32_t fileTime;
    GmHandle reserved3;
    uint8_t reserved4[24];
    uint16_t sortFlags;
    int16_t sortKeyLength;
    uint8_t reserved5[8];
};

struct DvColumn {
    int16_t field;
    int16_t block;
    int32_t width;
    int16_t dataType;
    int32_t format;
    int32_t entryOffset;
};

#pragma pack(pop)

static_assert(sizeof(LOGFONTA) == 60, "the grid font is an ANSI LOGFONT");
static_assert(sizeof(DvInstance) == 232, "instance is 232 bytes");
static_assert(offsetof(DvInstance, font) == 16, "font at 16");
static_assert(offsetof(DvInstance, charWidth) == 76, "charWidth at 76");
static_assert(offsetof(DvInstance, timeWidth) == 92, "timeWidth at 92");
static_assert(offsetof(DvInstance, minWidth) == 108, "minWidth at 108");
static_assert(offsetof(DvInstance, firstColumn) == 112, "firstColumn at 112");
static_assert(offsetof(DvInstance, xferCommand) == 128, "xferCommand at 128");
static_assert(offsetof(DvInstance, owner) == 130, "owner at 130");
static_assert(offsetof(DvInstance, flags) == 134, "flags at 134");
static_assert(offsetof(DvInstance, db) == 136, "db at 136");
static_assert(offsetof(DvInstance, columns) == 144, "columns at 144");
static_assert(offsetof(DvInstance, unsaved) == 152, "unsaved at 152");
static_assert(offsetof(DvInstance, title) == 154, "title at 154");
static_assert(offsetof(DvInstance, undoKind) == 162, "undoKind at 162");
static_assert(offsetof(DvInstance, busy) == 172, "busy at 172");
static_assert(offsetof(DvInstance, askedFileTime) == 174, "askedFileTime at 174");
static_assert(offsetof(DvInstance, timeStyle) == 186, "timeStyle at 186");
static_assert(offsetof(DvInstance, fileTime) == 188, "fileTime at 188");
static_assert(offsetof(DvInstance, sortFlags) == 220, "sortFlags at 220");
static_assert(offsetof(DvInstance, sortKeyLength) == 222, "sortKeyLength at 222");
static_assert(sizeof(DvColumn) == 18, "column entry is 18 bytes");
static_assert(offsetof(DvColumn, width) == 4, "width at 4");
static_assert(offsetof(DvColumn, dataType) == 8, "data type at 8");
static_assert(offsetof(DvColumn, format) == 10, "format at 10");
static_assert(offsetof(DvColumn, entryOffset) == 14, "entry offset at 14");
static_assert(sizeof(RcdXfer) == 48, "transfer packet is 48 bytes");
static_assert(offsetof(RcdXfer, name) == 16, "name at 16");

enum {
    kDvInstanceSize = 232,
    kDvInstanceKind = 305,
    kDvColumnBlockKind = 307,
    kDvColumnSize = 18,
    kDvColumnHead = 6,
    kDvLayoutInstanceAt = 40,
    kDvLayoutFormIdAt = 272,
    kDvMetricMin = 1,
    kDvMetricMax = 1000,
    kDvWidthMax = 32767,
    kDvTextMax = 80,
    kDvEdgeSlop = 4,
    kDvCascadeMax = 17,
};
extern const char kDvLayoutType[];   // "DATAVIEW"
extern const char kDvLayoutExt[];    // "DVE"

// ---- the column list (pure: no window) ----
// A list of every field of the FormID (reusing the old block), width each.
GmHandle dvBuildColumns(GmHandle old, GmHandle formId, int32_t* count, int32_t width);
GmHandle dvPackColumns(GmHandle list, int32_t n);
// The entries of a column block (a new list), none when the block is
// shorter than 7 bytes, its length word is not 18 n + 6 within the block,
// n is 0 or the kind is not 307.
GmHandle dvUnpackColumns(GmHandle block, int32_t* count);
bool dvCheckColumns(GmHandle formId, GmHandle list, int32_t n);
// The field name of a column (cut to 31) into out (32 bytes).
bool dvColumnName(GmHandle formId, const DvColumn* c, char* out);

// ---- cell texts (pure) ----
// The text a cell shows for a value block of `held` bytes, column format
// code given, into out (at least 128 bytes).
void dvCellText(const uint8_t* block, uint32_t held, int32_t format, char* out);
// The record-number column's width rule: '5' repeated two more times than
// the count's decimal digits.
int dvNumberDigits(int32_t count);
