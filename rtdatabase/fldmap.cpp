// Field mappers: parsing, reading, writing out and templates.
#include "rtdatabase/fldmap.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "formlogic/fdb.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "rtdatabase/rcddb.h"

namespace {
// Converts field mappers between text lines of the form target=source and a block of MapperEntry.
// mapReadFile loads a file and passes it to mapParseText, which hands each line to mapParseLine;
// mapToText writes the entries back in the same form. An entry holds either a plain source name or
// an expression in a block of its own, so a list must be released with mapFreeList. mapTargetOf
// looks names up in a list, and mapTemplate produces lines still to be filled in.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Text made only of blanks gives an empty string.
std::string trimmedField(const char* s, size_t n)
{
    size_t a = 0, b = n;
    while (a < b && isBlank(s[a])) ++a;
    while (b > a && isBlank(s[b - 1])) --b;
    return std::string(s + a, b - a);
}

// Null means either no entries or a failed allocation; mapParseText tells them apart by looking at
// the vector.
GmHandle entriesBlock(const std::vector<MapperEntry>& v)
{
    if (v.empty()) return nullptr;
    return gmFromBytes(v.data(), static_cast<int32_t>(v.size() * sizeof(MapperEntry)));
}

// The entries of a held array, at most what the block holds.
int32_t heldCount(GmHandle entries, int32_t count)
{
    const int32_t held = static_cast<int32_t>(gmSize(entries) / sizeof(MapperEntry));
    // For a block of 3 entries, a count of 5 gives 3 and a negative count gives 0.
    return count < 0 ? 0 : (count < held ? count : held);
}
}  // namespace

// "City = Town" stores the source Town, while "Total = Net+Tax" stores the expression "Net+Tax"
// and leaves the source empty. The expression block is made only after the tests that could refuse
// the line, so a false return leaves nothing to free.
bool mapParseLine(const char* line, char separator, MapperEntry* out)
{
    if (!line || !out) return false;
    // Zeroing also ends the names, as the copies below bring no terminator.
    memset(out, 0, sizeof *out);
    const std::string s = trimmedField(line, strlen(line));
    const size_t eq = s.find(separator);
    if (s.empty() || eq == std::string::npos || eq == 0) return false;
    const std::string target = trimmedField(s.c_str(), eq);
    const std::string rhs = trimmedField(s.c_str() + eq + 1, s.size() - eq - 1);
    if (target.empty() || target.size() > kMapNameMax || rhs.empty()) return false;
    if (rhs.find('+') != std::string::npos) {
        GmHandle e = gmFromStr(rhs.c_str());
        if (!e) return false;
        out->expression = e;
    } else {
        if (rhs.size() > kMapNameMax) return false;
        memcpy(out->source, rhs.c_str(), rhs.size());
    }
    memcpy(out->target, target.c_str(), target.size());
    return true;
}

GmHandle mapParseText(const char* text, size_t length, int32_t* count, int32_t* incomplete)
{
    std::vector<MapperEntry> v;
    int32_t bad = 0;
    size_t at = 0;
    while (text && at < length) {
        size_t end = at;
        while (end < length && text[end] != '\n' && text[end] != '\r' && text[end] != 0) ++end;
        const size_t n = end - at;
        const std::string line = trimmedField(text + at, n);
        if (!line.empty()) {
            MapperEntry e;
            // n is the length before trimming, so blanks around the line count towards the limit.
            // Empty lines are not counted as bad.
            if (n <= kMapLineMax && mapParseLine(line.c_str(), '=', &e)) v.push_back(e);
            else ++bad;
        }
        // With CR LF this stops once more on the LF, and the empty line found there is skipped.
        at = end + 1;
    }
    GmHandle out = entriesBlock(v);
    if (!out && !v.empty()) {
        // The entries were the only holders of these expression blocks.
        for (MapperEntry& e : v) gmFree(e.expression);
        v.clear();
    }
    if (count) *count = static_cast<int32_t>(v.size());
    if (incomplete) *incomplete = bad;
    return out;
}

