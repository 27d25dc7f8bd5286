// The equation scanner: the state table that cuts a text into tokens, the
// classification of a token into its code and the parsing of references.
//
// The table has one row per state (0 error, 1 start, 32 accept) and one
// column per character code 0..127 (0 is the end of the text). A character
// of 128 or more has no column and leads to the error state, so field names
// holding such characters cannot be used in equations.
#include "formlogic/expr.h"
#include <cstring>
#include <initializer_list>

namespace {
enum {
    kStates = 34,
    kColumns = 128,
    kError = 0,
    kStart = 1,
    kAccept = 32,
};

const char kBreak[] = "!%&)*+,-/<=>|";

GmHandle g_table = nullptr;
uint8_t* g_cells = nullptr;
bool g_operandExpected = true;
bool g_prefixZero = false;
bool g_prefixComma = false;

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigitCode(int c) { return c >= '0' && c <= '9'; }

struct Table {
    uint8_t* t;
    void set(int state, int c, int next) { t[state * kColumns + c] = static_cast<uint8_t>(next); }
    void chars(int state, const char* list, int next)
    {
        for (; *list; ++list) set(state, static_cast<unsigned char>(*list), next);
    }
    void letters(int state, int next)
    {
        for (int c = 0; c < kColumns; ++c)
            if (isLetter(c)) set(state, c, next);
    }
    void digits(int state, int next, char from = '0')
    {
        for (int c = from; c <= '9'; ++c) set(state, c, next);
    }
    void breaks(int state, int next) { chars(state, kBreak, next); }
    void end(int state, int next) { set(state, 0, next); }
    void all(int state, int next, bool withEnd)
    {
        for (int c = withEnd ? 0 : 1; c < kColumns; ++c) set(state, c, next);
    }
};

void buildTransitions(Table t)
{
    // 1: start of a token
    t.set(1, ' ', 1);
    t.letters(1, 3);
    t.digits(1, 4);
    t.chars(1, "%*+-/", 5);
    t.set(1, '#', 6);
    t.set(1, '(', 2);
    t.set(1, ')', 7);
    t.set(1, ',', 13);
    t.chars(1, "!<>", 28);
    t.set(1, '=', 29);
    t.set(1, '&', 30);
    t.set(1, '|', 31);
    // 2: "(" and 13: ","
    for (int s : {2, 13}) {
        t.all(s, kAccept, true);
        t.chars(s, "%)*,/", kError);
    }
    // 3: letters
    t.letters(3, 3);
    t.digits(3, 23);
    t.set(3, ' ', 19);
    t.end(3, kAccept);
    t.breaks(3, kAccept);
    t.set(3, '(', kAccept);
    // 4: digits of a number; 9: after its full stop
    t.digits(4, 4);
    t.set(4, '.', 9);
    t.digits(9, 9);
    for (int s : {4, 9}) {
        t.chars(s, "Ee", 10);
        t.end(s, kAccept);
        t.set(s, ' ', kAccept);
        t.breaks(s, kAccept);
    }
    // 5: an operator, or the second character of a two-character one
    t.set(5, ' ', 5);
    t.letters(5, kAccept);
    t.digits(5, kAccept);
    t.chars(5, "!#(-", kAccept);
    // 6: "#"
    t.all(6, 14, false);
    t.chars(6, " #:()", kError);
    t.breaks(6, kError);
    // 7: ")"
    t.end(7, kAccept);
    t.set(7, ' ', kAccept);
    t.breaks(7, kAccept);
    // 8: colon inside a named table's reference
    t.letters(8, 20);
    // 10, 11, 12: exponent
    t.chars(10, "+-", 11);
    t.digits(10, 12);
    t.digits(11, 12);
    t.digits(12, 12);
    t.end(12, kAccept);
    t.set(12, ' ', kAccept);
    t.breaks(12, kAccept);
    // 14: name after "#"
    t.all(14, 14, false);
    t.chars(14, "#:", kError);
    t.set(14, '(', 15);
    t.set(14, ' ', 19);
    t.end(14, kAccept);
    t.breaks(14, kAccept);
    // 15 to 18: the cell of a named table
    t.set(15, ' ', 15);
    t.letters(15, 16);
    t.letters(16, 16);
    t.digits(16, 17, '1');
    t.digits(17, 17);
    t.set(17, ' ', 18);
    t.set(17, ')', 19);
    t.set(17, ':', 8);
    t.set(18, ' ', 18);
    t.set(18, ')', 19);
    // 19: a word's trailing space, or a named table's ")"
    t.all(19, kAccept, true);
    // 20 to 22: the second corner inside a named table's parentheses
    t.letters(20, 20);
    t.digits(20, 21, '1');
    t.digits(21, 21);
    t.set(21, ' ', 22);
    t.set(21, ')', 19);
    t.set(22, ' ', 22);
    t.set(22, ')', 19);
    // 23, 24: letters then digits (then letters and digits)
    t.digits(23, 23);
    t.letters(23, 24);
    t.set(23, ':', 25);
    t.letters(24, 24);
    t.digits(24, 24);
    for (int s : {23, 24}) {
        t.set(s, ' ', 19);
        t.end(s, kAccept);
        t.breaks(s, kAccept);
        t.set(s, '(', kAccept);
    }
    // 25 to 27: the end corner of a range
    t.letters(25, 26);
    t.letters(26, 26);
    t.digits(26, 27, '1');
    t.digits(27, 27);
    t.set(27, ' ', 19);
    t.end(27, kAccept);
    t.set(27, ')', kAccept);
    // 28: "!", "<" or ">"
    t.set(28, '=', 5);
    t.set(28, ' ', 28);
    t.letters(28, kAccept);
    t.digits(28, kAccept);
    t.chars(28, "#(-", kAccept);
    // 29, 30, 31: "=", "&", bar, each only doubled
    t.set(29, '=', 5);
    t.set(30, '&', 5);
    t.set(31, '|', 5);
}

struct FunctionName {
    const char* name;
    int16_t code;
};
const FunctionName kFunctions[] = {
    {"ABS", kTokAbs}, {"AVERAGE", kTokAverage}, {"ASIN", kTokAsin}, {"ACOS", kTokAcos},
    {"ATAN", kTokAtan}, {"COS", kTokCos}, {"EXP", kTokExp}, {"LN", kTokLn},
    {"LOG", kTokLog}, {"MAX", kTokMax}, {"MIN", kTokMin}, {"POWER", kTokPower},
    {"PEAK", kTokPeak}, {"SQRT", kTokSqrt}, {"SIN", kTokSin}, {"SRSS", kTokSrss},
    {"SUM", kTokSum}, {"TAN", kTokTan},
};

int16_t functionCode(const char* token)
{
    for (const FunctionName& f : kFunctions)
        if (strcmp(f.name, token) == 0) return f.code;
    return kTokNumber;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Rows count from 1 in the text; past this many digits a row stays large
// enough to fail every bound without overflowing.
const int32_t kRowCap = 100000000;

// A cell "LETTERS DIGITS" in [b, e): true with the column from 0 and the row
// from 0 (-1 without digits or for row 0); false with more than three or no
// letters, or with anything after the digits.
bool parseCell(const char* b, const char* e, int32_t* column, int32_t* row)
{
    int32_t letters = 0, col = 0;
    for (; b < e && isUpper(*b); ++b, ++letters) {
        if (letters == 3) return false;
        col = col * 26 + (*b - 'A' + 1);
    }
    if (letters == 0) return false;
    int32_t number = 0;
    bool anyDigit = false;
    for (; b < e && isDigitCode(static_cast<unsigned char>(*b)); ++b) {
        anyDigit = true;
        if (number < kRowCap) number = number * 10 + (*b - '0');
    }
    if (b != e) return false;
    *column = col - 1;
    *row = anyDigit ? number - 1 : -1;
    return true;
}

void trimRange(const char** b, const char** e)
{
    while (*b < *e && (**b == ' ' || **b == '\t')) ++*b;
    while (*e > *b && ((*e)[-1] == ' ' || (*e)[-1] == '\t')) --*e;
}

// The text inside a named table's parentheses, or the whole token.
void refBody(const char* token, const char** b, const char** e)
{
    *b = token;
    *e = token + strlen(token);
    if (token[0] != '#') return;
    const char* open = strchr(token, '(');
    if (!open) return;
    *b = open + 1;
    const char* close = strrchr(open, ')');
    if (close) *e = close;
    trimRange(b, e);
}
}  // namespace

bool exprBuildScanner()
{
    if (g_cells) return true;
    g_table = gmReAlloc(nullptr, kStates * kColumns);
    if (!g_table) return false;
    g_cells = static_cast<uint8_t*>(gmLock(g_table));
    // The transitions never change: they are worked out once and copied into
    // each evaluation's table.
    static uint8_t transitions[kStates * kColumns];
    static bool worked = false;
    if (!worked) {
        memset(transitions, kError, sizeof transitions);
        buildTransitions(Table{transitions});
        worked = true;
    }
    memcpy(g_cells, transitions, sizeof transitions);
    return true;
}

void exprFreeScanner()
{
    if (!g_table) return;
    gmUnlock(g_table);
    gmFree(g_table);
    g_table = nullptr;
    g_cells = nullptr;
}

int32_t exprScan(const char* at)
{
    if (!at || !g_cells) return 0;
    int state = kStart;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(at);
    for (;;) {
        const unsigned c = *p;
        const int next = c < kColumns ? static_cast<int>(g_cells[state * kColumns + c]) : static_cast<int>(kError);
        if (next == kAccept) return static_cast<int32_t>(p - reinterpret_cast<const unsigned char*>(at));
        if (next == kError || c == 0) return 0;
        state = next;
        ++p;
    }
}

void exprResetOperandFlag() { g_operandExpected = true; }

int16_t exprClassify(const char* token)
{
    int16_t code = kTokNumber;
    bool expected = true;

    switch (token ? token[0] : 0) {
    case '!':
        code = strcmp(token, "!=") == 0 ? kTokNotEqual : kTokNot;
        expected = code == kTokNotEqual;
        break;
    case '%': code = kTokRemainder; break;
    case '&': code = kTokAnd; break;
    case '(': code = kTokOpen; break;
    case ')': code = kTokClose; expected = false; break;
    case '*': code = kTokTimes; break;
    case '+': code = kTokPlus; break;
    case ',': code = kTokComma; break;
    case '-':
        code = g_operandExpected ? kTokNegate : kTokMinus;
        expected = false;
        break;
    case '/': code = kTokDivide; break;
    case '<': code = strcmp(token, "<=") == 0 ? kTokLessEq : kTokLess; break;
    case '=': code = kTokEqual; break;
    case '>': code = strcmp(token, ">=") == 0 ? kTokGreaterEq : kTokGreater; break;
    case '|': code = kTokOr; break;
    case 'A': case 'C': case 'E': case 'L': case 'M': case 'P': case 'S': case 'T':
        code = functionCode(token);
        expected = false;
        break;
    default:
        expected = false;
        break;
    }
    g_operandExpected = expected;
    return code;
}

bool exprParseRef(const char* token, char* name, int32_t* column, int32_t* row)
{
    name[0] = '\0';
    *column = *row = -1;
    if (!token || !token[0]) return false;
    if (token[0] == '#') {
        const char* open = strchr(token, '(');
        size_t n = open ? static_cast<size_t>(open - token - 1) : strlen(token + 1);
        if (n >= kExprTokenMax) n = kExprTokenMax - 1;
        memcpy(name, token + 1, n);
        name[n] = '\0';
        if (!open) return true;
    }
    const char *b, *e;
    refBody(token, &b, &e);
    if (memchr(b, ':', static_cast<size_t>(e - b))) {
        int32_t c1, r1, c2, r2;
        if (!exprParseRange(token, &c1, &r1, &c2, &r2)) return false;
        *column = *row = -2;
        return true;
    }
    int32_t c, r;
    if (!parseCell(b, e, &c, &r)) return false;
    if (c >= kExprColumns || r >= kExprRows) return false;
    if (r < 0) {
        // No row, or row 0: a named table needs a real cell; a plain token
        // is read as the field with an empty name.
        if (token[0] == '#') return false;
        return true;
    }
    *column = c;
    *row = r;
    return true;
}

bool exprParseRange(const char* token, int32_t* column1, int32_t* row1, int32_t* column2,
                    int32_t* row2)
{
    if (!token) return false;
    const char *b, *e;
    refBody(token, &b, &e);
    const char* colon = static_cast<const char*>(memchr(b, ':', static_cast<size_t>(e - b)));
    if (!colon) return false;
    int32_t c1, r1, c2, r2;
    if (!parseCell(b, colon, &c1, &r1) || !parseCell(colon + 1, e, &c2, &r2)) return false;
    if (r1 < 0 || r2 < 0) return false;
    *column1 = c1 < c2 ? c1 : c2;
    *column2 = c1 < c2 ? c2 : c1;
    *row1 = r1 < r2 ? r1 : r2;
    *row2 = r1 < r2 ? r2 : r1;
    return true;
}

const char* exprStripPrefix(const char* text)
{
    g_prefixZero = g_prefixComma = false;
    if (!text) return text;
    const char* p = text;
    while (*p == ' ') ++p;
    if (*p == ',') {
        g_prefixZero = g_prefixComma = true;
        return p + 1;
    }
    if (*p == '"') {
        g_prefixZero = true;
        const char* comma = strchr(p, ',');
        return comma ? comma + 1 : p + 1;
    }
    return text;
}

bool exprPrefixZero() { return g_prefixZero; }
bool exprPrefixComma() { return g_prefixComma; }
