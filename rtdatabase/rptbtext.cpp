// Report-table data as text and column sums.
#include "rtdatabase/rptbtext.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"
#include "rtdatabase/rcdtext.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbdraw.h"

namespace {
// Writes the text without its enclosing quotes, which rptbDumpText adds around it. With a double
// quote as the quote character, a"b goes out as a""b.
void appendQuoted(std::string* out, const std::string& text, char quote)
{
    for (char c : text) {
        if (c == quote) *out += quote;
        *out += c;
    }
}

// Turns one value into text by its kind; a kind not handled here gives empty text, so the dump
// still writes a quoted pair for it and later values keep their column.
std::string valueText(const uint8_t* v, const RptbColumnFormat* format)
{
    const uint32_t len = rptbU32At(v);
    const int16_t kind = rptbValueKind(v);
    if (kind == 300) {
        const char* s = reinterpret_cast<const char*>(v + kRptbValueHead);
        // The text ends at its NUL or at the value's own length, whichever comes first, so a
        // missing NUL does not run the read into the next value.
        const size_t room = len - kRptbValueHead;
        return std::string(s, strnlen(s, room));
    }
    if (kind >= 91 && kind <= 94) {
        // Numbers need a column format to be written; a value in a column beyond the table's
        // formats comes out empty.
        if (!format) return std::string();
        char buf[kFmtTextMax] = "";
        valFormatLocked(v, len, format->format, buf);
        return buf;
    }
    if (kind == 40) return rcdValueString(v, static_cast<int32_t>(len), 0);
    return std::string();
}
}  // namespace

GmHandle rptbDumpText(ObjRec* table, GmHandle data, char quote, char sep)
{
    if (!table || !data) return nullptr;
    char name[32] = "";
    // A length outside 1 to 32 leaves the name empty, and the lines then begin with "(1)=". A name
    // of 32 bytes fills the buffer, so its last byte gives way to the NUL and 31 characters
    // remain.
    if (table->nameLen > 0 && table->nameLen <= 32) {
        memcpy(name, reinterpret_cast<const char*>(table) + 86, table->nameLen);
        name[31] = 0;
    }
    GmHandle formats = rptbColumnFormats(table);
    // The formats are copied into cols so that their block can be unlocked and freed before the
    // rows are walked.
    const int32_t nf = static_cast<int32_t>(gmSize(formats) / sizeof(RptbColumnFormat));
    std::vector<RptbColumnFormat> cols(nf);
    if (nf) {
        GmLock<RptbColumnFormat> f(formats);
        memcpy(cols.data(), f.get(), nf * sizeof(RptbColumnFormat));
    }
    gmFree(formats);
    std::string out;
    {
        GmLock<uint8_t> p(data);
        if (!p) return nullptr;
        int32_t r = 1;
        for (const uint8_t* row = rptbFirstRow(p.get(), gmSize(data)); row; row = rptbNextRow(p.get(), row), ++r) {
            char head[64];
            snprintf(head, sizeof head, "%s(%d)=", name, r);
            out += head;
            const int16_t n = rptbRowCount(row);
            const uint8_t* v = row + kRptbRowHead;
            for (int16_t i = 0; i < n; ++i) {
                out += quote;
                // A row may hold more values than there are formats; the extra ones are passed
                // without a format.
                appendQuoted(&out, valueText(v, i < nf ? &cols[i] : nullptr), quote);
                out += quote;
                // The separator follows the last value too, so a row of two values ends with a
                // separator before its line break.
                out += sep;
                // A value's length word counts its own head, so adding it leads straight to the
                // next value.
                v += rptbU32At(v);
            }
            out += "\r\n";
        }
    }
    return out.empty() ? nullptr : gmFromStr(out.c_str());
}

