// NUL-terminated ANSI strings: bounded copies, trims, characters, number
// syntax checks and conversions, and column letters.
//
// An empty text held in a block is no block at all (gmFromStr answers none
// for it), so every operation on a text block accepts none as the empty text.
// Functions that change a string do so in place.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// Copies at most n characters and always writes the NUL, so the destination
// holds n + 1 bytes; answers a pointer to that NUL. A null source copies "".
char* strCopyN(char* dst, const char* src, int32_t n);
// Bytes a string takes as stored: length + 1, or 0 for an empty (or null)
// string. Lengths past the int16 range answer 32767.
int16_t strSizeZ(const char* s);
// strSizeZ of a block's text; 0 for none and for a block without a NUL.
int16_t gmStrSizeZ(GmHandle h);
// Copies a list of NUL-terminated strings closed by an empty string, stopping
// after the closing NUL or after n bytes, whichever comes first.
void strCopyNulList(char* dst, const char* src, int16_t n);

const char* strSkipChar(const char* s, char c);   // first character that is not c
int32_t strCountChar(const char* s, char c);
const char* strFindChar(const char* s, char c);   // null when absent; NUL is never found
const char* strRFindChar(const char* s, char c);  // last one; c = NUL answers the end
inline char* strSkipChar(char* s, char c) { return const_cast<char*>(strSkipChar(static_cast<const char*>(s), c)); }
inline char* strFindChar(char* s, char c) { return const_cast<char*>(strFindChar(static_cast<const char*>(s), c)); }
inline char* strRFindChar(char* s, char c) { return const_cast<char*>(strRFindChar(static_cast<const char*>(s), c)); }

// Reverses in place through a working block; without memory for it the
// string is left as it was (the allocator reports).
void strReverse(char* s);
char* strTrimRightChar(char* s, char c);
// Removes leading and trailing copies of c; null or "" answered unchanged.
char* strTrimChar(char* s, char c);
char* strTrimCRLF(char* s);                      // every trailing CR and LF
char* strTrimBlankCRLF(char* s, char c);         // leading/trailing c, CR and LF
char* strRemoveChar(char* s, char c);
char* strRemoveCR(char* s);

// Number syntax: 1 accepted, 0 refused (a blank anywhere refuses), -1 for a
// null or empty text.
int strIsInteger(const char* s);   // optional sign, then digits only
int strIsDecimal(const char* s);   // as an integer, split by at most one "."
int strIsNumber(const char* s);    // a decimal with an optional E/e exponent
// 1 when the text is empty, holds no comma, or holds commas only at the
// thousands positions of its integer part; 0 otherwise.
int strIsGrouped(const char* s);
// Removes the commas of a text strIsGrouped accepts; answers the string.
char* strUngroup(char* s);

// Value of the leading integer of the first 20 (strToIntN) or 31
// (strToLongN) characters: white space, optional sign, digits; 0 when there
// are no digits. Values past the 32-bit range answer its nearest end.
int32_t strToIntN(const char* s);
int32_t strToLongN(const char* s);
// Value of the leading decimal number of the first 31 characters: white
// space, optional sign, digits with an optional point and exponent.
double strToDoubleN(const char* s);
// Splits the text at any of the delimiter characters (runs count as one) and
// stores the integer value of each of the first n tokens. True when n were
// found; false for an empty text or delimiter set, no memory, or fewer tokens
// (those found are stored).
bool strParseShorts(const char* text, const char* delims, int16_t* out, int16_t n);

// Column letters of a 1-based number (1 A, 26 Z, 27 AA, 703 AAA) and their
// count; 0 or less writes "". out holds 8 bytes.
int strColumnLetters(char* out, int32_t number);
int strColumnLettersLower(char* out, int32_t number);
// The page-number styles 2 and 3 have no text: they write "" and answer 0.
int strPageNumberStyle2(char* out, int32_t number);
int strPageNumberStyle3(char* out, int32_t number);

// Splits the text in place at runs of blanks and commas, storing the token
// starts in ptrs[0..n-1] (the entries after the last token become null);
// answers the number of tokens. After n tokens the rest stays unsplit.
int16_t strSplitBlankComma(char* text, char** ptrs, int16_t n);

// Line and token parsing. Every splitter works in place on a writable text
// (NULs are written into it) and stores token starts into the caller's
// pointer array; entries after the last token become null.
//
// Stores the number of characters before the first CR, LF or NUL, and that
// number plus the line end's CR and/or LF; answers the next line's start,
// null when the text ends there.
char* strNextLine(char* text, int32_t* length, int32_t* withEnd);
// Removes every line without characters (its line end goes with it); a CR
// ending the last line stays, a final LF goes.
char* strRemoveBlankLines(char* text);
int16_t strSplitWords(char* text, char** ptrs, int16_t n);   // strSplitBlankComma
int16_t strSplitChar(char* text, char delim, char** ptrs, int16_t n);
// Fields separated by a separator string; repeated separators collapse, the
// leading blanks of a field are skipped, and a field that would start at the
// end of the text ends the split.
int16_t strSplitSep(char* text, const char* sep, char** ptrs, int16_t n);
// Tokenizer keeping its position in module state (not re-entrant); a
// non-null text starts a new scan. With a quote character: the text between
// the next two quotes. Without: tokens between delimiters, ends trimmed.
char* strTokenQ(char* text, char quote, char delim);
// First blank/comma token (split in place); *rest is the offset after the
// token's end, 0 when nothing follows.
char* strFirstToken(char* text, int16_t* rest);
// The first closing character without an opening before it; null when none.
char* strFindClose(char* text, char open, char close);
// "expr (else value)": cuts the text at the "(" and answers the value.
char* strSplitElse(char* text);
// Removes leading and trailing blanks and tabs in place; answers s (null
// stays null).
char* strTrimBlanks(char* s);
// Inserts `insert` at character `position` of `text`, the tail moving right.
// `capacity` is the size of text's buffer, NUL included: an insertion that
// would not fit, a negative position or one past the length leaves the text
// as it was. Answers text.
char* strInsertAt(char* text, const char* insert, int32_t position, int32_t capacity);
// Tokenizer with one module-wide cursor (not re-entrant): a text starts a
// new scan, none goes on. Each delimiter that ends a token becomes NUL; two
// in a row give an empty token; with a blank among the delimiters leading
// blanks are skipped. None once nothing is left.
char* strTokenize(char* text, const char* delimiters);
// Position of the first occurrence of the pattern, letters A to Z compared
// without case; -1 when absent or when the pattern is empty.
int32_t strFindNoCase(const char* text, const char* pattern);
// Trims blanks, CR and LF at both ends in place; a text that then begins
// with "[" loses that bracket and the "]" that ends it. Answers 1.
int strUnbracket(char* text);
