// The table block: the type data of table and report objects.
//
// In memory (little-endian):
//   +0    head, 122 bytes (TbHead)
//   +122  an area of A bytes (A = head.areaBytes)
//   then  C int32 column widths and R int32 row heights
//   then  C x R cells of 90 bytes (TbCell), row by row
//   then  two areas of head.moreBytes1 and head.moreBytes2 bytes
// The page files keep the same order with a 112-byte head and 80-byte cells
// (their fonts are the 50-byte file font).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TbHead {
    int16_t kind;
    uint8_t bytes2[4];
    int16_t columns;       // C
    int16_t rows;          // R
    int32_t v10;
    int32_t v14;
    int16_t v18;
    int32_t v20;
    int16_t v24;
    int32_t v26;
    int16_t areaBytes;     // A, the area after the head
    int32_t cellBytes;     // size of the cell area
    int32_t moreBytes1;    // the two areas after the cells
    int32_t moreBytes2;
    int16_t v44;
    int32_t v46;
    uint8_t format;        // data format generation; 0 and 1 are too old to read
    uint8_t bytes51[3];
    int16_t v54;
    int16_t v56;
    int16_t version;       // 537 once read by the current reader
    LOGFONTA font;
    uint8_t v120;
    uint8_t v121;
};

struct TbCell {
    uint8_t b0;
    uint8_t b1;
    int16_t v2;
    int16_t v4;
    int16_t v6;
    int32_t v8;
    int32_t v12;
    int32_t v16;
    uint8_t b20;
    uint8_t b21;
    LOGFONTA font;
    int32_t v82;
    int32_t v86;
};
#pragma pack(pop)

static_assert(sizeof(LOGFONTA) == 60, "the platform font is 60 bytes");
static_assert(sizeof(TbHead) == 122, "table head is 122 bytes");
static_assert(offsetof(TbHead, columns) == 6, "columns at 6");
static_assert(offsetof(TbHead, rows) == 8, "rows at 8");
static_assert(offsetof(TbHead, areaBytes) == 30, "area bytes at 30");
static_assert(offsetof(TbHead, cellBytes) == 32, "cell bytes at 32");
static_assert(offsetof(TbHead, moreBytes1) == 36, "first further area at 36");
static_assert(offsetof(TbHead, moreBytes2) == 40, "second further area at 40");
static_assert(offsetof(TbHead, format) == 50, "format at 50");
static_assert(offsetof(TbHead, version) == 58, "version at 58");
static_assert(offsetof(TbHead, font) == 60, "font at 60");
static_assert(offsetof(TbHead, v120) == 120, "byte at 120");
static_assert(sizeof(TbCell) == 90, "table cell is 90 bytes");
static_assert(offsetof(TbCell, font) == 22, "cell font at 22");
static_assert(offsetof(TbCell, v82) == 82, "cell int32 at 82");
static_assert(offsetof(TbCell, v86) == 86, "cell int32 at 86");

enum {
    kTbHeadSize = 122, kTbCellSize = 90,
    kTbFileHeadSize = 112, kTbFileCellSize = 80,
    kTbVersion = 537,
};

// Where the areas of a table block lie, from the block's start. The first 60
// head bytes (the counts among them) have the same places in both layouts.
struct TbLayout {
    int64_t areaAt;       // the A-byte area
    int64_t widthsAt;     // column widths, then row heights
    int64_t cellsAt;
    int64_t cellCount;
    int64_t moreAt;       // the two further areas
    int64_t end;          // just past the second further area
};

// Computes the layout of a block whose head has headSize bytes and whose
// cells have cellSize bytes, in 64 bits so that no count can wrap. False
// when a count is negative or the layout needs more than the n bytes held.
bool tbMeasure(const void* block, int32_t n, int32_t headSize, int32_t cellSize, TbLayout* out);
