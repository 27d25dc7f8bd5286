// Converting values between kinds: any value block made into the kind a
// box's data type keeps, and values made into text. Every function answers a
// new block (the caller's) and leaves its input as it was.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// No conversion exists for the box's data type.
enum { kValNoConversion = -4000 };

// The value as text into out (size bytes, cut): numbers (91 to 94) by the
// format, a text object's plain text, a text value's text; the length
// written, 0 for any other kind.
int32_t valToText(char* out, size_t size, GmHandle block, int32_t format);
// A new text value: a text object's plain text (none when empty), numbers
// formatted (none for format 0), a date block by the format, a copy of a
// text value; none for other kinds. The locked form reads held bytes at p
// and knows no dates.
GmHandle valAsText(GmHandle block, int32_t format);
GmHandle valAsTextLocked(const void* p, uint32_t held, int32_t format);
// A number block of kind 91, 92, 93 or 94: a copy of one of that kind, a
// conversion of another number, the number of a text (after its first "@");
// none for other kinds.
GmHandle valAsShort(GmHandle block);
GmHandle valAsLong(GmHandle block);
GmHandle valAsFloat(GmHandle block);
GmHandle valAsDouble(GmHandle block);
// A text object fitted to a rich-text box: numbers formatted, text values
// made into text objects in the field's font (the default font outside
// fields and cells), text objects copied.
GmHandle ibValueAsRichText(const InputBoxRec* box, GmHandle block, int32_t format);
// A packed object list (kind 88) for an object box: texts become text
// objects, packed lists and objects are fitted into the box.
GmHandle ibValueAsObjects(HWND w, const InputBoxRec* box, GmHandle block, int32_t format);
// A bitmap object for an image box: a bitmap copied, other drawable objects
// and packed lists drawn into one; fitted into the box.
GmHandle ibValueAsImage(HWND w, const InputBoxRec* box, GmHandle block);
// The block converted for the box's data type; *error kValNoConversion for
// a data type without conversion, else 0. Text kept types take the value as
// text cut to the box's maximum (file names only when the file exists,
// other texts wrapped to a box of several lines).
GmHandle ibConvertValue(HWND w, const InputBoxRec* box, GmHandle block, int32_t format, int* error);
