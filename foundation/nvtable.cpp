/*
 * Turns text lines into a growing block of name/value entries, and searches, sorts and frees that
 * block. nvParseLine cuts a line with nvSplitLine and passes the parts to nvAddEntry, which merges
 * a value into matching entries or appends a new one; a line that does not split can continue the
 * last entry through nvAppendLine. The caller keeps the table handle and the count together and
 * takes the handle anew from each call, since growth may change it. Entries own their value
 * blocks, which nvFreeTable releases with the table. nvFindInFile stands apart and looks up one
 * description in a text file.
 */
#include "foundation/nv.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/dlist.h"
#include "foundation/fltext.h"
#include "foundation/str.h"

namespace {
// qsort passes no context to its comparison, so nvSort leaves its choices here for nvCmpName. Two
// sorts at the same time would disturb each other.
bool g_sortCase = false;
bool g_sortAscending = true;

char* trimLine(char* s)
{
    strTrimBlankCRLF(s, ' ');
    return s;
}

// Accepts one decimal number with blanks around it and nothing else: " 12 " gives 12, while "12a",
// an empty text and 40000 fail and leave out untouched.
bool parseInt16(const char* s, int16_t* out)
{
    while (*s == ' ') ++s;
    if (!*s) return false;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    while (end && *end == ' ') ++end;
    if (!end || *end || end == s || v < -32768 || v > 32767) return false;
    *out = static_cast<int16_t>(v);
    return true;
}

int nvCmpName(const void* a, const void* b)
{
    const NameValueRec* x = static_cast<const NameValueRec*>(a);
    const NameValueRec* y = static_cast<const NameValueRec*>(b);
    int c = g_sortCase ? strcmp(x->name, y->name) : _stricmp(x->name, y->name);
    return g_sortAscending ? c : -c;
}

// Appends "\r\n" + text to a value block; false without memory.
bool appendValue(GmHandle value, const char* text)
{
    // One growth, so a failure leaves the value as it was.
    std::string tail = std::string("\r\n") + text;
    return gmStrCat(value, tail.c_str()) != nullptr;
}
}  // namespace

void nvInitRec(NameValueRec* rec)
{
    if (!rec) return;
    memset(rec, 0, sizeof *rec);
    rec->first = -1;
    rec->second = -1;
}

// Cuts the line in place, so name and value point into it and last no longer than it does. With
// '=' as separator, "A = b" gives "A" and "b", and "A =" succeeds with a null value. Status is
// written on success only.
bool nvSplitLine(char* line, char** name, char** value, char sep, int16_t* status)
{
    if (name) *name = nullptr;
    if (value) *value = nullptr;
    if (!line) return false;
    trimLine(line);
    if (!*line || *line == sep) return false;
    char* at = strchr(line, sep);
    if (!at) return false;
    *at = '\0';
    strTrimChar(line, ' ');
    if (!*line) return false;
    char* v = at + 1;
    while (*v == ' ') ++v;
    strTrimChar(v, ' ');
    if (name) *name = line;
    if (value) *value = *v ? v : nullptr;
    if (status) *status = 0;
    return true;
}

bool nvParseIndex(char* name, int16_t* first, int16_t* second)
{
    int16_t a = -1, b = -1;
    if (first) *first = -1;
    if (second) *second = -1;
    if (!name) return true;
    char* open = strchr(name, '(');
    if (!open) return true;
    char* close = strchr(open + 1, ')');
    if (!close) return false;
    // The index text is copied before the name is cut. The cut stays even when the numbers prove
    // malformed, with both indexes left at -1.
    std::string inner(open + 1, close);
    *open = '\0';
    size_t comma = inner.find(',');
    bool ok;
    // A single number is the second index: "a(4)" gives -1 and 4, "a(3,4)" gives 3 and 4.
    if (comma == std::string::npos) {
        ok = parseInt16(inner.c_str(), &b);
    } else {
        ok = parseInt16(inner.substr(0, comma).c_str(), &a) && parseInt16(inner.substr(comma + 1).c_str(), &b);
    }
    if (!ok) return false;
    if (first) *first = a;
    if (second) *second = b;
    return true;
}

GmHandle nvAddEntry(GmHandle table, int32_t* count, const char* name, const char* value)
{
    if (!count || !name || !*name) return table;
    char cut[32];
    strCopyN(cut, name, 31);
    int16_t first, second;
    // The result is not needed: "a(x)" is entered as plain "a" without indexes.
    nvParseIndex(cut, &first, &second);
    bool hasValue = value && *value;
    bool matched = false;
    {
        // The lock ends with this inner block, before gmPutElem may resize the table.
        GmLock<NameValueRec> p(table);
        for (int32_t i = 0; p && i < *count; ++i) {
            NameValueRec& r = p.get()[i];
            if (_stricmp(r.name, cut) != 0 || r.first != first || r.second != second) continue;
            matched = true;
            if (!hasValue) continue;
            // Values collect in order: "x" and then "y" under one name give "x", CR LF, "y".
            if (r.value) appendValue(r.value, value);
            else r.value = gmFromStr(value);
        }
    }
    if (matched) return table;
    NameValueRec rec;
    nvInitRec(&rec);
    strCopyN(rec.name, cut, 31);
    rec.first = first;
    rec.second = second;
    if (hasValue) {
        rec.value = gmFromStr(value);
        if (!rec.value) return table;   // reported; the table stays as it was
    }
    GmHandle grown = gmPutElem(table, *count, &rec, sizeof rec);
    if (!grown) {
        // The entry never reached the table, so its value has no other owner and is released here.
        gmFree(rec.value);
        return table;
    }
    ++*count;
    return grown;
}

