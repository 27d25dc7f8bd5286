/*
 * Reads dash switches from the front of a text, changing that text in place. optSplitSwitch takes
 * one word off, and optSplitArgs builds on it to split the rest into words. optParse instead walks
 * a run of options and marks the known ones in the caller's table. Parameters are separate blocks
 * held by the table until optFreeParams releases them; optGetParam copies one out before that.
 */
#include "foundation/opt.h"
#include <cctype>
#include <cstring>
#include "foundation/str.h"

char* optSplitSwitch(char* text, char* word)
{
    if (word) word[0] = '\0';
    if (!text) return nullptr;
    char* p = text;
    while (*p == ' ') ++p;
    char* rest = p;
    if (*p == '-') {
        char* blank = strchr(p, ' ');
        size_t n = blank ? static_cast<size_t>(blank - p) : strlen(p);
        // Longer switch words are cut: the word buffer holds 128 characters.
        if (n > 128) n = 128;
        if (word) {
            // toupper is defined for unsigned char values, so a negative char must be converted
            // first.
            for (size_t i = 0; i < n; ++i) word[i] = static_cast<char>(toupper(static_cast<unsigned char>(p[i])));
            word[n] = '\0';
        }
        // A switch with no blank behind it has no rest; a text without a switch is its own rest.
        rest = blank ? blank + 1 : nullptr;
    }
    if (!rest) return nullptr;
    strTrimChar(rest, ' ');
    return *rest ? rest : nullptr;
}

int16_t optSplitArgs(char* text, char* word, char** ptrs, int16_t n)
{
    char* rest = optSplitSwitch(text, word);
    if (!rest) {
        for (int16_t i = 0; ptrs && i < n; ++i) ptrs[i] = nullptr;
        return 0;
    }
    return strSplitWords(rest, ptrs, n);
}

static OptEntry* findRow(OptEntry* table, int16_t rows, const char* name)
{
    for (int16_t i = 0; table && i < rows; ++i)
        if (_stricmp(table[i].name, name) == 0) return &table[i];
    return nullptr;
}

char* optParse(char* text, OptEntry* table, int16_t rows, int16_t* found, int16_t* error)
{
    int16_t count = 0, err = 0;
    char* p = text;
    while (p) {
        while (*p == ' ') ++p;
        if (*p != '-' || !p[1]) break;
        char* name = p + 1;
        char* blank = strchr(name, ' ');
        char* bracket = strchr(name, '[');
        if (bracket && blank && bracket > blank) bracket = nullptr;   // a later word's
        char* end = bracket ? bracket : (blank ? blank : name + strlen(name));
        // The NUL overwrites this character, which tells a bracket from a blank or the end of the
        // text. At the end, next stays on the NUL and does not step past it.
        char after = *end;
        *end = '\0';
        char* next = after ? end + 1 : end;
        OptEntry* row = findRow(table, rows, name);
        if (!row) {
            err = kOptErrUnknown;
        } else {
            row->found = 1;
            ++count;
            // Brackets may hold blanks: "-a[x y] rest" stores "x y" and leaves "rest".
            if (after == '[' && end[1]) {
                char* close = strchr(end + 1, ']');
                if (!close) {
                    err = kOptErrNoClose;
                    // Without the closing bracket nothing after it can be told apart, so the
                    // answer is null, though found and error are still set.
                    p = nullptr;
                    break;
                }
                *close = '\0';
                GmHandle h = gmFromStr(end + 1);
                if (h) {
                    // A repeated option keeps its last parameter, and the old block goes only once
                    // the new one exists.
                    gmFree(row->param);
                    row->param = h;
                }
                next = close + 1;
            }
        }
        p = next;
    }
    if (found) *found = count;
    if (error) *error = err;
    if (!p) return nullptr;
    while (*p == ' ') ++p;
    return *p ? p : nullptr;
}

void optFreeParams(OptEntry* table, int16_t rows)
{
    for (int16_t i = 0; table && i < rows; ++i) {
        gmFree(table[i].param);
        // Clearing the handle keeps a second call from freeing the same block again.
        table[i].param = nullptr;
    }
}

void optErrorText(int16_t code, char* out)
{
    if (!out) return;
    const char* t = code == kOptErrUnknown ? "Unrecognized option"
                  : code == kOptErrNoClose ? "Missing ending ] in parameter"
                                           : "";
    strcpy(out, t);
}

bool optGetParam(const OptEntry* row, char* out, int32_t n)
{
    if (!out) return false;
    out[0] = '\0';
    if (!row || !row->found || !row->param) return false;
    GmLock<char> p(row->param);
    if (!p) return false;
    strCopyN(out, p.get(), n);
    return out[0] != '\0';
}
