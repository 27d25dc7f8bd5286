// Report-table data blocks: making, growing and walking them.
#include "rtdatabase/rptbdata.h"
#include <cstring>
#include <string>
#include "foundation/dt.h"
#include "formlogic/fldvaluetype.h"

namespace {
// The fields of a block sit at offsets such as 6, 10 and 14, which are not 4-byte aligned, so the
// words go through memcpy rather than a cast pointer.
void putU32(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }
void putI32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }
void putI16(uint8_t* p, int16_t v) { memcpy(p, &v, 2); }

const uint8_t kEmptyList[kRptbListHead] = {8, 0, 0, 0, 0, 0, 0, 0};

// The links of a sound block's list, count and first link.
const uint8_t* linksOf(const uint8_t* data, uint32_t held, int16_t* count)
{
    *count = 0;
    // The count is zeroed before this test, so a caller's loop runs no times on an unsound block.
    // The pointer answered points into the block and holds only while the caller's lock does.
    const uint8_t* list = rptbFieldList(data, held);
    if (!list) return nullptr;
    memcpy(count, list + 6, 2);
    return list + kRptbListHead;
}
}  // namespace

// listBytes includes the list's own 8-byte head: the empty list with 3 columns gives length 18 + 8
// = 26, column count 3 and row count 0. The list area itself is not written here.
GmHandle rptbNewData(int32_t listBytes, int32_t columns)
{
    if (listBytes < 0 || columns < 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kRptbHeadSize + listBytes);
    if (!h) return nullptr;
    GmLock<uint8_t> p(h);
    putU32(p.get(), static_cast<uint32_t>(kRptbHeadSize + listBytes));
    putI16(p.get() + 4, kRptbDataKind);
    putI32(p.get() + 6, columns);
    putI32(p.get() + 10, 0);
    putI32(p.get() + 14, static_cast<int32_t>(dtNow()));
    return h;
}

GmHandle rptbNewDataFromList(const uint8_t* list, int32_t columns)
{
    if (!list) list = kEmptyList;
    const uint32_t n = rptbU32At(list);
    // The upper bound keeps the cast to int32_t and the later sum with the head size from
    // overflowing.
    if (n < kRptbListHead || n > 0x7FFFFFF) return nullptr;
    GmHandle h = rptbNewData(static_cast<int32_t>(n), columns);
    if (!h) return nullptr;
    return gmWriteBytes(h, kRptbHeadSize, list, static_cast<int32_t>(n));
}

GmHandle rptbNewDataFromHandle(GmHandle list, int32_t columns)
{
    if (!list) return rptbNewDataFromList(nullptr, columns);
    GmLock<uint8_t> p(list);
    const uint32_t held = gmSize(list);
    // rptbNewDataFromList copies as many bytes as the length word says, so that word must not
    // exceed what the handle holds. A handle larger than its list is fine; the surplus is not
    // copied.
    if (!p || held < kRptbListHead || rptbU32At(p.get()) > held) return nullptr;
    return rptbNewDataFromList(p.get(), columns);
}

GmHandle rptbNewEmptyData(int32_t columns) { return rptbNewDataFromList(nullptr, columns); }

bool rptbIsData(GmHandle data)
{
    GmLock<uint8_t> p(data);
    return p && rptbBlockIsSound(p.get(), gmSize(data));
}

// An unsound block answers 0 just as an empty one does; rptbIsData tells them apart.
int32_t rptbGetDataCount(GmHandle data)
{
    GmLock<uint8_t> p(data);
    if (!p || !rptbBlockIsSound(p.get(), gmSize(data))) return 0;
    return rptbI32At(p.get() + 10);
}

int32_t rptbGetColCount(GmHandle data)
{
    GmLock<uint8_t> p(data);
    if (!p || !rptbBlockIsSound(p.get(), gmSize(data))) return 0;
    return rptbI32At(p.get() + 6);
}

