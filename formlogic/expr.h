// The equation language of equation fields, table cells and the typed
// "eval" command: numbers, named fields (#NAME), cells (B3), ranges (B3:C7)
// and cells or ranges of a named table (#PRICES(B3:C7)), joined by
// arithmetic, comparison and logical operators and functions.
//
// An equation text is trimmed of blanks and may open with a prefix: ","
// counts empty fields as zero but makes the result empty when every field
// read was empty; a double quote counts empty fields as zero and skips up to
// the first comma. The text is cut into tokens by a table-driven state
// machine and evaluated with one operator and one value stack.
//
// The scanner table, the stacks and the flags are module state: one
// evaluation or relocation at a time, on the UI thread, never nested (a
// field lookup must not compute another equation).
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// Token codes.
enum ExprToken : int16_t {
    kTokNumber = 0,   // a number, or a reference
    kTokPlus = 1,
    kTokMinus = 2,    // subtraction
    kTokTimes = 3,
    kTokDivide = 4,
    kTokRemainder = 5,
    kTokAbs = 6,
    kTokSqrt = 7,
    kTokSin = 8,
    kTokCos = 9,
    kTokTan = 10,
    kTokExp = 11,
    kTokLn = 12,
    kTokLog = 13,
    kTokAsin = 14,
    kTokAcos = 15,
    kTokAtan = 16,
    kTokComma = 17,
    kTokMax = 18,
    kTokMin = 19,
    kTokSrss = 20,
    kTokPower = 21,
    kTokPeak = 22,
    kTokSum = 23,
    kTokAverage = 24,
    kTokNegate = 25,
    kTokOpen = 27,
    kTokClose = 28,
    kTokGreater = 30,
    kTokGreaterEq = 31,
    kTokLess = 32,
    kTokLessEq = 33,
    kTokEqual = 34,
    kTokNotEqual = 35,
    kTokOr = 36,
    kTokAnd = 37,
    kTokNot = 38,
    kTokCount = 39,
};

// Results and error codes. A function or division failure answers
// kExprFailed and leaves one of 1 to 6 as the last error code.
enum {
    kExprNumber = 0,
    kExprTruth = 1,
    kExprFailed = -1,
    kExprNoScanner = -10,
    kExprSyntax = -11,
    kExprSemantic = -12,
    kExprMissingOperator = -13,
    kExprUnbalanced = -14,
    kExprStackFull = -15,
    kExprMissingOperand = -17,
    kExprTokenTooLong = -18,
    kExprBadList = -19,
    kExprBadOperator = -20,
    kExprBadName = -21,
    kExprWrongKind = -22,
    kExprEmpty = -34,
};

// Function errors kept as the last error code.
enum {
    kExprErrDivide = 1, kExprErrSqrt = 2, kExprErrLn = 3, kExprErrLog = 4,
    kExprErrAsin = 5, kExprErrAcos = 6,
};

enum {
    kExprTokenMax = 80,   // token buffer, NUL included
    kExprStackMax = 50,   // entries of each stack
    kExprColumns = 256,   // cells address columns A..IV
    kExprRows = 256,      // ... and rows 1..256
};

// One entry of the value stack.
struct ExprValue {
    int16_t kind;   // 0 number, 1 truth value (1.0 or 0.0)
    double value;
};

// Scanner. exprBuildScanner builds the state table for the evaluation about
// to run (or keeps the one built); false when memory runs out.
bool exprBuildScanner();
void exprFreeScanner();
// Length in characters of the token at `at` (with the spaces it starts with,
// and those after it where the machine passes state 19); 0 when the
// characters there form no token.
int32_t exprScan(const char* at);
// Code of a prepared token (trimmed, upper case); updates the flag telling
// whether an operand is expected, which makes a minus sign a negation.
int16_t exprClassify(const char* token);
void exprResetOperandFlag();
// A reference token: a named field gives its name with column and row -1; a
// range gives column and row -2 (and the table's name, if any); a cell its
// column and row from 0 (and the table's name, if any). `name` holds
// kExprTokenMax bytes. False for an invalid reference.
bool exprParseRef(const char* token, char* name, int32_t* column, int32_t* row);
// The corners of a range token (inside the parentheses of a named table's),
// ordered so that the first column and row are the smaller.
bool exprParseRange(const char* token, int32_t* column1, int32_t* row1, int32_t* column2,
                    int32_t* row2);
// Where scanning of a text starts, after its prefix; sets the two prefix
// flags.
const char* exprStripPrefix(const char* text);
bool exprPrefixZero();    // empty fields count as zero
bool exprPrefixComma();   // ... and all-empty makes the result empty

// Evaluates an equation. Answers kExprNumber or kExprTruth with the value in
// *out, kExprEmpty (out 0) when the result is empty, or a failure code (out
// 0). Fields and cells are read through ibExprFieldValue/ibExprCellValue.
int exprEval(const char* text, double* out);
// The last error code (0 after a success and after an empty result).
int16_t exprLastErrCode();
// New block with the text of the last error code; the caller frees it.
GmHandle exprLastErrText();

// Cell-copy relocation: lists the plain cell references of an equation
// copied from the source cell; false when the text does not parse. Named
// fields and ranges stay as they are; a text reading a named table's cells
// cannot be relocated.
bool exprRelocRefs(const char* text, int32_t srcColumn, int32_t srcRow, int32_t columnLimit,
                   int32_t rowLimit);
// New block (the caller frees it) with the kept text and every listed
// reference shifted by the distance from the source cell to the destination;
// false, and none, when a shifted reference leaves 0..limit.
bool exprRelocWrite(GmHandle* out, int32_t dstColumn, int32_t dstRow);
void exprRelocFree();
