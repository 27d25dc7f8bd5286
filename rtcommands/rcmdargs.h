// Reading the argument text of a command: cells of a table, field names with
// a cell, option words, signs, numbers, integers and word lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

// The argument errors the commands report (rcmdArgError).
enum : int {
    kRcmdSyntaxError = -1,
    kRcmdFieldNotFound = -2,
    kRcmdNotInTable = -4,
    kRcmdParamError = -5,
};
enum { kRcmdNameSize = 32, kRcmdOptionSize = 16 };

// A cell such as "b3" (column 1, row 2): one to three letters, then the row
// counted from 1. 1 when read, 0 for an empty text or a fourth letter.
int rcmdParseCell(const char* text, int16_t* column, int16_t* row);
// A field word with an optional cell, "Items(A2)": name (32 bytes) shorter
// than 32 characters, column and row -1 without a cell. 1 when read.
int rcmdSplitFieldCell(const char* word, char* name, int16_t* column, int16_t* row);
// "-word rest": the word (at most 15 characters) into option (16 bytes) and
// the rest answered; any other text answered unchanged with option empty.
const char* rcmdOptionWord(const char* text, char* option);
// 1 for a text starting "+", -1 for "-", else 0 (blanks trimmed).
int rcmdSignWord(const char* text);
// count numbers separated by blanks or commas; 1 when all were read.
int rcmdNumbers(const char* text, double* numbers, int count);
// Up to count integers separated by blanks, commas or tabs; how many were
// read, 0 with error -1 when a word is no integer.
int rcmdIntegers(const char* text, int count, int32_t* integers, int* error);
// Every integer of the text in a new int32 block (the caller's); none with
// count 0 when there is none or one is no integer (error -1 then).
GmHandle rcmdIntegerList(const char* text, int32_t* count, int* error);
// The words of the text (split at blanks, commas and tabs) in a new text
// block (the caller's), each followed by the separator; none with error -1
// when a word has 32 or more characters, none with count 0 for no word.
GmHandle rcmdWordList(const char* text, char separator, int32_t* count, int* error);

// The argument without blanks at either end; empty for none.
std::string rcmdTrimArg(const char* text);
// The words of an argument, split at blanks, tabs and commas.
std::vector<std::string> rcmdSplitWords(const char* text);
// The same for a list of field names: false (no names) when a word has 32
// or more characters.
bool rcmdFieldNames(const char* text, std::vector<std::string>* names);
