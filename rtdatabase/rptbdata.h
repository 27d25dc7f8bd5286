// Report-table data at run time: the rows a report table shows, held in one
// value block of kind 140 (layout in model/rptbblock.h), its rows of kind
// 141 and its field links. Every builder answers a new block the caller
// owns; appending may move the block, so every append answers the handle to
// keep. The readers never step past the block: a block that is not sound
// (rptbBlockIsSound) has no rows and no field list.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "model/rptbblock.h"

#pragma pack(push, 1)
struct RptbFieldLink {
    uint32_t length;       // 46
    int16_t minusOne;      // -1
    int16_t column;        // 0-based; -1 none
    char name[32];         // empty for a column without a field
    int16_t dataType;
    int32_t format;        // packed number-format code
};
#pragma pack(pop)
static_assert(sizeof(RptbFieldLink) == 46, "field link is 46 bytes");
static_assert(offsetof(RptbFieldLink, column) == 6, "link column at 6");
static_assert(offsetof(RptbFieldLink, dataType) == 40, "link data type at 40");
static_assert(offsetof(RptbFieldLink, format) == 42, "link format at 42");

// ---- blocks ----
// A block of 18 + listBytes bytes: length, kind 140, the column count, row
// count 0 and the time now; the caller fills the field list.
GmHandle rptbNewData(int32_t listBytes, int32_t columns);
// With a copy of the list (its own length word long); with none the empty
// 8-byte list; a list whose length word is 0 or below 8 gives none.
GmHandle rptbNewDataFromList(const uint8_t* list, int32_t columns);
GmHandle rptbNewDataFromHandle(GmHandle list, int32_t columns);
GmHandle rptbNewEmptyData(int32_t columns);

int32_t rptbGetDataCount(GmHandle data);
int32_t rptbGetColCount(GmHandle data);
GmHandle rptbSetColCount(GmHandle data, int32_t columns);
// Whether the block is sound data (see model/rptbblock.h).
bool rptbIsData(GmHandle data);

// The block grown by the row at its end; room grows geometrically, so a
// fill that appends n rows copies the block O(log n) times. None when
// memory fails (the block is then freed: the caller's previous data is
// elsewhere). An unsound row is not appended and the block comes back.
GmHandle rptbAppendRow(GmHandle data, const uint8_t* row);
GmHandle rptbAppendRowHandle(GmHandle data, GmHandle row);

// ---- reading a locked block (held bytes given) ----
const uint8_t* rptbFieldList(const uint8_t* data, uint32_t held);
const uint8_t* rptbFirstRow(const uint8_t* data, uint32_t held);
// Row n, 0-based; null when n is outside the row count or the block is
// not sound.
const uint8_t* rptbRowAt(const uint8_t* data, uint32_t held, int32_t n);
// Value n of a row (the row's length word bounds the walk); null outside
// its value count.
const uint8_t* rptbRowValue(const uint8_t* row, int32_t n);
int16_t rptbRowCount(const uint8_t* row);
// The row after a row inside the block's length; null at the end.
const uint8_t* rptbNextRow(const uint8_t* data, const uint8_t* row);

// ---- field list ----
GmHandle rptbDupFieldList(GmHandle data);
// Position of the first link named so (any case) with a copy of it; -1.
int32_t rptbFindField(GmHandle data, const char* name, RptbFieldLink* out);
// The non-empty names joined by the delimiter (a text block); none when
// there is none. The graph form keeps numeric and date fields only.
GmHandle rptbFieldNames(GmHandle data, char delim);
GmHandle rptbGraphFieldNames(GmHandle data, char delim);

// ---- value blocks ----
// A text value (kind 300) of count bytes; none when memory fails.
GmHandle rptbNewTextValue(const char* text, int32_t count);