GmHandle rptbSetColCount(GmHandle data, int32_t columns)
{
    GmLock<uint8_t> p(data);
    // Only the count word changes; field links and rows stay as they were. The size test just
    // makes sure that the head is there to write to.
    if (p && gmSize(data) >= kRptbHeadSize && columns >= 0) putI32(p.get() + 6, columns);
    return data;
}

// Takes over data: on a null answer the block has already been freed, otherwise only the answered
// handle may be used. The row must not lie inside data, because growing can move the block.
GmHandle rptbAppendRow(GmHandle data, const uint8_t* row)
{
    if (!data || !row) return data;
    uint32_t total;
    {
        // This lock has its own scope so that it is released before gmReAlloc may move the block.
        GmLock<uint8_t> p(data);
        if (!p || gmSize(data) < kRptbHeadSize) return data;
        total = rptbU32At(p.get());
        if (total > gmSize(data)) return data;
    }
    const uint32_t rowLen = rptbU32At(row);
    if (!rptbRowIsSound(row, rowLen)) return data;
    // Summed in 64 bits so that two large lengths cannot wrap round and pass the limit.
    const uint64_t need = static_cast<uint64_t>(total) + rowLen;
    if (need > 0x7FFFFFF0u) {
        gmFree(data);
        return nullptr;
    }
    if (need > gmSize(data)) {
        // Room for twice what is held: a fill copies the block O(log n) times.
        uint64_t room = static_cast<uint64_t>(gmSize(data)) * 2;
        // Doubling may still fall short: with 26 bytes held and a row of 30, need is 56 but twice
        // the size is 52, so room becomes 56. The next such row needs 86 and gets 112.
        if (room < need) room = need;
        if (room > 0x7FFFFFF0u) room = need;
        GmHandle grown = gmReAlloc(data, static_cast<int32_t>(room));
        if (!grown) {
            gmFree(data);
            return nullptr;
        }
        data = grown;
    }
    GmLock<uint8_t> p(data);
    // The rows end at the length word, not at the held size, which may include spare room from an
    // earlier growth.
    memcpy(p.get() + total, row, rowLen);
    putU32(p.get(), static_cast<uint32_t>(need));
    putI32(p.get() + 10, rptbI32At(p.get() + 10) + 1);
    return data;
}

GmHandle rptbAppendRowHandle(GmHandle data, GmHandle row)
{
    if (!row) return data;
    GmLock<uint8_t> r(row);
    // rptbAppendRow checks a row only against the row's own length word, so the bytes really held
    // are compared with it here.
    if (!r || gmSize(row) < kRptbRowHead || rptbU32At(r.get()) > gmSize(row)) return data;
    return rptbAppendRow(data, r.get());
}

const uint8_t* rptbFieldList(const uint8_t* data, uint32_t held)
{
    if (!rptbBlockIsSound(data, held)) return nullptr;
    return data + kRptbHeadSize;
}

const uint8_t* rptbFirstRow(const uint8_t* data, uint32_t held)
{
    if (!rptbBlockIsSound(data, held) || rptbI32At(data + 10) <= 0) return nullptr;
    // Rows start right after the field list, whose length varies: with the empty list the first
    // one is at 18 + 8 = 26.
    return data + kRptbHeadSize + rptbU32At(data + kRptbHeadSize);
}

const uint8_t* rptbNextRow(const uint8_t* data, const uint8_t* row)
{
    if (!data || !row) return nullptr;
    const uint8_t* next = row + rptbU32At(row);
    // Bounded by the length word rather than the held size, so the spare room at the end is not
    // read as a row.
    return next < data + rptbU32At(data) ? next : nullptr;
}

const uint8_t* rptbRowAt(const uint8_t* data, uint32_t held, int32_t n)
{
    if (n < 0 || !rptbBlockIsSound(data, held) || n >= rptbI32At(data + 10)) return nullptr;
    const uint8_t* row = rptbFirstRow(data, held);
    // Rows differ in length, so row n is reached by stepping over the n before it. To visit many
    // rows, call this once and go on with rptbNextRow.
    for (int32_t i = 0; row && i < n; ++i) row = rptbNextRow(data, row);
    return row;
}

