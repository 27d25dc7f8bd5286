// The table block: the type data of table and report objects.
//
// In memory (little-endian):
//   +0    head, 122 bytes (TbHead)
//   +122  extension area of head.extSize bytes: a 16-byte head (TbExtHead)
//         and a tagged entry list
//   then  C int32 column widths and R int32 row heights (page units)
//   then  C x R cells of 90 bytes (TbCell), row by row
//   then  the cell-extra area (head.extraBytes): one 16 + n byte block per
//         entry cell (TbCellExtra head, then its tagged list)
//   then  the text pool (head.textBytes): one NUL-ended rich text per cell
// The page files keep the same order with a 112-byte head and 80-byte cells
// (their fonts are the 50-byte file font).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "formlogic/tagrec.h"

#pragma pack(push, 1)
struct TbHead {
    int16_t frameStyle;    // field frame word: low byte the kind, bits 8-11 the line
    uint8_t tabSeq;        // 1 along the rows, 0 down the columns
    uint8_t hdrCol;        // 1: divider after the first column
    uint8_t hdrRow;        // 1: divider after the first row
    uint8_t flags;         // 0x80 vertical text
    int16_t columns;       // C
    int16_t rows;          // R
    int32_t defColWidth;
    int32_t defRowHeight;
    int16_t hdrColStyle;   // line-style word; high byte 0x0F draws no line
    int32_t hdrColColor;
    int16_t hdrRowStyle;
    int32_t hdrRowColor;
    int16_t extSize;       // 16 + the entry list's bytes
    int32_t cellBytes;     // C x R x the cell record length
    int32_t extraBytes;    // cell-extra area
    int32_t textBytes;     // text pool
    int16_t cellDlgKind;   // 0 tables, 2 report tables
    int32_t frameCorner;   // packed corner of a rounded frame
    uint8_t format;        // data format generation; 0 and 1 are too old to read
    uint8_t fontFlags;     // 1: plain cells use the table font; 2: entry cells do
    uint8_t reserved52[2];
    int16_t defBorder;     // border word of new cells
    int16_t defAlign;
    uint16_t defEditOpts;  // edit-option word of new cells
    LOGFONTA font;
    uint8_t firstRowOffset;   // report tables: points to the first data row
    uint8_t reserved121;
};

struct TbExtHead {
    int16_t a;             // 14 and 6 for tables, 3 and 6 for report tables;
    int16_t b;             // nothing reads them
    int32_t zero;
    uint32_t mask;
    int16_t count;
    int16_t bytes;
};

struct TbCell {
    uint8_t column;        // in a covered cell the anchor's
    uint8_t row;
    int16_t border;        // sides 1 left, 2 right, 4 top, 8 bottom; bits 8-11 the line
    int16_t align;
    int16_t editOpts;
    int32_t frameColor;
    int32_t textColor;
    int32_t backColor;
    uint8_t colSpan;       // anchor of a join: columns it covers; 0 not joined
    uint8_t rowSpan;
    LOGFONTA font;
    int32_t textOffset;    // into the text pool; -1 none, -2 covered by a join
    int32_t extraOffset;   // into the cell-extra area; -1 none
};

struct TbCellExtra {
    int16_t dataType;
    int16_t focus;
    int32_t displayFormat;
    uint32_t mask;
    int16_t count;
    int16_t bytes;         // n; the block is 16 + n bytes
};

struct TbAltRowExt {
    int16_t firstRow;
    int32_t colour;
    int32_t zero;
};

// The data-commit entry: which column's values go into which field.
struct TbCommitExt {
    int32_t length;        // 56
    int16_t column;
    char field[32];
    int32_t action;        // 1 add, 2 subtract, 3 replace
    uint8_t zero[14];
};

// What the entry-cell commands exchange with a cell and its extra block.
struct TbEntryDesc {
    int32_t align;
    int16_t dataType;
    int16_t focus;
    int32_t displayFormat;
    LOGFONTA font;
    int32_t editOpts;
};
#pragma pack(pop)

// The database-interface entry (0x8000) is a tagged record of its own; its
// list holds the database path (4), the column links (8), the key link (1)
// and, for report tables, a second key link (256).
typedef TagRec TbDbInterface;

