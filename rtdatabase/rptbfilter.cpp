// Narrowing report-table data by a text, number or date test on one field.
#include "rtdatabase/rptbfilter.h"
#include <cstring>
#include <functional>
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "rtdatabase/hitword.h"
#include "rtdatabase/rptbdata.h"

namespace {
// The rows whose value in the column passes; none when none passed.
GmHandle filterRows(GmHandle data, int32_t column, const std::function<bool(const uint8_t*)>& passes)
{
    if (!rptbIsData(data) || column < 0) return nullptr;
    GmHandle list = rptbDupFieldList(data);
    // The result starts with a copy of the field list, so its fields can be found by name and it
    // can be filtered again.
    GmHandle out = list ? rptbNewDataFromHandle(list, rptbGetColCount(data)) : nullptr;
    gmFree(list);
    if (!out) return nullptr;
    GmLock<uint8_t> p(data);
    // The row pointers lead into the locked source, which stays unchanged while rows are appended
    // to the separate result. A failed append makes out null and ends the loop.
    for (const uint8_t* row = rptbFirstRow(p.get(), gmSize(data)); row && out; row = rptbNextRow(p.get(), row)) {
        const uint8_t* v = rptbRowValue(row, column);
        // A row that has no value in this column is dropped without asking the test.
        if (v && passes(v)) out = rptbAppendRow(out, row);
    }
    if (out && rptbGetDataCount(out) == 0) {
        gmFree(out);
        out = nullptr;
    }
    return out;
}

// Answers -1 for a null or empty name or an unknown field; type is then left alone.
int32_t columnOf(GmHandle data, const char* name, int16_t* type)
{
    RptbFieldLink link;
    const int32_t c = name && name[0] ? rptbFindField(data, name, &link) : -1;
    if (c >= 0 && type) *type = link.dataType;
    return c;
}

bool dayOf(const uint8_t* v, int16_t style, int32_t* day)
{
    // Only kind 300 holds text, which begins after the six-byte head. A length of 6 or less leaves
    // no text, and below 6 the subtraction in the next check would wrap.
    if (rptbValueKind(v) != 300 || rptbU32At(v) <= 6) return false;
    const char* s = reinterpret_cast<const char*>(v + 6);
    // The parser takes a C string, so the terminator must lie within the value.
    if (!memchr(s, 0, rptbU32At(v) - 6)) return false;
    DateRec d;
    if (!dtParseRec(&d, s, style)) return false;
    *day = dtRecKey(&d);
    return true;
}
}  // namespace

GmHandle rptbFilterText(GmHandle data, const char* name, const char* text, bool matchCase, int16_t mode)
{
    int16_t type = 0;
    const int32_t column = columnOf(data, name, &type);
    if (column < 0 || !text || !text[0] || !fldIsStringType(type)) return nullptr;
    if (mode == kHitWord && strchr(text, ' ')) mode = kHitAnywhere;
    // A mode outside the range falls back to whole word, so 7 runs as 0.
    if (mode < kHitWord || mode > kHitAnywhere) mode = kHitWord;
    // Must stay a named local: it has to live until filterRows has tested the last row.
    HitDelimScope delims(text);
    return filterRows(data, column, [&](const uint8_t* v) {
        bool plain = false;
        const char* s = hitValueText(v, static_cast<int32_t>(rptbU32At(v)), &plain);
        // An empty value never matches.
        return s && s[0] && hitTextMatches(s, text, matchCase, mode);
    });
}

GmHandle rptbFilterNumber(GmHandle data, const char* name, double minimum, double maximum)
{
    int16_t type = 0;
    const int32_t column = columnOf(data, name, &type);
    if (column < 0 || !fldIsNumericType(type)) return nullptr;
    return filterRows(data, column, [&](const uint8_t* v) {
        const int16_t k = rptbValueKind(v);
        double n = 0;
        // The kind is checked for each value, since a numeric field may still hold empty or other
        // values; those rows are left out.
        if (k < 91 || k > 94 || !valGetDoubleLocked(v, rptbU32At(v), &n)) return false;
        return minimum <= n && n <= maximum;
    });
}

GmHandle rptbFilterDateRange(GmHandle data, int32_t column, int16_t style, const DateRec* from, const DateRec* to)
{
    if (!from || !to) return nullptr;
    // Both ends become integer keys once, and each row's day is compared with them. If from lies
    // after to, no row passes.
    const int32_t low = dtRecKey(from), high = dtRecKey(to);
    return filterRows(data, column, [&](const uint8_t* v) {
        int32_t day = 0;
        return dayOf(v, style, &day) && low <= day && day <= high;
    });
}

GmHandle rptbFilterDate(GmHandle data, const char* name, const DateRec* from, const DateRec* to)
{
    int16_t type = 0;
    const int32_t column = columnOf(data, name, &type);
    if (column < 0 || (type != 15 && type != 16)) return nullptr;
    // The field type picks the reading style: 15 gives 2 and 16 gives 3.
    return rptbFilterDateRange(data, column, type == 15 ? 2 : 3, from, to);
}

GmHandle rptbFilterDateText(GmHandle data, const char* name, bool monthFirst, const DateRec* from, const DateRec* to)
{
    int16_t type = 0;
    const int32_t column = columnOf(data, name, &type);
    if (column < 0 || !fldIsStringType(type)) return nullptr;
    return rptbFilterDateRange(data, column, monthFirst ? 25 : 26, from, to);
}
