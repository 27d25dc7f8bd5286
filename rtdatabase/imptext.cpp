/*
 * Turns import text held in memory into records, items and column values. For delimited text,
 * impTextBegin sets up a reader, each impNextRecord call moves it past one record, and
 * impSplitItems cuts a line into items. For fixed columns, impSplitLines runs the same reader with
 * no delimiter, impParseFixed takes the layout from those lines, and impColumnText cuts a value
 * out by its 1-based range. Nothing is kept between calls but the position in the caller's reader,
 * which points into the caller's bytes, so those must outlive it.
 */
#include "rtdatabase/imptext.h"
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

std::vector<std::string> impSplitItems(const std::string& line, char delim, char sep)
{
    std::vector<std::string> items;
    const size_t n = line.size();
    size_t i = 0;
    if (delim) {
        for (;;) {
            size_t open = line.find(delim, i);
            if (open == std::string::npos) break;
            std::string item;
            size_t j = open + 1;
            bool closed = false;
            while (j < n) {
                if (line[j] == delim) {
                    // The doubled delimiter is tested before the closing one, so with a quote as
                    // delimiter "5"" pipe" gives 5" pipe instead of ending after the 5.
                    if (j + 1 < n && line[j + 1] == delim) {
                        item += delim;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                item += line[j++];
            }
            // The text of an item left open is dropped; the items closed before it are still
            // returned.
            if (!closed) break;
            items.push_back(item);
            i = j + 1;
        }
        return items;
    }
    while (i < n) {
        while (i < n && sep && line[i] == sep) ++i;
        if (i >= n) break;
        // With neither delimiter nor separator the whole line becomes a single item.
        size_t end = sep ? line.find(sep, i) : std::string::npos;
        if (end == std::string::npos) end = n;
        items.push_back(line.substr(i, end - i));
        i = end;
    }
    return items;
}

void impTextBegin(ImpTextReader* r, const char* data, int32_t size, char delim, bool quotedBreaks, int32_t maxLine)
{
    r->data = data;
    // Null data or a negative size counts as an empty text, so the first impNextRecord returns
    // false.
    r->size = data && size > 0 ? size : 0;
    r->pos = 0;
    r->delim = delim;
    r->quotedBreaks = quotedBreaks && delim != 0;
    r->maxLine = maxLine > 0 ? maxLine : 0x7FFFFFFF;
}

bool impNextRecord(ImpTextReader* r, std::string* record)
{
    record->clear();
    if (!r || r->pos >= r->size) return false;
    bool inItem = false;
    int32_t i = r->pos;
    for (; i < r->size; ++i) {
        const char c = r->data[i];
        // A doubled delimiter flips the state twice and leaves it as it was, so pairs need no test
        // of their own here.
        if (r->quotedBreaks && c == r->delim) inItem = !inItem;
        if (c == '\n' && !inItem) break;
        // Characters past maxLine are skipped but still walked over, so the next record starts
        // after the real line end and not in the middle of this one.
        if (static_cast<int32_t>(record->size()) < r->maxLine) *record += c;
    }
    // The position goes past the LF. A text ending in LF therefore gives no extra empty record,
    // while an empty line in between gives an empty record and true.
    r->pos = i < r->size ? i + 1 : r->size;
    // The record's own line end goes (a lone CR before the LF included).
    while (!record->empty() && (record->back() == '\r' || record->back() == '\n')) record->pop_back();
    return true;
}

bool impIsCsvPath(const char* path)
{
    if (!path) return false;
    const char* dot = strrchr(path, '.');
    const char* slash = strrchr(path, '\\');
    const char* fwd = strrchr(path, '/');
    // The last dot counts only behind the last slash of either kind; in "a.csv\data" it belongs to
    // the folder and the path is no csv file.
    if (!dot || (slash && slash > dot) || (fwd && fwd > dot)) return false;
    return _stricmp(dot + 1, "csv") == 0;
}

std::vector<std::string> impSplitLines(const char* data, int32_t size, int32_t maxLine)
{
    std::vector<std::string> lines;
    ImpTextReader r;
    impTextBegin(&r, data, size, 0, false, maxLine);
    std::string line;
    while (impNextRecord(&r, &line)) lines.push_back(line);
    return lines;
}

namespace {
bool startsWithNoCase(const std::string& line, const char* word)
{
    const size_t n = strlen(word);
    return line.size() >= n && _strnicmp(line.c_str(), word, n) == 0;
}

bool isComment(const std::string& line)
{
    return !line.empty() && line[0] == ';';
}

// The index of the first line after the section's heading line, or -1.
int32_t findSection(const std::vector<std::string>& lines, const char* name)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (!isComment(lines[i]) && startsWithNoCase(lines[i], name)) return static_cast<int32_t>(i + 1);
    return -1;
}

std::string trimBlanks(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// A positive whole number of at most 9 digits, blanks around allowed.
bool readPosition(const std::string& text, int32_t* out)
{
    const std::string t = trimBlanks(text);
    // Nine digits at most keep the value below 1000000000, which fits an int32_t, so atoi cannot
    // overflow.
    if (t.empty() || t.size() > 9) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    *out = atoi(t.c_str());
    return *out >= 1;
}

// "@" parts separated by "@"; false unless the line starts with "@" and
// has exactly `count` parts.
bool splitAt(const std::string& line, size_t count, std::vector<std::string>* parts)
{
    parts->clear();
    const std::string t = trimBlanks(line);
    if (t.empty() || t[0] != '@') return false;
    size_t i = 1;
    for (;;) {
        // "@Name@1@10" gives "Name", "1" and "10"; a closing "@" would add an empty fourth part
        // and fail the count.
        size_t at = t.find('@', i);
        parts->push_back(t.substr(i, at == std::string::npos ? std::string::npos : at - i));
        if (at == std::string::npos) break;
        i = at + 1;
    }
    return parts->size() == count;
}
}  // namespace

int impParseFixed(const std::vector<std::string>& lines, ImpFixedLayout* out)
{
    *out = ImpFixedLayout();
    std::vector<std::string> parts;
    // The name range is optional: a missing section or an unreadable range leaves hasNames false
    // and is no error.
    int32_t at = findSection(lines, "[RecordName]");
    if (at >= 0) {
        while (at < static_cast<int32_t>(lines.size()) && isComment(lines[at])) ++at;
        int32_t s = 0, e = 0;
        // The heading may be the last line of the text, so the index can equal the line count and
        // is tested before the line is read.
        if (at < static_cast<int32_t>(lines.size()) && splitAt(lines[at], 2, &parts) &&
            readPosition(parts[0], &s) && readPosition(parts[1], &e) && e >= s) {
            out->hasNames = true;
            out->nameStart = s;
            out->nameEnd = e;
        }
    }
    at = findSection(lines, "[FIELDNAME]");
    if (at < 0) return kImpNoFieldSection;
    for (int32_t i = at; i < static_cast<int32_t>(lines.size()); ++i) {
        const std::string& line = lines[i];
        if (isComment(line)) continue;
        if (!line.empty() && line[0] == '[') break;
        ImpFixedField f{};
        // An empty line fails here too, so one between the fields stops the parse with its 1-based
        // number in badLine. Only comment lines are passed over.
        if (!splitAt(line, 3, &parts) || !readPosition(parts[1], &f.start) || !readPosition(parts[2], &f.end) ||
            f.end < f.start) {
            out->badLine = i + 1;
            return kImpBadFieldLine;
        }
        const std::string name = trimBlanks(parts[0]);
        snprintf(f.name, sizeof f.name, "%.31s", name.c_str());
        out->fields.push_back(f);
    }
    if (out->fields.empty()) return kImpNoMatch;
    out->dataLine = findSection(lines, "[DATA]");
    if (out->dataLine < 0) return kImpNoData;
    // Data placed before the other sections ends where they begin.
    out->dataEnd = static_cast<int32_t>(lines.size());
    // Lowering dataEnd also ends the loop, so the first such heading after the data decides.
    for (int32_t i = out->dataLine; i < out->dataEnd; ++i)
        if (startsWithNoCase(lines[i], "[FIELDNAME]") || startsWithNoCase(lines[i], "[RecordName]")) out->dataEnd = i;
    return 0;
}

std::string impColumnText(const std::string& line, int32_t start, int32_t end)
{
    if (start < 1 || end < start || start > static_cast<int32_t>(line.size())) return std::string();
    // For the line "AB  12" and columns 3 to 10, last becomes 6, the cut takes 4 characters and
    // trimming leaves "12".
    const int32_t last = end < static_cast<int32_t>(line.size()) ? end : static_cast<int32_t>(line.size());
    return trimBlanks(line.substr(static_cast<size_t>(start - 1), static_cast<size_t>(last - start + 1)));
}