bool nvAppendLine(GmHandle table, int32_t index, const char* text)
{
    if (!table || index < 0 || !text) return false;
    std::string t(text);
    size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    t = t.substr(a, t.find_last_not_of(' ') - a + 1);
    // Entry i needs (i + 1) * 40 bytes, so index 2 is refused when the block holds fewer than 120.
    if (static_cast<uint32_t>(index + 1) * sizeof(NameValueRec) > gmSize(table)) return false;
    GmLock<NameValueRec> p(table);
    if (!p) return false;
    NameValueRec& r = p.get()[index];
    if (!r.value) return false;
    return appendValue(r.value, t.c_str());
}

GmHandle nvParseLine(GmHandle table, int32_t* count, char* line, char sep, bool continuation,
                     int16_t* status)
{
    if (!line || !count) return table;
    strTrimCRLF(line);
    if (!*line) return table;
    // nvSplitLine trims and cuts the line itself, so a continuation needs this copy of the whole
    // text.
    std::string copy(line);
    char* name = nullptr;
    char* value = nullptr;
    if (nvSplitLine(line, &name, &value, sep, status)) {
        // A name without a value adds no entry, and the line is not taken as a continuation
        // either.
        if (value) table = nvAddEntry(table, count, name, value);
        return table;
    }
    if (continuation && *count > 0) nvAppendLine(table, *count - 1, copy.c_str());
    return table;
}

// The first entry of that name wins, whatever its indexes. The value still belongs to the table,
// so the caller must not free it. A null result with status 0 means the name exists without a
// value.
GmHandle nvFind(const char* name, GmHandle table, int32_t count, int32_t* index, int16_t* status)
{
    if (index) *index = -1;
    if (status) *status = -1;
    if (!name) return nullptr;
    GmLock<NameValueRec> p(table);
    for (int32_t i = 0; p && i < count; ++i) {
        if (_stricmp(p.get()[i].name, name) != 0) continue;
        if (index) *index = i;
        if (status) *status = 0;
        return p.get()[i].value;
    }
    return nullptr;
}

GmHandle nvGetValue(const char* name, GmHandle table, int32_t count, int16_t* status)
{
    return nvFind(name, table, count, nullptr, status);
}

bool nvHasIndexes(GmHandle table, int32_t count)
{
    GmLock<NameValueRec> p(table);
    for (int32_t i = 0; p && i < count; ++i)
        if (p.get()[i].first >= 0 || p.get()[i].second >= 0) return true;
    return false;
}

void nvSort(GmHandle table, int32_t count, bool caseSensitive, bool ascending)
{
    GmLock<NameValueRec> p(table);
    if (!p || count < 2) return;
    g_sortCase = caseSensitive;
    g_sortAscending = ascending;
    // Whole entries move, values included, so positions taken from nvFind earlier no longer hold.
    // Entries with equal names may come out in either order.
    qsort(p.get(), static_cast<size_t>(count), sizeof(NameValueRec), nvCmpName);
}

GmHandle nvFromList(GmHandle list, char delim, int32_t* count)
{
    if (count) *count = 0;
    GmLock<char> p(list);
    if (!p || !count) return nullptr;
    GmHandle table = nullptr;
    const char* s = p.get();
    while (*s) {
        const char* end = strchr(s, delim);
        size_t n = end ? static_cast<size_t>(end - s) : strlen(s);
        // Empty pieces are skipped: "a,,b" with ',' gives two entries.
        if (n) {
            NameValueRec rec;
            nvInitRec(&rec);
            // A piece is cut to 31 characters, and the cleared record supplies the NUL.
            memcpy(rec.name, s, n > 31 ? 31 : n);
            GmHandle grown = gmPutElem(table, *count, &rec, sizeof rec);
            if (grown) {
                table = grown;
                ++*count;
            }
        }
        if (!end) break;
        s = end + 1;
    }
    return table;
}

void nvFreeTable(GmHandle table, int32_t count)
{
    {
        GmLock<NameValueRec> p(table);
        // The block's real size also bounds the loop, so too large a count does not read past the
        // table.
        int32_t room = static_cast<int32_t>(gmSize(table) / sizeof(NameValueRec));
        for (int32_t i = 0; p && i < count && i < room; ++i) gmFree(p.get()[i].value);
    }
    gmFree(table);
}

GmHandle nvFindInFile(const char* path, const char* name)
{
    if (!name) return nullptr;
    FlTextLines file(path);
    if (!file.ok()) return nullptr;
    char line[1024];
    while (file.next(line, sizeof line)) {
        strTrimBlankCRLF(line, ' ');
        if (!line[0] || line[0] == ';') continue;
        char* f[4];
        int16_t n = strSplitSep(line, "::", f, 4);
        if (n < 2 || _stricmp(f[0], name) != 0) continue;
        std::string text = f[1];
        // An empty piece is left out together with its line break, so it makes no blank line.
        if (n > 2 && *f[2]) text += std::string("\r\n") + f[2];
        if (n > 3 && *f[3]) text += std::string("\r\n") + f[3];
        return gmFromStr(text.c_str());
    }
    return nullptr;
}