static_assert(sizeof(LOGFONTA) == 60, "the platform font is 60 bytes");
static_assert(sizeof(TbHead) == 122, "table head is 122 bytes");
static_assert(offsetof(TbHead, tabSeq) == 2, "tab sequence at 2");
static_assert(offsetof(TbHead, flags) == 5, "flags at 5");
static_assert(offsetof(TbHead, columns) == 6, "columns at 6");
static_assert(offsetof(TbHead, rows) == 8, "rows at 8");
static_assert(offsetof(TbHead, defColWidth) == 10, "default width at 10");
static_assert(offsetof(TbHead, defRowHeight) == 14, "default height at 14");
static_assert(offsetof(TbHead, hdrColStyle) == 18, "header-column line at 18");
static_assert(offsetof(TbHead, hdrColColor) == 20, "header-column colour at 20");
static_assert(offsetof(TbHead, hdrRowStyle) == 24, "header-row line at 24");
static_assert(offsetof(TbHead, hdrRowColor) == 26, "header-row colour at 26");
static_assert(offsetof(TbHead, extSize) == 30, "extension size at 30");
static_assert(offsetof(TbHead, cellBytes) == 32, "cell bytes at 32");
static_assert(offsetof(TbHead, extraBytes) == 36, "cell-extra bytes at 36");
static_assert(offsetof(TbHead, textBytes) == 40, "text bytes at 40");
static_assert(offsetof(TbHead, cellDlgKind) == 44, "cell dialog kind at 44");
static_assert(offsetof(TbHead, frameCorner) == 46, "frame corner at 46");
static_assert(offsetof(TbHead, format) == 50, "format at 50");
static_assert(offsetof(TbHead, fontFlags) == 51, "font uniformity at 51");
static_assert(offsetof(TbHead, defBorder) == 54, "default border at 54");
static_assert(offsetof(TbHead, defAlign) == 56, "default alignment at 56");
static_assert(offsetof(TbHead, defEditOpts) == 58, "default edit options at 58");
static_assert(offsetof(TbHead, font) == 60, "font at 60");
static_assert(offsetof(TbHead, firstRowOffset) == 120, "first data row offset at 120");
static_assert(sizeof(TbExtHead) == 16, "extension head is 16 bytes");
static_assert(offsetof(TbExtHead, mask) == 8, "extension mask at 8");
static_assert(offsetof(TbExtHead, count) == 12, "extension count at 12");
static_assert(offsetof(TbExtHead, bytes) == 14, "extension list bytes at 14");
static_assert(sizeof(TbCell) == 90, "table cell is 90 bytes");
static_assert(offsetof(TbCell, border) == 2, "border at 2");
static_assert(offsetof(TbCell, align) == 4, "alignment at 4");
static_assert(offsetof(TbCell, editOpts) == 6, "edit options at 6");
static_assert(offsetof(TbCell, frameColor) == 8, "frame colour at 8");
static_assert(offsetof(TbCell, textColor) == 12, "text colour at 12");
static_assert(offsetof(TbCell, backColor) == 16, "background at 16");
static_assert(offsetof(TbCell, colSpan) == 20, "column span at 20");
static_assert(offsetof(TbCell, rowSpan) == 21, "row span at 21");
static_assert(offsetof(TbCell, font) == 22, "cell font at 22");
static_assert(offsetof(TbCell, textOffset) == 82, "text offset at 82");
static_assert(offsetof(TbCell, extraOffset) == 86, "extra offset at 86");
static_assert(sizeof(TbCellExtra) == 16, "extra block head is 16 bytes");
static_assert(offsetof(TbCellExtra, mask) == 8, "extra mask at 8");
static_assert(offsetof(TbCellExtra, bytes) == 14, "extra list bytes at 14");
static_assert(sizeof(TbAltRowExt) == 10, "alternate-row entry is 10 bytes");
static_assert(sizeof(TbCommitExt) == 56, "data-commit entry is 56 bytes");
static_assert(offsetof(TbCommitExt, action) == 38, "commit action at 38");
static_assert(sizeof(TbDbInterface) == 54, "database-interface head is 54 bytes");
static_assert(offsetof(TbDbInterface, mask) == 6, "interface list head at 6");
static_assert(offsetof(TbDbInterface, options) == 14, "interface options at 14");
static_assert(sizeof(TbLinkList) == 8, "link list head is 8 bytes");
static_assert(sizeof(TbFieldLink) == 46, "field link is 46 bytes");
static_assert(offsetof(TbFieldLink, column) == 6, "link column at 6");
static_assert(offsetof(TbFieldLink, typeInfo) == 40, "link type at 40");
static_assert(sizeof(TbEntryDesc) == 76, "entry description is 76 bytes");
static_assert(offsetof(TbEntryDesc, font) == 12, "entry font at 12");
static_assert(offsetof(TbEntryDesc, editOpts) == 72, "entry edit options at 72");

enum {
    kTbHeadSize = 122, kTbCellSize = 90,
    kTbFileHeadSize = 112, kTbFileCellSize = 80,
    kTbDefEditOpts = 537,
    kTbMaxCount = 128,        // columns and rows the dialogs allow
    kTbNoText = -1, kTbCovered = -2,
    kTbExtAltRow = 0x2000, kTbExtCommit = 0x4000, kTbExtDbLink = 0x8000,
    kTbExtraEquation = 4,
    kTbDbPath = 4, kTbDbColumnLinks = 8, kTbDbKeyLink = 1, kTbDbSecondKey = 256,
    kTbFormatCurrent = 3,
};

// Where the areas of a table block lie, from the block's start. The first 60
// head bytes (the counts among them) have the same places in both layouts.
struct TbLayout {
    int64_t areaAt;       // the extension area
    int64_t widthsAt;     // column widths, then row heights
    int64_t cellsAt;
    int64_t cellCount;
    int64_t moreAt;       // the cell-extra area, then the text pool
    int64_t end;          // just past the text pool
};

// Computes the layout of a block whose head has headSize bytes and whose
// cells have cellSize bytes, in 64 bits so that no count can wrap. False
// when a count is negative or the layout needs more than the n bytes held.
bool tbMeasure(const void* block, int32_t n, int32_t headSize, int32_t cellSize, TbLayout* out);

// Checks a memory-form block that came from outside before anything uses
// it: columns and rows 1 to 128, the cell area C x R x 90, an extension area
// of at least its head with a sound entry list, every extra block (16 + n)
// inside its area, every text sound rich text ending inside the pool, spans
// inside the table and covered cells naming an anchor whose join holds them.
bool tbCheckBlock(const void* block, int32_t n);
