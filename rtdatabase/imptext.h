// Record text read back: the items of a delimited line, the records of a
// delimited text file and the definition of a fixed-column text file. Pure
// helpers over bytes in memory; the DataView's imports and the page
// window's record import call them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { kImpFixedLineMax = 2047, kImpNamesLineMax = 511 };

// The items of a line. With a delimiter each item is the text between the
// next delimiter and the one that closes it, a doubled delimiter inside
// standing for one character, and the separator is not used; an item left
// open ends the line. Without one, separators at both ends of the rest are
// passed over and the item runs to the next separator, so empty items
// between two separators do not count.
std::vector<std::string> impSplitItems(const std::string& line, char delim, char sep);

// Walks the records of a delimited text file held in memory. A record is a
// line, its CR and LF removed; with `quotedBreaks` (files named *.csv) a
// line end inside a delimited item belongs to the item, so one record may
// run over several lines. A line longer than maxLine keeps its first
// maxLine characters.
struct ImpTextReader {
    const char* data;
    int32_t size;
    int32_t pos;
    char delim;
    bool quotedBreaks;
    int32_t maxLine;
};
void impTextBegin(ImpTextReader* r, const char* data, int32_t size, char delim, bool quotedBreaks,
                  int32_t maxLine);
// False at the end of the bytes.
bool impNextRecord(ImpTextReader* r, std::string* record);
// True for a path whose extension is "csv" (case ignored).
bool impIsCsvPath(const char* path);

// The definition of a fixed-column file.
struct ImpFixedField {
    char name[32];
    int32_t start;   // 1-based, inclusive
    int32_t end;
};
struct ImpFixedLayout {
    bool hasNames = false;      // "[RecordName]" gave a range
    int32_t nameStart = 0;
    int32_t nameEnd = 0;
    std::vector<ImpFixedField> fields;
    int32_t dataLine = -1;      // index of the first line after "[DATA]"
    int32_t dataEnd = 0;        // index after the last data line
    int32_t badLine = 0;        // 1-based line number behind 6401
};
// The import error codes (string-table texts).
enum {
    kImpNoFieldSection = 6400,
    kImpBadFieldLine = 6401,
    kImpCannotOpen = 6402,
    kImpNoMatch = 6404,
    kImpNoTemp = 6405,
    kImpNoData = 6406,
    kImpFailed = 6407,
    kImpNoMemory = 6408,
};
// The lines of a text, each cut to maxLine characters, CR and LF removed.
std::vector<std::string> impSplitLines(const char* data, int32_t size, int32_t maxLine);
// Reads the sections of a fixed-column file: 0, or 6400, 6401 (with
// badLine), 6404 (a section without fields), 6406 (no data section).
int impParseFixed(const std::vector<std::string>& lines, ImpFixedLayout* out);
// Characters start..end (1-based, inclusive) of a line as far as it
// reaches, blanks trimmed at both ends; empty for a start past the line or
// after the end.
std::string impColumnText(const std::string& line, int32_t start, int32_t end);
