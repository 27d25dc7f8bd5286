// Numbers in value blocks: which block kind a data type keeps its number in,
// reading any numeric block as a double, making numeric blocks from doubles
// and from typed text, rounding to a display format, the little arithmetic
// the commands need, and numbers formatted for display.
//
// Numeric kinds (lengths count the 6-byte head): 91 int16 (8), 92 int32
// (10), 93 float (10), 94 double (14), 95 int16 read like 91 (8); 553 and
// 554 decimal: int16 1, then the number as text of at most 35 characters and
// its NUL (44).
//
// Integers made from doubles are rounded half away from zero and then cut to
// their width. A double that is not a number, is infinite or lies beyond
// +-2^63 makes no integer: such a value leaves an integer block empty.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum : int32_t { kValDecimalSize = 44, kValDecimalMaxChars = 35 };

// Data type to value kind: 4, 101, 110 -> 91; 5 -> 92; 6 -> 93; 7 -> 94;
// 111 -> 553; 112 -> 554; 0 for any other.
int16_t valKindOfType(int16_t dataType);
// Value kind to data type: 91 -> 4, 92 -> 5, 93 -> 6, 94 -> 7, 553 -> 111,
// 554 -> 112; 0 for any other.
int16_t valTypeOfKind(int16_t kind);

// The number of a block as a double: 1 for kinds 91 to 95; for a decimal
// block 2 when its text holds a ".", else 1 (0 and result 0 when the block
// holds no text with its NUL inside); 0 with the double 0 for any other
// kind, no block or a damaged head. The locked form reads held bytes at p.
int valGetDouble(GmHandle block, double* out);
int valGetDoubleLocked(const void* p, uint32_t held, double* out);
// The raw data of a block of that kind, 0 for another kind or no block.
int16_t valGetShort(GmHandle block);
int32_t valGetLong(GmHandle block);
float valGetFloat(GmHandle block);
double valGetDoubleRaw(GmHandle block);

// Rounds half away from zero; false for a value that is not a number, is
// infinite or lies beyond +-2^63.
bool valRoundHalfAway(double v, int64_t* out);

// The given block (resized) or a new one holding the number as kind 91,
// 92, 93 or 94; none when memory runs out (a given block then stays as it
// was and stays the caller's).
GmHandle valNewShort(GmHandle h, int16_t v);
GmHandle valNewLong(GmHandle h, int32_t v);
GmHandle valNewFloat(GmHandle h, float v);
GmHandle valNewDouble(GmHandle h, double v);
// A new block of the kind (95 makes 91) holding the double, integers
// rounded; none for another kind or a value no integer can hold.
GmHandle valNewNumber(int16_t kind, double v);
GmHandle valNewForType(int16_t dataType, double v);
// A copy when the block has the kind already, else a new block of the kind
// from its number; none when it holds no number.
GmHandle valConvert(GmHandle block, int16_t kind);
// A new 44-byte decimal block (kind 553) holding the text; none for a text
// of more than 35 characters.
GmHandle valNewDecimal(const char* text);
// The typed value of a text by data type, no cleaning done: an empty text
// gives none; 4, 101, 110 kind 91; 5 kind 92; 6 kind 93; 7 kind 94; 111
// and 112 a decimal block; none for another type.
GmHandle valFromText(const char* text, int16_t dataType);
// Fills a block of at least 14 bytes from typed text after cleaning it;
// false for another data type or a smaller block.
bool valParseInto(GmHandle block, int16_t dataType, const char* text);
// In place: blanks trimmed at both ends, one leading and one trailing
// symbol of "$#*~%" removed, then every ",". Answers text.
char* valCleanNumberText(char* text);

// The double as the format shows it read back, for the format kinds that
// round (0, 1, 3; 6 as 1; 5 and 8 to 12 as 3); *changed tells whether the
// two differ. Kinds 2, 4, 7, above 12 and values that are no finite number
// come back unchanged.
double valRoundToFormat(double v, int32_t format, bool* changed);
// Stores the rounded number back when it changed; true then.
bool valRoundInPlace(GmHandle block, int32_t format);
// Stores the double into a block of kind 91 to 95 in its own kind; false for
// another kind, a block too short for it, or a value its integer kind cannot
// hold (the block then unchanged).
bool valSetDouble(GmHandle block, double v);
bool valSetDoubleLocked(void* p, uint32_t held, double v);
// Adds to the block's number (a block without one counts as 0 and stays
// as it was when its kind is not numeric); false only without a block. The
// locked form answers false for a block holding no number.
bool valAddDouble(GmHandle block, double v);
bool valAddDoubleLocked(void* p, uint32_t held, double v);
// Adds the other block's number when it has one.
bool valAddValue(GmHandle block, GmHandle other);
// Stores minus the block's number.
bool valNegate(GmHandle block);

// The number formatted into out (kFmtTextMax bytes); a block without a
// number formats 0.
void valFormatLocked(const void* p, uint32_t held, int32_t format, char* out);
// The number formatted as a new text value (at most 67 characters); none
// without a block.
GmHandle valFormatToText(GmHandle block, int32_t format);
GmHandle valFormatToTextLocked(const void* p, uint32_t held, int32_t format);
// The number formatted into out (kFmtTextMax bytes) when the block holds
// one, else an empty text.
void ibFormatNumber(GmHandle block, int32_t format, char* out);
// The formatted number measured with the font on dc (none: the window's):
// right = left + width and bottom = top + height (swapped when vertical);
// false for an empty text.
bool ibMeasureNumber(HWND w, HDC dc, GmHandle block, const LOGFONTA* font, int32_t format, bool vertical,
                     PageRect* rect);