// Collects the quoted parts and skips whatever stands outside them, so the "N(r)=" prefix and the
// separators need no parsing. With the double quote, N(1)="a""b","c", gives the two values a"b and
// c.
GmHandle rptbRowFromLine(const char* line, int32_t length, int32_t max, char quote, char)
{
    if (!line || length <= 0 || max <= 0) return nullptr;
    std::vector<std::string> values;
    int32_t i = 0;
    while (i < length && static_cast<int32_t>(values.size()) < max) {
        if (line[i] != quote) {
            ++i;
            continue;
        }
        ++i;
        std::string v;
        while (i < length) {
            if (line[i] == quote) {
                // Two quotes in a row inside a part stand for one quote character; a single one
                // closes the part. A part that is never closed runs to the end of the line.
                if (i + 1 < length && line[i + 1] == quote) {
                    v += quote;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            v += line[i++];
        }
        // An empty pair of quotes is kept as an empty value, otherwise the values after it would
        // move one column to the left.
        values.push_back(v);
    }
    if (values.empty()) return nullptr;
    size_t total = kRptbRowHead;
    // Each value takes its head, its bytes and a closing NUL; the same sum is written as the
    // value's length word below.
    for (const std::string& v : values) total += kRptbValueHead + v.size() + 1;
    // The block size is passed as a signed 32-bit number, so a larger total is refused before the
    // cast.
    if (total > 0x7FFFFFF0u) return nullptr;
    GmHandle row = gmReAlloc(nullptr, static_cast<int32_t>(total));
    if (!row) return nullptr;
    GmLock<uint8_t> p(row);
    const uint32_t len = static_cast<uint32_t>(total);
    // The count is stored in 16 bits; the limit of 9999 that rptbFromText passes fits in it.
    const int16_t kind = kRptbRowKind, count = static_cast<int16_t>(values.size());
    memcpy(p.get(), &len, 4);
    memcpy(p.get() + 4, &kind, 2);
    memcpy(p.get() + 6, &count, 2);
    uint8_t* at = p.get() + kRptbRowHead;
    for (const std::string& v : values) {
        const uint32_t vlen = static_cast<uint32_t>(kRptbValueHead + v.size() + 1);
        const int16_t text = 300;
        memcpy(at, &vlen, 4);
        memcpy(at + 4, &text, 2);
        memcpy(at + kRptbValueHead, v.data(), v.size());
        at[kRptbValueHead + v.size()] = 0;
        at += vlen;
    }
    return row;
}

GmHandle rptbFromText(const char* text, int32_t columns)
{
    if (!text) return nullptr;
    GmHandle data = rptbNewEmptyData(columns);
    if (!data) return nullptr;
    const char* p = text;
    while (*p) {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n') ++end;
        // Only the double quote is recognised here, so a dump meant to be read back has to be
        // written with it.
        GmHandle row = rptbRowFromLine(p, static_cast<int32_t>(end - p), kRptbMaxLineValues, '"', '\t');
        if (row) {
            // The append answers the handle to go on with, so data must be replaced by it; the
            // line's own row is freed here whether or not the append worked.
            data = rptbAppendRowHandle(data, row);
            gmFree(row);
            if (!data) return nullptr;
        }
        // CR LF counts as one line end, and a lone CR or LF also ends a line.
        if (*end == '\r' && end[1] == '\n') ++end;
        // At the end of the text p stays on the NUL, which ends the loop instead of stepping past
        // it.
        p = *end ? end + 1 : end;
    }
    if (rptbGetDataCount(data) == 0) {
        gmFree(data);
        return nullptr;
    }
    return data;
}

double rptbColumnSum(GmHandle data, int32_t column)
{
    GmLock<uint8_t> p(data);
    if (!p || column < 0) return 0;
    double sum = 0;
    for (const uint8_t* row = rptbFirstRow(p.get(), gmSize(data)); row; row = rptbNextRow(p.get(), row)) {
        const uint8_t* v = rptbRowValue(row, column);
        // A row too short to have this column adds nothing.
        if (!v) continue;
        const int16_t kind = rptbValueKind(v);
        if (!((kind >= 91 && kind <= 95) || kind == 553 || kind == 554)) continue;
        double d = 0;
        // A value that cannot be converted to a number is left out of the sum.
        if (valGetDoubleLocked(v, rptbU32At(v), &d)) sum += d;
    }
    return sum;
}