void mapFreeList(GmHandle entries, int32_t count)
{
    if (!entries) return;
    {
        GmLock<MapperEntry> e(entries);
        const int32_t n = heldCount(entries, count);
        // The expressions go first, since their handles are lost with the list.
        for (int32_t i = 0; e && i < n; ++i) gmFree(e.get()[i].expression);
    }
    gmFree(entries);
}

GmHandle mapReadFile(HWND page, const char* path, int32_t* count, bool report, bool* hasExpression)
{
    if (count) *count = 0;
    if (hasExpression) *hasExpression = false;
    uint32_t size = 0;
    HANDLE h = path && path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE || !h) {
        if (report) flReportError(page, path ? path : "", kFlErrCannotOpen);
        return nullptr;
    }
    // The extra byte keeps the buffer from being empty for a file of size 0.
    std::vector<char> text(size + 1u, 0);
    const uint32_t got = size ? flRead(h, text.data(), size) : 0;
    flClose(h);
    int32_t n = 0, bad = 0;
    // A count above the size cannot be a real read and is taken as no text.
    GmHandle entries = mapParseText(text.data(), got <= size ? got : 0, &n, &bad);
    if (!entries) {
        if (report) msgError(page, "No mappers read.  Please check your mapper file.");
        return nullptr;
    }
    if (count) *count = n;
    if (hasExpression) {
        GmLock<MapperEntry> e(entries);
        for (int32_t i = 0; i < n; ++i)
            if (e.get()[i].expression) *hasExpression = true;
    }
    return entries;
}

GmHandle mapToText(GmHandle entries, int32_t count)
{
    std::string out;
    {
        GmLock<MapperEntry> e(entries);
        const int32_t n = heldCount(entries, count);
        for (int32_t i = 0; e && i < n; ++i) {
            const MapperEntry& m = e.get()[i];
            out.append(m.target, strnlen(m.target, sizeof m.target));
            out += '=';
            GmLock<char> x(m.expression);
            // Without an expression the lock is empty and the source name is written. The lengths
            // are bounded in case a text fills its field with no terminator.
            if (x) out.append(x.get(), strnlen(x.get(), gmSize(m.expression)));
            else out.append(m.source, strnlen(m.source, sizeof m.source));
            out += "\r\n";
        }
    }
    // The terminator is included, so an empty list still gives a one-byte block.
    return gmFromBytes(out.c_str(), static_cast<int32_t>(out.size() + 1));
}

// name is both the source looked for and the place for the target, so its buffer must hold a whole
// target field. Case is ignored, the first match wins, and entries with an expression are passed
// over.
bool mapTargetOf(char* name, GmHandle entries, int32_t count)
{
    if (!name) return false;
    GmLock<MapperEntry> e(entries);
    const int32_t n = heldCount(entries, count);
    for (int32_t i = 0; e && i < n; ++i) {
        const MapperEntry& m = e.get()[i];
        if (m.expression || !m.source[0] || lstrcmpiA(m.source, name) != 0) continue;
        memcpy(name, m.target, sizeof m.target);
        name[32] = 0;
        return true;
    }
    return false;
}

GmHandle mapTemplate(HWND page)
{
    GmHandle formId = rcdFormIdOf(page);
    std::string out;
    FormDbIter it;
    for (const uint8_t* e = fdbIterStart(&it, formId); e; e = fdbIterNext(&it)) {
        const char* name = reinterpret_cast<const char*>(e + 6);
        if (!name[0]) continue;
        // A field Name becomes the line "Name=", which mapParseLine refuses until a source is
        // added.
        out += name;
        out += "=\r\n";
    }
    fdbIterEnd(&it);
    gmFree(formId);
    return gmFromBytes(out.c_str(), static_cast<int32_t>(out.size() + 1));
}

bool mapWriteTemplate(HWND page, const char* path)
{
    GmHandle text = mapTemplate(page);
    if (!text) return false;
    bool ok;
    {
        GmLock<char> t(text);
        ok = flWriteStringFile(path, t.get(), true);
    }
    gmFree(text);
    return ok;
}
