// Text-import configurations (*.icf): how records begin and end in a text
// file of name=value lines, the delimiter and the field mapper file; the
// line tests, the record index and the reading of one record.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ItxConf {
    int32_t size;         // 46 + the string list's bytes
    uint8_t zero4[2];
    int32_t startTest;    // kItxTest*
    int32_t startOption;  // 2: the record begins with the matched line
    int32_t endTest;
    int32_t endOption;    // 2: the matched line is the record's last
    uint8_t zero22[4];
    char delimiter;       // 0 means '='
    char nul;
    uint8_t zero28[10];
    uint32_t mask;        // string list head
    int16_t count;
    int16_t bytes;
};
#pragma pack(pop)
static_assert(sizeof(ItxConf) == 46, "text-import configuration head is 46 bytes");
static_assert(offsetof(ItxConf, startTest) == 6, "start test at 6");
static_assert(offsetof(ItxConf, endOption) == 18, "end option at 18");
static_assert(offsetof(ItxConf, delimiter) == 26, "delimiter at 26");
static_assert(offsetof(ItxConf, mask) == 38, "string mask at 38");

enum : uint32_t { kItxStartText = 1, kItxEndText = 2, kItxMapperFile = 4 };
enum : int32_t { kItxTestNone = 0, kItxTestFormFeed = 1, kItxTestLineMatch = 2, kItxTestLineStarts = 3,
                 kItxTestBlank = 4 };
enum : int32_t { kItxOptionAfter = 1, kItxOptionInclude = 2, kItxOptionExclude = 3 };

GmHandle itxNewConf();
bool itxGetStr(GmHandle conf, uint32_t tag, std::string* out);
GmHandle itxSetText(GmHandle conf, uint32_t tag, const char* text);   // "" removes
// Reads a *.icf file; none after "Failed reading the configuration file:\r\n %s".
GmHandle itxReadConf(HWND owner, const char* path);
// Writes it beside the path and renames it in; 0 with the old file kept.
int itxWriteConfFile(const char* path, GmHandle conf);
bool itxFileBytes(GmHandle conf, std::string* out);

// Whether a line (its line end removed) passes the test with the text.
bool itxLineMatches(int32_t test, const char* text, const std::string& line);
// Reads the next line whole, whatever its length, without its trailing
// CR and LF; false at the end of the file.
bool itxReadLine(FILE* f, std::string* line);
// The file positions where the records of the open file begin. The tick,
// when given, hears the position after each line and stops the indexing
// (keeping what was found) by answering false.
typedef bool (*ItxTickFn)(void* context, int64_t position);
std::vector<int64_t> itxIndexRecords(GmHandle conf, FILE* f, ItxTickFn tick = nullptr, void* context = nullptr);
// The name/value table of the record that begins at the file's position.
GmHandle itxReadRecord(GmHandle conf, FILE* f, int32_t* count);
