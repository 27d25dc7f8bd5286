// The entry check: whether the text typed into a numeric box can become its
// number, and the cleaned copy of the text that the caller converts.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"

// Characters of the cleaned copy; a text longer than this is refused, never
// cut. The copy's buffer holds kIbEntryCopyMax + 1 bytes.
enum { kIbEntryCopyMax = 48 };
// Message ids of the refusals.
enum { kIbMsgNotInteger = 6013, kIbMsgNotLong = 6014, kIbMsgNotNumber = 6015 };

// True when the text is accepted for the data type and number format; the
// cleaned copy goes into cleaned (none: a local buffer). A refusal is
// recorded as the pending error of box n with its message id. An empty text
// is accepted. Short Integer, Long Integer and Rating take an optional sign
// and digits, after cleaning ($#*~% once at either end, commas) and, with
// format kind 3, with zeros and a point stripped from the ends; Float,
// Double and Decimal take a decimal number with an optional exponent after
// the format's own symbols are dropped and, for kinds 5, 6 and 10, the
// thousands commas (kind 10 writes "," for the point). Decimal text holds
// at most 35 characters. Other data types are accepted as they are.
bool ibCheckEntryText(HWND w, int16_t n, const char* text, int16_t dataType, char* cleaned, int32_t format);
// The same for a box the caller holds (its index and name locate the error).
bool ibCheckEntryFor(HWND w, const InputBoxRec* box, const char* text, int16_t dataType, char* cleaned,
                     int32_t format);
// An optional sign followed by one or more digits.
bool ibIsIntegerText(const char* text);
// An optional sign, digits with at most one point (one digit at least) and
// an optional exponent (E or e, optional sign, digits).
bool ibIsDecimalText(const char* text);
