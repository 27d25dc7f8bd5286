// Sorting report-table data by one field and subtotalling sorted data.
#include "rtdatabase/rptbsort.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dt.h"
#include "rtdatabase/rptbdata.h"

namespace {
// The text of a kind-300 value ended inside it; null for any other value.
const char* textOf(const uint8_t* v)
{
    // The length word includes the head, so a length equal to the head leaves no text bytes. The
    // search for the ending zero stays within that length; text without one counts as no text
    // instead of being read past its end.
    if (rptbValueKind(v) != 300 || rptbU32At(v) <= kRptbValueHead) return nullptr;
    const char* s = reinterpret_cast<const char*>(v + kRptbValueHead);
    return memchr(s, 0, rptbU32At(v) - kRptbValueHead) ? s : nullptr;
}

// One row's sort key, read once before the sort.
struct Key {
    // Points into the locked data block, so it is good only until the sorted rows are copied back.
    const uint8_t* row;
    const char* text;  // text sorts: null when the value is not text
    double number;     // number sorts: the number; dates: the day number
    bool has;          // number sorts: the value holds a number
};

// Values without a text or number rank below those with one, so they come first in ascending order
// and last in descending; two such values tie.
int compareKeys(const Key& a, const Key& b, RptbSortKind kind)
{
    switch (kind) {
    case kRptbSortText:
        if (a.text && b.text) return rptbCompareText(a.text, b.text);
        if (!a.text && !b.text) return 0;
        return a.text ? 1 : -1;
    case kRptbSortNumber:
        if (a.has && b.has) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        if (!a.has && !b.has) return 0;
        return a.has ? 1 : -1;
    // No flag is needed here: text that does not parse as a date got the number 0, so such rows
    // tie with each other.
    case kRptbSortDate: return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
    return 0;
}

// The empty value.
const uint8_t kEmptySortValue[kRptbValueHead] = {6, 0, 0, 0, 0, 0};

// The length word of a value block within the block's size.
uint32_t valueLength(GmHandle v)
{
    // A block too small for a head counts as one head long, and a length word beyond the block is
    // cut to its size. rptbSubtotalRow both sizes and copies with this answer, so its two passes
    // agree.
    GmLock<uint8_t> p(v);
    if (!p || gmSize(v) < kRptbValueHead) return kRptbValueHead;
    return std::min(rptbU32At(p.get()), gmSize(v));
}

// Compares the bytes of the whole value, head included, so letter case counts here although
// rptbCompareText ignores it. Two nulls are equal.
bool sameValue(const uint8_t* a, const uint8_t* b)
{
    if (!a || !b) return a == b;
    return rptbU32At(a) == rptbU32At(b) && memcmp(a, b, rptbU32At(a)) == 0;
}
}  // namespace

// Numeric types and types 15 and 16 settle the kind by themselves; the flags are read for string
// types only. Type 15 gives style 2 and type 16 style 3, while a string type with dateFlag gives 2
// or 3 by monthFirst. Either output may be null, and neither is written on false.
bool rptbSortKindOf(int16_t dataType, bool dateFlag, bool monthFirst, RptbSortKind* kind, int16_t* dateStyle)
{
    RptbSortKind k = kRptbSortText;
    int16_t style = 0;
    if (fldIsNumericType(dataType)) {
        k = kRptbSortNumber;
    } else if (dataType == 15 || dataType == 16) {
        k = kRptbSortDate;
        style = dataType == 15 ? 2 : 3;
    } else if (fldIsStringType(dataType)) {
        if (dateFlag) {
            k = kRptbSortDate;
            style = monthFirst ? 2 : 3;
        }
    } else {
        return false;
    }
    if (kind) *kind = k;
    if (dateStyle) *dateStyle = style;
    return true;
}

// Bytes compare unsigned, so values above 127 come after ASCII. For Ab and abc, A folds to a, the
// b's match, and the ending zero is less than c, giving -1.
int rptbCompareText(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

bool rptbHasField(GmHandle data, const char* name) { return name && rptbFindField(data, name, nullptr) >= 0; }

bool rptbSortByField(GmHandle data, const char* name, bool dateFlag, bool monthFirst, bool ascending)
{
    RptbFieldLink link;
    const int32_t column = name ? rptbFindField(data, name, &link) : -1;
    if (column < 0) return false;
    RptbSortSpec spec = {data, column, link.dataType, dateFlag, monthFirst, ascending};
    return rptbSortRows(&spec);
}

// Takes one key per row, sorts the keys, lays the rows out in a second block and copies them back.
// Each failure exit comes before the copy back, so false leaves the rows unchanged.
bool rptbSortRows(const RptbSortSpec* spec)
{
    RptbSortKind kind;
    int16_t style;
    if (!spec || !rptbIsData(spec->data) || spec->column < 0 ||
        !rptbSortKindOf(spec->dataType, spec->dateFlag, spec->monthFirst, &kind, &style))
        return false;
    const uint32_t held = gmSize(spec->data);
    GmLock<uint8_t> p(spec->data);
    const uint8_t* first = rptbFirstRow(p.get(), held);
    if (!first) return true;
    std::vector<Key> keys;
    try {
        keys.reserve(static_cast<size_t>(rptbGetDataCount(spec->data)));
    } catch (...) {
        return false;
    }
    for (const uint8_t* row = first; row; row = rptbNextRow(p.get(), row)) {
        const uint8_t* v = rptbRowValue(row, spec->column);
        Key k = {row, nullptr, 0, false};
        if (kind == kRptbSortText) {
            k.text = textOf(v);
        } else if (kind == kRptbSortNumber) {
            k.has = v && valGetDoubleLocked(v, rptbU32At(v), &k.number) != 0;
        } else {
            DateRec d;
            const char* s = textOf(v);
            k.number = s && dtParseRec(&d, s, style) ? dtRecKey(&d) : 0;
        }
        keys.push_back(k);
    }
    const bool up = spec->ascending;
    // Descending swaps the test rather than reversing the finished order. Both tests stay strict,
    // as stable_sort requires, and ties keep their old order.
    std::stable_sort(keys.begin(), keys.end(), [kind, up](const Key& a, const Key& b) {
        const int c = compareKeys(a, b, kind);
        return up ? c < 0 : c > 0;
    });
    const uint32_t rowBytes = held - static_cast<uint32_t>(first - p.get());
    // The keys point into the source rows, so writing those in sorted order straight away would
    // overwrite rows still to be read.
    GmHandle copy = gmReAlloc(nullptr, static_cast<int32_t>(rowBytes));
    if (!copy) return false;
    {
        GmLock<uint8_t> c(copy);
        uint8_t* at = c.get();
        for (const Key& k : keys) {
            memcpy(at, k.row, rptbU32At(k.row));
            at += rptbU32At(k.row);
        }
        memcpy(const_cast<uint8_t*>(first), c.get(), static_cast<size_t>(at - c.get()));
    }
    gmFree(copy);
    return true;
}

GmHandle rptbSubtotalRow(int32_t columns, const uint8_t* groupValue, int32_t groupColumn, int32_t sumColumn,
                         int16_t sumType, double sum)
{
    // The row head stores the column count as a signed 16-bit number, hence the limit of 32767.
    if (columns < 0 || columns > 0x7FFF) return nullptr;
    GmHandle text = textOf(groupValue) ? rptbNewTextValue("Subtotal", 8) : nullptr;
    GmHandle number = valNewNumber(valKindOfType(sumType), sum);
    uint32_t total = kRptbRowHead;
    // This pass adds up the length and the one below fills the row. Both must choose each column's
    // value by the same test, or the copy would not fit the block.
    for (int32_t i = 0; i < columns; ++i) {
        GmHandle v = i == groupColumn ? text : (i == sumColumn ? number : nullptr);
        total += v ? valueLength(v) : static_cast<uint32_t>(kRptbValueHead);
    }
    GmHandle row = gmReAlloc(nullptr, static_cast<int32_t>(total));
    if (row) {
        GmLock<uint8_t> p(row);
        const int16_t kind = kRptbRowKind, count = static_cast<int16_t>(columns);
        memcpy(p.get(), &total, 4);
        memcpy(p.get() + 4, &kind, 2);
        memcpy(p.get() + 6, &count, 2);
        uint8_t* at = p.get() + kRptbRowHead;
        for (int32_t i = 0; i < columns; ++i) {
            GmHandle v = i == groupColumn ? text : (i == sumColumn ? number : nullptr);
            if (v) {
                GmLock<uint8_t> q(v);
                memcpy(at, q.get(), valueLength(v));
                at += valueLength(v);
            } else {
                memcpy(at, kEmptySortValue, kRptbValueHead);
                at += kRptbValueHead;
            }
        }
    }
    gmFree(text);
    gmFree(number);
    return row;
}

GmHandle rptbSubtotals(GmHandle data, const char* group, const char* sum, int* error)
{
    int dummy;
    if (!error) error = &dummy;
    *error = 0;
    RptbFieldLink groupLink, sumLink;
    const int32_t g = group ? rptbFindField(data, group, &groupLink) : -1;
    if (g < 0) {
        *error = -1;
        return nullptr;
    }
    const int32_t s = sum ? rptbFindField(data, sum, &sumLink) : -1;
    if (s < 0) {
        *error = -2;
        return nullptr;
    }
    if (!fldIsNumericType(sumLink.dataType)) {
        *error = -3;
        return nullptr;
    }
    const int32_t columns = rptbGetColCount(data);
    GmHandle list = rptbDupFieldList(data);
    GmHandle out = list ? rptbNewDataFromHandle(list, columns) : nullptr;
    gmFree(list);
    if (!out) return nullptr;
    // The source stays locked while the result grows: the result is
    // another block, so appends never move the rows read here.
    GmLock<uint8_t> p(data);
    const uint8_t* key = nullptr;
    double total = 0;
    int32_t counted = 0;
    // On failure the result becomes null, which also ends the row loop below.
    auto closeGroup = [&]() -> bool {
        GmHandle row = rptbSubtotalRow(columns, key, g, s, sumLink.dataType, total);
        if (!row) {
            gmFree(out);
            out = nullptr;
            return false;
        }
        out = rptbAppendRowHandle(out, row);
        gmFree(row);
        return out != nullptr;
    };
    for (const uint8_t* row = rptbFirstRow(p.get(), gmSize(data)); row && out; row = rptbNextRow(p.get(), row)) {
        const uint8_t* gv = rptbRowValue(row, g);
        const uint8_t* sv = rptbRowValue(row, s);
        if (rptbValueKind(gv) == 0 || rptbValueKind(sv) == 0) continue;
        double n = 0;
        const bool has = valGetDoubleLocked(sv, rptbU32At(sv), &n) != 0;
        // A changed group value closes the run before its own row is appended. For rows A 2, A 3,
        // B 4, the total is 5 when B arrives, so the order becomes A 2, A 3, subtotal 5, B 4, and
        // the total restarts at 4.
        if (counted > 0 && !sameValue(gv, key)) {
            if (!closeGroup()) break;
            key = gv;
            total = has ? n : 0;
            counted = has ? 1 : 0;
        } else {
            if (!key) key = gv;
            if (has) {
                total += n;
                ++counted;
            }
        }
        out = rptbAppendRow(out, row);
    }
    // The last run has no following row to close it, so its subtotal, 4 in the example above, is
    // added here.
    if (out && counted > 0) closeGroup();
    return out;
}
