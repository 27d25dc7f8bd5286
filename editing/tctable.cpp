// The typed command "setcsl": a table column's selection record, kept in
// the column-list set of the table's database interface (tables/tbcollist.h).
//
// Record (ColSelRec), all bytes not named here 0:
//   +0  int32  total length: 45 + the text's length (the text ends with NUL)
//   +6  int16  column, 0-based
//   +40 int16  T value (-T n)
//   +42 int16  S flag, 1 when -S was given
//   +44 text   NUL-terminated; an empty text removes the column's record
#include "editing/tccmds.h"
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "model/objtypes.h"
#include "tables/tbcollist.h"
#include "tables/tbops.h"
#include "workspace/wsview.h"

namespace {
#pragma pack(push, 1)
struct ColSelRec {
    int32_t length;
    int16_t built;
    int16_t column;
    uint8_t zero[32];
    int16_t tValue;
    int16_t sFlag;
    char text[1];
};
#pragma pack(pop)
static_assert(offsetof(ColSelRec, length) == 0, "total length at 0");
static_assert(offsetof(ColSelRec, column) == 6, "column at 6");
static_assert(offsetof(ColSelRec, tValue) == 40, "T value at 40");
static_assert(offsetof(ColSelRec, sFlag) == 42, "S flag at 42");
static_assert(offsetof(ColSelRec, text) == 44, "text at 44");
static_assert(offsetof(ColSelRec, text) + 1 == kClRecordMin, "an empty record is 45 bytes");

struct ColSelArgs {
    long column = 1;
    long tValue = 0;
    bool sFlag = false;
    std::string text;
};

const char* skipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// A value after a switch when one follows: digits with an optional sign.
bool readValue(const char** at, long* out)
{
    const char* p = skipBlanks(*at);
    const char* q = p + ((*p == '-' || *p == '+') ? 1 : 0);
    if (!isdigit(static_cast<unsigned char>(*q))) return false;
    char* end = nullptr;
    *out = strtol(p, &end, 10);
    *at = end;
    return true;
}

// Switch by switch ("-C n", "-S", "-T n"), then the text. False for a
// switch letter this command does not know.
bool parseArgs(const char* args, ColSelArgs* out)
{
    const char* p = skipBlanks(args ? args : "");
    while (p[0] == '-' && isalpha(static_cast<unsigned char>(p[1]))) {
        const char letter = static_cast<char>(toupper(static_cast<unsigned char>(p[1])));
        p += 2;
        if (*p && *p != ' ' && *p != '\t') return false;
        long value = 0;
        switch (letter) {
        case 'C':
            if (readValue(&p, &value)) out->column = value;
            else out->column = 0;
            break;
        case 'T':
            if (readValue(&p, &value)) out->tValue = value;
            break;
        case 'S': out->sFlag = true; break;
        default: return false;
        }
        p = skipBlanks(p);
    }
    std::string text = p;
    const size_t last = text.find_last_not_of(" \t\r\n");
    text.erase(last == std::string::npos ? 0 : last + 1);
    out->text = text;
    return true;
}
}  // namespace

int tcSetColSel(HWND ws, GmHandle sel, const char* args)
{
    if (obGetType(sel) != kObtTable) return 0;
    ColSelArgs a;
    if (!parseArgs(args, &a)) return 0;
    const int16_t columns = tbGetColCount(sel);
    if (a.column < 1 || a.column > columns) return 0;
    if (a.text.size() >= static_cast<size_t>(kClFileMax)) return 0;
    if (a.tValue < INT16_MIN || a.tValue > INT16_MAX) return 0;
    std::vector<unsigned char> bytes(offsetof(ColSelRec, text) + a.text.size() + 1, 0);
    ColSelRec head = {};
    head.length = static_cast<int32_t>(bytes.size());
    head.column = static_cast<int16_t>(a.column - 1);
    head.tValue = static_cast<int16_t>(a.tValue);
    head.sFlag = a.sFlag ? 1 : 0;
    memcpy(bytes.data(), &head, offsetof(ColSelRec, text));
    memcpy(bytes.data() + offsetof(ColSelRec, text), a.text.c_str(), a.text.size() + 1);
    // The table's handle stays the same however its record grows.
    clSetOnTable(sel, bytes.data());
    wsSetModified(ws);
    return 1;
}
