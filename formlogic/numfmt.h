// Number display formats: the 32-bit code stored with numeric fields, table
// cells and the fields of a form database definition, and the text of a
// value by that code.
//
// Code: bits 0-7 kind, 8-15 decimals D (2 when the kind byte is 0; above 24
// counts as 24), 16-23 suffix symbol, 24-31 prefix symbol.
// Symbols: 1 "$", 2 "#", 3 "*", 4 "~", 5 "%"; any other code none.
// Kinds: 1 rounded integer; 2 rounded integer in lower-case hexadecimal
// (the low 32 bits); 3 fixed point with D decimals; 4 scientific with D
// decimals; 5 and 11 fixed point with D decimals (0 counts as 2) grouped by
// thousands; 6 rounded integer grouped; 7, 8, 9 fixed point with 2
// decimals; 10 as 5 with "," and "." exchanged; 12 as 5 with a negative
// value in parentheses; 0 and any other kind fixed point with 2 decimals.
#pragma once
#include <cstdint>

enum {
    kFmtTextMax = 128,   // bytes of a formatted number, NUL included
    kFmtMaxDecimals = 24,
};

enum {
    kFmtInteger = 1, kFmtHex = 2, kFmtFixed = 3, kFmtScientific = 4, kFmtGrouped = 5,
    kFmtGroupedInteger = 6, kFmtSwapped = 10, kFmtGroupedRN = 11, kFmtParenthesised = 12,
};

// Writes prefix, number and suffix into out (kFmtTextMax bytes); always
// true. A number that would not fit is written in scientific notation with
// the same decimals; a value that is not a number is written "nan", and the
// infinities "inf" and "-inf".
bool fmtFormatNumber(char* out, double value, int32_t code);
// The code reduced to its kind and decimals bytes (decimals 2 for kind 0).
int32_t fmtKindDecimals(int32_t code);
// The character of a symbol code, 0 for none.
char fmtSymbolChar(int32_t symbol);
// Inserts "," after every third digit of the integer part, counted from the
// right, in place; capacity is the buffer's size. Answers text.
char* fmtGroupThousands(char* text, int32_t capacity);
// Exchanges "," and "." in place; answers text.
char* fmtSwapPointComma(char* text);