int16_t rptbRowCount(const uint8_t* row)
{
    if (!row) return 0;
    int16_t n;
    memcpy(&n, row + 6, 2);
    return n < 0 ? 0 : n;
}

const uint8_t* rptbRowValue(const uint8_t* row, int32_t n)
{
    if (!row || n < 0 || n >= rptbRowCount(row)) return nullptr;
    const uint32_t len = rptbU32At(row);
    uint32_t at = kRptbRowHead;
    for (int32_t i = 0; i < n; ++i) {
        if (len - at < kRptbValueHead) return nullptr;
        const uint32_t v = rptbU32At(row + at);
        // Each length is checked against what is left before at moves, so at cannot pass len and
        // the unsigned len - at cannot wrap. A length below the value head is refused too, which
        // keeps the walk moving forward.
        if (v < kRptbValueHead || v > len - at) return nullptr;
        at += v;
    }
    if (len - at < kRptbValueHead || rptbU32At(row + at) > len - at) return nullptr;
    return row + at;
}

GmHandle rptbDupFieldList(GmHandle data)
{
    GmLock<uint8_t> p(data);
    const uint8_t* list = p ? rptbFieldList(p.get(), gmSize(data)) : nullptr;
    return list ? gmFromBytes(list, static_cast<int32_t>(rptbU32At(list))) : nullptr;
}

int32_t rptbFindField(GmHandle data, const char* name, RptbFieldLink* out)
{
    if (!name) return -1;
    GmLock<uint8_t> p(data);
    if (!p) return -1;
    int16_t count = 0;
    const uint8_t* links = linksOf(p.get(), gmSize(data), &count);
    for (int16_t i = 0; links && i < count; ++i) {
        RptbFieldLink link;
        // Copied out because links are 46 bytes apart and so not aligned, and so that the name can
        // be terminated without writing to the block.
        memcpy(&link, links + i * kRptbLinkSize, sizeof link);
        link.name[31] = 0;
        if (lstrcmpiA(link.name, name) == 0) {
            if (out) *out = link;
            // This is the position in the list, with nameless links counted; the table column is
            // link.column and may differ.
            return i;
        }
    }
    return -1;
}

namespace {
GmHandle namesOf(GmHandle data, char delim, bool graphOnly)
{
    GmLock<uint8_t> p(data);
    if (!p) return nullptr;
    int16_t count = 0;
    const uint8_t* links = linksOf(p.get(), gmSize(data), &count);
    std::string names;
    for (int16_t i = 0; links && i < count; ++i) {
        RptbFieldLink link;
        memcpy(&link, links + i * kRptbLinkSize, sizeof link);
        link.name[31] = 0;
        if (!link.name[0]) continue;
        if (graphOnly && !fldIsNumericType(link.dataType) && !fldIsDateType(link.dataType) &&
            !fldIsFormattedDateType(link.dataType))
            continue;
        // Tests the text built so far and not i, so skipped links leave no stray delimiter: "",
        // "Date", "Total" with a comma give "Date,Total".
        if (!names.empty()) names += delim;
        names += link.name;
    }
    return names.empty() ? nullptr : gmFromStr(names.c_str());
}
}  // namespace

GmHandle rptbFieldNames(GmHandle data, char delim) { return namesOf(data, delim, false); }
GmHandle rptbGraphFieldNames(GmHandle data, char delim) { return namesOf(data, delim, true); }

GmHandle rptbNewTextValue(const char* text, int32_t count)
{
    if (count < 0) count = 0;
    // The extra byte is a closing zero, which the length word counts as well. With a count of 0 or
    // less the text is not read and may be null.
    GmHandle h = gmReAlloc(nullptr, kRptbValueHead + count + 1);
    if (!h) return nullptr;
    GmLock<uint8_t> p(h);
    putU32(p.get(), static_cast<uint32_t>(kRptbValueHead + count + 1));
    putI16(p.get() + 4, 300);
    if (count) memcpy(p.get() + kRptbValueHead, text, count);
    p.get()[kRptbValueHead + count] = 0;
    return h;
}
