// The layout of report-table data (value kind 140) and its rows (kind 141),
// and the check every reader of stored bytes runs before it keeps such a
// block: a record, a page file or the clipboard may hand over anything.
//
// RptbData, all integers little-endian:
//   0  u32  total length, this word included
//   4  i16  140
//   6  i32  column count
//  10  i32  row count
//  14  i32  creation time (seconds since 1970, UTC)
//  18  ...  field list {u32 length >= 8, i16 kind, i16 count, 46-byte links}
//  18+L     the rows, each {u32 length, i16 141, i16 value count, values}
// A value is a value block {u32 length >= 6, i16 kind, data}; the empty
// value is {6, 0}.
#pragma once
#include <cstdint>
#include <cstring>

enum : int32_t {
    kRptbHeadSize = 18,
    kRptbListHead = 8,
    kRptbRowHead = 8,
    kRptbLinkSize = 46,
    kRptbValueHead = 6,
};
enum : int16_t { kRptbDataKind = 140, kRptbRowKind = 141 };

// The little-endian words of these layouts; the caller has checked that
// the bytes are there.
inline uint32_t rptbU32At(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline int32_t rptbI32At(const uint8_t* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline int16_t rptbI16At(const uint8_t* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}
// The kind word of a value, row or block (at 4); 0 for none.
inline int16_t rptbValueKind(const uint8_t* v) { return v ? rptbI16At(v + 4) : 0; }

// True when the held bytes hold one sound data block: its length word
// within them, kind 140, counts not negative, the field list at least 8
// bytes and inside the block with its links, exactly the row count of rows
// each inside the block, every value of a row inside its row, and nothing
// after the last row.
bool rptbBlockIsSound(const uint8_t* p, uint32_t held);
// The same for one row of `held` bytes.
bool rptbRowIsSound(const uint8_t* p, uint32_t held);
