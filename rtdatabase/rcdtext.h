// Records as text: the text of one value, delimited lines of a record,
// tagged lines (raw for the text merge, escaped for XML) and value blocks
// made from imported text.
//
// A value block lies in a record image in file layout: {u32 length, i16
// kind, data}. Every reader here is given the bytes it may read (`held`)
// and takes nothing past the block's own length or past `held`.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

// The text of a value by kind: 0 empty; 40 and 90 the plain text of the
// rich text ("^" per embedded object, codes 5 and 6 dropped, LF added after
// a lone CR); 91-94 the number in the display format; 95 "%d"; 300 the
// text; anything else (and a damaged block) "...".
std::string rcdValueString(const uint8_t* block, int32_t held, int32_t format);
// The text into out (room bytes, NUL included, cut to fit); answers the
// whole text's length.
int32_t rcdValueText(char* out, int32_t room, const uint8_t* block, int32_t held, int32_t format);
int32_t rcdValueTextLength(const uint8_t* block, int32_t held, int32_t format);
// A new text block (kind 300, length = text length + 7), none for an empty text.
GmHandle rcdValueToTextBlock(const uint8_t* block, int32_t held, int32_t format);

// A value made safe for a delimited line: with a delimiter every delimiter
// inside is doubled; without one a separator, CR or LF becomes a blank.
// *altered is set when a character became a blank (a doubled delimiter
// reads back whole and does not count).
std::string rcdGuardValue(const std::string& text, char delim, char sep, bool* altered);

// One line of the first `count` fields (formats[i] the display format of
// field i): delimited values, a separator between them, with `trailing` one
// after the last, with `lineEnd` CR LF. *altered (may be null) counts the
// values guarded. A new NUL-terminated text block; none without memory.
GmHandle rcdDelimitedLine(GmHandle image, int32_t count, const int32_t* formats, char delim, char sep,
                          bool trailing, bool lineEnd, int32_t* altered = nullptr);

struct RcdSelectedField {
    char name[32];
    int32_t index;    // running index in the image, negative: left out
    int32_t format;
};
// The same over a list of selected fields; a left-out field still gets the
// separator after it unless it is the last. None for a line of no character.
GmHandle rcdSelectedLine(GmHandle image, const RcdSelectedField* fields, int32_t count, char delim, char sep,
                         bool trailing, bool lineEnd, int32_t* altered = nullptr);
// The same line of a held image (its bytes, `held` of them) into *line,
// which a walk over many records keeps for every record.
void rcdSelectedLineHeld(std::string* line, const uint8_t* image, uint32_t held, const RcdSelectedField* fields,
                         int32_t count, char delim, char sep, bool trailing, bool lineEnd, int32_t* altered = nullptr);
// After an export that blanked characters in values, once: "%d values held
// the separator or a line end, changed to blanks to keep the columns." ("1
// value held" for one).
void rcdReportGuarded(HWND owner, int32_t altered);

// Tagged lines "<%s> " value " </%s>\r\n" for the fields 0..count-1 the
// definition names, raw (names and values as they are; the text merge
// reads these). A field whose entry cannot be read is skipped.
GmHandle rcdTaggedLines(GmHandle image, GmHandle formId, int32_t count);
// The same lines for XML: names made valid (rcdXmlName), values escaped and
// turned from the ANSI code page into UTF-8 (rcdXmlText).
GmHandle rcdXmlLines(GmHandle image, GmHandle formId, int32_t count);
// A valid element name: characters other than ASCII letters, digits, '_',
// '-' and '.' become '_'; '_' goes before a name that does not start with
// a letter or '_'; an empty name is "Field_<index>".
std::string rcdXmlName(const char* name, int32_t index);
// ANSI text as UTF-8 with & < > " ' escaped; control characters other than
// tab, CR and LF become blanks.
std::string rcdXmlText(const std::string& ansi);

// The value block of imported text by data type: empty text {6, 0}; a text
// type kind 300; a numeric type the number read from the first 48
// characters; any other type {6, 0}. A new block; none without memory.
GmHandle rcdValueFromText(int16_t dataType, const char* text);
// A new text of the named field's value; none when the field is missing
// (*found false) or its text is empty.
GmHandle rcdNamedValueText(GmHandle image, GmHandle formId, const char* name, bool* found);
// Field n's text (kinds 300, 40, 90) into out (32 bytes, at most 31
// characters): true then and when there is no field n (out untouched);
// false for other kinds.
bool rcdFieldTextN(GmHandle image, int32_t n, char* out);
